// Firmware update and recovery end to end, through the real main window: the options file names
// a pseudo-terminal with a protocol 2.0 servo behind it that runs an older firmware. Scan lists
// it with the "*" of an available update, the Firmware Update action runs the assistant against
// the servo's bootloader, and afterwards the servo runs the new release, its record says so and
// the "*" is gone. Recovery goes through the catalogue, release and port pages while the user
// switches the servo off and on. With KES_SCREENSHOT_DIR set, every page the road passes is saved
// there; KES_SCREENSHOT_QM adds a translation catalogue for the pictures.
#include "app/toollauncher.h"
#include "comm/serialports.h"
#include "comm/workerthread.h"
#include "connection/deviceconnection.h"
#include "devmodel/deviceinfo.h"
#include "firmware/firmwaredialog.h"
#include "firmware/firmwareprogresswidget.h"
#include "firmware/firmwareselectwidget.h"
#include "firmware/firmwareupdatedialog.h"
#include "firmware/kesfirmware.h"
#include "freshhome.h"
#include "roadrig.h"
#include "support/fastfirmware.h"
#include "support/simbus.h"
#include "support/simfirmwaredevice.h"
#include "support/simptyendpoint.h"
#include "widgets/notifymessagebox.h"
#include "widgets/waitingspinnerwidget.h"

#include <QAction>
#include <QDeadlineTimer>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QStandardItem>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QTranslator>
#include <QTreeView>
#include <QTreeWidget>

#include <atomic>
#include <memory>

using kestest::SimBus;
using kestest::SimFirmwareDevice;

namespace {

constexpr int connectMs = kestest::roadConnectMs;
constexpr int servoId = 1;
constexpr int oldVersion = 44;
constexpr int newVersion = 45;
const char *const kModel = "Brisk B20";
const char *const kImage = ":fw/fw/brisk_b20_45.ecp"; // its newest release

// The user of the firmware assistant, as the pages ask: Next whenever it can be pressed, until
// the Finish page has closed the assistant; on the Select page the servo's model is chosen.
// Every page passed, and whether it made the user wait, is noted and pictured once.
struct AssistantUser
{
    explicit AssistantUser(const QString &roadName)
        : road(roadName)
    {
    }

    void look(QWidget *modal)
    {
        if (kestest::answerMessageBox(modal, boxes))
            return;
        auto *dialog = qobject_cast<FirmwareDialog *>(modal);
        if (!dialog)
            return;
        auto *stack = dialog->findChild<QStackedWidget *>("firmwareStack");
        auto *next = dialog->findChild<QPushButton *>("nextButton");
        const int page = stack->currentIndex();
        if (page == FirmwareDialog::Start) {
            KesFirmware *engine = dialog->findChild<FirmwareProgressWidget *>()->engine();
            kestest::makeFirmwareFast(engine);
            if (lostAnswerLatencyMs > 0) {
                KesFirmware::SequenceTiming timing = engine->sequenceTiming();
                timing.networkDelayMs = lostAnswerLatencyMs;
                engine->setSequenceTiming(timing);
            }
        }
        if (page == FirmwareDialog::Select) {
            auto *tree = stack->currentWidget()->findChild<QTreeWidget *>("treeWidget");
            const auto found =
                tree->findItems(QLatin1String(kModel), Qt::MatchExactly | Qt::MatchRecursive);
            if (found.isEmpty())
                return;
            tree->expandAll();
            tree->setCurrentItem(found.first());
        }
        const QString name = QStringLiteral("%1-page%2%3")
                                 .arg(road)
                                 .arg(page)
                                 .arg(next->isEnabled() ? QString() : QStringLiteral("-wait"));
        if (!pages.contains(name)) {
            pages << name;
            kestest::saveRoadShot(dialog, name);
        }
        if (page == FirmwareDialog::Finish)
            title = stack->currentWidget()->findChild<QLabel *>("title")->text();
        if (next->isEnabled())
            next->click();
    }

    QString road;
    // Where the servo loses answers on purpose, they are waited for this long (0: the
    // product's latency).
    int lostAnswerLatencyMs = 0;
    QStringList boxes;
    QStringList pages;
    QString title;
};

// The window's reconnections, and whether the engine's thread still ran at any of them.
struct Reconnects
{
    Reconnects(MainWindow &w, QObject *context)
    {
        QObject::connect(w.connection(), &DeviceConnection::connectRequested, context, [this] {
            ++count;
            engineRanAtOne = engineRanAtOne || (engineThread && engineThread->isRunning());
        });
    }

