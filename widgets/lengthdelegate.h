#pragma once

#include <QStringList>
#include <QStyledItemDelegate>

// Edits the "Length" column (column 1) of an address/length/data table by choosing one of a
// fixed list of lengths; the other columns keep the ordinary editors.
class LengthDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    LengthDelegate(const QStringList &items, QObject *parent = nullptr);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override;

private:
    QStringList m_items;
};
