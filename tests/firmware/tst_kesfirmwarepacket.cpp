/*
 * Drives the engine's packet bootloader path against a simulated device reached through an
 * UpdateRig. The helper below puts the device into its packet bootloader, opens the engine at
 * 57600 bps, catches the bootloader and clears the device's log. Each slot's log therefore holds
 * only the requests of the step under test. The slots check the start and block requests of a
 * transfer, the progress it reports, refusals, cancellation and the requests that leave the
 * bootloader.
 */
#include "updaterig.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// A device sitting in its packet bootloader, caught by the engine at 57600 bps.
bool caughtPacketBootloader(UpdateRig &rig)
{
    // The packet bootloader is selected first, and the power cycle then starts the device in it.
    rig.firmware->setPacketBootloader(true);
    rig.firmware->powerCycle();
    // Returns false early if either end cannot open. The engine uses the rig's pseudo-terminal
    // name at 57600 bps.
    if (!rig.open() || !rig.engine->open(rig.line->portName(), 57600))
        return false;
    rig.engine->setBootloaderMode(true);
    // The packet latency that update and recovery set before they talk to a bootloader.
    rig.engine->setNetworkDelay(KesFirmware::SequenceTiming().networkDelayMs);
    bool packet = false;
    // catchBootloader reports through packet whether the caught bootloader is the packet kind, so
    // catching a non-packet bootloader also counts as a failure here.
    if (!rig.engine->catchBootloader(packet) || !packet)
        return false;
    // The log is cleared after the catch so the catch's own requests stay out of the tests'
    // expected lists.
    rig.sim([](kestest::SimFirmwareDevice &d) { d.clearLog(); });
    return true;
}

} // namespace

// The image in numbered blocks to the packet bootloader at ID 254, and the way out of it.
class tst_KesFirmwarePacket : public QObject
{
    Q_OBJECT
private slots:
    void imageGoesOutInNumberedBlocksWithProgress_data();
    void imageGoesOutInNumberedBlocksWithProgress();
    void startReplyWithValuesOtherThanZeroRefusesTheTransfer();
    void cancelStopsBeforeTheNextBlockAndSendsNoRestart();
    void leavingSendsTheFactoryResetOnlyWhenAsked_data();
    void leavingSendsTheFactoryResetOnlyWhenAsked();
    void missingImageSendsNothing();
    void imageWhoseBlockIndexWouldPass16BitsSendsNothing();
};

// Blocks carry 128 bytes, and progress is bytes sent times 100 over the size, truncated. For 300
// bytes, 128 gives 42, 256 gives 85, and the 44-byte last block gives 100.
void tst_KesFirmwarePacket::imageGoesOutInNumberedBlocksWithProgress_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QStringList>("requests");
    QTest::addColumn<QList<int>>("progress");
    // A size that is a whole number of blocks still ends with an empty last block, here index 2
    // with 0 bytes. Every last block is logged with 19 instead of 18.
    QTest::newRow("two full blocks, then an empty last one")
        << 256 << "bin"
        << QStringList{"boot start 17 256", "boot block 18 0 128", "boot block 18 1 128",
                       "boot block 19 2 0"}
        << QList<int>{50, 100, 100};
    QTest::newRow("less than a block: only the last one")
        << 100 << "bin" << QStringList{"boot start 17 100", "boot block 19 0 100"}
        << QList<int>{100};
    QTest::newRow("a partial last block")
        << 300 << "bin"
        << QStringList{"boot start 17 300", "boot block 18 0 128", "boot block 18 1 128",
                       "boot block 19 2 44"}
        << QList<int>{42, 85, 100};
    QTest::newRow("one byte short of a block")
        << 127 << "bin" << QStringList{"boot start 17 127", "boot block 19 0 127"}
        << QList<int>{100};
    // An empty image still gets a start request and one empty last block, and reports 100 once.
    QTest::newRow("empty image") << 0 << "bin"
                                 << QStringList{"boot start 17 0", "boot block 19 0 0"}
                                 << QList<int>{100};
    // Enciphered images use 1, 2 and 3 where plain images use 17, 18 and 19. 128 of 200 bytes
    // gives a progress of 64.
    QTest::newRow("enciphered image")
        << 200 << "ecp"
        << QStringList{"boot start 1 200", "boot block 2 0 128", "boot block 3 1 72"}
        << QList<int>{64, 100};
    // The .ecp suffix is recognised whatever its case.
    QTest::newRow("enciphered image, suffix in capitals")
        << 200 << "ECP"
        << QStringList{"boot start 1 200", "boot block 2 0 128", "boot block 3 1 72"}
        << QList<int>{64, 100};
}

void tst_KesFirmwarePacket::imageGoesOutInNumberedBlocksWithProgress()
{
    QFETCH(int, size);
    QFETCH(QString, suffix);
    QFETCH(QStringList, requests);
    QFETCH(QList<int>, progress);
    UpdateRig rig("sim-kx20.xml", 1, 2);
    rig.onDevice([](kestest::SimDevice &d) { d.setItemValue("Baud Rate (Bus)", 1); });
    const QString path = rig.image(size, suffix);
    QVERIFY(caughtPacketBootloader(rig));
    SignalLog signalLog(rig.engine.get());

    QVERIFY(rig.engine->transferImageByPacket(path));

    QStringList expected;
    for (const QString &r : requests)
        expected << QStringLiteral("57600 ") + r;
    // The device logs each request behind 57600, so the expected lines get the same prefix.
    QCOMPARE(rig.log(), expected);
    QCOMPARE(signalLog.progress(), progress);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // An enciphered image arrives exactly as stored.
    QCOMPARE(rig.onDevice([](kestest::SimDevice &d) { return d.image(); }), file.readAll());
    // The device must also consider the image complete, not just hold the same bytes.
    QVERIFY(rig.onDevice([](kestest::SimDevice &d) { return d.imageComplete(); }));
}

