// The Graph page of the options: the table of read items (at most ten, new rows coloured
// from the palette), the buttons that need a selection, the details editor, and the flags.
#include "devmodel/constants.h"
#include "devmodel/options.h"
#include "options/graphoptionwidget.h"
#include "support/modalanswerer.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTest>
#include <QTreeView>

#include <memory>

namespace {

kes::GraphItem graphItem(const char *color, const char *name, int yAxis, double scale = 1.0,
                         int offset = 0)
{
    kes::GraphItem item;
    item.color = QColor(QLatin1String(color));
    item.name = QLatin1String(name);
    item.yAxis = yAxis;
    item.scale = scale;
    item.offset = offset;
    return item;
}

// the record's items as "color name yAxis"
QStringList itemsOf(const kes::GraphOption &graph)
{
    // Each entry reads like "#FF0000 Goal Position 1". HexRgb drops alpha and toUpper makes the
    // colour text case-independent; scale and offset are left out.
    QStringList out;
    for (const kes::GraphItem &i : graph.items)
        out << QStringLiteral("%1 %2 %3")
                   .arg(i.color.name(QColor::HexRgb).toUpper(), i.name)
                   .arg(i.yAxis);
    return out;
}

} // namespace

// Every test builds the page over m_graph and then drives the read table, its buttons, the detail
// combos and the check boxes, checking both the view's model and the record.
class tst_GraphOptionWidget : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { m_page.reset(); }
    void tableShowsTheStoredItems();
    void newRowsTakeThePaletteColourOfTheirRowCount_data();
    void newRowsTakeThePaletteColourOfTheirRowCount();
    void theEleventhItemIsRefusedWithAMessage_data();
    void theEleventhItemIsRefusedWithAMessage();
    void buttonsThatNeedASelectionDoNothingWithoutOne_data();
    void buttonsThatNeedASelectionDoNothingWithoutOne();
    void upAndDownMoveTheSelectedRowWithinTheTable_data();
    void upAndDownMoveTheSelectedRowWithinTheTable();
    void removeDeletesTheSelectedRow();
    void selectingARowFillsTheDetailsAndApplyWritesThemBack();
    void anItemOutsideTheListsKeepsTheEditorsWhereTheyWere();
    void colourDialogChoiceIsAppliedAndCancelChangesNothing();
    void storedFlagsRebuildTheItemsWithPlainScaleAndOffset_data();
    void storedFlagsRebuildTheItemsWithPlainScaleAndOffset();
    void checkBoxesAndIntervalWriteTheirSettings();

private:
    // An empty name list is filled with kes::graphItemNames so the item combo has entries to
    // choose from. The page edits m_graph through its pointer.
    bool makePage(const kes::GraphOption &graph)
    {
        m_graph = graph;
        if (m_graph.itemNames.isEmpty())
            m_graph.itemNames = kes::graphItemNames;
        m_page = std::make_unique<GraphOptionWidget>(&m_graph);
        m_page->resize(560, 700);
        m_page->show();
        return QTest::qWaitForWindowExposed(m_page.get());
    }
    // Gives n identical rows. Their colour is not one the tests expect for an added row, so a
    // matching colour can only come from the page.
    static kes::GraphOption withRows(int rows)
    {
        kes::GraphOption graph;
        for (int i = 0; i < rows; ++i)
            graph.items << graphItem("#123456", "Present Position", 0);
        return graph;
    }
    QPushButton *button(const char *name) { return m_page->findChild<QPushButton *>(name); }
    QComboBox *combo(const char *name) { return m_page->findChild<QComboBox *>(name); }
    QTreeView *view() { return m_page->findChild<QTreeView *>("readView"); }
    QAbstractItemModel *model() { return view()->model(); }
    // ClearAndSelect with Rows replaces any earlier selection with the whole row. The selection is
    // what fills the details editor.
    void select(int row)
    {
        view()->selectionModel()->select(model()->index(row, 0),
                                         QItemSelectionModel::ClearAndSelect |
                                             QItemSelectionModel::Rows);
    }
    // Returns -1 when nothing is selected.
    int selectedRow()
    {
        const QModelIndexList rows = view()->selectionModel()->selectedRows();
        return rows.isEmpty() ? -1 : rows.first().row();
    }

    kes::GraphOption m_graph;
    std::unique_ptr<GraphOptionWidget> m_page;
};

