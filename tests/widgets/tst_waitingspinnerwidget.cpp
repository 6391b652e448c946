/*
 * Checks WaitingSpinnerWidget's timing, geometry and trail colours, and how it drives its parent.
 * The timer interval is read from the spinner's QTimer child after setting lines and speed.
 * Roundness, size and the static fadeThreshold and lineColor are checked directly. Start and stop
 * are checked on a parent widget: start disables it and centres the spinner, stop enables it, and
 * the spinner is centred again when it paints after the parent resizes.
 */
#include "widgets/waitingspinnerwidget.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <cmath>

class tst_WaitingSpinnerWidget : public QObject
{
    Q_OBJECT

private slots:
    void timerIntervalFollowsLinesAndSpeed_data();
    void timerIntervalFollowsLinesAndSpeed();
    void roundnessIsClamped_data();
    void roundnessIsClamped();
    void sizeIgnoresLineWidth();
    void trailFadesDownToTheFloor_data();
    void trailFadesDownToTheFloor();
    void startCentresAndDisablesParentStopReenables();
    void repeatedStartKeepsTheRunningCounter();
    void recentresOnPaintAfterParentResize();
};

void tst_WaitingSpinnerWidget::timerIntervalFollowsLinesAndSpeed_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<double>("rps");
    QTest::addColumn<int>("interval");
    // The expected intervals fit 1000 ms divided by lines times revolutions per second, truncated.
    // For example, 1000 / (12 * 1.0) = 83.3 gives 83, and 12 lines at pi/2 per second give 53.05,
    // so 53.
    QTest::newRow("construction values") << 0 << 0.0 << 31;
    QTest::newRow("main window: 12 lines at 1.0") << 12 << 1.0 << 83;
    QTest::newRow("12 lines at pi/2") << 12 << 0.0 << 53;
}

void tst_WaitingSpinnerWidget::timerIntervalFollowsLinesAndSpeed()
{
    QFETCH(int, lines);
    QFETCH(double, rps);
    QFETCH(int, interval);
    WaitingSpinnerWidget spinner(nullptr, true, true);
    // A zero in a row leaves the constructor's value in place, so an rps of 0.0 keeps the
    // spinner's own speed.
    if (lines)
        spinner.setNumberOfLines(lines);
    if (rps > 0)
        spinner.setRevolutionsPerSecond(rps);
    auto *timer = spinner.findChild<QTimer *>();
    QVERIFY(timer);
    QCOMPARE(timer->interval(), interval);
}

void tst_WaitingSpinnerWidget::roundnessIsClamped_data()
{
    QTest::addColumn<double>("given");
    QTest::addColumn<double>("stored");
    QTest::newRow("above") << 150.0 << 100.0;
    QTest::newRow("below") << -5.0 << 0.0;
    QTest::newRow("inside") << 70.0 << 70.0;
}

void tst_WaitingSpinnerWidget::roundnessIsClamped()
{
    QFETCH(double, given);
    QFETCH(double, stored);
    WaitingSpinnerWidget spinner;
    spinner.setRoundness(given);
    QCOMPARE(spinner.roundness(), stored);
}

void tst_WaitingSpinnerWidget::sizeIgnoresLineWidth()
{
    WaitingSpinnerWidget spinner;
    QCOMPARE(spinner.size(), QSize(40, 40));
    spinner.setLineWidth(9);
    QCOMPARE(spinner.size(), QSize(40, 40));
    spinner.setLineLength(12);
    spinner.setInnerRadius(8);
    QCOMPARE(spinner.size(), QSize(40, 40));
    spinner.setInnerRadius(20);
    // Size follows twice the inner radius plus the line length: 2 * (8 + 12) = 40 and 2 * (20 +
    // 12) = 64. Line width plays no part.
    QCOMPARE(spinner.size(), QSize(64, 64));
}

