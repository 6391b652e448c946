/*
 * Checks the widget that edits a kes::MotionAgingOption in place through the pointer it is given.
 * Each test builds a record, hands its address to the widget, drives controls with the agingtest
 * helpers and then checks both what the widget shows and what it wrote back. The step table shows
 * a delay column and then position, acceleration and velocity per device, while the record keeps
 * positions, velocities, accelerations and IDs as separate vectors per step. The tests pin that
 * mapping, the ID table's effect on both, and the import path through kes::writeAgingFile.
 */
#include "dormant/agingfile.h"
#include "dormant/motionagingoptionwidget.h"

#include "agingpage.h"

#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>

using namespace agingtest;

namespace {
// Expected header for a given device count: "Delay" and then three titles per device. For example,
// stepTitles(2) gives Delay, Pos1, Accel1, Vel1, Pos2, Accel2, Vel2, which is seven columns.
QStringList stepTitles(int devices)
{
    QStringList list{"Delay"};
    for (int i = 1; i <= devices; ++i)
        list << QString("Pos%1").arg(i) << QString("Accel%1").arg(i) << QString("Vel%1").arg(i);
    return list;
}
} // namespace

// The motion sequence editor: addresses, the three columns per device, the ID row, and the
// record following the table.
class tst_MotionAgingOptionWidget : public QObject
{
    Q_OBJECT
private slots:
    void defaultRecordShowsItsAddressesAndTitlesForSixDevices();
    void aRowGivesEachDeviceItsPositionAccelerationAndVelocity();
    void anAddedIdReachesTheRecordOnlyWithTheNextEdit();
    void removingAnIdDropsItsThreeColumns();
    void addressesAcceptUpTo66535();
    void importShowsTheStepsAndAddresses();
};

void tst_MotionAgingOptionWidget::defaultRecordShowsItsAddressesAndTitlesForSixDevices()
{
    kes::MotionAgingOption record;
    MotionAgingOptionWidget page(&record);
    // A default record shows interval 10, repeat 0 and addresses 123, 116, 112 and 108. The header
    // is built for six devices even though the ID table holds one empty cell.
    QCOMPARE(child<QSpinBox>(&page, "intervalSpinBox")->value(), 10);
    QCOMPARE(child<QSpinBox>(&page, "repeatSpinBox")->value(), 0);
    QCOMPARE(child<QSpinBox>(&page, "movingSpin")->value(), 123);
    QCOMPARE(child<QSpinBox>(&page, "goalPositionSpin")->value(), 116);
    QCOMPARE(child<QSpinBox>(&page, "profileVelocitySpin")->value(), 112);
    QCOMPARE(child<QSpinBox>(&page, "profileAccelerationSpin")->value(), 108);
    QCOMPARE(texts(table(&page, "idTable")), (QVector<QStringList>{{""}}));
    QCOMPARE(titles(table(&page)), stepTitles(6));

    // The first added row turns the blank ID into ID 0 and makes the record one device with a
    // single zeroed step. In the view only the delay and the first device's three cells hold 0,
    // and the next cell stays blank.
    click(&page, "addWriteButton");
    QCOMPARE(record.degreesOfFreedom, 1);
    QCOMPARE(record.ids, QVector<qint32>{0});
    QCOMPARE(texts(table(&page)).at(0).mid(0, 5), (QStringList{"0", "0", "0", "0", ""}));
    QVERIFY(record.motions == (QVector<kes::MotionStep>{{{0}, {0}, {0}, 0, {0}}}));
}

void tst_MotionAgingOptionWidget::aRowGivesEachDeviceItsPositionAccelerationAndVelocity()
{
    kes::MotionAgingOption record;
    record.degreesOfFreedom = 2;
    record.ids = {1, 2};
    MotionAgingOptionWidget page(&record);
    QCOMPARE(titles(table(&page)), stepTitles(2));
    click(&page, "addWriteButton");
    // The cells are delay 500, device 1 as 1000, 20, 30, and device 2 as 2000, 40, 50. The record
    // regroups them as positions {1000, 2000}, velocities {30, 50} and accelerations {20, 40}.
    const QStringList row{"500", "1000", "20", "30", "2000", "40", "50"};
    for (int column = 0; column < row.size(); ++column)
        setCell(table(&page), 0, column, row.at(column));
    // per device: goal position, profile velocity, profile acceleration
    // every device entry of a step names its ID from the ID list
    QVERIFY(record.motions ==
            (QVector<kes::MotionStep>{{{1000, 2000}, {30, 50}, {20, 40}, 500, {1, 2}}}));
    QCOMPARE(record.ids, (QVector<qint32>{1, 2}));
}

