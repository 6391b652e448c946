/*
 * Folds runs of top-level item rows of a table model under one new row titled "Group first~last"
 * with address -1, and unfolds such rows by moving their children back to the top level in order.
 * Item rows are told apart from category and group rows by the address role of their first cell:
 * -1 marks a row that is no plain item. currentGroups recovers the ranges by parsing group titles,
 * and applyGroups rebuilds folds from such ranges, so titles must keep groupTitle's exact format
 * for the two to round-trip.
 */
#include "control/rowgroups.h"

#include "devmodel/tableitemmodel.h"

#include <QStandardItem>
#include <QStandardItemModel>

namespace kes {

namespace {

// ungroupAll and currentGroups recognise group rows by this text alone, so it must match the start
// of groupTitle's output.
const QString groupPrefix = QStringLiteral("Group ");

int rowAddress(const QStandardItemModel *table, int row)
{
    const QStandardItem *cell = table->item(row, 0);
    // A missing first cell reads as -1, the same as a category or group row.
    return cell ? cell->data(addressRole).toInt() : -1;
}

QString groupTitle(int first, int last)
{
    return QStringLiteral("Group %1~%2").arg(first).arg(last);
}

// Moves the rows [firstRow, firstRow + count) under a new row inserted at firstRow.
QStandardItem *fold(QStandardItemModel *table, int firstRow, int count, int first, int last)
{
    // Each takeRow shifts the next row up to firstRow, so taking at firstRow count times collects
    // the run in order with all its columns. Example: firstRow 3, count 2 moves rows 3 and 4; the
    // group becomes row 3 and the old row 5 becomes row 4.
    auto *group = new QStandardItem(groupTitle(first, last));
    group->setToolTip(group->text());
    // Address -1 keeps the group from being folded again by groupRows and lets ungroupRow accept
    // it.
    group->setData(-1, addressRole);
    QList<QList<QStandardItem *>> rows;
    for (int i = 0; i < count; ++i)
        rows << table->takeRow(firstRow);
    for (const auto &cells : rows)
        group->appendRow(cells);
    table->insertRow(firstRow, group);
    return group;
}

void unfold(QStandardItemModel *table, int row)
{
    QStandardItem *group = table->item(row, 0);
    QList<QList<QStandardItem *>> rows;
    // Children are emptied into a list before the group row is removed, then reinserted at row,
    // row + 1, ..., regaining the group's place. The row must hold a first cell.
    while (group->rowCount() > 0)
        rows << group->takeRow(0);
    table->removeRow(row);
    for (int i = 0; i < rows.size(); ++i)
        table->insertRow(row + i, rows[i]);
}

} // namespace

QStandardItem *groupRows(QStandardItemModel *table, int firstRow, int count)
{
    // A count of zero or one, a negative start or a run past the last top-level row gives null.
    if (!table || count < 2 || firstRow < 0 || firstRow + count > table->rowCount())
        return nullptr;
    // Any category or group row in the run aborts the fold, so groups never nest.
    for (int r = firstRow; r < firstRow + count; ++r)
        if (rowAddress(table, r) == -1)
            return nullptr;
    // The title uses the first and last addresses, not row numbers: rows at addresses 24 and 28
    // give "Group 24~28".
    return fold(table, firstRow, count, rowAddress(table, firstRow),
                rowAddress(table, firstRow + count - 1));
}

bool ungroupRow(QStandardItemModel *table, int row)
{
    if (!table || row < 0 || row >= table->rowCount())
        return false;
    const QStandardItem *cell = table->item(row, 0);
    if (!cell || cell->data(addressRole).toInt() != -1)
        return false;
    // The indirect tables only make sense as a whole.
    if (cell->text().startsWith(QLatin1String("Indirect Address")) ||
        cell->text().startsWith(QLatin1String("Indirect Data")))
        return false;
    unfold(table, row);
    return true;
}

void ungroupAll(QStandardItemModel *table)
{
    if (!table)
        return;
    // Walking bottom-up means the children inserted by an unfold land only among rows already
    // visited. Unlike ungroupRow, only rows titled with groupPrefix unfold, so category rows stay.
    for (int row = table->rowCount() - 1; row >= 0; --row) {
        const QStandardItem *cell = table->item(row, 0);
        if (cell && cell->text().startsWith(groupPrefix))
            unfold(table, row);
    }
}

void applyGroups(QStandardItemModel *table, const RowGroupList &groups)
{
    if (!table)
        return;
    // Each range sees the table as the earlier ranges left it; rows already folded into an earlier
    // group are no longer top-level and match nothing.
    for (const IdRange &range : groups) {
        // The rows of a range are contiguous in a table sorted by address; fold the run that
        // starts at the first matching row.
        int firstRow = -1;
        int count = 0;
        // Example: range 10..20 over top-level addresses 5, 10, 12, 20, 30 sets firstRow 1 and
        // stops at address 30, folding rows 1 to 3.
        for (int row = 0; row < table->rowCount(); ++row) {
            const int address = rowAddress(table, row);
            const bool inside = address != -1 && address >= range.first && address <= range.last;
            if (inside && firstRow == -1)
                firstRow = row;
            if (firstRow != -1) {
                if (!inside)
                    break;
                ++count;
            }
        }
        // Unlike groupRows, a single matching row is still folded, and the title takes the saved
        // bounds rather than the rows' own addresses.
        if (count > 0)
            fold(table, firstRow, count, range.first, range.last);
    }
}

RowGroupList currentGroups(const QStandardItemModel *table)
{
    RowGroupList groups;
    if (!table)
        return groups;
    for (int row = 0; row < table->rowCount(); ++row) {
        const QStandardItem *cell = table->item(row, 0);
        if (!cell || !cell->text().startsWith(groupPrefix))
            continue;
        // "Group 24~28" yields {24, 28}; a title without exactly one '~' is skipped, and
        // non-numeric parts read as 0.
        const QStringList parts = cell->text().mid(groupPrefix.size()).split(QLatin1Char('~'));
        if (parts.size() == 2)
            groups << IdRange{parts[0].toInt(), parts[1].toInt()};
    }
    return groups;
}

} // namespace kes
