#include "comm/kesport.h"
#include "comm/kesprotocol1.h"
#include "comm/kesprotocol2.h"
#include "comm/modbuscrc.h"
#include "support/simbus.h"
#include "support/simdevice.h"
#include "support/simptyendpoint.h"
#include "support/simrelaydevices.h"
#include "support/temphome.h"
#include "support/transporttimers.h"

#include <QSignalSpy>
#include <QTest>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

using kestest::SimBus;
using kestest::SimDevice;

namespace {

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

int countRequests(SimBus &bus, const QByteArray &prefix)
{
    int n = 0;
    for (const QByteArray &request : bus.requests())
        n += request.startsWith(prefix) ? 1 : 0;
    return n;
}

} // namespace

// The serial transport against the simulated bus on the far end of a pseudo-terminal pair.
class tst_KesPort : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void connectDeviceOpensAndPings();
    void connectDevicePingsTwiceThenGivesUp();
    void reconnectReportsLossThenConnection();
    void openOfMissingPortFails();
    void portAtWrongRateHearsNothing();
    void refreshAndGraphReadsReturnTheTable();
    void refreshReadLongerThanTableIsNotAnOverflow();
    void lateReplyIsNeverTakenForALaterRead_data();
    void lateReplyIsNeverTakenForALaterRead();
    void shortReplyLeavesTheBufferAlone_data();
    void shortReplyLeavesTheBufferAlone();
    void periodicRefreshMeasuresCycleTime();
    void setBaudrateIsUndoneByNextRefresh();
    void boardModeWritesBusRateCode_data();
    void boardModeWritesBusRateCode();
    void boardRefusingRateFailsOpenAndKeepsPort();
    void multiGraphReadCollectsEveryDevice();
    void writeRawReportsSentPacket();
    void packetWrittenRightBeforeCloseStillGoesOut_data();
    void packetWrittenRightBeforeCloseStillGoesOut();
    void modbusMonitorFramesIncomingBytes_data();
    void modbusMonitorFramesIncomingBytes();
    void modbusFrameEndsWithinTheLongestFrame_data();
    void modbusFrameEndsWithinTheLongestFrame();
    void replaySendsOnlyRecordedInstructions();
    void replayOfEmptyListStopsAtFirstTick();
    void closeOfClosedPortStopsReplayOnly();
    void farEndClosingEndsInDisconnectedState();

private:
    void makeBus();
    // A device of the protocol on the bus: the protocol 2.0 device at ID 1, or a protocol 1.0
    // one added at ID 2; the port is opened and speaks that protocol.
    int openTo(const QString &protocol);
    std::unique_ptr<kestest::TempHome> m_home;
    std::unique_ptr<SimBus> m_bus;
    std::unique_ptr<kestest::SimPtyEndpoint> m_endpoint;
    std::unique_ptr<KesPort> m_port;
    SimDevice *m_kx20 = nullptr;
};

void tst_KesPort::init()
{
    m_home = std::make_unique<kestest::TempHome>();
    m_bus = std::make_unique<SimBus>();
    m_kx20 = m_bus->addDevice(SimBus::fixture("sim-kx20.xml"), 1);
    QVERIFY(m_kx20);
    m_endpoint = std::make_unique<kestest::SimPtyEndpoint>(m_bus.get());
    QVERIFY(m_endpoint->isValid());
    m_port = std::make_unique<KesPort>();
    m_port->setParameter(KesComm::PortName, m_endpoint->portName());
    m_port->setParameter(KesComm::BaudRate, 57600);
    // Generous reply windows: the suite runs in parallel under the sanitizers.
    m_port->setNetworkDelay(200);
}

void tst_KesPort::cleanup()
{
    m_port.reset();
    m_endpoint.reset();
    m_bus.reset();
    m_home.reset();
}

