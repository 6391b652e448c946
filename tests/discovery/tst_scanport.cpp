/*
 * Drives the ScanPort worker against simulated buses reached over pseudo-terminals, and checks
 * what it reports: deviceFound records, the running count in progress, openFailed and finished.
 * Each test fills m_bus with simulated devices, calls startBus to create the endpoint, then calls
 * start. start returns only once the scan is over, so the spies can be read right away. The static
 * progressTotal and broadcastTimeout are checked on their own from data tables. The steps and
 * devices helpers turn spied signal arguments into comparable values, and pingedIds reads back the
 * requests the bus received.
 */
#include "devmodel/constants.h"
#include "devmodel/metatypes.h"
#include "discovery/scanport.h"
#include "scanoption.h"
#include "support/ptybus.h"
#include "support/simbus.h"
#include "support/simptyendpoint.h"
#include "support/temphome.h"

#include <QSignalSpy>
#include <QTest>

using kestest::scanOption;
using kestest::scanReplyWindowMs;
using kestest::SimBus;
using kestest::SimDevice;
using kestest::SimPtyEndpoint;

namespace {

// A broadcast ping's collection where the simulated devices answer at once.
constexpr int shortBroadcastMs = 500;
// A device this late has missed the product's reply window, not the one a test's scan gives.
constexpr int lateReplyMs = 200;

// One progress report of the worker.
struct Step
{
    QString version;
    int baudrate;
    int id;
    int count;
    // Field-by-field equality lets QCOMPARE check a whole QVector<Step> against an expected trace
    // at once.
    bool operator==(const Step &o) const
    {
        return version == o.version && baudrate == o.baudrate && id == o.id && count == o.count;
    }
};

// Reads each progress emission as version, port, baudrate, ID and count, and keeps all but the
// port (argument 1), which tests compare on their own; the ID travels as a uchar and is widened to
// int.
QVector<Step> steps(const QSignalSpy &spy)
{
    QVector<Step> list;
    for (const QList<QVariant> &args : spy)
        list.append({args.at(0).toString(), args.at(2).toInt(), int(args.at(3).value<uchar>()),
                     args.at(4).toInt()});
    return list;
}

// Takes the kes::DeviceInfo carried as the first argument of each deviceFound emission, in
// emission order, so tests can index records by the order the scan found them.
QVector<kes::DeviceInfo> devices(const QSignalSpy &spy)
{
    QVector<kes::DeviceInfo> list;
    for (const QList<QVariant> &args : spy)
        list.append(args.at(0).value<kes::DeviceInfo>());
    return list;
}

} // namespace

class tst_ScanPort : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { kes::registerMetaTypes(); }
    void init();
    void cleanup();

    void progressTotalCountsEveryStep_data();
    void progressTotalCountsEveryStep();
    void broadcastTimeoutDependsOnBaudrate_data();
    void broadcastTimeoutDependsOnBaudrate();

    void pingScanFindsDevicesOfBothProtocols();
    void progressCountsEveryIdOfEveryStage();
    void unopenablePortFailsOncePerBaudrate();
    void stopEndsScanAfterCurrentPing();
    void controllerBoardIsListedAndScannedBehind_data();
    void controllerBoardIsListedAndScannedBehind();
    void emptyBusHearsTheProbeThenOnePingPerId_data();
    void emptyBusHearsTheProbeThenOnePingPerId();
    void broadcastModeSweepsEveryBaudrate();
    void progressExampleOfProtocolOneAndModbus();
    void modbusScanSkipsIdZeroAndDropsExceptions_data();
    void modbusScanSkipsIdZeroAndDropsExceptions();
    void lateReplyIsTakenWithinTheGivenReplyWindow_data();
    void lateReplyIsTakenWithinTheGivenReplyWindow();

private:
    void startBus();
    QString port() const { return m_endpoint->portName(); }
    // The IDs of the protocol 2.0 pings the bus has seen, in order.
    QList<int> pingedIds()
    {
        // Reads the bus under the endpoint's access. It keeps only requests longer than seven
        // bytes whose bytes 0, 2 and 7 match the fixed values, and takes byte 4 as the ID; the
        // probe's pings pass this filter too, as the empty-bus table expects.
        return m_endpoint->withBus([](SimBus &bus) {
            QList<int> ids;
            for (const QByteArray &r : bus.requests())
                if (r.size() > 7 && uchar(r[0]) == 0xFF && uchar(r[2]) == 0xFD && r[7] == 0x01)
                    ids << uchar(r[4]);
            return ids;
        });
    }

    std::unique_ptr<kestest::TempHome> m_home;
    std::unique_ptr<SimBus> m_bus;
    std::unique_ptr<SimPtyEndpoint> m_endpoint;
};

