#include "app/mainwindow.h"
#include "app/widgets/waitingspinnerwidget.h"
#include "boxrecorder.h"
#include "comm/kesprotocolcomm.h"
#include "connection/deviceconnection.h"
#include "control/controlwidget.h"
#include "discovery/devicelistwidget.h"
#include "freshhome.h"
#include "testmodel.h"

#include <QPointer>
#include <QStandardItemModel>
#include <QThread>
#include <QTimer>
#include <QtTest>

namespace {

// A transport without a medium that tells whether its port is open and records the asking.
class FakeComm : public KesProtocolComm
{
public:
    explicit FakeComm(QStringList *log)
        : m_log(log)
    {
    }
    bool portOpen = false;
    // Asked by the window before it releases the port; the worker's own calls are not logged.
    bool isOpen() override
    {
        if (QThread::currentThread() == qApp->thread())
            m_log->append(QStringLiteral("isOpen"));
        return portOpen;
    }
    bool setBaudrate(int) override { return true; }
    bool open(QString, int) override { return true; }
    void close() override {}
    bool answers = false; // the device answers the connect
    bool connectDevice(uchar) override
    {
        if (answers)
            emitStateChanged(Connected);
        return answers;
    }
    void disconnectDevice() override {}
    int updateRead(uchar, ushort) override { return 0; }
    int graphRead(uchar, ushort, ushort) override { return 0; }
    int multiGraphRead(kes::MultiGraphReadParams) override { return 0; }

private:
    QStringList *m_log;
};

QStandardItem *row(QStandardItem *parent, const QString &text, int sortKey,
                   kes::DeviceInfo *record = nullptr)
{
    auto *item = new QStandardItem(text);
    item->setData(sortKey, DeviceListWidget::SortRole);
    if (record)
        item->setData(QVariant::fromValue(record), DeviceListWidget::DeviceRole);
    parent->appendRow(item);
    return item;
}

// Closes the assistant the launcher opened. The ID-recovery, self-diagnosis, restore and firmware
// assistants ask before they cancel, and that question would open inside this answer, out of
// the answerer's reach; these tests are about the launchers, so they are ended without the
// question.
void closeLaunched(QWidget *modal)
{
    if (modal->inherits("IdRecoveryDialog") || modal->inherits("SelfDiagnosisDialog") ||
        modal->inherits("TableBackupDialog") || modal->inherits("FirmwareDialog") ||
        modal->inherits("FirmwareUpdateDialog"))
        static_cast<QDialog *>(modal)->done(QDialog::Rejected);
    else
        modal->close();
}

} // namespace

// The launchers of the assistants: what they check, that they ask whether the port is open
// before they release it, and what they restore afterwards.
class tst_MainWindowLaunchers : public QObject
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

private:
    void setUpWindow(bool portOpen, bool answers = false);

    std::unique_ptr<MainWindow> m_window;
    QPointer<FakeComm> m_comm; // the last stand-in made; the connection owns it
    int m_made = 0;
    QStringList m_log;
    kestest::TestModel m_model;
    kes::DeviceInfo m_device;
    QStandardItemModel m_tree;
};

void tst_MainWindowLaunchers::init()
{
    m_log.clear();
    m_model = kestest::TestModel();
    m_model.model.name = QStringLiteral("Arvo A10");
    m_model.model.modelNumber = 1010;
    m_model.model.type = QStringLiteral("Kestrix2");
    m_model.add(QStringLiteral("Torque Enable"), 64, 1, 0);
    m_device = kestest::makeDevice(&m_model.model);
    m_tree.clear();
}

void tst_MainWindowLaunchers::cleanup()
{
    m_window.reset();
}

void tst_MainWindowLaunchers::setUpWindow(bool portOpen, bool answers)
{
    m_window = std::make_unique<MainWindow>();
    m_made = 0;
    // Every transport the window makes is a stand-in; it never reaches a device.
    m_window->connection()->setTransportFactory([=](const kes::DeviceInfo &) {
        auto *comm = new FakeComm(&m_log);
        comm->portOpen = portOpen;
        comm->answers = answers;
        m_comm = comm;
        ++m_made;
        return comm;
    });
    m_window->openConnection(&m_device);
    QCOMPARE(m_made, 1);
    m_window->onDeviceSelectionChanged(m_device.modelNumber, &m_device);
    if (answers)
        QTRY_VERIFY(m_window->isConnected());
    m_window->controlWidget()->setDevice(&m_model.model, &m_device);
    connect(m_window->connection(), &DeviceConnection::stopUpdateRequested, this,
            [this] { m_log << "stop"; });
    connect(m_window->connection(), &DeviceConnection::disconnectRequested, this,
            [this] { m_log << "release"; });
    connect(m_window->connection(), &DeviceConnection::startUpdateRequested, this,
            [this] { m_log << "start"; });
}

