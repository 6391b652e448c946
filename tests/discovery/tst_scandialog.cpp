/*
 * Runs ScanDialog against a simulated bus with a device answering at ID 3, reached through a
 * pseudo-terminal endpoint, and checks the form, the list lines, the progress labels, the Skip
 * button's countdown and how closing waits for the worker thread. init builds a fresh temporary
 * home, bus and endpoint for each test, and cleanup tears them down endpoint first, then bus, then
 * home. A dialog starts scanning as soon as it is built, so even tests that never call exec leave
 * a running scan that the dialog's destruction must stop.
 */
#include "devmodel/constants.h"
#include "devmodel/metatypes.h"
#include "discovery/scandialog.h"
#include "scanoption.h"
#include "support/simbus.h"
#include "support/simptyendpoint.h"
#include "support/temphome.h"

#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QTimer>

using kestest::SimBus;
using kestest::SimPtyEndpoint;

namespace {

// Wraps the shared scanOption helper for one port, with Protocol 2.0 unless other protocols are
// given.
kes::ScanOption scanOption(const QString &port, const QVector<int> &baudrates, int first, int last,
                           const QStringList &protocols = {"2.0"})
{
    return kestest::scanOption(protocols, {port}, baudrates, first, last);
}

// Looks the button up by object name, so the dialog must keep that name.
QPushButton *skipButton(QWidget *dialog)
{
    return dialog->findChild<QPushButton *>("skipButton");
}

// Records every text the Skip button shows while the dialog runs.
class ButtonWatch : public QObject
{
public:
    // Polls every 20 ms and records a text only when it differs from the last one, so repeats
    // collapse into one entry; a text shown for less than a poll can be missed.
    explicit ButtonWatch(QWidget *dialog)
    {
        connect(&m_timer, &QTimer::timeout, this, [this, dialog] {
            const QString text = skipButton(dialog)->text();
            if (texts.isEmpty() || texts.last() != text)
                texts << text;
        });
        m_timer.start(20);
    }
    QStringList texts;

private:
    QTimer m_timer;
};

} // namespace

class tst_ScanDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { kes::registerMetaTypes(); }
    void init();
    void cleanup();

    void formStartsWithProgressMaximumAndHiddenStage();
    void foundAndFailedLinesReadAsListed_data();
    void foundAndFailedLinesReadAsListed();
    void progressShowsTheStage();
    void escapeDoesNotClose();
    void countdownClosesOneSecondAfterCompletedZero();
    void skipStopsScanAfterCurrentPingAndCloses();
    void skipDuringCountdownClosesAtOnce();
    void closeOrDestroyDuringScanWaitsForThread();

private:
    QString port() const { return m_endpoint->portName(); }

    std::unique_ptr<kestest::TempHome> m_home;
    std::unique_ptr<SimBus> m_bus;
    std::unique_ptr<SimPtyEndpoint> m_endpoint;
};

void tst_ScanDialog::init()
{
    m_home = std::make_unique<kestest::TempHome>();
    m_bus = std::make_unique<SimBus>();
    // The device file is loaded at ID 3, which the found-line and progress tests expect.
    m_bus->addDevice(QStringLiteral(KES_TEST_SOURCE_DIR "/resources/devices/brisk_b20.xml"), 3);
    m_endpoint = std::make_unique<SimPtyEndpoint>(m_bus.get());
    QVERIFY(m_endpoint->isValid());
}

void tst_ScanDialog::cleanup()
{
    m_endpoint.reset();
    // Endpoint before bus, because the endpoint was built on the bus pointer.
    m_bus.reset();
    m_home.reset();
}

