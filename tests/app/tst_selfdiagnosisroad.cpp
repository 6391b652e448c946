// The self-diagnosis road end to end: the main window's action on a connected simulated servo
// runs the real assistant and engine with short test durations, the questions are answered,
// the result file is saved and the device is finished with torque off.
#include "app/configfile.h"
#include "connectionrig.h"
#include "diagnosis/selfdiagnosisdialog.h"
#include "freshhome.h"
#include "support/fileanswer.h"
#include "support/simmotionmodel.h"

#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>

using kestest::DeviceTreeRig;
using kestest::foundDevice;
using kestest::PtyBus;
using kestest::SimDevice;

namespace {

constexpr int waitMs = 30000; // only a failure waits this long

// Walks the assistant through its pages as a user who answers Yes to every question, saves the
// result to `path` and closes with OK. With KES_SHOT_DIR set, it also keeps a picture of the
// two test pages and of the summary there.
class AssistantUser
{
public:
    explicit AssistantUser(const QString &path)
        : m_path(path)
        , m_file(path)
        , m_answerer([this](QWidget *modal) { answer(modal); })
    {
    }
    QStringList pagesSeen;

private:
    void answer(QWidget *modal)
    {
        auto *assistant = qobject_cast<SelfDiagnosisDialog *>(modal);
        if (!assistant) {
            modal->close(); // an unexpected box ends the run; the checks then fail
            return;
        }
        if (!m_configured) {
            KesSelfDiagnosis::Durations fast;
            fast.settleMs = 40;
            fast.moveMs = 600;
            fast.velocityRestMs = 40;
            fast.velocityRunMs = 400;
            fast.centreDelayMs = 50;
            fast.ledPeriodMs = 50;
            assistant->setDurations(fast);
            m_configured = true;
        }
        const QString page =
            assistant->findChild<QStackedWidget *>("stackedWidget")->currentWidget()->objectName();
        if (pagesSeen.isEmpty() || pagesSeen.last() != page)
            pagesSeen << page;
        auto *yes = assistant->findChild<QPushButton *>("yesButton");
        auto *no = assistant->findChild<QPushButton *>("noButton");
        if (page == QLatin1String("positionPage") || page == QLatin1String("velocityPage")) {
            // a picture once the plot shows a good part of the test
            const auto *bar = assistant->findChild<QProgressBar *>("progressBar");
            if (bar->value() * 5 > bar->maximum() * 2)
                shoot(assistant, page);
            return;
        }
        if (page == QLatin1String("finishPage")) {
            shoot(assistant, page);
            if (!m_saveAsked) {
                m_saveAsked = true;
                // The save dialog runs its own loop; the answerer's timer does not fire inside
                // its own call, so the click comes from outside it.
                QTimer::singleShot(0, yes, &QPushButton::click);
            } else if (QFile::exists(m_path)) {
                no->click();
            }
            return;
        }
        if (page == QLatin1String("hwErrorStatusPage"))
            shoot(assistant, page);
        if (yes->isEnabled() && yes->isVisible())
            yes->click();
    }
    void shoot(QWidget *w, const QString &page)
    {
        const QString dir = qEnvironmentVariable("KES_SHOT_DIR");
        if (dir.isEmpty() || m_shot.contains(page))
            return;
        m_shot << page;
        w->grab().save(dir + QLatin1Char('/') + page + QStringLiteral(".png"));
    }

    QString m_path;
    kestest::FileNameAnswer m_file; // the result file's name, asked at the end
    bool m_configured = false;
    bool m_saveAsked = false;
    QStringList m_shot;
    kestest::ModalAnswerer m_answerer;
};

} // namespace

class tst_SelfDiagnosisRoad : public QObject
{
    Q_OBJECT

private slots:
    void init() { QFile::remove(ConfigFile::defaultPath()); }
    void diagnosisSavesThePreTestTableAndEndsWithTorqueOff();
};

void tst_SelfDiagnosisRoad::diagnosisSavesThePreTestTableAndEndsWithTorqueOff()
{
    PtyBus bus;
    SimDevice *sim = bus.add("brisk_b20.xml", 1);
    kestest::SimMotion motion(sim);
    motion.setPositionSpeed(50.0);
    motion.setVelocityPerPwm(0.296);
    motion.setTemperature(36);
    motion.setVoltage(121);
    motion.setHardwareError(0x04);
    sim->setItemValue("Return Delay Time", 7); // gone after the factory reset
    bus.open();
    MainWindow w;
    DeviceTreeRig tree(*w.deviceStore());
    kes::DeviceInfo *device =
        tree.add(foundDevice(0, bus.port(), 57600, 1, 2120, kes::Protocol::Version2));
    w.onDeviceSelectionChanged(2120, device);
    QTRY_VERIFY_WITH_TIMEOUT(w.isConnected(), waitMs);
    // the panel's model holds the refreshed values the assistant shows
    QTRY_COMPARE_WITH_TIMEOUT(
        w.controlWidget()->currentModel()->itemsByName.value("Present Temperature")->value, 36,
        waitMs);
    const QByteArray before =
        bus.line->withBus([&](kestest::SimBus &) { return sim->table().left(64); });

    QTemporaryDir target;
    const QString path = target.filePath(QStringLiteral("result.dat"));
    AssistantUser user(path);
    QVERIFY(QMetaObject::invokeMethod(&w, "on_actionSelfDiagnosis_triggered"));
    // The assistant comes once the connection has let go of the port, and has closed again
    // when its pages are listed here.
    QTRY_VERIFY_WITH_TIMEOUT(!user.pagesSeen.isEmpty(), waitMs);

    QCOMPARE(user.pagesSeen,
             QStringList({"startPage", "devicePage", "hwErrorStatusPage", "temperaturePage",
                          "voltagePage", "ledPage", "calibrationPage", "positionPage",
                          "velocityPage", "finishPage"}));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QCOMPARE(bytes.left(21).toHex(' '),
             QByteArray("56 45 52 30 30 31 48 08 01 00 00 40 00 40 00 20 00 01 01 01 01"));
    QCOMPARE(bytes.mid(21, 64), before);
    const QByteArray log = bytes.mid(21 + 64);
    QVERIFY(!log.isEmpty());
    QCOMPARE(log.size() % 32, 0);

    const auto deviceState = [&](const char *name) {
        return bus.line->withBus([&](kestest::SimBus &) { return sim->itemValue(name); });
    };
    QCOMPARE(deviceState("Torque Enable"), 0u);
    QCOMPARE(deviceState("Return Delay Time"), 125u);
    QTRY_VERIFY_WITH_TIMEOUT(w.isConnected(), waitMs); // reconnected afterwards
}

KES_QTEST_MAIN_IN_FRESH_HOME(tst_SelfDiagnosisRoad)
#include "tst_selfdiagnosisroad.moc"
