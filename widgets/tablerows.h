#pragma once

class QStandardItemModel;
class QTableView;

namespace kes {

// Removes every row of the model that holds a cell selected in the view, each once, from the
// bottom up.
void removeSelectedRows(QTableView *view, QStandardItemModel *model);

} // namespace kes
