// The simplified panel's goal editor: mode to page and goal item, presets, steps, the value it
// shows, the slider divisor, the hold-off after a user action, and zero scales.
#include "easyrig.h"

#include "devmodel/itemvalue.h"
#include "widgets/kesdial.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QStackedWidget>
#include <QTimer>

#include <algorithm>

namespace {

// Returns the object name of the page the "kesStack" stacked widget shows, so the tests compare
// pages by name; the stack must have a current page when this is called.
QString page(const EasyRig &rig)
{
    return rig.child<QStackedWidget>("kesStack")->currentWidget()->objectName();
}

} // namespace

class tst_EasyWidgetGoal : public QObject
{
    Q_OBJECT
private slots:
    void modeChoosesPageAndGoalItem_data();
    void modeChoosesPageAndGoalItem();
    void presetsSitAroundTheCentreOfThePositionRange();
    void stepIsTheScaleWidenedButNeverBelowOne_data();
    void stepIsTheScaleWidenedButNeverBelowOne();
    void rawArrowsStepByOneAndStopAtTheRange();
    void padModeWithTorqueOffShowsZero();
    void wideMultiTurnRangeHalvesTheSlider_data();
    void wideMultiTurnRangeHalvesTheSlider();
    void refreshWithinTheHoldOffLeavesTheEditorAlone();
    void unlistedModeKeepsPageAndWritesNothing();
    void zeroScaleShowsAndWritesRawUnits();
    void gearRatioRescalesTheDial();
};

// Position gets the dial page. Current, Velocity and PWM share padPage, each with its own goal
// item. Extended Position and Current-based Position both use sliderPage and both edit Goal
// Position.
void tst_EasyWidgetGoal::modeChoosesPageAndGoalItem_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("goal");
    QTest::newRow("Position") << "Position"
                              << "dialPage"
                              << "Goal Position";
    QTest::newRow("Current") << "Current"
                             << "padPage"
                             << "Goal Current";
    QTest::newRow("Velocity") << "Velocity"
                              << "padPage"
                              << "Goal Velocity";
    QTest::newRow("PWM") << "PWM"
                         << "padPage"
                         << "Goal PWM";
    QTest::newRow("Extended Position") << "Extended Position"
                                       << "sliderPage"
                                       << "Goal Position";
    QTest::newRow("Current-based Position") << "Current-based Position"
                                            << "sliderPage"
                                            << "Goal Position";
}

void tst_EasyWidgetGoal::modeChoosesPageAndGoalItem()
{
    QFETCH(QString, mode);
    EasyRig rig;
    kes::DeviceInfo *device = rig.bind(ServoFixture::servo);
    device->modeName = mode;
    // The spy must stay empty: a mode that reaches the panel through onModeChanged moves the combo
    // without being sent back out as a changeMode request.
    QSignalSpy userModes(rig.panel.get(), &EasyWidget::changeMode);
    rig.panel->onModeChanged(mode);
    QTEST(page(rig), "page");
    QVERIFY(rig.panel->goalItem());
    QTEST(rig.panel->goalItem()->name, "goal");
    QCOMPARE(rig.child<QComboBox>("modeCombo")->currentText(), mode);
    QCOMPARE(userModes.count(), 0);
}

void tst_EasyWidgetGoal::presetsSitAroundTheCentreOfThePositionRange()
{
    EasyRig rig;
    kes::Item *goal = rig.item(ServoFixture::servo, "Goal Position");
    // With 0.087890625 units per raw step, 90° is 90 / 0.087890625 = 1024 steps. The presets are
    // the centre 2048 plus or minus 1025, giving 3073 and 1023, the same centre ± (angle steps +
    // 1) rule as the zero-scale case below.
    goal->setScale(QStringLiteral("0.087890625"));
    kes::DeviceInfo *device = rig.bind(ServoFixture::servo); // positions 0 to 4095
    QCOMPARE(rig.panel->presetPositions(), (std::array<int, 3>{3073, 2048, 1023}));
    QCOMPARE(rig.child<QPushButton>("ccwButton")->text(), QStringLiteral("90°"));
    QCOMPARE(rig.child<QPushButton>("cwButton")->text(), QStringLiteral("-90°"));
    QCOMPARE(rig.child<QPushButton>("centerButton")->text(), QStringLiteral("0°"));

    device->modeName = QStringLiteral("Position");
    rig.panel->onModeChanged(device->modeName);
    rig.child<QCheckBox>("actualCheck")->setChecked(false);
    QSignalSpy writes(rig.panel.get(), &EasyWidget::writeData);
    // Clicking a preset sends one write carrying the raw preset value. The dial and the spin box
    // jump to that raw value, and the hold-off starts.
    QTest::mouseClick(rig.child<QPushButton>("ccwButton"), Qt::LeftButton);
    QCOMPARE(writes.count(), 1);
    QCOMPARE(writes.at(0).at(1).toInt(), 3073);
    QCOMPARE(rig.panel->dial()->value(), 3073);
    QCOMPARE(rig.child<QDoubleSpinBox>("dataSpin")->value(), 3073.0);
    QVERIFY(rig.panel->isHoldingOff());
}