void tst_MainWindowLaunchers::launcherHandsThePortOver_data()
{
    QTest::addColumn<QString>("slot");
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<bool>("releases");
    QTest::addColumn<bool>("portOpen");
    QTest::addColumn<QString>("after"); // what follows when the port had been open
    const struct
    {
        const char *slot;
        const char *dialog;
        bool releases;
        const char *after;
    } rows[] = {
        {"firmwareRecovery", "FirmwareDialog", true, "scan"},
        {"on_actionFirmwareRecovery_triggered", "FirmwareDialog", true, "scan"},
        {"on_actionFirmwareUpdateAll_triggered", "FirmwareUpdateDialog", true, "reconnect"},
        {"on_actionSelfDiagnosis_triggered", "SelfDiagnosisDialog", true, "reconnect"},
        {"on_actionIdRecovery_triggered", "IdRecoveryDialog", true, "scan"},
        {"on_actionLoadControlTable_triggered", "TableBackupDialog", true, "scan"},
        {"on_actionResultViewer_triggered", "ResultViewDialog", false, ""},
        {"on_actionTableViewer_triggered", "TableViewDialog", false, ""},
        {"on_actionAbout_triggered", "AboutDialog", false, ""},
        {"on_actionAboutFirmware_triggered", "AboutFirmwareDialog", false, ""},
    };
    for (const auto &r : rows) {
        for (bool open : {true, false})
            QTest::addRow("%s, port %s", r.slot, open ? "open" : "closed")
                << r.slot << r.dialog << r.releases << open << QString(r.after);
    }
}

void tst_MainWindowLaunchers::launcherHandsThePortOver()
{
    QFETCH(QString, slot);
    QFETCH(QString, dialog);
    QFETCH(bool, releases);
    QFETCH(bool, portOpen);
    QFETCH(QString, after);
    setUpWindow(portOpen);
    kestest::BoxRecorder boxes(QString(), closeLaunched);
    QVERIFY(QMetaObject::invokeMethod(m_window.get(), slot.toLatin1().constData()));
    QStringList expected(dialog);
    if (portOpen && after == "scan")
        expected << "ScanDialog";
    // A scan after an assistant is a later step of the launcher.
    QTRY_COMPARE(boxes.classes(), expected);
    if (releases)
        QCOMPARE(m_log.mid(0, 3), QStringList({"isOpen", "stop", "release"}));
    else
        QVERIFY(m_log.isEmpty());
    // reconnecting builds a new transport for the same device; otherwise the old one stays
    const bool reconnected = m_made > 1;
    QCOMPARE(reconnected, portOpen && after == "reconnect");
}

void tst_MainWindowLaunchers::idRecoverySpinsBeforeItsScanOnlyWhenThePortWasOpen_data()
{
    QTest::addColumn<bool>("portOpen");
    QTest::newRow("open") << true;
    QTest::newRow("closed") << false;
}

void tst_MainWindowLaunchers::idRecoverySpinsBeforeItsScanOnlyWhenThePortWasOpen()
{
    QFETCH(bool, portOpen);
    setUpWindow(portOpen);
    bool spun = false;
    QTimer sampler;
    connect(&sampler, &QTimer::timeout, this,
            [&] { spun = spun || m_window->spinner()->isSpinning(); });
    sampler.start(50);
    kestest::BoxRecorder boxes(QString(), closeLaunched);
    QMetaObject::invokeMethod(m_window.get(), "on_actionIdRecovery_triggered");
    QStringList expected("IdRecoveryDialog");
    if (portOpen)
        expected << "ScanDialog";
    QTRY_COMPARE(boxes.classes(), expected);
    QTRY_VERIFY(!m_window->spinner()->isSpinning());
    QCOMPARE(spun, portOpen);
}

void tst_MainWindowLaunchers::firmwareUpdateChecksComeFirst_data()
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

void tst_MainWindowLaunchers::firmwareUpdateChecksComeFirst()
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
    if (hardwareError >= 0)
        m_model.add(QStringLiteral("Hardware Error Status"), 70, 1, hardwareError);
    m_device.firmwareVersion = quint8(firmware);
    m_device.latestFirmware = quint8(latest);
    m_device.deviceType = type;
    m_device.baudRate = baudRate;
    m_device.baudInit = quint8(baudCode);
    kes::DeviceInfo twin = m_device;
    twin.baudRate = sameIdAt;

    QStandardItem *port = row(m_tree.invisibleRootItem(), m_device.portName, 0);
    QStandardItem *model = row(row(port, "", baudRate), m_device.modelName, 1010);
    m_device.treeItem = row(model, "ID 1", m_device.id, &m_device);
    if (sameIdAt > 0) {
        QStandardItem *baud = nullptr;
        for (int i = 0; i < port->rowCount(); ++i)
            if (port->child(i)->data(DeviceListWidget::SortRole).toInt() == sameIdAt)
                baud = port->child(i);
        if (!baud)
            baud = row(port, "", sameIdAt);
        twin.treeItem = row(row(baud, twin.modelName, 1010), "ID 1", twin.id, &twin);
    }

    setUpWindow(true);
    kestest::BoxRecorder boxes(answer, closeLaunched);
    QMetaObject::invokeMethod(m_window.get(), "on_actionFirmwareUpdate_triggered");
    QCOMPARE(boxes.texts().mid(0, texts.size()), texts);
    QCOMPARE(boxes.classes().contains("FirmwareDialog"), opens);
    QCOMPARE(m_log.contains("release"), opens);
    if (opens)
        QCOMPARE(m_log.mid(0, 3), QStringList({"isOpen", "stop", "release"}));
}