void tst_ScanDialog::formStartsWithProgressMaximumAndHiddenStage()
{
    ScanDialog dialog(scanOption(port(), {57600, 1000000}, 0, 252, {"1.0", "2.0"}), 0, false);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Dialog"));
    QVERIFY(dialog.windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(dialog.size(), QSize(500, 400));
    QCOMPARE(dialog.findChild<QLabel *>("title")->text(), QStringLiteral("Scanning..."));
    QCOMPARE(skipButton(&dialog)->text(), QStringLiteral("Skip"));
    // Two baud rates times two protocols times IDs 0 to 252 (253 IDs) gives 2 × 2 × 253 = 1012
    // steps.
    QCOMPARE(dialog.findChild<QProgressBar *>("progressBar")->maximum(), 1012);
    for (const char *name : {"port", "baudrate", "protocol", "id"})
        QVERIFY2(dialog.findChild<QLabel *>(name)->isHidden(), name);
    // Leaving scope destroys the dialog while it scans: it stops the worker and waits.
}

void tst_ScanDialog::foundAndFailedLinesReadAsListed_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("line");
    // Type 0 prints the port name, type 1 the address and TCP port, type 2 says Modbus instead of
    // the protocol; type 4 gives an empty line that still takes a list row.
    QTest::newRow("serial") << 0 << "COM7, 57600 bps, Protocol 2.0, ID: 3 Found";
    QTest::newRow("bridge") << 1 << "10.0.0.2:4001, 57600 bps, Protocol 2.0, ID: 3 Found";
    QTest::newRow("modbus") << 2 << "COM7, 57600 bps, Modbus, ID: 3 Found";
    QTest::newRow("other") << 4 << "";
}

void tst_ScanDialog::foundAndFailedLinesReadAsListed()
{
    QFETCH(int, type);
    QFETCH(QString, line);
    ScanDialog dialog(scanOption(port(), {57600}, 0, 0), 0, false);
    kes::DeviceInfo d;
    d.connectionType = type;
    d.portName = "COM7";
    d.baudRate = 57600;
    d.ipAddress = "10.0.0.2";
    d.tcpPort = 4001;
    d.id = 3;
    d.protocolVersion = type == 2 ? kes::Protocol::Modbus : kes::Protocol::Version2;
    auto *list = dialog.findChild<QListWidget *>("msgList");
    // The slots are called by name, so they must stay invokable for these calls to succeed.
    QVERIFY(QMetaObject::invokeMethod(&dialog, "onDeviceFound", Q_ARG(kes::DeviceInfo, d)));
    QVERIFY(QMetaObject::invokeMethod(&dialog, "onOpenFailed", Q_ARG(QString, "COM8"),
                                      Q_ARG(int, 115200)));
    QCOMPARE(list->count(), 2);
    QCOMPARE(list->item(0)->text(), line);
    QCOMPARE(list->item(1)->text(), QStringLiteral("COM8 115200 bps Connection failed"));
    // The current row follows the newest line.
    QCOMPARE(list->currentRow(), 1);
}

void tst_ScanDialog::progressShowsTheStage()
{
    // IDs 2 to 4 at one rate and one protocol make three steps; the last ID tried, 4, stays on the
    // label and the bar ends at 3.
    ScanDialog dialog(scanOption(port(), {57600}, 2, 4), 0, false, nullptr,
                      kestest::scanReplyWindowMs);
    QSignalSpy found(&dialog, &ScanDialog::deviceFound);
    QTRY_COMPARE_WITH_TIMEOUT(skipButton(&dialog)->text(), QStringLiteral("Completed(3)"), 30000);
    // the end of the scan shows on the button; the header keeps its text
    QCOMPARE(dialog.findChild<QLabel *>("title")->text(), QStringLiteral("Scanning..."));
    QCOMPARE(dialog.findChild<QLabel *>("port")->text(), port());
    QCOMPARE(dialog.findChild<QLabel *>("baudrate")->text(), QStringLiteral("57600 bps"));
    QCOMPARE(dialog.findChild<QLabel *>("protocol")->text(), QStringLiteral("Protocol 2.0"));
    QCOMPARE(dialog.findChild<QLabel *>("id")->text(), QStringLiteral("ID: 4"));
    QVERIFY(!dialog.findChild<QLabel *>("id")->isHidden());
    QCOMPARE(dialog.findChild<QProgressBar *>("progressBar")->value(), 3);
    QCOMPARE(found.count(), 1);
    // Only the device at ID 3 lies in the range, so exactly one find is relayed.
    QCOMPARE(found.at(0).at(0).value<kes::DeviceInfo>().id, 3);
    QCOMPARE(dialog.findChild<QListWidget *>("msgList")->item(0)->text(),
             QStringLiteral("%1, 57600 bps, Protocol 2.0, ID: 3 Found").arg(port()));
}

void tst_ScanDialog::escapeDoesNotClose()
{
    ScanDialog dialog(scanOption(port(), {57600}, 0, 1), 0, false);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QVERIFY(dialog.isVisible());
}

