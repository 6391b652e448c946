#include "support/simbus.h"
#include "support/simmotion.h"
#include "support/simptyendpoint.h"
#include "support/simwire.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QSerialPort>
#include <QSignalSpy>
#include <QTest>

using kestest::SimBus;
using kestest::SimDevice;
using kestest::SimModbusFault;
using kestest::SimPtyEndpoint;

// The Modbus RTU side of the simulated bus. Over a pseudo-terminal it is checked with hand-made
// frames through a plain serial port, so that it does not lean on the client library that the
// product uses; the protocol switch and the devices' own values are checked on the bus itself.
class tst_SimBusModbus : public QObject
{
    Q_OBJECT

private slots:
    void crcMatchesKnownValues_data();
    void crcMatchesKnownValues();
    void answersRequests_data();
    void answersRequests();
    void writesLandInTheTableLowByteFirst();
    void faultsReplaceTheNormalReply_data();
    void faultsReplaceTheNormalReply();
    void delayedReplyComesLate();
    void requestWithWrongCrcAndOtherServersGetNoReply();
    void damagedRequestLeavesTheNextOfTheSameReadAnswered();
    void closedLineMakesThePortFail();

    void deviceSwitchedToModbusAnswersWithItsProtocol2Values();
    void devicesOfOneModelKeepTheirOwnLiveValues();

private:
    // A register table on a pseudo-terminal: the bus, the line, and the device at `id`.
    struct Line
    {
        Line(int id, const QByteArray &table)
        {
            device = bus.addRegisterDevice(table, id);
            pty = std::make_unique<SimPtyEndpoint>(&bus);
        }
        template <typename F> auto with(F f) { return pty->withBus(f); }
        SimBus bus;
        SimDevice *device = nullptr;
        std::unique_ptr<SimPtyEndpoint> pty; // destroyed first
    };

    static QByteArray hex(const char *text) { return QByteArray::fromHex(text); }
    // The frame of pdu with one bit of its CRC flipped.
    static QByteArray withDamagedCrc(const QByteArray &pdu)
    {
        QByteArray frame = kestest::simModbusWithCrc(pdu);
        frame[frame.size() - 1] = char(frame.at(frame.size() - 1) ^ 1);
        return frame;
    }
    // Waits up to waitMs for the first byte: long where a reply is due, short where none is.
    QByteArray exchange(QSerialPort &port, const QByteArray &request, int waitMs = 10000);
    bool openPort(QSerialPort &port, const Line &line);

    // In-process requests and the data of their replies.
    static QByteArray read2(SimBus &bus, int id, int address, int length);
    static void write2(SimBus &bus, int id, int address, quint8 value);
    static QByteArray modbusRead(SimBus &bus, int id, int start, int count);
};

void tst_SimBusModbus::crcMatchesKnownValues_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<quint16>("crc");
    QTest::newRow("check value") << QByteArray("123456789") << quint16(0x4B37);
    QTest::newRow("read reply") << hex("010302000a") << quint16(0x4338);
    QTest::newRow("empty") << QByteArray() << quint16(0xFFFF);
}

void tst_SimBusModbus::crcMatchesKnownValues()
{
    QFETCH(QByteArray, bytes);
    QFETCH(quint16, crc);
    QCOMPARE(kestest::simModbusCrc(bytes), crc);
    QVERIFY(kestest::simModbusCrcMatches(kestest::simModbusWithCrc(bytes)) || bytes.size() < 2);
}

bool tst_SimBusModbus::openPort(QSerialPort &port, const Line &line)
{
    port.setPortName(line.pty->portName());
    port.setBaudRate(115200);
    return port.open(QIODevice::ReadWrite);
}

// Sends one frame and collects what comes back until the line is quiet.
QByteArray tst_SimBusModbus::exchange(QSerialPort &port, const QByteArray &request, int waitMs)
{
    port.readAll();
    port.write(kestest::simModbusWithCrc(request));
    port.waitForBytesWritten(100);
    QByteArray reply;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < waitMs) {
        if (port.waitForReadyRead(reply.isEmpty() ? waitMs : 20))
            reply += port.readAll();
        else if (!reply.isEmpty())
            break;
    }
    return reply;
}

