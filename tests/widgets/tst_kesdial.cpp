/*
 * Tests KesDial, a round dial on a slider range with separate minimum and maximum position limits.
 * Synthetic mouse, wheel and key events are sent to a 200 x 200 dial, and the tests check value(),
 * the positionChanged reports and grabbed pixels. Clicks map the angle around the centre to a
 * value, and every way of turning is clamped to the limits. A held dial reports on a repeat timer
 * and ignores setPosition. setUnlimited saves and restores limits. Marker modes and the enabled
 * state change the painting, and an empty range or far-off limits must not break drawing or
 * arithmetic.
 */
#include "widgets/kesdial.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QtMath>

#include <limits>

#include <cmath>

namespace {

// Puts the centre at (100, 100), which pointAt and the pixel probes below assume.
const QSize DialSize(200, 200);

// A dial of the usual test size with a slider range and limits.
struct Dial
{
    // The limits are set after the range, in this order, for every dial built here.
    Dial(int minimum, int maximum, int minLimit, int maxLimit)
    {
        dial.resize(DialSize);
        dial.setRange(minimum, maximum);
        dial.setMinLimit(minLimit);
        dial.setMaxLimit(maxLimit);
    }
    KesDial dial;
};

// Sent straight to the widget with sendEvent, so the dial need not be shown. `button` is the
// button that changed, and `buttons` is the state after the event, which is why a release passes
// NoButton.
void sendMouse(KesDial &dial, QEvent::Type type, const QPoint &pos, Qt::MouseButton button,
               Qt::MouseButtons buttons)
{
    QMouseEvent event(type, pos, button, buttons, Qt::NoModifier);
    QApplication::sendEvent(&dial, &event);
}

void click(KesDial &dial, const QPoint &pos)
{
    sendMouse(dial, QEvent::MouseButtonPress, pos, Qt::LeftButton, Qt::LeftButton);
    sendMouse(dial, QEvent::MouseButtonRelease, pos, Qt::LeftButton, Qt::NoButton);
}

// The accepted flag is cleared first, so the return value tells whether the dial itself accepted
// the wheel. The position is always the centre, and the last argument is the inverted flag.
bool sendWheel(KesDial &dial, const QPoint &pixelDelta, const QPoint &angleDelta)
{
    QWheelEvent event(QPointF(100, 100), QPointF(100, 100), pixelDelta, angleDelta, Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    event.setAccepted(false);
    QApplication::sendEvent(&dial, &event);
    return event.isAccepted();
}

// The point on a circle of radius 90 around the centre at a mathematical angle in degrees.
QPoint pointAt(double degrees)
{
    const double a = qDegreesToRadians(degrees);
    return QPoint(100 + qRound(90 * std::cos(a)), 100 - qRound(90 * std::sin(a)));
}

int countPixels(const QImage &image, const std::function<bool(QColor)> &match)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            n += match(image.pixelColor(x, y)) ? 1 : 0;
    }
    return n;
}

// The thresholds pick strong red or green and skip blended edge pixels.
bool isRed(QColor c)
{
    return c.red() > 200 && c.green() < 60 && c.blue() < 60;
}
bool isGreen(QColor c)
{
    return c.green() > 200 && c.red() < 60 && c.blue() < 60;
}

} // namespace

class tst_KesDial : public QObject
{
    Q_OBJECT
private slots:
    void pointGivesValue_data();
    void pointGivesValue();
    void keysStepThroughTheRange_data();
    void keysStepThroughTheRange();
    void wheelStepsAndPixelDelta_data();
    void wheelStepsAndPixelDelta();
    void limitsAreNeverLeft();
    void releaseReportsEvenWhenUnchanged();
    void heldDialReportsOnRepeatAndIgnoresRefresh();
    void rotateByTurnsAFractionOfTheRange();
    void unlimitedRestoresSavedLimits_data();
    void unlimitedRestoresSavedLimits();
    void markerModesDrawTheirMarkers_data();
    void markerModesDrawTheirMarkers();
    void disabledDialDrawsDarkArc();
    void emptyRangeDrawsAndIgnoresWheelAndKeys();
    void limitsFarOutsideTheRangeDrawLikeTheRangeEnds();
};

