/*
 * Drives the timed sequences of KesCommRoads against RecordingComm, a KesProtocolComm with no
 * medium: aging, multi-aging, motion aging, dump read and error history. RecordingComm writes each
 * read, write and dump it receives into calls as a text line and keeps bulk-write blocks as sent.
 * It answers reads from its value, result and error tables and serves a clock from its own field.
 * Tests set clock and fire the road timer slots by name, so the expected call lists fix both the
 * order and the arguments of the bus traffic. The timeline tests call buildMultiAgingSteps
 * directly.
 */
#include "comm/kescommroads.h"
#include "comm/kesprotocolcomm.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// A transport without a medium: it records what the roads ask of it and answers reads from a
// table. Its clock is set by the test, and the road timers are ticked by hand.
class RecordingComm : public KesProtocolComm
{
public:
    QStringList calls;
    QMap<int, int> values;      // address -> value read
    QMap<int, int> readResults; // address -> result of a read (default 0)
    // The error byte a read returns for each address. Addresses not in the map give 0.
    QMap<int, uchar> readErrors;
    // The blocks passed to bulkWrite and motionBulkWrite, in order, byte for byte.
    QVector<QByteArray> blocks;
    // Compared with the length of calls before the dump's own line is added, so it counts every
    // logged call and not only dumps. A value of 2 fails the dump that comes after exactly two
    // lines.
    int dumpFailsAt = -1; // index of the dumpReadData call that fails
    int moving = 0;       // isMoving answers true this many times
    // Start of the test clock. Tests add to it, or set it to 1000 + t to place ticks.
    qint64 clock = 1000;

    RecordingComm()
    {
        // The lambda reads the field on each call, so assigning clock moves time for the roads.
        setClock([this] { return clock; });
    }
    bool testRunning() const { return isTestRunning(); }
    bool busy() const { return isBusy(); }
    // Runs the named slot before returning. The boolean from invokeMethod is ignored, so a wrong
    // name shows only through the assertions that follow.
    void tick(const char *slot) { QMetaObject::invokeMethod(this, slot, Qt::DirectConnection); }

    bool isOpen() override { return true; }
    bool setBaudrate(int) override { return true; }
    bool open(QString, int) override { return true; }
    void close() override {}
    bool connectDevice(uchar) override { return true; }
    void disconnectDevice() override {}
    int updateRead(uchar, ushort) override { return 0; }
    int graphRead(uchar, ushort, ushort) override { return 0; }
    int multiGraphRead(kes::MultiGraphReadParams) override { return 0; }

    // Logs width, id and address. An address missing from the tables reads as value 0, with error
    // 0 and result 0.
    int read(const char *width, uchar id, ushort address, int &data, uchar &error)
    {
        calls << QStringLiteral("%1 %2 %3").arg(width).arg(id).arg(address);
        data = values.value(address);
        error = readErrors.value(address);
        return readResults.value(address);
    }
    int read1Byte(uchar id, ushort a, int &d, uchar &e) override { return read("r1", id, a, d, e); }
    int read2Byte(uchar id, ushort a, int &d, uchar &e) override { return read("r2", id, a, d, e); }
    int read4Byte(uchar id, ushort a, int &d, uchar &e) override { return read("r4", id, a, d, e); }
    // Logs width, id, address and value, and reports success for every write.
    int write(const char *width, uchar id, ushort address, uint data)
    {
        calls << QStringLiteral("%1 %2 %3 %4").arg(width).arg(id).arg(address).arg(data);
        return 0;
    }
    int write1ByteTxRx(uchar id, ushort a, uchar d, kes::Protocol) override
    {
        return write("w1", id, a, d);
    }
    int write2ByteTxRx(uchar id, ushort a, ushort d, kes::Protocol) override
    {
        return write("w2", id, a, d);
    }
    int write4ByteTxRx(uchar id, ushort a, uint d, kes::Protocol) override
    {
        return write("w4", id, a, d);
    }
    // Logged as sys1 so that system writes stay apart from ordinary one-byte writes in the call
    // list.
    int sysWrite1ByteTxRx(uchar id, ushort a, uchar d, kes::Protocol) override
    {
        return write("sys1", id, a, d);
    }
    int bulkWrite(QByteArray block) override { return blocks << block, 0; }
    int motionBulkWrite(QByteArray block) override { return blocks << block, 0; }
    // Each true answer counts moving down by one, so a test sets how many polls see motion before
    // standstill.
    bool isMoving(kes::MotionAgingOption) override { return moving > 0 ? (--moving, true) : false; }
    // The call index is taken before logging, so dumpFailsAt is matched against the lines already
    // recorded. -3001 is also the read result that the multi-aging table calls a time-out.
    int dumpReadData(uchar type, ushort index, ushort size) override
    {
        const int call = calls.size();
        calls << QStringLiteral("dump %1 %2 %3").arg(type).arg(index).arg(size);
        return call == dumpFailsAt ? -3001 : 0;
    }
};