void tst_SimBusModbus::answersRequests_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QByteArray>("reply"); // without CRC

    // table bytes 00..0F: register r = (2r+1) << 8 | 2r
    QTest::newRow("read two registers") << hex("0103000200 02") << hex("010304050407 06");
    QTest::newRow("write one register") << hex("0106000312 34") << hex("010600031234");
    QTest::newRow("write two registers") << hex("0110000500020433441122") << hex("011000050002");
    QTest::newRow("unknown function") << hex("010400000001") << hex("018401");
    QTest::newRow("read past the table") << hex("010300070002") << hex("018302");
    QTest::newRow("read of no registers") << hex("010300000000") << hex("018303");
    QTest::newRow("read of 126 registers") << hex("01030000007e") << hex("018303");
    QTest::newRow("write past the table") << hex("010600080001") << hex("018602");
}

void tst_SimBusModbus::answersRequests()
{
    QFETCH(QByteArray, request);
    QFETCH(QByteArray, reply);
    QByteArray table;
    for (int i = 0; i < 16; ++i)
        table.append(char(i));
    Line line(1, table);
    QVERIFY(line.pty->isValid());
    QSerialPort port;
    QVERIFY(openPort(port, line));
    QCOMPARE(exchange(port, request), kestest::simModbusWithCrc(reply));
}

void tst_SimBusModbus::writesLandInTheTableLowByteFirst()
{
    Line line(7, QByteArray(20, '\0'));
    QSerialPort port;
    QVERIFY(openPort(port, line));
    QVERIFY(!exchange(port, hex("070600031234")).isEmpty());
    QVERIFY(!exchange(port, hex("0710000500020433441122")).isEmpty());
    const QByteArray table = line.with([&line](SimBus &) { return line.device->table(); });
    QCOMPARE(table.mid(6, 2), hex("3412"));
    QCOMPARE(table.mid(10, 4), hex("44332211"));
    const auto seen = line.with([](SimBus &b) { return b.modbusRequests(); });
    QCOMPARE(seen.size(), 2);
    QCOMPARE(seen.at(1).function, quint8(0x10));
    QCOMPARE(seen.at(1).start, quint16(5));
    QCOMPARE(seen.at(1).values, (QVector<quint16>{0x3344, 0x1122}));
}

void tst_SimBusModbus::faultsReplaceTheNormalReply_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QByteArray>("reply"); // whole frame; empty = no reply

    const QByteArray normal = kestest::simModbusWithCrc(hex("01030400010002"));
    QByteArray spoiled = normal;
    spoiled[spoiled.size() - 1] = char(spoiled.at(spoiled.size() - 1) ^ 0x5A);
    QTest::newRow("exception 6") << int(SimModbusFault::Exception)
                                 << kestest::simModbusWithCrc(hex("018306"));
    QTest::newRow("exception without code")
        << int(SimModbusFault::ExceptionWithoutCode) << kestest::simModbusWithCrc(hex("0183"));
    QTest::newRow("wrong CRC") << int(SimModbusFault::WrongCrc) << spoiled;
    QTest::newRow("no reply") << int(SimModbusFault::NoReply) << QByteArray();
    QTest::newRow("short read") << int(SimModbusFault::ShortRead)
                                << kestest::simModbusWithCrc(hex("0103020001"));
    QTest::newRow("odd byte count")
        << int(SimModbusFault::OddByteCount) << kestest::simModbusWithCrc(hex("010303000100"));
}

void tst_SimBusModbus::faultsReplaceTheNormalReply()
{
    QFETCH(int, kind);
    QFETCH(QByteArray, reply);
    Line line(1, hex("0100020000000000"));
    SimModbusFault fault;
    fault.kind = SimModbusFault::Kind(kind);
    fault.exceptionCode = 6;
    fault.registers = 1;
    line.device->faults().modbus.append(fault);
    QSerialPort port;
    QVERIFY(openPort(port, line));
    QCOMPARE(exchange(port, hex("010300000002"), reply.isEmpty() ? 150 : 10000), reply);
    // one request only: the next one is answered normally
    QCOMPARE(exchange(port, hex("010300000002")), kestest::simModbusWithCrc(hex("01030400010002")));
}

