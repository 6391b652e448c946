// The error status of the main window: status bytes counted on the status-bar buttons and the
// device records, failure toasts of the completions, and the hardware-error read.
#include "app/configfile.h"
#include "connectionrig.h"
#include "control/controlwidget.h"
#include "freshhome.h"
#include "graph/graphwidget.h"

#include <QAction>
#include <QSignalSpy>
#include <QTest>

using kestest::DeviceTreeRig;
using kestest::foundDevice;
using kestest::PtyBus;

namespace {
constexpr int waitMs = kestest::deviceWaitMs;
} // namespace

class tst_ErrorStatus : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void statusByteIsCountedByProtocol_data();
    void statusByteIsCountedByProtocol();
    void groupErrorCountsOnGroupAndMember();
    void failedWriteShowsATimeOutOrErrorToast_data();
    void failedWriteShowsATimeOutOrErrorToast();
    void writeToASilentDeviceTimesOutEndToEnd();
    void hardwareErrorStatusIsReadIntoThePanelModel();
    void refusedReadsAreCountedWithoutAToast_data();
    void refusedReadsAreCountedWithoutAToast();
};

// Removes the stored options before every test function, so each MainWindow starts as it does
// without a config file; a missing file is simply not removed.
void tst_ErrorStatus::init()
{
    QFile::remove(ConfigFile::defaultPath());
}

// Each row gives a status byte, the error-button indexes it must count, and whether operations()
// calls it a device failure. Counting and failure are separate: the 1.0 row 0x20 counts button 5
// but is no failure, and the 2.0 row 0x83 counts only button 2 while 0x80 alone counts nothing.
void tst_ErrorStatus::statusByteIsCountedByProtocol_data()
{
    QTest::addColumn<QString>("protocol");
    QTest::addColumn<int>("error");
    QTest::addColumn<QList<int>>("counted"); // button indexes
    QTest::addColumn<bool>("failure");
    QTest::newRow("2.0 CRC with alert bit") << "2.0" << 0x83 << QList<int>{2} << true;
    QTest::newRow("2.0 alert bit alone") << "2.0" << 0x80 << QList<int>{} << false;
    QTest::newRow("1.0 checksum and overload") << "1.0" << 0x30 << QList<int>{4, 5} << true;
    QTest::newRow("1.0 overload alone") << "1.0" << 0x20 << QList<int>{5} << false;
    QTest::newRow("Modbus address") << "MODBUS" << 102 << QList<int>{1} << false;
    QTest::newRow("Modbus without exception") << "MODBUS" << 99 << QList<int>{} << false;
}

void tst_ErrorStatus::statusByteIsCountedByProtocol()
{
    QFETCH(QString, protocol);
    QFETCH(int, error);
    QFETCH(QList<int>, counted);
    QFETCH(bool, failure);
    MainWindow w;
    // The record lives on this stack frame, so the selection is cleared again at the end;
    // otherwise the window would keep a pointer to it after the test returns.
    kes::DeviceInfo device = foundDevice(7, "none", 57600, 5, 0, kes::protocolOf(protocol));
    w.onDeviceSelectionChanged(0, &device);
    QCOMPARE(w.operations()->isDeviceError(uchar(error)), failure);

    // A successful write whose status byte reports errors: counted, never a toast.
    w.onWrite1ByteCompleted(0, 5, 999, 0, uchar(error));
    // Every button is checked, not only the expected ones: each must hold the same count as the
    // selected record's errorCounts slot of that index, and stays unchecked at zero.
    const auto buttons = kestest::errorButtons(w);
    for (int i = 0; i < buttons.size(); ++i) {
        const int expected = counted.contains(i) ? 1 : 0;
        QCOMPARE(buttons.at(i)->count(), expected);
        QCOMPARE(device.errorCounts[size_t(i)], expected);
        QCOMPARE(buttons.at(i)->isChecked(), expected == 1); // blinking
    }
    QVERIFY(kestest::toastTexts(w).isEmpty());
    w.onDeviceSelectionChanged(0, nullptr);
}

