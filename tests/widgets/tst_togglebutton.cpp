/*
 * Checks ToggleButton's geometry, knob animation and signals. setToggle animates the knob without
 * emitting, a left click flips and emits toggleChanged, and a right click does nothing. The
 * animation is found as the button's QPropertyAnimation child and jumped to its end with
 * setCurrentTime, so the knob offset can be read without waiting. Brush and disabled colours are
 * read back through thumbBrush and from a grabbed image.
 */
#include "widgets/togglebutton.h"

#include <QPropertyAnimation>
#include <QSignalSpy>
#include <QTest>

class tst_ToggleButton : public QObject
{
    Q_OBJECT

private slots:
    void sizeHintIsTrackPlusMargins();
    void setToggleAnimatesOnlyOnChangeAndNeverEmits();
    void leftReleaseFlipsAndEmitsRightReleaseDoesNot();
    void knobSlidesToTheEndsOfTheTrack();
    void changedBrushWaitsForTheNextSwitchOn();
    void disabledSwitchDrawsGreyKnobWhateverItsState();
};

void tst_ToggleButton::sizeHintIsTrackPlusMargins()
{
    ToggleButton button;
    // A fresh button is expected to hint 38 by 22.
    QCOMPARE(button.sizeHint(), QSize(38, 22));
}

void tst_ToggleButton::setToggleAnimatesOnlyOnChangeAndNeverEmits()
{
    ToggleButton button;
    button.resize(button.sizeHint());
    QSignalSpy changed(&button, &ToggleButton::toggleChanged);
    auto *animation = button.findChild<QPropertyAnimation *>();
    QVERIFY(animation);

    button.setToggle(true);
    QVERIFY(button.toggle());
    QCOMPARE(animation->state(), QAbstractAnimation::Running);
    // Jumping to the duration finishes the animation, which stops it.
    animation->setCurrentTime(animation->duration());
    QCOMPARE(animation->state(), QAbstractAnimation::Stopped);

    button.setToggle(true); // already on: nothing starts
    QCOMPARE(animation->state(), QAbstractAnimation::Stopped);
    QCOMPARE(changed.count(), 0);

    QTest::mouseClick(&button, Qt::LeftButton); // the user flips right after setToggle
    QCOMPARE(changed.count(), 1);
    // The click starts from on, so the single emission carries false.
    QCOMPARE(changed.at(0).at(0).toBool(), false);
    QVERIFY(!button.toggle());
}

void tst_ToggleButton::leftReleaseFlipsAndEmitsRightReleaseDoesNot()
{
    ToggleButton button;
    button.resize(button.sizeHint());
    QSignalSpy changed(&button, &ToggleButton::toggleChanged);

    QTest::mouseClick(&button, Qt::RightButton);
    QCOMPARE(changed.count(), 0);
    QVERIFY(!button.toggle());

    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toBool(), true);
    // After a click switches it on, the thumb brush is the default on colour.
    QCOMPARE(button.thumbBrush().color(), QColor("#FF4081"));
}

void tst_ToggleButton::knobSlidesToTheEndsOfTheTrack()
{
    ToggleButton button;
    button.resize(button.sizeHint());
    QCOMPARE(button.offset(), 8);
    auto *animation = button.findChild<QPropertyAnimation *>();

    button.setToggle(true);
    QCOMPARE(animation->duration(), 120);
    // At 120 ms the animation ends, and the knob's offset runs from 8 when off to 22 when on.
    animation->setCurrentTime(120);
    QCOMPARE(button.offset(), 22); // width 38 - switch height 16

    button.setToggle(false);
    animation->setCurrentTime(120);
    QCOMPARE(button.offset(), 8);
}

void tst_ToggleButton::changedBrushWaitsForTheNextSwitchOn()
{
    ToggleButton button;
    button.setToggle(true);
    // A brush set while on is not applied at once. Switching off then shows #d5d5d5, and the next
    // switch on takes the new brush.
    button.setBrush(QColor(Qt::green));
    QCOMPARE(button.thumbBrush().color(), QColor("#FF4081"));
    button.setToggle(false);
    QCOMPARE(button.thumbBrush().color(), QColor("#d5d5d5"));
    button.setToggle(true);
    QCOMPARE(button.thumbBrush().color(), QColor(Qt::green));
}

void tst_ToggleButton::disabledSwitchDrawsGreyKnobWhateverItsState()
{
    for (bool on : {false, true}) {
        ToggleButton button;
        button.resize(button.sizeHint());
        button.setToggle(on);
        button.findChild<QPropertyAnimation *>()->setCurrentTime(120);
        button.setEnabled(false);
        const QImage image = button.grab().toImage();
        // the knob's centre: left edge offset - 8, diameter 22
        const int x = button.offset() - 8 + 11;
        QCOMPARE(image.pixelColor(x, 11).rgb(), QColor("#BDBDBD").rgb());
    }
}

QTEST_MAIN(tst_ToggleButton)
#include "tst_togglebutton.moc"