// Each test gets a fresh home and an empty bus; the endpoint is left to startBus so that devices
// can be added to the bus first.
void tst_ScanPort::init()
{
    m_home = std::make_unique<kestest::TempHome>();
    m_bus = std::make_unique<SimBus>();
}

void tst_ScanPort::startBus()
{
    // Tests add every device before calling this; a QVERIFY failure records the failure and
    // returns from this helper only.
    m_endpoint = std::make_unique<SimPtyEndpoint>(m_bus.get());
    QVERIFY(m_endpoint->isValid());
}

void tst_ScanPort::cleanup()
{
    // The endpoint was built from a raw pointer to m_bus, so it is destroyed before the bus; for
    // tests that never called startBus this resets an empty pointer.
    m_endpoint.reset();
    m_bus.reset();
    m_home.reset();
}

void tst_ScanPort::progressTotalCountsEveryStep_data()
{
    QTest::addColumn<int>("ports");
    QTest::addColumn<int>("baudrates");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<int>("protocols");
    QTest::addColumn<bool>("broadcast");
    QTest::addColumn<int>("total");
    // 1 port × 2 rates × 253 IDs (0..252) × 2 protocols = 1012; the next row gives 1 × 2 × 3 IDs ×
    // 2 = 12.
    QTest::newRow("two protocols, whole range") << 1 << 2 << 0 << 252 << 2 << false << 1012;
    QTest::newRow("1.0 and Modbus, IDs 1..3") << 1 << 2 << 1 << 3 << 2 << false << 12;
    // In broadcast mode the given rate and ID range give way to all eight rates of kes::baudRates
    // and all 253 IDs: 2 ports × 8 × 253 × 1 protocol = 4048.
    QTest::newRow("broadcast ignores bauds and range") << 2 << 1 << 1 << 3 << 1 << true << 4048;
    // An end ID below the start yields a total of zero, not a negative count.
    QTest::newRow("inverted range") << 1 << 1 << 5 << 4 << 1 << false << 0;
}

void tst_ScanPort::progressTotalCountsEveryStep()
{
    QFETCH(int, ports);
    QFETCH(int, baudrates);
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(int, protocols);
    QFETCH(bool, broadcast);
    QFETCH(int, total);
    // The option takes the first `protocols` names, `ports` port names and `baudrates` rates of
    // the fixed lists.
    const kes::ScanOption option = scanOption(QStringList{"1.0", "2.0", "MODBUS"}.mid(0, protocols),
                                              QStringList{"COM1", "COM2", "COM3"}.mid(0, ports),
                                              kes::baudRates.mid(0, baudrates), first, last);
    QCOMPARE(ScanPort::progressTotal(option, broadcast), total);
}

void tst_ScanPort::broadcastTimeoutDependsOnBaudrate_data()
{
    QTest::addColumn<int>("baudrate");
    QTest::addColumn<int>("timeout");
    // Only these points are pinned: 9600 bps waits 5000 ms, while 57600 and the top rate both wait
    // 3000 ms.
    QTest::newRow("9600") << 9600 << 5000;
    QTest::newRow("57600") << 57600 << 3000;
    QTest::newRow("4500000") << 4500000 << 3000;
}

void tst_ScanPort::broadcastTimeoutDependsOnBaudrate()
{
    QFETCH(int, baudrate);
    QFETCH(int, timeout);
    QCOMPARE(ScanPort::broadcastTimeout(baudrate), timeout);
}

