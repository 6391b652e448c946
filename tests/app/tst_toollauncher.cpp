// The launchers of the assistants on their own, without a main window: what they check, that
// they ask whether the port is open before they release it, and what they ask for afterwards.
// The fixture answers the launcher's requests as the window does.
#include "app/toollauncher.h"
#include "boxrecorder.h"
#include "comm/kesprotocolcomm.h"
#include "connection/deviceconnection.h"
#include "connection/deviceoperations.h"
#include "control/controlwidget.h"
#include "devmodel/devicestore.h"
#include "devmodel/modelregistry.h"
#include "freshhome.h"
#include "launchrig.h"
#include "support/founddevice.h"
#include "support/ptybus.h"

#include <QSemaphore>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>
#include <QThread>

#include <memory>

namespace {

using kestest::closeLaunched;

// The stand-in transport never reports that it let go of its port, so an assistant that needs
// the port comes when the launcher stops waiting for that report, seconds later; only a
// failure waits this long.
constexpr int assistantMs = 30000;

// Appends a tree item under parent with sortKey in SortRole and, when given, the device record in
// DeviceRole; the firmware update test builds a port, rate, model, ID chain from these.
QStandardItem *row(QStandardItem *parent, const QString &text, int sortKey,
                   kes::DeviceInfo *record = nullptr)
{
    auto *item = new QStandardItem(text);
    item->setData(sortKey, DeviceStore::SortRole);
    if (record)
        item->setData(QVariant::fromValue(record), DeviceStore::DeviceRole);
    parent->appendRow(item);
    return item;
}

// What the window owns around its launcher: the options, the registry, the store, the
// connection, the operations and the panel that shows the device.
struct LauncherRig
{
    QWidget parent;
    kes::Options options;
    kes::ModelRegistry registry;
    DeviceStore store{&registry};
    DeviceConnection connection;
    DeviceOperations operations{&connection, &store};
    ControlWidget control{&registry, &options.control, &options.group, 100};
    // Declared last because it takes pointers to every member above; members are built in
    // declaration order, so all of them exist when it is constructed.
    ToolLauncher tools{&parent, &options, &registry, &store, &connection, &operations, &control};
    bool busy = false;
    // Latches true on the first busyChanged(true), while busy follows the last value, so a test
    // can tell that a busy phase happened even after it ended.
    bool spun = false; // busy at any time
    int scans = 0;

    LauncherRig()
    {
        QStringList names;
        // Device definitions come from the test source tree rather than from the embedded
        // resources.
        kes::loadDevices(registry, QStringLiteral(KES_TEST_SOURCE_DIR "/resources/devices/"), names,
                         false);
        operations.setModelSource([this] { return control.currentModel(); });
        control.setConnection(&connection);
        DeviceConnection *c = &connection;
        // Answers a release request as the window does: stop updating, then disconnect.
        QObject::connect(&tools, &ToolLauncher::releaseRequested, c, [c] {
            c->stopUpdate();
            c->disconnectDevice();
        });
        QObject::connect(&tools, &ToolLauncher::scanRequested, &parent, [this] { ++scans; });
        // A connected device is disconnected; otherwise, if operations still has a device, it is
        // opened again, which builds a new transport.
        QObject::connect(&tools, &ToolLauncher::reconnectRequested, c, [this, c] {
            if (c->isConnected()) {
                c->stopUpdate();
                c->disconnectDevice();
            } else if (operations.device()) {
                c->stopUpdate();
                c->open(*operations.device());
            }
        });
        QObject::connect(&tools, &ToolLauncher::busyChanged, &parent, [this](bool on) {
            busy = on;
            spun = spun || on;
        });
        // Each successful connect starts the refresh for the current device.
        QObject::connect(c, &DeviceConnection::connected, c,
                         [this, c] { c->startRefresh(operations.device()); });
    }
};

// Notes each dialog as it is shown, and whether the connection's transport still held its port
// then.
class DialogShowWatch : public QObject
{
public:
    // Installed on the application, so it sees the Show event of every dialog, wherever that
    // dialog is parented.
    explicit DialogShowWatch(const DeviceConnection *connection)
        : m_connection(connection)
    {
        qApp->installEventFilter(this);
    }
    ~DialogShowWatch() override { qApp->removeEventFilter(this); }

