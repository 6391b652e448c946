/*
 * Exercises KesModbus, the Modbus transport, against the simulated server of ModbusRig. Device
 * byte addresses map onto 16-bit holding registers at address / 2, and an odd byte address is the
 * high byte. The tests check that mapping both ways, the splitting of long reads into requests of
 * at most 125 registers, their time-outs, and how exceptions and bad, missing or late replies
 * become result codes. Each test builds a rig, connects, seeds registers and queues faults. It
 * then makes one blocking or TxRx call and checks the return value, the completion signal's
 * arguments and the requests the server logged.
 */
#include "modbusrig.h"

#include "comm/resultcodes.h"

#include <QModbusResponse>

using kestest::SimModbusFault;

// Register mapping, block reads, time-outs and reply classification of the Modbus transport,
// against the Modbus side of the simulated bus.
class tst_KesModbus : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { KesComm::registerMetaTypes(); }
    void writesMapBytesOntoRegisters_data();
    void writesMapBytesOntoRegisters();
    void readsMapRegistersOntoBytes_data();
    void readsMapRegistersOntoBytes();
    void blockReadsGoInPiecesOfAtMost125Registers_data();
    void blockReadsGoInPiecesOfAtMost125Registers();
    void blockReadTimeOutGrowsWithItsRegisters_data();
    void blockReadTimeOutGrowsWithItsRegisters();
    void failedRepliesBecomeResultCodes_data();
    void failedRepliesBecomeResultCodes();
    void protocolErrorWithoutExceptionCodeGives99();
    void readAnsweredWithFewerRegistersFails_data();
    void readAnsweredWithFewerRegistersFails();
    void lateReplyIsNeverTakenForTheNextRead_data();
    void lateReplyIsNeverTakenForTheNextRead();
    void exceptionInAnUpdateReportsGatheredBytes();
    void byteWriteFailsWithoutWritingWhenItsReadStepTimesOut();
    void byteWriteStepTimeOutIsATimeOut();
    void pingReadsModelAndFirmware();
    void operationsWithoutModbusCounterpartSendNothing();
};

void tst_KesModbus::writesMapBytesOntoRegisters_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("address");
    QTest::addColumn<uint>("data");
    QTest::addColumn<bool>("blocking");
    QTest::addColumn<QVector<int>>("registers"); // register, value, register, value ...

    // Register 3 starts as 0x1234. Address 7 lands in its high byte, giving 0x5A34, and address 6
    // in its low byte, giving 0x125A. A word takes the whole register at address / 2 even from an
    // odd address, so 9 gives register 4. A long writes its low word to register address / 2 and
    // its high word to the next one.
    QTest::newRow("byte to odd address") << 1 << 7 << 0x5Au << false << QVector<int>{3, 0x5A34};
    QTest::newRow("byte to even address") << 1 << 6 << 0x5Au << false << QVector<int>{3, 0x125A};
    QTest::newRow("byte, blocking") << 1 << 7 << 0x5Au << true << QVector<int>{3, 0x5A34};
    QTest::newRow("word to odd address") << 2 << 9 << 0xBEEFu << false << QVector<int>{4, 0xBEEF};
    QTest::newRow("word, blocking") << 2 << 6 << 0xBEEFu << true << QVector<int>{3, 0xBEEF};
    QTest::newRow("long") << 4 << 10 << 0x11223344u << false << QVector<int>{5, 0x3344, 6, 0x1122};
    QTest::newRow("long, blocking")
        << 4 << 10 << 0x11223344u << true << QVector<int>{5, 0x3344, 6, 0x1122};
}

