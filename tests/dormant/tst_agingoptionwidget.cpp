/*
 * Tests the single-device aging sequence editor against a `kes::AgingOption` record that the
 * widget edits in place. Each test builds the record, wraps it in an `AgingOptionWidget`, drives
 * the widget through buttons, cells, the clipboard or keys, and then checks both the table texts
 * and the record fields. The preview is checked through `previewPoints()`. File import and export
 * are checked through `answerFileDialog`, which answers the dialog and records what it showed in a
 * `FileDialogSeen`. Only `initTestCase` and the first-dialog test clear the data folder, so the
 * folder's starting state matters only there.
 */
#include "devmodel/constants.h"
#include "dormant/agingfile.h"
#include "dormant/agingoptionwidget.h"

#include "agingpage.h"

#include <QClipboard>
#include <QComboBox>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>

using namespace agingtest;

// Needed so `kes::AgingOption` can be a data column in `QTest::addColumn` and be read back by
// `QFETCH`.
Q_DECLARE_METATYPE(kes::AgingOption)

namespace {
// Fields are mode, interval, repeat and steps, and each step is value, play time and delay time.
// The preview test traces these three steps into seven points, and two other tests use them as a
// file's contents.
const kes::AgingOption threeSteps{1, 30, 2, {{10, 100, 50}, {20, 200, 0}, {30, 100, 100}}};
}

// The single-device sequence editor: table editing written through to the record, the
// preview, the keyboard, and the files.
class tst_AgingOptionWidget : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void pageShowsTheRecordWithoutWritingItBack();
    void removeOnTheEmptyDefaultLeavesOneZeroStep();
    void previewDrawsOnePassEndingOnTheFirstStep_data();
    void previewDrawsOnePassEndingOnTheFirstStep();
    void controlsAndCellsAreWrittenToTheRecordAtOnce();
    void removingABlockRemovesEachOfItsRowsOnce();
    void movingAStepStopsAtTheEnds_data();
    void movingAStepStopsAtTheEnds();
    void copyJoinsCellsWithTabsAndRowsWithLineFeeds();
    void pasteFillsFromTheFirstSelectedCellAndNeverGrowsTheTable();
    void deleteKeyRemovesTheSelectedStepsWhereverTheFocusIs();
    void firstFileDialogStartsInTheAgingFolderAndLaterOnesInTheLastChosenFolder();
    void importShowsTheFileAndAFileOfAnotherKindChangesNothing();
    void exportThatCannotWriteWarnsAndKeepsTheRecord();
};

void tst_AgingOptionWidget::initTestCase()
{
    // the data folder is fixed at start from HOME, which CMake points into the build tree
    QVERIFY2(kes::appDataPath.contains("/home-aging/"), qPrintable(kes::appDataPath));
    // Starts the run with no data folder, so the first export is the one that has to create the
    // aging folder. The check above keeps this recursive delete inside the build tree's test home.
    QDir(kes::appDataPath).removeRecursively();
}

void tst_AgingOptionWidget::pageShowsTheRecordWithoutWritingItBack()
{
    // The spin box shows 100 while the record keeps 500. The last check shows that merely
    // displaying a value never clamps the stored one.
    kes::AgingOption record{3, 500, 7, {{1, 2, 3}}}; // interval beyond the spin box
    AgingOptionWidget page(&record);
    QCOMPARE(child<QComboBox>(&page, "modeComboBox")->currentText(), QString("Current"));
    QCOMPARE(child<QSpinBox>(&page, "intervalSpinBox")->value(), 100);
    QCOMPARE(child<QSpinBox>(&page, "repeatSpinBox")->value(), 7);
    QCOMPARE(titles(table(&page)), (QStringList{"Value", "Play Time", "Delay Time"}));
    QCOMPARE(texts(table(&page)), (QVector<QStringList>{{"1", "2", "3"}}));
    // Rows loaded from the record are right-aligned and vertically centred. Imported rows instead
    // carry no alignment, as checked in the import test.
    QCOMPARE(table(&page)->model()->index(0, 0).data(Qt::TextAlignmentRole).toInt(),
             int(Qt::AlignRight | Qt::AlignVCenter));
    QCOMPARE(record.interval, 500);
}

