#include "app/mainwindow.h"
#include "boxrecorder.h"
#include "comm/kesprotocolcomm.h"
#include "connection/deviceconnection.h"
#include "control/controlwidget.h"
#include "discovery/devicelistwidget.h"
#include "fakecomm.h"
#include "freshhome.h"
#include "shortwaits.h"
#include "testmodel.h"
#include "widgets/waitingspinnerwidget.h"

#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QtTest>

namespace {

using kestest::FakeComm;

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

// The window's roads to the assistants and its own dialogs: that the port is asked about and
// released first, and what the window does afterwards (a scan, a reconnection). The launchers'
// own checks are tested on ToolLauncher.
class tst_MainWindowLaunchers : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void launcherHandsThePortOver_data();
    void launcherHandsThePortOver();

private:
    void setUpWindow(bool portOpen, bool answers = false);

    std::unique_ptr<MainWindow> m_window;
    QPointer<FakeComm> m_comm; // the last stand-in made; the connection owns it
    int m_made = 0;
    QStringList m_log;
    kestest::TestModel m_model;
    kes::DeviceInfo m_device;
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
}

void tst_MainWindowLaunchers::cleanup()
{
    m_window.reset();
}

void tst_MainWindowLaunchers::setUpWindow(bool portOpen, bool answers)
{
    m_window = std::make_unique<MainWindow>();
    kestest::shortenWaits(*m_window);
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
        {"on_actionIdRecovery_triggered", "IdRecoveryDialog", true, "scan"},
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

KES_QTEST_MAIN_IN_FRESH_HOME(tst_MainWindowLaunchers)
#include "tst_mainwindowlaunchers.moc"
