/*
 * Tests for the serial protocol classes KesProtocol1 and KesProtocol2, mostly driven through
 * simulated lines. ProtocolProbe replaces the protocol's clock with the fields fakeNow and fakeNs,
 * so reply windows can be checked against exact times. HeldUpPipe and HeldUpProtocol move the
 * clock forward once a request is written, which makes a thread look late even though the reply
 * has already arrived. ProtocolRig records the bytes written and the packets logged. Through
 * these, the tests check what a write failure, an unsupported operation, a reboot and a corrupt
 * flush each send, signal and return. The last test reads device constants from an INI file, with
 * defaults filling in the rest.
 */
#include "comm/deviceconstants.h"
#include "comm/kesprotocol2.h"
#include "comm/workerthread.h"
#include "protocolrig.h"
#include "support/simptyendpoint.h"
#include "support/temphome.h"

#include <QMap>
#include <QSerialPort>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <functional>
#include <poll.h>

class tst_KesProtocolCore : public QObject
{
    Q_OBJECT
private slots:
    void packetTimeoutFollowsRateAndLatency_data();
    void packetTimeoutFollowsRateAndLatency();
    void expiredWindowStaysExpiredUntilRestarted();
    void clockSetBackRestartsTheWindow();
    void windowEndsAtItsLengthNotAtTheNextWholeMillisecond_data();
    void windowEndsAtItsLengthNotAtTheNextWholeMillisecond();
    void silentLineIsWaitedForInFewLongWaits();
    void replyWindowCountsFromTheRequestsHandOverToThePort();
    void replyThatCameInTimeIsTakenByAThreadThatLooksLate_data();
    void replyThatCameInTimeIsTakenByAThreadThatLooksLate();
    void replyWaitingInTheLineIsTakenByAThreadThatLooksLate();
    void stalledWriteFailsAsTransmitFailureAndLogsNoPacket_data();
    void stalledWriteFailsAsTransmitFailureAndLogsNoPacket();
    void corruptFlushSplitsIntoRecordsOf20Bytes_data();
    void corruptFlushSplitsIntoRecordsOf20Bytes();
    void unsupportedOperationsReturnMinusOneAndSendNothing();
    void rebootAndRestartSendTheirInstructionAndReportIt_data();
    void rebootAndRestartSendTheirInstructionAndReportIt();
    void deviceConstantsComeFromSettingsOverDefaults();
};

// In the rows, latency is added millisecond for millisecond: 11 bytes at 57600 expect 35 with no
// latency, 85 with 50 and 235 with 200. The 6-byte and 11-byte rows share the same 35.
void tst_KesProtocolCore::packetTimeoutFollowsRateAndLatency_data()
{
    QTest::addColumn<int>("baud");
    QTest::addColumn<int>("latency");
    QTest::addColumn<int>("bytes");
    QTest::addColumn<int>("ms");
    QTest::newRow("57600, 6") << 57600 << 0 << 6 << 35;
    QTest::newRow("57600, 11") << 57600 << 0 << 11 << 35;
    QTest::newRow("57600, 100") << 57600 << 0 << 100 << 51;
    QTest::newRow("57600, 250") << 57600 << 0 << 250 << 77;
    QTest::newRow("9600, 11") << 9600 << 0 << 11 << 45;
    QTest::newRow("latency 50") << 57600 << 50 << 11 << 85;
    QTest::newRow("latency 200") << 57600 << 200 << 11 << 235;
    QTest::newRow("fast bulk read of two 4-byte entries") << 57600 << 0 << 44 << 41;
    QTest::newRow("no line rate yet") << 0 << 0 << 11 << 34;
}

void tst_KesProtocolCore::packetTimeoutFollowsRateAndLatency()
{
    QFETCH(int, baud);
    QFETCH(int, latency);
    QFETCH(int, bytes);
    QFETCH(int, ms);
    KesProtocol2 p;
    p.setBaudrate(baud);
    p.setLatency(latency);
    QCOMPARE(p.packetTimeout(bytes), ms);
}

