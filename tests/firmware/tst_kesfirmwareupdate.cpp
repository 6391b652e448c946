/*
 * Tests the engine's full update and recovery flows against simulated devices on a simulated bus.
 * makeCase builds an UpdateRig for one Setup, together with the UpdateParam a caller would pass.
 * The expected bus logs are assembled from helper lists whose entries read "rate protocol
 * request". Each test runs firmware_update or firmware_recovery, then compares three things: the
 * signals recorded by SignalLog, the rig's bus log, and the device's final version, rate and
 * protocol type. Faults are injected by losing answers, silencing or refusing in the bootloader,
 * or pulling the line. Shortened waits and pause hooks that cancel keep every test clear of
 * product time-outs.
 */
#include "updaterig.h"

#include "devmodel/constants.h"

#include <QSignalSpy>
#include <QTest>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

// 300 bytes: the "300" in the stage logs and the packet blocks of 128, 128 and 44 follow from it.
constexpr int kImageSize = 300;
// Probe latency when no board is present. The probe's time-out is then expected, so it is kept at
// 20 ms.
constexpr int noBoardProbeLatencyMs = 20;
// A board answers the probe; on a loaded machine its answer may come later than the product's
// wait, and the probe's second ping would then show in the bus log.
constexpr int boardProbeLatencyMs = 5000;

// The devices the update is tried on.
enum class Setup {
    TextBootloader,   // protocol 2.0 servo at 1 Mbps, text bootloader
    PacketBootloader, // the same with the packet bootloader
    BehindBoard,      // the same at 57600 behind a controller board
    Speaks10,         // a protocol 2.0 model that speaks protocol 1.0 at the moment
    SpeaksModbus,     // a protocol 2.0 model that speaks Modbus at the moment
    NoTorqueItem,     // a model without "Torque Enable"
    Protocol1,        // protocol 1.0 servo at 115200, factory rate 1 Mbps
    Protocol1Dollar,  // the same, its text bootloader showing the packet prompt
    Board,            // the controller board itself
};

// The device of a setup, with the request the main window would build for it.
struct Case
{
    std::unique_ptr<UpdateRig> rig;
    KesFirmware::UpdateParam param;
};

// The third UpdateRig argument is the simulated bootloader kind, as the recovery test passes it;
// the second is the device ID.
Case makeCase(Setup setup)
{
    Case c;
    const bool protocol1 = setup == Setup::Protocol1 || setup == Setup::Protocol1Dollar;
    const bool board = setup == Setup::Board;
    if (protocol1)
        c.rig = std::make_unique<UpdateRig>("arvo_a10.xml", 1, 0);
    else if (board)
        c.rig = std::make_unique<UpdateRig>("nivero.xml", kes::boardId, 5);
    else
        c.rig = std::make_unique<UpdateRig>("sim-kx20.xml", 1, 2);
    UpdateRig &rig = *c.rig;
    kestest::SimDevice &d = *rig.device;
    // Writes a 300-byte image and keeps its path for the request.
    const QString image = rig.image(kImageSize);
    // Defaults for TextBootloader and NoTorqueItem: 1 Mbps in protocol 2.0. The other setups
    // override them below.
    int baudRate = 1000000;
    QString protocol = kes::protocolVersion2;
    // The device's current rate item takes codes from the protocol tables tested below. In
    // protocol 2.0, 3 means 1 Mbps and 1 means 57600; in protocol 1.0, 16 means 115200 and 1 means
    // 1 Mbps.
    switch (setup) {
    case Setup::PacketBootloader:
        rig.firmware->setPacketBootloader(true);
        d.setItemValue("Baud Rate (Bus)", 3);
        break;
    case Setup::BehindBoard:
        rig.addBoard(1);
        d.setItemValue("Baud Rate (Bus)", 1);
        baudRate = 57600;
        break;
    case Setup::Speaks10:
        d.setProtocol(kestest::SimDevice::Protocol1);
        d.setItemValue("Protocol Type", 1);
        d.setItemValue("Baud Rate (Bus)", 1); // 1 Mbps in protocol 1.0
        protocol = kes::protocolVersion1;
        break;
    case Setup::SpeaksModbus:
        d.setItemValue("Protocol Type", 10);
        d.setItemValue("Baud Rate (Bus)", 3);
        protocol = kes::protocolModbus;
        break;
    case Setup::Protocol1Dollar:
        rig.firmware->textBootloader().setPrompt('$');
        // The "$" setup shares every protocol 1.0 setting.
        Q_FALLTHROUGH();
    case Setup::Protocol1:
        d.setItemValue("Baud Rate (Bus)", 16);
        baudRate = 115200;
        protocol = kes::protocolVersion1;
        break;
    case Setup::Board:
        d.setItemValue("Baud Rate (Bus)", 1);
        // The board is the device itself, so the rig's board and device are the same simulated
        // object.
        rig.board = rig.device;
        baudRate = 57600;
        break;
    default:
        d.setItemValue("Baud Rate (Bus)", 3);
        break;
    }
    // Recreated so that it starts from the device's protocol as set above.
    rig.firmware.reset();
    rig.firmware = std::make_unique<kestest::SimFirmwareDevice>(rig.bus.get(), rig.device,
                                                                protocol1 ? 0
                                                                : board   ? 5
                                                                          : 2);
    rig.firmware->setNewFirmwareVersion(UpdateRig::newVersion);
    // The simulated text bootloader expects exactly the 300-byte image.
    rig.firmware->textBootloader().setImageSize(kImageSize);
    if (setup == Setup::PacketBootloader)
        rig.firmware->setPacketBootloader(true);
    if (setup == Setup::Protocol1Dollar)
        rig.firmware->textBootloader().setPrompt('$');
    // If the rig does not open, c.param stays default-constructed.
    if (!rig.open())
        return c;
    {
        // Where no board answers the probe, its time-out is provoked, and kept short.
        KesFirmware::Timing timing = rig.engine->timing();
        timing.probeLatencyMs = rig.board ? boardProbeLatencyMs : noBoardProbeLatencyMs;
        rig.engine->setTiming(timing);
    }

    if (protocol1) {
        // Protocol 1.0 request: torque at address 24, rate at address 4.
        c.param = rig.param(kes::deviceTypeProtocol1, "Arvo A10", baudRate, protocol);
        c.param.torqueEnableAddress = 24;
        c.param.baudRateAddress = 4;
        c.param.baudRateInit = 1;
    } else if (board) {
        c.param = rig.param(kes::deviceTypeController, "Nivero", baudRate, protocol);
        c.param.baudRateAddress = 12;
        c.param.baudRateInit = 3;
    } else {
        c.param = rig.param(kes::deviceTypeProtocol2, "SIM-KX20", baudRate, protocol);
        // -1 marks a model without a torque item; that row expects no torque writes at all.
        c.param.torqueEnableAddress = setup == Setup::NoTorqueItem ? -1 : 64;
        c.param.baudRateAddress = 8;
        c.param.baudRateInit = 1;
        // Both setups use address 13, but only the Modbus speaker gets it as its Modbus
        // protocol-type address.
        if (setup == Setup::SpeaksModbus)
            c.param.modbusProtocolTypeAddress = 13;
        else
            c.param.protocolTypeAddress = 13;
    }
    c.param.firmwarePath = image;
    return c;
}