// Each reply makes only one of the two values non-zero, so either value alone must stop the
// transfer. Only the start request is logged and no progress is emitted.
void tst_KesFirmwarePacket::startReplyWithValuesOtherThanZeroRefusesTheTransfer()
{
    // Bytes 9-10 and 11-14 of the reply: the 16-bit and the 32-bit value.
    const QList<QByteArray> replies = {QByteArray::fromHex("010000000000"),
                                       QByteArray::fromHex("000000000001")};
    for (const QByteArray &reply : replies) {
        UpdateRig rig("sim-kx20.xml", 1, 2);
        rig.onDevice([](kestest::SimDevice &d) { d.setItemValue("Baud Rate (Bus)", 1); });
        rig.firmware->setStartReply(reply);
        const QString path = rig.image(300);
        QVERIFY(caughtPacketBootloader(rig));
        SignalLog signalLog(rig.engine.get());

        QVERIFY(!rig.engine->transferImageByPacket(path));
        QCOMPARE(rig.log(), QStringList{"57600 boot start 17 300"});
        QVERIFY(signalLog.progress().isEmpty());
    }
}

void tst_KesFirmwarePacket::cancelStopsBeforeTheNextBlockAndSendsNoRestart()
{
    UpdateRig rig("sim-kx20.xml", 1, 2);
    rig.onDevice([](kestest::SimDevice &d) { d.setItemValue("Baud Rate (Bus)", 1); });
    const QString path = rig.image(1000);
    QVERIFY(caughtPacketBootloader(rig));
    KesFirmware *engine = rig.engine.get();
    // Same-thread connection, so requestCancel runs inside the first progress emission, before the
    // engine moves on to block 1.
    QObject::connect(engine, &KesFirmware::firmware_progress, engine,
                     [engine] { engine->requestCancel(); });

    QVERIFY(!engine->transferImageByPacket(path));
    // Only the start request and block 0 go out, and no restart follows, so the device stays in
    // its bootloader.
    QCOMPARE(rig.log(), (QStringList{"57600 boot start 17 1000", "57600 boot block 18 0 128"}));
    QVERIFY(rig.sim([](kestest::SimFirmwareDevice &d) { return d.inBootloader(); }));
}

void tst_KesFirmwarePacket::leavingSendsTheFactoryResetOnlyWhenAsked_data()
{
    QTest::addColumn<bool>("factoryReset");
    QTest::addColumn<QStringList>("requests");
    QTest::newRow("update") << false << QStringList{"57600 boot restart"};
    // Update leaves with the restart alone, while recovery sends the factory reset before it.
    QTest::newRow("recovery") << true << QStringList{"57600 boot reset", "57600 boot restart"};
}

void tst_KesFirmwarePacket::leavingSendsTheFactoryResetOnlyWhenAsked()
{
    QFETCH(bool, factoryReset);
    QFETCH(QStringList, requests);
    UpdateRig rig("sim-kx20.xml", 1, 2);
    rig.onDevice([](kestest::SimDevice &d) { d.setItemValue("Baud Rate (Bus)", 1); });
    QVERIFY(caughtPacketBootloader(rig));

    QVERIFY(rig.engine->leavePacketBootloader(factoryReset));
    QCOMPARE(rig.log(), requests);
    QVERIFY(!rig.sim([](kestest::SimFirmwareDevice &d) { return d.inBootloader(); }));
}

void tst_KesFirmwarePacket::missingImageSendsNothing()
{
    UpdateRig rig("sim-kx20.xml", 1, 2);
    rig.onDevice([](kestest::SimDevice &d) { d.setItemValue("Baud Rate (Bus)", 1); });
    QVERIFY(caughtPacketBootloader(rig));

    // A missing file is refused before the start request, so the log stays empty.
    QVERIFY(!rig.engine->transferImageByPacket(rig.folder.path() + "/missing.bin"));
    QVERIFY(rig.log().isEmpty());
}

void tst_KesFirmwarePacket::imageWhoseBlockIndexWouldPass16BitsSendsNothing()
{
    UpdateRig rig("sim-kx20.xml", 1, 2);
    rig.onDevice([](kestest::SimDevice &d) { d.setItemValue("Baud Rate (Bus)", 1); });
    // 65536 full blocks: the empty last one would be block 65536. Sparse, so cheap to make.
    const QString path = rig.folder.path() + QStringLiteral("/huge.bin");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // maxImageSize plus one is 65536 × 128 = 8388608 bytes. One byte less would leave 65535 full
    // blocks and a 127-byte last block at index 65535, the highest value a 16-bit index holds.
    QVERIFY(file.resize(KesFirmware::maxImageSize + 1));
    QCOMPARE(file.size(), qint64(65536) * 128);
    file.close();
    QVERIFY(caughtPacketBootloader(rig));
    SignalLog signalLog(rig.engine.get());

    // Refused before anything is sent: no start request and no progress.
    QVERIFY(!rig.engine->transferImageByPacket(path));
    QVERIFY(rig.log().isEmpty());
    QVERIFY(signalLog.progress().isEmpty());
}

QTEST_MAIN(tst_KesFirmwarePacket)
#include "tst_kesfirmwarepacket.moc"
