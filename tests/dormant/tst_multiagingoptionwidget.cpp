/*
 * Checks the widget that edits a kes::MultiAgingOption in place. The import test shows the
 * aggregate order: mode, interval, repeat, idCount, ids, items, busWatchdog and busWatchdogValue,
 * where each item is play time, delay time and a value list. The write table shows Play Time,
 * Delay Time and one Value column per ID, so adding or removing IDs reshapes both the table and
 * every item's value list. The tests also cover the Insert and Delete keys, the watchdog check box
 * and spin box, import that trims to the ID count, and retranslation that leaves the record alone.
 */
#include "dormant/agingfile.h"
#include "dormant/multiagingoptionwidget.h"

#include "agingpage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>

using namespace agingtest;

// The multi-device sequence editor: the ID row and the value columns it governs, the
// keyboard shortcuts, the bus watchdog, import and language changes.
class tst_MultiAgingOptionWidget : public QObject
{
    Q_OBJECT
private slots:
    void defaultRecordShowsOneEmptyIdAndTheFirstEditCountsIt();
    void addedIdsReadZeroUntilTypedAndBringAValueColumnEach();
    void removingAnIdDropsTheLastValueColumnButNeverTheLastId();
    void insertAddsAZeroRowOnlyWhileTheWriteTableHasTheFocus();
    void deleteRemovesTheSelectedRowsOfTheWriteTable();
    void uncheckingTheWatchdogGreysItsTimeAndKeepsIt();
    void importCutsRowsToTheIdCountAndKeepsTheWatchdog();
    void languageChangeRetitlesTheControlsWithoutAnEdit();
};

void tst_MultiAgingOptionWidget::defaultRecordShowsOneEmptyIdAndTheFirstEditCountsIt()
{
    kes::MultiAgingOption record;
    MultiAgingOptionWidget page(&record);
    QCOMPARE(texts(table(&page, "idTable")), (QVector<QStringList>{{""}}));
    QCOMPARE(titles(table(&page)), (QStringList{"Play Time", "Delay Time", "Value1"}));
    QCOMPARE(table(&page)->model()->rowCount(), 0);
    // The watchdog starts unchecked, so its time is greyed, and the ID list stays empty until the
    // first edit.
    QCOMPARE(child<QSpinBox>(&page, "watchdogSpinBox")->value(), 20); // shows 0 as its minimum
    QVERIFY(!child<QSpinBox>(&page, "watchdogSpinBox")->isEnabled());
    QVERIFY(record.ids.isEmpty());

    // The first added row commits idCount 1, ID 0 from the blank cell, one zero item and the
    // watchdog value 20.
    click(&page, "addWriteButton");
    QCOMPARE(record.idCount, 1);
    QCOMPARE(record.ids, QVector<qint32>{0});
    QVERIFY(record.items == (QVector<kes::MultiAgingItem>{{0, 0, {0}}}));
    QCOMPARE(record.busWatchdogValue, 20);
}

void tst_MultiAgingOptionWidget::addedIdsReadZeroUntilTypedAndBringAValueColumnEach()
{
    // Mode 0, interval 20, repeat 0, idCount 1, no IDs, and one item with play time 5, delay 6 and
    // value 7, with the watchdog off.
    kes::MultiAgingOption record{0, 20, 0, 1, {}, {{5, 6, {7}}}, false, 0};
    MultiAgingOptionWidget page(&record);
    // Each added ID brings a Value column of zeros. Typing the new IDs commits them, and the first
    // ID, never typed, reads 0, so the item becomes {5, 6, {7, 0, 0}}.
    click(&page, "addIdButton");
    click(&page, "addIdButton");
    setCell(table(&page, "idTable"), 0, 1, "1");
    setCell(table(&page, "idTable"), 0, 2, "2");
    QCOMPARE(record.idCount, 3);
    QCOMPARE(record.ids, (QVector<qint32>{0, 1, 2}));
    QCOMPARE(titles(table(&page)),
             (QStringList{"Play Time", "Delay Time", "Value1", "Value2", "Value3"}));
    QCOMPARE(texts(table(&page)), (QVector<QStringList>{{"5", "6", "7", "0", "0"}}));
    QVERIFY(record.items == (QVector<kes::MultiAgingItem>{{5, 6, {7, 0, 0}}}));
}

void tst_MultiAgingOptionWidget::removingAnIdDropsTheLastValueColumnButNeverTheLastId()
{
    kes::MultiAgingOption record{0, 20, 0, 2, {1, 2}, {{5, 6, {7, 8}}, {1, 2, {3, 4}}}, false, 0};
    MultiAgingOptionWidget page(&record);
    // Dropping ID 2 also drops the last value of each item: {7, 8} becomes {7} and {3, 4} becomes
    // {3}.
    click(&page, "removeIdButton");
    QCOMPARE(record.idCount, 1);
    QCOMPARE(record.ids, QVector<qint32>{1});
    QVERIFY(record.items == (QVector<kes::MultiAgingItem>{{5, 6, {7}}, {1, 2, {3}}}));
    // With one ID left the removal does nothing: one ID column and three write columns remain.
    click(&page, "removeIdButton");
    QCOMPARE(table(&page, "idTable")->model()->columnCount(), 1);
    QCOMPARE(table(&page)->model()->columnCount(), 3);
    QCOMPARE(record.ids, QVector<qint32>{1});
}