void tst_ScanPort::pingScanFindsDevicesOfBothProtocols()
{
    // Two devices answer at 57600 and one runs at another rate, so exactly two records are
    // expected; the arvo at ID 2 comes first because the 1.0 stage runs before 2.0.
    SimDevice *arvo = m_bus->addDevice(kestest::deviceDescription("arvo_a10.xml"), 2);
    arvo->setItemValue("Baud Rate (Bus)", 34); // 57600 bps
    arvo->faults().forcedError = 0x20;         // answers with an overload bit set
    SimDevice *brisk = m_bus->addDevice(kestest::deviceDescription("brisk_b20.xml"), 4);
    SimDevice *fast = m_bus->addDevice(kestest::deviceDescription("brisk_b20.xml"), 1);
    fast->setItemValue("Baud Rate (Bus)", 3); // 1 Mbps: not at the scanned rate
    startBus();

    ScanPort worker;
    QSignalSpy found(&worker, &ScanPort::deviceFound);
    QSignalSpy finished(&worker, &ScanPort::finished);
    // The longer window lets simulated replies arrive in time on a loaded machine.
    worker.setReplyWindowMs(scanReplyWindowMs);
    worker.start(scanOption({"1.0", "2.0"}, {port()}, {57600}, 0, 5), 0, false);
    QCOMPARE(finished.count(), 1);

    const QVector<kes::DeviceInfo> list = devices(found);
    QCOMPARE(list.size(), 2);
    const kes::DeviceInfo &one = list.at(0);
    QCOMPARE(one.connectionType, 0);
    QCOMPARE(one.portName, port());
    QCOMPARE(one.baudRate, 57600);
    QCOMPARE(one.id, 2);
    QCOMPARE(one.modelNumber, quint16(1110));
    // The expected firmware is read back from the simulated device itself, at a place that differs
    // between the two descriptions, rather than being fixed in the test.
    QCOMPARE(one.firmwareVersion, quint8(arvo->value(2, 1)));
    QCOMPARE(one.protocolVersion, kes::Protocol::Version1);
    // A device found directly on the port carries no bridge model.
    QCOMPARE(one.bridgeModelNumber, 0);
    const kes::DeviceInfo &two = list.at(1);
    QCOMPARE(two.id, 4);
    QCOMPARE(two.modelNumber, quint16(2120));
    QCOMPARE(two.firmwareVersion, quint8(brisk->value(6, 1)));
    QCOMPARE(two.protocolVersion, kes::Protocol::Version2);
}

void tst_ScanPort::progressCountsEveryIdOfEveryStage()
{
    startBus();
    ScanPort worker;
    QSignalSpy progress(&worker, &ScanPort::progress);
    QSignalSpy failed(&worker, &ScanPort::openFailed);
    worker.start(scanOption({"2.0", "1.0"}, {port()}, {57600, 1000000}, 1, 3), 0, false);
    QVERIFY(failed.isEmpty());
    // Stages run 1.0 then 2.0 whatever the list's order; the version text follows the stage.
    const QString v1 = "Protocol 1.0", v2 = "Protocol 2.0";
    // The count runs on across rates: each rate adds 3 IDs × 2 stages = 6, so the 1000000 pass
    // goes from 7 to 12.
    const QVector<Step> expected = {
        {v1, 57600, 1, 1},   {v1, 57600, 2, 2},    {v1, 57600, 3, 3},    {v2, 57600, 1, 4},
        {v2, 57600, 2, 5},   {v2, 57600, 3, 6},    {v1, 1000000, 1, 7},  {v1, 1000000, 2, 8},
        {v1, 1000000, 3, 9}, {v2, 1000000, 1, 10}, {v2, 1000000, 2, 11}, {v2, 1000000, 3, 12}};
    QCOMPARE(steps(progress), expected);
    for (const QList<QVariant> &args : progress)
        QCOMPARE(args.at(1).toString(), port());
}

void tst_ScanPort::unopenablePortFailsOncePerBaudrate()
{
    // A path under the temporary home that was never created, so every open of it fails.
    const QString missing = m_home->path() + "/no-such-port0";
    ScanPort worker;
    QSignalSpy failed(&worker, &ScanPort::openFailed);
    QSignalSpy found(&worker, &ScanPort::deviceFound);
    QSignalSpy progress(&worker, &ScanPort::progress);
    worker.start(scanOption({"1.0", "2.0"}, {missing}, {57600, 115200, 1000000}, 0, 9), 0, false);
    QCOMPARE(found.count(), 0);
    // One failure per rate, however many stages and IDs it skips; the second failure names the
    // port and 115200.
    QCOMPARE(failed.count(), 3);
    QCOMPARE(failed.at(1).at(0).toString(), missing);
    QCOMPARE(failed.at(1).at(1).toInt(), 115200);
    // Each failure still advances the count by every stage it skipped.
    const QVector<Step> expected = {{"Protocol 2.0", 57600, 0, 20},
                                    {"Protocol 2.0", 115200, 0, 40},
                                    {"Protocol 2.0", 1000000, 0, 60}};
    QCOMPARE(steps(progress), expected);
}

