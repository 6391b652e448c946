// The multi-device graph page: the item table (at most ten rows) with its record checks, the
// details editor, the interval and the two flags.
#include "devmodel/constants.h"
#include "devmodel/options.h"
#include "dormant/multigraphoptionwidget.h"
#include "optiontablerig.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>

using namespace optiontablerig;

namespace {

// the record's rows as "colour id name yAxis"
QStringList rowsOf(const kes::MultiGraphOption &option)
{
    // Each item becomes one string, so a single list compare catches changes of order, colour or
    // any field. An invalid colour prints "-", so it cannot pass for black. Names are upper-cased,
    // so #abcdef is expected as #ABCDEF, while the swatch checks use QColor::name()'s lower case.
    QStringList out;
    for (const kes::MultiGraphItem &i : option.items)
        out << QStringLiteral("%1 %2 %3 %4")
                   .arg(i.color.isValid() ? i.color.name().toUpper() : QStringLiteral("-"))
                   .arg(i.id)
                   .arg(i.name)
                   .arg(i.yAxis);
    return out;
}

} // namespace

// Each test builds its own page through makePage over the m_options member and drives it through
// child widgets found by object name. It then reads the results back from m_options, because the
// page edits the record through the pointer it was given.
class tst_MultiGraphOptionWidget : public QObject
{
    Q_OBJECT

private slots:
    // Runs after every test function and every data row, so the page holding a pointer into
    // m_options is gone before the next makePage resets that record.
    void cleanup() { m_page.reset(); }
    void tableShowsTheRecordAndBuildingWritesBackTheInterval();
    void addTakesTheColourOfTheRowCount_data();
    void addTakesTheColourOfTheRowCount();
    void addRefusesAnEleventhRowWithAWarning_data();
    void addRefusesAnEleventhRowWithAWarning();
    void buttonsThatNeedASelectionDoNothingWithoutOne_data();
    void buttonsThatNeedASelectionDoNothingWithoutOne();
    void upAndDownMoveTheSelectedRow_data();
    void upAndDownMoveTheSelectedRow();
    void removeDeletesTheSelectedRowAndTheNextAddMayRepeatAColour();
    void selectionFillsTheDetailsAndApplyChangesOnlyThatRow();
    void cancellingTheColourDialogKeepsTheChosenColour();
    void settingsAreWrittenAtOnce();

private:
    // The record is rebuilt before the page because the widget reads it while it is built; the
    // interval, flags and rows checked in the first test come from it.
    void makePage(const kes::MultiGraphOption &multiGraph)
    {
        m_options = kes::Options();
        m_options.graph.itemNames = kes::graphItemNames;
        m_options.multiGraph = multiGraph;
        m_page = std::make_unique<MultiGraphOptionWidget>(&m_options);
    }
    // Row i gets curve colour i and id i + 1, with a fixed item and axis 0. For example,
    // withRows(3) gives ids 1, 2 and 3 coloured #FF0000, #00FF00 and #0000FF, the strings the
    // remove test expects.
    static kes::MultiGraphOption withRows(int rows)
    {
        kes::MultiGraphOption option;
        for (int i = 0; i < rows; ++i)
            option.items.append({QColor(kes::curveColors.at(i)), i + 1, "Present Position", 0});
        return option;
    }
    // findChild returns null for a missing or renamed object, and every helper result is
    // dereferenced at once, so a rename shows up as a crash rather than a failed check.
    QTreeView *view() { return m_page->findChild<QTreeView *>("readView"); }
    QPushButton *button(const char *name) { return m_page->findChild<QPushButton *>(name); }
    QComboBox *combo(const char *name) { return m_page->findChild<QComboBox *>(name); }
    QSpinBox *spin(const char *name) { return m_page->findChild<QSpinBox *>(name); }

    // m_options is declared before m_page, so the page, which keeps a pointer to it, is destroyed
    // first when the test object goes away.
    kes::Options m_options;
    std::unique_ptr<MultiGraphOptionWidget> m_page;
};