void tst_ScanDialog::countdownClosesOneSecondAfterCompletedZero()
{
    // Range 1 to 1 holds no device, so the scan ends quickly and the countdown runs from 3 down to
    // 0 before the dialog closes.
    ScanDialog dialog(scanOption(port(), {57600}, 1, 1), 0, false);
    ButtonWatch watch(&dialog);
    dialog.exec();
    QCOMPARE(watch.texts,
             (QStringList{"Skip", "Completed(3)", "Completed(2)", "Completed(1)", "Completed(0)"}));
    // The last tick closes the dialog. The pace is the countdown timer's, one tick a second,
    // whatever the machine's speed.
    auto *countdown = dialog.findChild<QTimer *>(QStringLiteral("countdownTimer"));
    QVERIFY(countdown);
    QCOMPARE(countdown->interval(), 1000);
}

void tst_ScanDialog::skipStopsScanAfterCurrentPingAndCloses()
{
    ScanDialog dialog(scanOption(port(), {57600, 1000000}, 0, 252, {"1.0", "2.0"}), 0, false);
    QSignalSpy found(&dialog, &ScanDialog::deviceFound);
    auto *bar = dialog.findChild<QProgressBar *>("progressBar");
    // Skip once the scan has passed a few IDs of the first stage.
    QTimer poll;
    connect(&poll, &QTimer::timeout, &dialog, [&] {
        // Clicks only while the button still reads Skip, so the click lands during the first stage
        // of a 1012-step scan.
        if (bar->value() >= 5 && skipButton(&dialog)->text() == QStringLiteral("Skip"))
            QTest::mouseClick(skipButton(&dialog), Qt::LeftButton);
    });
    poll.start(20);
    ButtonWatch watch(&dialog);
    dialog.exec();
    // The bar stopping below its maximum shows the scan ended early instead of running through.
    QVERIFY(bar->value() < bar->maximum());
    // No Completed(2) means the click closed the dialog without a countdown.
    QVERIFY(!watch.texts.contains(QStringLiteral("Completed(2)")));
    QVERIFY(!dialog.isVisible());
}

void tst_ScanDialog::skipDuringCountdownClosesAtOnce()
{
    ScanDialog dialog(scanOption(port(), {57600}, 3, 3), 0, false, nullptr,
                      kestest::scanReplyWindowMs);
    QSignalSpy found(&dialog, &ScanDialog::deviceFound);
    // Clicks at the first countdown text it sees: a busy machine may skip past "Completed(3)".
    QString clickedAt;
    QTimer poll;
    connect(&poll, &QTimer::timeout, &dialog, [&] {
        const QString text = skipButton(&dialog)->text();
        if (clickedAt.isEmpty() && text.startsWith(QStringLiteral("Completed("))) {
            clickedAt = text;
            QTest::mouseClick(skipButton(&dialog), Qt::LeftButton);
        }
    });
    poll.start(20);
    ButtonWatch watch(&dialog);
    dialog.exec();
    QVERIFY(!clickedAt.isEmpty());
    // Nothing is recorded after the clicked text, so the dialog closed on the click without
    // another tick.
    QCOMPARE(watch.texts.last(), clickedAt);
    // The one device at ID 3 was relayed before the close.
    QCOMPARE(found.count(), 1); // found devices were relayed before the close
}

void tst_ScanDialog::closeOrDestroyDuringScanWaitsForThread()
{
    // QPointer turns null once the dialog deletes its child thread, which the last check relies
    // on.
    QPointer<QThread> thread;
    {
        auto dialog = std::make_unique<ScanDialog>(
            scanOption(port(), {57600, 1000000}, 0, 252, {"1.0", "2.0"}), 0, false);
        thread = dialog->findChild<QThread *>();
        QVERIFY(thread);
        dialog->show();
        auto *bar = dialog->findChild<QProgressBar *>("progressBar");
        // Waits for a few scan steps so the worker is surely running when the close comes.
        QTRY_VERIFY(bar->value() >= 3);
        QVERIFY(thread->isRunning());
        dialog->close(); // as Alt+F4 on the frameless window
        // close returns only after the worker thread has finished.
        QVERIFY(thread->isFinished());
        QVERIFY(!dialog->isVisible());
    }
    QVERIFY(!thread);
}

QTEST_MAIN(tst_ScanDialog)
#include "tst_scandialog.moc"