void tst_ScanPort::stopEndsScanAfterCurrentPing()
{
    // ID 100 lies past where the scan is stopped, so nothing should be found.
    m_bus->addDevice(kestest::deviceDescription("brisk_b20.xml"), 100); // past the stop
    startBus();
    ScanPort worker;
    QSignalSpy found(&worker, &ScanPort::deviceFound);
    QSignalSpy finished(&worker, &ScanPort::finished);
    QSignalSpy progress(&worker, &ScanPort::progress);
    // The stop is requested from inside the fifth progress report. No further pings or progress
    // follow, and the port listed a second time is never scanned.
    connect(&worker, &ScanPort::progress, this, [&](QString, QString, int, uchar, int count) {
        if (count == 5)
            worker.stop();
    });
    worker.start(scanOption({"1.0", "2.0"}, {port(), port()}, {57600, 1000000}, 0, 252), 0, false);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(progress.count(), 5);
    QCOMPARE(found.count(), 0);
    m_endpoint->withBus([](SimBus &bus) {
        // The probe's ping of ID 200, its retry, and IDs 0 to 4 of protocol 1.0.
        QCOMPARE(bus.requests().size(), 2 + 5);
    });
}

void tst_ScanPort::controllerBoardIsListedAndScannedBehind_data()
{
    QTest::addColumn<QString>("board");
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("baudrate");
    QTest::addColumn<int>("baudCode");  // of the device behind
    QTest::addColumn<int>("collectMs"); // of the broadcast ping; 0: the product's by rate
    const int brief = shortBroadcastMs;
    // The first row passes 0, keeping the product's rate-based collection time; the other rows
    // shorten it.
    QTest::newRow("board 400") << kestest::deviceDescription("nivero.xml") << 400 << 1000000 << 3
                               << 0;
    QTest::newRow("board 450") << kestest::deviceDescription("nivero_mini.xml") << 450 << 1000000
                               << 3 << brief;
    // the probe's port is open at the host rate, and the pass through the board opens its own
    QTest::newRow("board 400 at the host rate")
        << kestest::deviceDescription("nivero.xml") << 400 << 57600 << 1 << brief;
}

void tst_ScanPort::controllerBoardIsListedAndScannedBehind()
{
    QFETCH(QString, board);
    QFETCH(int, model);
    QFETCH(int, baudrate);
    QFETCH(int, baudCode);
    QFETCH(int, collectMs);
    // The board sits at ID 200 and the device behind it at ID 5, with its rate item taken from the
    // row; the endpoint learns which device is the board only after the endpoint exists.
    SimDevice *boardDevice = m_bus->addDevice(board, 200);
    QVERIFY(boardDevice);
    SimDevice *behind = m_bus->addDevice(kestest::deviceDescription("brisk_b20.xml"), 5);
    behind->setItemValue("Baud Rate (Bus)", quint32(baudCode));
    startBus();
    m_endpoint->setControllerBoard(boardDevice);

    ScanPort worker;
    QSignalSpy found(&worker, &ScanPort::deviceFound);
    QSignalSpy progress(&worker, &ScanPort::progress);
    QSignalSpy failed(&worker, &ScanPort::openFailed);
    worker.setBroadcastCollectMs(collectMs);
    worker.setReplyWindowMs(scanReplyWindowMs); // for the board's answer to the probe
    worker.start(scanOption({"1.0", "2.0"}, {port()}, {baudrate}, 0, 252), 0, false);
    QVERIFY(failed.isEmpty());

    QVector<kes::DeviceInfo> list = devices(found);
    // Only the model 400 board is listed itself. It comes first and always at 57600, even when the
    // scan runs at 1000000; the model 450 board yields just the device behind it.
    if (model == 400) {
        QVERIFY(!list.isEmpty());
        const kes::DeviceInfo own = list.takeFirst();
        QCOMPARE(own.id, 200);
        QCOMPARE(own.baudRate, 57600);
        QCOMPARE(own.modelNumber, quint16(400));
        QCOMPARE(own.protocolVersion, kes::Protocol::Version2);
        QCOMPARE(own.bridgeModelNumber, 400);
    }
    // The board answers the broadcast ping too, but is not listed again.
    QCOMPARE(list.size(), 1);
    QCOMPARE(list.at(0).id, 5);
    QCOMPARE(list.at(0).baudRate, baudrate);
    QCOMPARE(list.at(0).modelNumber, quint16(2120));
    QCOMPARE(list.at(0).protocolVersion, kes::Protocol::Version2);
    // The device behind the board records the board's model number as its bridge.
    QCOMPARE(list.at(0).bridgeModelNumber, model);
    // The 1.0 stage is skipped but counted; 2.0 runs as one broadcast ping.
    const QVector<Step> expected = {{"Protocol 2.0", baudrate, 0, 506 - 253},
                                    {"Protocol 2.0", baudrate, 252, 506}};
    QCOMPARE(steps(progress), expected);
}