// Two stored items, a read interval of 40 and speed mode must all show up once the page is filled.
void tst_GraphOptionWidget::tableShowsTheStoredItems()
{
    kes::GraphOption graph;
    graph.items << graphItem("#ff8000", "Goal Position", 2)
                << graphItem("#00ff00", "Present PWM", 9);
    graph.interval = 40;
    graph.speedMode = true;
    QVERIFY(makePage(graph));
    QCOMPARE(model()->rowCount(), 2);
    QCOMPARE(model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Color"));
    QCOMPARE(model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Y-Axis"));
    // Column 0 holds the colour under ColorRole.
    QCOMPARE(model()->index(0, 0).data(GraphOptionWidget::ColorRole).value<QColor>(),
             QColor("#ff8000"));
    QCOMPARE(model()->index(1, 1).data().toString(), QStringLiteral("Present PWM"));
    // The y axis is shown as plain text.
    QCOMPARE(model()->index(1, 2).data().toString(), QStringLiteral("9"));
    // The colour column also has a label as its index widget, painted through a style sheet that
    // uses the lowercase colour name.
    auto *swatch = qobject_cast<QLabel *>(view()->indexWidget(model()->index(0, 0)));
    QVERIFY(swatch);
    QCOMPARE(swatch->styleSheet(), QStringLiteral("background: #ff8000"));
    QCOMPARE(combo("itemComboBox")->count(), 15);
    QCOMPARE(m_page->findChild<QSpinBox *>("readIntervalSpinBox")->value(), 40);
    QVERIFY(m_page->findChild<QCheckBox *>("speedModeCheckBox")->isChecked());
    // The aging check box stays hidden even though the page itself is shown.
    QVERIFY(!m_page->findChild<QCheckBox *>("withAgingCheckBox")->isVisible());
}

// The new row's colour depends only on how many rows there were before the add. With 0 rows the
// colour is #FF0000, with 3 rows it is #FFFF00, and with 9 rows it is #0080FF.
void tst_GraphOptionWidget::newRowsTakeThePaletteColourOfTheirRowCount_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("color");
    QTest::newRow("first row of an empty list") << 0 << "#FF0000";
    QTest::newRow("after three rows") << 3 << "#FFFF00";
    QTest::newRow("tenth row") << 9 << "#0080FF";
}

// The item and y-axis combos supply the new row's name and axis; Add appends it with the palette
// colour.
void tst_GraphOptionWidget::newRowsTakeThePaletteColourOfTheirRowCount()
{
    QFETCH(int, rows);
    QFETCH(QString, color);
    QVERIFY(makePage(withRows(rows)));
    combo("itemComboBox")->setCurrentText("Present Current");
    combo("yAxisCombo")->setCurrentText("4");
    button("addButton")->click();
    QCOMPARE(m_graph.items.size(), rows + 1);
    QCOMPARE(itemsOf(m_graph).last(), color + " Present Current 4");
}

// With nine rows the tenth is still added and no box appears. With ten rows the add is refused.
// Twelve rows loaded from a file are kept as they are, and a further add is refused too.
void tst_GraphOptionWidget::theEleventhItemIsRefusedWithAMessage_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("after");
    QTest::addColumn<QString>("message");
    QTest::newRow("nine: the tenth is added") << 9 << 10 << QString();
    QTest::newRow("ten: full") << 10 << 10
                               << "Graph read item is FULL!!!\nThe maximum number of graph read "
                                  "items is 10.\nRetry after remove items.";
    QTest::newRow("more from the file: full") << 12 << 12
                                              << "Graph read item is FULL!!!\nThe maximum number "
                                                 "of graph read items is 10.\nRetry after remove "
                                                 "items.";
}