void tst_KesPort::connectDeviceOpensAndPings()
{
    QSignalSpy opened(m_port.get(), &KesComm::openSucceed);
    QSignalSpy state(m_port.get(), &KesComm::stateChanged);
    QVERIFY(m_port->connectDevice(1));
    QCOMPARE(opened.count(), 1);
    QCOMPARE(state.count(), 1);
    QCOMPARE(state.at(0).at(0).value<KesComm::State>(), KesComm::Connected);
    QVERIFY(m_port->isOpen());
    QCOMPARE(m_endpoint->hostBaudrate(), 57600);
    m_endpoint->withBus(
        [](SimBus &bus) { QCOMPARE(countRequests(bus, hex("FFFFFD0001030001194E")), 1); });
}

void tst_KesPort::connectDevicePingsTwiceThenGivesUp()
{
    QSignalSpy state(m_port.get(), &KesComm::stateChanged);
    QSignalSpy closed(m_port.get(), &KesComm::closed);
    const QByteArray ping7 = hex("FFFFFD00070300");
    QList<QPair<int, int>> pauses; // length, pings sent before it
    m_port->setPause([&](int ms) {
        pauses.append(
            {ms, m_endpoint->withBus([&](SimBus &bus) { return countRequests(bus, ping7); })});
    });
    QVERIFY(!m_port->connectKes(7));
    // The fresh port settles before the first ping, and the retry waits before the second.
    QCOMPARE(pauses, (QList<QPair<int, int>>{{100, 0}, {100, 1}}));
    QCOMPARE(state.count(), 0); // never connected: nothing to report
    QCOMPARE(closed.count(), 1);
    QVERIFY(!m_port->isOpen());
    m_endpoint->withBus(
        [](SimBus &bus) { QCOMPARE(countRequests(bus, hex("FFFFFD00070300")), 2); });
}

void tst_KesPort::reconnectReportsLossThenConnection()
{
    QVERIFY(m_port->connectDevice(1));
    QSignalSpy state(m_port.get(), &KesComm::stateChanged);
    QVERIFY(m_port->connectDevice(1));
    QCOMPARE(state.count(), 2);
    QCOMPARE(state.at(0).at(0).value<KesComm::State>(), KesComm::Disconnected);
    QCOMPARE(state.at(1).at(0).value<KesComm::State>(), KesComm::Connected);
}

void tst_KesPort::openOfMissingPortFails()
{
    QSignalSpy failed(m_port.get(), &KesComm::openFailed);
    QSignalSpy opened(m_port.get(), &KesComm::openSucceed);
    QVERIFY(!m_port->open(QStringLiteral("/dev/no-such-port"), 57600));
    QCOMPARE(failed.count(), 1);
    QCOMPARE(failed.at(0).at(0).toString(), QStringLiteral("/dev/no-such-port"));
    QCOMPARE(opened.count(), 0);
    m_port->setParameter(KesComm::PortName, QStringLiteral("/dev/no-such-port"));
    QSignalSpy update(m_port.get(), &KesComm::updateCompleted);
    QCOMPARE(m_port->updateRead(1, 10), int(kes::ResultPortNotOpen));
    QCOMPARE(update.count(), 0);
}

void tst_KesPort::portAtWrongRateHearsNothing()
{
    m_port->setParameter(KesComm::BaudRate, 115200);
    QVERIFY(!m_port->connectDevice(1));
    QCOMPARE(m_endpoint->hostBaudrate(), 115200);
    QVERIFY(m_endpoint->ignoredBytes() == 0); // the bus got them, but the device listens at 57600
}

void tst_KesPort::refreshAndGraphReadsReturnTheTable()
{
    QVERIFY(m_port->connectDevice(1));
    const QByteArray table =
        m_endpoint->withBus([](SimBus &bus) { return bus.device(1)->table(); });
    // Graph time runs on the transport's monotonic clock, never on the time of day.
    m_port->setClock([] { return qint64(4242); });
    QSignalSpy update(m_port.get(), &KesComm::updateCompleted);
    QSignalSpy graph(m_port.get(), &KesComm::graphReadCompleted);
    QCOMPARE(m_port->updateRead(1, ushort(table.size())), 0);
    QCOMPARE(m_port->graphRead(1, 116, 4), 0);
    QCOMPARE(update.count(), 1);
    QCOMPARE(update.at(0).at(3).toByteArray(), table);
    QCOMPARE(graph.count(), 1);
    QCOMPARE(graph.at(0).at(4).toByteArray(), table.mid(116, 4));
    QCOMPARE(update.at(0).at(5).toLongLong(), 4242LL);
    QCOMPARE(graph.at(0).at(6).toLongLong(), 4242LL);
}