    QStringList shown;
    bool portOpenAtShow = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && qobject_cast<QDialog *>(watched)) {
            shown << QString::fromLatin1(watched->metaObject()->className());
            // The flag latches: a single dialog shown while the transport held its port keeps it
            // true.
            portOpenAtShow = portOpenAtShow || m_connection->isOpen();
        }
        // Returning false lets the event through unchanged.
        return false;
    }

private:
    const DeviceConnection *m_connection;
};

// Keeps the connection's worker inside an exchange of its own, as a long exchange does, until
// released (or a minute has passed); the worker takes a release request only after it.
class HeldExchange
{
public:
    // Queues a call on the transport's thread that signals it has begun and then blocks on m_ends
    // for up to a minute; the constructor waits up to 30 seconds for that start.
    explicit HeldExchange(KesComm *transport)
    {
        auto inside = std::make_shared<QSemaphore>();
        QMetaObject::invokeMethod(
            transport,
            [inside, ends = m_ends] {
                inside->release();
                ends->tryAcquire(1, 60000);
            },
            Qt::QueuedConnection);
        // Stays false if the worker did not enter within 30 seconds, and then release never
        // signals m_ends.
        m_held = inside->tryAcquire(1, 30000);
    }
    // Lets the worker go if a test returns early, so it is not left blocked for the full minute.
    ~HeldExchange() { release(); }
    bool held() const { return m_held; }
    void release()
    {
        if (m_held)
            m_ends->release();
        m_held = false;
    }

private:
    // Shared with the queued call, so the semaphore outlives this object while the worker may
    // still be waiting on it.
    std::shared_ptr<QSemaphore> m_ends = std::make_shared<QSemaphore>();
    bool m_held = false;
};

} // namespace

class tst_ToolLauncher : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void launcherHandsThePortOver_data();
    void launcherHandsThePortOver();
    void idRecoverySpinsBeforeItsScanOnlyWhenThePortWasOpen_data();
    void idRecoverySpinsBeforeItsScanOnlyWhenThePortWasOpen();
    void firmwareUpdateChecksComeFirst_data();
    void firmwareUpdateChecksComeFirst();
    void firmwareUpdateNeedsAShownSingleDevice();
    void encoderBatteryChangeNeedsTorqueOff_data();
    void encoderBatteryChangeNeedsTorqueOff();
    void calibrationRoadFollowsTheModel_data();
    void calibrationRoadFollowsTheModel();
    void assistantOpensOnlyOnceTheTransportHasLetGoOfThePort_data();
    void assistantOpensOnlyOnceTheTransportHasLetGoOfThePort();

private:
    void setUpRig(bool portOpen, bool answers = false);

    std::unique_ptr<kestest::StandInConnection> m_fx;
    std::unique_ptr<kestest::PtyBus> m_bus;
    kes::DeviceInfo m_servo; // on m_bus
    std::unique_ptr<LauncherRig> m_rig;
    QStandardItemModel m_tree;
};

// m_tree is cleared too, since the firmware update rows build their tree in it.
void tst_ToolLauncher::init()
{
    m_fx = std::make_unique<kestest::StandInConnection>();
    m_tree.clear();
}

// The rig, whose connection may use the bus's port, is destroyed before the bus.
void tst_ToolLauncher::cleanup()
{
    m_rig.reset();
    m_bus.reset();
}

// The device connected through a stand-in transport, selected and shown on the panel.
void tst_ToolLauncher::setUpRig(bool portOpen, bool answers)
{
    m_rig = std::make_unique<LauncherRig>();
    m_fx->serve(&m_rig->connection, portOpen, answers);
    m_rig->operations.setDevice(&m_fx->device);
    m_rig->connection.open(m_fx->device);
    // Exactly one transport has been built by this open; later reconnects raise the count.
    QCOMPARE(m_fx->made, 1);
    if (answers)
        QTRY_VERIFY(m_rig->connection.isConnected());
    m_rig->control.setDevice(&m_fx->model.model, &m_fx->device);
    // Called after the set-up's own open, so the log the tests compare starts with what the
    // launcher does.
    m_fx->watch(&m_rig->connection);
}

