// The on-screen joypad: knob geometry, clamping, what a hold, a release and driveX report.
#include "control/kesjoypad.h"

#include <QSignalSpy>
#include <QTest>

namespace {
// Ticks come every interval milliseconds once setReportInterval is called, so the waits of 5 *
// interval below give about five ticks in which nothing should be reported.
constexpr int interval = 20; // a short report period keeps the waits short
}

class tst_KesJoypad : public QObject
{
    Q_OBJECT

private slots:
    void knobIsAThirdOfTheShorterSideAndTravelsTheWidth();
    void setXClampsToTheUnitRange_data();
    void setXClampsToTheUnitRange();
    void pressOutsideTheKnobMovesNothing();
    void heldKnobReportsOnlyChangesAndReleaseReportsZeroOnce();
    void ctrlReleaseKeepsTheKnobAndReportsNothing();
    void driveXReportsChangesAndZeroAlways();
    void disablingCentresTheKnob();

private:
    // A joypad of 258 by 90 that is shown and exposed before use, so knob geometry and mouse
    // events act on a laid-out widget; tests that need neither use a bare KesJoypad that is never
    // shown.
    struct Pad
    {
        KesJoypad pad;
        explicit Pad(int w = 258, int h = 90)
        {
            pad.setReportInterval(interval);
            pad.resize(w, h);
            pad.show();
            QVERIFY(QTest::qWaitForWindowExposed(&pad));
        }
        // Rounded to a QPoint so it can be passed straight to the QTest mouse helpers.
        QPoint knobCentre() const { return pad.knob().center().toPoint(); }
    };
};

void tst_KesJoypad::knobIsAThirdOfTheShorterSideAndTravelsTheWidth()
{
    Pad p;
    // At 258 by 90 the knob is 27 square and starts centred at (129, 45), the middle of the pad.
    QCOMPARE(p.pad.knob().size(), QSizeF(27, 27));
    QCOMPARE(p.pad.knob().center(), QPointF(129, 45));
    // x = 1 puts the knob's right edge on 258 and x = -1 its left edge on 0, so the knob centre
    // ranges from 13.5 to 244.5.
    p.pad.setX(1.0f);
    QCOMPARE(p.pad.knob().right(), 258.0);
    p.pad.setX(-1.0f);
    QCOMPARE(p.pad.knob().left(), 0.0);
}

void tst_KesJoypad::setXClampsToTheUnitRange_data()
{
    QTest::addColumn<float>("given");
    QTest::addColumn<float>("stored");
    QTest::newRow("above") << 5.0f << 1.0f;
    QTest::newRow("below") << -7.0f << -1.0f;
    QTest::newRow("inside") << 0.25f << 0.25f;
    // NaN is not passed through: it is stored as -1, the low end of the range.
    QTest::newRow("not a number") << std::numeric_limits<float>::quiet_NaN() << -1.0f;
}

void tst_KesJoypad::setXClampsToTheUnitRange()
{
    QFETCH(float, given);
    QFETCH(float, stored);
    KesJoypad pad;
    // In every row setX changes the stored value without emitting xChanged.
    QSignalSpy reports(&pad, &KesJoypad::xChanged);
    pad.setX(given);
    QCOMPARE(pad.x(), stored);
    QCOMPARE(reports.count(), 0);
}

void tst_KesJoypad::pressOutsideTheKnobMovesNothing()
{
    Pad p;
    QSignalSpy reports(&p.pad, &KesJoypad::xChanged);
    // The knob spans about 115.5 to 142.5 across, so a press at x = 5 grabs nothing and the
    // following move leaves x and the knob alone.
    QTest::mousePress(&p.pad, Qt::LeftButton, Qt::NoModifier, QPoint(5, 45));
    QTest::mouseMove(&p.pad, QPoint(250, 45));
    QCOMPARE(p.pad.x(), 0.0f);
    QCOMPARE(p.knobCentre(), QPoint(129, 45));
    QTest::mouseRelease(&p.pad, Qt::LeftButton, Qt::NoModifier, QPoint(250, 45));
    // a release always ends a hold, pressed or not
    QCOMPARE(reports.count(), 1);
}

