/*
 * Checks ErrorButton's count badge and its blink. The static badgeText and badgeRect helpers are
 * compared with a table for an 80 x 24 button. A grabbed rendering is then probed for red where
 * those rects say the badge lies. Finally the button's own single-shot QTimer, found with
 * findChild, is watched while blink is called twice.
 */
#include "widgets/errorbutton.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimer>

class tst_ErrorButton : public QObject
{
    Q_OBJECT

private slots:
    void badgeFollowsTheCount_data();
    void badgeFollowsTheCount();
    void badgeIsPaintedRedAtTheRightEnd();
    void blinkKeepsCheckedUntilOneSecondAfterTheLastCall();
};

void tst_ErrorButton::badgeFollowsTheCount_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QRect>("rect");
    // on an 80 x 24 status-bar button
    QTest::newRow("zero") << 0 << QString() << QRect();
    QTest::newRow("negative") << -3 << QString() << QRect();
    QTest::newRow("one digit") << 7 << "7" << QRect(60, 3, 18, 18);
    QTest::newRow("two digits") << 42 << "42" << QRect(58, 3, 20, 18);
    QTest::newRow("three digits") << 123 << "123" << QRect(56, 3, 22, 18);
    QTest::newRow("999") << 999 << "999" << QRect(56, 3, 22, 18);
    QTest::newRow("1000") << 1000 << "999+" << QRect(54, 3, 24, 18);
    QTest::newRow("5000") << 5000 << "999+" << QRect(54, 3, 24, 18);
}

void tst_ErrorButton::badgeFollowsTheCount()
{
    QFETCH(int, count);
    QFETCH(QString, text);
    QFETCH(QRect, rect);
    QCOMPARE(ErrorButton::badgeText(count), text);
    QCOMPARE(ErrorButton::badgeRect(QSize(80, 24), count), rect);
}

void tst_ErrorButton::badgeIsPaintedRedAtTheRightEnd()
{
    ErrorButton button("CRC");
    button.setFixedSize(80, 24);
    QFont small = button.font();
    small.setPixelSize(6); // keep the white count text off the probed pixels
    button.setFont(small);
    // Grabs the whole button on every call, so each probe sees the badge drawn for the latest
    // setCount. The loose thresholds accept any strong red rather than one exact colour.
    auto redAt = [&](int x, int y) {
        const QColor c = button.grab().toImage().pixelColor(x, y);
        return c.red() > 150 && c.green() < 60 && c.blue() < 60;
    };
    // Before any setCount the probe point shows no red.
    QVERIFY(!redAt(62, 12));
    button.setCount(7);
    QVERIFY(redAt(62, 12));  // inside the 18 x 18 circle from x 60
    QVERIFY(!redAt(57, 12)); // left of it
    button.setCount(1000);
    QVERIFY(redAt(56, 12)); // inside the wider 24 x 18 ellipse from x 54
}

void tst_ErrorButton::blinkKeepsCheckedUntilOneSecondAfterTheLastCall()
{
    ErrorButton button("Access");
    button.setCheckable(true);
    // findChild returns the first QTimer child it finds, and the checks below treat that one as
    // the blink timer.
    auto *timer = button.findChild<QTimer *>();
    QVERIFY(timer);

    button.blink();
    QVERIFY(button.isChecked());
    QVERIFY(timer->isSingleShot());
    QCOMPARE(timer->interval(), 1000);

    // Lets about 100 ms pass so remainingTime has dropped below 1000, which makes the restart show
    // as a larger value.
    QTest::qWait(100);
    const int leftBefore = timer->remainingTime();
    button.blink(); // restarts the second
    QVERIFY(timer->remainingTime() > leftBefore);
    QVERIFY(button.isChecked());

    // The generous timeout only bounds the wait; the button is expected to uncheck once the
    // one-second timer fires.
    QTRY_VERIFY_WITH_TIMEOUT(!button.isChecked(), 5000);
}

QTEST_MAIN(tst_ErrorButton)
#include "tst_errorbutton.moc"
