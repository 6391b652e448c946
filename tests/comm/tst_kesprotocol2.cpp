/*
 * Checks the second wire protocol, KesProtocol2, through the same rig. It covers the exact request
 * bytes for each instruction, the CRC and byte stuffing. It also covers how replies are matched
 * and framed, the reply window chosen per instruction, and refusals as against short replies.
 * Bulk, sync, clear, backup and dump operations are tested too. Most tests add simulated devices
 * to a bus and compare what the protocol sent and logged with what the devices did; others inject
 * raw bytes. The simulator has framing and CRC code of its own, kestest::simwire, so the protocol
 * must agree with it as well as with fixed packets.
 */
#include "comm/deviceconstants.h"
#include "protocolrig.h"

#include <QSignalSpy>
#include <QTest>

#include <algorithm>

using Rig = ProtocolRig<KesProtocol2>;

class tst_KesProtocol2 : public QObject
{
    Q_OBJECT
private slots:
    void crcMatchesTheCheckValue_data();
    void crcMatchesTheCheckValue();
    void requestsGoOutAsTheExamples_data();
    void requestsGoOutAsTheExamples();
    void statusExampleIsAcceptedAndCorruptOneEmptiesTheBuffer();
    void echoIsSkippedAndNotLogged();
    void replyFromOtherIdIsLoggedDroppedAndDoesNotExtendTheWindow();
    void replyWindowDependsOnTheInstruction_data();
    void replyWindowDependsOnTheInstruction();
    void stuffedReplyReachesTheCallerUnstuffed();
    void requestsOverTheLimitAreRefused();
    void shortReplyIsARefusalOnlyWhenItsErrorSaysSo_data();
    void shortReplyIsARefusalOnlyWhenItsErrorSaysSo();
    void shortCombinedOrBroadcastReplies();
    void clearGuardFollowsTheParameter_data();
    void clearGuardFollowsTheParameter();
    void backupAndRestoreInsideTheDevice();
    void bulkAndSyncOperationsReachEveryDevice();
    void readDumpReturnsTheWholeStatusPacket();
    void parseIncomingLogsInstructionAndStatusPackets();
};

void tst_KesProtocol2::crcMatchesTheCheckValue_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("crc");
    // The standard check string for a 16-bit CRC; the protocol's crc16 and the simulator's must
    // both give 0xFEE8.
    QTest::newRow("check value") << QByteArray("123456789") << 0xFEE8;
    // The status example without its CRC; 0xC18A goes on the line low byte first, as 8A C1.
    QTest::newRow("status example") << hex("FF FF FD 00 01 07 00 55 00 23 01 2A") << 0xC18A;
    // An empty input leaves the start value 0 unchanged.
    QTest::newRow("empty") << QByteArray() << 0;
}

void tst_KesProtocol2::crcMatchesTheCheckValue()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, crc);
    // The protocol's crc16 takes a start value and a length; started at 0 over all bytes, it must
    // match the simulator's result.
    QCOMPARE(int(KesProtocol2::crc16(0, bytes, ushort(bytes.size()))), crc);
    QCOMPARE(int(kestest::simwire::crc16(bytes)), crc);
}

// Selects the request that each row of requestsGoOutAsTheExamples sends.
enum Op {
    Ping,
    WriteLed,
    WriteStuffed,
    Action,
    BulkRead,
    ReadDump,
    BulkWrite,
    ClearOther,
    EnterBootloader,
    Reset,
};