// The table has four columns, with the ID column centred and the colour column carrying the QColor
// under role 257, while the swatch is styled with the lower-case colour name. Building the page
// writes the interval back and leaves the rows and the fast flag as they were.
void tst_MultiGraphOptionWidget::tableShowsTheRecordAndBuildingWritesBackTheInterval()
{
    kes::MultiGraphOption option;
    option.items = {{QColor("#123456"), 7, "Goal PWM", 3}, {QColor("#abcdef"), 253, "LED", 9}};
    option.interval = 10;
    option.fast = true;
    makePage(option);
    QAbstractItemModel *model = view()->model();
    QCOMPARE(model->columnCount(), 4);
    QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("ID"));
    QCOMPARE(model->rowCount(), 2);
    QCOMPARE(model->index(0, 0).data(257).value<QColor>(), QColor("#123456"));
    QCOMPARE(model->index(1, 1).data().toString(), QStringLiteral("253"));
    QCOMPARE(model->index(1, 1).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
    QCOMPARE(model->index(0, 2).data().toString(), QStringLiteral("Goal PWM"));
    QCOMPARE(swatch(view(), 1, 0), QStringLiteral("background: #abcdef"));
    QCOMPARE(spin("readIntervalSpinBox")->value(), 10);
    QVERIFY(m_page->findChild<QCheckBox *>("fastCheckBox")->isChecked());
    QVERIFY(!m_page->findChild<QCheckBox *>("withAgingCheckBox")->isChecked());
    // The item box must offer 15 entries, and the id spin must stop at 253, the same id the second
    // row holds.
    QCOMPARE(combo("itemComboBox")->count(), 15);
    QCOMPARE(spin("idSpin")->maximum(), 253);
    // The record's 10 differs from the form's 20, so the slot wrote it back unchanged.
    QCOMPARE(m_options.multiGraph.interval, 10);
    QCOMPARE(rowsOf(m_options.multiGraph),
             (QStringList{"#123456 7 Goal PWM 3", "#ABCDEF 253 LED 9"}));
    QVERIFY(m_options.multiGraph.fast);
}

// The new row's colour is picked by the number of rows present before adding: 0 rows give #FF0000,
// 1 gives #00FF00, and 9 give curve colour 9, #0080FF.
void tst_MultiGraphOptionWidget::addTakesTheColourOfTheRowCount_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("colour");
    QTest::newRow("first row") << 0 << "#FF0000";
    QTest::newRow("second row") << 1 << "#00FF00";
    QTest::newRow("tenth row") << 9 << "#0080FF";
}

// Add copies the id, item and y axis from the details editor, so the last row reads "<colour> 42
// Present Current 4" and its swatch shows the same colour in lower case.
void tst_MultiGraphOptionWidget::addTakesTheColourOfTheRowCount()
{
    QFETCH(int, rows);
    QFETCH(QString, colour);
    makePage(withRows(rows));
    spin("idSpin")->setValue(42);
    combo("itemComboBox")->setCurrentText("Present Current");
    combo("yAxisCombo")->setCurrentText("4");
    button("addButton")->click();
    QCOMPARE(m_options.multiGraph.items.size(), rows + 1);
    QCOMPARE(rowsOf(m_options.multiGraph).last(), colour + " 42 Present Current 4");
    QCOMPARE(swatch(view(), rows, 0), "background: " + colour.toLower());
}

// Nine rows may grow to ten, and ten refuse an eleventh. A record loaded with twelve also refuses
// and is not trimmed, so the limit only stops growth.
void tst_MultiGraphOptionWidget::addRefusesAnEleventhRowWithAWarning_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("after");
    QTest::addColumn<bool>("warned");
    QTest::newRow("nine rows") << 9 << 10 << false;
    QTest::newRow("ten rows") << 10 << 10 << true;
    QTest::newRow("more than ten held") << 12 << 12 << true;
}

