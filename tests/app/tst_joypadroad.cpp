// The on-screen joypad end to end: the real main window scans a simulated bus, the user picks
// the Velocity mode of a protocol 2.0 servo in the header's mode list, the joypad takes the
// dial's place, and holding its knob to the right writes the servo's Goal Velocity on the bus;
// letting go writes 0.
#include "control/controlwidget.h"
#include "control/deviceheader.h"
#include "control/kesjoypad.h"
#include "control/tablewidget.h"
#include "freshhome.h"
#include "roadrig.h"
#include "support/simbus.h"
#include "support/simptyendpoint.h"

#include <QAction>
#include <QComboBox>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using kestest::SimBus;
using kestest::SimPtyEndpoint;

namespace {

constexpr int waitMs = kestest::roadConnectMs;
constexpr int servoId = 1;
constexpr quint32 velocityLimit = 200;

} // namespace

class tst_JoypadRoad : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void heldKnobDrivesGoalVelocityAndReleaseStopsTheServo();

private:
    qint32 value(const char *item)
    {
        return qint32(m_line->withBus(
            [item](SimBus &bus) { return bus.device(servoId)->itemValue(QLatin1String(item)); }));
    }

    std::unique_ptr<SimBus> m_bus;
    std::unique_ptr<SimPtyEndpoint> m_line;
};

void tst_JoypadRoad::initTestCase()
{
    m_bus = std::make_unique<SimBus>();
    kestest::SimDevice *servo =
        m_bus->addDevice(kestest::deviceDescription("brisk_b20.xml"), servoId);
    QVERIFY(servo);
    servo->setItemValue("Velocity Limit", velocityLimit);
    m_line = std::make_unique<SimPtyEndpoint>(m_bus.get());
    QVERIFY(m_line->isValid());
    QVERIFY(kestest::writeRoadScanOptions({"2.0"}, {m_line->portName()}, 2));
}

void tst_JoypadRoad::cleanupTestCase()
{
    m_line.reset();
}

void tst_JoypadRoad::heldKnobDrivesGoalVelocityAndReleaseStopsTheServo()
{
    MainWindow w;
    QVERIFY(kestest::showRoadWindow(w, 860));
    QStringList boxes;
    kestest::ModalAnswerer answerer([&](QWidget *modal) { kestest::answerScan(modal, boxes); });
    kestest::widenScanReplies(w);
    w.findChild<QAction *>("actionScan")->trigger();
    kestest::selectDeviceTable(w, servoId);
    if (QTest::currentTestFailed())
        return;
    DeviceHeader *header = w.controlWidget()->tableWidget()->header();

    // a servo in position mode shows the dial; the user picks Velocity in the mode list
    auto *modes = header->findChild<QComboBox *>("modeComboBox");
    auto *pad = header->findChild<KesJoypad *>("kesJoypad");
    QVERIFY(modes && pad);
    QVERIFY(!pad->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(modes->isVisible() && modes->isEnabled(), waitMs);
    modes->setCurrentText(QStringLiteral("Velocity"));
    QTRY_COMPARE_WITH_TIMEOUT(value("Operating Mode"), 1, waitMs);
    QTRY_VERIFY_WITH_TIMEOUT(pad->isVisible() && pad->isEnabled(), waitMs);
    QCOMPARE(value("Goal Velocity"), 0);

    // the knob held at the right end asks for the full speed clockwise: minus the limit
    const QPoint knob = pad->knob().center().toPoint();
    QTest::mousePress(pad, Qt::LeftButton, Qt::NoModifier, knob);
    QMouseEvent right(QEvent::MouseMove, QPointF(pad->width() * 2, knob.y()), Qt::NoButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(pad, &right);
    QCOMPARE(pad->x(), 1.0f);
    QTRY_COMPARE_WITH_TIMEOUT(value("Goal Velocity"), -qint32(velocityLimit), waitMs);

    // letting go stops the servo
    QTest::mouseRelease(pad, Qt::LeftButton, Qt::NoModifier, QPoint(pad->width() - 1, knob.y()));
    QTRY_COMPARE_WITH_TIMEOUT(value("Goal Velocity"), 0, waitMs);
    QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join(" | ")));
    w.close();
}

KES_QTEST_MAIN_IN_FRESH_HOME(tst_JoypadRoad)
#include "tst_joypadroad.moc"
