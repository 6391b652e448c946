/*
 * Each edit gets a new line edit whose validator, owned by the edit, accepts one or more decimal
 * digits and nothing else.
 */
#include "packet/numdelegate.h"

#include <QLineEdit>
#include <QRegExpValidator>

NumDelegate::NumDelegate(QObject *parent)
    : QItemDelegate(parent)
{
}

QWidget *NumDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                   const QModelIndex &) const
{
    auto *edit = new QLineEdit(parent);
    edit->setValidator(new QRegExpValidator(QRegExp(QStringLiteral("[0-9]+")), edit));
    return edit;
}
