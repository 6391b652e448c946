// The gamepad page edits the rate it was handed, and only when the user changes it.
#include "dormant/gamepadoptionwidget.h"

#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>

// The page is handed a pointer to the rate and writes through it; the tests read the qint32
// afterwards to see whether it changed.
class tst_GamepadOptionWidget : public QObject
{
    Q_OBJECT

private slots:
    void rateIsShownClampedAndKeptUntilChanged_data();
    void rateIsShownClampedAndKeptUntilChanged();
    void withoutARateThePageWritesNothing();
};

void tst_GamepadOptionWidget::rateIsShownClampedAndKeptUntilChanged_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("shown");
    QTest::newRow("default") << 50 << 50;
    // A stored 5 lies below the spin box's minimum of 10, so it is shown as 10, yet the stored
    // rate must stay 5 until the user edits.
    QTest::newRow("below the range") << 5 << 10;
    QTest::newRow("above the range") << 5000 << 1000;
}

void tst_GamepadOptionWidget::rateIsShownClampedAndKeptUntilChanged()
{
    QFETCH(int, stored);
    QFETCH(int, shown);
    qint32 rate = stored;
    GamepadOptionWidget page(&rate);
    auto *spin = page.findChild<QSpinBox *>("rateSpin");
    QCOMPARE(spin->value(), shown);
    QCOMPARE(spin->minimum(), 10);
    QCOMPARE(spin->maximum(), 1000);
    QCOMPARE(rate, stored);
    // Only a change made in the box writes the rate.
    spin->setValue(250);
    QCOMPARE(rate, 250);
}

void tst_GamepadOptionWidget::withoutARateThePageWritesNothing()
{
    // A null pointer: the box still starts at 50, and editing it must not write anywhere.
    GamepadOptionWidget page(nullptr);
    auto *spin = page.findChild<QSpinBox *>("rateSpin");
    QCOMPARE(spin->value(), 50);
    spin->setValue(60); // must not crash
    QCOMPARE(spin->value(), 60);
}

QTEST_MAIN(tst_GamepadOptionWidget)
#include "tst_gamepadoptionwidget.moc"