// When handed a QMessageBox, the callback records its text, title and icon, then presses its
// default button to close it.
void tst_GraphOptionWidget::theEleventhItemIsRefusedWithAMessage()
{
    QFETCH(int, rows);
    QFETCH(int, after);
    QFETCH(QString, message);
    QVERIFY(makePage(withRows(rows)));
    // If no box appears, "seen" stays empty, which matches the empty message of the nine-row case.
    QString seen, title;
    int icon = -1;
    kestest::ModalAnswerer answerer([&](QWidget *modal) {
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            seen = box->text();
            title = box->windowTitle();
            icon = box->icon();
            box->defaultButton()->click();
        }
    });
    button("addButton")->click();
    QCOMPARE(seen, message);
    // Title and icon are only checked when a message was expected.
    if (!message.isEmpty()) {
        QCOMPARE(title, QStringLiteral("Kestrix Quillon 2.0"));
        QCOMPARE(icon, int(QMessageBox::Warning));
    }
    // The record and the table model must agree on the count after a refused or accepted add.
    QCOMPARE(m_graph.items.size(), after);
    QCOMPARE(model()->rowCount(), after);
}

// Each row of the data presses one of the four buttons without any selected row.
void tst_GraphOptionWidget::buttonsThatNeedASelectionDoNothingWithoutOne_data()
{
    QTest::addColumn<QString>("name");
    for (const char *name : {"removeButton", "upButton", "downButton", "applyButton"})
        QTest::newRow(name) << name;
}

// Two items with non-default scale and offset make it possible to tell whether a button press
// rebuilt the items.
void tst_GraphOptionWidget::buttonsThatNeedASelectionDoNothingWithoutOne()
{
    QFETCH(QString, name);
    kes::GraphOption graph;
    graph.items << graphItem("#ff0000", "Goal Position", 1, 2.5, 7)
                << graphItem("#00ff00", "Goal PWM", 2, 3.0, 1);
    QVERIFY(makePage(graph));
    button(qPrintable(name))->click();
    QCOMPARE(model()->rowCount(), 2);
    QCOMPARE(m_graph.items.size(), 2);
    QCOMPARE(m_graph.items.first().scale, 2.5); // no rebuild either
    QCOMPARE(itemsOf(m_graph), (QStringList{"#FF0000 Goal Position 1", "#00FF00 Goal PWM 2"}));
}

// The selection follows the moved row. At either end nothing moves and the selection stays where
// it was.
void tst_GraphOptionWidget::upAndDownMoveTheSelectedRowWithinTheTable_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("order");
    QTest::addColumn<int>("selectedAfter");
    QTest::newRow("up from the middle") << "upButton" << 1 << QStringList{"B", "A", "C"} << 0;
    QTest::newRow("down from the middle") << "downButton" << 1 << QStringList{"A", "C", "B"} << 2;
    QTest::newRow("up on the first row") << "upButton" << 0 << QStringList{"A", "B", "C"} << 0;
    QTest::newRow("down on the last row") << "downButton" << 2 << QStringList{"A", "B", "C"} << 2;
}

// Three rows named A, B and C are given distinct colours so that a move which left a swatch behind
// would show.
void tst_GraphOptionWidget::upAndDownMoveTheSelectedRowWithinTheTable()
{
    QFETCH(QString, name);
    QFETCH(int, row);
    QFETCH(QStringList, order);
    QFETCH(int, selectedAfter);
    kes::GraphOption graph;
    graph.items << graphItem("#ff0000", "A", 0) << graphItem("#00ff00", "B", 1)
                << graphItem("#0000ff", "C", 2);
    QVERIFY(makePage(graph));
    select(row);
    button(qPrintable(name))->click();
    QStringList names;
    // Reads back each row's name and checks that its swatch was moved along with its colour.
    for (int r = 0; r < model()->rowCount(); ++r) {
        names << model()->index(r, 1).data().toString();
        // each row's swatch shows its own colour
        auto *swatch = qobject_cast<QLabel *>(view()->indexWidget(model()->index(r, 0)));
        QVERIFY(swatch);
        QCOMPARE(swatch->styleSheet(), QStringLiteral("background: %1")
                                           .arg(model()
                                                    ->index(r, 0)
                                                    .data(GraphOptionWidget::ColorRole)
                                                    .value<QColor>()
                                                    .name()));
    }
    QCOMPARE(names, order);
    QCOMPARE(selectedRow(), selectedAfter);
    // The record's order is compared only when the table changed.
    if (order != QStringList{"A", "B", "C"}) {
        QStringList recorded;
        for (const kes::GraphItem &i : qAsConst(m_graph.items))
            recorded << i.name;
        QCOMPARE(recorded, order);
    }
}

