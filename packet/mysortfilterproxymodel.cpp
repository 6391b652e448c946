/*
 * Each setter replaces its list and calls invalidateFilter so filterAcceptsRow runs again over
 * every source row; a row shows only when it passes both lists.
 */
#include "packet/mysortfilterproxymodel.h"

void MySortFilterProxyModel::setIdFilter(const QStringList &ids)
{
    m_ids = ids;
    invalidateFilter();
}

void MySortFilterProxyModel::setInstructionFilter(const QStringList &instructions)
{
    m_instructions = instructions;
    invalidateFilter();
}

bool MySortFilterProxyModel::filterAcceptsRow(int row, const QModelIndex &parent) const
{
    const auto text = [&](int column) {
        return sourceModel()->index(row, column, parent).data().toString();
    };
    return (m_ids.isEmpty() || m_ids.contains(text(3))) &&
           (m_instructions.isEmpty() || m_instructions.contains(text(4)));
}