void tst_MultiGraphOptionWidget::addRefusesAnEleventhRowWithAWarning()
{
    QFETCH(int, rows);
    QFETCH(int, after);
    QFETCH(bool, warned);
    makePage(withRows(rows));
    QCOMPARE(view()->model()->rowCount(), rows);
    // Records the message box's text, title and icon. The text stays empty when no box was shown,
    // which the row without a warning relies on.
    WarningAnswer warning;
    button("addButton")->click();
    QCOMPARE(warning.text, warned ? fullWarning : QString());
    if (warned) {
        QCOMPARE(warning.title, QStringLiteral("Kestrix Quillon 2.0"));
        QCOMPARE(warning.icon, int(QMessageBox::Warning));
    }
    QCOMPARE(m_options.multiGraph.items.size(), after);
    // The view must agree with the record, so a refused add may not leave a row in the table
    // either.
    QCOMPARE(view()->model()->rowCount(), after);
}

// Remove, up, down and apply each act on the selected row; with nothing selected, the record must
// stay string for string the same.
void tst_MultiGraphOptionWidget::buttonsThatNeedASelectionDoNothingWithoutOne_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("remove") << "removeButton";
    QTest::newRow("up") << "upButton";
    QTest::newRow("down") << "downButton";
    QTest::newRow("apply") << "applyButton";
}

void tst_MultiGraphOptionWidget::buttonsThatNeedASelectionDoNothingWithoutOne()
{
    QFETCH(QString, name);
    makePage(withRows(3));
    const QStringList before = rowsOf(m_options.multiGraph);
    button(name.toLatin1())->click();
    QCOMPARE(rowsOf(m_options.multiGraph), before);
}

// Moves past an edge do nothing: up on row 0 and down on row 2 keep the order. QStringList::move
// with equal indexes leaves the expected list unchanged as well.
void tst_MultiGraphOptionWidget::upAndDownMoveTheSelectedRow_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("to");
    QTest::newRow("up from the middle") << "upButton" << 1 << 0;
    QTest::newRow("up on the top row") << "upButton" << 0 << 0;
    QTest::newRow("down from the middle") << "downButton" << 1 << 2;
    QTest::newRow("down on the bottom row") << "downButton" << 2 << 2;
}

void tst_MultiGraphOptionWidget::upAndDownMoveTheSelectedRow()
{
    QFETCH(QString, name);
    QFETCH(int, row);
    QFETCH(int, to);
    makePage(withRows(3));
    QStringList expected = rowsOf(m_options.multiGraph);
    // Builds the expectation from the same rows; for example, up from row 1 turns ids [1, 2, 3]
    // into [2, 1, 3].
    expected.move(row, to);
    select(view(), row);
    button(name.toLatin1())->click();
    QCOMPARE(rowsOf(m_options.multiGraph), expected);
    // The selection follows the moved row, so repeated clicks keep moving the same item.
    QCOMPARE(selectedRow(view()), to);
    // The swatches must be repainted in the record's new order, not left in the old one.
    for (int r = 0; r < 3; ++r)
        QCOMPARE(swatch(view(), r, 0),
                 "background: " + m_options.multiGraph.items.at(r).color.name());
}

// Removing row 0 leaves two rows, so the next add takes colour index 2, #0000FF, which the
// remaining id-3 row already has. Colours follow the row count, not which colours are free.
void tst_MultiGraphOptionWidget::removeDeletesTheSelectedRowAndTheNextAddMayRepeatAColour()
{
    makePage(withRows(3));
    select(view(), 0);
    button("removeButton")->click();
    QCOMPARE(rowsOf(m_options.multiGraph),
             (QStringList{"#00FF00 2 Present Position 0", "#0000FF 3 Present Position 0"}));
    button("addButton")->click(); // two rows now: the colour of row 2 again
    QCOMPARE(m_options.multiGraph.items.last().color, QColor("#0000FF"));
}