    int count = 0;
    bool engineRanAtOne = false;
    QPointer<QThread> engineThread; // the engine of the assistant, once it has one
};

// Escape on the dialog, the first time `now` holds; from the event loop, so that the cancel
// question is the user's next modal.
void escapeOnce(QDialog *dialog, bool &escaped, bool now)
{
    if (escaped || !now)
        return;
    escaped = true;
    QTimer::singleShot(0, dialog, [dialog] { dialog->reject(); });
}

// Next, when the assistant lets the user press it.
void nextWhenEnabled(QWidget *dialog)
{
    auto *next = dialog->findChild<QPushButton *>("nextButton");
    if (next->isEnabled())
        next->click();
}

// The scan dialogs as they are shown, and whether the engine's thread still ran at any of them.
class ScanShowWatch : public QObject
{
public:
    explicit ScanShowWatch(const QPointer<QThread> *engineThread)
        : m_engineThread(engineThread)
    {
        qApp->installEventFilter(this);
    }
    ~ScanShowWatch() override { qApp->removeEventFilter(this); }

    int shown = 0;
    bool engineRanAtOne = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->inherits("ScanDialog")) {
            ++shown;
            const QThread *thread = *m_engineThread;
            engineRanAtOne = engineRanAtOne || (thread && thread->isRunning());
        }
        return false;
    }

private:
    const QPointer<QThread> *m_engineThread;
};

} // namespace

class tst_FirmwareRoad : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void updateInstallsTheNewReleaseAndClearsTheMark();
    void recoveryThroughCatalogueReleaseAndPort();
    void updateAllUpdatesTheListedServo();
    void cancelledUpdateReportsItsFailureBeforeTheWindowReconnects();
    void cancelAfterTheImageStillPutsTheServoBackBeforeTheWindowReconnects();
    void failedUpdateThatMovedTheServoLeavesTheWindowDisconnected();
    void updateAllThatLeftTheServoElsewhereSaysWhereAndStaysDisconnected_data();
    void updateAllThatLeftTheServoElsewhereSaysWhereAndStaysDisconnected();
    void updateAllThatLeftAnotherServoElsewhereGivesTheWindowItsOwnBack();
    void recoveryCancelledAfterTheImageScansOnlyOnceTheEngineHasEnded();
    void engineOutrunningItsCeilingIsStoppedAndTheWindowGivenBack_data();
    void engineOutrunningItsCeilingIsStoppedAndTheWindowGivenBack();

private:
    QStandardItem *servoRow(MainWindow &w);
    // A second servo of the same model at ID 2, which takes no firmware.
    void secondServo();
    // The servo listens at 1 Mbps, and the scan looks for it there.
    void servoAt1Mbps();
    template <typename F> auto sim(F f)
    {
        return m_line->withBus([&](SimBus &) { return f(*m_firmware); });
    }

    std::unique_ptr<SimBus> m_bus;
    std::unique_ptr<SimFirmwareDevice> m_firmware;
    std::unique_ptr<kestest::SimPtyEndpoint> m_line;
    std::unique_ptr<QTranslator> m_translator;
    int m_imageSize = 0;
};

void tst_FirmwareRoad::initTestCase()
{
    KesFirmware engine; // makes the engine's images reachable
    QFile image{QLatin1String(kImage)};
    QVERIFY(image.exists());
    m_imageSize = int(image.size());
    const QString qm = qEnvironmentVariable("KES_SCREENSHOT_QM");
    if (!qm.isEmpty()) {
        m_translator = std::make_unique<QTranslator>();
        QVERIFY(m_translator->load(qm));
        QCoreApplication::installTranslator(m_translator.get());
    }
}

// A fresh servo for every test: at 57600 bps, protocol 2.0, running its older application.
void tst_FirmwareRoad::init()
{
    m_bus = std::make_unique<SimBus>();
    kestest::SimDevice *servo =
        m_bus->addDevice(kestest::deviceDescription("brisk_b20.xml"), servoId);
    QVERIFY(servo);
    servo->setItemValue("Baud Rate (Bus)", 1);
    servo->setItemValue("Firmware Version", oldVersion);
    m_firmware = std::make_unique<SimFirmwareDevice>(m_bus.get(), servo,
                                                     KesFirmware::bootloaderKind(kModel));
    m_firmware->setNewFirmwareVersion(newVersion);
    m_firmware->textBootloader().setImageSize(m_imageSize);
    m_line = std::make_unique<kestest::SimPtyEndpoint>(m_bus.get());
    QVERIFY(m_line->isValid());
    QVERIFY(kestest::writeRoadScanOptions({"2.0"}, {m_line->portName()}, 3));
}

void tst_FirmwareRoad::cleanup()
{
    m_line.reset();
    m_firmware.reset();
    m_bus.reset();
}

QStandardItem *tst_FirmwareRoad::servoRow(MainWindow &w)
{
    return w.currentDevice() ? w.currentDevice()->treeItem : nullptr;
}

void tst_FirmwareRoad::secondServo()
{
    m_line->withBus([](SimBus &bus) {
        kestest::SimDevice *other =
            bus.addDevice(kestest::deviceDescription("brisk_b20.xml"), servoId + 1);
        other->setItemValue("Baud Rate (Bus)", bus.device(servoId)->itemValue("Baud Rate (Bus)"));
        other->setItemValue("Firmware Version", oldVersion);
        return 0;
    });
}