// The bootloader stage as the device sees it, at 57600.
QStringList textStage()
{
    return {"57600 catch", "57600 text image 300 ok", "57600 text start"};
}

// Packet stage: a start for 300 bytes, then blocks 0, 1 and 2 of 128, 128 and 44 bytes, then a
// restart.
QStringList packetStage()
{
    return {"57600 catch",
            "57600 boot start 17 300",
            "57600 boot block 18 0 128",
            "57600 boot block 18 1 128",
            "57600 boot block 19 2 44",
            "57600 boot restart"};
}

// The order: torque off, read and switch the protocol type, write rate code 1 (57600), reboot, the
// bootloader stage, then torque off on the new image and rate code 3 (1 Mbps). After that come a
// ping and a reset at 1 Mbps, torque off again, and the type written back. With torque false, all
// three torque writes are left out.
QStringList protocol2Sequence(const QStringList &stage, bool torque = true)
{
    QStringList log;
    const QString torqueOff = QStringLiteral("2.0 write 64=0");
    auto add = [&log](const QString &rate, const QString &what) { log << rate + " " + what; };
    if (torque)
        add("1000000", torqueOff);
    add("1000000", "2.0 read 13");
    add("1000000", "2.0 write 13=2");
    add("1000000", "2.0 write 8=1");
    add("57600", "2.0 reboot");
    log << stage;
    if (torque)
        add("57600", torqueOff);
    add("57600", "2.0 write 8=3");
    add("1000000", "2.0 ping");
    add("1000000", "2.0 reset 2");
    if (torque)
        add("1000000", torqueOff);
    add("1000000", "2.0 write 13=2");
    return log;
}

// Codes from the protocol 1.0 table: 34 switches to 57600 for the bootloader, and 16, written at
// the factory rate of 1 Mbps, brings back 115200.
QStringList protocol1Sequence()
{
    return QStringList{"115200 1.0 write 24=0", "115200 1.0 write 4=34", "57600 1.0 restart"} +
           textStage() +
           QStringList{
               "1000000 1.0 write 24=0", "1000000 1.0 write 4=16", "115200 1.0 ping",
               "115200 1.0 read 0", // the protocol 1.0 ping reads the model number
               "115200 1.0 restart",     "1000000 1.0 write 24=0", "1000000 1.0 write 4=16"};
}

// A finished flow must have closed the port and left bootloader mode; both are checked.
bool portClosed(const UpdateRig &rig)
{
    return !rig.engine->serialPort()->isOpen() && !rig.engine->isBootloaderMode();
}

// Answers lost on purpose are waited for with a short packet latency instead of the product's
// five seconds, and a Modbus reply as long; the simulated devices give the others well within
// it.
constexpr int lostAnswerLatencyMs = 500;

// Copies the engine's sequence timing, shortens both waits to 500 ms, and writes it back. It is
// called only for rows that lose answers.
void waitShortlyForLostAnswers(KesFirmware *engine)
{
    KesFirmware::SequenceTiming timing = engine->sequenceTiming();
    timing.networkDelayMs = lostAnswerLatencyMs;
    timing.modbusReplyMs = lostAnswerLatencyMs;
    engine->setSequenceTiming(timing);
}

} // namespace

// Lets Setup be a QTest data column.
Q_DECLARE_METATYPE(Setup)

// Updating a device found on the bus, and recovering one by catching its bootloader.
class tst_KesFirmwareUpdate : public QObject
{
    Q_OBJECT
private slots:
    void updateLeavesTheDeviceOnTheNewImageAtItsRateAndProtocol_data();
    void updateLeavesTheDeviceOnTheNewImageAtItsRateAndProtocol();
    void everyFailedStepSaysWhatFailedAndWhereItLeftTheDevice_data();
    void everyFailedStepSaysWhatFailedAndWhereItLeftTheDevice();
    void unknownDeviceTypeSendsNothingAfterTheProbe_data();
    void unknownDeviceTypeSendsNothingAfterTheProbe();
    void baudCodesFollowTheProtocolTables_data();
    void baudCodesFollowTheProtocolTables();

