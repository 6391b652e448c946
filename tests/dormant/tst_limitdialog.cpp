/*
 * Tests LimitDialog against the models of a ServoFixture, which init rebuilds for each test. A
 * test opens the dialog with setDevice and setEditEnabled. It then moves the range slider's
 * handles, the sliders and the spins, checks values shown in raw or scaled units, and presses
 * Apply, OK, Cancel, Enter or Escape. A group counts as marked when its title carries '*'. The
 * writeData signal is turned into (item name, value) pairs, so the order and content of the writes
 * can be compared.
 */
#include "dormant/limitdialog.h"

#include "widgets/rangeslider.h"

#include "dialogkeys.h"
#include "servofixture.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>

// The limit dialog on the shipped servos and drive: bounds and Init values in raw or
// description units, the conversions between sliders and spins, group marks, Apply order and
// refresh, which leaves the groups alone that the user is editing.
class tst_LimitDialog : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void startsWithEditingDisabled();
    void positionBoundsShowInDescriptionUnitsOrRaw();
    void movingAHandleShowsItScaledAndMarksTheGroupOnce();
    void typedPositionMovesTheHandleTruncated();
    void applyWritesTheMarkedGroupsRawSliderValuesInOrder_data();
    void applyWritesTheMarkedGroupsRawSliderValuesInOrder();
    void gearedDriveSpansOneOutputTurnAndWritesNoPositionLimits_data();
    void gearedDriveSpansOneOutputTurnAndWritesNoPositionLimits();
    void currentSpinShowsTheSliderValueScaledAndTruncated_data();
    void currentSpinShowsTheSliderValueScaledAndTruncated();
    void refreshShowsCurrentValuesExceptInGroupsBeingEdited();
    void refreshLeavesThePositionGroupAloneWhileAHandleIsHeld();
    void forgottenItemsAreNeitherRefreshedNorWritten();
    void enterIsSwallowedEscapeKeepsMarksAndClosingClearsThem();
    void zeroFactorCountsAsOne();

private:
    template <typename T> static T *child(LimitDialog &d, const QString &name)
    {
        // qFatal ends the whole run when a named widget is missing, rather than letting a null
        // pointer be dereferenced.
        T *w = d.findChild<T *>(name);
        if (!w)
            qFatal("no %s", qPrintable(name));
        return w;
    }
    // The dialog is expected to hold one RangeSlider, for the two position bounds.
    static RangeSlider *range(LimitDialog &d) { return d.findChild<RangeSlider *>(); }
    static QStringList markedGroups(LimitDialog &d)
    {
        QStringList marked;
        for (const QGroupBox *g : d.findChildren<QGroupBox *>()) {
            if (g->title().contains('*'))
                marked << g->objectName();
        }
        return marked;
    }
    using Write = QPair<QString, int>;
    // The first argument is a const kes::Item pointer, readable here only because init registers
    // that type.
    static QList<Write> writes(const QSignalSpy &spy)
    {
        QList<Write> list;
        for (const QList<QVariant> &args : spy)
            list << Write(args.at(0).value<const kes::Item *>()->name, args.at(1).toInt());
        return list;
    }
    void open(LimitDialog &d, quint16 model)
    {
        // Editing starts disabled, so each test enables it after giving the dialog its model and
        // device.
        d.setDevice(m_fixture->model(model), &m_fixture->device);
        d.setEditEnabled(true);
    }

    // A new fixture per test means item values, scales and Init values changed by one test never
    // reach the next.
    std::unique_ptr<ServoFixture> m_fixture;
};

Q_DECLARE_METATYPE(const kes::Item *)

void tst_LimitDialog::init()
{
    // Registration lets QSignalSpy record writeData's item pointer argument.
    qRegisterMetaType<const kes::Item *>();
    m_fixture = std::make_unique<ServoFixture>();
    // Guards that the fixture offers the item names the tests rely on.
    QVERIFY(m_fixture->item(ServoFixture::servo, "Min Position Limit"));
    QVERIFY(m_fixture->item(ServoFixture::protocol1Servo, "CW Angle Limit"));
}

