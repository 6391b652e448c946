// The two-handle range slider: both values stay in the range with the minimum not above the
// maximum, a handle set or dragged past the other pushes it along, and only values that
// change are announced.
#include "widgets/rangeslider.h"

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

// Tests RangeSlider over the range 0 to 252. The setters and setRange must keep the minimum not
// above the maximum and announce only changes, and mouse drags on a 400 pixel wide slider must
// move the grabbed handle and push the other.
class tst_RangeSlider : public QObject
{
    Q_OBJECT

private slots:
    void setValuesKeepTheRangeOrderedAndAnnounceOnlyChanges_data();
    void setValuesKeepTheRangeOrderedAndAnnounceOnlyChanges();
    void narrowerRangeClampsBothValues();
    void draggingAHandleMovesItsValueAndPushesTheOther_data();
    void draggingAHandleMovesItsValueAndPushesTheOther();
    void handlesOnOneValueSeparateByTheDirectionOfTheDrag_data();
    void handlesOnOneValueSeparateByTheDirectionOfTheDrag();
    void pressOutsideTheHandlesMovesNothing();

private:
    // the slider's values and announcements as "min:v" and "max:v", in order
    struct Recorder
    {
        // Connects both change signals before the call under test, so seen lists every
        // announcement in emission order, such as min:200 then max:200 when a raised minimum
        // pushes the maximum. The lambdas capture this, so a Recorder must stay in place while the
        // slider can emit.
        explicit Recorder(RangeSlider *slider)
        {
            QObject::connect(slider, &RangeSlider::minimumValueChanged,
                             [this](int v) { seen << QStringLiteral("min:%1").arg(v); });
            QObject::connect(slider, &RangeSlider::maximumValueChanged,
                             [this](int v) { seen << QStringLiteral("max:%1").arg(v); });
        }
        QStringList seen;
    };