// Both servos share port, baud rate and protocol, so they fall under one group, found through the
// first. A status byte reported for ID 3 while the group is selected must be counted on the group
// and on the third servo, and not on the first.
void tst_ErrorStatus::groupErrorCountsOnGroupAndMember()
{
    MainWindow w;
    DeviceTreeRig tree(*w.deviceStore());
    kes::DeviceInfo *first =
        tree.add(foundDevice(7, "none", 57600, 1, 9999, kes::Protocol::Version2));
    kes::DeviceInfo *third =
        tree.add(foundDevice(7, "none", 57600, 3, 9999, kes::Protocol::Version2));
    kes::DeviceInfo *group = tree.groupOf(first);
    w.onDeviceSelectionChanged(0, group);
    w.updateErrorStatus(0x03, nullptr, nullptr, 3);
    QCOMPARE(group->errorCounts[2], 1);
    QCOMPARE(third->errorCounts[2], 1);
    QCOMPARE(first->errorCounts[2], 0);

    // Clearing resets the counts on both records that were counted and on every button.
    w.findChild<QPushButton *>("clearErrorButton")->click();
    QCOMPARE(group->errorCounts[2], 0);
    QCOMPARE(third->errorCounts[2], 0);
    for (ErrorButton *button : kestest::errorButtons(w)) {
        QCOMPARE(button->count(), 0);
        QVERIFY(!button->isChecked());
    }
    w.onDeviceSelectionChanged(0, nullptr);
}

// The result code alone picks the toast text: -3001 gives TIME OUT, while -1001 and -3002 both
// give ERROR, each prefixed with the device's ID 5.
void tst_ErrorStatus::failedWriteShowsATimeOutOrErrorToast_data()
{
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("toast");
    QTest::newRow("time-out") << -3001 << "[ID:005] TIME OUT";
    QTest::newRow("transmit failed") << -1001 << "[ID:005] ERROR";
    QTest::newRow("corrupt reply") << -3002 << "[ID:005] ERROR";
}

void tst_ErrorStatus::failedWriteShowsATimeOutOrErrorToast()
{
    QFETCH(int, result);
    QFETCH(QString, toast);
    MainWindow w;
    kes::DeviceInfo device = foundDevice(7, "none", 57600, 5, 0, kes::Protocol::Version2);
    w.onDeviceSelectionChanged(0, &device);
    // Each failing completion adds one toast of the same text, so four kinds of write and read
    // give four.
    w.onWrite1ByteCompleted(result, 5, 65, 1, 0);
    QCOMPARE(kestest::toastTexts(w), QStringList({toast}));
    w.onWrite4ByteCompleted(result, 5, 116, 1, 0);
    w.onSysWrite2ByteCompleted(result, 5, 116, 1, 0);
    w.onRead1ByteCompleted(result, 5, 70, 1, 0);
    QCOMPARE(kestest::toastTexts(w), QStringList({toast, toast, toast, toast}));
    w.onClearCompleted(result, 5, 0); // the assistant reports its own clear
    QCOMPARE(kestest::toastTexts(w).size(), 4);
    w.onDeviceSelectionChanged(0, nullptr);
}

// Runs through a real pseudo-terminal: once connected, the simulated servo drops its next 1000
// replies, so the LED write must end in the TIME OUT toast. Replies are restored afterwards.
void tst_ErrorStatus::writeToASilentDeviceTimesOutEndToEnd()
{
    PtyBus bus;
    kestest::SimDevice *sim = bus.add("brisk_b20.xml", 5);
    bus.open();
    MainWindow w;
    kes::DeviceInfo *device = kestest::connectOnLine(w, bus, 5, 2120);
    QVERIFY(device);
    bus.line->withBus([sim](kestest::SimBus &) { sim->faults().dropReplies = 1000; });
    w.write("LED", 1);
    QTRY_VERIFY_WITH_TIMEOUT(kestest::toastTexts(w).contains("[ID:005] TIME OUT"), waitMs);
    bus.line->withBus([sim](kestest::SimBus &) { sim->faults().dropReplies = 0; });
}

