#pragma once

#include "devmodel/options.h"

#include <QModelIndexList>
#include <QVector>

class QStandardItemModel;
class QStandardItem;

// Folds of contiguous item rows under one collapsible "Group first~last" row of a device's
// table model, and their record per model number in the options, so that every device of a
// model shows the same folds. GUI thread only.
namespace kes {

// The group rows of a model, as saved in the options: (first address, last address) pairs.
using RowGroupList = QVector<IdRange>;

// folding
// Folds the top-level rows [firstRow, firstRow + count) under a new group row and returns it;
// none when the range is shorter than two rows, leaves the top level or holds a category or
// group row.
QStandardItem *groupRows(QStandardItemModel *table, int firstRow, int count);
// Unfolds the top-level group row at `row` in place; false for the indirect-address categories
// and for rows that are not folds of item rows.
bool ungroupRow(QStandardItemModel *table, int row);
// Dissolves every "Group " row.
void ungroupAll(QStandardItemModel *table);
// Rebuilds the saved folds in list order; a range that finds no top-level item rows folds
// nothing.
void applyGroups(QStandardItemModel *table, const RowGroupList &groups);
// The folds the table shows now.
RowGroupList currentGroups(const QStandardItemModel *table);

} // namespace kes
