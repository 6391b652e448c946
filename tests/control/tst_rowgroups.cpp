// Row groups of the control table: folding a run of item rows, unfolding it, and the saved
// ranges per model that every device of the model shows.
#include "control/rowgroups.h"
#include "control/tablewidget.h"
#include "tablerig.h"

#include <QItemSelectionModel>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>

using kestest::item;
using kestest::TableDevice;

namespace {

// Items at 60 to 84 in steps of 4 give rows 0 to 6; the item at 300 is added after the category
// but still lands at row 7, with Indirect Address last at row 8 holding two children.
kes::ModelInfo servo()
{
    QString items;
    for (int a = 60; a <= 84; a += 4)
        items += item(a, 4, QStringLiteral("Item %1").arg(a));
    items += "<Category Name=\"Indirect Address\"><Item Address=\"168\" Memory=\"2\" Length=\"2\" "
             "Name=\"Indirect Address 1\" RW=\"3\" Min=\"0\" Max=\"661\" Init=\"0\" Multi=\"1\" "
             "UI=\"1\"/><Item Address=\"170\" Memory=\"2\" Length=\"2\" Name=\"Indirect Address "
             "2\" RW=\"3\" Min=\"0\" Max=\"661\" Init=\"0\" Multi=\"1\" UI=\"1\"/></Category>";
    items += item(300, 4, QStringLiteral("Item 300"));
    return kestest::modelFrom(items);
}

// item rows come first, then the categories
const QStringList plainRows{"60", "64", "68", "72", "76", "80", "84", "300", "Indirect Address"};

} // namespace

// Registered so that RowGroupList can be used as a QTest data column.
Q_DECLARE_METATYPE(kes::RowGroupList)

class tst_RowGroups : public QObject
{
    Q_OBJECT

private slots:
    void onlyARunOfTopLevelItemRowsIsFolded_data();
    void onlyARunOfTopLevelItemRowsIsFolded();
    void ungroupingRestoresTheRowsInOrder();
    void indirectCategoriesStayFolded();
    void savedRangesAreAppliedInOrder_data();
    void savedRangesAreAppliedInOrder();
    void pageSavesGroupsPerModelAndShowsThemOnTheNextDevice();
    void pageDoesNotGroupASelectionThatStartsInsideACategory();
};

void tst_RowGroups::onlyARunOfTopLevelItemRowsIsFolded_data()
{
    QTest::addColumn<int>("firstRow");
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("rows");
    // Rows 1 to 5 hold addresses 64 to 80; they become one row titled with the first and last
    // address.
    QTest::newRow("rows 64 to 80")
        << 1 << 5 << QStringList{"60", "Group 64~80", "84", "300", "Indirect Address"};
    // A single row, a run that reaches the category at row 8, and a run that starts at 8 and goes
    // past the end each leave the table unchanged.
    QTest::newRow("a single row") << 1 << 1 << plainRows;
    QTest::newRow("a run that holds a category") << 6 << 3 << plainRows;
    QTest::newRow("a run past the end") << 8 << 2 << plainRows;
}

void tst_RowGroups::onlyARunOfTopLevelItemRowsIsFolded()
{
    QFETCH(int, firstRow);
    QFETCH(int, count);
    QFETCH(QStringList, rows);
    const kes::ModelInfo model = servo();
    TableDevice d(&model);
    QCOMPARE(d.topRows(), plainRows);
    QStandardItem *group = kes::groupRows(d.table.get(), firstRow, count);
    QCOMPARE(d.topRows(), rows);
    // groupRows must return a node exactly when the table changed, and null otherwise.
    QCOMPARE(group != nullptr, rows != plainRows);
    if (group) {
        QCOMPARE(group->toolTip(), group->text());
        // The fold carries -1 in addressRole rather than an item address.
        QCOMPARE(group->data(kes::addressRole).toInt(), -1);
        QCOMPARE(group->rowCount(), count);
        QCOMPARE(group->child(0, 1)->text(), QStringLiteral("Item 64"));
        // The children are the device's own cells moved under the fold: column 4 of the first
        // child is the same pointer as actualCells[64].
        QCOMPARE(group->child(0, 4), d.device.actualCells.value(64));
    }
}

void tst_RowGroups::ungroupingRestoresTheRowsInOrder()
{
    const kes::ModelInfo model = servo();
    TableDevice d(&model);
    kes::groupRows(d.table.get(), 1, 5);
    // ungroupRow returns true for a fold, puts its five rows back at row 1 in their old order and
    // leaves currentGroups empty.
    QVERIFY(kes::ungroupRow(d.table.get(), 1));
    QCOMPARE(d.topRows(), plainRows);
    QVERIFY(kes::currentGroups(d.table.get()).isEmpty());
    // The same cell pointer is back at top level after ungrouping.
    QCOMPARE(d.table->item(1, 4), d.device.actualCells.value(64));
    // an item row is not a fold
    QVERIFY(!kes::ungroupRow(d.table.get(), 0));
}

void tst_RowGroups::indirectCategoriesStayFolded()
{
    const kes::ModelInfo model = servo();
    TableDevice d(&model);
    // Row 8 is the category, not a fold: ungroupRow refuses it, and ungroupAll leaves it in place
    // as well.
    QVERIFY(!kes::ungroupRow(d.table.get(), 8));
    QCOMPARE(d.topRows(), plainRows);
    kes::ungroupAll(d.table.get());
    QCOMPARE(d.topRows(), plainRows);
}