void tst_ToolLauncher::launcherHandsThePortOver_data()
{
    QTest::addColumn<QString>("launcher");
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<bool>("releases");
    QTest::addColumn<bool>("portOpen");
    QTest::addColumn<QString>("after"); // what follows when the port had been open
    const struct
    {
        const char *launcher;
        const char *dialog;
        bool releases;
        const char *after;
    } rows[] = {
        {"firmwareRecovery", "FirmwareDialog", true, "scan"},
        {"firmwareUpdateAll", "FirmwareUpdateDialog", true, "reconnect"},
        {"selfDiagnosis", "SelfDiagnosisDialog", true, "reconnect"},
        {"idRecovery", "IdRecoveryDialog", true, "scan"},
        {"loadControlTable", "TableBackupDialog", true, "scan"},
        {"resultViewer", "ResultViewDialog", false, ""},
        {"tableViewer", "TableViewDialog", false, ""},
    };
    // Each launcher gets one row with the port open and one with it closed, 14 rows in all.
    for (const auto &r : rows) {
        for (bool open : {true, false})
            QTest::addRow("%s, port %s", r.launcher, open ? "open" : "closed")
                << r.launcher << r.dialog << r.releases << open << QString(r.after);
    }
}

void tst_ToolLauncher::launcherHandsThePortOver()
{
    QFETCH(QString, launcher);
    QFETCH(QString, dialog);
    QFETCH(bool, releases);
    QFETCH(bool, portOpen);
    QFETCH(QString, after);
    // Maps a row's launcher name to the member function called on the rig's launcher.
    const QHash<QString, void (ToolLauncher::*)()> launchers{
        {"firmwareRecovery", &ToolLauncher::firmwareRecovery},
        {"firmwareUpdateAll", &ToolLauncher::firmwareUpdateAll},
        {"selfDiagnosis", &ToolLauncher::selfDiagnosis},
        {"idRecovery", &ToolLauncher::idRecovery},
        {"loadControlTable", &ToolLauncher::loadControlTable},
        {"resultViewer", &ToolLauncher::resultViewer},
        {"tableViewer", &ToolLauncher::tableViewer},
    };
    setUpRig(portOpen);
    kestest::BoxRecorder boxes(QString(), closeLaunched);
    (m_rig->tools.*launchers.value(launcher))();
    // Exactly one dialog, the launcher's own, must be shown; no box comes before it.
    QTRY_COMPARE_WITH_TIMEOUT(boxes.classes(), QStringList(dialog), assistantMs);
    // A scan after an assistant is a later step of the launcher.
    if (portOpen && after == "scan")
        QTRY_COMPARE_WITH_TIMEOUT(m_rig->scans, 1, assistantMs);
    else
        QCOMPARE(m_rig->scans, 0);
    // Releasing launchers first ask whether the port is open, then stop and release, whether or
    // not it was open; the viewers make no call on the connection at all.
    if (releases)
        QCOMPARE(m_fx->log.mid(0, 3), QStringList({"isOpen", "stop", "release"}));
    else
        QVERIFY(m_fx->log.isEmpty());
    // reconnecting builds a new transport for the same device; otherwise the old one stays.
    // After Update All it is a later step: the window waits for the dialog's engine to end.
    if (portOpen && after == "reconnect")
        QTRY_VERIFY(m_fx->made > 1);
    else
        QCOMPARE(m_fx->made, 1);
}

void tst_ToolLauncher::idRecoverySpinsBeforeItsScanOnlyWhenThePortWasOpen_data()
{
    QTest::addColumn<bool>("portOpen");
    QTest::newRow("open") << true;
    QTest::newRow("closed") << false;
}