// Builds an aging list from pairs. The first test shows that the first member is the time in ms
// from the start of the list and the second is the value written.
KesComm::AgingDatas aging(const QVector<QPair<int, int>> &steps)
{
    KesComm::AgingDatas list;
    for (const auto &step : steps)
        list.append({step.first, step.second});
    return list;
}

// Collects one device's value from each step, in timeline order, to compare with a table row.
QVector<int> valuesOf(const KesCommRoads::Timeline &timeline, int device)
{
    QVector<int> out;
    for (const auto &step : timeline)
        out << step.entries.at(device).value;
    return out;
}

} // namespace

class tst_KesCommRoads : public QObject
{
    Q_OBJECT

private slots:
    // Registers the types that the signal spies read back.
    void initTestCase() { KesComm::registerMetaTypes(); }
    void agingPlaysListThenRepeatListAndStops();
    void agingWritesByItemLength_data();
    void agingWritesByItemLength();
    void emptyAgingListStopsAtOnce();
    void multiAgingRampsAndHolds_data();
    void multiAgingRampsAndHolds();
    void multiAgingSendsOnlyChangedEntries();
    void multiAgingArmsBusWatchdogInTwentyMsUnits();
    void multiAgingRefusesUnreadableStartValue_data();
    void multiAgingRefusesUnreadableStartValue();
    void motionAgingWaitsForStandstillAndDelay();
    void dumpReadFetchesBlocksOfHundred_data();
    void dumpReadFetchesBlocksOfHundred();
    void errorHistoryReadsEveryEntry();
};

// Writes go to id 3, address 30, as two-byte writes. The repeat list starts where the first list
// ends: its time-0 step is written on the second tick at 30, so the values 5 to 8 land at 30 to
// 60. A tick 10 ms after the last step emits agingStopped once and writes nothing more.
void tst_KesCommRoads::agingPlaysListThenRepeatListAndStops()
{
    RecordingComm comm;
    QSignalSpy stopped(&comm, &KesComm::agingStopped);
    comm.startAging(3, 30, 2, 2, aging({{0, 1}, {10, 2}, {20, 3}, {30, 4}}),
                    aging({{0, 5}, {10, 6}, {20, 7}, {30, 8}}));
    QVERIFY(comm.testRunning());
    for (int t : {0, 10, 20, 30, 30, 40, 50, 60}) {
        comm.clock = 1000 + t;
        comm.tick("onAgingTimer");
    }
    QCOMPARE(stopped.count(), 0);
    QCOMPARE(comm.calls, QStringList({"w2 3 30 1", "w2 3 30 2", "w2 3 30 3", "w2 3 30 4",
                                      "w2 3 30 5", "w2 3 30 6", "w2 3 30 7", "w2 3 30 8"}));
    comm.clock += 10;
    comm.tick("onAgingTimer");
    QCOMPARE(stopped.count(), 1);
    QVERIFY(!comm.testRunning());
    QCOMPARE(comm.calls.size(), 8);
}

// Lengths 1 and 4 pick one-byte and four-byte writes. Length 3 has no write of its own and sends
// nothing.
void tst_KesCommRoads::agingWritesByItemLength_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<QStringList>("calls");
    QTest::newRow("1 byte") << 1 << QStringList{"w1 1 8 7"};
    QTest::newRow("4 bytes") << 4 << QStringList{"w4 1 8 7"};
    QTest::newRow("3 bytes writes nothing") << 3 << QStringList{};
}

