/*
 * Drives IdRecoveryPort against a simulated bus from RecoveryRig and checks its scan, shuffle,
 * blink, ID-change and reboot steps through the signals it emits and the raw requests the
 * simulated devices record. Most tests follow the order the port needs: scan first to count
 * devices, then shuffle to give each one a temporary ID, then blink or changeIds on those
 * temporary IDs. Calls run to completion on the test thread, so signals have already fired when
 * they return. The stop-during-shuffle test is the exception: it moves the port to a worker thread
 * and sets stopRequested from the test thread.
 */
#include "comm/deviceconstants.h"
#include "discovery/idrecoveryport.h"
#include "recoveryrig.h"
#include "support/testthread.h"

#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

using kestest::RecoveryRig;
using kestest::SimBus;
using kestest::SimDevice;

namespace {

// Short passes keep a five-pass scan near three seconds.
constexpr int passMs = 300;
// The simulated devices take their own or new IDs at once after a reboot.
constexpr int settleMs = 20;
// Instruction bytes as the simulated bus records them; writesTo also matches the write code
// against the raw packet byte.
constexpr int rebootInstruction = 0x08;
constexpr int writeInstruction = 0x03;
constexpr int syncWriteInstruction = 0x83;
constexpr int shuffleInstruction = 0xC4;

// Copies four bytes of the selector from the device constants, to be used as the filter that makes
// paramsOf return only shuffle requests carrying it.
QByteArray shuffleIdSelector()
{
    const auto s = kes::DeviceConstants().shuffleIdSelector;
    return QByteArray(reinterpret_cast<const char *>(s.data()), 4);
}

// Each int is narrowed to one byte by the char conversion, so bytes({0xC8, 60}) gives a two-byte
// array.
QByteArray bytes(std::initializer_list<int> list)
{
    QByteArray b;
    for (int v : list)
        b.append(char(v));
    return b;
}

// The values a device was sent for one control-table address with single writes, in order.
QList<int> writesTo(SimDevice *d, int address)
{
    // Reads the raw packet: byte 7 is the instruction, bytes 8 and 9 the address with the low byte
    // first, byte 10 the first data byte. For address 65, raw[8] is 65 and raw[9] is 0, giving 65
    // | (0 << 8) = 65.
    QList<int> values;
    for (const QByteArray &raw : d->received()) {
        // Packets shorter than 12 bytes, and instructions other than a single write, are skipped;
        // sync writes never count here.
        if (raw.size() < 12 || quint8(raw[7]) != writeInstruction)
            continue;
        // Only the first data byte is kept, so a wider write shows up as its low byte alone.
        if ((quint8(raw[8]) | (quint8(raw[9]) << 8)) == address)
            values << quint8(raw[10]);
    }
    return values;
}

// With own set the list holds orgId, the ID before the shuffle, otherwise the temporary id; order
// follows the device list.
QList<int> ids(const QList<RecoveryDevice> &devices, bool own)
{
    QList<int> list;
    for (const RecoveryDevice &d : devices)
        list << (own ? d.orgId : d.id);
    return list;
}

} // namespace

class tst_IdRecoveryPort : public QObject
{
    Q_OBJECT

private slots:
    // The registration lets QSignalSpy store updateScanState arguments and lets value<ScanData>()
    // read them back.
    void initTestCase() { qRegisterMetaType<ScanData>("ScanData"); }

    void passTimeIsLongerAtTheSlowestRate_data();
    void passTimeIsLongerAtTheSlowestRate();
    void scanCountsTheBusiestPassPerIdAndLogsEachNewClash_data();
    void scanCountsTheBusiestPassPerIdAndLogsEachNewClash();
    void stopEndsTheScanAfterTheRunningPassWithoutFinishing();
    void unopenablePortReportsOnlyOpenFailed();
    void shuffleGivesEveryDeviceAUniqueTemporaryIdSortedByOwnId();
    void duplicateTemporaryIdIsDroppedForTheRestOfTheExchange();
    void shuffleAfterAnEmptyScanWaitsOneExchangeAndFinishesEmpty();
    void shuffleGivesUpAfterFiveAttemptsOfThreeExchanges();
    void stopDuringShuffleRebootsAndFinishesNothing();
    void blinkTogglesTheChosenLedAndSwitchesThePreviousOneOff();
    void changeIdsTurnsTorqueOffWritesIdsAndRebootsIntoThem();
    void closedTransportIgnoresBlinkChangeAndReboot();
};

