#pragma once

#include <QItemDelegate>

// Cell editor for addresses, lengths and IDs: digits only.
class NumDelegate : public QItemDelegate
{
    Q_OBJECT
public:
    explicit NumDelegate(QObject *parent = nullptr);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
};