void tst_KesDial::pointGivesValue_data()
{
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("minLimit");
    QTest::addColumn<int>("maxLimit");
    QTest::addColumn<int>("angleRange");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<int>("expected");

    // On 0..100 over 360 degrees, the value grows counter-clockwise from the bottom: right gives
    // 25, top 50 and left 75. The centre itself is expected to read like a point to the right.
    // With a 270-degree sweep, right gives 17, which fits (90 - 45) / 270 x 100 ≈ 16.7.
    QTest::newRow("right of centre") << 100 << 0 << 100 << 360 << QPoint(180, 100) << 25;
    QTest::newRow("top") << 100 << 0 << 100 << 360 << QPoint(100, 20) << 50;
    QTest::newRow("left of centre") << 100 << 0 << 100 << 360 << QPoint(20, 100) << 75;
    QTest::newRow("centre") << 100 << 0 << 100 << 360 << QPoint(100, 100) << 25;
    QTest::newRow("270 degrees, right") << 100 << 0 << 100 << 270 << QPoint(180, 100) << 17;
    // Just past the bottom on either side the raw value is near 0 or near 4095, and it clamps to
    // the near limit, 1000 or 3000. The top gives 2047, half of 4095 taken down.
    QTest::newRow("just right of bottom, limited")
        << 4095 << 1000 << 3000 << 360 << QPoint(101, 190) << 1000;
    QTest::newRow("just left of bottom, limited")
        << 4095 << 1000 << 3000 << 360 << QPoint(99, 190) << 3000;
    QTest::newRow("top within limits") << 4095 << 1000 << 3000 << 360 << QPoint(100, 20) << 2047;
}

void tst_KesDial::pointGivesValue()
{
    QFETCH(int, maximum);
    QFETCH(int, minLimit);
    QFETCH(int, maxLimit);
    QFETCH(int, angleRange);
    QFETCH(QPoint, point);
    QFETCH(int, expected);

    Dial d(0, maximum, minLimit, maxLimit);
    d.dial.setAngleRange(angleRange);
    QSignalSpy reported(&d.dial, &KesDial::positionChanged);
    click(d.dial, point);
    QCOMPARE(d.dial.value(), expected);
    // One press and release make exactly one report, carrying the new value.
    QCOMPARE(reported.count(), 1);
    QCOMPARE(reported.at(0).at(0).toInt(), expected);
}

void tst_KesDial::keysStepThroughTheRange_data()
{
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("expected");

    // Starting from 50 on 0..100 and from 2000 on 0..4095.
    QTest::newRow("0..100 left: step 0") << 100 << int(Qt::Key_Left) << 50;
    QTest::newRow("0..100 down: step 0") << 100 << int(Qt::Key_Down) << 50;
    QTest::newRow("0..100 page up") << 100 << int(Qt::Key_PageUp) << 52;
    QTest::newRow("0..100 page down") << 100 << int(Qt::Key_PageDown) << 48;
    QTest::newRow("0..100 other key") << 100 << int(Qt::Key_Home) << 50;
    QTest::newRow("0..4095 left") << 4095 << int(Qt::Key_Left) << 2011;
    QTest::newRow("0..4095 up") << 4095 << int(Qt::Key_Up) << 2011;
    QTest::newRow("0..4095 right") << 4095 << int(Qt::Key_Right) << 1989;
    QTest::newRow("0..4095 down") << 4095 << int(Qt::Key_Down) << 1989;
    QTest::newRow("0..4095 page up") << 4095 << int(Qt::Key_PageUp) << 2113;
    QTest::newRow("0..4095 page down") << 4095 << int(Qt::Key_PageDown) << 1887;
}

