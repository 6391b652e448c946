#pragma once

#include "widgets/tablerows.h"

#include <QString>
#include <Qt>

class QStandardItem;
class QStandardItemModel;
class QTableView;

// Table editing that the three aging sequence editors share: every cell is an editable text
// holding a decimal number, rows are removed and moved through the selection, and blocks of
// cells are copied and pasted as tab-separated lines.
namespace kes::agingtable {

inline constexpr Qt::Alignment numberAlignment = Qt::AlignRight | Qt::AlignVCenter;

// a cell showing the number; no alignment leaves the view's own
QStandardItem *numberCell(int value, Qt::Alignment alignment = numberAlignment);
// the number a cell shows; a missing cell, an empty one or one without a number reads 0
int cellNumber(const QStandardItemModel *model, int row, int column);

// Removes every row that holds a selected cell, each once, from the bottom up.
using kes::removeSelectedRows;
// Moves the row of the first selected cell up (-1) or down (+1) and selects the whole row;
// false when there is no selection or the row is already at that end.
bool moveSelectedRow(QTableView *view, QStandardItemModel *model, int step);

// The selected cells as text: the first selected cell, then the others by row and column,
// a tab between cells of one row and a line feed before a new row. Empty without a selection.
QString copySelection(const QTableView *view, const QStandardItemModel *model);
// Writes tab-separated lines into the cells from the first selected one on; text beyond the
// table's last row or column is dropped, the table never grows.
void pasteText(const QTableView *view, QStandardItemModel *model, const QString &text);

} // namespace kes::agingtable