void tst_LimitDialog::startsWithEditingDisabled()
{
    LimitDialog d;
    QCOMPARE(d.windowTitle(), QString("Limit Settings"));
    QCOMPARE(d.size(), QSize(400, 500));
    QVERIFY(range(d));
    QVERIFY(!range(d)->isEnabled());
    // Before any device: the position handles, every slider and spin, OK and Apply are disabled,
    // while Cancel stays usable.
    for (const char *name :
         {"minPosSpin", "maxPosSpin", "velocitySlider", "velocitySpin", "currentSlider",
          "currentSpin", "pwmSlider", "pwmSpin", "okButton", "applyButton"})
        QVERIFY2(!child<QWidget>(d, name)->isEnabled(), name);
    QVERIFY(child<QWidget>(d, "cancelButton")->isEnabled());
    QVERIFY(child<QCheckBox>(d, "actualCheck")->isChecked());
    QCOMPARE(child<QDoubleSpinBox>(d, "minPosSpin")->minimum(), -180.0);
    QCOMPARE(child<QDoubleSpinBox>(d, "maxPosSpin")->maximum(), 180.0);
    QCOMPARE(child<QLabel>(d, "minPosUnit")->text(), QString("°"));
    QCOMPARE(child<QLabel>(d, "velocityUnit")->text(), QString("rev/min"));
    QCOMPARE(child<QLabel>(d, "currentUnit")->text(), QString("mA"));
    QCOMPARE(child<QLabel>(d, "pwmUnit")->text(), QString("%"));
    // With either the model or the device missing, setDevice leaves the default velocity maximum
    // of 99 in place.
    d.setDevice(nullptr, &m_fixture->device); // either one missing changes nothing
    d.setDevice(m_fixture->model(ServoFixture::servo), nullptr);
    QCOMPARE(child<QSlider>(d, "velocitySlider")->maximum(), 99);
}

void tst_LimitDialog::positionBoundsShowInDescriptionUnitsOrRaw()
{
    LimitDialog d;
    open(d, ServoFixture::servo); // positions 0..4095, Present Position scale 0.088
    auto *minSpin = child<QDoubleSpinBox>(d, "minPosSpin");
    auto *maxSpin = child<QDoubleSpinBox>(d, "maxPosSpin");
    QCOMPARE(range(d)->minimum(), 0);
    QCOMPARE(range(d)->maximum(), 4095);
    QCOMPARE(range(d)->minimumValue(), 0);
    QCOMPARE(range(d)->maximumValue(), 4095);
    QCOMPARE(minSpin->text(), QString("0.0"));
    // 4095 × 0.088 = 360.36, shown with one decimal as 360.4.
    QCOMPARE(maxSpin->text(), QString("360.4"));
    QCOMPARE(maxSpin->maximum(), 360.4);
    QCOMPARE(minSpin->decimals(), 1);
    QCOMPARE(child<QLabel>(d, "minPosUnit")->text(), QString("deg"));
    QCOMPARE(child<QLabel>(d, "maxPosUnit")->text(), QString("deg"));
    QCOMPARE(child<QDoubleSpinBox>(d, "velocitySpin")->value(), 45.8); // Init 200 x 0.229
    QCOMPARE(child<QSpinBox>(d, "currentSpin")->maximum(), 3209);      // 1193 x 2.69, truncated

    // Unchecking switches every spin to raw units: no decimals and blank unit labels; switching
    // marks no group.
    child<QCheckBox>(d, "actualCheck")->setChecked(false);
    QCOMPARE(minSpin->text(), QString("0"));
    QCOMPARE(maxSpin->text(), QString("4095"));
    QCOMPARE(maxSpin->decimals(), 0);
    QCOMPARE(child<QLabel>(d, "minPosUnit")->text(), QString());
    QCOMPARE(child<QLabel>(d, "maxPosUnit")->text(), QString());
    QCOMPARE(child<QLabel>(d, "velocityUnit")->text(), QString());
    QCOMPARE(child<QDoubleSpinBox>(d, "velocitySpin")->value(), 200.0);
    QCOMPARE(child<QSpinBox>(d, "currentSpin")->maximum(), 1193);
    QVERIFY(markedGroups(d).isEmpty());
}

