/*
 * Checks the first wire protocol through a rig that joins a KesProtocol1 to a pipe and, where a
 * test adds one, a simulated device. Each test calls a protocol method synchronously. It then
 * compares the bytes written, the packets logged per direction (logged(0) sent, logged(1)
 * received), the device's changed items and the caller's out-parameters. Tests without a device
 * put chosen bytes on the line with injectAfterNextWrite or inject. This shows how the receiver
 * skips noise, rejects bad checksums and keeps partial packets.
 */
#include "protocolrig.h"

#include <QSignalSpy>
#include <QTest>

#include <algorithm>

using Rig = ProtocolRig<KesProtocol1>;

class tst_KesProtocol1 : public QObject
{
    Q_OBJECT
private slots:
    void writeSendsTheExampleBytesAndChangesTheDevice();
    void pingReadsModelAndFirmwareVersion_data();
    void pingReadsModelAndFirmwareVersion();
    void broadcastReturnsAtOnceAndStillCompletes();
    void actionNeverWaitsForAStatusPacket();
    void requestLengthLimit_data();
    void requestLengthLimit();
    void receiveRules_data();
    void receiveRules();
    void shortReplyIsARefusalOnlyWhenItsErrorSaysSo_data();
    void shortReplyIsARefusalOnlyWhenItsErrorSaysSo();
    void idChangeIsAcknowledgedUnderTheOldId();
    void parseIncomingLogsWholePacketsOfAnyKind();
};

void tst_KesProtocol1::writeSendsTheExampleBytesAndChangesTheDevice()
{
    Rig rig;
    kestest::SimDevice *d = rig.add("sim-kx10.xml", 1);
    const uchar data[] = {0x00, 0x02};
    // Starts at 0xEE so the comparison below proves that the status error byte was written into
    // it.
    uchar error = 0xEE;
    QCOMPARE(rig.protocol.write(1, 30, 2, data, &error), 0);
    // Header, ID 1, LEN 5 (instruction, address, two data bytes, checksum), instruction 3, address
    // 30 = 0x1E, data 00 02, then the inverted low byte of the sum from ID on: 1+5+3+30+0+2 = 41 =
    // 0x29, inverted 0xD6.
    QCOMPARE(rig.pipe.written(), hex("FF FF 01 05 03 1E 00 02 D6"));
    QCOMPARE(error, uchar(0));
    // The two data bytes are taken low byte first, so 00 02 sets the item to 0x0200.
    QCOMPARE(d->itemValue("Goal Position"), 0x0200u);
    QCOMPARE(rig.logged(0), QList<QByteArray>{hex("FF FF 01 05 03 1E 00 02 D6")});
    // The device's status reply: LEN 2, error 0, checksum inverted from 1+2+0 = 3 to 0xFC.
    QCOMPARE(rig.logged(1), QList<QByteArray>{hex("FF FF 01 02 00 FC")});
    QCOMPARE(rig.packet(0).version, kes::Protocol::Version1);
    QVERIFY(!rig.protocol.isReceiving());
}

void tst_KesProtocol1::pingReadsModelAndFirmwareVersion_data()
{
    QTest::addColumn<int>("byte2");
    QTest::addColumn<int>("byte6");
    QTest::addColumn<int>("firmware");
    // When the byte at address 2 is nonzero it is the firmware version; when it reads 0 the
    // version comes from address 6 instead.
    QTest::newRow("version at address 2") << 30 << 7 << 30;
    QTest::newRow("address 2 reads 0: address 6") << 0 << 41 << 41;
}