void tst_ToolLauncher::idRecoverySpinsBeforeItsScanOnlyWhenThePortWasOpen()
{
    QFETCH(bool, portOpen);
    setUpRig(portOpen);
    kestest::BoxRecorder boxes(QString(), closeLaunched);
    m_rig->tools.idRecovery();
    QTRY_COMPARE_WITH_TIMEOUT(boxes.classes(), QStringList("IdRecoveryDialog"), assistantMs);
    // The scan is requested only when the port had been open; with it closed the count must still
    // be 0 after the wait.
    QTRY_COMPARE_WITH_TIMEOUT(m_rig->scans, portOpen ? 1 : 0, assistantMs);
    QTRY_VERIFY(!m_rig->busy);
    // The busy indicator must have been on at some point only on the open road, and it must be off
    // again by now.
    QCOMPARE(m_rig->spun, portOpen);
}

void tst_ToolLauncher::firmwareUpdateChecksComeFirst_data()
{
    QTest::addColumn<int>("firmware");
    QTest::addColumn<int>("latest");
    QTest::addColumn<int>("hardwareError"); // -1: the model has no such item
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("baudRate");
    QTest::addColumn<int>("baudCode"); // initial value of "Baud Rate (Bus)", protocol 1.0 map
    QTest::addColumn<int>("sameIdAt"); // baud rate of another device with the same ID, or 0
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<bool>("opens");

    const QString special = "Special Firmware is installed.\nDo you want to continue?";
    const QString defaultRate = "Same ID founded!!!\nAt update, there should be NO same ID at "
                                "57600 bps and default baudrate.\nPlease try again with non "
                                "conflicting ID.";
    const QString rate57600 = "Same ID founded!!!\nAt update, there should be NO same ID at "
                              "57600 bps.\nPlease try again with non conflicting ID.";
    // In each row, firmware and latest drive the version check, hardwareError adds the status item
    // unless it is -1, and sameIdAt puts a second ID 1 in the tree at that rate. texts must be the
    // first boxes shown, and opens says whether the port is released and the assistant comes.
    QTest::newRow("special firmware, No")
        << 9 << 40 << -1 << "Kestrix2" << 57600 << 34 << 0 << "No" << QStringList(special) << false;
    QTest::newRow("special firmware, Yes")
        << 9 << 40 << -1 << "Kestrix2" << 57600 << 34 << 0 << "Yes" << QStringList(special) << true;
    QTest::newRow("up to date") << 40 << 40 << -1 << "Kestrix2" << 57600 << 34 << 0 << ""
                                << QStringList("Firmware is up to date.") << false;
    QTest::newRow("hardware error")
        << 40 << 41 << 4 << "Kestrix2" << 57600 << 34 << 0 << ""
        << QStringList("Hardware Error Status is not normal.\nPlease try again with normal "
                       "status.")
        << false;
    QTest::newRow("hardware status normal")
        << 40 << 41 << 0 << "Controller2" << 57600 << 34 << 0 << "" << QStringList() << true;
    // Another device type ends the launcher with no box and no release.
    QTest::newRow("another type, silently")
        << 40 << 41 << -1 << "Vantrel" << 57600 << 34 << 0 << "" << QStringList() << false;
    QTest::newRow("Kestrix1 away from its default rate")
        << 40 << 41 << -1 << "Kestrix1" << 1000000 << 34 << 57600 << "" << QStringList(defaultRate)
        << false;
    QTest::newRow("Kestrix1 at 57600 beside its twin at its default 57600")
        << 40 << 41 << -1 << "Kestrix1" << 57600 << 34 << 57600 << "" << QStringList() << true;
    QTest::newRow("Kestrix1 at 57600, twin at its default 1000000")
        << 40 << 41 << -1 << "Kestrix1" << 57600 << 1 << 1000000 << "" << QStringList(defaultRate)
        << false;
    QTest::newRow("Kestrix2 away from 57600, twin at 57600")
        << 40 << 41 << -1 << "Kestrix2" << 1000000 << 34 << 57600 << "" << QStringList(rate57600)
        << false;
    QTest::newRow("Kestrix2, twin at another rate")
        << 40 << 41 << -1 << "Kestrix2" << 1000000 << 34 << 115200 << "" << QStringList() << true;
}