void tst_KesJoypad::heldKnobReportsOnlyChangesAndReleaseReportsZeroOnce()
{
    Pad p;
    QSignalSpy reports(&p.pad, &KesJoypad::xChanged);
    QTest::mousePress(&p.pad, Qt::LeftButton, Qt::NoModifier, p.knobCentre());
    // a drag far to the right stops at the edge with x = 1
    QMouseEvent move(QEvent::MouseMove, QPointF(400, 45), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    // The move carries Qt::LeftButton in its buttons so the pad treats it as a drag while the
    // button is held.
    QApplication::sendEvent(&p.pad, &move);
    QCOMPARE(p.pad.x(), 1.0f);
    QCOMPARE(p.pad.knob().right(), 258.0);
    // x changes at once, but the report waits for the next tick; wait() returns on that tick's
    // emission, which carries 1.0.
    QVERIFY(reports.wait());
    QCOMPARE(reports.count(), 1);
    QCOMPARE(reports.last().first().toFloat(), 1.0f);
    // held still: further ticks emit nothing; a second change is reported on the next tick
    QVERIFY(!reports.wait(5 * interval));
    // 300 is beyond the highest knob centre of 244.5, yet x drops below 1, so the knob does not
    // simply follow the pointer's absolute position.
    QMouseEvent back(QEvent::MouseMove, QPointF(300, 45), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&p.pad, &back);
    QVERIFY(p.pad.x() < 1.0f);
    QVERIFY(reports.wait());
    QCOMPARE(reports.count(), 2);

    // The release reports 0 at once, before any tick, which makes the count 3 straight away.
    QTest::mouseRelease(&p.pad, Qt::LeftButton, Qt::NoModifier, QPoint(300, 45));
    QCOMPARE(reports.count(), 3);
    QCOMPARE(reports.last().first().toFloat(), 0.0f);
    // x itself returns to 0 over time, hence QTRY; once it has arrived isReturning is false and
    // the count is still 3, so the return emits nothing more.
    QTRY_COMPARE(p.pad.x(), 0.0f);
    QVERIFY(!p.pad.isReturning());
    QCOMPARE(reports.count(), 3);
}

void tst_KesJoypad::ctrlReleaseKeepsTheKnobAndReportsNothing()
{
    Pad p;
    QTest::mousePress(&p.pad, Qt::LeftButton, Qt::NoModifier, p.knobCentre());
    QMouseEvent move(QEvent::MouseMove, QPointF(200, 45), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&p.pad, &move);
    const float held = p.pad.x();
    QVERIFY(held > 0.0f);
    // The spy is made after the drag so that only the release and what follows are counted.
    QSignalSpy reports(&p.pad, &KesJoypad::xChanged);
    // With Ctrl held, the release keeps x where the drag left it: no zero report, no return to the
    // centre.
    QTest::mouseRelease(&p.pad, Qt::LeftButton, Qt::ControlModifier, QPoint(200, 45));
    QVERIFY(!reports.wait(5 * interval));
    QCOMPARE(p.pad.x(), held);
    QVERIFY(!p.pad.isReturning());
    // the next press continues from there
    QTest::mousePress(&p.pad, Qt::LeftButton, Qt::NoModifier, p.knobCentre());
    QCOMPARE(p.pad.x(), held);
    QVERIFY(reports.wait());
    QCOMPARE(reports.last().first().toFloat(), held);
}

void tst_KesJoypad::driveXReportsChangesAndZeroAlways()
{
    KesJoypad pad;
    QSignalSpy reports(&pad, &KesJoypad::xChanged);
    // A repeated non-zero value is reported once, but each zero is reported, so the count goes
    // from 1 to 3.
    pad.driveX(0.5);
    pad.driveX(0.5);
    QCOMPARE(reports.count(), 1);
    QCOMPARE(pad.x(), 0.5f);
    pad.driveX(0);
    pad.driveX(0);
    QCOMPARE(reports.count(), 3);
    QCOMPARE(reports.at(2).first().toFloat(), 0.0f);
    // The stored x may lag behind the zero report, so it is polled.
    QTRY_COMPARE(pad.x(), 0.0f);
}

void tst_KesJoypad::disablingCentresTheKnob()
{
    Pad p;
    p.pad.setX(0.8f);
    QSignalSpy reports(&p.pad, &KesJoypad::xChanged);
    // Disabling sets x to 0 and centres the knob at once without emitting xChanged.
    p.pad.setEnabled(false);
    QCOMPARE(p.pad.x(), 0.0f);
    QCOMPARE(p.knobCentre(), QPoint(129, 45));
    QCOMPARE(reports.count(), 0);
    // painting the grey knob is part of being disabled
    QVERIFY(!p.pad.grab().isNull());
}

QTEST_MAIN(tst_KesJoypad)
#include "tst_kesjoypad.moc"