// The probe's port goes on into the pass at the host rate when that pass comes first; the bus
// hears the same requests either way: the probe's two pings of ID 200, then one ping per ID
// and rate.
void tst_ScanPort::emptyBusHearsTheProbeThenOnePingPerId_data()
{
    QTest::addColumn<QVector<int>>("baudrates");
    QTest::addColumn<QList<int>>("ids");
    // The last two rows expect the same list, so the order of the rates does not change what the
    // bus hears.
    QTest::newRow("host rate") << QVector<int>{57600} << QList<int>{200, 200, 0, 1, 2};
    QTest::newRow("host rate, then another")
        << QVector<int>{57600, 1000000} << QList<int>{200, 200, 0, 1, 2, 0, 1, 2};
    QTest::newRow("another rate, then the host rate")
        << QVector<int>{1000000, 57600} << QList<int>{200, 200, 0, 1, 2, 0, 1, 2};
}

void tst_ScanPort::emptyBusHearsTheProbeThenOnePingPerId()
{
    QFETCH(QVector<int>, baudrates);
    QFETCH(QList<int>, ids);
    startBus();
    ScanPort worker;
    QSignalSpy failed(&worker, &ScanPort::openFailed);
    QSignalSpy progress(&worker, &ScanPort::progress);
    worker.start(scanOption({"2.0"}, {port()}, baudrates, 0, 2), 0, false);
    QVERIFY(failed.isEmpty());
    // Three IDs (0..2) in the one 2.0 stage give three steps per rate.
    QCOMPARE(progress.count(), 3 * baudrates.size());
    QCOMPARE(pingedIds(), ids);
}

void tst_ScanPort::broadcastModeSweepsEveryBaudrate()
{
    m_bus->addDevice(kestest::deviceDescription("brisk_b20.xml"), 9); // at 57600
    startBus();
    ScanPort worker;
    QSignalSpy found(&worker, &ScanPort::deviceFound);
    QSignalSpy progress(&worker, &ScanPort::progress);
    // Eight rates of collecting at the product's three to five seconds each: the device answers
    // at once, so a short collection finds it.
    worker.setBroadcastCollectMs(shortBroadcastMs);
    // The last argument turns on broadcast mode: the {57600} rate and IDs 1..3 are given, yet the
    // sweep covers every rate and all IDs.
    worker.start(scanOption({"1.0", "2.0"}, {port()}, {57600}, 1, 3), 0, true);

    const QVector<kes::DeviceInfo> list = devices(found);
    QCOMPARE(list.size(), 1);
    QCOMPARE(list.at(0).id, 9);
    QCOMPARE(list.at(0).baudRate, 57600);
    QCOMPARE(list.at(0).protocolVersion, kes::Protocol::Version2);
    QCOMPARE(list.at(0).bridgeModelNumber, 0);

    // Rates are gathered in first-seen order, so comparing them with kes::baudRates checks both
    // that none is skipped and the order they run in.
    const QVector<Step> all = steps(progress);
    QVector<int> rates;
    for (const Step &s : all) {
        if (!rates.contains(s.baudrate))
            rates.append(s.baudrate);
    }
    QCOMPARE(rates, kes::baudRates);
    // 8 rates × 253 IDs × 2 stages = 4048 as the final count.
    QCOMPARE(all.last().count, 8 * 253 * 2);
    // Protocol 1.0 has no broadcast ping: its stage sends nothing but counts all 253 IDs.
    const QVector<Step> first = all.mid(0, 4);
    // Each stage reports a start at ID 0 and an end at ID 253, and the count moves 253 further on.
    const QVector<Step> expected = {{"Protocol 1.0", 9600, 0, 0},
                                    {"Protocol 1.0", 9600, 253, 253},
                                    {"Protocol 2.0", 9600, 0, 253},
                                    {"Protocol 2.0", 9600, 253, 506}};
    QCOMPARE(first, expected);
}