    // Moves carry NoButton as the event's own button, with the held left button only in buttons.
    // Press and release name the left button, and a release passes NoButton as still held.
    static void send(QWidget *w, QEvent::Type type, QPoint pos, Qt::MouseButtons buttons)
    {
        QMouseEvent event(type, pos, w->mapToGlobal(pos),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(w, &event);
    }
    static void drag(QWidget *w, QPoint from, QPoint to)
    {
        send(w, QEvent::MouseButtonPress, from, Qt::LeftButton);
        // Sends three intermediate moves at quarters of the way, then a last one on the target. A
        // drag from x 8 to x 200 passes 56, 104 and 152 before reaching 200.
        const QPoint step = (to - from) / 4;
        for (int i = 1; i < 4; ++i)
            send(w, QEvent::MouseMove, from + step * i, Qt::LeftButton);
        send(w, QEvent::MouseMove, to, Qt::LeftButton);
        send(w, QEvent::MouseButtonRelease, to, Qt::NoButton);
    }
};

void tst_RangeSlider::setValuesKeepTheRangeOrderedAndAnnounceOnlyChanges_data()
{
    QTest::addColumn<int>("lower");
    QTest::addColumn<int>("upper");
    QTest::addColumn<QString>("call"); // "min" or "max"
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("expectedLower");
    QTest::addColumn<int>("expectedUpper");
    QTest::addColumn<QStringList>("signalsSeen");
    QTest::newRow("minimum inside")
        << 10 << 100 << "min" << 50 << 50 << 100 << QStringList{"min:50"};
    // The minimum 200 lands above the maximum 100, so both become 200, and the minimum is
    // announced before the maximum.
    QTest::newRow("minimum above maximum raises it")
        << 10 << 100 << "min" << 200 << 200 << 200 << QStringList{"min:200", "max:200"};
    QTest::newRow("maximum below minimum lowers it")
        << 50 << 100 << "max" << 10 << 10 << 10 << QStringList{"min:10", "max:10"};
    QTest::newRow("maximum onto minimum")
        << 50 << 100 << "max" << 50 << 50 << 50 << QStringList{"max:50"};
    // Setting a value to what it already is emits nothing, so the expected list is empty.
    QTest::newRow("unchanged minimum says nothing")
        << 10 << 100 << "min" << 10 << 10 << 100 << QStringList();
    QTest::newRow("unchanged maximum says nothing")
        << 10 << 100 << "max" << 100 << 10 << 100 << QStringList();
    // The value 300 is first clamped to the range end 252, and then the maximum of 100 is pushed
    // up to it.
    QTest::newRow("minimum past the end is clamped and pushes")
        << 10 << 100 << "min" << 300 << 252 << 252 << QStringList{"min:252", "max:252"};
    QTest::newRow("maximum below the start is clamped")
        << 0 << 100 << "max" << -5 << 0 << 0 << QStringList{"max:0"};
}

void tst_RangeSlider::setValuesKeepTheRangeOrderedAndAnnounceOnlyChanges()
{
    QFETCH(int, lower);
    QFETCH(int, upper);
    QFETCH(QString, call);
    QFETCH(int, value);
    QFETCH(int, expectedLower);
    QFETCH(int, expectedUpper);
    QFETCH(QStringList, signalsSeen);
    RangeSlider slider;
    slider.setRange(0, 252);
    slider.setMinimumValue(lower);
    slider.setMaximumValue(upper);
    // The recorder is created after the starting values are set, so only the call under test is
    // recorded.
    Recorder recorder(&slider);
    // Both values are in place when the first announcement goes out.
    QStringList stateAtSignal;
    // Snapshots both values whenever the minimum is announced. Every snapshot must equal the final
    // pair, so the minimum's signal may not fire before a pushed maximum is stored.
    connect(&slider, &RangeSlider::minimumValueChanged, [&] {
        stateAtSignal
            << QStringLiteral("%1-%2").arg(slider.minimumValue()).arg(slider.maximumValue());
    });
    call == "min" ? slider.setMinimumValue(value) : slider.setMaximumValue(value);
    QCOMPARE(slider.minimumValue(), expectedLower);
    QCOMPARE(slider.maximumValue(), expectedUpper);
    QCOMPARE(recorder.seen, signalsSeen);
    for (const QString &state : qAsConst(stateAtSignal))
        QCOMPARE(state, QStringLiteral("%1-%2").arg(expectedLower).arg(expectedUpper));
}

void tst_RangeSlider::narrowerRangeClampsBothValues()
{
    RangeSlider slider;
    slider.setRange(0, 252);
    slider.setMinimumValue(20);
    slider.setMaximumValue(200);
    Recorder recorder(&slider);
    // Shrinking the range clamps 20 up to 50 and 200 down to 100, each announced once, minimum
    // first.
    slider.setRange(50, 100);
    QCOMPARE(slider.minimumValue(), 50);
    QCOMPARE(slider.maximumValue(), 100);
    QCOMPARE(recorder.seen, (QStringList{"min:50", "max:100"}));
    // A reversed pair is taken the right way round.
    slider.setRange(30, 10);
    QCOMPARE(slider.minimum(), 10);
    QCOMPARE(slider.maximum(), 30);
    // With the range now 10 to 30, the values 50 and 100 both clamp down to 30.
    QCOMPARE(slider.minimumValue(), 30);
    QCOMPARE(slider.maximumValue(), 30);
}

void tst_RangeSlider::draggingAHandleMovesItsValueAndPushesTheOther_data()
{
    QTest::addColumn<int>("lower");
    QTest::addColumn<int>("upper");
    QTest::addColumn<bool>("dragUpper");
    QTest::addColumn<double>("to"); // share of the width
    QTest::addColumn<int>("expectedLower");
    QTest::addColumn<int>("expectedUpper");
    QTest::newRow("lower handle to the middle") << 0 << 252 << false << 0.5 << 126 << 252;
    QTest::newRow("upper handle to the middle") << 0 << 252 << true << 0.5 << 0 << 126;
    QTest::newRow("lower handle past the upper pushes it")
        << 0 << 100 << false << 1.2 << 252 << 252;
    QTest::newRow("upper handle past the lower pushes it") << 150 << 252 << true << -0.2 << 0 << 0;
}

void tst_RangeSlider::draggingAHandleMovesItsValueAndPushesTheOther()
{
    QFETCH(int, lower);
    QFETCH(int, upper);
    QFETCH(bool, dragUpper);
    QFETCH(double, to);
    QFETCH(int, expectedLower);
    QFETCH(int, expectedUpper);
    RangeSlider slider;
    slider.setRange(0, 252);
    slider.resize(400, 30);
    slider.setMinimumValue(lower);
    slider.setMaximumValue(upper);
    // The handles of 0 and 252 sit at the two ends; a value between lies proportionally.
    const int y = slider.height() / 2;
    // Handle centres run from x 8 to the width minus 8. With width 400, value 126 maps to 8 + 384
    // * 126 / 252 = 200.
    auto xOf = [&](int value) { return 8 + (slider.width() - 16) * value / 252; };
    const QPoint from(xOf(dragUpper ? upper : lower), y);
    // Targets past the ends, 1.2 or -0.2 of the width (x 480 or -80), check that the grabbed value
    // clamps to 252 or 0 and drags the other handle with it.
    const QPoint target(int(slider.width() * to), y);
    QSignalSpy mins(&slider, &RangeSlider::minimumValueChanged);
    drag(&slider, from, target);
    // A tolerance of 3 values absorbs pixel rounding, since one pixel is 252 / 384 of a value.
    QVERIFY(qAbs(slider.minimumValue() - expectedLower) <= 3);
    QVERIFY(qAbs(slider.maximumValue() - expectedUpper) <= 3);
    QVERIFY(slider.minimumValue() <= slider.maximumValue());
    // When the lower handle was neither dragged nor pushed, its signal must not have fired at all.
    if (slider.minimumValue() == lower)
        QCOMPARE(mins.count(), 0);
}

void tst_RangeSlider::handlesOnOneValueSeparateByTheDirectionOfTheDrag_data()
{
    QTest::addColumn<int>("dx");
    QTest::addColumn<bool>("lowerMoves");
    QTest::newRow("to the left: the lower handle") << -100 << true;
    QTest::newRow("to the right: the upper handle") << 100 << false;
}

void tst_RangeSlider::handlesOnOneValueSeparateByTheDirectionOfTheDrag()
{
    QFETCH(int, dx);
    QFETCH(bool, lowerMoves);
    RangeSlider slider;
    slider.setRange(0, 252);
    slider.resize(400, 30);
    // Both handles set to 126 sit together at x 200.
    slider.setMaximumValue(126);
    slider.setMinimumValue(126);
    const QPoint centre(8 + (slider.width() - 16) / 2, slider.height() / 2);
    // A 100 pixel drag from the shared spot decides which handle moves: leftward takes the lower
    // one, rightward the upper one, and the other stays at 126.
    drag(&slider, centre, centre + QPoint(dx, 0));
    if (lowerMoves) {
        QVERIFY(slider.minimumValue() < 126);
        QCOMPARE(slider.maximumValue(), 126);
    } else {
        QCOMPARE(slider.minimumValue(), 126);
        QVERIFY(slider.maximumValue() > 126);
    }
}

void tst_RangeSlider::pressOutsideTheHandlesMovesNothing()
{
    RangeSlider slider;
    slider.setRange(0, 252);
    slider.resize(400, 30);
    slider.setMinimumValue(0);
    slider.setMaximumValue(252);
    Recorder recorder(&slider);
    // With the handles at x 8 and x 392, a press at x 200 hits neither, so the drag to x 300 must
    // change and announce nothing.
    drag(&slider, QPoint(200, 15), QPoint(300, 15));
    QCOMPARE(recorder.seen, QStringList());
}

QTEST_MAIN(tst_RangeSlider)
#include "tst_rangeslider.moc"