void tst_KesPort::refreshReadLongerThanTableIsNotAnOverflow()
{
    // A description may describe a table far longer than any fixed buffer.
    QVERIFY(m_port->connectDevice(1));
    QSignalSpy update(m_port.get(), &KesComm::updateCompleted);
    const ushort length = 5000;
    m_port->updateRead(1, length);
    QCOMPARE(update.count(), 1);
    QCOMPARE(update.at(0).at(3).toByteArray().size(), int(length));
}

int tst_KesPort::openTo(const QString &protocol)
{
    const int id = protocol == QLatin1String("1.0") ? 2 : 1;
    if (id == 2)
        m_endpoint->withBus([](SimBus &bus) { bus.addDevice(SimBus::fixture("sim-kx10.xml"), 2); });
    if (!m_port->open(m_endpoint->portName(), 57600))
        return -1;
    m_port->setProtocolVersion(kes::protocolOf(protocol));
    return id;
}

namespace {

quint32 valueOf(const QByteArray &bytes)
{
    quint32 v = 0;
    for (int i = bytes.size() - 1; i >= 0; --i)
        v = (v << 8) | uchar(bytes[i]);
    return v;
}

} // namespace

void tst_KesPort::lateReplyIsNeverTakenForALaterRead_data()
{
    QTest::addColumn<QString>("protocol");
    QTest::addColumn<int>("nextLength"); // of the read that follows the late reply
    for (const char *protocol : {"1.0", "2.0"}) {
        QTest::addRow("%s, next read as long", protocol) << QString::fromLatin1(protocol) << 4;
        QTest::addRow("%s, next read shorter", protocol) << QString::fromLatin1(protocol) << 2;
    }
}

// The device answers one read after its window has closed, and answers the next requests only
// after that. Each later read returns its own value or fails; none returns the late bytes, and
// the answers do not shift by one.
void tst_KesPort::lateReplyIsNeverTakenForALaterRead()
{
    QFETCH(QString, protocol);
    QFETCH(int, nextLength);
    const int id = openTo(protocol);
    QVERIFY(id > 0);
    // A settling time far above the lateness, so that a loaded machine cannot outrun it.
    m_port->protocol1()->setLateReplyGraceMs(3000);
    m_port->protocol2()->setLateReplyGraceMs(3000);
    const int header = protocol == QLatin1String("1.0") ? 6 : 11;
    const int windowMs = m_port->currentProtocol()->packetTimeout(header + 4);
    m_endpoint->withBus([&](SimBus &bus) {
        SimDevice *d = bus.device(id);
        d->setValue(20, 4, 703710);
        d->setValue(24, 4, 1060);
        d->setValue(28, 4, 0x1234567);
        d->faults().lateReplyUs = (windowMs + 40) * 1000;
    });

    QByteArray bytes(4, char(0xEE));
    uchar error = 0;
    auto read = [&](ushort address, ushort length) {
        bytes.fill(char(0xEE));
        return m_port->read(uchar(id), address, length, reinterpret_cast<uchar *>(bytes.data()),
                            &error);
    };
    // A busy test thread may still see the late reply in its own window: then it is the answer.
    const int first = read(20, 4);
    QVERIFY2(first == kes::ResultTimeout || (first == 0 && valueOf(bytes) == 703710),
             qPrintable(QString::number(first)));
    const int next = read(24, ushort(nextLength));
    if (next == 0)
        QCOMPARE(valueOf(bytes.left(nextLength)), 1060u);
    else
        QCOMPARE(bytes, QByteArray(4, char(0xEE)));
    QCOMPARE(read(28, 4), 0);
    QCOMPARE(valueOf(bytes), 0x1234567u);
}