void tst_WaitingSpinnerWidget::trailFadesDownToTheFloor_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<double>("fade");
    QTest::addColumn<double>("floor");
    QTest::addColumn<int>("threshold");
    QTest::newRow("main window") << 12 << 70.0 << 15.0 << 8;
    QTest::newRow("construction values") << 20 << 80.0 << M_PI << 16;
}

void tst_WaitingSpinnerWidget::trailFadesDownToTheFloor()
{
    QFETCH(int, lines);
    QFETCH(double, fade);
    QFETCH(double, floor);
    QFETCH(int, threshold);
    const QColor color(15, 76, 129);
    // The threshold fits lines times the fade percent, truncated: 12 * 70% = 8.4 gives 8, and 20 *
    // 80% = 16.
    QCOMPARE(WaitingSpinnerWidget::fadeThreshold(lines, fade), threshold);
    QCOMPARE(WaitingSpinnerWidget::lineColor(0, lines, fade, floor, color), color);
    const double step = (1.0 - floor / 100.0) / (threshold + 1);
    for (int d = 1; d <= threshold; ++d)
        QVERIFY(std::abs(WaitingSpinnerWidget::lineColor(d, lines, fade, floor, color).alphaF() -
                         (1.0 - d * step)) < 0.005);
    for (int d = threshold + 1; d < lines; ++d)
        QVERIFY(std::abs(WaitingSpinnerWidget::lineColor(d, lines, fade, floor, color).alphaF() -
                         floor / 100.0) < 0.005);
}

void tst_WaitingSpinnerWidget::startCentresAndDisablesParentStopReenables()
{
    QWidget parent;
    parent.resize(300, 201);
    auto *spinner = new WaitingSpinnerWidget(&parent, true, true);
    parent.show();
    QVERIFY(!spinner->isVisible());

    spinner->start();
    QVERIFY(spinner->isSpinning());
    QVERIFY(spinner->isVisible());
    QVERIFY(!parent.isEnabled());
    // Centred on the parent: (300 - 40) / 2 = 130 and (201 - 40) / 2 = 80.5, truncated to 80.
    QCOMPARE(spinner->pos(), QPoint(130, 80));

    spinner->stop();
    QVERIFY(!spinner->isSpinning());
    QVERIFY(!spinner->isVisible());
    QVERIFY(parent.isEnabled());

    parent.setEnabled(false); // someone else disabled it: stop enables it anyway
    spinner->stop();
    QVERIFY(parent.isEnabled());
}

void tst_WaitingSpinnerWidget::repeatedStartKeepsTheRunningCounter()
{
    QWidget parent;
    auto *spinner = new WaitingSpinnerWidget(&parent, true, true);
    auto *timer = spinner->findChild<QTimer *>();
    spinner->start();
    QVERIFY(timer->isActive());
    const int remaining = timer->remainingTime();
    spinner->start();
    QVERIFY(timer->isActive());
    // A second start while running must not push the next tick later, as resetting the remaining
    // time to the full interval would.
    QVERIFY(timer->remainingTime() <= remaining);
    spinner->stop();
    QVERIFY(!timer->isActive());
}

void tst_WaitingSpinnerWidget::recentresOnPaintAfterParentResize()
{
    QWidget parent;
    parent.resize(200, 200);
    auto *spinner = new WaitingSpinnerWidget(&parent, true, true);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    spinner->start();
    QCOMPARE(spinner->pos(), QPoint(80, 80));
    parent.resize(400, 300);
    // Resizing alone does not move the spinner. The update triggers the paint that recentres it to
    // (400 - 40) / 2 = 180 and (300 - 40) / 2 = 130, which QTRY_COMPARE waits for.
    spinner->update();
    QTRY_COMPARE(spinner->pos(), QPoint(180, 130));
    spinner->stop();
}

QTEST_MAIN(tst_WaitingSpinnerWidget)
#include "tst_waitingspinnerwidget.moc"