void tst_KesProtocol2::requestsGoOutAsTheExamples_data()
{
    QTest::addColumn<int>("op");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("ping") << int(Ping) << hex("FF FF FD 00 01 03 00 01 19 4E");
    // Header FF FF FD 00, ID 1, LEN 6 low byte first (instruction, two address bytes, one data
    // byte, two CRC bytes), instruction 3, address 64 = 0x40, data 01, then the CRC.
    QTest::newRow("write") << int(WriteLed) << hex("FF FF FD 00 01 06 00 03 40 00 01 DB 66");
    QTest::newRow("stuffed write")
        << int(WriteStuffed) << hex("FF FF FD 00 01 09 00 03 90 00 FF FF FD FD 2F E5");
    QTest::newRow("action") << int(Action) << hex("FF FF FD 00 01 03 00 05 02 CE");
    // Sent to ID 254 with an ID, a 2-byte address and a 2-byte length per entry: address 132 =
    // 0x84, length 4.
    QTest::newRow("bulk read")
        << int(BulkRead) << hex("FF FF FD 00 FE 0D 00 92 01 84 00 04 00 02 84 00 04 00 FC 5A");
    QTest::newRow("dump read") << int(ReadDump)
                               << hex("FF FF FD 00 C8 08 00 02 03 80 40 00 01 32 48");
    // LEN follows the rule (parameters + 3 = 9).
    QTest::newRow("bulk write") << int(BulkWrite)
                                << hex("FF FF FD 00 FE 09 00 93 01 40 00 01 00 01 4E 3A");
    QTest::newRow("enter bootloader")
        << int(EnterBootloader) << hex("FF FF FD 00 01 03 00 F9 0A CC");
    QTest::newRow("factory reset") << int(Reset) << hex("FF FF FD 00 01 04 00 06 02 AB E6");
}

void tst_KesProtocol2::requestsGoOutAsTheExamples()
{
    QFETCH(int, op);
    QFETCH(QByteArray, bytes);
    Rig rig;
    kestest::SimDevice *one = rig.add("sim-kx20.xml", 1);
    rig.add("sim-kx20.xml", 2);
    kestest::SimDevice *board = rig.add("sim-kx20.xml", 200);
    // The board with ID 200 gets a dump block, so the dump read has data to answer with.
    board->setDumpBlock(1, QByteArray(64 * 4, 'd'));
    const uchar led = 1, stuffed[] = {0xFF, 0xFF, 0xFD};
    uchar error = 0xEE;
    ushort model = 0;
    uchar version = 0;
    QVector<KesProtocol::BulkReadResult> results;
    QByteArray dump;
    int r = -99;
    switch (Op(op)) {
    case Ping:
        r = rig.protocol.ping(1, &model, &version, &error);
        break;
    case WriteLed:
        r = rig.protocol.write(1, 64, 1, &led, &error);
        break;
    case WriteStuffed:
        r = rig.protocol.write(1, 0x90, 3, stuffed, &error);
        break;
    case Action:
        r = rig.protocol.action(1);
        break;
    case BulkRead:
        r = rig.protocol.bulkRead({{1, 132, 4}, {2, 132, 4}}, &results);
        break;
    case ReadDump:
        r = rig.protocol.readDump(200, 3, 64, 1, &dump);
        break;
    case BulkWrite:
        r = rig.protocol.bulkWrite(hex("01 40 00 01 00 01"));
        break;
    case ClearOther:
        break;
    case EnterBootloader:
        r = rig.protocol.enterBootloader(1, &error);
        break;
    case Reset:
        r = rig.protocol.reset(1);
        break;
    }
    QCOMPARE(r, 0);
    // value(0) yields an empty array when nothing was sent, so a missing request fails this
    // comparison rather than crashing.
    QCOMPARE(rig.logged(0).value(0), bytes);
    // The simulated bus, with framing code of its own, takes the request as well-formed.
    QCOMPARE(rig.bus.requests().value(0), bytes);
    QByteArray line = bytes;
    QVERIFY(kestest::simwire::takeFrame(line).valid);
    Q_UNUSED(one);
    QVERIFY(!rig.protocol.isReceiving());
}

