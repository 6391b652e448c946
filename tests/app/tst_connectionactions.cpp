// The window's actions that follow the connection, on plain actions without the window: the
// device actions looked up by the device's model, the connect actions' look, and reset and
// reboot after a protocol change.
#include "app/connectionactions.h"
#include "resources/kesresources.h"

#include <QAction>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using kes::DeviceAction;

// ConnectionActions is built over QActions owned by this test object, so each case can read back
// the enabled state, text, tooltip and icon it sets.
class tst_ConnectionActions : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every case and data row. It builds a new ConnectionActions and turns every
    // device action and the update action back on, so disabling is what each case observes.
    void init();

    void deviceActionsFollowTheDescribedModelAndGoOffWithoutADevice();
    void saveWaitsForTheFirstRefreshOfADescribedModel();
    void connectActionsShowWhatAClickDoesNext_data();
    void connectActionsShowWhatAClickDoesNext();
    void resetAndRebootFollowTheProtocolTheDeviceSpeaks_data();
    void resetAndRebootFollowTheProtocolTheDeviceSpeaks();

private:
    // Looks an action up in the array by the enum's value.
    QAction *device(DeviceAction action) { return &m_device[std::size_t(action)]; }
    // Icons are compared by their 24 × 24 pixel images, since two QIcons built separately are not
    // equal objects.
    static bool shows(const QAction &action, const char *picture)
    {
        return action.icon().pixmap(24, 24).toImage() ==
               QIcon(QString::fromLatin1(picture)).pixmap(24, 24).toImage();
    }

    // Survives between cases: models inserted by one case stay described in the cases that follow.
    kes::ModelRegistry m_registry;
    std::array<QAction, std::size_t(DeviceAction::Count)> m_device;
    QAction m_toolBarUpdate;
    QAction m_toolBarConnect;
    QAction m_menuConnect;
    // Declared after the actions it points to, so it is destroyed before them.
    std::unique_ptr<ConnectionActions> m_actions;
};

void tst_ConnectionActions::init()
{
    kes::initResources();
    ConnectionActions::DeviceActionList list;
    // Each list slot points at the array element of the same index; the list and the array both
    // have one entry per device action.
    for (std::size_t i = 0; i < list.size(); ++i) {
        m_device[i].setEnabled(true);
        list[i] = &m_device[i];
    }
    m_toolBarUpdate.setEnabled(true);
    m_actions = std::make_unique<ConnectionActions>(&m_registry, list, &m_toolBarUpdate,
                                                    &m_toolBarConnect, &m_menuConnect);
}

void tst_ConnectionActions::deviceActionsFollowTheDescribedModelAndGoOffWithoutADevice()
{
    kes::DeviceInfo servo;
    servo.id = 1;
    servo.deviceType = kes::deviceTypeProtocol2;
    servo.modelNumber = 350;
    // The name comes from the calibration list, so only the missing description keeps Calibration
    // off.
    servo.modelName = kes::calibrationModels.first();
    servo.protocolVersion = kes::Protocol::Version2;

    // Without its description the model neither calibrates nor diagnoses.
    m_actions->showDevice(&servo);
    QVERIFY(device(DeviceAction::Start)->isEnabled());
    QVERIFY(!device(DeviceAction::Calibration)->isEnabled());
    QVERIFY(m_toolBarUpdate.isEnabled());

    // Any ModelInfo for 350, even an empty one, counts as a description.
    m_registry.insert(350, kes::ModelInfo());
    m_actions->showDevice(&servo);
    QVERIFY(device(DeviceAction::Calibration)->isEnabled());

    // A null device turns off every device action and the update button.
    m_actions->showDevice(nullptr);
    for (const QAction &action : m_device)
        QVERIFY(!action.isEnabled());
    QVERIFY(!m_toolBarUpdate.isEnabled());
}