void tst_AgingOptionWidget::removeOnTheEmptyDefaultLeavesOneZeroStep()
{
    kes::AgingOption record;
    AgingOptionWidget page(&record);
    QCOMPARE(table(&page)->model()->rowCount(), 0);
    QVERIFY(page.previewPoints().isEmpty());
    // Remove on an empty table does not leave it empty: it leaves a single 0,0,0 step, both in the
    // table and in the record.
    click(&page, "removeWriteButton");
    QCOMPARE(texts(table(&page)), (QVector<QStringList>{{"0", "0", "0"}}));
    QCOMPARE(titles(table(&page)), (QStringList{"Value", "Play Time", "Delay Time"}));
    QVERIFY(record.items == (QVector<kes::AgingItem>{{0, 0, 0}}));
}

void tst_AgingOptionWidget::previewDrawsOnePassEndingOnTheFirstStep_data()
{
    QTest::addColumn<kes::AgingOption>("record");
    QTest::addColumn<QVector<QPointF>>("points");
    // With fewer than three steps the preview has no points, even though steps exist.
    QTest::newRow("two steps draw nothing")
        << kes::AgingOption{0, 20, 0, {{10, 100, 50}, {20, 200, 0}}} << QVector<QPointF>{};
    // The trace starts at (0,10), the first step's value at time zero. The second step ramps over
    // its play time 200 to (200,20), then holds for delay 0 at (200,20). The third step ramps 100
    // to (300,30), then holds 100 to (400,30). The pass closes by ramping back to the first step
    // with its play 100 to (500,10), then holds its delay 50 to (550,10). That gives 1 + 2 × 3 = 7
    // points. Interval and repeat play no part.
    QTest::newRow("three steps") << threeSteps
                                 << QVector<QPointF>{{0, 10},   {200, 20}, {200, 20}, {300, 30},
                                                     {400, 30}, {500, 10}, {550, 10}};
}

void tst_AgingOptionWidget::previewDrawsOnePassEndingOnTheFirstStep()
{
    QFETCH(kes::AgingOption, record);
    QFETCH(QVector<QPointF>, points);
    AgingOptionWidget page(&record);
    QCOMPARE(page.previewPoints(), points);
}

void tst_AgingOptionWidget::controlsAndCellsAreWrittenToTheRecordAtOnce()
{
    kes::AgingOption record{0, 20, 0, {{10, 100, 50}, {20, 200, 0}}};
    AgingOptionWidget page(&record);
    // Add appends a 0,0,0 step to the record straight away, with no separate apply step.
    click(&page, "addWriteButton");
    QVERIFY(record.items == (QVector<kes::AgingItem>{{10, 100, 50}, {20, 200, 0}, {0, 0, 0}}));
    QCOMPARE(page.previewPoints().size(), 7); // a third step draws the curve

    // A cell that is not a number is kept as typed in the table, but it is stored in the record as
    // 0.
    setCell(table(&page), 2, 0, "x5");
    QCOMPARE(texts(table(&page)).at(2).at(0), QString("x5")); // the table keeps the letters
    QCOMPARE(record.items.at(2).value, 0);
    // Negative numbers are not rejected: the record takes -40 as typed.
    setCell(table(&page), 2, 1, "-40");
    QCOMPARE(record.items.at(2).playTime, -40);

    child<QComboBox>(&page, "modeComboBox")->setCurrentIndex(2);
    child<QSpinBox>(&page, "intervalSpinBox")->setValue(60);
    // 10000 is accepted by the repeat spin box and reaches the record unchanged.
    child<QSpinBox>(&page, "repeatSpinBox")->setValue(10000);
    QCOMPARE(record.mode, 2);
    QCOMPARE(record.interval, 60);
    QCOMPARE(record.repeat, 10000);
}

void tst_AgingOptionWidget::removingABlockRemovesEachOfItsRowsOnce()
{
    kes::AgingOption record{0, 20, 0, {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}, {5, 0, 0}}};
    AgingOptionWidget page(&record);
    // Selects rows 1 to 3 across columns 0 to 2. The three cells of a row must remove that row
    // once, not three times, which leaves rows 1 and 5.
    selectBlock(table(&page), 1, 0, 3, 2);
    click(&page, "removeWriteButton");
    QVERIFY(record.items == (QVector<kes::AgingItem>{{1, 0, 0}, {5, 0, 0}}));

    selectBlock(table(&page), 0, 0, 1, 2);
    click(&page, "removeWriteButton");
    // Removing every remaining row falls back to the single zero step, as on the empty default.
    QVERIFY(record.items == (QVector<kes::AgingItem>{{0, 0, 0}}));
}