void tst_KesProtocol2::statusExampleIsAcceptedAndCorruptOneEmptiesTheBuffer()
{
    // The same status, once intact and once with its low CRC byte changed from 8A to 8B.
    for (bool corrupt : {false, true}) {
        Rig rig;
        QByteArray status = hex("FF FF FD 00 01 07 00 55 00 23 01 2A 8A C1");
        if (corrupt)
            status[12] = char(0x8B);
        // The trailing FF FF FD starts a next packet: after a good status it must stay in the
        // buffer, while a CRC failure empties the whole buffer.
        rig.pipe.injectAfterNextWrite(status + hex("FF FF FD"));
        QByteArray data(3, '\0');
        uchar error = 0xEE;
        // Reads three bytes from address 0 of ID 1; the status's data 23 01 2A should land in the
        // caller's buffer.
        const int r = rig.protocol.read(1, 0, 3, reinterpret_cast<uchar *>(data.data()), &error);
        QCOMPARE(r, corrupt ? -3002 : 0);
        QCOMPARE(data, corrupt ? QByteArray(3, '\0') : hex("23 01 2A"));
        QCOMPARE(rig.protocol.rxBuffer(), corrupt ? QByteArray() : hex("FF FF FD"));
        QCOMPARE(rig.logged(1).size(), corrupt ? 0 : 1);
    }
}

void tst_KesProtocol2::echoIsSkippedAndNotLogged()
{
    Rig rig;
    rig.add("sim-kx20.xml", 1);
    // The bus puts each request back on the line ahead of the device's reply.
    rig.bus.setEchoRequests(true);
    ushort model = 0;
    uchar version = 0, error = 0;
    QCOMPARE(rig.protocol.ping(1, &model, &version, &error), 0);
    QCOMPARE(model, ushort(2100));
    QCOMPARE(version, uchar(45));
    // Only the reply is logged as received; its byte 7, the instruction, is 0x55 as in every
    // status packet here.
    QCOMPARE(rig.logged(1).size(), 1);
    QCOMPARE(uchar(rig.logged(1).at(0).at(7)), uchar(0x55));
}

void tst_KesProtocol2::replyFromOtherIdIsLoggedDroppedAndDoesNotExtendTheWindow()
{
    Rig rig;
    kestest::SimDevice *d = rig.add("sim-kx20.xml", 1);
    // Device 1 answers with ID 3 in its status.
    d->faults().replyAsId = 3;
    ushort model = 0xBEEF;
    uchar version = 0xEE, error = 0;
    QCOMPARE(rig.protocol.ping(1, &model, &version, &error), -3001);
    QCOMPARE(model, ushort(0xBEEF));
    QCOMPARE(rig.logged(1).size(), 1);
    // Byte 4 of a logged packet is its ID.
    QCOMPARE(uchar(rig.logged(1).at(0).at(4)), uchar(3));
    // The foreign reply is dropped from the receive buffer once logged.
    QVERIFY(rig.protocol.rxBuffer().isEmpty());

    // A flood of foreign replies cannot hold the request open: the window is not restarted.
    Rig flood;
    // 200 status packets from ID 3 are put on the line, with no device to answer ID 1.
    for (int i = 0; i < 200; ++i)
        flood.pipe.inject(
            kestest::simwire::packet2(kestest::simwire::header2(), 3, 0x55, QByteArray(1, 0)), i);
    QCOMPARE(flood.protocol.ping(1, &model, &version, &error), -3001);
    // The ping times out before all 200 have been read, so fewer are logged.
    QVERIFY(flood.logged(1).size() < 200);
}

void tst_KesProtocol2::replyWindowDependsOnTheInstruction_data()
{
    QTest::addColumn<int>("op");
    QTest::addColumn<double>("window");
    KesProtocol2 p;
    // The status for a 4-byte read is 15 bytes (11 without data, plus 4), so its window comes from
    // packetTimeout(15).
    QTest::newRow("read of 4 bytes") << 0 << double(p.packetTimeout(15));
    // Clear, backup and restore get fixed windows of 10000 and 2000 rather than one derived from
    // packet size.
    QTest::newRow("clear") << 1 << 10000.0;
    QTest::newRow("backup") << 2 << 2000.0;
    QTest::newRow("restore") << 3 << 2000.0;
    QTest::newRow("fast bulk read of two 4-byte entries") << 4 << 41.0;
    // A write's status carries no data: 4 header bytes, ID, two LEN bytes, instruction, error and
    // two CRC bytes make 11.
    QTest::newRow("write") << 5 << double(p.packetTimeout(11));
}