    void recoveryCatchesTheBootloaderAndResetsBeforeTheStart_data();
    void recoveryCatchesTheBootloaderAndResetsBeforeTheStart();
    void recoveryLeavesEveryTextKindRunningTheNewImage_data();
    void recoveryLeavesEveryTextKindRunningTheNewImage();
    void recoveryWithoutImageFailsWithoutOpeningThePort();
    void recoveryOfAMissingFileAbortsIntoTheOldApplication();
    void recoveryCancelledWhileCatchingSaysEntryFailed();
    void recoveryEndsWhenTheCableIsPulled();
    void noImageByteBeforeTheKindsAcknowledgement_data();
    void noImageByteBeforeTheKindsAcknowledgement();

    void imageBeyondWhatABootloaderCanTakeIsRefusedBeforeAnythingIsSent_data();
    void imageBeyondWhatABootloaderCanTakeIsRefusedBeforeAnythingIsSent();
};

void tst_KesFirmwareUpdate::updateLeavesTheDeviceOnTheNewImageAtItsRateAndProtocol_data()
{
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<QStringList>("log");
    QTest::addColumn<int>("protocolType"); // -1: the model has none

    QTest::newRow("protocol 2.0, text bootloader")
        << Setup::TextBootloader << protocol2Sequence(textStage()) << 2;
    QTest::newRow("protocol 2.0, packet bootloader")
        << Setup::PacketBootloader << protocol2Sequence(packetStage()) << 2;

    // Behind the board every request runs at 57600, so the final rate write becomes code 1 instead
    // of 3. The "@200" entries go to ID 200, the one the probe pings. Writes of 12=1 there come
    // before the reboot and before the closing ping, and the probe's ping leads the log.
    QStringList board = protocol2Sequence(textStage()).replaceInStrings("1000000 ", "57600 ");
    board.replace(board.indexOf("57600 2.0 write 8=3"), "57600 2.0 write 8=1");
    board.insert(board.indexOf("57600 2.0 reboot"), "57600 2.0 write 12=1 @200");
    board.insert(board.indexOf("57600 2.0 ping"), "57600 2.0 write 12=1 @200");
    board.prepend("57600 2.0 ping @200"); // the probe
    QTest::newRow("protocol 2.0 behind a controller board") << Setup::BehindBoard << board << 2;

    // The device first hears protocol 1.0: the torque off and the switch to type 2 go out in 1.0.
    // At the end, type 1 is written back in 2.0.
    QStringList speaks10 = protocol2Sequence(textStage());
    speaks10[0] = "1000000 1.0 write 64=0";
    speaks10.insert(1, "1000000 1.0 write 13=2");
    speaks10.last() = "1000000 2.0 write 13=1";
    QTest::newRow("protocol 2.0 model speaking 1.0") << Setup::Speaks10 << speaks10 << 1;

    // The protocol 2.0 torque off is dropped and replaced by four Modbus requests. The final write
    // restores type 10.
    QStringList modbus = protocol2Sequence(textStage());
    modbus.removeFirst();
    modbus = QStringList{"1000000 modbus read 32", "1000000 modbus write 32=0",
                         "1000000 modbus read 6", "1000000 modbus write 6=512"} +
             modbus;
    modbus.last() = "1000000 2.0 write 13=10";
    QTest::newRow("protocol 2.0 model speaking Modbus") << Setup::SpeaksModbus << modbus << 10;

    QTest::newRow("model without a torque item: no torque writes")
        << Setup::NoTorqueItem << protocol2Sequence(textStage(), false) << 2;
    QTest::newRow("protocol 1.0") << Setup::Protocol1 << protocol1Sequence() << -1;
    QTest::newRow("protocol 1.0 with a packet prompt still takes text")
        << Setup::Protocol1Dollar << protocol1Sequence() << -1;
    // The board gets a 2.0 reboot request, then the text stage with a reset before the start, then
    // a ping. -1 skips the protocol-type check.
    QTest::newRow("controller board")
        << Setup::Board
        << QStringList{"57600 2.0 ping",          "57600 2.0 write 21=4", "57600 catch",
                       "57600 text image 300 ok", "57600 text reset",     "57600 text start",
                       "57600 2.0 ping"}
        << -1;
}

void tst_KesFirmwareUpdate::updateLeavesTheDeviceOnTheNewImageAtItsRateAndProtocol()
{
    QFETCH(Setup, setup);
    QFETCH(QStringList, log);
    QFETCH(int, protocolType);
    Case c = makeCase(setup);
    UpdateRig &rig = *c.rig;
    QVERIFY(rig.engine);
    // Records every signal the engine emits during the update, in order.
    SignalLog signals_(rig.engine.get());

    const bool updated = rig.engine->firmware_update(c.param);
    // On failure, prints the signal results and the whole bus log.
    QVERIFY2(updated, qPrintable(QStringLiteral("%1\nbus log:\n%2")
                                     .arg(signals_.results().join(QLatin1Char('\n')),
                                          rig.log().join(QLatin1Char('\n')))));
    QCOMPARE(signals_.results(), QStringList{"succeed"});
    QVERIFY(!signals_.progress().isEmpty());
    QCOMPARE(signals_.progress().last(), 100);
    // Joined into one string so that a mismatch shows as readable text.
    QCOMPARE(rig.log().join(QLatin1Char('\n')), log.join(QLatin1Char('\n')));
    QVERIFY(portClosed(rig));
    // The device runs the new image at the rate and in the protocol it had.
    QCOMPARE(rig.sim([](kestest::SimFirmwareDevice &d) { return d.installedVersion(); }),
             UpdateRig::newVersion);
    // The rate must match the request, that is, the rate the device was found at.
    QCOMPARE(rig.onDevice([](kestest::SimDevice &d) { return d.baudrate(); }), c.param.baudRate);
    QCOMPARE(
        rig.onDevice([](kestest::SimDevice &d) { return int(d.itemValue("Firmware Version")); }),
        UpdateRig::newVersion);
    if (protocolType >= 0)
        QCOMPARE(
            rig.onDevice([](kestest::SimDevice &d) { return int(d.itemValue("Protocol Type")); }),
            protocolType);
}