void tst_KesModbus::writesMapBytesOntoRegisters()
{
    QFETCH(int, size);
    QFETCH(int, address);
    QFETCH(uint, data);
    QFETCH(bool, blocking);
    QFETCH(QVector<int>, registers);
    ModbusRig rig;
    QVERIFY(rig.connect());
    rig.setHoldingRegister(3, 0x1234);
    rig.clearRequests();
    QSignalSpy one(&rig.modbus, &KesComm::write1ByteCompleted);
    QSignalSpy two(&rig.modbus, &KesComm::write2ByteCompleted);
    QSignalSpy four(&rig.modbus, &KesComm::write4ByteCompleted);

    int result = -1;
    uchar error = 0xEE;
    // Blocking calls report through their return value and error argument and emit no completion
    // signal. TxRx calls report once, through the signal for their size.
    if (blocking) {
        error = 0;
        result = size == 1   ? rig.modbus.write1Byte(rig.id, address, int(data), error)
                 : size == 2 ? rig.modbus.write2Byte(rig.id, address, int(data), error)
                             : rig.modbus.write4Byte(rig.id, address, int(data), error);
        QCOMPARE(one.count() + two.count() + four.count(), 0);
    } else {
        result = size == 1   ? rig.modbus.write1ByteTxRx(rig.id, address, uchar(data))
                 : size == 2 ? rig.modbus.write2ByteTxRx(rig.id, address, ushort(data))
                             : rig.modbus.write4ByteTxRx(rig.id, address, data);
        // Signal arguments: 0 is the result, 2 the address, 3 the data and 4 the error byte.
        QSignalSpy &spy = size == 1 ? one : size == 2 ? two : four;
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toInt(), 0);
        QCOMPARE(spy.at(0).at(2).value<ushort>(), ushort(address));
        QCOMPARE(spy.at(0).at(3).toUInt(), data);
        error = spy.at(0).at(4).value<uchar>();
    }
    QCOMPARE(result, 0);
    QCOMPARE(error, uchar(0));
    for (int i = 0; i < registers.size(); i += 2)
        QCOMPARE(rig.holdingRegister(registers.at(i)), quint16(registers.at(i + 1)));
    // a 1-byte write reads its register first; wider writes only write
    QCOMPARE(rig.requests(0x03).size(), size == 1 ? 1 : 0);
}

void tst_KesModbus::readsMapRegistersOntoBytes_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("address");
    QTest::addColumn<uint>("value");

    // Register 3 holds 0x1234, so odd byte 7 reads 0x12 and byte 6 reads 0x34. A word at 7 reads
    // the whole register. A long at 6 takes register 3 as its low word and register 4 as its high
    // word; register 4 holds table bytes 8 and 9, giving 0x0908.
    QTest::newRow("byte at odd address") << 1 << 7 << 0x12u;
    QTest::newRow("byte at even address") << 1 << 6 << 0x34u;
    QTest::newRow("word at odd address") << 2 << 7 << 0x1234u;
    QTest::newRow("long") << 4 << 6 << 0x09081234u;
}

void tst_KesModbus::readsMapRegistersOntoBytes()
{
    QFETCH(int, size);
    QFETCH(int, address);
    QFETCH(uint, value);
    ModbusRig rig;
    QVERIFY(rig.connect());
    rig.setHoldingRegister(3, 0x1234);

    int data = -1;
    uchar error = 0;
    const int blocking = size == 1   ? rig.modbus.read1Byte(rig.id, address, data, error)
                         : size == 2 ? rig.modbus.read2Byte(rig.id, address, data, error)
                                     : rig.modbus.read4Byte(rig.id, address, data, error);
    QCOMPARE(blocking, 0);
    QCOMPARE(uint(data), value);

    // Signals are picked by signature string because each size's signal carries data of its own
    // width.
    const char *completion =
        size == 1   ? SIGNAL(read1ByteCompleted(int, uchar, ushort, uchar, uchar))
        : size == 2 ? SIGNAL(read2ByteCompleted(int, uchar, ushort, ushort, uchar))
                    : SIGNAL(read4ByteCompleted(int, uchar, ushort, uint, uchar));
    QSignalSpy spy(&rig.modbus, completion);
    if (size == 1)
        rig.modbus.read1ByteTxRx(rig.id, address);
    else if (size == 2)
        rig.modbus.read2ByteTxRx(rig.id, address);
    else
        rig.modbus.read4ByteTxRx(rig.id, address);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toInt(), 0);
    QCOMPARE(spy.at(0).at(3).toUInt(), value);
    // The TxRx read goes out at register address / 2, one register wide, or two for a long.
    const auto last = rig.requests().last();
    QCOMPARE(int(last.start), address / 2);
    QCOMPARE(int(last.count), size == 4 ? 2 : 1);
}

