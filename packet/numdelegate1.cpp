/*
 * Each edit gets a line edit whose validator accepts an optional leading minus followed by at
 * least one digit, so a lone minus is not acceptable.
 */
#include "packet/numdelegate1.h"

#include <QLineEdit>
#include <QRegExpValidator>

NumDelegate1::NumDelegate1(QObject *parent)
    : QItemDelegate(parent)
{
}

QWidget *NumDelegate1::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                    const QModelIndex &) const
{
    auto *edit = new QLineEdit(parent);
    edit->setValidator(new QRegExpValidator(QRegExp(QStringLiteral("^[-]?\\d+")), edit));
    return edit;
}