// count is how many consecutive matching requests go unanswered, and skip how many earlier matches
// are answered first. For "57600 written, and again", both the write and its retry are lost, so
// the device may have taken 57600 and is reported there. With skip 1, the first torque off is
// answered and the one on the new image is lost.
void tst_KesFirmwareUpdate::everyFailedStepSaysWhatFailedAndWhereItLeftTheDevice_data()
{
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<QString>("lost");  // a request whose answer is lost
    QTest::addColumn<int>("count");     // answers lost
    QTest::addColumn<int>("skip");      // earlier such requests answered
    QTest::addColumn<QString>("fault"); // another fault instead
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("left"); // where the device was said to be left

    using S = Setup;
    const QStringList there;                                    // still where it was found
    const QStringList at57600{"left:57600 2.0"};                // the bootloader's rate
    const QStringList at1M{"left:1000000 2.0"};                 // its rate, in protocol 2.0
    const QString silent = QStringLiteral("silent bootloader"); // the user cancels there
    QTest::newRow("port does not open") << S::TextBootloader << "" << 0 << 0 << "no port"
                                        << "Port Open Failed" << there;
    QTest::newRow("torque off: still where it was")
        << S::TextBootloader << "2.0 write 64=0" << 1 << 0 << ""
        << "Kestrix Init Failed" << there;
    QTest::newRow("protocol type read") << S::TextBootloader << "2.0 read 13" << 1 << 0 << ""
                                        << "Port Open Failed" << there;
    // the device will not tell its protocol type: it has answered, so the update goes on, and
    // at the end no type is written back that was never read
    QTest::newRow("protocol type read refused: no type written back")
        << S::TextBootloader << "" << 0 << 0 << "type refused"
        << "" << there;
    QTest::newRow("protocol type write") << S::TextBootloader << "2.0 write 13=2" << 1 << 0 << ""
                                         << "Port Open Failed" << there;
    QTest::newRow("57600 written, and again: may have taken it")
        << S::TextBootloader << "2.0 write 8=1" << 2 << 0 << ""
        << "Kestrix Reboot Failed" << at57600;
    QTest::newRow("reboot") << S::TextBootloader << "2.0 reboot" << 1 << 0 << ""
                            << "Kestrix Reboot Failed" << at57600;
    QTest::newRow("bootloader silent, cancelled")
        << S::TextBootloader << "" << 0 << 0 << silent << "Bootloader Entry Failed" << at57600;
    QTest::newRow("protocol 1.0 speaker cancelled in the bootloader")
        << S::Speaks10 << "" << 0 << 0 << silent << "Bootloader Entry Failed" << at57600;
    QTest::newRow("protocol 1.0 servo cancelled in the bootloader")
        << S::Protocol1 << "" << 0 << 0 << silent << "Bootloader Entry Failed"
        << QStringList{"left:57600 1.0"};
    QTest::newRow("load refused") << S::TextBootloader << "" << 0 << 0 << "load error"
                                  << "Bootloader Error" << at57600;
    QTest::newRow("image refused") << S::TextBootloader << "" << 0 << 0 << "image refused"
                                   << "Firmware Transfer Failed" << at57600;
    QTest::newRow("packet transfer refused")
        << S::PacketBootloader << "" << 0 << 0 << "start refused"
        << "Firmware Transfer Failed" << at57600;
    QTest::newRow("packet restart") << S::PacketBootloader << "boot restart" << 1 << 0 << ""
                                    << "Bootloader Restart Failed" << at57600;
    QTest::newRow("torque off on the new image")
        << S::TextBootloader << "2.0 write 64=0" << 1 << 1 << ""
        << "Kestrix Torque Off Failed" << at57600;
    QTest::newRow("rate not back on the new image, and again")
        << S::TextBootloader << "2.0 write 8=3" << 2 << 0 << ""
        << "Bootloader Restart Failed" << at57600;
    QTest::newRow("ping at the old rate") << S::TextBootloader << "2.0 ping" << 1 << 0 << ""
                                          << "Bootloader Restart Failed" << there;
    QTest::newRow("factory reset: back at its rate")
        << S::TextBootloader << "2.0 reset 2" << 1 << 0 << ""
        << "Bootloader Restart Failed" << there;
    QTest::newRow("torque off after the reset")
        << S::TextBootloader << "2.0 write 64=0" << 1 << 2 << ""
        << "Kestrix Torque Off Failed" << there;
    QTest::newRow("saved protocol type not back still succeeds")
        << S::TextBootloader << "2.0 write 13=2" << 1 << 1 << ""
        << "" << there;
    QTest::newRow("protocol 1.0 type back, and again")
        << S::Speaks10 << "2.0 write 13=1" << 2 << 0 << ""
        << "Bootloader Restart Failed" << at1M;
    QTest::newRow("Modbus torque off") << S::SpeaksModbus << "modbus write 32=0" << 1 << 0 << ""
                                       << "Kestrix Init Failed" << there;
    QTest::newRow("Modbus protocol switch unanswered")
        << S::SpeaksModbus << "modbus write 6=512" << 1 << 0 << ""
        << "Port Open Failed" << at1M;
    QTest::newRow("Modbus device switched, rate write unanswered: may have taken it")
        << S::SpeaksModbus << "2.0 write 8=1" << 2 << 0 << ""
        << "Kestrix Reboot Failed" << at57600;
    QTest::newRow("protocol 1.0 restart")
        << S::Protocol1 << "1.0 restart" << 1 << 0 << ""
        << "Kestrix Reboot Failed" << QStringList{"left:57600 1.0"};
    QTest::newRow("protocol 1.0 torque off on the new image")
        << S::Protocol1 << "1.0 write 24=0" << 1 << 1 << ""
        << "Kestrix Torque Off Failed" << QStringList{"left:1000000 1.0"};
    QTest::newRow("protocol 1.0 ping") << S::Protocol1 << "1.0 ping" << 1 << 0 << ""
                                       << "Kestrix Restart Failed" << there;
    QTest::newRow("board reboot request") << S::Board << "2.0 write 21=4" << 1 << 0 << ""
                                          << "Kestrix Reboot Failed" << there;
}