void tst_AgingOptionWidget::movingAStepStopsAtTheEnds_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QByteArray>("button");
    QTest::addColumn<QVector<int>>("values");
    // Moving up from the first row, or down from the last, leaves the order unchanged instead of
    // wrapping.
    QTest::newRow("up on the first row")
        << 0 << QByteArray("upWriteButton") << QVector<int>{1, 2, 3};
    QTest::newRow("down on the last row")
        << 2 << QByteArray("downWriteButton") << QVector<int>{1, 2, 3};
    QTest::newRow("up") << 2 << QByteArray("upWriteButton") << QVector<int>{1, 3, 2};
    QTest::newRow("down") << 0 << QByteArray("downWriteButton") << QVector<int>{2, 1, 3};
}

void tst_AgingOptionWidget::movingAStepStopsAtTheEnds()
{
    QFETCH(int, row);
    QFETCH(QByteArray, button);
    QFETCH(QVector<int>, values);
    kes::AgingOption record{0, 20, 0, {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}}};
    AgingOptionWidget page(&record);
    // The selection is one cell in column 1, which shows that the move acts on the selected row
    // and not only on a selection in the first column.
    selectBlock(table(&page), row, 1, row, 1);
    click(&page, button.constData());
    QVector<int> shown;
    for (const kes::AgingItem &item : qAsConst(record.items))
        shown << item.value;
    QCOMPARE(shown, values);
}

void tst_AgingOptionWidget::copyJoinsCellsWithTabsAndRowsWithLineFeeds()
{
    kes::AgingOption record{0, 20, 0, {{1, 0, 0}, {2, 0, 0}}};
    AgingOptionWidget page(&record);
    // Letters are used so that the clipboard text shows cell order without any number formatting.
    setCell(table(&page), 0, 0, "a");
    setCell(table(&page), 0, 1, "b");
    setCell(table(&page), 1, 0, "c");
    setCell(table(&page), 1, 1, "d");
    QVERIFY(focusTable(&page, table(&page)));
    selectBlock(table(&page), 0, 0, 1, 1);
    QApplication::clipboard()->clear();
    QTest::keySequence(table(&page), QKeySequence::Copy);
    // There is no trailing line feed after the last row.
    QCOMPARE(QApplication::clipboard()->text(), QString("a\tb\nc\td"));
}

void tst_AgingOptionWidget::pasteFillsFromTheFirstSelectedCellAndNeverGrowsTheTable()
{
    kes::AgingOption record{0, 20, 0, {{1, 2, 3}, {4, 5, 6}}};
    AgingOptionWidget page(&record);
    QVERIFY(focusTable(&page, table(&page)));
    selectBlock(table(&page), 0, 0, 0, 0);
    // Starting at cell (0,0), the first line fills 7, 8 and 9, and the fourth field 10 is dropped
    // because there is no fourth column. The second line sets "q" and "", and the third cell keeps
    // 6. The third line "11" is dropped because the table has no third row.
    QApplication::clipboard()->setText("7\t8\t9\t10\nq\t\n11");
    QTest::keySequence(table(&page), QKeySequence::Paste);
    QCOMPARE(texts(table(&page)), (QVector<QStringList>{{"7", "8", "9"}, {"q", "", "6"}}));
    // "q" and the empty cell are both stored as 0.
    QVERIFY(record.items == (QVector<kes::AgingItem>{{7, 8, 9}, {0, 0, 6}}));
}

void tst_AgingOptionWidget::deleteKeyRemovesTheSelectedStepsWhereverTheFocusIs()
{
    kes::AgingOption record{0, 20, 0, {{1, 0, 0}, {2, 0, 0}}};
    AgingOptionWidget page(&record);
    auto *repeat = child<QSpinBox>(&page, "repeatSpinBox");
    QVERIFY(focusTable(&page, table(&page)));
    // Focus is moved away from the table on purpose, so Delete sent to the page must still remove
    // the selected step.
    repeat->setFocus();
    selectBlock(table(&page), 0, 2, 0, 2);
    QTest::keyClick(&page, Qt::Key_Delete);
    QVERIFY(record.items == (QVector<kes::AgingItem>{{2, 0, 0}}));
}