void tst_KesPort::shortReplyLeavesTheBufferAlone_data()
{
    QTest::addColumn<QString>("protocol");
    QTest::addColumn<bool>("errorOnly"); // else two of the four data bytes
    QTest::addColumn<int>("error");
    QTest::addColumn<int>("result");
    QTest::newRow("2.0, two of four bytes") << "2.0" << false << 0 << int(kes::ResultShortReply);
    QTest::newRow("2.0, refused: error status without data") << "2.0" << true << 0x04 << 0;
    QTest::newRow("1.0, two of four bytes") << "1.0" << false << 0 << int(kes::ResultShortReply);
    QTest::newRow("1.0, refused: error status without data") << "1.0" << true << 0x08 << 0;
}

// A reply with fewer bytes than asked gives no values: a failure when it is merely short, the
// device's answer when its error byte says it refused the read.
void tst_KesPort::shortReplyLeavesTheBufferAlone()
{
    QFETCH(QString, protocol);
    QFETCH(bool, errorOnly);
    QFETCH(int, error);
    QFETCH(int, result);
    const int id = openTo(protocol);
    QVERIFY(id > 0);
    m_endpoint->withBus([&](SimBus &bus) {
        SimDevice *d = bus.device(id);
        d->setValue(20, 4, 703710);
        d->faults().forcedError = errorOnly ? error : -1;
        d->faults().errorWithoutData = errorOnly;
        d->faults().shortReplyData = errorOnly ? -1 : 2;
    });
    QByteArray bytes(4, char(0xEE));
    uchar reported = 0;
    QCOMPARE(m_port->read(uchar(id), 20, 4, reinterpret_cast<uchar *>(bytes.data()), &reported),
             result);
    QCOMPARE(bytes, QByteArray(4, char(0xEE)));
    QCOMPARE(int(reported), error);
    // The blocking single-item read keeps the caller's value too.
    int value = -5;
    reported = 0;
    QCOMPARE(m_port->read4Byte(uchar(id), 20, value, reported), result);
    QCOMPARE(value, -5);

    // the device answers whole again: so does the read
    m_endpoint->withBus([&](SimBus &bus) { bus.device(id)->faults() = kestest::SimFaults(); });
    QCOMPARE(m_port->read(uchar(id), 20, 4, reinterpret_cast<uchar *>(bytes.data()), &reported), 0);
    QCOMPARE(valueOf(bytes), 703710u);
}

void tst_KesPort::periodicRefreshMeasuresCycleTime()
{
    QVERIFY(m_port->connectDevice(1));
    QSignalSpy update(m_port.get(), &KesComm::updateCompleted);
    m_port->startUpdate(1, 64, 20);
    QTRY_VERIFY_WITH_TIMEOUT(update.count() >= 5, 5000);
    m_port->stopUpdate();
    QVERIFY(m_port->meanCycleTime() > 0.0);
    QCOMPARE(update.at(0).at(0).toInt(), 0);
}

void tst_KesPort::setBaudrateIsUndoneByNextRefresh()
{
    QVERIFY(m_port->open(m_endpoint->portName(), 57600));
    QVERIFY(m_port->setBaudrate(115200));
    QCOMPARE(m_port->serialPort()->baudRate(), 115200);
    QCOMPARE(m_port->baudrate(), 57600); // the stored rate is untouched
    QCOMPARE(m_port->updateRead(1, 16), 0);
    QCOMPARE(m_port->serialPort()->baudRate(), 57600);
}

void tst_KesPort::boardModeWritesBusRateCode_data()
{
    QTest::addColumn<int>("baud");
    QTest::addColumn<int>("code");
    QTest::newRow("1000000") << 1000000 << 3;
    QTest::newRow("115200") << 115200 << 2;
    QTest::newRow("not in the map") << 250000 << 0;
}