void tst_KesModbus::blockReadsGoInPiecesOfAtMost125Registers_data()
{
    QTest::addColumn<bool>("graph");
    QTest::addColumn<int>("address");
    QTest::addColumn<int>("length");
    QTest::addColumn<QVector<int>>("pieces"); // start, count, start, count ...
    QTest::addColumn<int>("reported");

    // Lengths are in bytes and requests in registers. 300 bytes are 150 registers, sent as 125 and
    // 25. An odd 301 drops its last byte and reports 300. 1 byte makes no request but still
    // completes with length 0. A graph from address 5 starts at register 2, so its data begins at
    // byte 4. 600 bytes from address 100 are 300 registers from register 50, sent as 125, 125 and
    // 50.
    QTest::newRow("300 bytes") << false << 0 << 300 << QVector<int>{0, 125, 125, 25} << 300;
    QTest::newRow("odd length drops its last byte")
        << false << 0 << 301 << QVector<int>{0, 125, 125, 25} << 300;
    QTest::newRow("one byte reads nothing") << false << 0 << 1 << QVector<int>{} << 0;
    QTest::newRow("graph from odd address") << true << 5 << 4 << QVector<int>{2, 2} << 4;
    QTest::newRow("graph of 600 bytes")
        << true << 100 << 600 << QVector<int>{50, 125, 175, 125, 300, 50} << 600;
}

void tst_KesModbus::blockReadsGoInPiecesOfAtMost125Registers()
{
    QFETCH(bool, graph);
    QFETCH(int, address);
    QFETCH(int, length);
    QFETCH(QVector<int>, pieces);
    QFETCH(int, reported);
    ModbusRig rig;
    QVERIFY(rig.connect());
    rig.clearRequests();
    rig.modbus.setClock([] { return qint64(4242); }); // the graph's monotonic time
    QSignalSpy updates(&rig.modbus, &KesComm::updateCompleted);
    QSignalSpy graphs(&rig.modbus, &KesComm::graphReadCompleted);

    const int result = graph ? rig.modbus.graphRead(rig.id, address, length)
                             : rig.modbus.updateRead(rig.id, length);
    QCOMPARE(result, 0);
    QSignalSpy &spy = graph ? graphs : updates;
    QCOMPARE(spy.count(), 1);
    QCOMPARE(updates.count() + graphs.count(), 1);
    const QList<QVariant> args = spy.at(0);
    // The graph signal has one more leading argument than the update signal, so length, data and
    // time sit one place later.
    const int lengthAt = graph ? 3 : 2;
    const QByteArray data = args.at(lengthAt + 1).toByteArray();
    QCOMPARE(args.at(0).toInt(), 0);
    QCOMPARE(int(args.at(lengthAt).value<ushort>()), reported);
    QCOMPARE(args.at(lengthAt + 3).toLongLong(), 4242LL);
    QCOMPARE(data.size(), reported);
    const int first = (address / 2) * 2; // table byte n holds n
    for (int i = 0; i < data.size(); ++i)
        QCOMPARE(quint8(data.at(i)), quint8((first + i) & 0xFF));

    // Only function 0x03 requests are counted. Each one's start and count must match the row's
    // pairs in order.
    const auto seen = rig.requests(0x03);
    QCOMPARE(seen.size() * 2, pieces.size());
    for (int i = 0; i < seen.size(); ++i) {
        QCOMPARE(int(seen.at(i).start), pieces.at(2 * i));
        QCOMPARE(int(seen.at(i).count), pieces.at(2 * i + 1));
    }
}

// Limits under this rule: 120 registers allow 600 ms and 60 registers allow 300 ms. 5 registers
// give 25 ms, which is raised to the 50 ms floor.
void tst_KesModbus::blockReadTimeOutGrowsWithItsRegisters_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("delayMs");
    QTest::addColumn<int>("result");

    // 5 ms per register, at least 50 ms. A reply that is waited for comes well after the 50 ms
    // floor and hundreds of milliseconds before its limit, and one that must be given up far
    // later than its limit, so that a loaded machine's late reply or late timer changes nothing.
    QTest::newRow("120 registers wait for 150 ms") << 240 << 150 << 0;
    QTest::newRow("5 registers give up long before 2 s") << 10 << 2000 << int(kes::ResultTimeout);
    QTest::newRow("60 registers wait for 100 ms") << 120 << 100 << 0;
    QTest::newRow("60 registers give up long before 2 s") << 120 << 2000 << int(kes::ResultTimeout);
}