void tst_RowGroups::savedRangesAreAppliedInOrder_data()
{
    QTest::addColumn<kes::RowGroupList>("saved");
    QTest::addColumn<QStringList>("rows");
    // Each saved pair is a first and last address; the item rows whose addresses fall inside are
    // folded.
    QTest::newRow("one range") << kes::RowGroupList{{64, 80}}
                               << QStringList{"60", "Group 64~80", "84", "300", "Indirect Address"};
    // 62 to 70 catches 64 and 68, and the fold is titled with the saved bounds, not with the
    // addresses it found.
    QTest::newRow("the saved bounds title the fold")
        << kes::RowGroupList{{62, 70}}
        << QStringList{"60", "Group 62~70", "72", "76", "80", "84", "300", "Indirect Address"};
    QTest::newRow("a range that matches nothing") << kes::RowGroupList{{1000, 2000}} << plainRows;
    // The second range finds 68 already inside the first fold and takes only 72 and 76, still
    // titled with its own saved bounds.
    QTest::newRow("a later range finds folded rows gone")
        << kes::RowGroupList{{64, 72}, {68, 76}}
        << QStringList{"60", "Group 64~72", "Group 68~76", "80", "84", "300", "Indirect Address"};
    // 80 to 400 takes 80, 84 and 300 but not the category row that follows them.
    QTest::newRow("the run stops at a category")
        << kes::RowGroupList{{80, 400}}
        << QStringList{"60", "64", "68", "72", "76", "Group 80~400", "Indirect Address"};
}

void tst_RowGroups::savedRangesAreAppliedInOrder()
{
    QFETCH(kes::RowGroupList, saved);
    QFETCH(QStringList, rows);
    const kes::ModelInfo model = servo();
    TableDevice d(&model);
    kes::applyGroups(d.table.get(), saved);
    QCOMPARE(d.topRows(), rows);
    // ungroupAll undoes every fold made by applyGroups.
    kes::ungroupAll(d.table.get());
    QCOMPARE(d.topRows(), plainRows);
}

void tst_RowGroups::pageSavesGroupsPerModelAndShowsThemOnTheNextDevice()
{
    const kes::ModelInfo model = servo();
    kes::ControlOption control;
    kes::GroupOption groups;
    // Groups saved under another model number must survive grouping on this model.
    groups.groups.insert(9999, {{1, 2}});
    TableWidget page(&control, &groups, 100);
    TableDevice first(&model);
    page.setDevice(&model, &first.device);
    QTreeView *view = page.view();
    // Rows 1 to 5 across columns 0 to 4 are selected, which is the run 64 to 80.
    view->selectionModel()->select(
        QItemSelection(view->model()->index(1, 0), view->model()->index(5, 4)),
        QItemSelectionModel::ClearAndSelect);
    page.groupItems();
    QCOMPARE(first.topRows().at(1), QStringLiteral("Group 64~80"));
    // The fold row spans the first column across the view.
    QVERIFY(view->isFirstColumnSpanned(1, QModelIndex()));
    // groupItems saves exactly one range, 64 to 80, under this model's number.
    QCOMPARE(groups.groups.value(model.modelNumber).size(), 1);
    QCOMPARE(groups.groups.value(model.modelNumber).first().first, 64);
    QCOMPARE(groups.groups.value(model.modelNumber).first().last, 80);
    QCOMPARE(groups.groups.value(9999).size(), 1); // other models keep theirs

    TableDevice second(&model);
    // A second device of the same model shows the saved fold as soon as it is set on the page.
    page.setDevice(&model, &second.device);
    QCOMPARE(second.topRows().at(1), QStringLiteral("Group 64~80"));

    view->selectionModel()->select(view->model()->index(1, 0),
                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // Ungrouping the selected fold removes the model's saved range and leaves the current row at
    // 1.
    page.ungroupItems();
    QCOMPARE(second.topRows(), plainRows);
    QVERIFY(groups.groups.value(model.modelNumber).isEmpty());
    QCOMPARE(view->currentIndex().row(), 1);
}

void tst_RowGroups::pageDoesNotGroupASelectionThatStartsInsideACategory()
{
    const kes::ModelInfo model = servo();
    kes::ControlOption control;
    kes::GroupOption groups;
    TableWidget page(&control, &groups, 100);
    TableDevice d(&model);
    page.setDevice(&model, &d.device);
    QTreeView *view = page.view();
    // Row 8 is the Indirect Address category; its two children are selected.
    const QModelIndex category = view->model()->index(8, 0);
    view->expand(category);
    view->selectionModel()->select(
        QItemSelection(view->model()->index(0, 0, category), view->model()->index(1, 4, category)),
        QItemSelectionModel::ClearAndSelect);
    // A selection inside a category is not grouped: the top rows stay, the category keeps both
    // children and nothing is saved.
    page.groupItems();
    QCOMPARE(d.topRows(), plainRows);
    QCOMPARE(d.table->item(8)->rowCount(), 2);
    QVERIFY(groups.groups.isEmpty());
}

QTEST_MAIN(tst_RowGroups)
#include "tst_rowgroups.moc"
