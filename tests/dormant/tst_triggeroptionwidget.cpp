// The graph trigger page: building writes nothing, every change writes the whole record.
#include "devmodel/constants.h"
#include "devmodel/options.h"
#include "dormant/triggeroptionwidget.h"

#include <QComboBox>
#include <QGroupBox>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>

class tst_TriggerOptionWidget : public QObject
{
    Q_OBJECT

private slots:
    void defaultRecordIsShownAndLeftUnchanged();
    void storedTriggersAreShown();
    void valuesTheControlsCannotShowAreReplacedAtTheFirstChange();
    void checkingStopWritesEveryControl();
    void valuesReachBothEndsButTheLowestInteger();

private:
    // Builds a record whose item names are the graph item names. Every other field keeps its
    // default, which the first test expects to show as unchecked, "Goal Position", 0 and "Equal
    // to".
    static kes::TriggerOption record()
    {
        kes::TriggerOption trigger;
        trigger.itemNames = kes::graphItemNames;
        return trigger;
    }
};

void tst_TriggerOptionWidget::defaultRecordIsShownAndLeftUnchanged()
{
    kes::TriggerOption trigger = record();
    // This copy is kept to prove that building the page writes nothing back to the record.
    const kes::TriggerOption before = trigger;
    TriggerOptionWidget page(&trigger);
    // The start and stop controls have object names that differ only in this prefix, so one loop
    // checks both halves.
    for (const char *prefix : {"start", "stop"}) {
        const QString p = QLatin1String(prefix);
        QVERIFY(!page.findChild<QGroupBox *>(p + "GroupBox")->isChecked());
        QCOMPARE(page.findChild<QComboBox *>(p + "ComboBox")->currentText(),
                 QStringLiteral("Goal Position"));
        // The item combo offers 15 entries for each trigger.
        QCOMPARE(page.findChild<QComboBox *>(p + "ComboBox")->count(), 15);
        QCOMPARE(page.findChild<QSpinBox *>(p + "ValueSpinBox")->value(), 0);
        QCOMPARE(page.findChild<QComboBox *>(p + "ConditionComboBox")->currentText(),
                 QStringLiteral("Equal to"));
    }
    QVERIFY(trigger == before);
}

void tst_TriggerOptionWidget::storedTriggersAreShown()
{
    kes::TriggerOption trigger = record();
    trigger.useStart = true;
    trigger.startItem = "Present Current";
    trigger.startValue = -300;
    // Conditions are stored as combo indices: 2 shows "Less than", 1 shows "Greater than", and the
    // default 0 shows "Equal to".
    trigger.startCondition = 2;
    trigger.stopItem = "Present Load";
    trigger.stopValue = 77;
    trigger.stopCondition = 1;
    const kes::TriggerOption before = trigger;
    TriggerOptionWidget page(&trigger);
    QVERIFY(page.findChild<QGroupBox *>("startGroupBox")->isChecked());
    QCOMPARE(page.findChild<QComboBox *>("startComboBox")->currentText(), trigger.startItem);
    QCOMPARE(page.findChild<QSpinBox *>("startValueSpinBox")->value(), -300);
    QCOMPARE(page.findChild<QComboBox *>("startConditionComboBox")->currentText(),
             QStringLiteral("Less than"));
    QCOMPARE(page.findChild<QComboBox *>("stopComboBox")->currentText(), trigger.stopItem);
    QCOMPARE(page.findChild<QComboBox *>("stopConditionComboBox")->currentText(),
             QStringLiteral("Greater than"));
    QVERIFY(trigger == before);
}

void tst_TriggerOptionWidget::valuesTheControlsCannotShowAreReplacedAtTheFirstChange()
{
    kes::TriggerOption trigger = record();
    trigger.startItem = "No Such Item";
    // 7 is beyond the condition combo's entries, so the combo shows no selection, which is index
    // -1.
    trigger.stopCondition = 7;
    TriggerOptionWidget page(&trigger);
    QCOMPARE(page.findChild<QComboBox *>("startComboBox")->currentText(),
             QStringLiteral("Goal Position"));
    QCOMPARE(page.findChild<QComboBox *>("stopConditionComboBox")->currentIndex(), -1);
    // Until some control changes, the record keeps the values the controls could not show.
    QCOMPARE(trigger.startItem, QStringLiteral("No Such Item"));
    // One change writes every control back. The start item becomes the shown "Goal Position", and
    // the stop condition becomes -1, taken from the empty combo.
    page.findChild<QSpinBox *>("startValueSpinBox")->setValue(5);
    QCOMPARE(trigger.startItem, QStringLiteral("Goal Position"));
    QCOMPARE(trigger.stopCondition, -1);
    QCOMPARE(trigger.startValue, 5);
}

void tst_TriggerOptionWidget::checkingStopWritesEveryControl()
{
    kes::TriggerOption trigger = record();
    TriggerOptionWidget page(&trigger);
    // Controls set behind a blocked signal reach the record with the next change.
    {
        const QSignalBlocker block(page.findChild<QComboBox *>("stopComboBox"));
        // The blocker suppresses the combo's change signal. The record therefore keeps the old
        // stop item until another change writes the whole record.
        page.findChild<QComboBox *>("stopComboBox")->setCurrentText("Present PWM");
    }
    // Checking the group box writes every control. This brings in the stop item set behind the
    // blocker, while the start fields keep their defaults.
    page.findChild<QGroupBox *>("stopGroupBox")->setChecked(true);
    QVERIFY(trigger.useStop);
    QCOMPARE(trigger.stopItem, QStringLiteral("Present PWM"));
    QCOMPARE(trigger.startItem, QStringLiteral("Goal Position"));
    QCOMPARE(trigger.startCondition, 0);
    // Each later change is written to the record at once as well.
    page.findChild<QComboBox *>("startConditionComboBox")->setCurrentIndex(1);
    QCOMPARE(trigger.startCondition, 1);
    page.findChild<QGroupBox *>("stopGroupBox")->setChecked(false);
    QVERIFY(!trigger.useStop);
}

void tst_TriggerOptionWidget::valuesReachBothEndsButTheLowestInteger()
{
    kes::TriggerOption trigger = record();
    TriggerOptionWidget page(&trigger);
    auto *spin = page.findChild<QSpinBox *>("stopValueSpinBox");
    spin->setValue(2147483647);
    QCOMPARE(trigger.stopValue, 2147483647);
    // This is written as -2147483647 - 1 because 2147483648 does not fit in int. The spin box
    // clamps it to -2147483647, its lowest value, and that is what the record receives.
    spin->setValue(-2147483647 - 1);
    QCOMPARE(trigger.stopValue, -2147483647);
}

QTEST_MAIN(tst_TriggerOptionWidget)
#include "tst_triggeroptionwidget.moc"