void tst_ToolLauncher::firmwareUpdateChecksComeFirst()
{
    QFETCH(int, firmware);
    QFETCH(int, latest);
    QFETCH(int, hardwareError);
    QFETCH(QString, type);
    QFETCH(int, baudRate);
    QFETCH(int, baudCode);
    QFETCH(int, sameIdAt);
    QFETCH(QString, answer);
    QFETCH(QStringList, texts);
    QFETCH(bool, opens);
    // The item is added only when the row gives a value, so -1 leaves the model without it.
    if (hardwareError >= 0)
        m_fx->model.add(QStringLiteral("Hardware Error Status"), 70, 1, hardwareError);
    m_fx->device.firmwareVersion = quint8(firmware);
    m_fx->device.latestFirmware = quint8(latest);
    m_fx->device.deviceType = type;
    m_fx->device.baudRate = baudRate;
    m_fx->device.baudInit = quint8(baudCode);
    // The twin copies every field, ID included, and differs only in its rate.
    kes::DeviceInfo twin = m_fx->device;
    twin.baudRate = sameIdAt;

    QStandardItem *port = row(m_tree.invisibleRootItem(), m_fx->device.portName, 0);
    // Port item, then a rate item keyed by baudRate, a model item, and the ID item holding the
    // device record, which the record points back to through treeItem.
    QStandardItem *model = row(row(port, "", baudRate), m_fx->device.modelName, 1010);
    m_fx->device.treeItem = row(model, "ID 1", m_fx->device.id, &m_fx->device);
    if (sameIdAt > 0) {
        QStandardItem *baud = nullptr;
        // A twin at the device's own rate reuses that rate item, so both ID 1 items sit under one
        // rate, as in the "beside its twin" row.
        for (int i = 0; i < port->rowCount(); ++i)
            if (port->child(i)->data(DeviceStore::SortRole).toInt() == sameIdAt)
                baud = port->child(i);
        if (!baud)
            baud = row(port, "", sameIdAt);
        twin.treeItem = row(row(baud, twin.modelName, 1010), "ID 1", twin.id, &twin);
    }

    setUpRig(true);
    kestest::BoxRecorder boxes(answer, closeLaunched);
    m_rig->tools.firmwareUpdate();
    // Only the first boxes are compared; any boxes after the expected ones are not checked.
    QCOMPARE(boxes.texts().mid(0, texts.size()), texts);
    // A release shows in the log exactly when the assistant is expected.
    QCOMPARE(m_fx->log.contains("release"), opens);
    // The assistant comes once the port has been let go of, after the launcher has returned.
    if (opens)
        QTRY_VERIFY_WITH_TIMEOUT(boxes.classes().contains("FirmwareDialog"), assistantMs);
    else
        QVERIFY(!boxes.classes().contains("FirmwareDialog"));
    if (opens)
        QCOMPARE(m_fx->log.mid(0, 3), QStringList({"isOpen", "stop", "release"}));
}

void tst_ToolLauncher::firmwareUpdateNeedsAShownSingleDevice()
{
    setUpRig(true);
    kestest::BoxRecorder boxes;
    // Neither a group nor a panel showing no device gets a box or any call on the connection.
    m_fx->device.isGroup = true;
    m_rig->tools.firmwareUpdate();
    m_fx->device.isGroup = false;
    m_rig->control.clearDevice();
    m_rig->tools.firmwareUpdate();
    QVERIFY(boxes.seen().isEmpty());
    QVERIFY(m_fx->log.isEmpty());
}

void tst_ToolLauncher::encoderBatteryChangeNeedsTorqueOff_data()
{
    QTest::addColumn<int>("torque");
    QTest::addColumn<QStringList>("classes");
    QTest::addColumn<QStringList>("log");
    // With torque on, only the refusal box appears and the connection is untouched; with it off,
    // the assistant runs between a stop and a start of the update, with no release.
    QTest::newRow("torque on") << 1 << QStringList("QMessageBox") << QStringList();
    QTest::newRow("torque off") << 0 << QStringList("KsClearDialog")
                                << QStringList({"stop", "start"});
}