void tst_KesPort::boardModeWritesBusRateCode()
{
    QFETCH(int, baud);
    QFETCH(int, code);
    SimDevice *board = m_endpoint->withBus(
        [](SimBus &bus) { return bus.addDevice(kestest::simControllerBoardDescription(), 200); });
    m_endpoint->setControllerBoard(board);
    m_port->setControllerBridge(400);
    m_port->setNetworkDelay(0); // the board's floor alone
    m_port->setProtocolVersion(kes::Protocol::Version1);
    QSignalSpy opened(m_port.get(), &KesComm::openSucceed);
    // The board's answer has the product's 200 ms window, which a busy machine can miss now
    // and then; a failed open leaves nothing behind, so it is tried again.
    bool open = false;
    for (int attempt = 0; attempt < 5 && !open; ++attempt)
        open = m_port->open(m_endpoint->portName(), baud);
    QVERIFY(open);
    QCOMPARE(opened.count(), 1);
    QCOMPARE(m_port->serialPort()->baudRate(), 57600);
    QCOMPARE(m_endpoint->hostBaudrate(), 57600);
    QCOMPARE(m_port->protocolVersion(), kes::Protocol::Version1);
    QCOMPARE(m_port->currentProtocol()->latency(), 200);
    QCOMPARE(m_port->currentProtocol()->baudrate(), baud);
    m_endpoint->withBus([&](SimBus &bus) { QCOMPARE(int(bus.device(200)->value(12, 1)), code); });
}

void tst_KesPort::boardRefusingRateFailsOpenAndKeepsPort()
{
    SimDevice *board = m_endpoint->withBus([](SimBus &bus) {
        SimDevice *d = bus.addDevice(kestest::simControllerBoardDescription(), 200);
        d->faults().forcedError = 7;
        return d;
    });
    m_endpoint->setControllerBoard(board);
    m_port->setControllerBridge(400);
    QSignalSpy failed(m_port.get(), &KesComm::openFailed);
    QVERIFY(!m_port->open(m_endpoint->portName(), 1000000));
    QCOMPARE(failed.count(), 1);
    QVERIFY(m_port->isOpen());
    QVERIFY(!m_port->setBaudrate(1000000));
}

void tst_KesPort::multiGraphReadCollectsEveryDevice()
{
    m_endpoint->withBus([](SimBus &bus) { bus.addDevice(SimBus::fixture("sim-kx20.xml"), 3); });
    QVERIFY(m_port->connectDevice(1));
    kes::MultiGraphReadParams params;
    params.insert(3, {3, 116, 0, 4});
    params.insert(1, {1, 132, 0, 4});
    m_port->startMultiGraph(params, 1000, false);
    m_port->stopMultiGraph();
    QSignalSpy done(m_port.get(), &KesComm::multiGraphReadCompleted);
    QCOMPARE(m_port->multiGraphRead({}), 0);
    QCOMPARE(done.count(), 1);
    const auto results = done.at(0).at(1).value<kes::MultiGraphReadResults>();
    QCOMPARE(results.size(), 2);
    QCOMPARE(results.at(0).id, quint8(1));
    QCOMPARE(results.at(1).id, quint8(3));
    QCOMPARE(results.at(1).data, hex("00080000")); // goal position 2048
}

void tst_KesPort::writeRawReportsSentPacket()
{
    QVERIFY(m_port->open(m_endpoint->portName(), 57600));
    QSignalSpy packets(m_port.get(), &KesComm::outputPacket);
    const QByteArray ping = hex("FFFFFD0001030001194E");
    QCOMPARE(m_port->writeRaw(ping), 0);
    QCOMPARE(packets.count(), 1);
    const auto item = packets.at(0).at(0).value<KesProtocol::PacketItem>();
    QCOMPARE(item.direction, 0);
    QCOMPARE(item.packet, ping);
    QCOMPARE(item.version, kes::Protocol::Version2);
    QTRY_VERIFY(m_endpoint->withBus([&](SimBus &bus) { return countRequests(bus, ping) == 1; }));
}