void tst_SimBusModbus::delayedReplyComesLate()
{
    Line line(1, QByteArray(8, '\0'));
    SimModbusFault fault;
    fault.kind = SimModbusFault::Delay;
    fault.delayMs = 150;
    fault.function = 0x06; // reads pass untouched
    line.device->faults().modbus.append(fault);
    QSerialPort port;
    QVERIFY(openPort(port, line));
    QVERIFY(!exchange(port, hex("010300000001")).isEmpty());
    QVERIFY(exchange(port, hex("010600000001"), 60).isEmpty());
    QVERIFY(port.waitForReadyRead(5000) || port.bytesAvailable() > 0);
    QCOMPARE(port.readAll(), kestest::simModbusWithCrc(hex("010600000001")));
}

// A loaded machine can hand the device a damaged request and the next one in one read.
void tst_SimBusModbus::damagedRequestLeavesTheNextOfTheSameReadAnswered()
{
    Line line(1, QByteArray(8, '\0'));
    QSerialPort port;
    QVERIFY(openPort(port, line));
    const QByteArray bad = withDamagedCrc(hex("010300000001"));
    port.write(bad + kestest::simModbusWithCrc(hex("010300000001")));
    QVERIFY(port.waitForBytesWritten(10000));
    const QByteArray expected = kestest::simModbusWithCrc(hex("01030200"
                                                              "00"));
    QByteArray reply;
    QDeadlineTimer ceiling(10000);
    while (reply.size() < expected.size() && port.waitForReadyRead(int(ceiling.remainingTime())))
        reply += port.readAll();
    QCOMPARE(reply.toHex(), expected.toHex());
    QCOMPARE(line.with([](SimBus &b) { return b.modbusRequests().size(); }), 1);
}

void tst_SimBusModbus::requestWithWrongCrcAndOtherServersGetNoReply()
{
    Line line(1, QByteArray(8, '\0'));
    QSerialPort port;
    QVERIFY(openPort(port, line));
    const QByteArray bad = withDamagedCrc(hex("010300000001"));
    port.write(bad);
    port.waitForBytesWritten(100);
    QVERIFY(!port.waitForReadyRead(100));
    QVERIFY(exchange(port, hex("020300000001"), 100).isEmpty());
    QVERIFY(!exchange(port, hex("010300000001")).isEmpty());
    // only the good frames count as requests, whatever server they address
    const auto seen = line.with([](SimBus &b) { return b.modbusRequests(); });
    QCOMPARE(seen.size(), 2);
    QCOMPARE(seen.at(0).server, quint8(2));
    QCOMPARE(seen.at(1).server, quint8(1));
}

void tst_SimBusModbus::closedLineMakesThePortFail()
{
    Line line(1, QByteArray(8, '\0'));
    QSerialPort port;
    QVERIFY(openPort(port, line));
    qRegisterMetaType<QSerialPort::SerialPortError>();
    QSignalSpy errors(&port, &QSerialPort::errorOccurred);
    line.pty->closeMaster();
    // a vanished pseudo-terminal reads as end of file, which the port reports as a read error
    QTRY_VERIFY_WITH_TIMEOUT(errors.count() > 0 &&
                                 errors.last().at(0).value<QSerialPort::SerialPortError>() !=
                                     QSerialPort::NoError,
                             10000);
}

QByteArray tst_SimBusModbus::read2(SimBus &bus, int id, int address, int length)
{
    QByteArray params;
    params.append(char(address & 0xFF)).append(char(address >> 8));
    params.append(char(length & 0xFF)).append(char(length >> 8));
    const auto chunks =
        bus.feed(kestest::simwire::packet2(kestest::simwire::header2(), id, 0x02, params));
    if (chunks.size() != 1)
        return {};
    QByteArray reply = chunks.at(0).bytes;
    const kestest::simwire::Frame status = kestest::simwire::takeFrame(reply);
    // the parameters of a status packet: error byte, then the data
    return status.valid && status.instruction == 0x55 && status.params.startsWith('\0')
               ? status.params.mid(1)
               : QByteArray();
}

