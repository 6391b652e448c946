/*
 * Checks the simulated Modbus server through its pseudo-terminal with a plain QSerialPort. Each
 * test builds a server, adds a device with a byte table, opens the port, and uses `exchange` to
 * send a request with its CRC appended and gather the reply until the line goes quiet. The tests
 * cover the CRC helpers, normal and exception replies, where register writes land in the table,
 * one-shot faults, delayed replies, silence on bad frames and foreign servers, and the port error
 * after a hang-up.
 */
#include "support/simmodbusserver.h"

#include <QElapsedTimer>
#include <QSerialPort>
#include <QtTest>

using kestest::SimModbusFault;
using kestest::SimModbusServer;

// The simulated Modbus server checked with hand-made frames over a plain serial port, so that
// it does not lean on the client library that the product uses.
class tst_SimModbusServer : public QObject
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
    void hangUpMakesThePortFail();

private:
    static QByteArray hex(const char *text) { return QByteArray::fromHex(text); }
    // An empty result means nothing arrived within waitMs; the tests use this as "no reply".
    QByteArray exchange(QSerialPort &port, const QByteArray &request, int waitMs = 300);
    bool openPort(QSerialPort &port, const SimModbusServer &server);
};

void tst_SimModbusServer::crcMatchesKnownValues_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<quint16>("crc");
    // 0x4B37 is the well-known CRC-16/MODBUS check value for "123456789". The empty row gives back
    // the initial value 0xFFFF.
    QTest::newRow("check value") << QByteArray("123456789") << quint16(0x4B37);
    QTest::newRow("read reply") << hex("010302000a") << quint16(0x4338);
    QTest::newRow("empty") << QByteArray() << quint16(0xFFFF);
}

void tst_SimModbusServer::crcMatchesKnownValues()
{
    QFETCH(QByteArray, bytes);
    QFETCH(quint16, crc);
    QCOMPARE(kestest::simModbusCrc(bytes), crc);
    // The size test lets the empty row pass whatever simModbusCrcMatches makes of a frame with
    // nothing before its CRC.
    QVERIFY(kestest::simModbusCrcMatches(kestest::simModbusWithCrc(bytes)) || bytes.size() < 2);
}

bool tst_SimModbusServer::openPort(QSerialPort &port, const SimModbusServer &server)
{
    port.setPortName(server.portName());
    port.setBaudRate(115200);
    return port.open(QIODevice::ReadWrite);
}

// Sends one frame and collects what comes back until the line is quiet.
QByteArray tst_SimModbusServer::exchange(QSerialPort &port, const QByteArray &request, int waitMs)
{
    // Drops bytes left over from earlier replies, such as a late delayed one, so they are not
    // counted as this reply.
    port.readAll();
    port.write(kestest::simModbusWithCrc(request));
    port.waitForBytesWritten(100);
    QByteArray reply;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < waitMs) {
        // The first wait may last all of waitMs. Once bytes arrive, a 20 ms gap ends the reply,
        // and the outer clock caps the total time.
        if (port.waitForReadyRead(reply.isEmpty() ? waitMs : 20))
            reply += port.readAll();
        else if (!reply.isEmpty())
            break;
    }
    return reply;
}

void tst_SimModbusServer::answersRequests_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QByteArray>("reply"); // without CRC

    // table bytes 00..0F: register r = (2r+1) << 8 | 2r
    QTest::newRow("read two registers") << hex("0103000200 02") << hex("010304050407 06");
    QTest::newRow("write one register") << hex("0106000312 34") << hex("010600031234");
    QTest::newRow("write two registers") << hex("0110000500020433441122") << hex("011000050002");
    // Function 04 is answered with exception 0x84, code 01.
    QTest::newRow("unknown function") << hex("010400000001") << hex("018401");
    // The 16-byte table holds registers 0 to 7, so reading 7 and 8 runs past it: code 02.
    QTest::newRow("read past the table") << hex("010300070002") << hex("018302");
    QTest::newRow("read of no registers") << hex("010300000000") << hex("018303");
    // 0 and 126 lie outside the allowed count of 1 to 125 registers, so both get code 03.
    QTest::newRow("read of 126 registers") << hex("01030000007e") << hex("018303");
    QTest::newRow("write past the table") << hex("010600080001") << hex("018602");
}

void tst_SimModbusServer::answersRequests()
{
    QFETCH(QByteArray, request);
    QFETCH(QByteArray, reply);
    SimModbusServer server;
    QVERIFY(server.isValid());
    QByteArray table;
    for (int i = 0; i < 16; ++i)
        table.append(char(i));
    server.addDevice(1, table);
    QSerialPort port;
    QVERIFY(openPort(port, server));
    QCOMPARE(exchange(port, request), kestest::simModbusWithCrc(reply));
}

void tst_SimModbusServer::writesLandInTheTableLowByteFirst()
{
    SimModbusServer server;
    server.addDevice(7, QByteArray(20, '\0'));
    QSerialPort port;
    QVERIFY(openPort(port, server));
    QVERIFY(!exchange(port, hex("070600031234")).isEmpty());
    QVERIFY(!exchange(port, hex("0710000500020433441122")).isEmpty());
    // The wire carries 0x1234 high byte first, but the table stores 34 12 at bytes 6 and 7.
    QCOMPARE(server.holdingRegister(7, 3), quint16(0x1234));
    QCOMPARE(server.table(7).mid(6, 2), hex("3412"));
    QCOMPARE(server.table(7).mid(10, 4), hex("44332211"));
    const auto seen = server.requests();
    QCOMPARE(seen.size(), 2);
    QCOMPARE(seen.at(1).function, quint8(0x10));
    QCOMPARE(seen.at(1).start, quint16(5));
    QCOMPARE(seen.at(1).values, (QVector<quint16>{0x3344, 0x1122}));
}