void tst_KesFirmwareUpdate::everyFailedStepSaysWhatFailedAndWhereItLeftTheDevice()
{
    QFETCH(Setup, setup);
    QFETCH(QString, lost);
    QFETCH(int, count);
    QFETCH(int, skip);
    QFETCH(QString, fault);
    QFETCH(QString, message);
    QFETCH(QStringList, left);
    Case c = makeCase(setup);
    UpdateRig &rig = *c.rig;
    QVERIFY(rig.engine);
    KesFirmware *engine = rig.engine.get();
    // The dummy 0 only gives the lambda a return value; it is ignored.
    rig.sim([&](kestest::SimFirmwareDevice &d) {
        if (!lost.isEmpty())
            d.loseAnswers(lost, count, skip);
        if (fault == QLatin1String("silent bootloader"))
            d.textBootloader().setSilent(true);
        else if (fault == QLatin1String("load error"))
            d.textBootloader().setLoadAnswer(kestest::SimTextBootloader::Answer::Error);
        else if (fault == QLatin1String("image refused"))
            d.textBootloader().setTransferAnswer(kestest::SimTextBootloader::Answer::Fail);
        else if (fault == QLatin1String("start refused"))
            d.setStartReply(QByteArray::fromHex("000001000000"));
        return 0;
    });
    // The device refuses reads of address 13, its protocol type.
    if (fault == QLatin1String("type refused"))
        rig.onDevice([](kestest::SimDevice &d) { d.faults().refusedReadAddress = 13; });
    // Only rows that lose answers get the 500 ms waits; every other row keeps the defaults.
    if (!lost.isEmpty())
        waitShortlyForLostAnswers(engine);
    // A path that does not exist in the rig's folder, so opening the port fails.
    if (fault == QLatin1String("no port"))
        c.param.portName = rig.folder.path() + "/no-such-port";
    if (fault == QLatin1String("silent bootloader")) {
        // The owner cancels once the device sits silently in its bootloader.
        engine->setPause([&rig, engine](int) {
            // Cancels only once the simulated device is in its bootloader, so the failure is
            // Bootloader Entry Failed and not an earlier one.
            if (rig.sim([](kestest::SimFirmwareDevice &d) { return d.inBootloader(); }))
                engine->requestCancel();
        });
    }
    SignalLog signals_(engine);

    const bool ok = engine->firmware_update(c.param);

    // The update succeeds exactly when the row expects no message.
    QCOMPARE(ok, message.isEmpty());
    QCOMPARE(signals_.results(),
             QStringList{message.isEmpty() ? QStringLiteral("succeed") : "failed:" + message});
    QVERIFY(portClosed(rig));
    // Nothing of the sequence runs after the step that failed.
    const QStringList log = rig.log();
    // The lost request must be the last thing on the bus, so nothing after the failed step was
    // sent.
    if (!lost.isEmpty() && !message.isEmpty())
        QVERIFY2(log.last().endsWith(lost), qPrintable(log.join(" | ")));
    if (fault == QLatin1String("type refused")) {
        // The read was tried, and only the switch to type 2 was written, so no type was restored.
        // The image still went in.
        QVERIFY2(log.contains("1000000 2.0 read 13"), qPrintable(log.join(" | ")));
        // the switch to protocol 2.0 only
        QCOMPARE(log.filter("2.0 write 13=").size(), 1);
        QCOMPARE(rig.sim([](kestest::SimFirmwareDevice &d) { return d.installedVersion(); }),
                 UpdateRig::newVersion);
    }
    if (fault == QLatin1String("silent bootloader"))
        QCOMPARE(log.last(), QStringLiteral("57600 catch"));
    QCOMPARE(signals_.left(), left);
    // Told before the failure, so that the failure can say it.
    if (!left.isEmpty())
        QCOMPARE(signals_.events.indexOf(left.first()) + 1,
                 signals_.events.indexOf("failed:" + message));
}

void tst_KesFirmwareUpdate::unknownDeviceTypeSendsNothingAfterTheProbe_data()
{
    QTest::addColumn<QString>("deviceType");
    // A known type the update does not handle, and an empty type.
    QTest::newRow("the Ethernet bridge") << kes::bridgeType;
    QTest::newRow("empty") << QString();
}