void tst_KesCommRoads::agingWritesByItemLength()
{
    QFETCH(int, length);
    QFETCH(QStringList, calls);
    RecordingComm comm;
    comm.startAging(1, 8, length, 0, aging({{0, 7}, {100, 7}}), {});
    comm.tick("onAgingTimer");
    comm.clock += 50;
    comm.tick("onAgingTimer"); // before step 1, and the same value: no write
    QCOMPARE(comm.calls, calls);
}

// An empty list ends inside startAging itself: agingStopped is already emitted and the running
// flag is clear before any tick. A later tick writes nothing.
void tst_KesCommRoads::emptyAgingListStopsAtOnce()
{
    RecordingComm comm;
    QSignalSpy stopped(&comm, &KesComm::agingStopped);
    comm.startAging(1, 8, 2, 0, {}, {});
    QCOMPARE(stopped.count(), 1);
    QVERIFY(!comm.testRunning());
    comm.tick("onAgingTimer");
    QVERIFY(comm.calls.isEmpty());
}

// Values rise linearly over the play time and round down. For 0 to 10 over 60 ms, 10 × 20 / 60 =
// 3.33 gives 3, and 10 × 40 / 60 = 6.67 gives 6. The first two entries are the start step and the
// item's start, both at time 0. A 40 ms delay adds steps at 40 and 60 that repeat the target. Zero
// play time jumps straight to the target. Interval 0 is taken as 1 ms, so a 2 ms play steps at 1
// and 2.
void tst_KesCommRoads::multiAgingRampsAndHolds_data()
{
    QTest::addColumn<int>("play");
    QTest::addColumn<int>("delay");
    QTest::addColumn<int>("interval");
    QTest::addColumn<QVector<int>>("values"); // start step first
    QTest::addColumn<QVector<int>>("times");

    QTest::newRow("ramp 0 to 10 over 3 steps")
        << 60 << 0 << 20 << QVector<int>{0, 0, 3, 6, 10} << QVector<int>{0, 0, 20, 40, 60};
    QTest::newRow("five ramp steps before the target")
        << 100 << 0 << 20 << QVector<int>{0, 0, 2, 4, 6, 8, 10}
        << QVector<int>{0, 0, 20, 40, 60, 80, 100};
    QTest::newRow("hold after the target") << 40 << 40 << 20 << QVector<int>{0, 0, 5, 10, 10, 10}
                                           << QVector<int>{0, 0, 20, 40, 40, 60};
    QTest::newRow("no play time jumps")
        << 0 << 0 << 20 << QVector<int>{0, 10} << QVector<int>{0, 0};
    QTest::newRow("interval 0 counts as 1 ms")
        << 2 << 0 << 0 << QVector<int>{0, 0, 5, 10} << QVector<int>{0, 0, 1, 2};
}

void tst_KesCommRoads::multiAgingRampsAndHolds()
{
    QFETCH(int, play);
    QFETCH(int, delay);
    QFETCH(int, interval);
    QFETCH(QVector<int>, values);
    QFETCH(QVector<int>, times);
    // Per device: the id, the address and length read for the start value, the address and length
    // that later steps write, and the watchdog address. So the start entry sits at 132 and the
    // last step at 116.
    KesComm::MultiAgingParams params{{4, 132, 4, 116, 4, 98}};
    kes::MultiAgingOption option;
    option.interval = interval;
    option.idCount = 1;
    option.items = {{play, delay, {10}}};
    KesCommRoads::Step start;
    // Start entry for device 4 at address 132. Its last field is the value the ramp begins from, 0
    // here.
    start.entries = {{4, 132, 4, 0}};
    const auto timeline = KesCommRoads::buildMultiAgingSteps(start, params, option);
    QCOMPARE(valuesOf(timeline, 0), values);
    QVector<int> seen;
    for (const auto &step : timeline)
        seen << int(step.time);
    QCOMPARE(seen, times);
    QCOMPARE(int(timeline.last().entries.at(0).address), 116);
}