void tst_KesDial::keysStepThroughTheRange()
{
    QFETCH(int, maximum);
    QFETCH(int, key);
    QFETCH(int, expected);

    Dial d(0, maximum, 0, maximum);
    const int start = maximum == 100 ? 50 : 2000;
    d.dial.setValue(start);
    QSignalSpy reported(&d.dial, &KesDial::positionChanged);
    QTest::keyClick(&d.dial, Qt::Key(key));
    QCOMPARE(d.dial.value(), expected);
    // A key that leaves the value as it is reports nothing.
    QCOMPARE(reported.count(), expected == start ? 0 : 1);
    if (expected != start)
        QCOMPARE(reported.at(0).at(0).toInt(), expected);
}

void tst_KesDial::wheelStepsAndPixelDelta_data()
{
    QTest::addColumn<int>("maximum");
    QTest::addColumn<QPoint>("pixelDelta");
    QTest::addColumn<QPoint>("angleDelta");
    QTest::addColumn<int>("expected");
    QTest::addColumn<int>("reports");

    // Starting from 50 on 0..100 and from 2000 on 0..4095.
    QTest::newRow("0..100 notch moves 0 but reports")
        << 100 << QPoint() << QPoint(0, 120) << 50 << 1;
    QTest::newRow("0..4095 notch up") << 4095 << QPoint() << QPoint(0, 120) << 2011 << 1;
    QTest::newRow("0..4095 notch down") << 4095 << QPoint() << QPoint(0, -120) << 1989 << 1;
    QTest::newRow("0..4095 two notches") << 4095 << QPoint() << QPoint(0, 240) << 2022 << 1;
    QTest::newRow("pixel delta 3 adds 30") << 4095 << QPoint(0, 3) << QPoint(0, 120) << 2030 << 1;
    QTest::newRow("pixel delta -3") << 4095 << QPoint(0, -3) << QPoint() << 1970 << 1;
    QTest::newRow("tiny angle is nothing") << 4095 << QPoint() << QPoint(0, 3) << 2000 << 0;
    QTest::newRow("horizontal only") << 4095 << QPoint() << QPoint(120, 0) << 2000 << 1;
}

void tst_KesDial::wheelStepsAndPixelDelta()
{
    QFETCH(int, maximum);
    QFETCH(QPoint, pixelDelta);
    QFETCH(QPoint, angleDelta);
    QFETCH(int, expected);
    QFETCH(int, reports);

    Dial d(0, maximum, 0, maximum);
    d.dial.setValue(maximum == 100 ? 50 : 2000);
    QSignalSpy reported(&d.dial, &KesDial::positionChanged);
    // Every row expects the dial to accept the wheel, including those that do not move it.
    QVERIFY(sendWheel(d.dial, pixelDelta, angleDelta));
    QCOMPARE(d.dial.value(), expected);
    QCOMPARE(reported.count(), reports);
}

// Every way of turning the dial stays inside the position limits.
void tst_KesDial::limitsAreNeverLeft()
{
    Dial d(0, 4095, 1000, 3000);
    d.dial.setValue(2000);
    QSignalSpy reported(&d.dial, &KesDial::positionChanged);
    const auto within = [&] { return d.dial.value() >= 1000 && d.dial.value() <= 3000; };

    // Clicks every 5 degrees around the circle, including the stretch near the bottom that maps
    // outside 1000..3000.
    for (int degrees = 0; degrees < 360; degrees += 5) {
        click(d.dial, pointAt(degrees));
        QVERIFY2(within(), qPrintable(QString("click at %1: %2").arg(degrees).arg(d.dial.value())));
    }
    // Holds the button and drags through two full turns in 7-degree steps.
    sendMouse(d.dial, QEvent::MouseButtonPress, pointAt(90), Qt::LeftButton, Qt::LeftButton);
    for (int degrees = 90; degrees < 90 + 720; degrees += 7) {
        sendMouse(d.dial, QEvent::MouseMove, pointAt(degrees), Qt::NoButton, Qt::LeftButton);
        QVERIFY2(within(), qPrintable(QString("drag at %1").arg(degrees)));
    }
    // -80 degrees is 10 degrees past the bottom, a raw value of about 114, which must clamp up to
    // 1000.
    sendMouse(d.dial, QEvent::MouseButtonRelease, pointAt(-80), Qt::LeftButton, Qt::NoButton);
    QVERIFY(within());

    // Forty rounds up and then forty down push far past each limit through the wheel, the keys and
    // rotateBy.
    for (int i = 0; i < 40; ++i) {
        sendWheel(d.dial, QPoint(0, 50), QPoint());
        QVERIFY(within());
        QTest::keyClick(&d.dial, Qt::Key_PageUp);
        QVERIFY(within());
        d.dial.rotateBy(45);
        QVERIFY(within());
    }
    for (int i = 0; i < 40; ++i) {
        sendWheel(d.dial, QPoint(), QPoint(0, -1200));
        QVERIFY(within());
        QTest::keyClick(&d.dial, Qt::Key_PageDown);
        QVERIFY(within());
        d.dial.rotateBy(-45);
        QVERIFY(within());
    }
    // Also checks every reported value, not just the final one.
    for (const QList<QVariant> &args : qAsConst(reported)) {
        const int v = args.at(0).toInt();
        QVERIFY2(v >= 1000 && v <= 3000, qPrintable(QString::number(v)));
    }
}