// At 9600 bps a pass takes 17000 ms; at 57600 and 4500000 it takes 4000 ms, so only the slowest
// rate shown lengthens the pass.
void tst_IdRecoveryPort::passTimeIsLongerAtTheSlowestRate_data()
{
    QTest::addColumn<int>("baudrate");
    QTest::addColumn<int>("expectedMs");
    QTest::newRow("9600") << 9600 << 17000;
    QTest::newRow("57600") << 57600 << 4000;
    QTest::newRow("4500000") << 4500000 << 4000;
}

void tst_IdRecoveryPort::passTimeIsLongerAtTheSlowestRate()
{
    QFETCH(int, baudrate);
    QFETCH(int, expectedMs);
    QCOMPARE(IdRecoveryPort::passTimeFor(baudrate), expectedMs);
    // A port built without a pass time uses the same per-rate value as passTimeFor.
    QCOMPARE(IdRecoveryPort(8, 0, 1, 0).passTimeMs(baudrate), expectedMs);
    // A pass time passed to the constructor, here 250 ms, wins over the rate-based value.
    QCOMPARE(IdRecoveryPort(8, 0, 1, 0, nullptr, 250).passTimeMs(baudrate), 250);
}

void tst_IdRecoveryPort::scanCountsTheBusiestPassPerIdAndLogsEachNewClash_data()
{
    QTest::addColumn<QList<int>>("deviceIds");
    QTest::addColumn<QList<int>>("dropFirst"); // replies each device leaves out at the start
    QTest::addColumn<QList<int>>("countedIds");
    QTest::addColumn<QList<int>>("counts");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("empty bus") << QList<int>() << QList<int>() << QList<int>() << QList<int>()
                               << QStringList();
    QTest::newRow("three at ID 1")
        << QList<int>{1, 1, 1} << QList<int>{0, 0, 0} << QList<int>{1} << QList<int>{3}
        << QStringList{" ID Crash Detected !!! : ID [1], Count = 3"};
    // The third device misses its first reply, so pass one sees 2 at ID 1 and logs Count = 2; pass
    // two sees 3, a higher count, and logs again.
    QTest::newRow("two, then three at ID 1")
        << QList<int>{1, 1, 1} << QList<int>{0, 0, 1} << QList<int>{1} << QList<int>{3}
        << QStringList{" ID Crash Detected !!! : ID [1], Count = 2",
                       " ID Crash Detected !!! : ID [1], Count = 3"};
    // After the first pass one device goes quiet, so later passes see 2; the count stays at the
    // busiest pass, 3, and a lower count logs nothing.
    QTest::newRow("three, then fewer")
        << QList<int>{1, 1, 1} << QList<int>{0, 0, 0} << QList<int>{1} << QList<int>{3}
        << QStringList{" ID Crash Detected !!! : ID [1], Count = 3"};
    QTest::newRow("one per ID") << QList<int>{2, 5, 9} << QList<int>{0, 0, 0} << QList<int>{2, 5, 9}
                                << QList<int>{1, 1, 1} << QStringList();
    // A reply from 252 is not counted, so only ID 3 shows up with 1.
    QTest::newRow("reply from ID 252 is not a bus device")
        << QList<int>{252, 3} << QList<int>{0, 0} << QList<int>{3} << QList<int>{1}
        << QStringList();
}