void tst_EasyWidgetGoal::stepIsTheScaleWidenedButNeverBelowOne_data()
{
    QTest::addColumn<QString>("scale");
    QTest::addColumn<double>("step");
    // The step is the scale widened by a tenth but never below 1. For 0.229 that is 0.2519, raised
    // to 1.0. For 2.69 it is 2.69 × 1.1 = 2.959.
    QTest::newRow("0.229") << "0.229" << 1.0;
    QTest::newRow("2.69") << "2.69" << 2.959;
}

void tst_EasyWidgetGoal::stepIsTheScaleWidenedButNeverBelowOne()
{
    QFETCH(QString, scale);
    QFETCH(double, step);
    EasyRig rig;
    kes::Item *goal = rig.item(ServoFixture::servo, "Goal Current");
    goal->setScale(scale);
    goal->value = 100;
    kes::DeviceInfo *device = rig.bind(ServoFixture::servo);
    // Torque must be on: with torque off a pad mode shows zero, as padModeWithTorqueOffShowsZero
    // checks, and the shown value would not be 100 × scale.
    device->torqueEnable = true;
    device->modeName = QStringLiteral("Current");
    rig.panel->onModeChanged(device->modeName);
    auto *spin = rig.child<QDoubleSpinBox>("dataSpin");
    const double before = spin->value();
    QCOMPARE(before, 100 * scale.toDouble());
    QSignalSpy writes(rig.panel.get(), &EasyWidget::writeData);
    rig.panel->stopHoldOff();
    QTest::mouseClick(rig.child<QPushButton>("upButton"), Qt::LeftButton);
    // The shown value after the click is rounded to one decimal. For 2.69: 269 + 2.959 = 271.959,
    // shown as 272.0. For 0.229: 22.9 + 1.0 = 23.9.
    QVERIFY(qAbs(spin->value() - (QString::number(before + step, 'f', 1).toDouble())) < 1e-9);
    QCOMPARE(writes.count(), 1);
    // The written raw value is the shown value divided by the scale, truncated. 272 / 2.69 ≈ 101.1
    // gives 101, and 23.9 / 0.229 ≈ 104.4 gives 104.
    QCOMPARE(writes.at(0).at(1).toInt(), int(spin->value() / scale.toDouble()));
}

void tst_EasyWidgetGoal::rawArrowsStepByOneAndStopAtTheRange()
{
    EasyRig rig;
    kes::Item *goal = rig.item(ServoFixture::servo, "Goal PWM");
    // The goal starts one below the maximum. The first up click reaches the maximum and the second
    // is clamped there, so both writes carry value + 1. goal->value itself is not changed by the
    // writes.
    goal->value = kes::currentMaximum(goal, rig.fixture.model(ServoFixture::servo)) - 1;
    kes::DeviceInfo *device = rig.bind(ServoFixture::servo);
    device->torqueEnable = true;
    device->modeName = QStringLiteral("PWM");
    rig.child<QCheckBox>("actualCheck")->setChecked(false);
    rig.panel->onModeChanged(device->modeName);
    auto *spin = rig.child<QDoubleSpinBox>("dataSpin");
    // PWM has no scale in use here, so it is edited in whole raw units with no unit suffix.
    QCOMPARE(spin->decimals(), 0);
    QCOMPARE(spin->suffix(), QString());
    QSignalSpy writes(rig.panel.get(), &EasyWidget::writeData);
    auto *up = rig.child<QPushButton>("upButton");
    QTest::mouseClick(up, Qt::LeftButton);
    QTest::mouseClick(up, Qt::LeftButton);
    QCOMPARE(writes.count(), 2);
    QCOMPARE(writes.at(0).at(1).toInt(), goal->value + 1);
    QCOMPARE(writes.at(1).at(1).toInt(), goal->value + 1);
    QTest::mouseClick(rig.child<QPushButton>("downButton"), Qt::LeftButton);
    QCOMPARE(writes.at(2).at(1).toInt(), goal->value);
}

