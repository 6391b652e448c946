/*
 * Filters the control table by item name, read from column 1 of each source row; setHiddenItems
 * replaces the list and re-runs the filter.
 */
#include "control/itemproxymodel.h"

ItemProxyModel::ItemProxyModel(QObject *parent)
    : QSortFilterProxyModel(parent)
{
}

void ItemProxyModel::setHiddenItems(const QStringList &names)
{
    m_hidden = names;
    invalidateFilter();
}

bool ItemProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    if (m_hidden.isEmpty())
        return true;
    const QModelIndex name = sourceModel()->index(sourceRow, 1, sourceParent);
    return !m_hidden.contains(name.data(Qt::DisplayRole).toString(), Qt::CaseSensitive);
}