void tst_KesFirmwareUpdate::unknownDeviceTypeSendsNothingAfterTheProbe()
{
    QFETCH(QString, deviceType);
    Case c = makeCase(Setup::TextBootloader);
    UpdateRig &rig = *c.rig;
    QVERIFY(rig.engine);
    c.param.deviceType = deviceType;
    SignalLog signals_(rig.engine.get());

    QVERIFY(!rig.engine->firmware_update(c.param));

    // Only the failure is reported; no open or entry events come before it.
    QCOMPARE(signals_.events, QStringList{"failed:Device Type is Unknown"});
    QVERIFY(portClosed(rig));
    // Only the probe's two pings of ID 200 went out.
    const QStringList requests = rig.line->withBus([](kestest::SimBus &b) {
        QStringList out;
        for (const QByteArray &r : b.requests())
            out << QString::fromLatin1(r.toHex());
        return out;
    });
    // Exactly two requests went out, both starting with the same probe bytes.
    QCOMPARE(requests.size(), 2);
    for (const QString &r : requests)
        QVERIFY2(r.startsWith("fffffd00c8030001"), qPrintable(r));
    // The device itself logged nothing.
    QVERIFY(rig.log().isEmpty());
}

// code1 is the protocol 1.0 table and code2 the 2.0 table, with 0 where a table has no entry. 0 is
// also the 2.0 code for 9600, so a 0 alone does not show whether a rate was missing.
void tst_KesFirmwareUpdate::baudCodesFollowTheProtocolTables_data()
{
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("code1");
    QTest::addColumn<int>("code2");
    QTest::newRow("9600") << 9600 << 207 << 0;
    QTest::newRow("57600") << 57600 << 34 << 1;
    QTest::newRow("115200") << 115200 << 16 << 2;
    QTest::newRow("1 Mbps") << 1000000 << 1 << 3;
    QTest::newRow("2 Mbps") << 2000000 << 0 << 4;
    QTest::newRow("3 Mbps") << 3000000 << 252 << 5;
    QTest::newRow("4 Mbps") << 4000000 << 0 << 6;
    QTest::newRow("4.5 Mbps") << 4500000 << 0 << 7;
    QTest::newRow("6 Mbps") << 6000000 << 0 << 8;
    QTest::newRow("10.5 Mbps") << 10500000 << 0 << 9;
    QTest::newRow("a rate of neither table") << 250000 << 0 << 0;
}

void tst_KesFirmwareUpdate::baudCodesFollowTheProtocolTables()
{
    QFETCH(int, rate);
    QFETCH(int, code1);
    QFETCH(int, code2);
    QCOMPARE(KesFirmware::baudCode1(rate), code1);
    QCOMPARE(KesFirmware::baudCode2(rate), code2);
}

void tst_KesFirmwareUpdate::recoveryCatchesTheBootloaderAndResetsBeforeTheStart_data()
{
    QTest::addColumn<bool>("packet");
    QTest::addColumn<QStringList>("signalOrder");
    QTest::addColumn<QStringList>("log");
    // The text bootloader's greeting gives the "debug" event. The packet bootloader emits none, as
    // with the "$" prompt in the text tests.
    QTest::newRow("text bootloader")
        << false << QStringList{"openSucceed", "debug", "entry", "succeed"}
        << QStringList{"57600 catch", "57600 text image 300 ok", "57600 text reset",
                       "57600 text reset", "57600 text start"};
    QStringList packet = packetStage();
    // The packet bootloader is reset just before its restart.
    packet.insert(packet.size() - 1, "57600 boot reset");
    QTest::newRow("packet bootloader")
        << true << QStringList{"openSucceed", "entry", "succeed"} << packet;
}

void tst_KesFirmwareUpdate::recoveryCatchesTheBootloaderAndResetsBeforeTheStart()
{
    QFETCH(bool, packet);
    QFETCH(QStringList, signalOrder);
    QFETCH(QStringList, log);
    Case c = makeCase(packet ? Setup::PacketBootloader : Setup::TextBootloader);
    UpdateRig &rig = *c.rig;
    QVERIFY(rig.engine);
    rig.sim([](kestest::SimFirmwareDevice &d) {
        d.setPowerCycleAtWake(true);
        return 0;
    });
    SignalLog signals_(rig.engine.get());

    QVERIFY(rig.engine->firmware_recovery(rig.line->portName(), "SIM-KX20", c.param.firmwarePath));

    QCOMPARE(signals_.withoutProgress(), signalOrder);
    // Progress reaches 100 only after the bootloader entry was reported.
    QVERIFY(signals_.events.indexOf("progress:100") > signals_.events.indexOf("entry"));
    QCOMPARE(rig.log(), log);
    QVERIFY(portClosed(rig));
    QCOMPARE(rig.sim([](kestest::SimFirmwareDevice &d) { return d.installedVersion(); }),
             UpdateRig::newVersion);
}

void tst_KesFirmwareUpdate::recoveryLeavesEveryTextKindRunningTheNewImage_data()
{
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("model"); // selects the bootloader kind
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("resets"); // reset commands the bootloader takes before the start
    // Kinds 0 and 4 take a reset instead of a go, and restart into the new image.
    QTest::newRow("kind 0, single characters")
        << QStringLiteral("arvo_a10.xml") << QStringLiteral("Arvo A10") << 0 << 1;
    QTest::newRow("kind 1") << QStringLiteral("corvan_d30.xml") << QStringLiteral("Corvan D30") << 1
                            << 1;
    QTest::newRow("kind 2") << QStringLiteral("sim-kx20.xml") << QStringLiteral("SIM-KX20") << 2
                            << 2;
    QTest::newRow("kind 3") << QStringLiteral("doran_m40.xml") << QStringLiteral("Doran M40") << 3
                            << 2;
    QTest::newRow("kind 4, acknowledged blocks")
        << QStringLiteral("brisk_b20.xml") << QStringLiteral("Brisk B20") << 4 << 1;
}