void tst_ToolLauncher::encoderBatteryChangeNeedsTorqueOff()
{
    QFETCH(int, torque);
    QFETCH(QStringList, classes);
    QFETCH(QStringList, log);
    // Set before setUpRig, which shows this model on the panel.
    m_fx->model.model.itemsByName.value("Torque Enable")->value = torque;
    setUpRig(true);
    // Ended without the assistant's own cancel question, which is not what this road checks.
    kestest::BoxRecorder boxes(QString(), [](QWidget *dialog) {
        static_cast<QDialog *>(dialog)->done(QDialog::Rejected);
    });
    m_rig->tools.encoderBatteryChange();
    QCOMPARE(boxes.classes(), classes);
    if (torque)
        QCOMPARE(boxes.texts(), QStringList("This function works only in Torque Off state."));
    QCOMPARE(m_fx->log, log);
}

void tst_ToolLauncher::calibrationRoadFollowsTheModel_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("complete"); // the model has all five calibration items
    QTest::addColumn<QStringList>("classes");
    QTest::addColumn<QStringList>("log");
    // Kind 1 goes through the connection: updates stop and start around it, even when the missing
    // QC Data item means no dialog. Kind 0 uses the port itself, so the transport is released.
    QTest::newRow("through the connection")
        << 1 << true << QStringList("CalibrationDialog") << QStringList({"stop", "start"});
    QTest::newRow("through the connection, no QC Data")
        << 1 << false << QStringList() << QStringList({"stop", "start"});
    QTest::newRow("through a port") << 0 << true << QStringList("CalibrationDialog")
                                    << QStringList({"isOpen", "stop", "release"});
}

void tst_ToolLauncher::calibrationRoadFollowsTheModel()
{
    QFETCH(int, kind);
    QFETCH(bool, complete);
    QFETCH(QStringList, classes);
    QFETCH(QStringList, log);
    m_fx->model.model.calibrationKind = kind;
    // The items get consecutive addresses from 200 upward; the incomplete row leaves out QC Data.
    quint16 address = 200;
    for (const char *name : {"Position Raw", "QC Command", "QC Response", "QC Address", "QC Data"})
        if (complete || QLatin1String(name) != QLatin1String("QC Data"))
            m_fx->model.add(QString::fromLatin1(name), address++, 2, 0);
    setUpRig(false, true);
    bool heldDuringDialog = false;
    bool busyDuringDialog = false;
    // The states are read while the dialog is up; then it is rejected without the cancel question.
    kestest::BoxRecorder boxes(QString(), [&](QWidget *dialog) {
        heldDuringDialog = m_rig->operations.isRefreshHeld();
        busyDuringDialog = m_rig->busy;
        static_cast<QDialog *>(dialog)->done(QDialog::Rejected); // no cancel question
    });
    m_rig->tools.calibration();
    QCOMPARE(boxes.classes(), classes);
    QCOMPARE(m_fx->log, log);
    // Refresh is held only on the connection road with a dialog, and the busy indicator is on only
    // on the port road; after the dialog both are off again.
    QCOMPARE(heldDuringDialog, kind == 1 && complete);
    QCOMPARE(busyDuringDialog, kind != 1);
    QVERIFY(!m_rig->operations.isRefreshHeld());
    QVERIFY(!m_rig->busy);
}