void tst_KesModbus::blockReadTimeOutGrowsWithItsRegisters()
{
    QFETCH(int, length);
    QFETCH(int, delayMs);
    QFETCH(int, result);
    ModbusRig rig;
    QVERIFY(rig.connect());
    rig.useProductTimeOut();
    // Delay holds back the server's 0x03 reply by delayMs, so the transport's own limit decides
    // the outcome.
    rig.fault(SimModbusFault::Delay, 0x03, delayMs);
    QSignalSpy graphs(&rig.modbus, &KesComm::graphReadCompleted);
    // graphReadCompleted is emitted once, with the same result that graphRead returns, whether or
    // not the read timed out.
    QCOMPARE(rig.modbus.graphRead(rig.id, 0, length), result);
    QCOMPARE(graphs.count(), 1);
    QCOMPARE(graphs.at(0).at(0).toInt(), result);
}

// An exception reply is no transport failure: the result stays 0 and the error byte is 100 plus
// the exception code, so code 1 gives 101 and code 8 gives 108. A missing reply and a wrong CRC
// both end as a time-out, and a reply with an odd byte count as a receive failure.
void tst_KesModbus::failedRepliesBecomeResultCodes_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("error");

    for (int code = 1; code <= 8; ++code) {
        QTest::addRow("exception %d", code)
            << int(SimModbusFault::Exception) << code << 0 << 100 + code;
    }
    // the client drops a reply with a wrong CRC and waits on
    QTest::newRow("wrong CRC") << int(SimModbusFault::WrongCrc) << 0 << int(kes::ResultTimeout)
                               << 0;
    QTest::newRow("no reply") << int(SimModbusFault::NoReply) << 0 << int(kes::ResultTimeout) << 0;
    QTest::newRow("malformed reply")
        << int(SimModbusFault::OddByteCount) << 0 << int(kes::ResultRxFailed) << 0;
}

void tst_KesModbus::failedRepliesBecomeResultCodes()
{
    QFETCH(int, kind);
    QFETCH(int, code);
    QFETCH(int, result);
    QFETCH(int, error);
    ModbusRig rig;
    QVERIFY(rig.connect());
    QSignalSpy reads(&rig.modbus, &KesComm::read2ByteCompleted);
    QSignalSpy writes(&rig.modbus, &KesComm::write2ByteCompleted);

    // The server's reply count before the faulted read. The check below expects exactly one more
    // reply unless the fault sends none, so no stray reply is left for later requests.
    const int answered = rig.repliesSent();
    // No answer is taken, however long the wait: the product's time-out ends it.
    if (result == kes::ResultTimeout)
        rig.useProductTimeOut();
    rig.fault(SimModbusFault::Kind(kind), 0x03, 0, quint8(code));
    QCOMPARE(rig.modbus.read2ByteTxRx(rig.id, 6), result);
    QCOMPARE(reads.count(), 1);
    QCOMPARE(reads.at(0).at(0).toInt(), result);
    // A failed read still reports data 0.
    QCOMPARE(reads.at(0).at(3).value<ushort>(), ushort(0));
    QCOMPARE(int(reads.at(0).at(4).value<uchar>()), error);
    QVERIFY(rig.repliesDrained(answered + (kind == SimModbusFault::NoReply ? 0 : 1)));

    // The same exception on a two-byte write, and on a blocking one-byte read, gives result 0 with
    // the same error byte. The read's data is 0.
    if (kind == SimModbusFault::Exception) {
        rig.fault(SimModbusFault::Exception, 0x06, 0, quint8(code));
        rig.modbus.write2ByteTxRx(rig.id, 6, 0x4321);
        QCOMPARE(writes.count(), 1);
        QCOMPARE(writes.at(0).at(0).toInt(), 0);
        QCOMPARE(int(writes.at(0).at(4).value<uchar>()), error);
        uchar blockingError = 0;
        int data = -1;
        rig.fault(SimModbusFault::Exception, 0x03, 0, quint8(code));
        QCOMPARE(rig.modbus.read1Byte(rig.id, 6, data, blockingError), 0);
        QCOMPARE(int(blockingError), error);
        QCOMPARE(data, 0);
    }
}

// A reply holding fewer registers than were asked for is rejected as a short reply. Afterwards, a
// complete read of registers 3 and 4 works again and gives 0x09080706 from the default table.
void tst_KesModbus::readAnsweredWithFewerRegistersFails_data()
{
    QTest::addColumn<QString>("read");
    QTest::addColumn<int>("registers"); // the reply brings this many
    QTest::newRow("4-byte read, one register") << "4-byte" << 1;
    QTest::newRow("block read of 10 registers, four") << "block" << 4;
}

