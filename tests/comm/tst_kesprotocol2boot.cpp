/*
 * Exercises the bootloader commands of KesProtocol2 against simulated devices held by a
 * ProtocolRig: the exact bytes each command sends, a whole image transfer, which replies count as
 * answers, and what a bad reply leaves behind. Each test builds its own rig and puts a device into
 * bootloader mode, either with setInBootloader or through enterBootloader. It then checks the
 * packets recorded by rig.logged(0), the out parameters and the device's state.
 */
#include "protocolrig.h"

#include <QSignalSpy>
#include <QTest>

using Rig = ProtocolRig<KesProtocol2>;

class tst_KesProtocol2Boot : public QObject
{
    Q_OBJECT
private slots:
    void packetsGoOutAsTheExamples_data();
    void packetsGoOutAsTheExamples();
    void wholeTransferReachesTheBootloader();
    void replyFromAnyIdIsTheAnswer();
    void normalStatusPacketIsNotABootloaderReply();
    void corruptReplyGivesCrcErrorAndKeepsOutParameters();
};

void tst_KesProtocol2Boot::packetsGoOutAsTheExamples_data()
{
    QTest::addColumn<int>("op");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("restart") << 0 << hex("FF FF FD 0A FE 03 00 F8 17 43");
    QTest::newRow("factory reset") << 1 << hex("FF FF FD 0A FE 03 00 06 10 C1");
    QTest::newRow("transfer start") << 2 << hex("FF FF FD 0A FE 08 00 F7 01 E8 03 00 00 D1 8A");
}

void tst_KesProtocol2Boot::packetsGoOutAsTheExamples()
{
    QFETCH(int, op);
    QFETCH(QByteArray, bytes);
    Rig rig;
    // The device sits at ID 1, yet the boot commands below address 254 and still get an answer.
    rig.add("sim-kx20.xml", 1)->setInBootloader(true);
    // Sentinels: the call must overwrite error with 0 and, for the transfer start, both words with
    // 0. r stays -99 only if no case ran.
    uchar error = 0xEE;
    ushort word16 = 0xAAAA;
    quint32 word32 = 0xBBBB;
    int r = -99;
    switch (op) {
    case 0:
        r = rig.protocol.bootRestart(254, &error);
        break;
    case 1:
        r = rig.protocol.bootFactoryReset(254, &error);
        break;
    case 2:
        r = rig.protocol.bootTransferStart(254, 1, 1000, &word16, &word32, &error);
        break;
    }
    QCOMPARE(r, 0);
    QCOMPARE(error, uchar(0));
    QCOMPARE(rig.logged(0).value(0), bytes);
    QByteArray line = bytes;
    // Runs the expected bytes themselves through the simulator's frame parser, so a malformed
    // example row fails here.
    QVERIFY(kestest::simwire::takeFrame(line).valid);
    if (op == 2) {
        QCOMPARE(word16, ushort(0));
        QCOMPARE(word32, 0u);
    }
}