void tst_LimitDialog::movingAHandleShowsItScaledAndMarksTheGroupOnce()
{
    LimitDialog d;
    open(d, ServoFixture::servo);
    // 1000 × 0.088 = 88.0 in the lower spin.
    range(d)->setMinimumValue(1000);
    QCOMPARE(child<QDoubleSpinBox>(d, "minPosSpin")->value(), 88.0);
    QCOMPARE(child<QGroupBox>(d, "positionGroup")->title(), QString("*Position Limit"));
    // Further moves keep a single '*' in the title.
    range(d)->setMinimumValue(1100);
    range(d)->setMaximumValue(3000);
    // 3000 × 0.088 = 264.0.
    QCOMPARE(child<QDoubleSpinBox>(d, "maxPosSpin")->value(), 264.0);
    QCOMPARE(child<QGroupBox>(d, "positionGroup")->title(), QString("*Position Limit"));
    QCOMPARE(markedGroups(d), QStringList{"positionGroup"});
}

void tst_LimitDialog::typedPositionMovesTheHandleTruncated()
{
    LimitDialog d;
    open(d, ServoFixture::servo);
    child<QDoubleSpinBox>(d, "minPosSpin")->setValue(90.0); // 90 / 0.088 = 1022.7
    QCOMPARE(range(d)->minimumValue(), 1022);
    QCOMPARE(markedGroups(d), QStringList{"positionGroup"});
    // In raw units a typed 2000 goes to the handle unchanged.
    child<QCheckBox>(d, "actualCheck")->setChecked(false);
    child<QDoubleSpinBox>(d, "maxPosSpin")->setValue(2000);
    QCOMPARE(range(d)->maximumValue(), 2000);
}

void tst_LimitDialog::applyWritesTheMarkedGroupsRawSliderValuesInOrder_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<QStringList>("changed"); // in the order the user changes them
    QTest::addColumn<QList<Write>>("expected");
    const int servo = ServoFixture::servo;
    QTest::newRow("velocity only")
        << servo << QStringList{"velocity"} << QList<Write>{{"Velocity Limit", 300}};
    // Though the upper bound moves first, Min Position Limit is written before Max.
    QTest::newRow("position: lower, then upper")
        << servo << QStringList{"upper", "lower"}
        << QList<Write>{{"Min Position Limit", 1000}, {"Max Position Limit", 3000}};
    // Writes follow group order (position, velocity, current, PWM); moving only the upper handle
    // still writes both bounds, the lower at 0.
    QTest::newRow("every group, in group order")
        << servo << QStringList{"pwm", "current", "velocity", "upper"}
        << QList<Write>{{"Min Position Limit", 0},
                        {"Max Position Limit", 3000},
                        {"Velocity Limit", 300},
                        {"Current Limit", 700},
                        {"PWM Limit", 500}};
    // The protocol 1.0 servo writes its own angle items; the untouched upper bound goes out as
    // 1023.
    QTest::newRow("angle limits of a protocol 1.0 servo")
        << int(ServoFixture::protocol1Servo) << QStringList{"lower"}
        << QList<Write>{{"CW Angle Limit", 1000}, {"CCW Angle Limit", 1023}};
    // The changes mark groups, but this servo lacks their items, so nothing is written.
    QTest::newRow("items the servo lacks are skipped")
        << int(ServoFixture::protocol1Servo) << QStringList{"velocity", "current", "pwm"}
        << QList<Write>{};
}