// The window includes its last millisecond. Started at 1000 with a length of 50, it is still open
// at 1050 and expired at 1051. It stays expired until setPacketTimeout starts a new window.
void tst_KesProtocolCore::expiredWindowStaysExpiredUntilRestarted()
{
    ProtocolProbe<KesProtocol2> p;
    p.fakeNow = 1000;
    p.setTimeout(50);
    p.fakeNow = 1050;
    QVERIFY(!p.isTimeout());
    p.fakeNow = 1051;
    QVERIFY(p.isTimeout());
    QCOMPARE(p.window(), 0.0);
    p.fakeNow = 1052;
    QVERIFY(p.isTimeout());
    p.setPacketTimeout(11);
    QVERIFY(!p.isTimeout());
}

// When the clock is set back, the elapsed time goes negative (40000 - 100000 = -60000). The window
// then counts from the new time, so it runs to 40050 inclusive and is over at 40051.
void tst_KesProtocolCore::clockSetBackRestartsTheWindow()
{
    ProtocolProbe<KesProtocol2> p;
    p.fakeNow = 100000;
    p.setTimeout(50);
    p.fakeNow = 40000; // set back a minute
    QCOMPARE(p.elapsedTime(), qint64(-60000));
    QVERIFY(!p.isTimeout());
    p.fakeNow = 40050;
    QVERIFY(!p.isTimeout());
    p.fakeNow = 40051;
    QVERIFY(p.isTimeout());
}

// Elapsed times in nanoseconds against a 35 ms window (35000000 ns). Exactly 35000000 is still
// inside. The smallest step past it, 1000 ns, is already outside.
void tst_KesProtocolCore::windowEndsAtItsLengthNotAtTheNextWholeMillisecond_data()
{
    QTest::addColumn<qint64>("elapsedNs");
    QTest::addColumn<bool>("over");
    QTest::newRow("just before") << qint64(34999999) << false;
    QTest::newRow("at the end") << qint64(35000000) << false;
    QTest::newRow("a microsecond after") << qint64(35001000) << true;
    QTest::newRow("most of a millisecond after") << qint64(35900000) << true;
}

void tst_KesProtocolCore::windowEndsAtItsLengthNotAtTheNextWholeMillisecond()
{
    QFETCH(qint64, elapsedNs);
    QFETCH(bool, over);
    ProtocolProbe<KesProtocol2> p;
    p.setBaudrate(57600);
    // The start is not on a whole millisecond, so any rounding of the elapsed time to whole
    // milliseconds would change the result.
    p.fakeNs = 7000000123;
    p.setPacketTimeout(11); // 35 ms
    p.fakeNs += elapsedNs;
    QCOMPARE(p.isTimeout(), over);
}

void tst_KesProtocolCore::silentLineIsWaitedForInFewLongWaits()
{
    // Counts the waits for bytes; a line where nothing answers.
    struct CountingPipe : kestest::SimPipe
    {
        using SimPipe::SimPipe;
        // Counts each wait and forwards it unchanged to the simulated line.
        bool waitForReadyRead(int msecs) override
        {
            ++waits;
            return SimPipe::waitForReadyRead(msecs);
        }
        int waits = 0;
    };
    kestest::SimBus bus;
    CountingPipe pipe(&bus);
    KesProtocol2 p;
    p.setDevice(&pipe);
    // 200 ms of latency makes the window long, so one wait per millisecond would far exceed the
    // bound below.
    p.setLatency(200);
    const int window = p.packetTimeout(11);
    ushort model = 0;
    uchar firmware = 0;
    uchar error = 0;
    QCOMPARE(p.ping(1, &model, &firmware, &error), int(kes::ResultTimeout));
    // One wait per slice in which a stop request is looked for, not one per millisecond.
    QVERIFY2(pipe.waits <= window / kes::stopCheckMs + 2, qPrintable(QString::number(pipe.waits)));
}