void tst_SimModbusServer::faultsReplaceTheNormalReply_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QByteArray>("reply"); // whole frame; empty = no reply

    // The table bytes 01 00 02 00 read back as registers 0x0001 and 0x0002.
    const QByteArray normal = kestest::simModbusWithCrc(hex("01030400010002"));
    QByteArray spoiled = normal;
    // XOR with 0x5A spoils the CRC's last byte while the data stays intact.
    spoiled[spoiled.size() - 1] = char(spoiled.at(spoiled.size() - 1) ^ 0x5A);
    QTest::newRow("exception 6") << int(SimModbusFault::Exception)
                                 << kestest::simModbusWithCrc(hex("018306"));
    QTest::newRow("exception without code")
        << int(SimModbusFault::ExceptionWithoutCode) << kestest::simModbusWithCrc(hex("0183"));
    QTest::newRow("wrong CRC") << int(SimModbusFault::WrongCrc) << spoiled;
    QTest::newRow("no reply") << int(SimModbusFault::NoReply) << QByteArray();
    // With `registers` = 1 the reply keeps only the first register and has byte count 2.
    QTest::newRow("short read") << int(SimModbusFault::ShortRead)
                                << kestest::simModbusWithCrc(hex("0103020001"));
    QTest::newRow("odd byte count")
        << int(SimModbusFault::OddByteCount) << kestest::simModbusWithCrc(hex("010303000100"));
}

void tst_SimModbusServer::faultsReplaceTheNormalReply()
{
    QFETCH(int, kind);
    QFETCH(QByteArray, reply);
    SimModbusServer server;
    server.addDevice(1, hex("0100020000000000"));
    SimModbusFault fault;
    fault.kind = SimModbusFault::Kind(kind);
    fault.exceptionCode = 6;
    // These are set for every row; the expected replies show code 6 and one register in the rows
    // whose kind uses them.
    fault.registers = 1;
    server.addFault(fault);
    QSerialPort port;
    QVERIFY(openPort(port, server));
    QCOMPARE(exchange(port, hex("010300000002"), 150), reply);
    // one request only: the next one is answered normally
    QCOMPARE(exchange(port, hex("010300000002")), kestest::simModbusWithCrc(hex("01030400010002")));
}

void tst_SimModbusServer::delayedReplyComesLate()
{
    SimModbusServer server;
    server.addDevice(1, QByteArray(8, '\0'));
    SimModbusFault fault;
    fault.kind = SimModbusFault::Delay;
    fault.delayMs = 150;
    fault.function = 0x06; // reads pass untouched
    server.addFault(fault);
    QSerialPort port;
    QVERIFY(openPort(port, server));
    QVERIFY(!exchange(port, hex("010300000001")).isEmpty());
    // 60 ms is shorter than the 150 ms delay, so this exchange returns empty while the reply is
    // still pending.
    QVERIFY(exchange(port, hex("010600000001"), 60).isEmpty());
    // Polls until the delayed write reply has gone out, then checks that its bytes reach the port.
    QTRY_COMPARE(server.repliesSent(), 2);
    QVERIFY(port.waitForReadyRead(500) || port.bytesAvailable() > 0);
}

void tst_SimModbusServer::requestWithWrongCrcAndOtherServersGetNoReply()
{
    SimModbusServer server;
    server.addDevice(1, QByteArray(8, '\0'));
    QSerialPort port;
    QVERIFY(openPort(port, server));
    QByteArray bad = kestest::simModbusWithCrc(hex("010300000001"));
    // Flipping the lowest bit of the CRC's last byte is enough to make the frame bad.
    bad[bad.size() - 1] = char(bad.at(bad.size() - 1) ^ 1);
    port.write(bad);
    port.waitForBytesWritten(100);
    QVERIFY(!port.waitForReadyRead(100));
    QVERIFY(exchange(port, hex("020300000001"), 100).isEmpty());
    // Neither the damaged frame nor the one for server 2 produced a reply.
    QCOMPARE(server.repliesSent(), 0);
    // A good request afterwards is still answered, so the bad frame left no half-read state
    // behind.
    QVERIFY(!exchange(port, hex("010300000001")).isEmpty());
}

void tst_SimModbusServer::hangUpMakesThePortFail()
{
    SimModbusServer server;
    server.addDevice(1, QByteArray(8, '\0'));
    QSerialPort port;
    QVERIFY(openPort(port, server));
    // Registering the type lets QSignalSpy store the error enum that the signal carries.
    qRegisterMetaType<QSerialPort::SerialPortError>();
    QSignalSpy errors(&port, &QSerialPort::errorOccurred);
    server.hangUp();
    // a vanished pseudo-terminal reads as end of file, which the port reports as a read error
    QTRY_VERIFY(errors.count() > 0 &&
                errors.last().at(0).value<QSerialPort::SerialPortError>() != QSerialPort::NoError);
}

QTEST_GUILESS_MAIN(tst_SimModbusServer)
#include "tst_simmodbusserver.moc"