void tst_KesProtocol1::pingReadsModelAndFirmwareVersion()
{
    QFETCH(int, byte2);
    QFETCH(int, byte6);
    QFETCH(int, firmware);
    Rig rig;
    kestest::SimDevice *d = rig.add("sim-kx10.xml", 1);
    d->setValue(2, 1, quint32(byte2));
    d->setValue(6, 1, quint32(byte6));
    ushort model = 0;
    uchar version = 0, error = 0xEE;
    QCOMPARE(rig.protocol.ping(1, &model, &version, &error), 0);
    // A ping (1+2+1 = 4, checksum 0xFB) followed by a read of 7 bytes from address 0 (1+4+2+0+7 =
    // 14, checksum 0xF1), from which the model and version bytes are taken.
    QCOMPARE(rig.pipe.written(), hex("FF FF 01 02 01 FB FF FF 01 04 02 00 07 F1"));
    QCOMPARE(model, ushort(1100));
    QCOMPARE(int(version), firmware);
    QCOMPARE(error, uchar(0));
}

void tst_KesProtocol1::broadcastReturnsAtOnceAndStillCompletes()
{
    Rig rig;
    kestest::SimDevice *d = rig.add("sim-kx10.xml", 1);
    d->setItemValue("LED", 1);
    QSignalSpy resets(&rig.protocol, &KesProtocol::resetCompleted);
    // 254 is the broadcast ID: no status packet is awaited, yet the completion signal is emitted
    // before reset returns.
    QCOMPARE(rig.protocol.reset(254), 0);
    QCOMPARE(rig.pipe.written(), hex("FF FF FE 02 06 F9"));
    QCOMPARE(resets.size(), 1);
    QCOMPARE(resets.at(0).at(0).toInt(), 0);
    // The signal carries the result, the ID and the error byte, in that order.
    QCOMPARE(resets.at(0).at(1).value<uchar>(), uchar(254));
    QCOMPARE(resets.at(0).at(2).value<uchar>(), uchar(0));
    QCOMPARE(d->itemValue("LED"), 0u); // the device acted on it without answering
    // Nothing is left waiting on the line, since the device sent no reply.
    QCOMPARE(rig.pipe.pendingChunks(), 0);
}

void tst_KesProtocol1::actionNeverWaitsForAStatusPacket()
{
    Rig rig;
    kestest::SimDevice *d = rig.add("sim-kx10.xml", 1);
    const uchar on = 1;
    // The device holds a registered write until an action, so the LED stays off here.
    QCOMPARE(rig.protocol.regWrite(1, 25, 1, &on), 0);
    QCOMPARE(d->itemValue("LED"), 0u);
    // Clearing the log leaves only the action's traffic to count.
    rig.packets.clear();
    QCOMPARE(rig.protocol.action(1), 0);
    // Nothing is received: the action is sent without waiting for or reading a status packet.
    QCOMPARE(rig.logged(1).size(), 0);
    QCOMPARE(d->itemValue("LED"), 1u);
}

void tst_KesProtocol1::requestLengthLimit_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("sent");
    // FF FF ID LEN instruction address data: 6 + length bytes before the checksum.
    QTest::newRow("250 before the checksum") << 244 << 0 << 251;
    // One byte over the limit: refused with -2000 before anything is written.
    QTest::newRow("251 before the checksum") << 245 << -2000 << 0;
}

void tst_KesProtocol1::requestLengthLimit()
{
    QFETCH(int, length);
    QFETCH(int, result);
    QFETCH(int, sent);
    Rig rig;
    rig.add("sim-kx10.xml", 1);
    const QByteArray data(length, 'a');
    uchar error = 0;
    QCOMPARE(rig.protocol.write(1, 0, ushort(length), reinterpret_cast<const uchar *>(data.data()),
                                &error),
             result);
    // 251 is 6 + 244 bytes plus the checksum; a refused request writes nothing.
    QCOMPARE(rig.pipe.written().size(), sent);
    if (result == 0)
        QCOMPARE(error, uchar(0x08)); // beyond the device's table: range error
}