void tst_MotionAgingOptionWidget::anAddedIdReachesTheRecordOnlyWithTheNextEdit()
{
    kes::MotionAgingOption record;
    record.degreesOfFreedom = 1;
    record.ids = {1};
    record.motions = {{{100}, {10}, {1}, 300}};
    const kes::MotionAgingOption before = record;
    MotionAgingOptionWidget page(&record);
    // Adding an ID widens the view with zeros for the new device. The record and its written
    // document must stay byte for byte as before.
    click(&page, "addIdButton");
    QCOMPARE(titles(table(&page)), stepTitles(2));
    QCOMPARE(texts(table(&page)), (QVector<QStringList>{{"300", "100", "1", "10", "0", "0", "0"}}));
    QVERIFY(record == before);
    QCOMPARE(kes::agingDocument(record), kes::agingDocument(before));

    // Typing 7 into the new ID cell commits the change. The record gains a second device, the step
    // gets zero position, velocity and acceleration for it, and the step's ID list becomes {1, 7}.
    setCell(table(&page, "idTable"), 0, 1, "7");
    QCOMPARE(record.degreesOfFreedom, 2);
    QCOMPARE(record.ids, (QVector<qint32>{1, 7}));
    QVERIFY(record.motions == (QVector<kes::MotionStep>{{{100, 0}, {10, 0}, {1, 0}, 300, {1, 7}}}));
}

void tst_MotionAgingOptionWidget::removingAnIdDropsItsThreeColumns()
{
    kes::MotionAgingOption record;
    record.degreesOfFreedom = 2;
    record.ids = {1, 2};
    record.motions = {{{1000, 2000}, {30, 50}, {20, 40}, 500}};
    MotionAgingOptionWidget page(&record);
    // The last device's three cells go, leaving delay 500 and device 1 as 1000, 20, 30, and the
    // step keeps only ID 1.
    click(&page, "removeIdButton");
    QCOMPARE(texts(table(&page)), (QVector<QStringList>{{"500", "1000", "20", "30"}}));
    QCOMPARE(record.degreesOfFreedom, 1);
    QVERIFY(record.motions == (QVector<kes::MotionStep>{{{1000}, {30}, {20}, 500, {1}}}));
    // With one ID left, a further removal keeps the single ID column.
    click(&page, "removeIdButton");
    QCOMPARE(table(&page, "idTable")->model()->columnCount(), 1);
}

void tst_MotionAgingOptionWidget::addressesAcceptUpTo66535()
{
    kes::MotionAgingOption record;
    MotionAgingOptionWidget page(&record);
    auto *moving = child<QSpinBox>(&page, "movingSpin");
    // 66535 is the spin box maximum. Setting 66536 is clamped by the spin box, so both the spin
    // box and the record keep 66535.
    moving->setValue(66535);
    QCOMPARE(record.movingAddress, 66535);
    moving->setValue(66536);
    QCOMPARE(moving->value(), 66535);
    child<QSpinBox>(&page, "profileAccelerationSpin")->setValue(7);
    child<QSpinBox>(&page, "profileVelocitySpin")->setValue(8);
    QCOMPARE(record.profileAccelerationAddress, 7);
    QCOMPARE(record.profileVelocityAddress, 8);
}

void tst_MotionAgingOptionWidget::importShowsTheStepsAndAddresses()
{
    QTemporaryDir dir;
    kes::MotionAgingOption file;
    file.degreesOfFreedom = 2;
    file.ids = {3, 4};
    file.movingAddress = 1;
    file.motions = {{{1000, 2000}, {30, 50}, {20, 40}, 500, {3, 4}}};
    const QString fileName = dir.filePath("motion.xml");
    QString error;
    // The file to import is written first from a two-device record with IDs {3, 4} and moving
    // address 1.
    QVERIFY(kes::writeAgingFile(fileName, kes::agingDocument(file), &error));

    kes::MotionAgingOption record;
    MotionAgingOptionWidget page(&record);
    FileDialogSeen seen;
    {
        // Each answer is held in its own block, so it lives only across the one click that opens a
        // dialog.
        auto answer = answerFileDialog(QString(), &seen);
        click(&page, "exportButton");
    }
    // Export answered with an empty name still shows which path the dialog offered.
    QVERIFY(seen.file.endsWith("/aging/motion_untitle.xml"));
    {
        auto answer = answerFileDialog(fileName, &seen);
        click(&page, "importButton");
    }
    // After import the record equals the written one field for field, and the tables show it in
    // column order.
    QVERIFY(record == file);
    QCOMPARE(child<QSpinBox>(&page, "movingSpin")->value(), 1);
    QCOMPARE(texts(table(&page, "idTable")), (QVector<QStringList>{{"3", "4"}}));
    QCOMPARE(titles(table(&page)), stepTitles(2));
    QCOMPARE(texts(table(&page)),
             (QVector<QStringList>{{"500", "1000", "20", "30", "2000", "40", "50"}}));
}

QTEST_MAIN(tst_MotionAgingOptionWidget)
#include "tst_motionagingoptionwidget.moc"