void tst_KesProtocol2::replyWindowDependsOnTheInstruction()
{
    QFETCH(int, op);
    QFETCH(double, window);
    Rig rig;
    rig.add("sim-kx20.xml", 1);
    rig.add("sim-kx20.xml", 2);
    uchar data[4] = {};
    uchar error = 0;
    QVector<KesProtocol::BulkReadResult> results;
    int r = -99;
    switch (op) {
    case 0:
        r = rig.protocol.read(1, 132, 4, data, &error);
        break;
    case 1:
        r = rig.protocol.clear(1, 2);
        break;
    case 2:
        r = rig.protocol.auxBackup(1);
        break;
    case 3:
        r = rig.protocol.auxRestore(1);
        break;
    case 4:
        r = rig.protocol.fastBulkRead({{1, 132, 4}, {2, 132, 4}}, &results);
        break;
    case 5:
        r = rig.protocol.write(1, 65, 1, data, &error);
        break;
    }
    QCOMPARE(r, 0);
    // window() reports the reply window used for the last request.
    QCOMPARE(rig.protocol.window(), window);
}

void tst_KesProtocol2::stuffedReplyReachesTheCallerUnstuffed()
{
    Rig rig;
    kestest::SimDevice *d = rig.add("sim-kx20.xml", 1);
    // The value is stored low byte first, so address 116 reads FF FF FD 00 and the reply must be
    // stuffed.
    d->setValue(116, 4, 0x00FDFFFF); // FF FF FD 00 inside the data
    QByteArray data(4, '\0');
    uchar error = 0;
    QCOMPARE(rig.protocol.read(1, 116, 4, reinterpret_cast<uchar *>(data.data()), &error), 0);
    // The caller gets the four data bytes without the FD that was added on the line.
    QCOMPARE(data, hex("FF FF FD 00"));
    const QByteArray logged = rig.logged(1).value(0);
    QCOMPARE(logged.mid(5, 2), hex("09 00")); // LEN counts the stuffing byte on the line
    QVERIFY(logged.contains(hex("FF FF FD FD 00")));
}

void tst_KesProtocol2::requestsOverTheLimitAreRefused()
{
    Rig rig;
    rig.add("sim-kx20.xml", 1);
    uchar error = 0;
    // 10 + n bytes before the CRC.
    const QByteArray fits(4086, 'a'), tooLong(4087, 'a');
    QCOMPARE(rig.protocol.write(1, 0, 4086, reinterpret_cast<const uchar *>(fits.data()), &error),
             0);
    QCOMPARE(error, uchar(4)); // beyond the table: data range
    // Clearing the written bytes lets the final check show that neither refused request sent
    // anything.
    rig.pipe.clearWritten();
    QSignalSpy clears(&rig.protocol, &KesProtocol::clearCompleted);
    QCOMPARE(
        rig.protocol.write(1, 0, 4087, reinterpret_cast<const uchar *>(tooLong.data()), &error),
        -2000);
    // Stuffing counts: 1362 patterns of three bytes grow by 1362 bytes.
    QByteArray patterns;
    // 1200 patterns are 3600 data bytes, which would fit; each gains one stuffing byte, 4800 in
    // all, which is past the limit.
    for (int i = 0; i < 1200; ++i)
        patterns.append(hex("FF FF FD"));
    QCOMPARE(rig.protocol.syncWrite(0, 3, patterns), -2000);
    QVERIFY(rig.pipe.written().isEmpty());
}

void tst_KesProtocol2::shortReplyIsARefusalOnlyWhenItsErrorSaysSo_data()
{
    QTest::addColumn<int>("error");     // the status error byte of every reply of device 1;
                                        // -1: none at all
    QTest::addColumn<int>("dataBytes"); // how many of the asked data bytes its replies carry
    QTest::addColumn<int>("result");
    // 0x84 is the range error 0x04 with the 0x80 bit set and still counts as a refusal, while 0x80
    // alone does not.
    QTest::newRow("data range error, no data") << 0x04 << 0 << 0;
    QTest::newRow("access error, no data") << 0x07 << 0 << 0;
    QTest::newRow("refusal beside a hardware alert") << 0x84 << 0 << 0;
    QTest::newRow("hardware alert alone, no data") << 0x80 << 0 << int(kes::ResultShortReply);
    QTest::newRow("no error, two of four bytes") << 0 << 2 << int(kes::ResultShortReply);
    // LEN 3: the first CRC byte stands where the error byte would.
    QTest::newRow("no error byte at all") << -1 << 0 << int(kes::ResultShortReply);
}