void tst_KesFirmwareUpdate::recoveryLeavesEveryTextKindRunningTheNewImage()
{
    QFETCH(QString, description);
    QFETCH(QString, model);
    QFETCH(int, kind);
    QFETCH(int, resets);
    // The model name alone selects the kind the engine speaks, and the rig's simulated device is
    // built with the same kind.
    QCOMPARE(KesFirmware::bootloaderKind(model), kind);
    UpdateRig rig(description.toLatin1().constData(), 1, kind);
    QVERIFY(rig.device);
    const QString image = rig.image(kImageSize);
    rig.firmware->setPowerCycleAtWake(true);
    QVERIFY(rig.open());
    SignalLog signals_(rig.engine.get());

    // The text stage logs one reset for kinds 0, 1 and 4 and two for kinds 2 and 3.
    QVERIFY(rig.engine->firmware_recovery(rig.line->portName(), model, image));

    QCOMPARE(signals_.results(), QStringList{"succeed"});
    QVERIFY(portClosed(rig));
    QStringList log{"57600 catch", "57600 text image 300 ok"};
    for (int i = 0; i < resets; ++i)
        log << "57600 text reset";
    log << "57600 text start";
    QCOMPARE(rig.log(), log);
    // The application answers on the line with the new version.
    const int rate = rig.onDevice([](kestest::SimDevice &d) { return d.baudrate(); });
    const bool protocol1 = rig.onDevice(
        [](kestest::SimDevice &d) { return d.protocol() == kestest::SimDevice::Protocol1; });
    // The engine switches to the protocol the device speaks after the start. The ping of ID 1 must
    // succeed and report the new version.
    rig.engine->setProtocolVersion(protocol1 ? kes::Protocol::Version1 : kes::Protocol::Version2);
    QVERIFY(rig.engine->open(rig.line->portName(), rate));
    ushort modelNumber = 0;
    uchar version = 0;
    uchar error = 0;
    QCOMPARE(rig.engine->ping(1, modelNumber, version, error), 0);
    QCOMPARE(int(version), UpdateRig::newVersion);
    rig.engine->close();
}

void tst_KesFirmwareUpdate::recoveryWithoutImageFailsWithoutOpeningThePort()
{
    Case c = makeCase(Setup::TextBootloader);
    UpdateRig &rig = *c.rig;
    QVERIFY(rig.engine);
    SignalLog signals_(rig.engine.get());

    // No image path is given, and the model has none to find.
    QVERIFY(!rig.engine->firmware_recovery(rig.line->portName(), "Model Without Image"));

    QCOMPARE(signals_.events, QStringList{"failed:Firmware Not Found"});
    QVERIFY(portClosed(rig));
    QCOMPARE(rig.line->withBus([](kestest::SimBus &b) { return b.requests().size(); }), 0);
    // A host rate of 0 shows that the port was never opened.
    QCOMPARE(rig.line->hostBaudrate(), 0); // nothing was ever written to the line
}

void tst_KesFirmwareUpdate::recoveryOfAMissingFileAbortsIntoTheOldApplication()
{
    Case c = makeCase(Setup::TextBootloader);
    UpdateRig &rig = *c.rig;
    QVERIFY(rig.engine);
    rig.sim([](kestest::SimFirmwareDevice &d) {
        d.setPowerCycleAtWake(true);
        return 0;
    });
    SignalLog signals_(rig.engine.get());

    QVERIFY(!rig.engine->firmware_recovery(rig.line->portName(), "SIM-KX20",
                                           rig.folder.path() + "/missing.bin"));

    QCOMPARE(signals_.events,
             (QStringList{"openSucceed", "debug", "entry", "failed:Firmware Transfer Failed"}));
    QVERIFY(portClosed(rig));
    // The last commands may still be on the line when the engine returns.
    const auto heard = [&rig] {
        return rig.sim([](kestest::SimFirmwareDevice &d) { return d.textBootloader().received(); });
    };
    // After the transfer fails, the engine sends the long and then the short start command, as
    // abortRecovery does in the text tests. Polled for up to 10 s because they may still be on the
    // line.
    QTRY_VERIFY2_WITH_TIMEOUT(heard().endsWith("GO\rG\r"), heard().right(20).toHex().constData(),
                              10000);
}

void tst_KesFirmwareUpdate::recoveryCancelledWhileCatchingSaysEntryFailed()
{
    // The user never switches the device off and on; the owner cancels after a while.
    Case c = makeCase(Setup::TextBootloader);
    UpdateRig &rig = *c.rig;
    QVERIFY(rig.engine);
    KesFirmware *engine = rig.engine.get();
    int pauses = 0;
    // Cancels on the 100th pause, while the engine is still waiting for the device to show its
    // bootloader.
    engine->setPause([&pauses, engine](int) {
        if (++pauses == 100)
            engine->requestCancel();
    });
    SignalLog signals_(engine);

    QVERIFY(!engine->firmware_recovery(rig.line->portName(), "SIM-KX20", c.param.firmwarePath));

    QCOMPARE(signals_.events, (QStringList{"openSucceed", "failed:Bootloader Entry Failed"}));
    QVERIFY(portClosed(rig));
    // The device never reached its bootloader, so its log stays empty.
    QVERIFY(rig.log().isEmpty());
}