void tst_LimitDialog::applyWritesTheMarkedGroupsRawSliderValuesInOrder()
{
    QFETCH(int, model);
    QFETCH(QStringList, changed);
    QFETCH(QList<Write>, expected);
    LimitDialog d;
    QSignalSpy spy(&d, &LimitDialog::writeData);
    open(d, quint16(model));
    for (const QString &what : changed) {
        if (what == "lower")
            range(d)->setMinimumValue(1000);
        else if (what == "upper")
            range(d)->setMaximumValue(3000);
        else
            child<QSlider>(d, what + "Slider")
                ->setValue(what == "velocity"  ? 300
                           : what == "current" ? 700
                                               : 500);
    }
    QCOMPARE(markedGroups(d).isEmpty(), changed.isEmpty());
    child<QPushButton>(d, "applyButton")->click();
    QCOMPARE(writes(spy), expected);
    // Apply clears every mark, so a second click writes nothing more.
    QVERIFY(markedGroups(d).isEmpty());
    child<QPushButton>(d, "applyButton")->click();
    QCOMPARE(spy.size(), expected.size());
}

void tst_LimitDialog::gearedDriveSpansOneOutputTurnAndWritesNoPositionLimits_data()
{
    QTest::addColumn<int>("numerator"); // -1: the drive lacks the item
    QTest::addColumn<int>("denominator");
    QTest::addColumn<int>("half");
    // One output turn spans resolution × denominator ÷ numerator, split evenly around 0. 99:1
    // gives 5295, half 2647; a numerator of 0 spans the resolution itself; without the numerator
    // item 524288 × 3 spans 1572864, half 786432.
    QTest::newRow("99:1") << 99 << 1 << 2647; // 524288 / 99 = 5295
    QTest::newRow("shipped 2:1") << 2 << 1 << 131072;
    QTest::newRow("numerator 0 takes the resolution") << 0 << 5 << 262144;
    QTest::newRow("no numerator item") << -1 << 3 << 786432;
}

void tst_LimitDialog::gearedDriveSpansOneOutputTurnAndWritesNoPositionLimits()
{
    QFETCH(int, numerator);
    QFETCH(int, denominator);
    QFETCH(int, half);
    kes::ModelInfo *drive = m_fixture->model(ServoFixture::drive);
    // Guards that the fixture's drive is of the kind this test expects.
    QCOMPARE(drive->minMaxType, 3);
    drive->resolution = 524288;
    if (numerator < 0)
        drive->itemsByName.remove("Gear Ratio Numerator");
    else
        m_fixture->item(ServoFixture::drive, "Gear Ratio Numerator")->init = numerator;
    m_fixture->item(ServoFixture::drive, "Gear Ratio Denominator")->init = denominator;
    LimitDialog d;
    QSignalSpy spy(&d, &LimitDialog::writeData);
    // Read before opening, the position spins must show the same values afterwards.
    const double minShown = child<QDoubleSpinBox>(d, "minPosSpin")->value();
    const double maxShown = child<QDoubleSpinBox>(d, "maxPosSpin")->value();
    open(d, ServoFixture::drive);
    QCOMPARE(range(d)->minimum(), -half);
    QCOMPARE(range(d)->maximum(), half);
    QCOMPARE(range(d)->minimumValue(), -half);
    QCOMPARE(range(d)->maximumValue(), half);
    QCOMPARE(child<QDoubleSpinBox>(d, "minPosSpin")->value(), minShown);
    QCOMPARE(child<QDoubleSpinBox>(d, "maxPosSpin")->value(), maxShown);
    // Moving a handle marks the position group, yet Apply writes no position limit for this drive.
    range(d)->setMinimumValue(-100);
    QCOMPARE(markedGroups(d), QStringList{"positionGroup"});
    child<QPushButton>(d, "applyButton")->click();
    QCOMPARE(spy.size(), 0);
}

void tst_LimitDialog::currentSpinShowsTheSliderValueScaledAndTruncated_data()
{
    QTest::addColumn<bool>("actual");
    QTest::addColumn<QString>("scale");
    QTest::addColumn<int>("slider");
    QTest::addColumn<int>("spin");
    // Raw units show 700; × 2.5 shows 1750; 5 × 0.3 = 1.5 shows 1.
    QTest::newRow("raw units") << false << "2.69" << 700 << 700;
    QTest::newRow("x 2.5") << true << "2.5" << 700 << 1750;
    QTest::newRow("x 0.3, 1.5 truncated") << true << "0.3" << 5 << 1;
}