namespace {

// A line on which the reading thread is held up for a second after every write, as on a busy
// machine: the reply is already there when the thread gets to look.
struct HeldUpPipe : kestest::SimPipe
{
    using SimPipe::SimPipe;
    qint64 *clockNs = nullptr; // the protocol's replaced clock
    bool heldUp = false;
    // The one-second jump is applied only on the first look after a write, and then cleared. Later
    // calls see the clock as it is. The const_cast is needed because the override is const.
    qint64 bytesAvailable() const override
    {
        auto *self = const_cast<HeldUpPipe *>(this);
        if (self->heldUp && self->clockNs) {
            *self->clockNs += qint64(1000) * 1000 * 1000;
            self->heldUp = false;
        }
        return SimPipe::bytesAvailable();
    }
    bool waitForReadyRead(int msecs) override
    {
        // Applies the hold-up before waiting as well, so it takes effect whichever of the two
        // calls the protocol makes first.
        bytesAvailable();
        return SimPipe::waitForReadyRead(msecs);
    }

protected:
    qint64 writeData(const char *data, qint64 size) override
    {
        // Arms the one-second jump for the next look at the line.
        heldUp = true;
        return SimPipe::writeData(data, size);
    }
};

// Reads 4 bytes from address 20 of device 1, which holds 703710. The pipe adds a second to the
// protocol's fake clock right after the request is written. It returns the read's result code and
// fills `bytes`. `bytes` must already hold at least 4 bytes.
template <class P> int readHeldUp(const QString &fixture, QByteArray &bytes)
{
    kestest::SimBus bus;
    kestest::SimDevice *d = bus.addDevice(kestest::SimBus::fixture(fixture), 1);
    d->setValue(20, 4, 703710);
    HeldUpPipe pipe(&bus);
    ProtocolProbe<P> protocol;
    protocol.setDevice(&pipe);
    protocol.fakeNs = 5000;
    // Linked after the start value is set, so the one-second jump adds onto 5000 ns.
    pipe.clockNs = &protocol.fakeNs;
    uchar error = 0;
    return protocol.read(1, 20, 4, reinterpret_cast<uchar *>(bytes.data()), &error);
}

// The real clock, plus the time the exchange's thread is held up.
struct HeldUpProtocol : KesProtocol2
{
    qint64 heldUpNs = 0;

protected:
    // Adds the simulated hold-up to the real monotonic clock. The protocol then sees time pass
    // that no wait actually spent.
    qint64 monotonicNSecs() const override { return KesProtocol2::monotonicNSecs() + heldUpNs; }
};

// Opens `port` on the host side of `line` at 57600 bps, as `protocol`'s device.
bool openOnLine(QSerialPort &port, const kestest::SimPtyEndpoint &line, KesProtocol &protocol)
{
    port.setPortName(line.portName());
    port.setBaudRate(57600);
    // Fails before touching `protocol` if the pseudo-terminal could not be made or the port does
    // not open.
    if (!line.isValid() || !port.open(QIODevice::ReadWrite))
        return false;
    protocol.setDevice(&port);
    // The protocol's rate must match the port's, because the protocol derives its reply window
    // from its own rate (35 ms for 11 bytes at 57600).
    protocol.setBaudrate(57600);
    return true;
}

} // namespace

void tst_KesProtocolCore::replyWindowCountsFromTheRequestsHandOverToThePort()
{
    // A serial port that tells how long each wait for bytes may last.
    struct RecordingPort : QSerialPort
    {
        // Records each timeout requested of the port before doing the real wait.
        bool waitForReadyRead(int msecs) override
        {
            waits.append(msecs);
            return QSerialPort::waitForReadyRead(msecs);
        }
        QList<int> waits;
    };
    kestest::TempHome home;
    kestest::SimBus bus; // nobody answers
    kestest::SimPtyEndpoint line(&bus);
    RecordingPort port;
    HeldUpProtocol p;
    QVERIFY(openOnLine(port, line, p));
    // An 11-byte reply at 57600 gives a 35 ms window. Minus the 30 ms hold-up, 5 ms is left to
    // wait.
    QCOMPARE(p.packetTimeout(11), 35);
    // The request is on its way when the thread is held up for 30 ms of its 35 ms window.
    connect(&p, &KesProtocol::outputPacket, &p, [&p](const KesProtocol::PacketItem &item) {
        // Direction 0 is the outgoing request, so the hold-up starts only once the request has
        // been handed over.
        if (item.direction == 0)
            p.heldUpNs += 30000000;
    });
    ushort model = 0;
    uchar firmware = 0;
    uchar error = 0;
    QCOMPARE(p.ping(1, &model, &firmware, &error), int(kes::ResultTimeout));
    QVERIFY(!port.waits.isEmpty());
    // What is left of the window is waited for, not a whole new window.
    const int longestWait = *std::max_element(port.waits.cbegin(), port.waits.cend());
    // If the window counted from after the hold-up, the longest wait would approach the full 35 ms
    // instead of 5.
    QVERIFY2(longestWait <= 5, qPrintable(QString::number(longestWait)));
}