void tst_KesModbus::readAnsweredWithFewerRegistersFails()
{
    QFETCH(QString, read);
    QFETCH(int, registers);
    ModbusRig rig;
    QVERIFY(rig.connect());
    // The ShortRead fault cuts the 0x03 reply down to the given number of registers.
    kestest::SimModbusFault shortRead;
    shortRead.kind = SimModbusFault::ShortRead;
    shortRead.function = 0x03;
    shortRead.registers = registers;
    rig.addFault(shortRead);
    const int shortReply = kes::ResultShortReply;
    if (read == QLatin1String("4-byte")) {
        QSignalSpy reads(&rig.modbus, &KesComm::read4ByteCompleted);
        QCOMPARE(rig.modbus.read4ByteTxRx(rig.id, 6), shortReply);
        QCOMPARE(reads.count(), 1);
        QCOMPARE(reads.at(0).at(0).toInt(), shortReply);
        QCOMPARE(reads.at(0).at(3).toUInt(), 0u);
    } else {
        QSignalSpy graphs(&rig.modbus, &KesComm::graphReadCompleted);
        QCOMPARE(rig.modbus.graphRead(rig.id, 0, 20), shortReply);
        QCOMPARE(graphs.count(), 1);
        QCOMPARE(graphs.at(0).at(0).toInt(), shortReply);
    }
    // the next whole answer is taken again
    int data = 0;
    uchar error = 0;
    QCOMPARE(rig.modbus.read4Byte(rig.id, 6, data, error), 0);
    QCOMPARE(uint(data), 0x09080706u);
}

void tst_KesModbus::lateReplyIsNeverTakenForTheNextRead_data()
{
    QTest::addColumn<int>("nextSize"); // bytes of the read that follows the late reply
    QTest::newRow("next read as long") << 4;
    QTest::newRow("next read shorter") << 2;
}

// The device answers one read after the client gave up on it. The reads after it return their
// own values or fail; none returns the late registers.
void tst_KesModbus::lateReplyIsNeverTakenForTheNextRead()
{
    QFETCH(int, nextSize);
    ModbusRig rig;
    QVERIFY(rig.connect());
    // Registers 10 and 11 answer the first read at byte 20. The late reply carries them, so a
    // later read showing 0x0ABC or 0x0DEF would hold the late data.
    rig.setHoldingRegister(10, 0x0ABC);
    rig.setHoldingRegister(11, 0x0DEF);
    rig.fault(SimModbusFault::Delay, 0x03, 90);
    // A settling time far above the lateness, so that a loaded machine cannot outrun it.
    rig.modbus.setLateReplyGraceMs(3000);
    int data = -1;
    uchar error = 0;
    rig.useProductTimeOut();
    // Either outcome is accepted here: a time-out, or the read's own registers.
    const int first = rig.modbus.read4Byte(rig.id, 20, data, error);
    QVERIFY2(first == kes::ResultTimeout || (first == 0 && uint(data) == 0x0DEF0ABCu),
             qPrintable(QString::number(first)));
    rig.useGenerousTimeOut();
    data = -1;
    const int next = nextSize == 4 ? rig.modbus.read4Byte(rig.id, 40, data, error)
                                   : rig.modbus.read2Byte(rig.id, 40, data, error);
    // The read that follows may fail. If it succeeds, it must hold registers 20 and 21, which are
    // bytes 40 to 43 of the default table.
    if (next == 0)
        QCOMPARE(uint(data), nextSize == 4 ? 0x2B2A2928u : 0x2928u);
    // The third read must succeed with bytes 60 to 63.
    QCOMPARE(rig.modbus.read4Byte(rig.id, 60, data, error), 0);
    QCOMPARE(uint(data), 0x3F3E3D3Cu);
}