void tst_IdRecoveryPort::scanCountsTheBusiestPassPerIdAndLogsEachNewClash()
{
    QFETCH(QList<int>, deviceIds);
    QFETCH(QList<int>, dropFirst);
    QFETCH(QList<int>, countedIds);
    QFETCH(QList<int>, counts);
    QFETCH(QStringList, lines);
    RecoveryRig rig;
    for (int i = 0; i < deviceIds.size(); ++i)
        rig.add("brisk_b20.xml", deviceIds[i])->faults().dropReplies = dropFirst[i];
    rig.start();
    IdRecoveryPort port(8, 0, 1, 0, nullptr, passMs);
    port.setRebootSettleMs(settleMs);
    QSignalSpy state(&port, &IdRecoveryPort::updateScanState);
    QSignalSpy finished(&port, &IdRecoveryPort::scanFinished);
    QSignalSpy log(&port, &IdRecoveryPort::log);
    // Only this row gets the handler; updateScanState fires after each pass, so the fault starts
    // once the first pass is done.
    if (QByteArray(QTest::currentDataTag()) == "three, then fewer") {
        // after the first pass one device stops answering
        connect(&port, &IdRecoveryPort::updateScanState, this, [&rig] {
            // Device faults are changed through withBus rather than directly.
            rig.withBus([](SimBus &b) { b.devices().first()->faults().dropReplies = 100; });
        });
    }
    port.scan(rig.port(), 57600);

    // Five passes give five state updates and exactly one scanFinished.
    QCOMPARE(state.size(), 5);
    QCOMPARE(finished.size(), 1);
    QStringList logged;
    for (const auto &args : log)
        logged << args.at(0).toString();
    QCOMPARE(logged, lines);
    const ScanData data = state.last().at(0).value<ScanData>();
    int total = 0;
    // Every ID from 0 to idCount - 1 is checked; an ID that is not listed must read 0.
    for (int id = 0; id < ScanData::idCount; ++id) {
        const int at = countedIds.indexOf(id);
        QCOMPARE(data.at(id), at >= 0 ? counts[at] : 0);
        total += data.at(id);
    }
    // deviceCount is the sum of the per-ID counts, e.g. 3 for three devices at ID 1 and 3 for the
    // one-per-ID row.
    QCOMPARE(port.deviceCount.load(), total);
    // the bus is rebooted first, then five shuffle pings go out to everybody
    const auto seen = rig.requests();
    // One reboot plus five shuffle pings makes six requests, whether or not any device answered.
    QCOMPARE(seen.size(), 6);
    QCOMPARE(seen.first().instruction, rebootInstruction);
    QCOMPARE(seen.first().id, 254);
    for (int i = 1; i < 6; ++i) {
        QCOMPARE(seen[i].instruction, shuffleInstruction);
        QCOMPARE(seen[i].id, 254);
    }
}

void tst_IdRecoveryPort::stopEndsTheScanAfterTheRunningPassWithoutFinishing()
{
    RecoveryRig rig;
    rig.add("brisk_b20.xml", 1);
    rig.start();
    IdRecoveryPort port(8, 0, 1, 0, nullptr, passMs);
    port.setRebootSettleMs(settleMs);
    QSignalSpy state(&port, &IdRecoveryPort::updateScanState);
    QSignalSpy finished(&port, &IdRecoveryPort::scanFinished);
    // Setting the flag on the first state update stops the scan after that pass.
    connect(&port, &IdRecoveryPort::updateScanState, this, [&port] { port.stopRequested = true; });
    port.scan(rig.port(), 57600);
    // One update and no scanFinished, yet deviceCount already holds the single device found in
    // that pass.
    QCOMPARE(state.size(), 1);
    QCOMPARE(finished.size(), 0);
    QCOMPARE(port.deviceCount.load(), 1);
}