void tst_AgingOptionWidget::firstFileDialogStartsInTheAgingFolderAndLaterOnesInTheLastChosenFolder()
{
    const QString agingFolder = kes::appDataPath + "/aging";
    QDir(kes::appDataPath).removeRecursively();
    kes::AgingOption record = threeSteps;
    AgingOptionWidget page(&record);
    // There is no remembered folder until a dialog has been shown.
    QCOMPARE(page.lastFolder(), QString());

    FileDialogSeen seen;
    {
        // The answer object is scoped to the braces, so it only answers the dialog opened by this
        // one click. An empty answer acts as a cancelled dialog.
        auto answer = answerFileDialog(QString(), &seen);
        click(&page, "exportButton");
    }
    // Even a cancelled first export creates the aging folder and remembers it as the last folder.
    QVERIFY(QFileInfo(agingFolder).isDir());
    QCOMPARE(seen.title, QString("Save File"));
    QCOMPARE(seen.file, agingFolder + "/untitle.xml");
    QCOMPARE(seen.filters, QStringList("XML (*.xml)"));
    QCOMPARE(page.lastFolder(), agingFolder);

    QTemporaryDir other;
    const QString chosen = other.filePath("steps.xml");
    {
        auto answer = answerFileDialog(chosen, &seen);
        click(&page, "exportButton");
    }
    // A chosen file moves the remembered folder to that file's folder. The next dialog then opens
    // there.
    QCOMPARE(page.lastFolder(), QFileInfo(chosen).absolutePath());
    QFile written(chosen);
    QVERIFY(written.open(QIODevice::ReadOnly));
    // The export writes exactly the bytes `kes::agingDocument` makes for the record.
    QCOMPARE(written.readAll(), kes::agingDocument(threeSteps));

    {
        auto answer = answerFileDialog(QString(), &seen);
        click(&page, "importButton");
    }
    QCOMPARE(seen.title, QString("Open File"));
    QCOMPARE(seen.directory, QFileInfo(chosen).absolutePath());
    // A cancelled import leaves the record as it was.
    QVERIFY(record == threeSteps);
}

void tst_AgingOptionWidget::importShowsTheFileAndAFileOfAnotherKindChangesNothing()
{
    QTemporaryDir dir;
    const QString single = dir.filePath("single.xml");
    const QString motion = dir.filePath("motion.xml");
    QString error;
    QVERIFY(kes::writeAgingFile(single, kes::agingDocument(threeSteps), &error));
    // A file made from a default `MotionAgingOption` stands for a document of another kind that
    // the single-device page must refuse.
    QVERIFY(kes::writeAgingFile(motion, kes::agingDocument(kes::MotionAgingOption{}), &error));

    kes::AgingOption record{0, 20, 0, {{5, 5, 5}}};
    AgingOptionWidget page(&record);
    FileDialogSeen seen;
    {
        auto answer = answerFileDialog(motion, &seen);
        click(&page, "importButton");
    }
    // The refused file changes neither the record nor the table.
    QVERIFY(record == (kes::AgingOption{0, 20, 0, {{5, 5, 5}}}));
    QCOMPARE(texts(table(&page)), (QVector<QStringList>{{"5", "5", "5"}}));

    {
        auto answer = answerFileDialog(single, &seen);
        click(&page, "importButton");
    }
    QVERIFY(record == threeSteps);
    QCOMPARE(texts(table(&page)).size(), 3);
    // The combo box index follows the imported mode, which is 1 for `threeSteps`.
    QCOMPARE(child<QComboBox>(&page, "modeComboBox")->currentIndex(), 1);
    QCOMPARE(child<QSpinBox>(&page, "intervalSpinBox")->value(), 30);
    QCOMPARE(page.previewPoints().size(), 7);
    // imported steps keep the view's own alignment, added ones are right-aligned
    QVERIFY(!table(&page)->model()->index(0, 0).data(Qt::TextAlignmentRole).isValid());
    // The added row lands at index 3, after the three imported steps.
    click(&page, "addWriteButton");
    QCOMPARE(table(&page)->model()->index(3, 0).data(Qt::TextAlignmentRole).toInt(),
             int(Qt::AlignRight | Qt::AlignVCenter));
}

void tst_AgingOptionWidget::exportThatCannotWriteWarnsAndKeepsTheRecord()
{
    QTemporaryDir dir;
    kes::AgingOption record = threeSteps;
    AgingOptionWidget page(&record);
    FileDialogSeen seen;
    const QString blocked = dir.filePath("file/untitle.xml");
    QFile plain(dir.filePath("file"));
    // A plain file named `file` stops the export from creating a folder of that name, so the write
    // has to fail.
    QVERIFY(plain.open(QIODevice::WriteOnly)); // a file where the folder should be
    plain.close();
    {
        auto answer = answerFileDialog(blocked, &seen);
        click(&page, "exportButton");
    }
    // Only the start of the warning is fixed. The rest of the text names the path.
    QVERIFY2(seen.warning.startsWith("The sequence could not be saved to "),
             qPrintable(seen.warning));
    // A failed export leaves the record unchanged.
    QVERIFY(record == threeSteps);
}

QTEST_MAIN(tst_AgingOptionWidget)
#include "tst_agingoptionwidget.moc"