void tst_KesProtocol2Boot::wholeTransferReachesTheBootloader()
{
    Rig rig;
    kestest::SimDevice *d = rig.add("sim-kx20.xml", 1);
    uchar error = 0xEE;
    // enterBootloader still goes to the device's own ID 1; only the calls after it use 254.
    QCOMPARE(rig.protocol.enterBootloader(1, &error), 0);
    QCOMPARE(rig.logged(0).value(0), hex("FF FF FD 00 01 03 00 F9 0A CC"));
    QVERIFY(d->inBootloader());
    QByteArray image;
    // 300 bytes, wrapping at 256, sent below as 128 + 128 + 44.
    for (int i = 0; i < 300; ++i)
        image.append(char(i * 7));
    ushort word16 = 1;
    quint32 word32 = 1;
    QCOMPARE(
        rig.protocol.bootTransferStart(254, 17, quint32(image.size()), &word16, &word32, &error),
        0);
    const auto *data = reinterpret_cast<const uchar *>(image.constData());
    // The second argument is 18 for the inner blocks and 19 for the last one.
    QCOMPARE(rig.protocol.bootTransferBlock(254, 18, 0, 128, data, &word16, &word32, &error), 0);
    QCOMPARE(rig.protocol.bootTransferBlock(254, 18, 1, 128, data + 128, &word16, &word32, &error),
             0);
    QCOMPARE(rig.protocol.bootTransferBlock(254, 19, 2, 44, data + 256, &word16, &word32, &error),
             0);
    // Worked: 44 + 6 = 50, sent low byte first as 32 00.
    QCOMPARE(rig.logged(0).last().mid(5, 2), hex("32 00")); // LEN = length + 6
    QVERIFY(d->imageComplete());
    QCOMPARE(d->image(), image);
    // A final block of 0 bytes carries sub-command and index only.
    QCOMPARE(rig.protocol.bootTransferBlock(254, 19, 3, 0, nullptr, &word16, &word32, &error), 0);
    QCOMPARE(rig.logged(0).last().mid(5, 6), hex("06 00 F7 13 03 00"));
    QCOMPARE(rig.protocol.bootTransferStartEx(254, 1, 1, 2, &word16, &word32, &error), 0);
    QCOMPARE(rig.logged(0).last().mid(5, 2), hex("0C 00"));
    QCOMPARE(rig.protocol.bootRestart(254, &error), 0);
    QVERIFY(!d->inBootloader());
}

void tst_KesProtocol2Boot::replyFromAnyIdIsTheAnswer()
{
    Rig rig;
    kestest::SimDevice *d = rig.add("sim-kx20.xml", 1);
    d->setInBootloader(true);
    // The device answers as ID 77 instead of 254; every boot call below must still succeed.
    d->faults().replyAsId = 77;
    uchar value = 0, error = 0;
    QCOMPARE(rig.protocol.bootQuery(254, &value, &error), 0);
    QCOMPARE(value, uchar(1));
    ushort word = 0xFFFF;
    QCOMPARE(rig.protocol.bootQueryWord(254, 5, 6, &word, &error), 0);
    QCOMPARE(word, ushort(0));
    QCOMPARE(rig.protocol.bootQueryWordEx(254, 5, 6, 7, &word, &error), 0);
    QCOMPARE(rig.protocol.bootRestartWithValue(254, 9, &error), 0);
}

void tst_KesProtocol2Boot::normalStatusPacketIsNotABootloaderReply()
{
    Rig rig;
    rig.add("sim-kx20.xml", 1); // running firmware: answers nothing of the dialect
    // A normal status packet from ID 1 is already on the line. bootRestart must not take it as its
    // reply, so the call ends with -3001, the result these tests get when no answer comes. The
    // stray packet must not stay in the receive buffer.
    rig.pipe.inject(hex("FF FF FD 00 01 07 00 55 00 23 01 2A 8A C1"));
    uchar error = 0;
    QCOMPARE(rig.protocol.bootRestart(1, &error), -3001);
    QVERIFY(rig.protocol.rxBuffer().isEmpty());
}

void tst_KesProtocol2Boot::corruptReplyGivesCrcErrorAndKeepsOutParameters()
{
    Rig rig;
    kestest::SimDevice *d = rig.add("sim-kx20.xml", 1);
    d->setInBootloader(true);
    d->faults().corruptReplies = 1;
    ushort word16 = 0x1234;
    quint32 word32 = 0x5678;
    uchar error = 0xEE;
    // With one corrupted reply the call returns -3002 and writes no out parameter, so all three
    // keep their sentinels.
    QCOMPARE(rig.protocol.bootTransferStart(254, 1, 10, &word16, &word32, &error), -3002);
    QCOMPARE(word16, ushort(0x1234));
    QCOMPARE(word32, 0x5678u);
    QCOMPARE(error, uchar(0xEE));
    QVERIFY(rig.protocol.rxBuffer().isEmpty());
}

QTEST_GUILESS_MAIN(tst_KesProtocol2Boot)
#include "tst_kesprotocol2boot.moc"
