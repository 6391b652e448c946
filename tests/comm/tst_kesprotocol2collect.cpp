/*
 * Tests the calls that send one packet and then collect replies for a time window: broadcastPing,
 * shufflePing and shuffleId, plus the unscrambler for shuffle replies. Replies come either from
 * simulated devices added to the rig or from raw frames built with packet2 and header2.
 * injectAfterNextWrite queues those frames to arrive after the request is written. Each accepted
 * reply is reported through a KesProtocol signal. A call returns -3001 when its window runs out,
 * while shuffleId returns 0 as soon as the requested count of replies is in.
 */
#include "comm/deviceconstants.h"
#include "protocolrig.h"

#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>

using Rig = ProtocolRig<KesProtocol2>;
using kestest::simwire::header2;
using kestest::simwire::packet2;

class tst_KesProtocol2Collect : public QObject
{
    Q_OBJECT
private slots:
    void broadcastPingReportsEveryReplyAndEndsWithTimeout();
    void collectionSkipsWhatItMustNotReport();
    void stuffedReplyDoesNotHideAShorterLastOne();
    void unscramblerRoundTripsWithTheDeviceScrambler_data();
    void unscramblerRoundTripsWithTheDeviceScrambler();
    void shufflePingReportsTemporaryAndOriginalIds();
    void shuffleIdStopsAfterTheRequestedCount();
    void shuffleErrorsOnlyCountInTheLowSevenBits_data();
    void shuffleErrorsOnlyCountInTheLowSevenBits();
};

void tst_KesProtocol2Collect::broadcastPingReportsEveryReplyAndEndsWithTimeout()
{
    Rig rig;
    rig.add("sim-kx20.xml", 3);
    rig.add("sim-kx20.xml", 1)->setItemValue("Firmware Version", 46);
    rig.add("sim-kx20.xml", 1); // two devices sharing one ID both answer
    QSignalSpy found(&rig.protocol, &KesProtocol::kesFound);
    // All three replies arrive, yet the call still returns -3001 because collection only ends when
    // its window of 100 runs out.
    QCOMPARE(rig.protocol.broadcastPing(100), -3001);
    QCOMPARE(rig.logged(0), QList<QByteArray>{hex("FF FF FD 00 FE 03 00 01 31 42")});
    QCOMPARE(rig.logged(1).size(), 0); // collected replies are not logged
    QCOMPARE(found.size(), 3);
    QList<int> ids, versions;
    for (const auto &args : found) {
        ids << args.at(0).value<uchar>();
        // Every kx20 device here reports 2100 as the second argument.
        QCOMPARE(args.at(1).value<ushort>(), ushort(2100));
        versions << args.at(2).value<uchar>();
    }
    // The ID 3 device was added first but is reported last. 46 is the firmware version set on the
    // first ID 1 device.
    QCOMPARE(ids, (QList<int>{1, 1, 3}));
    QCOMPARE(versions, (QList<int>{46, 45, 45}));
    QVERIFY(!rig.protocol.isReceiving());
    QVERIFY(rig.protocol.rxBuffer().isEmpty());
}