void tst_IdRecoveryPort::unopenablePortReportsOnlyOpenFailed()
{
    IdRecoveryPort port(8, 0, 1, 0, nullptr, passMs);
    port.setRebootSettleMs(settleMs);
    QSignalSpy failed(&port, &IdRecoveryPort::openFailed);
    QSignalSpy state(&port, &IdRecoveryPort::updateScanState);
    QSignalSpy scanned(&port, &IdRecoveryPort::scanFinished);
    QSignalSpy shuffled(&port, &IdRecoveryPort::shuffleFinished);
    const QString missing = QStringLiteral("/dev/kes-no-such-port7");
    port.scan(missing, 57600);
    port.shuffle(missing, 115200);
    // Both scan and shuffle report the failed open, each with the port name first and the rate
    // second.
    QCOMPARE(failed.size(), 2);
    QCOMPARE(failed.at(0).at(0).toString(), missing);
    QCOMPARE(failed.at(1).at(1).toInt(), 115200);
    // A failed open emits no state, scan or shuffle signal.
    QCOMPARE(state.size() + scanned.size() + shuffled.size(), 0);
}

void tst_IdRecoveryPort::shuffleGivesEveryDeviceAUniqueTemporaryIdSortedByOwnId()
{
    RecoveryRig rig;
    rig.add("brisk_b20.xml", 4);
    for (int i = 0; i < 3; ++i)
        rig.add("brisk_b20.xml", 1);
    rig.start();
    IdRecoveryPort port(8, 0, 1, 0, nullptr, passMs);
    port.setRebootSettleMs(settleMs);
    QSignalSpy shuffled(&port, &IdRecoveryPort::shuffleFinished);
    port.scan(rig.port(), 57600);
    // One device at 4 and three at 1 give a count of 4.
    QCOMPARE(port.deviceCount.load(), 4);
    port.shuffle(rig.port(), 57600);
    QCOMPARE(shuffled.size(), 1);
    // shuffledDevices comes back sorted by own ID, so the three at 1 come before the one at 4.
    QCOMPARE(ids(port.shuffledDevices, true), (QList<int>{1, 1, 1, 4}));
    const QList<int> temporary = ids(port.shuffledDevices, false);
    // Four distinct temporary IDs prove every device got its own.
    QCOMPARE(QSet<int>(temporary.begin(), temporary.end()).size(), 4);
    for (const RecoveryDevice &d : port.shuffledDevices) {
        // Model number and firmware come from the device file; the name stays Unknown and the
        // torque address stays -1.
        QCOMPARE(d.modelNumber, quint16(2120));
        QCOMPARE(d.firmwareVersion, quint8(45));
        QCOMPARE(d.modelName, QStringLiteral("Unknown"));
        QCOMPARE(d.torqueEnableAddress, -1);
    }
    // each exchange lists what earlier ones accepted, after the lead byte
    const QVector<QByteArray> blocks = rig.paramsOf(shuffleInstruction, shuffleIdSelector());
    QVERIFY(!blocks.isEmpty());
    // The first exchange has accepted nothing yet, so its block is the lead byte alone.
    QCOMPARE(blocks.first(), bytes({0xC8}));
}

void tst_IdRecoveryPort::duplicateTemporaryIdIsDroppedForTheRestOfTheExchange()
{
    RecoveryRig rig;
    // All at ID 1, so they answer in this order. A and B pick 50, C picks 50 after the clash,
    // D picks 60; in the second exchange A, B and C pick afresh.
    const QList<int> picks = {50, 50, 50, 60};
    QList<SimDevice *> devices;
    for (int i = 0; i < picks.size(); ++i)
        devices << rig.add("brisk_b20.xml", 1);
    rig.start();
    IdRecoveryPort port(8, 0, 1, 0, nullptr, passMs);
    port.setRebootSettleMs(settleMs);
    port.scan(rig.port(), 57600);
    QCOMPARE(port.deviceCount.load(), 4);
    // Picks are queued through withBus, so they are in place before the shuffle sends its first
    // exchange.
    rig.withBus([&](SimBus &) {
        for (int i = 0; i < picks.size(); ++i)
            devices[i]->queueShufflePicks({picks[i]});
    });
    QSignalSpy shuffled(&port, &IdRecoveryPort::shuffleFinished);
    port.shuffle(rig.port(), 57600);
    QCOMPARE(shuffled.size(), 1);
    const QVector<QByteArray> blocks = rig.paramsOf(shuffleInstruction, shuffleIdSelector());
    // Two blocks mean the second exchange settled all four devices and the shuffle stopped there.
    QCOMPARE(blocks.size(), 2);
    QCOMPARE(blocks[0], bytes({0xC8}));
    QCOMPARE(blocks[1], bytes({0xC8, 60}));
    const QList<int> temporary = ids(port.shuffledDevices, false);
    QCOMPARE(QSet<int>(temporary.begin(), temporary.end()).size(), 4);
    QVERIFY(temporary.contains(60));
}

