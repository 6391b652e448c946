// Calibration and the encoder-battery change, end to end through the real main window: the
// options file names a pseudo-terminal with a calibratable drive behind it, Scan finds and
// connects it, and the Tools actions run the assistants against the simulated device (its
// bootloader and self-calibration firmware for the calibration, its Clear instruction for the
// battery change). With KES_SCREENSHOT_DIR set, every page the road passes is saved there.
#include "devmodel/deviceinfo.h"
#include "firmware/calibrationdialog.h"
#include "firmware/kesfirmware.h"
#include "firmware/kscleardialog.h"
#include "freshhome.h"
#include "roadrig.h"
#include "support/simbus.h"
#include "support/simptyendpoint.h"
#include "support/simselfcalibration.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>

#include <memory>

using kestest::SimBus;
using kestest::SimSelfCalibration;

namespace {

constexpr int connectMs = kestest::roadConnectMs;
constexpr int driveId = 1;
const char *const kModel = "Corvan D30"; // calibrates through the assistant's own port

} // namespace

class tst_EndToEndMaintenance : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void calibrationThroughThePortRunsToComplete();
    void batteryChangeClearsTheTorqueOffDrive_data();
    void batteryChangeClearsTheTorqueOffDrive();

private:
    template <typename F> auto sim(F f)
    {
        return m_line->withBus([&](SimBus &) { return f(*m_device); });
    }

    std::unique_ptr<SimBus> m_bus;
    std::unique_ptr<SimSelfCalibration> m_device;
    std::unique_ptr<kestest::SimPtyEndpoint> m_line;
    int m_imageSize = 0;
};

void tst_EndToEndMaintenance::initTestCase()
{
    KesFirmware engine; // makes the engine's images reachable
    QFile image(KesFirmware::calibrationFirmware(QLatin1String(kModel)));
    QVERIFY(image.exists());
    m_imageSize = int(image.size());
}

// A fresh drive for every test: at 57600 bps, protocol 2.0, running its application.
void tst_EndToEndMaintenance::init()
{
    m_bus = std::make_unique<SimBus>();
    m_bus->addDevice(kestest::deviceDescription("corvan_d30.xml"), driveId)
        ->setItemValue("Baud Rate (Bus)", 1);
    m_device = std::make_unique<SimSelfCalibration>(KesFirmware::calibrationKind(kModel));
    m_device->bootloader().setImageSize(m_imageSize);
    m_bus->setLineListener(m_device.get());
    m_line = std::make_unique<kestest::SimPtyEndpoint>(m_bus.get());
    QVERIFY(m_line->isValid());
    QVERIFY(kestest::writeRoadScanOptions({"2.0"}, {m_line->portName()}, 3));
}

void tst_EndToEndMaintenance::cleanup()
{
    m_line.reset();
    m_device.reset();
    m_bus.reset();
}