void tst_KesPort::packetWrittenRightBeforeCloseStillGoesOut_data()
{
    QTest::addColumn<bool>("reopen");
    QTest::newRow("closed") << false;
    QTest::newRow("closed and opened again at another rate") << true;
}

// A line whose far end has read nothing yet: the bytes stay queued in the terminal, as on a slow
// line. Closing the port (or opening it again at another rate, as a scan and a rate change do)
// drops what came in, never what the program sent.
void tst_KesPort::packetWrittenRightBeforeCloseStillGoesOut()
{
    QFETCH(bool, reopen);
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    QVERIFY(master >= 0);
    QVERIFY(::grantpt(master) == 0 && ::unlockpt(master) == 0);
    const QString line = QString::fromLocal8Bit(::ptsname(master));
    // held open here too, so the port's close is not the line's hang-up
    const int held = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
    QVERIFY(held >= 0);

    KesPort port;
    QVERIFY(port.open(line, 57600));
    const QByteArray ping = hex("FFFFFD0001030001194E");
    QCOMPARE(port.writeRaw(ping), 0);
    if (reopen)
        QVERIFY(port.setBaudrate(1000000));
    port.close();

    QByteArray heard;
    char buffer[64];
    pollfd ready{master, POLLIN, 0};
    while (heard.size() < ping.size() && ::poll(&ready, 1, 10000) > 0) {
        const ssize_t n = ::read(master, buffer, sizeof buffer);
        if (n <= 0)
            break;
        heard.append(buffer, int(n));
    }
    ::close(held);
    ::close(master);
    QCOMPARE(heard, ping);
}

void tst_KesPort::modbusMonitorFramesIncomingBytes_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QList<QByteArray>>("frames");
    QTest::newRow("read reply") << hex("010302000A3843")
                                << QList<QByteArray>{hex("010302000A3843")};
    // A five-byte exception reply is a whole frame on its own.
    QTest::newRow("exception reply") << hex("018302C0F1") << QList<QByteArray>{hex("018302C0F1")};
    QTest::newRow("two frames") << hex("010302000A3843018302C0F1")
                                << QList<QByteArray>{hex("010302000A3843"), hex("018302C0F1")};
}

void tst_KesPort::modbusMonitorFramesIncomingBytes()
{
    QFETCH(QByteArray, line);
    QFETCH(QList<QByteArray>, frames);
    QVERIFY(m_port->open(m_endpoint->portName(), 57600));
    m_port->setProtocolVersion(kes::Protocol::Modbus);
    QSignalSpy packets(m_port.get(), &KesComm::outputPacket);
    m_endpoint->inject(line);
    QTRY_COMPARE(packets.count(), frames.size());
    for (int i = 0; i < frames.size(); ++i) {
        const auto item = packets.at(i).at(0).value<KesProtocol::PacketItem>();
        QCOMPARE(item.packet, frames.at(i));
        QCOMPARE(item.direction, 1);
        QCOMPARE(item.version, kes::Protocol::Modbus);
    }
}

void tst_KesPort::modbusFrameEndsWithinTheLongestFrame_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("length");
    // n bytes of a pattern whose own CRC follows them, then more of the pattern
    auto pattern = [](int n) {
        QByteArray bytes;
        for (int i = 0; i < n; ++i)
            bytes.append(char(0x10 + (i * 37) % 200));
        kes::appendModbusCrc(bytes);
        return bytes + QByteArray(8, char(0x55));
    };
    QTest::newRow("exception reply") << hex("018302C0F1") << 5;
    QTest::newRow("the longest frame") << pattern(254) << 256;
    QTest::newRow("a matching CRC past the longest frame") << pattern(298) << 0;
    QTest::newRow("shorter than a frame") << hex("0183C0F1") << 0;
}