// The panel's value is zeroed first, so the comparison can pass only once the read triggered
// through the graph widget has written 0x24 into the model.
void tst_ErrorStatus::hardwareErrorStatusIsReadIntoThePanelModel()
{
    PtyBus bus;
    bus.add("brisk_b20.xml", 5)->setItemValue("Hardware Error Status", 0x24);
    bus.open();
    MainWindow w;
    kes::DeviceInfo *device = kestest::connectOnLine(w, bus, 5, 2120);
    QVERIFY(device);
    kes::Item *status =
        w.controlWidget()->currentModel()->itemsByName.value("Hardware Error Status");
    status->value = 0;
    emit w.graphWidget()->readHwErrorStatus();
    QTRY_COMPARE_WITH_TIMEOUT(status->value, 0x24, waitMs);
}

// The error byte doubles as a button position: 0x04 is counted on button 3 and 0x07 on button 6.
void tst_ErrorStatus::refusedReadsAreCountedWithoutAToast_data()
{
    QTest::addColumn<bool>("graph"); // the graph samples by its own reads, else the refresh runs
    QTest::addColumn<int>("error");
    QTest::newRow("refresh, data range error") << false << 0x04;
    QTest::newRow("refresh, access error") << false << 0x07;
    QTest::newRow("graph reads, data range error") << true << 0x04;
}

// A device that refuses a read answers with its error byte and no data. That is its answer:
// the error is counted on its button, and no failure toast is shown.
void tst_ErrorStatus::refusedReadsAreCountedWithoutAToast()
{
    QFETCH(bool, graph);
    QFETCH(int, error);
    PtyBus bus;
    kestest::SimDevice *sim = bus.add("brisk_b20.xml", 5);
    bus.open();
    MainWindow w;
    kes::DeviceInfo *device = kestest::connectOnLine(w, bus, 5, 2120);
    QVERIFY(device);
    // Sampling is switched on by editing the window's own options in place, one Present Position
    // item at 20 ms. Start is pressed only once the graph's start button is enabled.
    if (graph) {
        auto &options = const_cast<kes::Options &>(w.options()).graph;
        options.speedMode = true;
        options.interval = 20;
        options.items.clear();
        kes::GraphItem position;
        position.name = QStringLiteral("Present Position");
        position.yAxis = 1;
        options.items << position;
        w.findChild<QAction *>("actionGraph")->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(w.graphWidget()->findChild<QWidget *>("startButton")->isEnabled(),
                                 waitMs);
        w.findChild<QAction *>("actionStart")->trigger();
        QVERIFY(w.graphWidget()->isRunning());
    }
    // From here every request to the simulated servo is answered with the forced error byte and no
    // data.
    bus.line->withBus([sim, error](kestest::SimBus &) {
        sim->faults().forcedError = error;
        sim->faults().errorWithoutData = true;
    });
    const ErrorButton *button = kestest::errorButtons(w).at(error - 1);
    // Waiting for three counts shows that repeated refusals keep being counted. The device record
    // must match the button exactly.
    QTRY_VERIFY_WITH_TIMEOUT(button->count() >= 3, waitMs);
    QCOMPARE(device->errorCounts[size_t(error - 1)], button->count());
    const QStringList toasts = kestest::toastTexts(w); // the connection's own is shown too
    QVERIFY2(!toasts.contains("[ID:005] ERROR") && !toasts.contains("[ID:005] TIME OUT"),
             qPrintable(toasts.join(" | ")));
    if (graph)
        w.findChild<QAction *>("actionStart")->trigger();
    // Assigning a default SimFaults lifts the forced error before the bus is torn down.
    bus.line->withBus([sim](kestest::SimBus &) { sim->faults() = kestest::SimFaults(); });
}

KES_QTEST_MAIN_IN_FRESH_HOME(tst_ErrorStatus)
#include "tst_errorstatus.moc"