// A function code with the 0x80 bit and no code byte gives 99, and so does a normal response that
// is not an exception. Otherwise the exception code is added to 100: IllegalDataAddress, code 2,
// gives 102. Code 0x9C is 156, and 100 + 156 = 256 wraps to 0.
void tst_KesModbus::protocolErrorWithoutExceptionCodeGives99()
{
    // Qt's RTU client waits for the code byte of a short exception frame, so this reply can
    // only be built here.
    QCOMPARE(int(KesModbus::protocolErrorByte(
                 QModbusResponse(QModbusPdu::FunctionCode(0x83), QByteArray()))),
             99);
    QCOMPARE(int(KesModbus::protocolErrorByte(QModbusExceptionResponse(
                 QModbusPdu::ReadHoldingRegisters, QModbusPdu::IllegalDataAddress))),
             102);
    QCOMPARE(int(KesModbus::protocolErrorByte(
                 QModbusResponse(QModbusPdu::ReadHoldingRegisters, QByteArray::fromHex("0200")))),
             99);
    // the sum is taken in 8 bits
    QCOMPARE(int(KesModbus::protocolErrorByte(
                 QModbusResponse(QModbusPdu::FunctionCode(0x83), QByteArray::fromHex("9c")))),
             0);
}

// 600 bytes would take pieces of 125, 125 and 50 registers. The pass-through fault is queued first
// so that the exception with code 2 falls on the second piece. The update still completes with
// result 0, the 250 bytes of the first piece and error 102, and no third request goes out.
void tst_KesModbus::exceptionInAnUpdateReportsGatheredBytes()
{
    ModbusRig rig;
    QVERIFY(rig.connect());
    rig.clearRequests();
    SimModbusFault pass;
    pass.kind = SimModbusFault::Delay; // the first piece goes through untouched
    pass.function = 0x03;
    rig.addFault(pass);
    rig.fault(SimModbusFault::Exception, 0x03, 0, 2);
    QSignalSpy updates(&rig.modbus, &KesComm::updateCompleted);
    QCOMPARE(rig.modbus.updateRead(rig.id, 600), 0);
    QCOMPARE(updates.count(), 1);
    QCOMPARE(updates.at(0).at(0).toInt(), 0);
    QCOMPARE(updates.at(0).at(2).value<ushort>(), ushort(250));
    QCOMPARE(updates.at(0).at(3).toByteArray().size(), 250);
    QCOMPARE(updates.at(0).at(4).value<uchar>(), uchar(102));
    QCOMPARE(rig.requests(0x03).size(), 2); // the third piece is not asked for
}

// When the read half of a byte write gets no reply, the write returns a receive failure rather
// than a time-out, reports error 0 and sends no 0x06 write.
void tst_KesModbus::byteWriteFailsWithoutWritingWhenItsReadStepTimesOut()
{
    ModbusRig rig;
    QVERIFY(rig.connect());
    rig.clearRequests();
    const int answered = rig.repliesSent();
    rig.fault(SimModbusFault::NoReply, 0x03);
    QSignalSpy writes(&rig.modbus, &KesComm::write1ByteCompleted);
    rig.useProductTimeOut();
    QCOMPARE(rig.modbus.write1ByteTxRx(rig.id, 7, 0x5A), int(kes::ResultRxFailed));
    rig.useGenerousTimeOut();
    QCOMPARE(writes.count(), 1);
    QCOMPARE(writes.at(0).at(0).toInt(), int(kes::ResultRxFailed));
    QCOMPARE(writes.at(0).at(4).value<uchar>(), uchar(0));
    QVERIFY(rig.requests(0x06).isEmpty());

    // The swallowed read has reached the server, and nothing else is on its way.
    QVERIFY(
        QTest::qWaitFor([&rig] { return !rig.requests().isEmpty(); }, ModbusRig::drainCeilingMs));
    QVERIFY(rig.repliesDrained(answered));
    // An exception on the read step likewise fails the blocking write with a receive failure and
    // error 0, not the 104 that the exception maps to, and writes nothing.
    rig.fault(SimModbusFault::Exception, 0x03, 0, 4);
    uchar error = 0;
    QCOMPARE(rig.modbus.write1Byte(rig.id, 7, 0x5A, error), int(kes::ResultRxFailed));
    QCOMPARE(error, uchar(0));
    QVERIFY(rig.requests(0x06).isEmpty());
}

// With the read step left unfaulted, a missing reply to the write itself is reported as a
// time-out, unlike the read-step case above.
void tst_KesModbus::byteWriteStepTimeOutIsATimeOut()
{
    ModbusRig rig;
    QVERIFY(rig.connect());
    rig.fault(SimModbusFault::NoReply, 0x06);
    QSignalSpy writes(&rig.modbus, &KesComm::write1ByteCompleted);
    QCOMPARE(rig.modbus.write1ByteTxRx(rig.id, 7, 0x5A), int(kes::ResultTimeout));
    QCOMPARE(writes.count(), 1);
    QCOMPARE(writes.at(0).at(0).toInt(), int(kes::ResultTimeout));
}