void tst_FirmwareRoad::servoAt1Mbps()
{
    m_line->withBus([](SimBus &bus) {
        bus.device(servoId)->setItemValue("Baud Rate (Bus)", 3);
        return 0;
    });
    QVERIFY(kestest::writeRoadScanOptions({"2.0"}, {m_line->portName()}, 3, {1000000}));
}

void tst_FirmwareRoad::updateInstallsTheNewReleaseAndClearsTheMark()
{
    MainWindow w;
    QVERIFY(kestest::showRoadWindow(w));
    kestest::scanAndConnect(w, QLatin1String(kModel));
    kes::DeviceInfo *servo = w.currentDevice();
    QCOMPARE(int(servo->firmwareVersion), oldVersion);
    QCOMPARE(int(servo->latestFirmware), newVersion);
    QVERIFY2(servoRow(w)->text().startsWith(QLatin1Char('*')), qPrintable(servoRow(w)->text()));
    QAction *update = w.findChild<QAction *>("actionFirmwareUpdate");
    QTRY_VERIFY_WITH_TIMEOUT(update->isEnabled(), connectMs);

    AssistantUser user(QStringLiteral("update"));
    kestest::ModalAnswerer answerer([&](QWidget *modal) { user.look(modal); }, 50);
    update->trigger();
    // The assistant comes once the connection has let go of the port, and has closed again
    // when its first page is noted here.
    QTRY_VERIFY_WITH_TIMEOUT(!user.pages.isEmpty() || !user.boxes.isEmpty(), connectMs);
    QVERIFY2(user.boxes.isEmpty(), qPrintable(user.boxes.join(" | ")));
    QCOMPARE(user.title, QStringLiteral("Congratulations!"));
    QCOMPARE(user.pages.first(), QStringLiteral("update-page0"));
    QVERIFY(user.pages.contains(QStringLiteral("update-page1")));

    // the servo runs the new release, its record and its row say so
    QCOMPARE(sim([](SimFirmwareDevice &d) { return d.installedVersion(); }), newVersion);
    QCOMPARE(int(servo->firmwareVersion), newVersion);
    QVERIFY2(!servoRow(w)->text().startsWith(QLatin1Char('*')), qPrintable(servoRow(w)->text()));
    // the main window had the port open, so it connects to the servo again
    QTRY_VERIFY_WITH_TIMEOUT(w.isConnected(), connectMs);
    kestest::saveRoadShot(&w, QStringLiteral("update-mainwindow-after"));
}

void tst_FirmwareRoad::recoveryThroughCatalogueReleaseAndPort()
{
    const kes::SerialPortLister old =
        kes::setSerialPortLister([this] { return QStringList{m_line->portName()}; });
    sim([](SimFirmwareDevice &d) {
        d.setPowerCycleAtWake(true);
        return 0;
    });
    MainWindow w;
    QVERIFY(kestest::showRoadWindow(w));

    AssistantUser user(QStringLiteral("recovery"));
    kestest::ModalAnswerer answerer([&](QWidget *modal) { user.look(modal); }, 50);
    w.findChild<QAction *>("actionFirmwareRecovery")->trigger();
    kes::setSerialPortLister(old);
    QVERIFY2(user.boxes.isEmpty(), qPrintable(user.boxes.join(" | ")));
    QCOMPARE(user.title, QStringLiteral("Congratulations!"));
    for (const char *page : {"recovery-page2", "recovery-page3", "recovery-page4"})
        QVERIFY2(user.pages.contains(QLatin1String(page)), qPrintable(user.pages.join(' ')));
    // The servo's bootloader took the whole image of the newest release. (Whether the simulated
    // servo then starts it after the recovery's reset is the simulation's business.)
    QVERIFY(sim([](SimFirmwareDevice &d) { return d.textBootloader().imageAccepted(); }));
    QCOMPARE(sim([](SimFirmwareDevice &d) { return d.textBootloader().image().size(); }),
             m_imageSize);
}

void tst_FirmwareRoad::updateAllUpdatesTheListedServo()
{
    MainWindow w;
    QVERIFY(kestest::showRoadWindow(w));
    kestest::scanAndConnect(w, QLatin1String(kModel));
    kes::DeviceInfo *servo = w.currentDevice();
    QAction *updateAll = w.findChild<QAction *>("actionFirmwareUpdateAll");
    QTRY_VERIFY_WITH_TIMEOUT(updateAll->isEnabled(), connectMs);

    QStringList boxes;
    QStringList shots;
    kestest::ModalAnswerer user(
        [&](QWidget *modal) {
            if (kestest::answerMessageBox(modal, boxes))
                return;
            auto *dialog = qobject_cast<FirmwareUpdateDialog *>(modal);
            if (!dialog)
                return;
            auto *next = dialog->findChild<QPushButton *>("nextButton");
            const QString name =
                QStringLiteral("updateall-%1")
                    .arg(next->isEnabled() ? next->text().remove(QLatin1Char('&')) : "running");
            if (!shots.contains(name)) {
                shots << name;
                kestest::saveRoadShot(dialog, name);
            }
            if (!next->isEnabled())
                return;
            if (next->text() == QLatin1String("Next"))
                kestest::makeFirmwareFast(dialog->engine());
            next->click();
        },
        50);
    updateAll->trigger();
    // The assistant comes once the connection has let go of the port.
    QTRY_VERIFY_WITH_TIMEOUT(!shots.isEmpty() || !boxes.isEmpty(), connectMs);
    QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join(" | ")));
    QCOMPARE(sim([](SimFirmwareDevice &d) { return d.installedVersion(); }), newVersion);
    QCOMPARE(int(servo->firmwareVersion), newVersion);
    QVERIFY(!servoRow(w)->text().startsWith(QLatin1Char('*')));
    QTRY_VERIFY_WITH_TIMEOUT(w.isConnected(), connectMs);
}

