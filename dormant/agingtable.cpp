/*
 * Small helpers over a QStandardItemModel shown in a QTableView. Numbers go in and out of cells as
 * decimal text, and the rows or blocks of cells they act on are found through the view's selection
 * model. None of them writes back to a record: the editors do that from the model's change signals
 * or after the call.
 */
#include "dormant/agingtable.h"

#include <QItemSelectionModel>
#include <QStandardItemModel>
#include <QTableView>

#include <algorithm>

namespace kes::agingtable {

QStandardItem *numberCell(int value, Qt::Alignment alignment)
{
    auto *cell = new QStandardItem(QString::number(value));
    if (alignment != Qt::Alignment())
        cell->setTextAlignment(alignment);
    return cell;
}

int cellNumber(const QStandardItemModel *model, int row, int column)
{
    const QStandardItem *cell = model->item(row, column);
    if (!cell)
        return 0;
    bool ok = false;
    // Parsed in base 10 only, so "1.5" or "0x10" read 0 just like plain text.
    const int value = cell->text().toInt(&ok, 10);
    return ok ? value : 0;
}

bool moveSelectedRow(QTableView *view, QStandardItemModel *model, int step)
{
    QItemSelectionModel *selection = view->selectionModel();
    if (!selection || selection->selectedIndexes().isEmpty())
        return false;
    // Only one row moves: whichever selected index the selection lists first.
    const int row = selection->selectedIndexes().first().row();
    const int target = row + step;
    if (target < 0 || target >= model->rowCount())
        return false;
    // For a step of one this swaps the row with its neighbour: row 2 with step -1 is taken out,
    // leaving rows 0, 1, 3, and is put back at 1, above the old row 1.
    model->insertRow(target, model->takeRow(row));
    selection->clearSelection();
    // Selecting the whole moved row lets another press move the same row again.
    selection->select(model->index(target, 0),
                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
    return true;
}

QString copySelection(const QTableView *view, const QStandardItemModel *model)
{
    QItemSelectionModel *selection = view->selectionModel();
    if (!selection)
        return {};
    QModelIndexList cells = selection->selectedIndexes();
    if (cells.isEmpty())
        return {};
    // The first listed cell keeps its place and only the rest are sorted. Listed as (1,0), (0,0),
    // (0,1), the text is cell (1,0), a line feed, cell (0,0), a tab, cell (0,1).
    const QModelIndex first = cells.takeFirst();
    std::sort(cells.begin(), cells.end(), [](const QModelIndex &a, const QModelIndex &b) {
        return a.row() != b.row() ? a.row() < b.row() : a.column() < b.column();
    });
    QString text = model->data(first).toString();
    int previousRow = first.row();
    for (const QModelIndex &cell : cells) {
        text += cell.row() != previousRow ? QLatin1Char('\n') : QLatin1Char('\t');
        text += model->data(cell).toString();
        previousRow = cell.row();
    }
    return text;
}

void pasteText(const QTableView *view, QStandardItemModel *model, const QString &text)
{
    QItemSelectionModel *selection = view->selectionModel();
    if (!selection || selection->selectedIndexes().isEmpty())
        return;
    const QModelIndex start = selection->selectedIndexes().first();
    int row = start.row();
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        // Lines beyond the last row are dropped, and so are parts of a line beyond the last
        // column.
        if (row >= model->rowCount())
            break;
        int column = start.column();
        for (const QString &part : line.split(QLatin1Char('\t'))) {
            if (column >= model->columnCount())
                break;
            // a cell without an item gets an empty one first, so that writing the text raises
            // the same change notice as for any other cell
            if (!model->item(row, column))
                model->setItem(row, column, new QStandardItem);
            model->item(row, column)->setText(part);
            ++column;
        }
        ++row;
    }
}

} // namespace kes::agingtable