void tst_LimitDialog::currentSpinShowsTheSliderValueScaledAndTruncated()
{
    QFETCH(bool, actual);
    QFETCH(QString, scale);
    QFETCH(int, slider);
    QFETCH(int, spin);
    m_fixture->item(ServoFixture::servo, "Current Limit")->setScale(scale);
    LimitDialog d;
    open(d, ServoFixture::servo);
    child<QCheckBox>(d, "actualCheck")->setChecked(actual);
    child<QSlider>(d, "currentSlider")->setValue(slider);
    QCOMPARE(child<QSpinBox>(d, "currentSpin")->value(), spin);
    QCOMPARE(markedGroups(d), QStringList{"currentGroup"});
    // and back: the spin's value unscaled and truncated moves the slider
    child<QSpinBox>(d, "currentSpin")->setValue(spin + 10);
    const double factor = actual ? scale.toDouble() : 1.0;
    // With factor 2.5 the spin's 1760 gives the slider 704; with 0.3, 11 gives 36.
    QCOMPARE(child<QSlider>(d, "currentSlider")->value(), int((spin + 10) / factor));
}

void tst_LimitDialog::refreshShowsCurrentValuesExceptInGroupsBeingEdited()
{
    const quint16 servo = ServoFixture::servo;
    // Values differing from each item's Init make every change by refresh visible.
    m_fixture->item(servo, "Min Position Limit")->value = 100;
    m_fixture->item(servo, "Max Position Limit")->value = 4000;
    m_fixture->item(servo, "Velocity Limit")->value = 300;
    m_fixture->item(servo, "Current Limit")->value = 1000;
    m_fixture->item(servo, "PWM Limit")->value = 500;
    LimitDialog d;
    open(d, servo);
    child<QSlider>(d, "pwmSlider")->setValue(600);            // marked: the user's value stays
    child<QSlider>(d, "velocitySlider")->setSliderDown(true); // held down by the user
    d.refresh();
    QCOMPARE(range(d)->minimumValue(), 100);
    QCOMPARE(range(d)->maximumValue(), 4000);
    // 100 × 0.088 = 8.8 and 4000 × 0.088 = 352.0.
    QCOMPARE(child<QDoubleSpinBox>(d, "minPosSpin")->value(), 8.8);
    QCOMPARE(child<QDoubleSpinBox>(d, "maxPosSpin")->value(), 352.0);
    QCOMPARE(child<QSlider>(d, "velocitySlider")->value(), 200); // Init, untouched
    QCOMPARE(child<QSlider>(d, "currentSlider")->value(), 1000);
    // 1000 × 2.69 = 2690.
    QCOMPARE(child<QSpinBox>(d, "currentSpin")->value(), 2690);
    QCOMPARE(child<QSlider>(d, "pwmSlider")->value(), 600);
    QVERIFY(markedGroups(d) == QStringList{"pwmGroup"});

    // After the release and the switch to raw units, this refresh shows every item's value, the
    // PWM one included, and leaves no group marked.
    child<QSlider>(d, "velocitySlider")->setSliderDown(false);
    child<QCheckBox>(d, "actualCheck")->setChecked(false);
    d.refresh();
    QCOMPARE(child<QSlider>(d, "velocitySlider")->value(), 300);
    QCOMPARE(child<QDoubleSpinBox>(d, "velocitySpin")->value(), 300.0);
    QCOMPARE(child<QDoubleSpinBox>(d, "pwmSpin")->value(), 500.0);
    QCOMPARE(child<QDoubleSpinBox>(d, "minPosSpin")->value(), 100.0);
    QVERIFY(markedGroups(d).isEmpty());
}