void tst_KesProtocolCore::replyThatCameInTimeIsTakenByAThreadThatLooksLate_data()
{
    QTest::addColumn<int>("protocol");
    QTest::newRow("1.0") << 1;
    QTest::newRow("2.0") << 2;
}

void tst_KesProtocolCore::replyThatCameInTimeIsTakenByAThreadThatLooksLate()
{
    QFETCH(int, protocol);
    QByteArray bytes(4, '\0');
    const int result = protocol == 1 ? readHeldUp<KesProtocol1>("sim-kx10.xml", bytes)
                                     : readHeldUp<KesProtocol2>("sim-kx20.xml", bytes);
    QCOMPARE(result, 0);
    // 703710 is 0x000ABCDE, so the buffer holds it lowest byte first.
    QCOMPARE(bytes, QByteArray::fromHex("DEBC0A00")); // 703710
}

// The same on a real port, where a reply that came in time waits in the terminal, not in the
// port's buffer, until the port is read.
void tst_KesProtocolCore::replyWaitingInTheLineIsTakenByAThreadThatLooksLate()
{
    kestest::TempHome home;
    kestest::SimBus bus;
    bus.addDevice(kestest::SimBus::fixture("sim-kx20.xml"), 1);
    kestest::SimPtyEndpoint line(&bus);
    QSerialPort port;
    HeldUpProtocol p;
    QVERIFY(openOnLine(port, line, p));
    // Once the request is on its way, the thread is held up until the reply is in the line,
    // and a second past the end of the window.
    bool replyInTheLine = false;
    connect(&p, &KesProtocol::outputPacket, &p, [&](const KesProtocol::PacketItem &item) {
        if (item.direction != 0)
            return;
        // Blocks for up to 60 s until the terminal has bytes to read. This makes sure the reply
        // really came in before the clock jumps one second past the window.
        pollfd fd{int(port.handle()), POLLIN, 0};
        replyInTheLine = ::poll(&fd, 1, 60000) == 1;
        p.heldUpNs += qint64(1000) * 1000 * 1000;
    });
    ushort model = 0;
    uchar firmware = 0;
    uchar error = 0;
    // The reply waiting in the terminal must still be taken, even though the protocol's clock says
    // the window is over.
    QCOMPARE(p.ping(1, &model, &firmware, &error), int(kes::ResultSuccess));
    QVERIFY(replyInTheLine);
    QVERIFY(model != 0);
}

void tst_KesProtocolCore::stalledWriteFailsAsTransmitFailureAndLogsNoPacket_data()
{
    QTest::addColumn<QString>("operation");
    for (const char *operation : {"1.0 ping", "1.0 write", "2.0 ping", "2.0 read", "2.0 bulk read",
                                  "2.0 broadcast ping", "2.0 bootloader query"})
        QTest::newRow(operation) << QString::fromLatin1(operation);
}

void tst_KesProtocolCore::stalledWriteFailsAsTransmitFailureAndLogsNoPacket()
{
    // Each row names one entry in the map of operations below. Every row name appears there, so
    // the lookup always finds a callable.
    QFETCH(QString, operation);
    // Devices that would answer: a failed write must not be taken for a sent request.
    ProtocolRig<KesProtocol1> one;
    ProtocolRig<KesProtocol2> two;
    QVERIFY(one.add("sim-kx10.xml", 1));
    QVERIFY(two.add("sim-kx20.xml", 1));
    // Both rigs are stalled, because each row runs only one of them but both are checked for
    // logged packets.
    one.pipe.setWriteStalled(true);
    two.pipe.setWriteStalled(true);
    ushort model = 0;
    uchar firmware = 0;
    uchar error = 0;
    uchar data[4] = {7, 0, 0, 0};
    QVector<KesProtocol::BulkReadResult> results;
    const QMap<QString, std::function<int()>> operations = {
        {"1.0 ping", [&] { return one.protocol.ping(1, &model, &firmware, &error); }},
        {"1.0 write", [&] { return one.protocol.write(1, 25, 1, data, &error); }},
        {"2.0 ping", [&] { return two.protocol.ping(1, &model, &firmware, &error); }},
        {"2.0 read", [&] { return two.protocol.read(1, 132, 4, data, &error); }},
        {"2.0 bulk read",
         [&] {
             return two.protocol.bulkRead({{1, 132, 4}}, &results);
         }},
        {"2.0 broadcast ping", [&] { return two.protocol.broadcastPing(100); }},
        {"2.0 bootloader query", [&] { return two.protocol.bootQuery(1, data, &error); }},
    };
    QCOMPARE(operations.value(operation)(), int(kes::ResultTxFailed));
    // Neither rig may log a packet, because nothing actually went out.
    QCOMPARE(one.packets.count() + two.packets.count(), 0);
    QVERIFY(results.isEmpty());
    // The output arguments must stay as set before the call.
    QCOMPARE(model, ushort(0));
}