void tst_KesDial::releaseReportsEvenWhenUnchanged()
{
    Dial d(0, 100, 0, 100);
    click(d.dial, QPoint(100, 20));
    QSignalSpy reported(&d.dial, &KesDial::positionChanged);
    // The same point again leaves the value at 50, yet the release still reports it.
    click(d.dial, QPoint(100, 20));
    QCOMPARE(reported.count(), 1);
    QCOMPARE(reported.at(0).at(0).toInt(), 50);

    // Only the left button alone turns the dial.
    sendMouse(d.dial, QEvent::MouseButtonPress, QPoint(180, 100), Qt::RightButton, Qt::RightButton);
    sendMouse(d.dial, QEvent::MouseButtonRelease, QPoint(180, 100), Qt::RightButton, Qt::NoButton);
    QCOMPARE(d.dial.value(), 50);
    QCOMPARE(reported.count(), 1);
}

// With a 20 ms repeat interval, a held dial reports its position on the timer, so QTRY waits for
// the report. setPosition from outside is ignored while held.
void tst_KesDial::heldDialReportsOnRepeatAndIgnoresRefresh()
{
    Dial d(0, 100, 0, 100);
    d.dial.setRepeatInterval(20);
    QSignalSpy reported(&d.dial, &KesDial::positionChanged);
    sendMouse(d.dial, QEvent::MouseButtonPress, QPoint(100, 20), Qt::LeftButton, Qt::LeftButton);
    QVERIFY(d.dial.isSliderDown());
    QTRY_COMPARE(reported.count(), 1);
    QCOMPARE(reported.at(0).at(0).toInt(), 50);

    d.dial.setPosition(10);
    QCOMPARE(d.dial.value(), 50);

    sendMouse(d.dial, QEvent::MouseMove, QPoint(20, 100), Qt::NoButton, Qt::LeftButton);
    QTRY_COMPARE(reported.count(), 2);
    QCOMPARE(reported.at(1).at(0).toInt(), 75);
    // Nothing new while the hand stays still.
    QTest::qWait(80);
    QCOMPARE(reported.count(), 2);

    sendMouse(d.dial, QEvent::MouseButtonRelease, QPoint(20, 100), Qt::LeftButton, Qt::NoButton);
    QVERIFY(!d.dial.isSliderDown());
    // The release adds its own report at once, making three.
    QCOMPARE(reported.count(), 3);
    // Once released, setPosition does take effect, but it does not report.
    d.dial.setPosition(10);
    QCOMPARE(d.dial.value(), 10);
    QCOMPARE(reported.count(), 3);
}

