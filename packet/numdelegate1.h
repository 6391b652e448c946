#pragma once

#include <QItemDelegate>

// Cell editor for data values: an optional minus sign and digits.
class NumDelegate1 : public QItemDelegate
{
    Q_OBJECT
public:
    explicit NumDelegate1(QObject *parent = nullptr);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
};