// Until the connected device's table has been read, the model's items may hold another
// device's values: nothing to save yet.
void tst_ConnectionActions::saveWaitsForTheFirstRefreshOfADescribedModel()
{
    kes::DeviceInfo servo;
    servo.id = 1;
    servo.deviceType = kes::deviceTypeProtocol2;
    servo.modelNumber = 351; // described only halfway through
    servo.protocolVersion = kes::Protocol::Version2;
    QAction *save = device(DeviceAction::SaveControlTable);

    // Save needs both a described model and a finished refresh; this first round has the refresh
    // but no description.
    m_actions->showRefreshed(false);
    m_actions->showDevice(&servo);
    m_actions->showRefreshed(true);
    QVERIFY(!save->isEnabled()); // no description of the model

    m_registry.insert(351, kes::ModelInfo());
    // The refresh is reset before the device is shown, so Save must wait for the next refresh.
    m_actions->showRefreshed(false);
    m_actions->showDevice(&servo);
    QVERIFY(!save->isEnabled());
    m_actions->showRefreshed(true);
    QVERIFY(save->isEnabled());
    // a device shown again after its refresh keeps Save
    m_actions->showDevice(&servo);
    QVERIFY(save->isEnabled());

    // A new refresh that has not finished turns Save off even with the device still shown.
    m_actions->showRefreshed(false);
    QVERIFY(!save->isEnabled());
    m_actions->showRefreshed(true);
    m_actions->showDevice(nullptr);
    QVERIFY(!save->isEnabled());
}

void tst_ConnectionActions::connectActionsShowWhatAClickDoesNext_data()
{
    QTest::addColumn<bool>("connected");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("toolTip");
    QTest::addColumn<QString>("picture");
    QTest::newRow("connected") << true << "Disconnect"
                               << "Disconnect Kestrix"
                               << ":image/image/ico_disconnect.png";
    QTest::newRow("not connected") << false << "Connect"
                                   << "Connect to selected Kestrix"
                                   << ":image/image/ico_connect.png";
}

void tst_ConnectionActions::connectActionsShowWhatAClickDoesNext()
{
    QFETCH(bool, connected);
    QFETCH(QString, text);
    QFETCH(QString, toolTip);
    QFETCH(QString, picture);
    // Both actions start disabled so the test can see showConnected turn them on.
    m_toolBarConnect.setEnabled(false);
    m_menuConnect.setEnabled(false);
    m_actions->showConnected(connected);
    for (const QAction *action : {&m_toolBarConnect, &m_menuConnect}) {
        QVERIFY(action->isEnabled());
        QCOMPARE(action->text(), text);
        QVERIFY(shows(*action, qPrintable(picture)));
    }
    // Only the tool-bar action carries the tooltip.
    QCOMPARE(m_toolBarConnect.toolTip(), toolTip);
}

void tst_ConnectionActions::resetAndRebootFollowTheProtocolTheDeviceSpeaks_data()
{
    QTest::addColumn<QString>("protocol");
    QTest::addColumn<bool>("switched");
    QTest::addColumn<bool>("before");
    QTest::addColumn<bool>("after");
    // "switched" says the protocol was changed. Only a switch to 2.0 turns reset and reboot on.
    // Modbus, or 1.0 applied without a switch, turns them off. A switch to 1.0, or an unknown
    // name, leaves them as they were.
    QTest::newRow("2.0 has them") << QString(kes::protocolVersion2) << true << false << true;
    QTest::newRow("Modbus has none") << QString(kes::protocolModbus) << true << true << false;
    QTest::newRow("1.0 applied has none")
        << QString(kes::protocolVersion1) << false << true << false;
    QTest::newRow("a switch to 1.0 leaves them")
        << QString(kes::protocolVersion1) << true << true << true;
    QTest::newRow("an unknown protocol leaves them") << "9.9" << false << true << true;
}

void tst_ConnectionActions::resetAndRebootFollowTheProtocolTheDeviceSpeaks()
{
    QFETCH(QString, protocol);
    QFETCH(bool, switched);
    QFETCH(bool, before);
    QFETCH(bool, after);
    // Reset and reboot are set to the row's starting state before the protocol is applied.
    device(DeviceAction::FactoryReset)->setEnabled(before);
    device(DeviceAction::Reboot)->setEnabled(before);
    m_actions->showProtocol(kes::protocolOf(protocol), switched);
    QCOMPARE(device(DeviceAction::FactoryReset)->isEnabled(), after);
    QCOMPARE(device(DeviceAction::Reboot)->isEnabled(), after);
}

QTEST_MAIN(tst_ConnectionActions)
#include "tst_connectionactions.moc"