void tst_MultiAgingOptionWidget::insertAddsAZeroRowOnlyWhileTheWriteTableHasTheFocus()
{
    kes::MultiAgingOption record{0, 20, 0, 2, {1, 2}, {}, false, 0};
    MultiAgingOptionWidget page(&record);
    // Insert on the ID table adds no row. Insert on the write table adds one zero row with a value
    // per ID, which is four cells for two IDs.
    QVERIFY(focusTable(&page, table(&page, "idTable")));
    QTest::keyClick(table(&page, "idTable"), Qt::Key_Insert);
    QCOMPARE(table(&page)->model()->rowCount(), 0);
    table(&page)->setFocus();
    QTest::keyClick(table(&page), Qt::Key_Insert);
    QCOMPARE(texts(table(&page)), (QVector<QStringList>{{"0", "0", "0", "0"}}));
    QVERIFY(record.items == (QVector<kes::MultiAgingItem>{{0, 0, {0, 0}}}));
}

void tst_MultiAgingOptionWidget::deleteRemovesTheSelectedRowsOfTheWriteTable()
{
    kes::MultiAgingOption record{0, 20, 0, 1, {1}, {{1, 1, {1}}, {2, 2, {2}}}, false, 0};
    MultiAgingOptionWidget page(&record);
    QVERIFY(focusTable(&page, table(&page)));
    // The selection covers both rows of the record.
    selectBlock(table(&page), 0, 0, 1, 0);
    QTest::keyClick(table(&page), Qt::Key_Delete);
    // the reset row carries one zero per ID column and the titles are rebuilt
    QVERIFY(record.items == (QVector<kes::MultiAgingItem>{{0, 0, {0}}}));
    QCOMPARE(titles(table(&page)), (QStringList{"Play Time", "Delay Time", "Value1"}));
}

void tst_MultiAgingOptionWidget::uncheckingTheWatchdogGreysItsTimeAndKeepsIt()
{
    kes::MultiAgingOption record{0, 20, 0, 1, {1}, {}, true, 500};
    MultiAgingOptionWidget page(&record);
    auto *check = child<QCheckBox>(&page, "watchdogCheckBox");
    auto *time = child<QSpinBox>(&page, "watchdogSpinBox");
    QVERIFY(check->isChecked());
    QVERIFY(time->isEnabled());
    QCOMPARE(time->value(), 500);
    // Unchecking greys the time but the record keeps 500, so checking again restores it. A new
    // time is written at once.
    check->setChecked(false);
    QVERIFY(!record.busWatchdog);
    QVERIFY(!time->isEnabled());
    QCOMPARE(record.busWatchdogValue, 500);
    check->setChecked(true);
    time->setValue(2540);
    QVERIFY(record.busWatchdog);
    QCOMPARE(record.busWatchdogValue, 2540);
}

void tst_MultiAgingOptionWidget::importCutsRowsToTheIdCountAndKeepsTheWatchdog()
{
    QTemporaryDir dir;
    const QString fileName = dir.filePath("multi.xml");
    QString error;
    // The file declares two IDs, but its item carries three values, and it has no watchdog
    // attributes.
    QVERIFY(kes::writeAgingFile(
        fileName,
        "<MultiAgingOption mode=\"2\" interval=\"40\" repeat=\"3\" idCount=\"2\">"
        "<IdItems value1=\"4\" value2=\"5\"/><WriteItems>"
        "<Item playTime=\"1\" delayTime=\"2\" value1=\"3\" value2=\"4\" value3=\"5\"/>"
        "</WriteItems></MultiAgingOption>",
        &error));
    kes::MultiAgingOption record{0, 20, 0, 1, {1}, {}, true, 300};
    MultiAgingOptionWidget page(&record);
    FileDialogSeen seen;
    {
        auto answer = answerFileDialog(fileName, &seen);
        click(&page, "importButton");
    }
    QCOMPARE(seen.title, QString("Open File"));
    // Import keeps only value1 and value2, giving {3, 4}. The watchdog on and 300 survive from the
    // record held before.
    QVERIFY(record == (kes::MultiAgingOption{2, 40, 3, 2, {4, 5}, {{1, 2, {3, 4}}}, true, 300}));
    QCOMPARE(texts(table(&page, "idTable")), (QVector<QStringList>{{"4", "5"}}));
    QCOMPARE(titles(table(&page)), (QStringList{"Play Time", "Delay Time", "Value1", "Value2"}));
    QCOMPARE(texts(table(&page)), (QVector<QStringList>{{"1", "2", "3", "4"}}));
    QCOMPARE(child<QComboBox>(&page, "modeComboBox")->currentIndex(), 2);
    QVERIFY(child<QCheckBox>(&page, "watchdogCheckBox")->isChecked());
    QCOMPARE(child<QSpinBox>(&page, "watchdogSpinBox")->value(), 300);
}

void tst_MultiAgingOptionWidget::languageChangeRetitlesTheControlsWithoutAnEdit()
{
    kes::MultiAgingOption record{0, 20, 0, 1, {1}, {}, false, 0};
    MultiAgingOptionWidget page(&record);
    // The label is changed first, so the check shows the LanguageChange event reset its text from
    // the form.
    auto *label = child<QLabel>(&page, "label_5");
    label->setText("changed");
    QEvent change(QEvent::LanguageChange);
    QApplication::sendEvent(&page, &change);
    QCOMPARE(label->text(), QString("Mode : "));
    QCOMPARE(child<QCheckBox>(&page, "watchdogCheckBox")->text(), QString("Use Bus Watchdog"));
    // Retranslation writes nothing to the record.
    QVERIFY(record == (kes::MultiAgingOption{0, 20, 0, 1, {1}, {}, false, 0}));
}

// Widgets are built, so the full QApplication is needed.
QTEST_MAIN(tst_MultiAgingOptionWidget)
#include "tst_multiagingoptionwidget.moc"
