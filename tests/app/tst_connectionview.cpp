// What the window shows of a connection, decided without building the window.
#include "app/connectionview.h"
#include "devmodel/constants.h"

#include <QSignalSpy>
#include <QTest>

using kes::DeviceAction;

class tst_ConnectionView : public QObject
{
    Q_OBJECT

private slots:
    void connectedDeviceEnablesTheActionsItHas_data();
    void connectedDeviceEnablesTheActionsItHas();
    void noDeviceLeavesEveryActionOff();
    void deviceMessageNamesPortRateAndTreeEntry_data();
    void deviceMessageNamesPortRateAndTreeEntry();
};

namespace {
// One letter per action, in the order of kes::DeviceAction.
const char actionLetters[] = "SFDCTBRXYMW";
// Adding a DeviceAction without a letter, or a letter without an action, stops the build here,
// keeping indexes in range while the states hold one entry per action.
static_assert(sizeof(actionLetters) - 1 == std::size_t(DeviceAction::Count), "a letter each");

// Builds the letters of the enabled actions in action order, so one QCOMPARE checks every action:
// start, firmware and backup on gives "SFB", none on gives an empty string.
QString enabledLetters(const kes::DeviceActionStates &on)
{
    QString letters;
    for (std::size_t i = 0; i < on.size(); ++i)
        if (on[i])
            letters += QLatin1Char(actionLetters[i]);
    return letters;
}
} // namespace

// S start, F firmware update, D self-diagnosis, C calibration, T save control table, B backup,
// R restore, X factory reset, Y reboot, M multi-turn clear, W encoder battery change
void tst_ConnectionView::connectedDeviceEnablesTheActionsItHas_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("modelNumber");
    QTest::addColumn<QString>("modelName");
    QTest::addColumn<QString>("protocol");
    QTest::addColumn<bool>("multiturn");
    QTest::addColumn<bool>("described");
    QTest::addColumn<int>("dumpLength");
    QTest::addColumn<QString>("enabled");

    // The first calibration model name is used wherever a row expects C to be enabled.
    const QString calibrated = kes::calibrationModels.first();
    const QString v1 = kes::protocolVersion1;
    const QString v2 = kes::protocolVersion2;
    const QString actuator = kes::deviceTypeProtocol2;
    QTest::newRow("described actuator on 2.0 with every extra")
        << actuator << 350 << calibrated << v2 << true << true << 64 << "SFDCTBRXYMW";
    QTest::newRow("described actuator on 1.0 without extras")
        << kes::deviceTypeProtocol1 << 12 << "Plain" << v1 << false << true << 0 << "SFTBR";
    // Against the first row only the description and multi-turn flag go, and the expected set
    // loses D, C, T, M and W while S, F, B, R, X and Y stay.
    QTest::newRow("calibration and diagnosis need a description")
        << actuator << 350 << calibrated << v2 << false << false << 64 << "SFBRXY";
    // The controller rows expect B, R and X but never S, F or Y; on 1.0 without a description T
    // also goes.
    QTest::newRow("controller board resets but neither runs nor reboots")
        << kes::deviceTypeController << int(kes::boardModelNumber) << "Board" << v2 << false << true
        << 64 << "TBRX";
    QTest::newRow("controller board on 1.0 still resets")
        << kes::deviceTypeController << int(kes::boardModelNumber) << "Board" << v1 << false
        << false << 0 << "BRX";
    QTest::newRow("bridge on 2.0 keeps only its tables, reset and reboot")
        << kes::bridgeType << 500 << "Bridge" << v2 << false << true << 64 << "TBRXY";
    QTest::newRow("bridge on 1.0 without description")
        << kes::bridgeType << 500 << "Bridge" << v1 << false << false << 0 << "BR";
    // With Modbus the expected set has no X or Y, while multi-turn clear still gives M and W.
    QTest::newRow("Modbus actuator neither resets nor reboots")
        << actuator << 350 << "Plain" << kes::protocolModbus << true << true << 0 << "SFTBRMW";
}

void tst_ConnectionView::connectedDeviceEnablesTheActionsItHas()
{
    QFETCH(QString, type);
    QFETCH(int, modelNumber);
    QFETCH(QString, modelName);
    QFETCH(QString, protocol);
    QFETCH(bool, multiturn);
    QFETCH(bool, described);
    QFETCH(int, dumpLength);
    QFETCH(QString, enabled);

    kes::DeviceInfo device;
    device.id = 1;
    device.deviceType = type;
    device.modelNumber = quint16(modelNumber);
    device.modelName = modelName;
    device.protocolVersion = kes::protocolOf(protocol);
    device.multiturnClear = multiturn;
    kes::ModelInfo model;
    // dumpLength is the only model field set, and the model is passed only for described rows;
    // nullptr stands for a device without a description.
    model.diagnosis.dumpLength = quint16(dumpLength);
    const kes::DeviceActionStates on =
        kes::deviceActionStates(&device, described ? &model : nullptr, kes::calibrationModels);
    QCOMPARE(enabledLetters(on), enabled);
}

void tst_ConnectionView::noDeviceLeavesEveryActionOff()
{
    // With neither a device nor a model every letter is off, so the result is an empty string.
    QCOMPARE(enabledLetters(kes::deviceActionStates(nullptr, nullptr, kes::calibrationModels)),
             QString());
}

void tst_ConnectionView::deviceMessageNamesPortRateAndTreeEntry_data()
{
    QTest::addColumn<bool>("hasDevice");
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("text");
    QTest::newRow("device with its tree entry")
        << true << 3 << "[ID:003] Brisk B20"
        << "/dev/ttyUSB0, 57600bps, [ID:003] Brisk B20 Connected";
    // An empty entry leaves two spaces between "57600bps," and "Connected".
    QTest::newRow("device without a tree row")
        << true << 3 << QString() << "/dev/ttyUSB0, 57600bps,  Connected";
    // An id of -1 yields a null string even with a non-empty entry.
    QTest::newRow("device without an ID says nothing") << true << -1 << "x" << QString();
    QTest::newRow("no device says nothing") << false << 3 << "x" << QString();
}

void tst_ConnectionView::deviceMessageNamesPortRateAndTreeEntry()
{
    QFETCH(bool, hasDevice);
    QFETCH(int, id);
    QFETCH(QString, entry);
    QFETCH(QString, text);
    kes::DeviceInfo device;
    device.id = id;
    // Port and rate are fixed so that only hasDevice, id and entry change from row to row.
    device.portName = QStringLiteral("/dev/ttyUSB0");
    device.baudRate = 57600;
    QCOMPARE(
        kes::deviceMessageText(hasDevice ? &device : nullptr, entry, QStringLiteral("Connected")),
        text);
}

QTEST_GUILESS_MAIN(tst_ConnectionView)
#include "tst_connectionview.moc"