void tst_KesProtocolCore::corruptFlushSplitsIntoRecordsOf20Bytes_data()
{
    QTest::addColumn<int>("bytes");
    QTest::addColumn<QList<int>>("sizes");
    // 45 bytes split into two full records of 20 and a remainder of 5. An empty buffer logs no
    // record at all.
    QTest::newRow("45 bytes") << 45 << QList<int>{20, 20, 5};
    QTest::newRow("nothing") << 0 << QList<int>{};
}

void tst_KesProtocolCore::corruptFlushSplitsIntoRecordsOf20Bytes()
{
    QFETCH(int, bytes);
    QFETCH(QList<int>, sizes);
    ProtocolRig<KesProtocol1> rig;
    rig.protocol.setBuffer(QByteArray(bytes, 'x'));
    // Every record is logged as received and corrupt, under version 1, and the buffer is emptied
    // afterwards.
    rig.protocol.flushCorrupt();
    QCOMPARE(rig.packets.size(), sizes.size());
    for (int i = 0; i < sizes.size(); ++i) {
        QCOMPARE(rig.packet(i).packet.size(), sizes[i]);
        QCOMPARE(rig.packet(i).note, QStringLiteral("RX Corrupt"));
        QCOMPARE(rig.packet(i).direction, 1);
        QCOMPARE(rig.packet(i).version, kes::Protocol::Version1);
    }
    QVERIFY(rig.protocol.rxBuffer().isEmpty());
}

void tst_KesProtocolCore::unsupportedOperationsReturnMinusOneAndSendNothing()
{
    ProtocolRig<KesProtocol1> one;
    QVector<KesProtocol::BulkReadResult> results;
    QByteArray dump;
    // Each of these operations on version 1 returns -1 immediately. The check at the end shows
    // that none of them wrote a byte.
    QCOMPARE(one.protocol.clear(1, 1), -1);
    QCOMPARE(one.protocol.broadcastPing(100), -1);
    QCOMPARE(one.protocol.bulkRead({{1, 0, 4}}, &results), -1);
    QCOMPARE(one.protocol.bulkWrite("x"), -1);
    QCOMPARE(one.protocol.reservedWrite("x"), -1);
    QCOMPARE(one.protocol.syncWrite(0, 1, "x"), -1);
    QCOMPARE(one.protocol.shufflePing(100), -1);
    QCOMPARE(one.protocol.shuffleId(1, {}, 100, 1), -1);
    QCOMPARE(one.protocol.reservedShuffle(1, {}, 100, 1), -1);
    QCOMPARE(one.protocol.fastBulkRead({{1, 0, 4}}, &results), -1);
    QCOMPARE(one.protocol.auxBackup(1), -1);
    QCOMPARE(one.protocol.auxRestore(1), -1);
    QCOMPARE(one.protocol.readDump(200, 0, 10, 0, &dump), -1);
    QVERIFY(one.pipe.written().isEmpty());

    ProtocolRig<KesProtocol2> two;
    // Watched so the test can show that an unsupported restart does not report a reset either.
    QSignalSpy resets(&two.protocol, &KesProtocol::resetCompleted);
    QCOMPARE(two.protocol.restart(1), -1);
    QCOMPARE(two.protocol.reservedWrite("x"), -1);
    QCOMPARE(two.protocol.reservedShuffle(1, {}, 100, 1), -1);
    QVERIFY(two.pipe.written().isEmpty());
    QCOMPARE(resets.size(), 0);
}