void tst_MainWindowLaunchers::firmwareUpdateNeedsAShownSingleDevice()
{
    setUpWindow(true);
    kestest::BoxRecorder boxes;
    m_device.isGroup = true;
    QMetaObject::invokeMethod(m_window.get(), "on_actionFirmwareUpdate_triggered");
    m_device.isGroup = false;
    m_window->controlWidget()->clearDevice();
    QMetaObject::invokeMethod(m_window.get(), "on_actionFirmwareUpdate_triggered");
    QVERIFY(boxes.seen().isEmpty());
    QVERIFY(m_log.isEmpty());
}

void tst_MainWindowLaunchers::encoderBatteryChangeNeedsTorqueOff_data()
{
    QTest::addColumn<int>("torque");
    QTest::addColumn<QStringList>("classes");
    QTest::addColumn<QStringList>("log");
    QTest::newRow("torque on") << 1 << QStringList("QMessageBox") << QStringList();
    QTest::newRow("torque off") << 0 << QStringList("KsClearDialog")
                                << QStringList({"stop", "start"});
}

void tst_MainWindowLaunchers::encoderBatteryChangeNeedsTorqueOff()
{
    QFETCH(int, torque);
    QFETCH(QStringList, classes);
    QFETCH(QStringList, log);
    m_model.model.itemsByName.value("Torque Enable")->value = torque;
    setUpWindow(true);
    // Ended without the assistant's own cancel question, which is not what this road checks.
    kestest::BoxRecorder boxes(QString(), [](QWidget *dialog) {
        static_cast<QDialog *>(dialog)->done(QDialog::Rejected);
    });
    QMetaObject::invokeMethod(m_window.get(), "on_actionEncoderBatteryChange_triggered");
    QCOMPARE(boxes.classes(), classes);
    if (torque)
        QCOMPARE(boxes.texts(), QStringList("This function works only in Torque Off state."));
    QCOMPARE(m_log, log);
}

void tst_MainWindowLaunchers::calibrationRoadFollowsTheModel_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("complete"); // the model has all five calibration items
    QTest::addColumn<QStringList>("classes");
    QTest::addColumn<QStringList>("log");
    QTest::newRow("through the connection")
        << 1 << true << QStringList("CalibrationDialog") << QStringList({"stop", "start"});
    QTest::newRow("through the connection, no QC Data")
        << 1 << false << QStringList() << QStringList({"stop", "start"});
    QTest::newRow("through a port") << 0 << true << QStringList("CalibrationDialog")
                                    << QStringList({"isOpen", "stop", "release"});
}

void tst_MainWindowLaunchers::calibrationRoadFollowsTheModel()
{
    QFETCH(int, kind);
    QFETCH(bool, complete);
    QFETCH(QStringList, classes);
    QFETCH(QStringList, log);
    m_model.model.calibrationKind = kind;
    quint16 address = 200;
    for (const char *name : {"Position Raw", "QC Command", "QC Response", "QC Address", "QC Data"})
        if (complete || QLatin1String(name) != QLatin1String("QC Data"))
            m_model.add(QString::fromLatin1(name), address++, 2, 0);
    setUpWindow(false, true);
    bool heldDuringDialog = false;
    bool spunDuringDialog = false;
    kestest::BoxRecorder boxes(QString(), [&](QWidget *dialog) {
        heldDuringDialog = m_window->operations()->isRefreshHeld();
        spunDuringDialog = m_window->spinner()->isSpinning();
        static_cast<QDialog *>(dialog)->done(QDialog::Rejected); // no cancel question
    });
    QMetaObject::invokeMethod(m_window.get(), "on_actionCalibration_triggered");
    QCOMPARE(boxes.classes(), classes);
    QCOMPARE(m_log, log);
    QCOMPARE(heldDuringDialog, kind == 1 && complete);
    QCOMPARE(spunDuringDialog, kind != 1);
    QVERIFY(!m_window->operations()->isRefreshHeld());
    QVERIFY(!m_window->spinner()->isSpinning());
}

KES_QTEST_MAIN_IN_FRESH_HOME(tst_MainWindowLaunchers)
#include "tst_mainwindowlaunchers.moc"