// The user cancels while the engine waits for the servo's bootloader, which never shows: the
// engine fails after the assistant has closed. That failure reaches the user, saying only what
// it changed, and the window takes the port back only once the engine's thread has ended.
void tst_FirmwareRoad::cancelledUpdateReportsItsFailureBeforeTheWindowReconnects()
{
    sim([](SimFirmwareDevice &d) {
        d.textBootloader().setSilent(true);
        return 0;
    });
    MainWindow w;
    QVERIFY(kestest::showRoadWindow(w));
    kestest::scanAndConnect(w, QLatin1String(kModel));
    QAction *update = w.findChild<QAction *>("actionFirmwareUpdate");
    QTRY_VERIFY_WITH_TIMEOUT(update->isEnabled(), connectMs);

    Reconnects reconnects(w, this);
    QStringList boxes;
    bool cancelled = false;
    kestest::ModalAnswerer user(
        [&](QWidget *modal) {
            if (kestest::answerMessageBox(modal, boxes, QMessageBox::Yes))
                return;
            auto *dialog = qobject_cast<FirmwareDialog *>(modal);
            if (!dialog)
                return;
            const int page = dialog->findChild<QStackedWidget *>("firmwareStack")->currentIndex();
            if (page == FirmwareDialog::Start) {
                kestest::makeFirmwareFast(dialog->engine());
                reconnects.engineThread = dialog->engineThread();
            }
            if (page == FirmwareDialog::Progress) {
                // Escape, once the servo sits in its bootloader.
                escapeOnce(dialog, cancelled,
                           sim([](SimFirmwareDevice &d) { return d.inBootloader(); }));
                return;
            }
            nextWhenEnabled(dialog);
        },
        50);
    update->trigger();

    QTRY_VERIFY_WITH_TIMEOUT(reconnects.count > 0, connectMs);
    QVERIFY(!reconnects.engineRanAtOne);
    // The servo was found at 57600 with protocol 2.0, where the bootloader listens too: the
    // failure does not tell of another rate or protocol.
    QCOMPARE(boxes.join(QLatin1String(" | ")),
             QStringLiteral("Do you want to cancel the process? | Bootloader Entry Failed"));
    QCOMPARE(int(w.currentDevice()->firmwareVersion), oldVersion);
}

// The user cancels in the pause after the servo's bootloader took the new image. Past the image
// nothing of the update is given up: the servo gets its rate back, its factory reset and its
// protocol type, and the window connects to it again once the update has ended.
void tst_FirmwareRoad::cancelAfterTheImageStillPutsTheServoBackBeforeTheWindowReconnects()
{
    servoAt1Mbps();
    MainWindow w;
    QVERIFY(kestest::showRoadWindow(w));
    kestest::scanAndConnect(w, QLatin1String(kModel));
    QAction *update = w.findChild<QAction *>("actionFirmwareUpdate");
    QTRY_VERIFY_WITH_TIMEOUT(update->isEnabled(), connectMs);

    // The pause after the image is held until the assistant has gone.
    const auto hold = std::make_shared<kestest::HeldRestartPause>();
    Reconnects reconnects(w, this);
    QStringList boxes;
    bool cancelled = false;
    kestest::ModalAnswerer user(
        [&](QWidget *modal) {
            if (kestest::answerMessageBox(modal, boxes, QMessageBox::Yes))
                return;
            auto *dialog = qobject_cast<FirmwareDialog *>(modal);
            if (!dialog)
                return;
            const int page = dialog->findChild<QStackedWidget *>("firmwareStack")->currentIndex();
            if (page == FirmwareDialog::Start && !reconnects.engineThread) {
                KesFirmware *engine = dialog->engine();
                kestest::makeFirmwareFast(engine);
                kestest::holdRestartPause(engine, hold, false, connectMs);
                reconnects.engineThread = dialog->engineThread();
            }
            if (page == FirmwareDialog::Progress) {
                escapeOnce(dialog, cancelled, hold->holding);
                return;
            }
            nextWhenEnabled(dialog);
        },
        50);
    update->trigger();
    hold->released = true;

    // a failure would show in a second box
    QTRY_VERIFY_WITH_TIMEOUT(reconnects.count > 0 || boxes.size() > 1, connectMs);
    QVERIFY(cancelled);
    QCOMPARE(boxes.join(QLatin1String(" | ")),
             QStringLiteral("Do you want to cancel the process?"));
    QVERIFY(!reconnects.engineRanAtOne);
    // From the start of the new image on; the window's own requests follow.
    const QStringList log = sim([](SimFirmwareDevice &d) { return d.log(); });
    QCOMPARE(log.mid(log.indexOf(QStringLiteral("57600 text start")), 7).join(QLatin1String(" | ")),
             QStringLiteral("57600 text start | 57600 2.0 write 64=0 | 57600 2.0 write 8=3 | "
                            "1000000 2.0 ping | 1000000 2.0 reset 2 | 1000000 2.0 write 64=0 | "
                            "1000000 2.0 write 13=2"));
    QCOMPARE(sim([](SimFirmwareDevice &d) { return d.installedVersion(); }), newVersion);
    QCOMPARE(m_line->withBus([](SimBus &bus) { return bus.device(servoId)->baudrate(); }), 1000000);
    QTRY_VERIFY_WITH_TIMEOUT(w.isConnected(), connectMs);
}