// A device that refuses a read answers with its error byte and no data: that is its answer,
// taken at once, with nothing taken into the caller's buffer and no wait for a later answer.
// A reply that is merely short, with nothing refused, is a failure.
void tst_KesProtocol2::shortReplyIsARefusalOnlyWhenItsErrorSaysSo()
{
    QFETCH(int, error);
    QFETCH(int, dataBytes);
    QFETCH(int, result);
    const bool refused = result == 0;
    Rig rig;
    kestest::SimDevice *one = rig.add("sim-kx20.xml", 1);
    rig.add("sim-kx20.xml", 2);
    one->faults().forcedError = error;
    one->faults().noErrorByte = error < 0;
    one->faults().shortReplyData = dataBytes;
    QByteArray data(4, char(0x55));
    uchar reported = 0;
    QCOMPARE(rig.protocol.read(1, 132, 4, reinterpret_cast<uchar *>(data.data()), &reported),
             result);
    // the device's own report reaches the caller either way
    QCOMPARE(int(reported), std::max(error, 0));
    QCOMPARE(data, QByteArray(4, char(0x55)));
    QCOMPARE(rig.protocol.awaitsLateReply(), !refused);

    // A bulk read takes a refusal as that entry's answer and goes on; it stops at the entry
    // whose reply is only short.
    QVector<KesProtocol::BulkReadResult> results;
    // Device 2 first, then the faulty device 1, then device 2 again for two bytes at address 0.
    QCOMPARE(rig.protocol.bulkRead({{2, 132, 4}, {1, 132, 4}, {2, 0, 2}}, &results), result);
    // A refusal is entry 1's answer, so all three results come back; a merely short reply ends the
    // read after the first entry.
    QCOMPARE(results.size(), refused ? 3 : 1);
    // Device 2 answers its first entry normally in every row.
    QCOMPARE(results[0].data, hex("00 08 00 00"));
    QCOMPARE(results[0].error, 0);
    if (refused) {
        QCOMPARE(results[1].error, error);
        QCOMPARE(results[1].length, 4);
        QCOMPARE(results[2].data, hex("34 08")); // the model number, 2100
    }
}

void tst_KesProtocol2::shortCombinedOrBroadcastReplies()
{
    // A combined reply that ends early gives no results, whatever its first error byte says.
    QVector<KesProtocol::BulkReadResult> results;
    Rig fast;
    fast.pipe.injectAfterNextWrite(
        kestest::simwire::packet2(kestest::simwire::header2(), 254, 0x55, hex("04 01 AA")));
    QCOMPARE(fast.protocol.fastBulkRead({{1, 132, 4}, {2, 132, 300}}, &results),
             int(kes::ResultShortReply));
    // The results stay empty rather than partly filled.
    QVERIFY(results.isEmpty());

    // A broadcast read has no reply: the data reads 0.
    Rig rig;
    rig.add("sim-kx20.xml", 1);
    QByteArray data(4, char(0x55));
    uchar error = 0;
    // Returns 0 without a reply and zeroes all four bytes of the caller's buffer, overwriting the
    // 0x55 fill.
    QCOMPARE(rig.protocol.read(254, 0, 4, reinterpret_cast<uchar *>(data.data()), &error), 0);
    QCOMPARE(data, QByteArray(4, '\0'));
}

void tst_KesProtocol2::clearGuardFollowsTheParameter_data()
{
    QTest::addColumn<int>("param");
    QTest::addColumn<QByteArray>("guard");
    QTest::addColumn<int>("error");
    const kes::DeviceConstants c;
    // Packs a 32-bit guard low byte first, as it appears on the line.
    auto le = [](quint32 v) {
        QByteArray b;
        for (int i = 0; i < 4; ++i)
            b.append(char(v >> (8 * i)));
        return b;
    };
    QTest::newRow("1") << 1 << le(c.clearGuard1) << 0;
    QTest::newRow("2") << 2 << le(c.clearGuard2) << 0;
    // For any other parameter four zero bytes are sent, which the device refuses with error 4.
    QTest::newRow("7: four zero bytes") << 7 << QByteArray(4, '\0') << 4;
}