void tst_IdRecoveryPort::shuffleAfterAnEmptyScanWaitsOneExchangeAndFinishesEmpty()
{
    RecoveryRig rig;
    rig.start();
    IdRecoveryPort port(8, 0, 1, 0, nullptr, passMs);
    port.setRebootSettleMs(settleMs);
    port.scan(rig.port(), 57600);
    QSignalSpy shuffled(&port, &IdRecoveryPort::shuffleFinished);
    // deviceCount is 0, so the shuffle expects nobody, sends one exchange with only the lead byte,
    // and finishes with an empty list.
    port.shuffle(rig.port(), 57600);
    QCOMPARE(shuffled.size(), 1);
    QVERIFY(port.shuffledDevices.isEmpty());
    QCOMPARE(rig.paramsOf(shuffleInstruction, shuffleIdSelector()),
             QVector<QByteArray>{bytes({0xC8})});
}

void tst_IdRecoveryPort::shuffleGivesUpAfterFiveAttemptsOfThreeExchanges()
{
    RecoveryRig rig;
    rig.add("brisk_b20.xml", 1);
    SimDevice *silent = rig.add("brisk_b20.xml", 1);
    rig.start();
    IdRecoveryPort port(8, 0, 1, 0, nullptr, passMs);
    port.setRebootSettleMs(settleMs);
    port.scan(rig.port(), 57600);
    QCOMPARE(port.deviceCount.load(), 2);
    // one of the two counted devices no longer answers, so no exchange completes
    rig.withBus([silent](SimBus &) { silent->faults().dropReplies = 1000; });
    QSignalSpy shuffled(&port, &IdRecoveryPort::shuffleFinished);
    port.shuffle(rig.port(), 57600);
    QCOMPARE(shuffled.size(), 1);
    const QVector<QByteArray> blocks = rig.paramsOf(shuffleInstruction, shuffleIdSelector());
    // Five attempts of three exchanges each give 15 blocks.
    QCOMPARE(blocks.size(), 15);
    for (int attempt = 0; attempt < 5; ++attempt)
        QCOMPARE(blocks[attempt * 3], bytes({0xC8})); // every attempt starts afresh
    // Only the answering device was accepted, so the last attempt leaves one entry.
    QCOMPARE(port.shuffledDevices.size(), 1);         // what the last attempt had
}

