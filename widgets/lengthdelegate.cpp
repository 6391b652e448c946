/*
 * Replaces the editor of column 1 with a combo box filled with the lengths given at construction,
 * and moves its value in and out as text. Every other column keeps the base editor. setEditorData
 * and setModelData recognise the combo box by its type, not by the column.
 */
#include "widgets/lengthdelegate.h"

#include <QComboBox>

namespace {
const int LengthColumn = 1;
}

LengthDelegate::LengthDelegate(const QStringList &items, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_items(items)
{
}

QWidget *LengthDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                      const QModelIndex &index) const
{
    if (index.column() != LengthColumn)
        return QStyledItemDelegate::createEditor(parent, option, index);
    // Parented to the editor parent the view passes in; the view removes the editor when editing
    // ends.
    auto *combo = new QComboBox(parent);
    combo->addItems(m_items);
    return combo;
}

void LengthDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    // Editors of other columns are not combo boxes, so they fall through to the base class.
    auto *combo = qobject_cast<QComboBox *>(editor);
    if (!combo) {
        QStyledItemDelegate::setEditorData(editor, index);
        return;
    }
    // Only an exact match is taken; anything else opens on the first length.
    const int found = combo->findText(index.data(Qt::EditRole).toString(),
                                      Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (found >= 0)
        combo->setCurrentIndex(found);
}

void LengthDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                  const QModelIndex &index) const
{
    auto *combo = qobject_cast<QComboBox *>(editor);
    if (!combo) {
        QStyledItemDelegate::setModelData(editor, model, index);
        return;
    }
    // Written as text, as the packet tool reads the cells back as text.
    model->setData(index, combo->currentText(), Qt::EditRole);
}