void tst_ScanPort::progressExampleOfProtocolOneAndModbus()
{
    // A bare line with nothing answering, so every ID of both stages runs without a reply.
    kestest::PtyBus line; // a line with no device on it
    line.open();
    QVERIFY(line.line->isValid());
    ScanPort worker;
    QSignalSpy progress(&worker, &ScanPort::progress);
    QSignalSpy failed(&worker, &ScanPort::openFailed);
    const kes::ScanOption option =
        scanOption({"1.0", "MODBUS"}, {line.port()}, {57600, 1000000}, 1, 3);
    worker.start(option, 0, false);
    QVERIFY(failed.isEmpty());
    const QString v1 = "Protocol 1.0", mb = "MODBUS";
    // Same shape as the 1.0 and 2.0 trace: at each rate the Modbus stage follows 1.0, and every ID
    // counts once.
    const QVector<Step> expected = {
        {v1, 57600, 1, 1},   {v1, 57600, 2, 2},    {v1, 57600, 3, 3},    {mb, 57600, 1, 4},
        {mb, 57600, 2, 5},   {mb, 57600, 3, 6},    {v1, 1000000, 1, 7},  {v1, 1000000, 2, 8},
        {v1, 1000000, 3, 9}, {mb, 1000000, 1, 10}, {mb, 1000000, 2, 11}, {mb, 1000000, 3, 12}};
    QCOMPARE(steps(progress), expected);
    // The emitted final count agrees with the static total for the same option.
    QCOMPARE(ScanPort::progressTotal(option, false), 12);
}

void tst_ScanPort::modbusScanSkipsIdZeroAndDropsExceptions_data()
{
    QTest::addColumn<bool>("exception");
    QTest::newRow("answering device") << false;
    QTest::newRow("device answering with an exception") << true;
}

void tst_ScanPort::modbusScanSkipsIdZeroAndDropsExceptions()
{
    QFETCH(bool, exception);
    kestest::PtyBus line;
    // A zeroed register table with only the model number and firmware bytes set; the drive sits at
    // server 2.
    QByteArray table(147, '\0');
    table[0] = char(3130 & 0xFF); // model number, low-order byte first
    table[1] = char(3130 >> 8);
    table[6] = char(11); // firmware version
    SimDevice *drive = line.addRegisters(table, 2);
    if (exception) {
        // The drive answers with an exception instead of data, and the scan must list nothing for
        // it.
        kestest::SimModbusFault fault;
        fault.kind = kestest::SimModbusFault::Exception;
        fault.exceptionCode = 4;
        fault.count = -1;
        drive->faults().modbus.append(fault);
    }
    line.open();
    QVERIFY(line.line->isValid());
    ScanPort worker;
    QSignalSpy progress(&worker, &ScanPort::progress);
    QSignalSpy found(&worker, &ScanPort::deviceFound);
    worker.setReplyWindowMs(scanReplyWindowMs);
    // IDs 0..3 are in the range, yet ID 0 is never sent on the line.
    worker.start(scanOption({"MODBUS"}, {line.port()}, {57600}, 0, 3), 0, false);

    // ID 0 still gets a progress step, so the count reaches 4 for four IDs.
    const QVector<Step> expected = {{"MODBUS", 57600, 0, 1},
                                    {"MODBUS", 57600, 1, 2},
                                    {"MODBUS", 57600, 2, 3},
                                    {"MODBUS", 57600, 3, 4}};
    QCOMPARE(steps(progress), expected);
    // Reads the set of server addresses the line has received anew on each call, so the retry loop
    // below sees requests that arrive late.
    const auto servers = [&line] {
        QSet<int> out;
        for (const kestest::SimModbusRequest &request : line.modbusRequests())
            out.insert(request.server);
        return out;
    };
    // The scan gives up on a silent ID after its time-out; the server's thread may take that
    // last request in only afterwards on a busy machine.
    QTRY_VERIFY_WITH_TIMEOUT(
        servers().contains(1) && servers().contains(2) && servers().contains(3), 10000);
    // Checked only after IDs 1 to 3 have arrived, so ID 0 cannot be missed merely through
    // lateness.
    QVERIFY(!servers().contains(0));

    const QVector<kes::DeviceInfo> list = devices(found);
    QCOMPARE(list.size(), exception ? 0 : 1);
    if (!exception) {
        const kes::DeviceInfo &d = list.at(0);
        QCOMPARE(d.connectionType, 2);
        QCOMPARE(d.portName, line.port());
        QCOMPARE(d.baudRate, 57600);
        QCOMPARE(d.id, 2);
        // Both values come back from the table: bytes 0 and 1 for 3130, byte 6 for 11.
        QCOMPARE(d.modelNumber, quint16(3130));
        QCOMPARE(d.firmwareVersion, quint8(11));
        QCOMPARE(d.protocolVersion, kes::Protocol::Modbus);
    }
}