void tst_KesProtocol2::clearGuardFollowsTheParameter()
{
    QFETCH(int, param);
    QFETCH(QByteArray, guard);
    QFETCH(int, error);
    Rig rig;
    kestest::SimDevice *d = rig.add("sim-kx20.xml", 1);
    // A nonzero hardware error status shows which parameter clears it: only 2 does.
    d->setItemValue("Hardware Error Status", 0x20);
    QSignalSpy done(&rig.protocol, &KesProtocol::clearCompleted);
    QCOMPARE(rig.protocol.clear(1, uchar(param)), 0);
    const QByteArray sent = rig.logged(0).value(0);
    // Bytes 5 to 8 are LEN 8 (low byte first), instruction 0x10 and the parameter; the guard
    // follows from byte 9.
    QCOMPARE(sent.mid(5, 4), hex("08 00 10") + char(param));
    QCOMPARE(sent.mid(9, 4), guard);
    QCOMPARE(done.size(), 1);
    // The third signal argument is the device's error byte.
    QCOMPARE(done.at(0).at(2).value<uchar>(), uchar(error));
    QCOMPARE(d->itemValue("Hardware Error Status"), param == 2 ? 0u : 0x20u);
}

void tst_KesProtocol2::backupAndRestoreInsideTheDevice()
{
    Rig rig;
    kestest::SimDevice *d = rig.add("sim-kx20.xml", 1);
    QSignalSpy backups(&rig.protocol, &KesProtocol::auxBackupCompleted);
    QSignalSpy restores(&rig.protocol, &KesProtocol::auxRestoreCompleted);
    d->setItemValue("Velocity Limit", 321);
    QCOMPARE(rig.protocol.auxBackup(1), 0);
    d->setItemValue("Velocity Limit", 5);
    QCOMPARE(rig.protocol.auxRestore(1), 0);
    QCOMPARE(d->itemValue("Velocity Limit"), 321u);
    QCOMPARE(backups.size(), 1);
    QCOMPARE(restores.size(), 1);
    QCOMPARE(restores.at(0).at(2).value<uchar>(), uchar(0));
    // From byte 8 on, the backup request carries parameter 1 and then its four guard bytes.
    QCOMPARE(rig.logged(0).value(0).mid(8, 5), QByteArray("\x01KBAK"));

    // Firmware with other guard words refuses ours; a replaced setting makes both agree.
    kes::DeviceConstants other;
    other.backupGuard = {{'Z', 'Z', 'Z', 'Z'}};
    // Only the simulated bus changes its guard words: the device refuses the backup with error 7,
    // yet the call still returns 0.
    rig.bus.setDeviceConstants(other);
    QCOMPARE(rig.protocol.auxBackup(1), 0);
    QCOMPARE(backups.at(1).at(2).value<uchar>(), uchar(7));
    // Changing the program's own constants to match makes the device accept again.
    kes::setDeviceConstants(other);
    QCOMPARE(rig.protocol.auxBackup(1), 0);
    QCOMPARE(backups.at(2).at(2).value<uchar>(), uchar(0));
    // Restores the defaults, so tests that run after this one in the same process send the usual
    // guards.
    kes::setDeviceConstants(kes::DeviceConstants());
}