void tst_IdRecoveryPort::stopDuringShuffleRebootsAndFinishesNothing()
{
    RecoveryRig rig;
    rig.add("brisk_b20.xml", 1);
    SimDevice *silent = rig.add("brisk_b20.xml", 1);
    rig.start();
    // The worker runs in a thread of its own, as in the assistant; the flag comes from here.
    kestest::TestThread thread;
    auto *port = new IdRecoveryPort(8, 0, 1, 0, nullptr, passMs);
    port->setRebootSettleMs(settleMs);
    port->moveToThread(&thread);
    // deleteLater on finished frees the port on its own thread once the thread's loop ends.
    connect(&thread, &QThread::finished, port, &QObject::deleteLater);
    int scans = 0, shuffles = 0;
    connect(port, &IdRecoveryPort::scanFinished, this, [&scans] { ++scans; });
    connect(port, &IdRecoveryPort::shuffleFinished, this, [&shuffles] { ++shuffles; });
    thread.start();
    // A queued call runs scan on the worker thread; the test thread stays free to wait and to set
    // the flag.
    QMetaObject::invokeMethod(port, "scan", Qt::QueuedConnection, Q_ARG(QString, rig.port()),
                              Q_ARG(int, 57600));
    QTRY_COMPARE_WITH_TIMEOUT(scans, 1, 15000);
    // With one device silent, no exchange completes, so the shuffle keeps going long enough to be
    // stopped partway.
    rig.withBus([silent](SimBus &) { silent->faults().dropReplies = 1000; });
    QMetaObject::invokeMethod(port, "shuffle", Qt::QueuedConnection, Q_ARG(QString, rig.port()),
                              Q_ARG(int, 57600));
    // Waits until at least one shuffle exchange has gone out, so the stop lands during the
    // shuffle.
    QTRY_VERIFY(!rig.paramsOf(shuffleInstruction, shuffleIdSelector()).isEmpty());
    // Clearing the requests leaves only what the port sends after the stop.
    rig.withBus([](SimBus &b) { b.clearRequests(); });
    port->stopRequested = true;
    // A stop during the shuffle ends in exactly one reboot.
    QTRY_VERIFY_WITH_TIMEOUT(rig.count(rebootInstruction) == 1, 15000);
    thread.quit();
    thread.wait();
    // Delivers any shuffleFinished that was queued across threads before the count is checked.
    QCoreApplication::processEvents();
    QCOMPARE(shuffles, 0);
    // the exchange that was running was the last one
    QVERIFY(rig.paramsOf(shuffleInstruction, shuffleIdSelector()).isEmpty());
}

void tst_IdRecoveryPort::blinkTogglesTheChosenLedAndSwitchesThePreviousOneOff()
{
    RecoveryRig rig;
    SimDevice *a = rig.add("brisk_b20.xml", 1);
    SimDevice *b = rig.add("brisk_b20.xml", 1);
    rig.start();
    IdRecoveryPort port(8, 0, 1, 0, nullptr, passMs);
    port.setRebootSettleMs(settleMs);
    port.scan(rig.port(), 57600);
    port.shuffle(rig.port(), 57600);
    // Both devices start at ID 1, so each LED is addressed by the temporary ID the shuffle gave
    // it.
    QCOMPARE(port.shuffledDevices.size(), 2);
    const int tempA = rig.withBus([a](SimBus &) { return a->shuffleId(); });
    const int tempB = rig.withBus([b](SimBus &) { return b->shuffleId(); });

    // -1 as the previous ID means no LED has to be switched off first.
    port.blink(-1, tempA, 65, 0x101); // only the low byte is the LED value
    // The first write, 1, goes to A at once; B gets nothing.
    QCOMPARE(rig.withBus([a](SimBus &) { return writesTo(a, 65); }), QList<int>{1});
    QCOMPARE(rig.withBus([b](SimBus &) { return writesTo(b, 65); }), QList<int>());
    // Toggling goes on while QTRY processes events, alternating 1 and 0 on A.
    QTRY_VERIFY(rig.withBus([a](SimBus &) { return writesTo(a, 65).size(); }) >= 4);
    QCOMPARE(rig.withBus([a](SimBus &) { return writesTo(a, 65).mid(0, 4); }),
             (QList<int>{1, 0, 1, 0}));

    // The previous device, A, gets a single 0 at the address given in this call, 66, before B
    // starts toggling 255 and 0.
    port.blink(tempA, tempB, 66, 255);
    const QList<int> offA = rig.withBus([a](SimBus &) { return writesTo(a, 66); });
    QCOMPARE(offA, QList<int>{0});
    QTRY_VERIFY(rig.withBus([b](SimBus &) { return writesTo(b, 66).size(); }) >= 3);
    QCOMPARE(rig.withBus([b](SimBus &) { return writesTo(b, 66).mid(0, 3); }),
             (QList<int>{255, 0, 255}));
}

