#pragma once

#include <QSortFilterProxyModel>
#include <QStringList>

// The control table as the view shows it: every row passes unless its item name is in the
// hidden list. It never sorts, so its rows and the table's rows coincide.
class ItemProxyModel : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    explicit ItemProxyModel(QObject *parent = nullptr);

    void setHiddenItems(const QStringList &names);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    QStringList m_hidden;
};