void tst_EasyWidgetGoal::padModeWithTorqueOffShowsZero()
{
    EasyRig rig;
    rig.item(ServoFixture::servo, "Goal Velocity")->value = 200;
    kes::DeviceInfo *device = rig.bind(ServoFixture::servo);
    device->modeName = QStringLiteral("Velocity");
    rig.panel->onModeChanged(device->modeName);
    auto *spin = rig.child<QDoubleSpinBox>("dataSpin");
    // Velocity is a pad mode and torque is off, so the box reads 0 even though the goal item holds
    // 200.
    QCOMPARE(spin->value(), 0.0);
    device->torqueEnable = true;
    rig.panel->updateValues();
    // After torque is enabled, a refresh shows 200 × 0.229 = 45.8 in the item's unit.
    QCOMPARE(spin->value(), 200 * 0.229);
    QCOMPARE(spin->suffix(), QStringLiteral(" [rev/min]"));
}

void tst_EasyWidgetGoal::wideMultiTurnRangeHalvesTheSlider_data()
{
    QTest::addColumn<int>("low");
    QTest::addColumn<int>("high");
    QTest::addColumn<int>("divisor");
    // The range ±1048575 fits the slider as is. The range ±2000000000 is halved to ±1000000000 on
    // the slider, and moves are doubled back when written.
    QTest::newRow("within") << -1048575 << 1048575 << 1;
    QTest::newRow("beyond") << -2000000000 << 2000000000 << 2;
}

void tst_EasyWidgetGoal::wideMultiTurnRangeHalvesTheSlider()
{
    QFETCH(int, low);
    QFETCH(int, high);
    QFETCH(int, divisor);
    EasyRig rig;
    kes::ModelInfo *model = rig.fixture.model(ServoFixture::servo);
    model->multiturnMin = low;
    model->multiturnMax = high;
    kes::DeviceInfo *device = rig.bind(ServoFixture::servo);
    QCOMPARE(rig.panel->sliderDivisor(), divisor);
    auto *slider = rig.child<QSlider>("dataSlider");
    QCOMPARE(slider->minimum(), low / divisor);
    QCOMPARE(slider->maximum(), high / divisor);

    device->modeName = QStringLiteral("Extended Position");
    rig.panel->onModeChanged(device->modeName);
    QSignalSpy writes(rig.panel.get(), &EasyWidget::writeData);
    emit slider->sliderMoved(1000);
    QCOMPARE(writes.count(), 1);
    // Slider position 1000 is written as 1000 × divisor raw units: 1000 or 2000.
    QCOMPARE(writes.at(0).at(1).toInt(), 1000 * divisor);
}