// The servo at 1 Mbps runs the new image at 57600 and never takes its rate back: the assistant
// says so, and the window does not look for the servo at its old rate but shows itself
// disconnected, as after Disconnect, with the failure.
void tst_FirmwareRoad::failedUpdateThatMovedTheServoLeavesTheWindowDisconnected()
{
    sim([](SimFirmwareDevice &d) {
        d.loseAnswers(QStringLiteral("2.0 write 8=3"), 2, 0);
        return 0;
    });
    servoAt1Mbps();
    MainWindow w;
    QVERIFY(kestest::showRoadWindow(w));
    kestest::scanAndConnect(w, QLatin1String(kModel));
    kes::DeviceInfo *servo = w.currentDevice();
    QCOMPARE(servo->baudRate, 1000000);
    QAction *update = w.findChild<QAction *>("actionFirmwareUpdate");
    QTRY_VERIFY_WITH_TIMEOUT(update->isEnabled(), connectMs);
    Reconnects reconnects(w, this);

    QString shown;
    AssistantUser user(QStringLiteral("moved"));
    user.lostAnswerLatencyMs = 500;
    kestest::ModalAnswerer answerer(
        [&](QWidget *modal) {
            if (auto *progress = modal->findChild<FirmwareProgressWidget *>())
                shown = progress->findChild<QLabel *>("info")->text();
            user.look(modal);
        },
        50);
    update->trigger();
    // The assistant comes once the connection has let go of the port.
    QTRY_VERIFY_WITH_TIMEOUT(!user.pages.isEmpty() || !user.boxes.isEmpty(), connectMs);

    const QString failure = QStringLiteral("Bootloader Restart Failed\nThe device may now listen "
                                           "at 57600 bps with protocol 2.0. Firmware Recovery "
                                           "can bring it back.");
    QCOMPARE(user.title, QStringLiteral("Oops!"));
    QCOMPARE(shown, failure);
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            for (const NotifyMessageBox *toast : w.findChildren<NotifyMessageBox *>())
                if (toast->text().endsWith(failure))
                    return true;
            return false;
        }(),
        connectMs);
    QVERIFY(!w.isConnected());
    QVERIFY(!servo->connected);
    QCOMPARE(reconnects.count, 0);
    QCOMPARE(w.findChild<QAction *>("actionConnect")->text(), QStringLiteral("Connect"));
}

void tst_FirmwareRoad::updateAllThatLeftTheServoElsewhereSaysWhereAndStaysDisconnected_data()
{
    QTest::addColumn<bool>("cancel"); // the user closes the dialog while the servo is silent
    QTest::addColumn<QString>("failure");
    QTest::newRow("cancelled in the servo's silent bootloader")
        << true << "Bootloader Entry Failed";
    QTest::newRow("the new image never takes its rate back")
        << false << "Bootloader Restart Failed";
}