void tst_KesProtocol1::receiveRules_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("received");
    QTest::addColumn<QByteArray>("data");
    // Status for ID 1 with error 0 and data 0x20; its checksum is 1+3+0+0x20 = 0x24 inverted to
    // 0xDB, so DC in the wrong-checksum row fails.
    const QByteArray status = hex("FF FF 01 03 00 20 DB");
    QTest::newRow("plain") << status << 0 << 1 << hex("20");
    QTest::newRow("noise and a stray FF in front")
        << hex("00 13 FF") + status << 0 << 1 << hex("20");
    QTest::newRow("run of three FF") << hex("FF") + status << 0 << 1 << hex("20");
    // A well-formed packet from another ID is still logged as received, so this row counts two
    // packets and the next row one, although neither is returned.
    QTest::newRow("other ID first is logged and dropped")
        << hex("FF FF 03 03 00 55 A4") + status << 0 << 2 << hex("20");
    QTest::newRow("wrong checksum") << hex("FF FF 01 03 00 20 DC") << -3002 << 0 << QByteArray();
    QTest::newRow("only another ID") << hex("FF FF 03 03 00 55 A4") << -3001 << 1 << QByteArray();
    // Silence times out with -3001, the same result as a reply only from another ID; a bad
    // checksum gives -3002 instead and logs nothing.
    QTest::newRow("nothing") << QByteArray() << -3001 << 0 << QByteArray();
}

void tst_KesProtocol1::receiveRules()
{
    QFETCH(QByteArray, line);
    QFETCH(int, result);
    QFETCH(int, received);
    QFETCH(QByteArray, data);
    Rig rig; // no device: the line carries only what the test puts on it
    rig.pipe.injectAfterNextWrite(line);
    uchar byte = 0x77, error = 0;
    // Reads one byte from address 36 of ID 1; the 0x77 start value shows that a failed read leaves
    // the caller's byte untouched.
    QCOMPARE(rig.protocol.read(1, 36, 1, &byte, &error), result);
    QCOMPARE(rig.logged(1).size(), received);
    if (result == 0)
        QCOMPARE(QByteArray(1, char(byte)), data);
    else
        QCOMPARE(byte, uchar(0x77));
    // Every row, success or failure, must end with an empty receive buffer and the protocol no
    // longer receiving.
    QVERIFY(rig.protocol.rxBuffer().isEmpty());
    QVERIFY(!rig.protocol.isReceiving());
}

void tst_KesProtocol1::shortReplyIsARefusalOnlyWhenItsErrorSaysSo_data()
{
    QTest::addColumn<int>("error");     // the status error byte of every reply; -1: none at all
    QTest::addColumn<int>("dataBytes"); // how many of the asked parameters its replies carry
    QTest::addColumn<int>("result");
    // Only some error bits make a reply without data a refusal: 0x08 and 0x40 do, 0x20 alone does
    // not.
    QTest::newRow("range error, no data") << 0x08 << 0 << 0;
    QTest::newRow("instruction error, no data") << 0x40 << 0 << 0;
    QTest::newRow("overload alone, no data") << 0x20 << 0 << int(kes::ResultShortReply);
    QTest::newRow("no error, two of forty bytes") << 0 << 2 << int(kes::ResultShortReply);
    // LEN 1: its checksum (0xFD for ID 1) stands where the error byte would, and would read
    // as range, checksum and instruction errors.
    QTest::newRow("no error byte at all") << -1 << 0 << int(kes::ResultShortReply);
}