void tst_ToolLauncher::assistantOpensOnlyOnceTheTransportHasLetGoOfThePort_data()
{
    QTest::addColumn<QString>("launcher");
    QTest::addColumn<QString>("dialog");
    // Every launcher whose assistant opens the port itself, paired with the dialog it shows.
    QTest::newRow("firmware recovery") << "firmwareRecovery"
                                       << "FirmwareDialog";
    QTest::newRow("firmware update") << "firmwareUpdate"
                                     << "FirmwareDialog";
    QTest::newRow("update all") << "firmwareUpdateAll"
                                << "FirmwareUpdateDialog";
    QTest::newRow("self-diagnosis") << "selfDiagnosis"
                                    << "SelfDiagnosisDialog";
    QTest::newRow("ID recovery") << "idRecovery"
                                 << "IdRecoveryDialog";
    QTest::newRow("restore") << "loadControlTable"
                             << "TableBackupDialog";
    QTest::newRow("calibration through a port") << "calibration"
                                                << "CalibrationDialog";
}

// The user starts an assistant while the connection's transport, connected to a simulated
// servo, is inside a long exchange: the assistant, which opens the same port, appears only
// once the transport has finished and let go of the port.
void tst_ToolLauncher::assistantOpensOnlyOnceTheTransportHasLetGoOfThePort()
{
    QFETCH(QString, launcher);
    QFETCH(QString, dialog);
    const QHash<QString, void (ToolLauncher::*)()> launchers{
        {"firmwareRecovery", &ToolLauncher::firmwareRecovery},
        {"firmwareUpdate", &ToolLauncher::firmwareUpdate},
        {"firmwareUpdateAll", &ToolLauncher::firmwareUpdateAll},
        {"selfDiagnosis", &ToolLauncher::selfDiagnosis},
        {"idRecovery", &ToolLauncher::idRecovery},
        {"loadControlTable", &ToolLauncher::loadControlTable},
        {"calibration", &ToolLauncher::calibration},
    };
    // A simulated servo at ID 1 on the test bus; the rig's connection really opens that port.
    m_bus = std::make_unique<kestest::PtyBus>();
    m_bus->add("brisk_b20.xml", 1);
    m_bus->open();
    m_rig = std::make_unique<LauncherRig>();
    // The servo's model, looked up under the number the found record carries.
    kes::ModelInfo *model = &*m_rig->registry.find(2120);
    // Its firmware passes the update's checks; without a model of its own in the record it is
    // calibrated through a port.
    m_servo = kestest::foundDevice(kes::SerialConnection, m_bus->port(), 57600, 1, 2120,
                                   kes::Protocol::Version2);
    m_servo.modelName = model->name;
    m_servo.deviceType = model->type;
    m_servo.firmwareVersion = 45;
    m_servo.latestFirmware = 46;
    m_rig->operations.setDevice(&m_servo);
    m_rig->control.setDevice(model, &m_servo);
    m_rig->connection.setRefreshTarget(&m_servo, model);
    m_rig->connection.open(m_servo);
    // Waits for a real connection before the exchange is held.
    QTRY_VERIFY_WITH_TIMEOUT(m_rig->connection.isConnected(), 30000);

    DialogShowWatch watch(&m_rig->connection);
    kestest::BoxRecorder boxes(QString(), [](QWidget *modal) {
        static_cast<QDialog *>(modal)->done(QDialog::Rejected); // no cancel question
    });
    // From here the worker is stuck in the held call, and a release request queued behind it has
    // to wait.
    HeldExchange exchange(m_rig->connection.transport());
    QVERIFY(exchange.held());
    (m_rig->tools.*launchers.value(launcher))();
    // One pass of events: a dialog shown without waiting for the port would appear here.
    QCoreApplication::processEvents();
    QCOMPARE(watch.shown, QStringList()); // the transport is still inside its exchange
    // Once the worker leaves the exchange it takes the release, and the assistant may then show.
    exchange.release();
    QTRY_COMPARE_WITH_TIMEOUT(watch.shown, QStringList(dialog), 30000);
    // At no dialog's Show did the transport still hold its port.
    QVERIFY(!watch.portOpenAtShow);
    QCOMPARE(boxes.classes(), QStringList(dialog));
    // what follows the assistant runs to its end
    QTRY_VERIFY_WITH_TIMEOUT(!m_rig->busy, 30000);
}

KES_QTEST_MAIN_IN_FRESH_HOME(tst_ToolLauncher)
#include "tst_toollauncher.moc"