void tst_KesFirmwareUpdate::recoveryEndsWhenTheCableIsPulled()
{
    // The user is about to switch the device off and on when the cable comes out; the port
    // still says it is open.
    Case c = makeCase(Setup::TextBootloader);
    UpdateRig &rig = *c.rig;
    QVERIFY(rig.engine);
    KesFirmware *engine = rig.engine.get();
    int pauses = 0;
    // Pulls the line on the 20th pause, during the catch.
    engine->setPause([&pauses, &rig](int) {
        if (++pauses == 20)
            rig.line->closeMaster();
    });
    // A catch that does not end by itself is cancelled after a generous while.
    std::atomic<bool> done{false};
    std::atomic<bool> cancelledByWatchdog{false};
    // The same 30 s watchdog as in the text tests: the recovery must end on its own.
    std::thread watchdog([&] {
        for (int i = 0; i < 600 && !done.load(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (!done.load()) {
            cancelledByWatchdog.store(true);
            engine->requestCancel();
        }
    });
    SignalLog signals_(engine);

    const bool ok =
        engine->firmware_recovery(rig.line->portName(), "SIM-KX20", c.param.firmwarePath);
    done.store(true);
    watchdog.join();

    QVERIFY(!ok);
    QVERIFY(!cancelledByWatchdog.load());
    QCOMPARE(signals_.events, (QStringList{"openSucceed", "failed:Bootloader Entry Failed"}));
    QVERIFY(portClosed(rig));
}

void tst_KesFirmwareUpdate::noImageByteBeforeTheKindsAcknowledgement_data()
{
    // The model picks the engine's dialect; the device plays another one.
    QTest::addColumn<QString>("model");
    QTest::addColumn<int>("deviceKind");
    // The engine's kind comes from the model, and the device plays deviceKind. Only a kind 1
    // engine meeting a kind 0 device gets the answer it waits for and sends the image.
    QTest::addColumn<bool>("sent"); // the device answered what the model's kind waits for
    QTest::newRow("kind 0 waits for READY; kind 1 says nothing to L") << "Arvo A10" << 1 << false;
    QTest::newRow("kind 0 waits for READY; kind 2 only echoes L") << "Arvo A10" << 2 << false;
    QTest::newRow("kind 0 waits for READY; kind 4 only echoes L") << "Arvo A10" << 4 << false;
    QTest::newRow("kind 1 waits for READY; kind 4 echoes L") << "Corvan D30" << 4 << false;
    QTest::newRow("kind 2 waits for READY; kind 4 echoes L") << "SIM-KX20" << 4 << false;
    QTest::newRow("kind 3 waits for READY; kind 4 echoes L") << "Lumo L5" << 4 << false;
    QTest::newRow("kind 4 waits for its echo; kind 0 says READY") << "Brisk B20" << 0 << false;
    QTest::newRow("kind 4 waits for its echo; kind 1 says nothing") << "Brisk B20" << 1 << false;
    QTest::newRow("kind 1 gets READY from kind 0: sent") << "Corvan D30" << 0 << true;
}

void tst_KesFirmwareUpdate::noImageByteBeforeTheKindsAcknowledgement()
{
    QFETCH(QString, model);
    QFETCH(int, deviceKind);
    QFETCH(bool, sent);
    UpdateRig rig("sim-kx20.xml", 1, deviceKind);
    const QString image = rig.image(kImageSize);
    rig.firmware->setPowerCycleAtWake(true);
    QVERIFY(rig.open());
    KesFirmware *engine = rig.engine.get();
    // A catch that never ends would hold the test: cancelled after very many rounds.
    int pauses = 0;
    // A backstop only: the 100000th pause cancels a catch that never ends.
    engine->setPause([&pauses, engine](int) {
        if (++pauses == 100000)
            engine->requestCancel();
    });
    SignalLog signals_(engine);

    QVERIFY(!engine->firmware_recovery(rig.line->portName(), model, image));

    QVERIFY(signals_.events.contains(QStringLiteral("entry")));
    // The first result, that is, the failure.
    const QString failure = signals_.results().value(0);
    QCOMPARE(failure, sent ? QStringLiteral("failed:Firmware Transfer Failed")
                           : QStringLiteral("failed:Bootloader Error"));
    QFile file(image);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The first 16 image bytes appearing in what the bootloader heard shows that image data was
    // sent.
    const QByteArray head = file.read(16);
    const QByteArray heard =
        rig.sim([](kestest::SimFirmwareDevice &d) { return d.textBootloader().received(); });
    QCOMPARE(heard.contains(head), sent);
}

void tst_KesFirmwareUpdate::imageBeyondWhatABootloaderCanTakeIsRefusedBeforeAnythingIsSent_data()
{
    QTest::addColumn<bool>("recovery");
    QTest::newRow("update") << false;
    QTest::newRow("recovery") << true;
}

void tst_KesFirmwareUpdate::imageBeyondWhatABootloaderCanTakeIsRefusedBeforeAnythingIsSent()
{
    QFETCH(bool, recovery);
    Case c = makeCase(Setup::TextBootloader);
    UpdateRig &rig = *c.rig;
    QVERIFY(rig.engine);
    // Sparse: its size is all that counts. One byte more and the packet transfer's block index
    // would run past 16 bits.
    const QString path = rig.folder.path() + QStringLiteral("/huge.bin");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.resize(KesFirmware::maxImageSize + 1));
    file.close();
    c.param.firmwarePath = path;
    KesFirmware *engine = rig.engine.get();
    // An engine that went ahead would wait for a bootloader that never shows.
    int pauses = 0;
    // The 200th pause cancels an engine that went ahead, so the test cannot hang.
    engine->setPause([&pauses, engine](int) {
        if (++pauses == 200)
            engine->requestCancel();
    });
    SignalLog signals_(engine);

    const bool ok = recovery ? engine->firmware_recovery(rig.line->portName(), "SIM-KX20", path)
                             : engine->firmware_update(c.param);

    QVERIFY(!ok);
    // Only the failure is reported, with no open event, so the size was refused before the port
    // was opened.
    QCOMPARE(signals_.events, QStringList{"failed:Firmware Image Too Large"});
    QVERIFY(portClosed(rig));
    QCOMPARE(rig.line->hostBaudrate(), 0); // nothing was ever written to the line
}

QTEST_MAIN(tst_KesFirmwareUpdate)
#include "tst_kesfirmwareupdate.moc"