void tst_KesProtocol2Collect::collectionSkipsWhatItMustNotReport()
{
    Rig rig;
    QByteArray corrupt = packet2(header2(), 6, 0x55, hex("00 34 08 2D"));
    // Flips the low bit of the last byte, the CRC, so this copy fails its check.
    corrupt[corrupt.size() - 1] = char(corrupt.at(corrupt.size() - 1) ^ 1);
    // None of these three may be reported: a reply from ID 253, a packet with instruction 0x01 and
    // three bytes of noise.
    rig.pipe.injectAfterNextWrite(packet2(header2(), 253, 0x55, hex("00 34 08 2D")) // ID 253
                                  + packet2(header2(), 4, 0x01, {}) // an instruction packet
                                  + hex("00 11 22"));               // noise
    // A corrupt reply empties the buffer, so it comes behind the good one here.
    rig.pipe.injectAfterNextWrite(packet2(header2(), 5, 0x55, hex("00 34 08 2D")) + corrupt, 5);
    // cut off by the end of the window
    rig.pipe.injectAfterNextWrite(hex("FF FF FD 00 07 07 00 55"), 10);
    QSignalSpy found(&rig.protocol, &KesProtocol::kesFound);
    // Only the ID 5 reply is reported. Its parameters 00 34 08 2D give 0x0834 from bytes 34 08,
    // low byte first, and 0x2D from the last byte.
    QCOMPARE(rig.protocol.broadcastPing(60), -3001);
    QCOMPARE(found.size(), 1);
    QCOMPARE(found.at(0).at(0).value<uchar>(), uchar(5));
    QCOMPARE(found.at(0).at(1).value<ushort>(), ushort(0x0834));
    QCOMPARE(found.at(0).at(2).value<uchar>(), uchar(0x2D));
    QVERIFY(rig.protocol.rxBuffer().isEmpty());
}

void tst_KesProtocol2Collect::stuffedReplyDoesNotHideAShorterLastOne()
{
    Rig rig;
    // If the collector measured the first frame by its unstuffed length, it would lose the start
    // of the shorter reply behind it; both must be reported.
    rig.pipe.injectAfterNextWrite(
        packet2(header2(), 1, 0x55, hex("00 FF FF FD")) // 15 bytes with stuffing
        + packet2(header2(), 2, 0x55, hex("00 34 08 2D")));
    QSignalSpy found(&rig.protocol, &KesProtocol::kesFound);
    QCOMPARE(rig.protocol.broadcastPing(50), -3001);
    QCOMPARE(found.size(), 2);
    QCOMPARE(found.at(1).at(0).value<uchar>(), uchar(2));
}

void tst_KesProtocol2Collect::unscramblerRoundTripsWithTheDeviceScrambler_data()
{
    QTest::addColumn<int>("seed");
    QTest::addColumn<QByteArray>("plain");
    // Fixed rows at both ends of the seed range, plus five random rows that change on every run.
    QTest::newRow("zero") << 0 << QByteArray(4, '\0');
    QTest::newRow("typical") << 0x37 << hex("05 34 08 2D");
    QTest::newRow("all ones") << 0xFF << QByteArray(16, char(0xFF));
    for (int i = 0; i < 5; ++i) {
        QByteArray random(8, '\0');
        for (char &c : random)
            c = char(QRandomGenerator::global()->bounded(256));
        QTest::newRow(qPrintable(QString("random %1").arg(i)))
            << int(QRandomGenerator::global()->bounded(256)) << random;
    }
}

void tst_KesProtocol2Collect::unscramblerRoundTripsWithTheDeviceScrambler()
{
    QFETCH(int, seed);
    QFETCH(QByteArray, plain);
    const QByteArray scrambled =
        kestest::SimBus::scramble(kes::DeviceConstants(), uchar(seed), plain);
    QByteArray out(plain.size(), '\0');
    KesProtocol2::unscrambleShuffleReply(uchar(seed),
                                         reinterpret_cast<const uchar *>(scrambled.constData()),
                                         reinterpret_cast<uchar *>(out.data()), plain.size());
    QCOMPARE(out, plain);
    // From four bytes up the scrambled bytes must differ from the plain ones, so an identity
    // scrambler cannot pass the round trip.
    if (plain.size() >= 4)
        QVERIFY(scrambled != plain);
}