namespace {

// What a reboot or restart put on the line and which completion signals reported it.
struct Completion
{
    int result = -1;
    QByteArray written;
    // Copies of the spies' recorded argument lists, one inner list per emitted signal.
    QList<QList<QVariant>> resets;
    QList<QList<QVariant>> reboots;
};

template <class P> Completion rebootOrRestart(const QString &fixture, const QString &operation)
{
    ProtocolRig<P> rig;
    // The result of add is not checked here. A missing device would show up as a wrong result or
    // wrong bytes in the caller.
    rig.add(fixture, 1);
    QSignalSpy resets(&rig.protocol, &KesProtocol::resetCompleted);
    QSignalSpy reboots(&rig.protocol, &KesProtocol::rebootCompleted);
    // Any operation other than "reboot" runs restart.
    const int result =
        operation == QLatin1String("reboot") ? rig.protocol.reboot(1) : rig.protocol.restart(1);
    // The spies are copied out so the results outlive the rig and the spies.
    return {result, rig.pipe.written(), resets, reboots};
}

} // namespace

void tst_KesProtocolCore::rebootAndRestartSendTheirInstructionAndReportIt_data()
{
    QTest::addColumn<int>("protocol");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QString>("completion");
    QTest::newRow("1.0 reboot is instruction 8")
        << 1 << "reboot" << hex("FF FF 01 02 08 F4") << "rebootCompleted";
    QTest::newRow("2.0 reboot is instruction 8")
        << 2 << "reboot" << hex("FF FF FD 00 01 03 00 08 2F 4E") << "rebootCompleted";
    // Restart is only listed for version 1, because version 2 returns -1 for it (see the
    // unsupported-operations test).
    QTest::newRow("1.0 restart is instruction 7 and completes as a reset")
        << 1 << "restart" << hex("FF FF 01 02 07 F5") << "resetCompleted";
}

void tst_KesProtocolCore::rebootAndRestartSendTheirInstructionAndReportIt()
{
    QFETCH(int, protocol);
    QFETCH(QString, operation);
    QFETCH(QByteArray, request);
    QFETCH(QString, completion);
    const Completion c = protocol == 1 ? rebootOrRestart<KesProtocol1>("sim-kx10.xml", operation)
                                       : rebootOrRestart<KesProtocol2>("sim-kx20.xml", operation);
    QCOMPARE(c.result, 0);
    QCOMPARE(c.written, request);
    // Exactly one of the two signals must fire, chosen by the row's completion column.
    const bool reboot = completion == QLatin1String("rebootCompleted");
    QCOMPARE(c.reboots.size(), reboot ? 1 : 0);
    QCOMPARE(c.resets.size(), reboot ? 0 : 1);
    // result, ID and the status packet's error byte
    const QList<QVariant> args = reboot ? c.reboots.value(0) : c.resets.value(0);
    QCOMPARE(args.at(0).toInt(), 0);
    QCOMPARE(args.at(1).value<uchar>(), uchar(1));
    QCOMPARE(args.at(2).value<uchar>(), uchar(0));
}

void tst_KesProtocolCore::deviceConstantsComeFromSettingsOverDefaults()
{
    kestest::TempHome home;
    const QString path = home.path() + "/constants.ini";
    {
        QSettings s(path, QSettings::IniFormat);
        s.setValue("DeviceFirmware/ClearGuard1", "0x01020304");
        s.setValue("DeviceFirmware/ScrambleKey", "12");
        s.setValue("DeviceFirmware/BackupGuard", "41424344");
        s.setValue("DeviceFirmware/ShuffleIdSelector", "not hex!");
        // The shuffle selector value is not hex, and the scramble addend is negative. Both fields
        // are expected to keep their defaults.
        s.setValue("DeviceFirmware/ScrambleAddend", "-5");
    }
    QSettings s(path, QSettings::IniFormat);
    // d holds the built-in defaults that unset or rejected keys fall back to.
    const kes::DeviceConstants c = kes::deviceConstantsFromSettings(s);
    const kes::DeviceConstants d;
    QCOMPARE(c.clearGuard1, 0x01020304u);
    QCOMPARE(c.clearGuard2, d.clearGuard2);
    QCOMPARE(c.scrambleKey, 12u);
    // Eight hex digits become four bytes, as the expected 'A' to 'D' show.
    QCOMPARE(c.backupGuard, (std::array<uchar, 4>{{'A', 'B', 'C', 'D'}}));
    QCOMPARE(c.shuffleIdSelector, d.shuffleIdSelector);
    QCOMPARE(c.scrambleAddend, d.scrambleAddend);
    // Reading from settings leaves the process-wide constants at their defaults.
    QVERIFY(kes::deviceConstants() == d);
}

QTEST_GUILESS_MAIN(tst_KesProtocolCore)
#include "tst_kesprotocolcore.moc"