void tst_KesProtocol2::bulkAndSyncOperationsReachEveryDevice()
{
    Rig rig;
    kestest::SimDevice *a = rig.add("sim-kx20.xml", 1);
    kestest::SimDevice *b = rig.add("sim-kx20.xml", 2);
    // Sync write of one byte to address 65: ID 1 gets 01 and ID 2 gets 01.
    QCOMPARE(rig.protocol.syncWrite(65, 1, hex("01 01 02 01")), 0);
    QCOMPARE(a->itemValue("LED"), 1u);
    QCOMPARE(b->itemValue("LED"), 1u);
    // Two entries, each an ID, an address and a length low byte first, then data: ID 1 writes 1 to
    // address 64, and ID 2 writes 10 20 00 00 to address 116, read back as 0x2010.
    QCOMPARE(rig.protocol.bulkWrite(hex("01 40 00 01 00 01 02 74 00 04 00 10 20 00 00")), 0);
    QCOMPARE(a->itemValue("Torque Enable"), 1u);
    QCOMPARE(b->itemValue("Goal Position"), 0x2010u);
    // 1000 = 0x3E8 and 3000 = 0xBB8, read back low byte first as E8 03 and B8 0B.
    a->setValue(132, 4, 1000);
    b->setValue(132, 4, 3000);
    const QVector<KesProtocol::BulkReadEntry> entries{{2, 132, 4}, {1, 132, 4}};
    QVector<KesProtocol::BulkReadResult> slow, fast;
    QCOMPARE(rig.protocol.bulkRead(entries, &slow), 0);
    QCOMPARE(rig.protocol.fastBulkRead(entries, &fast), 0);
    for (const auto *results : {&slow, &fast}) {
        QCOMPARE(results->size(), 2);
        // Results follow the order of the entries, not the order of the IDs.
        QCOMPARE(results->at(0).id, 2);
        QCOMPARE(results->at(0).data, hex("B8 0B 00 00"));
        QCOMPARE(results->at(1).id, 1);
        QCOMPARE(results->at(1).data, hex("E8 03 00 00"));
        QCOMPARE(results->at(1).address, 132);
        QCOMPARE(results->at(1).length, 4);
    }
    // A member that does not answer ends the bulk read at its entry.
    b->faults().dropReplies = 1;
    slow.clear();
    // With device 2 not answering, the read times out with -3001 and keeps only device 1's result.
    QCOMPARE(rig.protocol.bulkRead({{1, 132, 4}, {2, 132, 4}}, &slow), -3001);
    QCOMPARE(slow.size(), 1);
}

void tst_KesProtocol2::readDumpReturnsTheWholeStatusPacket()
{
    Rig rig;
    kestest::SimDevice *board = rig.add("sim-kx20.xml", 200);
    QByteArray block;
    for (int i = 0; i < 256; ++i)
        block.append(char(i));
    board->setDumpBlock(1, block);
    QByteArray dump("stale");
    // Arguments 3 and 64 select the block's bytes from 192 = 3 × 64 on, as the comparison below
    // shows; the stale content is replaced.
    QCOMPARE(rig.protocol.readDump(200, 3, 64, 1, &dump), 0);
    // The dump keeps the whole status packet: 64 data bytes plus 11 bytes of header, ID, LEN,
    // instruction, error and CRC.
    QCOMPARE(dump.size(), 64 + 11);
    // The data starts at byte 9, after the 4-byte header, the ID, two LEN bytes, the instruction
    // and the error.
    QCOMPARE(dump.mid(9, 64), block.mid(192, 64));
}

void tst_KesProtocol2::parseIncomingLogsInstructionAndStatusPackets()
{
    Rig rig;
    rig.pipe.inject(hex("FF FF FD 0A FE 03 00 F8 17 43")   // bootloader packet: skipped
                    + hex("FF FF FD 00 01 03 00 01 19 4E") // another master's ping
                    + hex("FF FF FD 00 01 07 00 55 00 23 01 2A 8A C1") + hex("FF FF FD 00 01"));
    QTRY_VERIFY(rig.pipe.bytesAvailable() > 0);
    rig.protocol.parseIncoming();
    QCOMPARE(rig.logged(1), (QList<QByteArray>{hex("FF FF FD 00 01 03 00 01 19 4E"),
                                               hex("FF FF FD 00 01 07 00 55 00 23 01 2A 8A C1")}));
    // The unfinished packet stays in the buffer for a later call.
    QCOMPARE(rig.protocol.rxBuffer(), hex("FF FF FD 00 01"));
}

QTEST_GUILESS_MAIN(tst_KesProtocol2)
#include "tst_kesprotocol2.moc"