void tst_KesProtocol2Collect::shufflePingReportsTemporaryAndOriginalIds()
{
    Rig rig;
    kestest::SimDevice *a = rig.add("sim-kx20.xml", 9);
    kestest::SimDevice *b = rig.add("sim-kx20.xml", 9);
    // Two devices share ID 9; only their temporary shuffle IDs tell their replies apart.
    a->setShuffleId(120);
    b->setShuffleId(121);
    QSignalSpy status(&rig.protocol, &KesProtocol::shufflePingStatus);
    QCOMPARE(rig.protocol.shufflePing(60), -3001);
    const kes::DeviceConstants c;
    // From byte 4 on, the ping carries these fixed bytes followed by the four shufflePingSelector
    // bytes from DeviceConstants.
    QCOMPARE(rig.logged(0).value(0).mid(4, 8),
             hex("FE 07 00 C4") +
                 QByteArray(reinterpret_cast<const char *>(c.shufflePingSelector.data()), 4));
    QCOMPARE(status.size(), 2);
    // Arguments in order: temporary ID, original ID, then 2100 and 45 as reported by the kx20
    // fixture.
    QCOMPARE(status.at(0).at(0).value<uchar>(), uchar(120));
    QCOMPARE(status.at(0).at(1).value<uchar>(), uchar(9));
    QCOMPARE(status.at(0).at(2).value<ushort>(), ushort(2100));
    QCOMPARE(status.at(0).at(3).value<uchar>(), uchar(45));
    QCOMPARE(status.at(1).at(0).value<uchar>(), uchar(121));
}

void tst_KesProtocol2Collect::shuffleIdStopsAfterTheRequestedCount()
{
    Rig rig;
    for (int i = 0; i < 5; ++i)
        rig.add("sim-kx20.xml", 4)->setShuffleId(130 + i);
    QSignalSpy status(&rig.protocol, &KesProtocol::shuffleIdStatus);
    // Five devices answer but the requested count is 3, so the call returns 0 after the third
    // reply.
    QCOMPARE(rig.protocol.shuffleId(4, hex("01 02"), 5000, 3), 0);
    // Returned at the third reply: the later ones are still on their way or buffered.
    QVERIFY(!rig.protocol.rxBuffer().isEmpty() || rig.pipe.bytesAvailable() > 0 ||
            rig.pipe.pendingChunks() > 0);
    QCOMPARE(status.size(), 3);
    // Shuffle IDs 130 to 134 were given in add order, and the third report comes from 132.
    QCOMPARE(status.at(2).at(0).value<uchar>(), uchar(132));
    QCOMPARE(status.at(2).at(1).value<uchar>(), uchar(4));
    QCOMPARE(rig.logged(0).value(0).mid(4, 4), hex("04 09 00 C4"));
    // The parameter bytes passed to shuffleId follow at bytes 12 and 13.
    QCOMPARE(rig.logged(0).value(0).mid(12, 2), hex("01 02"));
    QVERIFY(!rig.protocol.isReceiving());
}

void tst_KesProtocol2Collect::shuffleErrorsOnlyCountInTheLowSevenBits_data()
{
    QTest::addColumn<int>("error");
    QTest::addColumn<int>("accepted");
    // Only error & 0x7F decides. For example, 0x80 & 0x7F = 0 is accepted, while 0x87 & 0x7F = 7
    // is rejected.
    QTest::newRow("alert flag") << 0x80 << 1;
    QTest::newRow("error 1") << 0x01 << 0;
    QTest::newRow("alert and error") << 0x87 << 0;
}

void tst_KesProtocol2Collect::shuffleErrorsOnlyCountInTheLowSevenBits()
{
    QFETCH(int, error);
    QFETCH(int, accepted);
    Rig rig;
    rig.add("sim-kx20.xml", 4)->faults().forcedError = error;
    QSignalSpy status(&rig.protocol, &KesProtocol::shuffleIdStatus);
    // With a count of 1, an accepted reply ends the call with 0. A rejected one lets the window of
    // 50 run out, and the call returns -3001.
    QCOMPARE(rig.protocol.shuffleId(4, {}, 50, 1), accepted ? 0 : -3001);
    QCOMPARE(status.size(), accepted);
}

QTEST_GUILESS_MAIN(tst_KesProtocol2Collect)
#include "tst_kesprotocol2collect.moc"