// Editing the details changes nothing until apply. Apply then writes every detail, the colour
// included, into the selected row only, and row 0 keeps its values.
void tst_MultiGraphOptionWidget::selectionFillsTheDetailsAndApplyChangesOnlyThatRow()
{
    kes::MultiGraphOption option;
    option.items = {{QColor("#123456"), 7, "Goal PWM", 3}, {QColor("#abcdef"), 9, "LED", 1}};
    makePage(option);
    select(view(), 0);
    QCOMPARE(spin("idSpin")->value(), 7);
    QCOMPARE(combo("itemComboBox")->currentText(), QStringLiteral("Goal PWM"));
    QCOMPARE(combo("yAxisCombo")->currentText(), QStringLiteral("3"));
    QCOMPARE(button("colorButton")->styleSheet(), QStringLiteral("background: #123456"));
    // Row 1's name is not among the item box's entries, so applying later writes the box's
    // still-shown "Goal PWM" into that row.
    select(view(), 1); // "LED" is no graph item: the item box stays where it was
    QCOMPARE(combo("itemComboBox")->currentText(), QStringLiteral("Goal PWM"));
    QCOMPARE(spin("idSpin")->value(), 9);
    // The colour dialog is answered with #00ff80; offered records the colour the dialog opened
    // with, which is the selected row's #abcdef.
    ColourAnswer colour(QColor("#00ff80"));
    button("colorButton")->click();
    QCOMPARE(colour.offered, QColor("#abcdef"));
    spin("idSpin")->setValue(0);
    combo("yAxisCombo")->setCurrentText("8");
    // Before apply, the new id 0, y axis 8 and colour live only in the editor.
    QCOMPARE(rowsOf(m_options.multiGraph).last(), QStringLiteral("#ABCDEF 9 LED 1"));
    button("applyButton")->click();
    QCOMPARE(rowsOf(m_options.multiGraph),
             (QStringList{"#123456 7 Goal PWM 3", "#00FF80 0 Goal PWM 8"}));
    QCOMPARE(swatch(view(), 1, 0), QStringLiteral("background: #00ff80"));
}

// A ColourAnswer given no colour cancels the dialog, which still opens with the row's colour, and
// the colour button keeps that colour.
void tst_MultiGraphOptionWidget::cancellingTheColourDialogKeepsTheChosenColour()
{
    makePage(withRows(1));
    select(view(), 0);
    ColourAnswer cancel;
    button("colorButton")->click();
    QCOMPARE(cancel.offered, QColor("#FF0000"));
    QCOMPARE(button("colorButton")->styleSheet(), QStringLiteral("background: #ff0000"));
}

// The interval and both flags are stored as soon as their widgets change, with no apply. QSpinBox
// clamps 0 to its minimum, so the stored 1 is that minimum.
void tst_MultiGraphOptionWidget::settingsAreWrittenAtOnce()
{
    makePage(withRows(0));
    spin("readIntervalSpinBox")->setValue(1000);
    QCOMPARE(m_options.multiGraph.interval, 1000);
    spin("readIntervalSpinBox")->setValue(0);
    QCOMPARE(m_options.multiGraph.interval, 1);
    for (const char *name : {"withAgingCheckBox", "fastCheckBox"}) {
        auto *box = m_page->findChild<QCheckBox *>(name);
        // Binds to the record field behind each box, so one loop checks both flags in both
        // directions.
        bool &flag = QByteArray(name) == "fastCheckBox" ? m_options.multiGraph.fast
                                                        : m_options.multiGraph.withMultiAging;
        box->setChecked(true);
        QVERIFY(flag);
        box->setChecked(false);
        QVERIFY(!flag);
    }
}

QTEST_MAIN(tst_MultiGraphOptionWidget)
#include "tst_multigraphoptionwidget.moc"