void tst_EasyWidgetGoal::refreshWithinTheHoldOffLeavesTheEditorAlone()
{
    EasyRig rig;
    kes::Item *goal = rig.item(ServoFixture::servo, "Goal Position");
    goal->value = 100;
    rig.fixture.model(ServoFixture::servo)->multiturnMin = -1048575;
    rig.fixture.model(ServoFixture::servo)->multiturnMax = 1048575;
    kes::DeviceInfo *device = rig.bind(ServoFixture::servo);
    device->modeName = QStringLiteral("Extended Position");
    rig.child<QCheckBox>("actualCheck")->setChecked(false);
    rig.panel->onModeChanged(device->modeName);
    auto *slider = rig.child<QSlider>("dataSlider");
    auto *spin = rig.child<QDoubleSpinBox>("dataSpin");
    // The refresh copies the device's goal of 100 into the slider, and into the spin box in raw
    // units.
    rig.panel->updateValues();
    QCOMPARE(slider->value(), 100);

    emit slider->sliderMoved(500);
    // The hold-off lasts as long as its timer, a quarter of a second; it ends only in the
    // event loop, so the refresh below falls inside it however slow the machine is.
    QVERIFY(rig.panel->isHoldingOff());
    const QList<QTimer *> timers = rig.panel->findChildren<QTimer *>();
    QVERIFY(std::any_of(timers.cbegin(), timers.cend(), [](const QTimer *timer) {
        return timer->isActive() && timer->isSingleShot() && timer->interval() == 250;
    }));
    goal->value = 200; // the device has not taken the user's goal yet
    rig.panel->updateValues();
    // While the hold-off runs, a refresh leaves both editors on 100, the last device value shown
    // before the move, and ignores the device's 200.
    QCOMPARE(slider->value(), 100);
    QCOMPARE(spin->value(), 100.0);
    // QTRY_VERIFY spins the event loop until the single-shot timer fires and ends the hold-off.
    QTRY_VERIFY(!rig.panel->isHoldingOff());
    rig.panel->updateValues();
    QCOMPARE(slider->value(), 200);
    QCOMPARE(spin->value(), 200.0);

    // a write completion ends the hold-off at once
    emit slider->sliderMoved(700);
    QVERIFY(rig.panel->isHoldingOff());
    goal->value = 700;
    // A completed 4-byte write ends the hold-off without waiting for the timer, and the slider
    // then reads the device's 700.
    rig.panel->onWrite4ByteCompleted();
    QVERIFY(!rig.panel->isHoldingOff());
    QCOMPARE(slider->value(), 700);
}

void tst_EasyWidgetGoal::unlistedModeKeepsPageAndWritesNothing()
{
    EasyRig rig;
    kes::DeviceInfo *device = rig.bind(ServoFixture::servo);
    device->modeName = QStringLiteral("Velocity");
    rig.panel->onModeChanged(device->modeName);
    const kes::Item *goal = rig.panel->goalItem();
    // The name "Torque Hold" matches none of the listed modes, so the page and goal item from
    // Velocity stay in place. Even so, writeGoal emits nothing.
    device->modeName = QStringLiteral("Torque Hold");
    rig.panel->onModeChanged(device->modeName);
    QCOMPARE(page(rig), QStringLiteral("padPage"));
    QCOMPARE(rig.panel->goalItem(), goal);
    QSignalSpy writes(rig.panel.get(), &EasyWidget::writeData);
    rig.panel->writeGoal(10.0);
    QCOMPARE(writes.count(), 0);
}

void tst_EasyWidgetGoal::zeroScaleShowsAndWritesRawUnits()
{
    EasyRig rig;
    kes::Item *goal = rig.item(ServoFixture::servo, "Goal Position");
    goal->setScale(QStringLiteral("0.0"));
    goal->value = 1500;
    kes::DeviceInfo *device = rig.bind(ServoFixture::servo);
    // the angles count as raw steps around the centre
    QCOMPARE(rig.panel->presetPositions(),
             (std::array<int, 3>{2048 + 90 + 1, 2048, 2048 - 90 - 1}));
    device->modeName = QStringLiteral("Position");
    device->torqueEnable = true;
    rig.panel->onModeChanged(device->modeName);
    auto *spin = rig.child<QDoubleSpinBox>("dataSpin");
    QCOMPARE(spin->value(), 1500.0);
    QSignalSpy writes(rig.panel.get(), &EasyWidget::writeData);
    // With no usable scale the value passes through unscaled: 1600 is written as 1600.
    rig.panel->writeGoal(1600.0);
    QCOMPARE(writes.count(), 1);
    QCOMPARE(writes.at(0).at(1).toInt(), 1600);
}

void tst_EasyWidgetGoal::gearRatioRescalesTheDial()
{
    EasyRig rig;
    rig.bind(ServoFixture::servo); // resolution 4096
    // Resolution 4096 with these arguments gives a dial range of ±(4096 × 3) / 2 = ±6144.
    rig.panel->onGearRatioChanged(0, 3);
    QCOMPARE(rig.panel->dial()->minimum(), -(4096 * 3) / 2);
    QCOMPARE(rig.panel->dial()->maximum(), (4096 * 3) / 2);
    rig.panel->onGearRatioChanged(2, 1);
    // The second ratio shrinks the dial's maximum to 1024.
    QCOMPARE(rig.panel->dial()->maximum(), 1024);
}

QTEST_MAIN(tst_EasyWidgetGoal)
#include "tst_easywidgetgoal.moc"