void tst_LimitDialog::refreshLeavesThePositionGroupAloneWhileAHandleIsHeld()
{
    m_fixture->item(ServoFixture::servo, "Min Position Limit")->value = 100;
    m_fixture->item(ServoFixture::servo, "Max Position Limit")->value = 4000;
    LimitDialog d;
    open(d, ServoFixture::servo);
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    RangeSlider *slider = range(d);
    // the lower handle sits at the left end of the groove
    const QPoint handle(slider->height() / 4, slider->height() / 2);
    // Pressing the lower handle holds it down without moving it.
    QTest::mousePress(slider, Qt::LeftButton, {}, handle);
    QVERIFY(slider->isSliderDown());
    d.refresh();
    // While held, refresh keeps the handle at 0 instead of the item's 100.
    QCOMPARE(slider->minimumValue(), 0);
    QTest::mouseRelease(slider, Qt::LeftButton, {}, handle);
    QVERIFY(!slider->isSliderDown());
    // A press and release without a move marks nothing, so the next refresh takes 100.
    QVERIFY(markedGroups(d).isEmpty());
    d.refresh();
    QCOMPARE(slider->minimumValue(), 100);
}

void tst_LimitDialog::forgottenItemsAreNeitherRefreshedNorWritten()
{
    m_fixture->item(ServoFixture::servo, "Velocity Limit")->value = 300;
    LimitDialog d;
    QSignalSpy spy(&d, &LimitDialog::writeData);
    open(d, ServoFixture::servo);
    // After clearItems, refresh leaves the Init 200, and OK writes nothing though the position and
    // velocity groups are changed.
    d.clearItems();
    d.refresh();
    QCOMPARE(child<QSlider>(d, "velocitySlider")->value(), 200);
    range(d)->setMinimumValue(10);
    child<QSlider>(d, "velocitySlider")->setValue(250);
    child<QPushButton>(d, "okButton")->click();
    QCOMPARE(spy.size(), 0);
}

void tst_LimitDialog::enterIsSwallowedEscapeKeepsMarksAndClosingClearsThem()
{
    LimitDialog d;
    QSignalSpy spy(&d, &LimitDialog::writeData);
    open(d, ServoFixture::servo);
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    child<QSlider>(d, "pwmSlider")->setValue(400);
    // Enter in every child neither closes the dialog nor writes.
    kestest::pressEnterEverywhere(d);
    QVERIFY(d.isVisible());
    QCOMPARE(spy.size(), 0);
    // Escape hides the dialog but keeps the PWM mark, so OK afterwards writes 400 and closes.
    QTest::keyClick(&d, Qt::Key_Escape);
    QVERIFY(!d.isVisible());
    QCOMPARE(markedGroups(d), QStringList{"pwmGroup"});
    d.show();
    child<QPushButton>(d, "okButton")->click();
    QVERIFY(!d.isVisible());
    QCOMPARE(writes(spy), QList<Write>{Write("PWM Limit", 400)});

    d.show();
    child<QSlider>(d, "pwmSlider")->setValue(401);
    d.close(); // the title-bar close
    QVERIFY(!d.isVisible());
    // Closing drops the mark, so Cancel afterwards adds no write.
    QVERIFY(markedGroups(d).isEmpty());
    child<QPushButton>(d, "cancelButton")->click();
    QCOMPARE(spy.size(), 1);
}

void tst_LimitDialog::zeroFactorCountsAsOne()
{
    m_fixture->item(ServoFixture::servo, "Velocity Limit")->setScale("abc"); // reads as 0
    m_fixture->item(ServoFixture::servo, "Velocity Limit")->value = 300;
    LimitDialog d;
    QSignalSpy spy(&d, &LimitDialog::writeData);
    open(d, ServoFixture::servo);
    // The scale counts as 1, so the spin shows the Init 200 unchanged and after refresh the value
    // 300.
    QCOMPARE(child<QDoubleSpinBox>(d, "velocitySpin")->value(), 200.0);
    d.refresh();
    QCOMPARE(child<QDoubleSpinBox>(d, "velocitySpin")->value(), 300.0);
    child<QDoubleSpinBox>(d, "velocitySpin")->setValue(100.0);
    // 100 ÷ 1 moves the slider to 100, which Apply writes.
    QCOMPARE(child<QSlider>(d, "velocitySlider")->value(), 100);
    child<QPushButton>(d, "applyButton")->click();
    QCOMPARE(writes(spy), QList<Write>{Write("Velocity Limit", 100)});
}

QTEST_MAIN(tst_LimitDialog)
#include "tst_limitdialog.moc"