// Address 132 reads 0x100 for both devices, and the item's targets are 0x100 for device 1 and 7
// for device 2. After the start step, only device 2 therefore has a new value to send. With repeat
// 1, the third tick ends the run with result 0.
void tst_KesCommRoads::multiAgingSendsOnlyChangedEntries()
{
    RecordingComm comm;
    comm.values = {{132, 0x100}};
    KesComm::MultiAgingParams params{{1, 132, 4, 116, 4, 98}, {2, 132, 4, 116, 4, 98}};
    kes::MultiAgingOption option;
    option.idCount = 2;
    option.repeat = 1;
    option.items = {{0, 0, {0x100, 7}}};
    comm.startMultiAging(params, option);
    QSignalSpy stopped(&comm, &KesComm::multiAgingStopped);
    comm.tick("onMultiAgingTimer"); // start step: every entry
    comm.tick("onMultiAgingTimer"); // target: only device 2 changes
    comm.tick("onMultiAgingTimer"); // repeat reached
    QCOMPARE(comm.blocks.size(), 2);
    QCOMPARE(comm.blocks.at(0), QByteArray::fromHex("0184000400 00010000"
                                                    "0284000400 00010000"));
    QCOMPARE(comm.blocks.at(1), QByteArray::fromHex("0274000400 07000000"));
    QCOMPARE(stopped.count(), 1);
    QCOMPARE(stopped.at(0).at(0).toInt(), 0);
}

// Starting first reads each device's start value at 132. It then writes 0 and after that 5 to
// address 98 of each device, since 100 ms in 20 ms units is 5. stopMultiAging clears the running
// flag.
void tst_KesCommRoads::multiAgingArmsBusWatchdogInTwentyMsUnits()
{
    RecordingComm comm;
    KesComm::MultiAgingParams params{{1, 132, 2, 116, 2, 98}, {2, 132, 2, 116, 2, 98}};
    kes::MultiAgingOption option;
    option.idCount = 2;
    option.busWatchdog = true;
    option.busWatchdogValue = 100;
    comm.startMultiAging(params, option);
    QCOMPARE(comm.calls, QStringList({"r2 1 132", "r2 2 132", "w1 1 98 0", "w1 1 98 5", "w1 2 98 0",
                                      "w1 2 98 5"}));
    QVERIFY(comm.testRunning());
    comm.stopMultiAging();
    QVERIFY(!comm.testRunning());
}

// A start read that times out, or that reports a device error, refuses to start and emits
// multiAgingStopped at once. An error byte with only 0x80 set is let through.
void tst_KesCommRoads::multiAgingRefusesUnreadableStartValue_data()
{
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("error");
    QTest::addColumn<bool>("starts");
    QTest::newRow("time-out") << -3001 << 0 << false;
    QTest::newRow("device error") << 0 << 0x04 << false;
    QTest::newRow("instruction bit only is accepted") << 0 << 0x80 << true;
}

void tst_KesCommRoads::multiAgingRefusesUnreadableStartValue()
{
    QFETCH(int, result);
    QFETCH(int, error);
    QFETCH(bool, starts);
    RecordingComm comm;
    comm.readResults = {{132, result}};
    comm.readErrors = {{132, uchar(error)}};
    QSignalSpy stopped(&comm, &KesComm::multiAgingStopped);
    kes::MultiAgingOption option;
    option.items = {{40, 0, {10}}};
    comm.startMultiAging({{1, 132, 1, 116, 4, 98}}, option);
    QCOMPARE(comm.testRunning(), starts);
    QCOMPARE(stopped.count(), starts ? 0 : 1);
}

// Starting sends the first motion's three blocks before any tick. The tick that first sees
// standstill begins that motion's 50 ms delay, and only a tick more than 50 ms later sends the
// next three blocks. That motion's delay is 0, so the next set goes out on the very next tick, and
// the tick after it emits motionAgingStopped once. An option without motions sends nothing and
// does not run.
void tst_KesCommRoads::motionAgingWaitsForStandstillAndDelay()
{
    RecordingComm comm;
    kes::MotionAgingOption option;
    option.ids = {1, 2};
    option.repeat = 1;
    option.motions = {{{1000, 2000}, {30, 40}, {5, 6}, 50}, {{0, 0}, {30, 40}, {5, 6}, 0}};
    QSignalSpy stopped(&comm, &KesComm::motionAgingStopped);
    comm.startMotionAging(option);
    QCOMPARE(comm.blocks.size(), 3);
    QCOMPARE(comm.blocks.at(0), QByteArray::fromHex("016c000400 05000000 026c000400 06000000"));
    QCOMPARE(comm.blocks.at(1), QByteArray::fromHex("0170000400 1e000000 0270000400 28000000"));
    QCOMPARE(comm.blocks.at(2), QByteArray::fromHex("0174000400 e8030000 0274000400 d0070000"));

    comm.moving = 2;
    comm.tick("onMotionAgingTimer");
    comm.tick("onMotionAgingTimer");
    comm.tick("onMotionAgingTimer"); // standing: the 50 ms delay starts
    comm.clock += 50;
    comm.tick("onMotionAgingTimer"); // not yet more than 50 ms
    QCOMPARE(comm.blocks.size(), 3);
    comm.clock += 1;
    comm.tick("onMotionAgingTimer");
    QCOMPARE(comm.blocks.size(), 6);
    QCOMPARE(comm.blocks.at(5), QByteArray::fromHex("0174000400 00000000 0274000400 00000000"));
    comm.tick("onMotionAgingTimer"); // no delay: the next step goes out at once
    QCOMPARE(comm.blocks.size(), 9);
    comm.tick("onMotionAgingTimer");
    QCOMPARE(stopped.count(), 1);
    QVERIFY(!comm.testRunning());

    comm.blocks.clear();
    comm.startMotionAging(kes::MotionAgingOption()); // no motion: nothing starts
    QVERIFY(comm.blocks.isEmpty());
    QVERIFY(!comm.testRunning());
}

