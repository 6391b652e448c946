#include "app/mainwindow.h"
#include "boxrecorder.h"
#include "comm/kesprotocolcomm.h"
#include "connection/deviceconnection.h"
#include "control/controlwidget.h"
#include "discovery/devicelistwidget.h"
#include "freshhome.h"
#include "launchrig.h"
#include "shortwaits.h"
#include "widgets/waitingspinnerwidget.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QTimer>

using kestest::closeLaunched;

// The window's roads to the assistants and its own dialogs: its menu slots reach the launchers,
// it releases the port when a launcher asks, and it answers a launcher's request for a scan or
// a reconnection; its own dialogs leave the port alone. Which launcher asks for what, and when
// the port was closed, is tested on ToolLauncher.
class tst_MainWindowLaunchers : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void windowAnswersTheLauncher_data();
    void windowAnswersTheLauncher();

private:
    void setUpWindowWithPortOpen();

    std::unique_ptr<kestest::StandInConnection> m_fx;
    std::unique_ptr<MainWindow> m_window;
};

void tst_MainWindowLaunchers::init()
{
    m_fx = std::make_unique<kestest::StandInConnection>();
}

void tst_MainWindowLaunchers::cleanup()
{
    m_window.reset();
}

// The device selected through a stand-in transport whose port is open, so that a launcher
// releases it and asks for what follows.
void tst_MainWindowLaunchers::setUpWindowWithPortOpen()
{
    m_window = std::make_unique<MainWindow>();
    kestest::shortenWaits(*m_window);
    m_fx->serve(m_window->connection(), true, false);
    m_window->openConnection(&m_fx->device);
    QCOMPARE(m_fx->made, 1);
    m_window->onDeviceSelectionChanged(m_fx->device.modelNumber, &m_fx->device);
    m_window->controlWidget()->setDevice(&m_fx->model.model, &m_fx->device);
    m_fx->watch(m_window->connection());
}

void tst_MainWindowLaunchers::windowAnswersTheLauncher_data()
{
    QTest::addColumn<QString>("slot");
    QTest::addColumn<QStringList>("dialogs"); // what opens, in order
    QTest::addColumn<bool>("releases");
    QTest::addColumn<bool>("reconnects");
    const QStringList firmwareThenScan{"FirmwareDialog", "ScanDialog"};
    QTest::newRow("firmwareRecovery") << "firmwareRecovery" << firmwareThenScan << true << false;
    QTest::newRow("recovery action")
        << "on_actionFirmwareRecovery_triggered" << firmwareThenScan << true << false;
    QTest::newRow("update-all action") << "on_actionFirmwareUpdateAll_triggered"
                                       << QStringList("FirmwareUpdateDialog") << true << true;
    QTest::newRow("ID recovery action")
        << "on_actionIdRecovery_triggered" << QStringList({"IdRecoveryDialog", "ScanDialog"})
        << true << false;
    QTest::newRow("about action") << "on_actionAbout_triggered" << QStringList("AboutDialog")
                                  << false << false;
    QTest::newRow("about-firmware action") << "on_actionAboutFirmware_triggered"
                                           << QStringList("AboutFirmwareDialog") << false << false;
}

void tst_MainWindowLaunchers::windowAnswersTheLauncher()
{
    QFETCH(QString, slot);
    QFETCH(QStringList, dialogs);
    QFETCH(bool, releases);
    QFETCH(bool, reconnects);
    setUpWindowWithPortOpen();
    kestest::BoxRecorder boxes(QString(), closeLaunched);
    QVERIFY(QMetaObject::invokeMethod(m_window.get(), slot.toLatin1().constData()));
    // The assistant comes once the launcher has stopped waiting for the stand-in transport to
    // report its port let go, which it never does; a scan after it is a later step.
    QTRY_COMPARE_WITH_TIMEOUT(boxes.classes(), dialogs, 30000);
    if (releases)
        QCOMPARE(m_fx->log.mid(0, 3), QStringList({"isOpen", "stop", "release"}));
    else
        QVERIFY(m_fx->log.isEmpty());
    // reconnecting builds a new transport for the same device; otherwise the old one stays.
    // After Update All it is a later step: the window waits for the dialog's engine to end.
    if (reconnects)
        QTRY_VERIFY(m_fx->made > 1);
    else
        QCOMPARE(m_fx->made, 1);
}

KES_QTEST_MAIN_IN_FRESH_HOME(tst_MainWindowLaunchers)
#include "tst_mainwindowlaunchers.moc"