// The servo at 1 Mbps is left at 57600 by an Update All that fails, or that the user cancels
// once the servo sits in its bootloader. Either way the user learns where the servo may
// listen, in its row or, after a cancel, in a box that names the servo; and the window does not
// look for it at its old rate but stays disconnected with that failure.
void tst_FirmwareRoad::updateAllThatLeftTheServoElsewhereSaysWhereAndStaysDisconnected()
{
    QFETCH(bool, cancel);
    QFETCH(QString, failure);
    sim([cancel](SimFirmwareDevice &d) {
        if (cancel)
            d.textBootloader().setSilent(true);
        else
            d.loseAnswers(QStringLiteral("2.0 write 8=3"), 2, 0);
        return 0;
    });
    servoAt1Mbps();
    MainWindow w;
    QVERIFY(kestest::showRoadWindow(w));
    kestest::scanAndConnect(w, QLatin1String(kModel));
    QAction *updateAll = w.findChild<QAction *>("actionFirmwareUpdateAll");
    QTRY_VERIFY_WITH_TIMEOUT(updateAll->isEnabled(), connectMs);
    Reconnects reconnects(w, this);

    QStringList boxes;
    QString row;
    QString rowTip; // the whole text, where the column is too narrow for it
    bool cancelled = false;
    kestest::ModalAnswerer user(
        [&](QWidget *modal) {
            if (kestest::answerMessageBox(modal, boxes, QMessageBox::Yes))
                return;
            auto *dialog = qobject_cast<FirmwareUpdateDialog *>(modal);
            if (!dialog)
                return;
            auto *next = dialog->findChild<QPushButton *>("nextButton");
            if (!next->isEnabled()) {
                escapeOnce(dialog, cancelled,
                           cancel && sim([](SimFirmwareDevice &d) { return d.inBootloader(); }));
                return;
            }
            if (next->text() == QLatin1String("Next")) {
                kestest::makeFirmwareFast(dialog->engine());
                KesFirmware::SequenceTiming timing = dialog->engine()->sequenceTiming();
                timing.networkDelayMs = 500; // for the lost answers
                dialog->engine()->setSequenceTiming(timing);
            } else {
                auto *table = dialog->findChild<QTreeView *>("treeView")->model();
                const QModelIndex progress = table->index(0, FirmwareUpdateDialog::ProgressColumn);
                row = progress.data().toString();
                rowTip = progress.data(Qt::ToolTipRole).toString();
            }
            next->click();
        },
        50);
    updateAll->trigger();

    const QString where = QStringLiteral("The device may now listen at 57600 bps with protocol "
                                         "2.0. Firmware Recovery can bring it back.");
    const QString servo = QStringLiteral("%1, ID %2 on %3")
                              .arg(QLatin1String(kModel))
                              .arg(servoId)
                              .arg(m_line->portName());
    const QString told = servo + QLatin1Char('\n') + failure + QLatin1Char('\n') + where;
    if (cancel) {
        QTRY_COMPARE_WITH_TIMEOUT(boxes.size(), 2, connectMs);
        QCOMPARE(boxes.join(QLatin1String(" | ")),
                 QStringLiteral("Do you want to cancel the process? | ") + told);
    } else {
        // The assistant opens once the connection has let go of the port.
        QTRY_COMPARE_WITH_TIMEOUT(row, failure + QLatin1Char('\n') + where, connectMs);
        QCOMPARE(rowTip, row);
        QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join(QLatin1String(" | "))));
    }
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            for (const NotifyMessageBox *toast : w.findChildren<NotifyMessageBox *>())
                // below the device the window shows, on a line of its own
                if (toast->text().endsWith(QLatin1Char('\n') + told))
                    return true;
            return false;
        }(),
        connectMs);
    QVERIFY(!w.isConnected());
    QCOMPARE(reconnects.count, 0);
    QCOMPARE(w.findChild<QAction *>("actionConnect")->text(), QStringLiteral("Connect"));
}

// Update All fails on the first servo and leaves it at 57600, while the window shows the second
// one, which stays where it was found: the window connects to its own servo again, as it does
// after any update, and the row has told where the first one may listen.
void tst_FirmwareRoad::updateAllThatLeftAnotherServoElsewhereGivesTheWindowItsOwnBack()
{
    sim([](SimFirmwareDevice &d) {
        d.loseAnswers(QStringLiteral("2.0 write 8=3"), 2, 0);
        return 0;
    });
    servoAt1Mbps();
    secondServo();
    MainWindow w;
    QVERIFY(kestest::showRoadWindow(w));
    kestest::scanAndConnect(w, QLatin1String(kModel));
    kestest::selectDeviceTable(w, servoId + 1);
    QAction *updateAll = w.findChild<QAction *>("actionFirmwareUpdateAll");
    QTRY_VERIFY_WITH_TIMEOUT(updateAll->isEnabled(), connectMs);
    Reconnects reconnects(w, this);

    QStringList boxes;
    QString row;
    bool closed = false;
    kestest::ModalAnswerer user(
        [&](QWidget *modal) {
            if (kestest::answerMessageBox(modal, boxes))
                return;
            auto *dialog = qobject_cast<FirmwareUpdateDialog *>(modal);
            if (!dialog)
                return;
            auto *next = dialog->findChild<QPushButton *>("nextButton");
            if (!next->isEnabled())
                return;
            if (next->text() == QLatin1String("Next")) {
                kestest::makeFirmwareFast(dialog->engine());
                KesFirmware::SequenceTiming timing = dialog->engine()->sequenceTiming();
                timing.networkDelayMs = 500; // for the lost answers
                dialog->engine()->setSequenceTiming(timing);
            } else {
                auto *table = dialog->findChild<QTreeView *>("treeView")->model();
                row = table->index(0, FirmwareUpdateDialog::ProgressColumn).data().toString();
                closed = true;
            }
            next->click();
        },
        50);
    updateAll->trigger();

    QTRY_VERIFY_WITH_TIMEOUT(closed, connectMs);
    QVERIFY2(row.startsWith(QStringLiteral("Bootloader Restart Failed\nThe device may now listen "
                                           "at 57600 bps with protocol 2.0.")),
             qPrintable(row));
    QTRY_VERIFY_WITH_TIMEOUT(w.isConnected(), connectMs);
    QCOMPARE(w.currentDevice()->id, servoId + 1);
    QCOMPARE(reconnects.count, 1);
    QVERIFY(!reconnects.engineRanAtOne);
    QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join(QLatin1String(" | "))));
}