// The frame monitor cuts a frame where a CRC matches the bytes before it; no real frame is
// longer than 256 bytes, so a match further on frames nothing.
void tst_KesPort::modbusFrameEndsWithinTheLongestFrame()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, length);
    QCOMPARE(kes::modbusFrameLength(bytes), length);
}

void tst_KesPort::replaySendsOnlyRecordedInstructions()
{
    QVERIFY(m_port->open(m_endpoint->portName(), 57600));
    auto packet = [](int direction, const char *version, const char *bytes, qint64 tick) {
        KesProtocol::PacketItem item;
        item.tick = tick;
        item.direction = direction;
        item.version = kes::protocolOf(QString::fromLatin1(version));
        item.packet = QByteArray::fromHex(bytes);
        return item;
    };
    const QVector<KesProtocol::PacketItem> list = {
        packet(0, "2.0", "FFFFFD0001030001194E", 1000),         // ping: sent again
        packet(1, "2.0", "FFFFFD0001070055003408002DA1", 1002), // a status packet
        packet(1, "2.0", "FFFFFD0001060003400001DB66", 1003),   // another master's write
        packet(0, "MODBUS", "010300000001840A", 1004),          // Modbus: not replayed
        packet(1, "1.0", "FFFF01020000FC", 1005),               // a clean 1.0 status
        packet(0, "2.0", "FFFF", 1006),                         // too short
    };
    m_port->setPlayList(list);
    QSignalSpy index(m_port.get(), &KesPort::playIndexChanged);
    QSignalSpy stopped(m_port.get(), &KesPort::playStopped);
    m_port->startPlay();
    QVERIFY(m_port->isPlaying());
    QTRY_COMPARE(stopped.count(), 1);
    QVERIFY(!m_port->isPlaying());
    QCOMPARE(index.count(), 1);
    QCOMPARE(index.at(0).at(0).toInt(), 0);
    QTRY_VERIFY(m_endpoint->withBus([](SimBus &bus) { return bus.requests().size() == 1; }));
    m_endpoint->withBus([](SimBus &bus) {
        QCOMPARE(bus.requests().at(0), hex("FFFFFD0001030001194E"));
        QCOMPARE(bus.device(1)->value(64, 1), 0u); // the recorded write never reached it
    });
}

void tst_KesPort::replayOfEmptyListStopsAtFirstTick()
{
    QSignalSpy stopped(m_port.get(), &KesPort::playStopped);
    m_port->startPlay();
    QVERIFY(stopped.wait(1000));
    QVERIFY(!m_port->isPlaying());
}

void tst_KesPort::closeOfClosedPortStopsReplayOnly()
{
    QSignalSpy stopped(m_port.get(), &KesPort::playStopped);
    QSignalSpy closed(m_port.get(), &KesComm::closed);
    m_port->close();
    QCOMPARE(stopped.count(), 1);
    QCOMPARE(closed.count(), 0);
}

void tst_KesPort::farEndClosingEndsInDisconnectedState()
{
    QVERIFY(m_port->connectDevice(1));
    QSignalSpy state(m_port.get(), &KesComm::stateChanged);
    QSignalSpy closed(m_port.get(), &KesComm::closed);
    QSignalSpy update(m_port.get(), &KesComm::updateCompleted);
    m_port->startUpdate(1, 32, 20);
    QTRY_VERIFY(update.count() >= 1);
    m_endpoint->closeMaster();
    QTRY_COMPARE_WITH_TIMEOUT(state.count(), 1, 5000);
    QCOMPARE(state.at(0).at(0).value<KesComm::State>(), KesComm::Disconnected);
    QTRY_VERIFY(!m_port->isOpen());
    // The worker's event loop is free again: no flood of errors, and with every timer stopped
    // no more reads.
    QCoreApplication::processEvents();
    QVERIFY(kestest::transportTimersStopped(*m_port));
    QCOMPARE(state.count(), 1);
    QCOMPARE(closed.count(), 0);
}

QTEST_GUILESS_MAIN(tst_KesPort)
#include "tst_kesport.moc"