void tst_EndToEndMaintenance::calibrationThroughThePortRunsToComplete()
{
    MainWindow w;
    QVERIFY(kestest::showRoadWindow(w));
    kestest::scanAndConnect(w, QLatin1String(kModel));
    QAction *calibration = w.findChild<QAction *>("actionCalibration");
    QTRY_VERIFY_WITH_TIMEOUT(calibration->isEnabled(), connectMs);

    // The user, as the pages ask: Next through the precautions, a power cycle while the
    // progress page asks for one, Next when the firmware is in, then OK on each step after
    // turning the output.
    QString result;
    QStringList boxes;
    QSet<QString> shot;
    bool powerCycled = false;
    kestest::ModalAnswerer user(
        [&](QWidget *modal) {
            if (kestest::answerMessageBox(modal, boxes))
                return;
            auto *dialog = qobject_cast<CalibrationDialog *>(modal);
            if (!dialog)
                return;
            const int page =
                dialog->findChild<QStackedWidget *>("calibrationStack")->currentIndex();
            auto *next = dialog->findChild<QPushButton *>("nextButton");
            const QString name = QStringLiteral("calibration-page%1%2")
                                     .arg(page)
                                     .arg(next->isEnabled() ? QString() : QStringLiteral("-wait"));
            if (!shot.contains(name)) {
                shot.insert(name);
                kestest::saveRoadShot(dialog, name);
            }
            if (!next->isEnabled()) {
                if (page == 3 && !powerCycled) {
                    sim([](SimSelfCalibration &d) { d.powerCycle(); });
                    powerCycled = true;
                }
                return;
            }
            if (page == 8)
                result = dialog->findChild<QStackedWidget *>("calibrationStack")
                             ->currentWidget()
                             ->findChild<QLabel *>("text")
                             ->text();
            next->click();
        },
        50);
    calibration->trigger();
    // The assistant comes once the connection has let go of the port, and has closed again
    // when its first page is noted here.
    QTRY_VERIFY_WITH_TIMEOUT(!shot.isEmpty() || !boxes.isEmpty(), connectMs);
    QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join(" | ")));
    QCOMPARE(result, QStringLiteral("Calibration is successfully completed."));
    QVERIFY(sim([](SimSelfCalibration &d) {
        return d.completed() && d.steps() == SimSelfCalibration::stepCount;
    }));
    QVERIFY(sim([](SimSelfCalibration &d) { return d.bootloader().imageAccepted(); }));

    // The main window had the port open, so it connects to the drive again.
    QTRY_VERIFY_WITH_TIMEOUT(w.isConnected() && calibration->isEnabled(), connectMs);
}

void tst_EndToEndMaintenance::batteryChangeClearsTheTorqueOffDrive_data()
{
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("text");
    QTest::newRow("cleared") << 0
                             << QStringLiteral("Encoder Battery Change is successfully completed.");
    QTest::newRow("refused by the drive")
        << 0x80 << QStringLiteral("Encoder Battery Change is failed.");
}

void tst_EndToEndMaintenance::batteryChangeClearsTheTorqueOffDrive()
{
    QFETCH(int, error);
    QFETCH(QString, text);
    m_line->withBus([error](SimBus &bus) {
        kestest::SimDevice *drive = bus.device(driveId);
        drive->setItemValue(QStringLiteral("Present Position"), 3 * 4096 + 5);
        drive->faults().clear.error = quint8(error);
    });
    MainWindow w;
    QVERIFY(kestest::showRoadWindow(w));
    kestest::scanAndConnect(w, QLatin1String(kModel));
    QAction *battery = w.findChild<QAction *>("actionEncoderBatteryChange");
    QTRY_VERIFY_WITH_TIMEOUT(battery->isEnabled(), connectMs);

    QString result;
    QStringList boxes;
    bool cleared = false;
    kestest::ModalAnswerer user(
        [&](QWidget *modal) {
            if (kestest::answerMessageBox(modal, boxes))
                return;
            auto *dialog = qobject_cast<KsClearDialog *>(modal);
            if (!dialog || !dialog->isEnabled())
                return;
            const QString page =
                dialog->findChild<QStackedWidget *>("clearStack")->currentWidget()->objectName();
            if (page == QStringLiteral("changePage")) {
                if (cleared)
                    return;
                cleared = true;
            }
            if (error == 0)
                kestest::saveRoadShot(dialog, QStringLiteral("battery-") + page);
            if (page == QStringLiteral("finishPage"))
                result = dialog->findChild<QLabel *>("finishText")->text();
            dialog->findChild<QPushButton *>("nextButton")->click();
        },
        50);
    battery->trigger();
    QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join(" | ")));
    QCOMPARE(result, text);
    // The drive counts its turns from zero again: the position within one turn is left.
    QCOMPARE(m_line->withBus([](SimBus &bus) {
        return bus.device(driveId)->itemValue(QStringLiteral("Present Position"));
    }),
             5u);
    QVERIFY(w.isConnected());
}

KES_QTEST_MAIN_IN_FRESH_HOME(tst_EndToEndMaintenance)
#include "tst_endtoendmaintenance.moc"