// The length comes from a two-byte read at address 8, and the data follows in blocks of at most
// 100 bytes. 250 bytes give 100, 100 and 50, and 200 bytes still ask for a final empty block at
// 200. failAt 2 fails the second dump, which ends the read without dumpReadCompleted.
void tst_KesCommRoads::dumpReadFetchesBlocksOfHundred_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("failAt");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<bool>("completed");
    QTest::newRow("250 bytes") << 250 << -1
                               << QStringList{"r2 200 8", "dump 1 0 100", "dump 1 100 100",
                                              "dump 1 200 50"}
                               << true;
    QTest::newRow("200 bytes end with an empty block")
        << 200 << -1 << QStringList{"r2 200 8", "dump 1 0 100", "dump 1 100 100", "dump 1 200 0"}
        << true;
    QTest::newRow("a failing block gives up")
        << 250 << 2 << QStringList{"r2 200 8", "dump 1 0 100", "dump 1 100 100"} << false;
}

void tst_KesCommRoads::dumpReadFetchesBlocksOfHundred()
{
    QFETCH(int, size);
    QFETCH(int, failAt);
    QFETCH(QStringList, calls);
    QFETCH(bool, completed);
    RecordingComm comm;
    comm.values = {{8, size}};
    comm.dumpFailsAt = failAt;
    QSignalSpy done(&comm, &KesComm::dumpReadCompleted);
    KesComm::DumpType type;
    // Selects dump type 1, the number that heads each dump line.
    type.type[1] = true;
    comm.dumpRead(type);
    QCOMPARE(comm.calls, calls);
    QCOMPARE(done.count(), completed ? 1 : 0);
    if (completed)
        QCOMPARE(done.at(0).at(0).toInt(), size);
    // The busy flag is cleared whether the read completed or gave up.
    QVERIFY(!comm.busy());
}

// A count of 0 at address 60 completes at once with result 0 and an empty list. With a count of 2,
// each entry is selected by writing its number, 1 and then 2, through the system write to 61, and
// is then read from 62. Each read gives 513 here, so the list holds two copies.
void tst_KesCommRoads::errorHistoryReadsEveryEntry()
{
    RecordingComm comm;
    QSignalSpy done(&comm, &KesComm::getErrorHistoryCompleted);
    comm.getErrorHistory(5, 60, 61, 62);
    QCOMPARE(done.count(), 1);
    QCOMPARE(done.at(0).at(0).toInt(), 0);
    QVERIFY(done.at(0).at(1).toStringList().isEmpty());
    QCOMPARE(comm.calls, QStringList{"r1 5 60"});

    comm.calls.clear();
    comm.values = {{60, 2}, {62, 513}};
    comm.getErrorHistory(5, 60, 61, 62);
    QCOMPARE(comm.calls,
             QStringList({"r1 5 60", "sys1 5 61 1", "r2 5 62", "sys1 5 61 2", "r2 5 62"}));
    QCOMPARE(done.count(), 2);
    QCOMPARE(done.at(1).at(1).toStringList(), QStringList({"513", "513"}));
    QVERIFY(!comm.busy());
}

QTEST_GUILESS_MAIN(tst_KesCommRoads)
#include "tst_kescommroads.moc"