void tst_SimBusModbus::write2(SimBus &bus, int id, int address, quint8 value)
{
    QByteArray params;
    params.append(char(address & 0xFF)).append(char(address >> 8)).append(char(value));
    bus.feed(kestest::simwire::packet2(kestest::simwire::header2(), id, 0x03, params));
}

// The registers read, high-order byte first as on the line; empty for any other reply.
QByteArray tst_SimBusModbus::modbusRead(SimBus &bus, int id, int start, int count)
{
    QByteArray request;
    request.append(char(id)).append(char(0x03));
    request.append(char(start >> 8)).append(char(start & 0xFF));
    request.append(char(count >> 8)).append(char(count & 0xFF));
    const auto chunks = bus.feed(kestest::simModbusWithCrc(request));
    if (chunks.size() != 1 || !kestest::simModbusCrcMatches(chunks.at(0).bytes))
        return {};
    const QByteArray reply = chunks.at(0).bytes;
    return reply.size() == 5 + 2 * count && reply.at(1) == 0x03 ? reply.mid(3, 2 * count)
                                                                : QByteArray();
}

// The same device, its table untouched, answers in whatever its "Protocol Type" says: a
// protocol 2.0 write of 10 makes it a Modbus server with the values it had, and a Modbus write
// of 2 brings it back.
void tst_SimBusModbus::deviceSwitchedToModbusAnswersWithItsProtocol2Values()
{
    SimBus bus;
    SimDevice *servo = bus.addDevice(SimBus::fixture("sim-kx20.xml"), 3);
    QVERIFY(servo);
    servo->setItemValue("Present Position", 0x00012345); // spans holding registers 66 and 67
    const QByteArray over2 = read2(bus, 3, 132, 4);
    QCOMPARE(over2, hex("45230100"));
    QVERIFY(modbusRead(bus, 3, 66, 2).isEmpty()); // still a packet device

    write2(bus, 3, 13, SimDevice::ProtocolModbus);
    QCOMPARE(servo->protocol(), SimDevice::ProtocolModbus);
    QCOMPARE(modbusRead(bus, 3, 66, 2), hex("23450001"));
    QVERIFY(read2(bus, 3, 132, 4).isEmpty()); // packets go unanswered now

    // register 6 carries table bytes 12 and 13: "Protocol Type" is its high-order byte
    QByteArray back = hex("0306000602 00");
    back[0] = char(3);
    QCOMPARE(bus.feed(kestest::simModbusWithCrc(back)).size(), 1);
    QCOMPARE(servo->protocol(), SimDevice::Protocol2);
    QCOMPARE(read2(bus, 3, 132, 4), over2);
}

// Two servos of one model, each moving by reads: the one read more often is further on, over
// protocol 2.0 and then over Modbus.
void tst_SimBusModbus::devicesOfOneModelKeepTheirOwnLiveValues()
{
    SimBus bus;
    SimDevice *first = bus.addDevice(SimBus::fixture("sim-kx20.xml"), 1);
    SimDevice *second = bus.addDevice(SimBus::fixture("sim-kx20.xml"), 2);
    QVERIFY(first && second);
    kestest::makeMoving(*first, 10);
    kestest::makeMoving(*second, 10);
    const quint32 start = first->itemValue("Present Position");
    QCOMPARE(second->itemValue("Present Position"), start);

    for (int i = 0; i < 3; ++i)
        QVERIFY(!read2(bus, 1, 132, 4).isEmpty());
    QCOMPARE(read2(bus, 2, 132, 4).size(), 4);
    QCOMPARE(first->itemValue("Present Position"), start + 30);
    QCOMPARE(second->itemValue("Present Position"), start + 10);

    write2(bus, 1, 13, SimDevice::ProtocolModbus);
    write2(bus, 2, 13, SimDevice::ProtocolModbus);
    const QByteArray low = modbusRead(bus, 1, 66, 1);
    QCOMPARE(low.size(), 2);
    QCOMPARE((quint8(low[0]) << 8 | quint8(low[1])), int((start + 40) & 0xFFFF));
    QCOMPARE(second->itemValue("Present Position"), start + 10);
}

QTEST_GUILESS_MAIN(tst_SimBusModbus)
#include "tst_simbusmodbus.moc"