void tst_KesDial::rotateByTurnsAFractionOfTheRange()
{
    Dial d(0, 4095, 0, 4095);
    d.dial.setValue(2000);
    QSignalSpy reported(&d.dial, &KesDial::positionChanged);
    d.dial.rotateBy(90);
    QCOMPARE(d.dial.value(), 3023);
    d.dial.rotateBy(-0.05);
    QCOMPARE(d.dial.value(), 3022);
    d.dial.rotateBy(0.01);
    QCOMPARE(d.dial.value(), 3022);
    QCOMPARE(reported.count(), 2);
}

void tst_KesDial::unlimitedRestoresSavedLimits_data()
{
    QTest::addColumn<int>("minLimit");
    QTest::addColumn<int>("maxLimit");
    QTest::addColumn<QString>("steps");
    QTest::addColumn<int>("expectedMin");
    QTest::addColumn<int>("expectedMax");

    // '+' is setUnlimited(true), '-' is setUnlimited(false) and 'm' sets the minimum limit to 500.
    // Turning unlimited on opens the limits to 0..4095, and turning it off restores the saved
    // ones. A second '+' saves the already widened limits. Saved limits of 0..4095 restore as
    // 0..4095, and '-' alone changes nothing.
    QTest::newRow("on, off") << 1000 << 3000 << "+-" << 1000 << 3000;
    QTest::newRow("on keeps the range open") << 1000 << 3000 << "+" << 0 << 4095;
    QTest::newRow("on twice saves the widened limits") << 1000 << 3000 << "++-" << 0 << 4095;
    QTest::newRow("saved 0 counts as nothing saved") << 0 << 4095 << "+-" << 0 << 4095;
    QTest::newRow("off alone changes nothing") << 1000 << 3000 << "-" << 1000 << 3000;
    // A limit set in between wins and forgets the saved one.
    QTest::newRow("setter in between") << 1000 << 3000 << "+m-" << 500 << 4095;
}

void tst_KesDial::unlimitedRestoresSavedLimits()
{
    QFETCH(int, minLimit);
    QFETCH(int, maxLimit);
    QFETCH(QString, steps);
    QFETCH(int, expectedMin);
    QFETCH(int, expectedMax);

    Dial d(0, 4095, minLimit, maxLimit);
    // Any character other than '+' or '-' sets the minimum limit to 500.
    for (const QChar step : steps) {
        if (step == '+')
            d.dial.setUnlimited(true);
        else if (step == '-')
            d.dial.setUnlimited(false);
        else
            d.dial.setMinLimit(500);
    }
    QCOMPARE(d.dial.minLimit(), expectedMin);
    QCOMPARE(d.dial.maxLimit(), expectedMax);
}

void tst_KesDial::markerModesDrawTheirMarkers_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("red");
    QTest::addColumn<bool>("green");

    // Mode 0 draws a red value marker and a green present-position marker. Modes 1 and 2 draw only
    // the red value marker, mode 3 draws the value marker in green, and mode 4 draws none.
    QTest::newRow("0: present and value") << 0 << true << true;
    QTest::newRow("1: value red") << 1 << true << false;
    QTest::newRow("2: value red") << 2 << true << false;
    QTest::newRow("3: value green") << 3 << false << true;
    QTest::newRow("4: no marker") << 4 << false << false;
}

void tst_KesDial::markerModesDrawTheirMarkers()
{
    QFETCH(int, mode);
    QFETCH(bool, red);
    QFETCH(bool, green);

    Dial d(0, 100, 0, 100);
    d.dial.setValue(25);
    d.dial.setPresentPosition(75);
    d.dial.setMarkerMode(mode);
    // grab() renders the dial without showing it.
    const QImage image = d.dial.grab().toImage();
    // More than 50 matching pixels counts as a marker, so stray blended pixels do not count.
    QCOMPARE(countPixels(image, isRed) > 50, red);
    QCOMPARE(countPixels(image, isGreen) > 50, green);
    if (red || green) {
        // The value marker points right (25), the present position left (75).
        const QColor atValue = image.pixelColor(185, 100);
        QVERIFY(mode == 3 ? isGreen(atValue) : isRed(atValue));
    }
    // In mode 0 the present position, 75, also shows green at the left.
    if (mode == 0)
        QVERIFY(isGreen(image.pixelColor(15, 100)));
}

