/*
 * Collects the rows behind the view's selected cells and removes them from the model; without a
 * selection model nothing is removed.
 */
#include "widgets/tablerows.h"

#include <QItemSelectionModel>
#include <QStandardItemModel>
#include <QTableView>
#include <QVector>

#include <algorithm>

namespace kes {

void removeSelectedRows(QTableView *view, QStandardItemModel *model)
{
    QVector<int> rows;
    if (QItemSelectionModel *selection = view->selectionModel()) {
        for (const QModelIndex &index : selection->selectedIndexes())
            rows << index.row();
    }
    // Each selected cell is listed, so sorting and unique leave each row once.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    // Going upwards keeps the rows still to remove at their numbers.
    for (auto row = rows.crbegin(); row != rows.crend(); ++row)
        model->removeRow(*row);
}

} // namespace kes