// A device whose reply comes late, as from a simulated bus whose thread a busy machine keeps
// off its cores: the product's window, by the packets' time on the line, gives up before it;
// a scan given a longer reply window lists the device, whichever stage pings it.
void tst_ScanPort::lateReplyIsTakenWithinTheGivenReplyWindow_data()
{
    QTest::addColumn<QString>("protocol");
    QTest::addColumn<int>("windowMs");
    QTest::addColumn<int>("listedId"); // -1: nothing is listed
    // A window of 0 keeps the product's own window, which the 200 ms delay overruns, so nothing is
    // listed.
    QTest::newRow("2.0 in the product's window") << "2.0" << 0 << -1;
    QTest::newRow("2.0") << "2.0" << scanReplyWindowMs << 1;
    QTest::newRow("1.0") << "1.0" << scanReplyWindowMs << 1;
    QTest::newRow("Modbus") << "MODBUS" << scanReplyWindowMs << 1;
    // This row adds the device at 200, makes it the controller board once the endpoint exists, and
    // then scans as 2.0.
    QTest::newRow("probe of a board") << "board" << scanReplyWindowMs << 200;
}

void tst_ScanPort::lateReplyIsTakenWithinTheGivenReplyWindow()
{
    QFETCH(QString, protocol);
    QFETCH(int, windowMs);
    QFETCH(int, listedId);
    SimDevice *late = nullptr;
    if (protocol == QLatin1String("2.0")) {
        late = m_bus->addDevice(kestest::deviceDescription("brisk_b20.xml"), 1);
    } else if (protocol == QLatin1String("1.0")) {
        late = m_bus->addDevice(kestest::deviceDescription("arvo_a10.xml"), 1);
        late->setItemValue("Baud Rate (Bus)", 34); // 57600 bps
    } else if (protocol == QLatin1String("MODBUS")) {
        // Same register layout as the Modbus test, with the firmware byte left at zero.
        QByteArray table(147, '\0');
        table[0] = char(3130 & 0xFF); // model number, low-order byte first
        table[1] = char(3130 >> 8);
        late = m_bus->addRegisterDevice(table, 1);
    } else {
        late = m_bus->addDevice(kestest::deviceDescription("nivero.xml"), 200);
    }
    QVERIFY(late);
    // lateReplyMs is converted to the fault's microseconds: 200 ms becomes 200000.
    late->faults().extraDelayUs = lateReplyMs * 1000;
    startBus();
    // setControllerBoard needs the endpoint, so it follows startBus; the protocol becomes 2.0
    // because "board" is not a protocol name the option accepts.
    if (protocol == QLatin1String("board")) {
        m_endpoint->setControllerBoard(late);
        protocol = QStringLiteral("2.0");
    }

    ScanPort worker;
    QSignalSpy found(&worker, &ScanPort::deviceFound);
    // The short collection matters only for the board row's broadcast ping; without a board, the
    // 2.0 stage pings each ID.
    worker.setBroadcastCollectMs(shortBroadcastMs);
    worker.setReplyWindowMs(windowMs);
    worker.start(scanOption({protocol}, {port()}, {57600}, 0, 2), 0, false);

    const QVector<kes::DeviceInfo> list = devices(found);
    if (listedId < 0) {
        QVERIFY(list.isEmpty());
        return;
    }
    QVERIFY(!list.isEmpty());
    // Only the first record is checked: ID 1 for the device rows, and the board itself at 200 for
    // the board row.
    QCOMPARE(list.first().id, listedId);
}

QTEST_GUILESS_MAIN(tst_ScanPort)
#include "tst_scanport.moc"