// The user cancels a recovery once the servo's bootloader has the whole image: the engine goes
// on to start the servo, which takes it a while. The window's scan for the recovered servo
// comes only once the engine has ended and let go of the port.
void tst_FirmwareRoad::recoveryCancelledAfterTheImageScansOnlyOnceTheEngineHasEnded()
{
    MainWindow w;
    QVERIFY(kestest::showRoadWindow(w));
    kestest::scanAndConnect(w, QLatin1String(kModel));
    sim([](SimFirmwareDevice &d) {
        d.setPowerCycleAtWake(true);
        return 0;
    });
    const kes::SerialPortLister old =
        kes::setSerialPortLister([this] { return QStringList{m_line->portName()}; });

    // The engine's first text pause after the image is held until the assistant has gone, and
    // then lasts longer than the scan's own wait for the port.
    struct Hold
    {
        std::atomic<bool> imageSent{false};
        std::atomic<bool> holding{false};
        std::atomic<bool> released{false};
    };
    static constexpr int textPauseMs = 7;
    const auto hold = std::make_shared<Hold>();
    QPointer<QThread> engineThread;
    ScanShowWatch scans(&engineThread);
    QStringList boxes;
    bool cancelled = false;
    kestest::ModalAnswerer user(
        [&](QWidget *modal) {
            if (kestest::answerMessageBox(modal, boxes, QMessageBox::Yes))
                return;
            if (QPushButton *skip = kestest::completedScanSkip(modal)) {
                skip->click();
                return;
            }
            auto *dialog = qobject_cast<FirmwareDialog *>(modal);
            if (!dialog)
                return;
            auto *stack = dialog->findChild<QStackedWidget *>("firmwareStack");
            const int page = stack->currentIndex();
            if (page == FirmwareDialog::Start && !engineThread) {
                KesFirmware *engine = dialog->engine();
                kestest::makeFirmwareFast(engine);
                KesFirmware::Timing timing = engine->timing();
                timing.textPauseMs = textPauseMs;
                engine->setTiming(timing);
                connect(
                    engine, &KesFirmware::firmware_progress, engine,
                    [hold](int progress) {
                        if (progress == 100)
                            hold->imageSent = true;
                    },
                    Qt::DirectConnection);
                engine->setPause([hold](int ms) {
                    if (ms != textPauseMs || !hold->imageSent) {
                        kes::sleepUnlessStopped(ms);
                        return;
                    }
                    if (hold->holding.exchange(true)) {
                        kes::sleepUnlessStopped(ms);
                        return;
                    }
                    const QDeadlineTimer ceiling(connectMs);
                    while (!hold->released && !ceiling.hasExpired())
                        QThread::msleep(5);
                    // the bootloader is slow to answer
                    kes::sleepUnlessStopped(1500);
                });
                // The page's thread stops waiting for the held engine as the page goes.
                connect(
                    dialog->findChild<FirmwareProgressWidget *>(), &QObject::destroyed, engine,
                    [hold] { hold->released = true; }, Qt::DirectConnection);
                engineThread = dialog->engineThread();
            }
            if (page == FirmwareDialog::Select) {
                auto *tree = stack->currentWidget()->findChild<QTreeWidget *>("treeWidget");
                const auto found =
                    tree->findItems(QLatin1String(kModel), Qt::MatchExactly | Qt::MatchRecursive);
                if (!found.isEmpty())
                    tree->setCurrentItem(found.first());
            }
            if (page == FirmwareDialog::Progress) {
                escapeOnce(dialog, cancelled, hold->holding);
                return;
            }
            nextWhenEnabled(dialog);
        },
        50);
    w.findChild<QAction *>("actionFirmwareRecovery")->trigger();

    QTRY_VERIFY_WITH_TIMEOUT(scans.shown > 0, connectMs);
    kes::setSerialPortLister(old);
    QVERIFY(cancelled);
    QVERIFY(!scans.engineRanAtOne);
    QCOMPARE(boxes.join(QLatin1String(" | ")),
             QStringLiteral("Do you want to cancel the process?"));
    // The engine went on after the cancel: the servo took the whole image and was started.
    QVERIFY(sim([](SimFirmwareDevice &d) { return d.textBootloader().imageAccepted(); }));
    QTRY_VERIFY_WITH_TIMEOUT(w.isConnected(), connectMs);
}