// Ping reads registers 0 to 3 in one request. The model is register 0, and the firmware is the low
// byte of register 3: 0x2B of 0x2A2B. A reply of only two registers still returns 0 and keeps the
// model, but gives firmware 0.
void tst_KesModbus::pingReadsModelAndFirmware()
{
    ModbusRig rig;
    rig.setHoldingRegister(0, 1030);
    rig.setHoldingRegister(3, 0x2A2B);
    QVERIFY(rig.connect());
    ushort model = 0;
    uchar firmware = 0;
    uchar error = 0xEE;
    QCOMPARE(rig.modbus.ping(rig.id, model, firmware, error), 0);
    QCOMPARE(model, ushort(1030));
    QCOMPARE(firmware, uchar(0x2B));
    QCOMPARE(error, uchar(0));
    const auto last = rig.requests().last();
    QCOMPARE(int(last.start), 0);
    QCOMPARE(int(last.count), 4);

    kestest::SimModbusFault shortRead;
    shortRead.kind = SimModbusFault::ShortRead;
    shortRead.registers = 2;
    rig.addFault(shortRead);
    QCOMPARE(rig.modbus.ping(rig.id, model, firmware, error), 0);
    QCOMPARE(model, ushort(1030));
    QCOMPARE(firmware, uchar(0));
}

// Each operation here returns ResultNotSupported without a completion signal, and isMoving answers
// false.
void tst_KesModbus::operationsWithoutModbusCounterpartSendNothing()
{
    ModbusRig rig;
    QVERIFY(rig.connect());
    rig.clearRequests();
    QSignalSpy completions(&rig.modbus, &KesComm::resetCompleted);
    QSignalSpy reboots(&rig.modbus, &KesComm::rebootCompleted);
    QSignalSpy clears(&rig.modbus, &KesComm::clearCompleted);
    QSignalSpy sysWrites(&rig.modbus, &KesComm::sysWrite1ByteCompleted);
    QSignalSpy backups(&rig.modbus, &KesComm::auxBackupCompleted);
    const int notSupported = kes::ResultNotSupported;
    QCOMPARE(rig.modbus.reset(rig.id), notSupported);
    QCOMPARE(rig.modbus.reboot(rig.id), notSupported);
    QCOMPARE(rig.modbus.clear(rig.id, 1), notSupported);
    QCOMPARE(rig.modbus.sysWrite1ByteTxRx(rig.id, 6, 1), notSupported);
    QCOMPARE(rig.modbus.sysWrite2ByteTxRx(rig.id, 6, 1), notSupported);
    QCOMPARE(rig.modbus.sysWrite4ByteTxRx(rig.id, 6, 1), notSupported);
    QCOMPARE(rig.modbus.syncWrite(6, 1, QByteArray(4, '\1')), notSupported);
    QCOMPARE(rig.modbus.auxBackup(rig.id), notSupported);
    QCOMPARE(rig.modbus.auxRestore(rig.id), notSupported);
    QCOMPARE(rig.modbus.broadcastPing(100), notSupported);
    QCOMPARE(rig.modbus.bulkWrite(QByteArray(6, '\1')), notSupported);
    QCOMPARE(rig.modbus.dumpReadData(1, 0, 100), notSupported);
    QVERIFY(!rig.modbus.isMoving(kes::MotionAgingOption()));
    QCOMPARE(completions.count() + reboots.count() + clears.count() + sysWrites.count() +
                 backups.count(),
             0);
    // A ping is answered after anything sent before it: it is the only request seen.
    ushort model = 0;
    uchar firmware = 0;
    uchar error = 0;
    QCOMPARE(rig.modbus.ping(rig.id, model, firmware, error), 0);
    QCOMPARE(rig.requests().size(), 1);

    // Asking for protocol 2.0 leaves the transport on Modbus.
    rig.modbus.setProtocolVersion(kes::Protocol::Version2);
    QCOMPARE(rig.modbus.protocolVersion(), kes::Protocol::Modbus);
    QVERIFY(rig.modbus.isModbus());
}

QTEST_GUILESS_MAIN(tst_KesModbus)
#include "tst_kesmodbus.moc"