// The device's refusal is its answer: result 0 with its error byte, the caller's buffer as it
// was, no wait for a later answer. A merely short reply is a failure.
void tst_KesProtocol1::shortReplyIsARefusalOnlyWhenItsErrorSaysSo()
{
    QFETCH(int, error);
    QFETCH(int, dataBytes);
    QFETCH(int, result);
    const bool refused = result == 0;
    Rig rig;
    kestest::SimDevice *d = rig.add("sim-kx10.xml", 1);
    d->faults().forcedError = error;
    d->faults().noErrorByte = error < 0;
    d->faults().shortReplyData = dataBytes;
    QByteArray data(40, char(0x55));
    uchar reported = 0;
    QCOMPARE(rig.protocol.read(1, 0, 40, reinterpret_cast<uchar *>(data.data()), &reported),
             result);
    // The error byte the device sent is passed out whatever the result; where it sent none, 0 is
    // reported.
    QCOMPARE(int(reported), std::max(error, 0));
    // The caller's 40 bytes keep their 0x55 fill in every row, refusals included.
    QCOMPARE(data, QByteArray(40, char(0x55)));
    // A failed read leaves the protocol expecting a late reply; a refusal does not.
    QCOMPARE(rig.protocol.awaitsLateReply(), !refused);

    // A ping answered without an error byte has not been answered.
    if (error < 0) {
        ushort model = 0xBEEF;
        uchar version = 0x5A;
        QCOMPARE(rig.protocol.ping(1, &model, &version, &reported), int(kes::ResultShortReply));
        QCOMPARE(int(reported), 0);
        // The model keeps its sentinel and the protocol again expects a late reply.
        QCOMPARE(model, ushort(0xBEEF));
        QCOMPARE(rig.protocol.awaitsLateReply(), true);
    }

    // A ping whose read of the model is refused has been answered, but leaves the model and
    // firmware version as they were.
    if (refused) {
        ushort model = 0xBEEF;
        uchar version = 0x5A;
        QCOMPARE(rig.protocol.ping(1, &model, &version, &reported), 0);
        QCOMPARE(int(reported), error);
        QCOMPARE(model, ushort(0xBEEF));
        QCOMPARE(version, uchar(0x5A));
    }
}

void tst_KesProtocol1::idChangeIsAcknowledgedUnderTheOldId()
{
    Rig rig;
    kestest::SimDevice *d = rig.add("sim-kx10.xml", 1);
    // Address 3 holds the ID on this device: writing 7 to it renumbers the device.
    const uchar newId = 7;
    uchar error = 0;
    // The write succeeds although the device now answers to 7, because its status for this write
    // still comes under ID 1.
    QCOMPARE(rig.protocol.write(1, 3, 1, &newId, &error), 0);
    QCOMPARE(d->id(), 7);
    ushort model = 0;
    uchar version = 0;
    QCOMPARE(rig.protocol.ping(7, &model, &version, &error), 0);
    // The old ID no longer answers, so the ping times out with -3001.
    QCOMPARE(rig.protocol.ping(1, &model, &version, &error), -3001);
}

void tst_KesProtocol1::parseIncomingLogsWholePacketsOfAnyKind()
{
    Rig rig;
    // Another master's broadcast reset, a status packet and half of a third packet.
    rig.pipe.inject(hex("00 FF FF FE 02 06 F9 FF FF 01 02 00 FC FF FF 01"));
    // Injected bytes reach the pipe asynchronously, so parsing waits until some are available.
    QTRY_VERIFY(rig.pipe.bytesAvailable() > 0);
    // The leading 00 is skipped, and both whole packets are logged whether they are instructions
    // or status packets.
    rig.protocol.parseIncoming();
    QCOMPARE(rig.logged(1),
             (QList<QByteArray>{hex("FF FF FE 02 06 F9"), hex("FF FF 01 02 00 FC")}));
    // The half packet stays in the buffer for the next call to complete.
    QCOMPARE(rig.protocol.rxBuffer(), hex("FF FF 01"));
    // Completes the third packet, but with 0xFD where its checksum should be 0xFC (1+2+0 = 3,
    // inverted).
    rig.pipe.inject(hex("02 00 FD"));
    QTRY_VERIFY(rig.pipe.bytesAvailable() > 0);
    rig.protocol.parseIncoming();
    QCOMPARE(rig.protocol.rxBuffer(), QByteArray());
    QCOMPARE(rig.logged(1).size(), 2); // wrong checksum: dropped with the buffer
}

QTEST_GUILESS_MAIN(tst_KesProtocol1)
#include "tst_kesprotocol1.moc"