// Removing row 0 leaves only B at row 0.
void tst_GraphOptionWidget::removeDeletesTheSelectedRow()
{
    kes::GraphOption graph;
    graph.items << graphItem("#ff0000", "A", 0) << graphItem("#00ff00", "B", 1);
    QVERIFY(makePage(graph));
    select(0);
    button("removeButton")->click();
    QCOMPARE(itemsOf(m_graph), QStringList{"#00FF00 B 1"});
    // after removals the palette may repeat a colour: the row count picks it
    button("addButton")->click();
    // With one row left, the palette colour for row count 1 is #00FF00, the same colour as the B
    // row that remains.
    QCOMPARE(m_graph.items.last().color, QColor("#00FF00"));
}

// Selecting row 1 loads its name, axis and colour into the editors. Edits there stay out of the
// record until Apply.
void tst_GraphOptionWidget::selectingARowFillsTheDetailsAndApplyWritesThemBack()
{
    kes::GraphOption graph;
    graph.items << graphItem("#ff0000", "Goal Position", 0, 4.0, 3)
                << graphItem("#00ff00", "Present Load", 7);
    QVERIFY(makePage(graph));
    select(1);
    QCOMPARE(combo("itemComboBox")->currentText(), QStringLiteral("Present Load"));
    QCOMPARE(combo("yAxisCombo")->currentText(), QStringLiteral("7"));
    QCOMPARE(button("colorButton")->styleSheet(), QStringLiteral("background: #00ff00"));
    combo("itemComboBox")->setCurrentText("Present Temperature");
    combo("yAxisCombo")->setCurrentText("3");
    QCOMPARE(m_graph.items.at(1).name, QStringLiteral("Present Load")); // until Apply
    button("applyButton")->click();
    // Apply writes only the selected row's details. Row 0 keeps its name and axis.
    QCOMPARE(itemsOf(m_graph),
             (QStringList{"#FF0000 Goal Position 0", "#00FF00 Present Temperature 3"}));
    // every rebuild gives plain scale and offset
    QCOMPARE(m_graph.items.first().scale, 1.0);
    QCOMPARE(m_graph.items.first().offset, 0);
}

// "Old Item" and y axis 12 are not entries of the combos. The table still shows them, but
// selecting that row cannot move the editors to them.
void tst_GraphOptionWidget::anItemOutsideTheListsKeepsTheEditorsWhereTheyWere()
{
    kes::GraphOption graph;
    graph.items << graphItem("#ff0000", "Goal PWM", 5) << graphItem("#00ff00", "Old Item", 12);
    QVERIFY(makePage(graph));
    QCOMPARE(model()->index(1, 1).data().toString(), QStringLiteral("Old Item"));
    QCOMPARE(model()->index(1, 2).data().toString(), QStringLiteral("12"));
    // Selecting row 0 first puts Goal PWM and 5 into the editors, which is what row 1 then leaves
    // standing.
    select(0);
    select(1);
    QCOMPARE(combo("itemComboBox")->currentText(), QStringLiteral("Goal PWM"));
    QCOMPARE(combo("yAxisCombo")->currentText(), QStringLiteral("5"));
    button("applyButton")->click();
    // Apply then writes the editors' leftover values into row 1, while row 1 keeps its own colour.
    QCOMPARE(itemsOf(m_graph).last(), QStringLiteral("#00FF00 Goal PWM 5"));
}