void tst_IdRecoveryPort::changeIdsTurnsTorqueOffWritesIdsAndRebootsIntoThem()
{
    RecoveryRig rig;
    rig.add("brisk_b20.xml", 4);
    rig.add("brisk_b20.xml", 1);
    rig.add("brisk_b20.xml", 1);
    rig.start();
    IdRecoveryPort port(8, 0, 1, 0, nullptr, passMs);
    port.setRebootSettleMs(settleMs);
    QSignalSpy completed(&port, &IdRecoveryPort::changeIdsCompleted);
    port.scan(rig.port(), 57600);
    QCOMPARE(port.deviceCount.load(), 3);
    port.shuffle(rig.port(), 57600);
    QCOMPARE(port.shuffledDevices.size(), 3);
    QByteArray param;
    QList<int> torqueOff;
    int next = 10;
    for (RecoveryDevice &d : port.shuffledDevices) {
        // Devices come sorted by own ID, 1, 1, 4; they get 10, 11 and 12, and the second keeps
        // torque address -1, so it gets no torque-off write.
        if (next != 11) { // the second stands for a model without a torque item
            d.torqueEnableAddress = 64;
            torqueOff << d.id;
        }
        // Each pair is the temporary ID followed by the new ID.
        param.append(char(d.id)).append(char(next++));
    }
    rig.withBus([](SimBus &b) { b.clearRequests(); });
    // A running blink before changeIds checks that its writes end before the ID change begins.
    port.blink(-1, port.shuffledDevices.first().id, 65, 1);
    port.changeIds(param);
    QCOMPARE(completed.size(), 1);

    QVector<kestest::SeenRequest> seen = rig.requests();
    // leave out the blink writes that went before
    while (!seen.isEmpty() && seen.first().params.startsWith(bytes({65, 0})))
        seen.removeFirst();
    // One torque-off write per device with an address, then one sync write, then one reboot.
    QCOMPARE(seen.size(), torqueOff.size() + 2);
    for (int i = 0; i < torqueOff.size(); ++i) {
        QCOMPARE(seen[i].instruction, writeInstruction);
        QCOMPARE(seen[i].id, torqueOff[i]);
        // Address 64 little-endian, then value 0.
        QCOMPARE(seen[i].params, bytes({64, 0, 0}));
    }
    const kestest::SeenRequest &sync = seen[torqueOff.size()];
    QCOMPARE(sync.instruction, syncWriteInstruction);
    QCOMPARE(sync.id, 254);
    // The sync write is a four-byte header followed by every ID pair, sent to all devices at once.
    QCOMPARE(sync.params, bytes({7, 0, 1, 0}) + param);
    QCOMPARE(seen.last().instruction, rebootInstruction);
    QCOMPARE(seen.last().id, 254);
    // after the reboot each device answers at its new ID only
    const QList<int> now = rig.withBus([](SimBus &b) {
        QList<int> list;
        for (SimDevice *d : b.devices())
            list << d->id();
        std::sort(list.begin(), list.end());
        return list;
    });
    // After the reboot the simulated devices answer at 10, 11 and 12, and no longer at their
    // temporary IDs.
    QCOMPARE(now, (QList<int>{10, 11, 12}));
}

void tst_IdRecoveryPort::closedTransportIgnoresBlinkChangeAndReboot()
{
    IdRecoveryPort port(8, 0, 1, 0, nullptr, passMs);
    port.setRebootSettleMs(settleMs);
    QSignalSpy completed(&port, &IdRecoveryPort::changeIdsCompleted);
    // No scan or shuffle ran, so no port is open; blink, changeIds and rebootAll return without
    // sending anything.
    port.blink(-1, 3, 65, 1);
    port.changeIds(bytes({3, 4}));
    port.rebootAll();
    // changeIds on a closed port does not report completion.
    QCOMPARE(completed.size(), 0);
}

QTEST_GUILESS_MAIN(tst_IdRecoveryPort)
#include "tst_idrecoveryport.moc"