void tst_FirmwareRoad::engineOutrunningItsCeilingIsStoppedAndTheWindowGivenBack_data()
{
    QTest::addColumn<bool>("stuck"); // the engine does not even end once stopped
    QTest::addColumn<QString>("told");
    const QString stopped =
        QStringLiteral("The firmware installation did not end in time and was stopped.\n");
    const QString where = QStringLiteral("The device may now listen at 57600 bps with protocol "
                                         "2.0. Firmware Recovery can bring it back.");
    QTest::newRow("its wait for a lost answer ends when stopped")
        << false << stopped + QStringLiteral("Kestrix Torque Off Failed\n") + where;
    QTest::newRow("it does not end even when stopped")
        << true << stopped + where + QStringLiteral("\nIts port stays in use until it has ended.");
}

// The user cancels an update once the servo runs the new image, where the engine goes on to put
// it back. This engine outruns the window's ceiling: in a wait for an answer the servo lost,
// or held where no stop reaches it. The window does not wait any longer: it stops the engine,
// gives the user the window back, says where the servo may listen, and stays disconnected.
void tst_FirmwareRoad::engineOutrunningItsCeilingIsStoppedAndTheWindowGivenBack()
{
    QFETCH(bool, stuck);
    QFETCH(QString, told);
    servoAt1Mbps();
    if (!stuck) {
        // the answer to the torque-off on the new image, waited for a minute
        sim([](SimFirmwareDevice &d) {
            d.loseAnswers(QStringLiteral("2.0 write 64=0"), 1, 1);
            return 0;
        });
    }
    MainWindow w;
    QVERIFY(kestest::showRoadWindow(w));
    kestest::scanAndConnect(w, QLatin1String(kModel));
    for (ToolLauncher *tools : w.findChildren<ToolLauncher *>())
        tools->setEngineCeilingMs(1000);
    QAction *update = w.findChild<QAction *>("actionFirmwareUpdate");
    QTRY_VERIFY_WITH_TIMEOUT(update->isEnabled(), connectMs);

    const auto hold = std::make_shared<kestest::HeldRestartPause>();
    Reconnects reconnects(w, this);
    QStringList boxes;
    bool cancelled = false;
    kestest::ModalAnswerer user(
        [&](QWidget *modal) {
            // the box after the cancel question, pictured as the user sees it
            if (boxes.size() == 1 && qobject_cast<QMessageBox *>(modal))
                kestest::saveRoadShot(modal, stuck ? QStringLiteral("ceiling-stuck")
                                                   : QStringLiteral("ceiling-stopped"));
            if (kestest::answerMessageBox(modal, boxes, QMessageBox::Yes))
                return;
            auto *dialog = qobject_cast<FirmwareDialog *>(modal);
            if (!dialog)
                return;
            const int page = dialog->findChild<QStackedWidget *>("firmwareStack")->currentIndex();
            if (page == FirmwareDialog::Start && !reconnects.engineThread) {
                KesFirmware *engine = dialog->engine();
                kestest::makeFirmwareFast(engine);
                if (stuck) {
                    // Held past any stop, until the test lets it go.
                    kestest::holdRestartPause(engine, hold, false, connectMs);
                } else {
                    KesFirmware::SequenceTiming timing = engine->sequenceTiming();
                    timing.networkDelayMs = connectMs;
                    engine->setSequenceTiming(timing);
                }
                reconnects.engineThread = dialog->engineThread();
            }
            if (page == FirmwareDialog::Progress) {
                const bool pastTheImage =
                    stuck ? hold->holding.load() : sim([](SimFirmwareDevice &d) {
                                                       return d.log();
                                                   }).contains(QStringLiteral("57600 text start"));
                escapeOnce(dialog, cancelled, pastTheImage);
                return;
            }
            nextWhenEnabled(dialog);
        },
        50);
    update->trigger();

    QTRY_COMPARE_WITH_TIMEOUT(boxes.size(), 2, connectMs);
    QVERIFY(cancelled);
    QCOMPARE(boxes.join(QLatin1String(" | ")),
             QStringLiteral("Do you want to cancel the process? | ") + told);
    QTRY_VERIFY_WITH_TIMEOUT(!w.spinner()->isSpinning(), connectMs);
    QVERIFY(w.isEnabled());
    kestest::saveRoadShot(&w, QStringLiteral("ceiling-mainwindow-after"));
    QVERIFY(!w.isConnected());
    QCOMPARE(reconnects.count, 0);
    QCOMPARE(w.findChild<QAction *>("actionConnect")->text(), QStringLiteral("Connect"));
    QPointer<QThread> thread = reconnects.engineThread;
    QCOMPARE(!thread.isNull() && thread->isRunning(), stuck);
    // Let go, the stopped engine ends at once and takes its thread with it.
    hold->released = true;
    QTRY_VERIFY_WITH_TIMEOUT(thread.isNull(), connectMs);
}

KES_QTEST_MAIN_IN_FRESH_HOME(tst_FirmwareRoad)
#include "tst_firmwareroad.moc"