void tst_KesDial::disabledDialDrawsDarkArc()
{
    Dial d(0, 100, 0, 100);
    // Mode 4 keeps markers off the probed arc pixel.
    d.dial.setMarkerMode(4);
    // The arc is 20 pixels wide around radius 70; its middle at the top is solid.
    QCOMPARE(d.dial.grab().toImage().pixelColor(100, 30), QColor(Qt::lightGray));
    d.dial.setEnabled(false);
    QCOMPARE(d.dial.grab().toImage().pixelColor(100, 30), QColor(Qt::darkGray));

    // Limits 25..75 draw only the upper half of the ring.
    d.dial.setEnabled(true);
    // With 0 at the bottom, limits 25..75 run from the right through the top to the left, so only
    // the upper half is drawn.
    d.dial.setMinLimit(25);
    d.dial.setMaxLimit(75);
    const QImage image = d.dial.grab().toImage();
    QCOMPARE(image.pixelColor(100, 30), QColor(Qt::lightGray));
    QVERIFY(image.pixelColor(100, 170) != QColor(Qt::lightGray));
}

// An empty slider range must not divide by zero: the dial draws at the minimum and the wheel
// and keys leave it alone.
void tst_KesDial::emptyRangeDrawsAndIgnoresWheelAndKeys()
{
    // Range and limits are all 50, so the range has no width.
    Dial d(50, 50, 50, 50);
    d.dial.setPresentPosition(50);
    const QImage image = d.dial.grab().toImage();
    // Both markers point straight down from the centre.
    QVERIFY(isRed(image.pixelColor(100, 185)));
    QVERIFY(!isRed(image.pixelColor(185, 100)));

    QSignalSpy reported(&d.dial, &KesDial::positionChanged);
    // Neither an angle nor a pixel wheel event is accepted.
    QVERIFY(!sendWheel(d.dial, QPoint(), QPoint(0, 120)));
    QVERIFY(!sendWheel(d.dial, QPoint(0, 3), QPoint()));
    QTest::keyClick(&d.dial, Qt::Key_PageUp);
    d.dial.rotateBy(90);
    // A press does not hold the dial down here.
    sendMouse(d.dial, QEvent::MouseButtonPress, QPoint(180, 100), Qt::LeftButton, Qt::LeftButton);
    QVERIFY(!d.dial.isSliderDown());
    sendMouse(d.dial, QEvent::MouseButtonRelease, QPoint(180, 100), Qt::LeftButton, Qt::NoButton);
    QCOMPARE(d.dial.value(), 50);
    // Of all these inputs, exactly one report comes out, and it carries 50.
    QCOMPARE(reported.count(), 1);
    QCOMPARE(reported.at(0).at(0).toInt(), 50);
    // A position outside the empty range cannot move the value.
    d.dial.setPosition(70);
    QCOMPARE(d.dial.value(), 50);

    // Once the range opens again the dial wraps as before.
    d.dial.setRange(0, 100);
    // Changing the range keeps wrapping on.
    QVERIFY(d.dial.wrapping());
    d.dial.setMinLimit(0);
    d.dial.setMaxLimit(100);
    click(d.dial, QPoint(180, 100));
    QCOMPARE(d.dial.value(), 25);
}

// Device values (limits, present position) can lie anywhere in 32 bits.
void tst_KesDial::limitsFarOutsideTheRangeDrawLikeTheRangeEnds()
{
    // Limits of ±2000000000, far outside 0..4095, must draw exactly the same pixels as limits at
    // the range ends.
    Dial far(0, 4095, -2000000000, 2000000000);
    Dial ends(0, 4095, 0, 4095);
    QCOMPARE(far.dial.grab().toImage(), ends.dial.grab().toImage());
    // a marker far outside draws somewhere, without overflowing
    far.dial.setPresentPosition(std::numeric_limits<int>::min());
    QVERIFY(!far.dial.grab().isNull());
}

QTEST_MAIN(tst_KesDial)
#include "tst_kesdial.moc"