// The same answerer serves both clicks on the colour button: first it rejects the dialog, then it
// accepts a chosen colour.
void tst_GraphOptionWidget::colourDialogChoiceIsAppliedAndCancelChangesNothing()
{
    kes::GraphOption graph;
    graph.items << graphItem("#ff0000", "Goal PWM", 5);
    QVERIFY(makePage(graph));
    select(0);
    // The callback reads this flag each time a dialog appears, so changing it between clicks
    // switches the answer.
    bool accept = false;
    QColor offered;
    kestest::ModalAnswerer answerer([&](QWidget *modal) {
        auto *dialog = qobject_cast<QColorDialog *>(modal);
        if (!dialog)
            return;
        offered = dialog->currentColor();
        if (accept) {
            dialog->setCurrentColor(QColor("#123456"));
            dialog->accept();
        } else {
            dialog->reject();
        }
    });
    button("colorButton")->click();
    // The dialog opens on the selected row's colour.
    QCOMPARE(offered, QColor("#ff0000"));
    // A rejected dialog leaves the button's colour as it was.
    QCOMPARE(button("colorButton")->styleSheet(), QStringLiteral("background: #ff0000"));
    accept = true;
    button("colorButton")->click();
    // An accepted colour goes to the button at once, but to the record only on Apply.
    QCOMPARE(button("colorButton")->styleSheet(), QStringLiteral("background: #123456"));
    QCOMPARE(m_graph.items.first().color, QColor("#ff0000")); // until Apply
    button("applyButton")->click();
    QCOMPARE(m_graph.items.first().color, QColor("#123456"));
}

// Any one stored flag makes the page rebuild the items when it is filled, which resets scale to
// 1.0 and offset to 0. With no flag set, 2.5 and 9 are kept.
void tst_GraphOptionWidget::storedFlagsRebuildTheItemsWithPlainScaleAndOffset_data()
{
    QTest::addColumn<bool>("withAging");
    QTest::addColumn<bool>("speedMode");
    QTest::addColumn<bool>("printMode");
    QTest::addColumn<double>("scale");
    QTest::newRow("no flag: kept") << false << false << false << 2.5;
    QTest::newRow("with aging") << true << false << false << 1.0;
    QTest::newRow("speed mode") << false << true << false << 1.0;
    QTest::newRow("print mode") << false << false << true << 1.0;
}

void tst_GraphOptionWidget::storedFlagsRebuildTheItemsWithPlainScaleAndOffset()
{
    QFETCH(bool, withAging);
    QFETCH(bool, speedMode);
    QFETCH(bool, printMode);
    QFETCH(double, scale);
    kes::GraphOption graph;
    graph.items << graphItem("#ff0000", "Goal PWM", 5, 2.5, 9);
    graph.withAging = withAging;
    graph.speedMode = speedMode;
    graph.printMode = printMode;
    QVERIFY(makePage(graph));
    QCOMPARE(m_graph.items.first().scale, scale);
    // The expected offset follows from the scale column: 0 after a rebuild, otherwise the stored
    // 9.
    QCOMPARE(m_graph.items.first().offset, scale == 1.0 ? 0 : 9);
    // Filling the page must not change the flags themselves.
    QCOMPARE(m_graph.withAging, withAging);
    QCOMPARE(m_graph.speedMode, speedMode);
    QCOMPARE(m_graph.printMode, printMode);
}

// Starts from a default record with every flag off, so each click should turn its own setting on
// and leave the rest alone.
void tst_GraphOptionWidget::checkBoxesAndIntervalWriteTheirSettings()
{
    QVERIFY(makePage(kes::GraphOption()));
    m_page->findChild<QCheckBox *>("speedModeCheckBox")->click();
    m_page->findChild<QCheckBox *>("printModeCheckBox")->click();
    QVERIFY(m_graph.speedMode);
    QVERIFY(m_graph.printMode);
    QVERIFY(!m_graph.withAging);
    auto *interval = m_page->findChild<QSpinBox *>("readIntervalSpinBox");
    // The interval box accepts 1 to 1000.
    QCOMPARE(interval->minimum(), 1);
    QCOMPARE(interval->maximum(), 1000);
    interval->setValue(250);
    QCOMPARE(m_graph.interval, 250);
    // Unchecking print mode writes the settings again, and the interval written earlier must
    // survive that write.
    m_page->findChild<QCheckBox *>("printModeCheckBox")->click();
    QVERIFY(!m_graph.printMode);
    QCOMPARE(m_graph.interval, 250);
}

QTEST_MAIN(tst_GraphOptionWidget)
#include "tst_graphoptionwidget.moc"
