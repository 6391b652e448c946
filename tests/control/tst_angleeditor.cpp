// The angle page: dial set-up by limit mode, presets, live dial turns and the refresh guard.

#include "control/angleeditor.h"
#include "editorrig.h"
#include "support/temphome.h"
#include "widgets/kesdial.h"

#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>

using namespace kestest;

namespace {
// The interval argument that every setItem call in these tests passes.
constexpr int interval = 20;
}

class tst_AngleEditor : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void limitModeChoosesTheRangeAndTheNeedles_data();
    void limitModeChoosesTheRangeAndTheNeedles();
    void equalDialBoundsKeepThePreviousRange();
    void presetsJumpOnlyWithinTheLimits_data();
    void presetsJumpOnlyWithinTheLimits();
    void turningTheDialOfTheGoalWritesAndReportsTheGoal();
    void refreshWaitsWhileTheDialIsHeldOrAWriteIsPending();
    void readOnlyItemDisablesDialAndButtons();
    void stepsStopAtTheEndsOfAMultiTurnRange_data();
    void stepsStopAtTheEndsOfAMultiTurnRange();

private:
    // Found by object name on each call, so the result is null if the page has no child of that
    // name.
    QSpinBox *spin() const { return m_page->findChild<QSpinBox *>("spinBox"); }
    KesDial *dial() const { return m_page->findChild<KesDial *>("kesDial"); }

    TempHome m_home;
    kes::DeviceInfo m_device;
    std::unique_ptr<kes::Item> m_item;
    // Recreated in init(), so each test function starts with a fresh page, a fresh item and an
    // empty device record.
    std::unique_ptr<AngleEditor> m_page;
};

void tst_AngleEditor::initTestCase()
{
    registerEditorTypes();
}

// The item is a memory-2 "Goal Position" holding 2048. Both the spin box and the dial are expected
// to start at that value.
void tst_AngleEditor::init()
{
    m_device = kes::DeviceInfo();
    ItemFields fields;
    fields.name = QStringLiteral("Goal Position");
    fields.memory = 2;
    fields.value = 2048;
    m_item = makeItem(fields);
    m_page = std::make_unique<AngleEditor>();
}

void tst_AngleEditor::limitModeChoosesTheRangeAndTheNeedles_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("low");
    QTest::addColumn<int>("high");
    // Mode 1 widens the spin box and the dial limits to the full 0..4095 dial range. Every other
    // mode keeps the limits 1000..3000 passed in the sixth and seventh arguments.
    QTest::newRow("limit item takes the whole dial") << 1 << 0 << 4095;
    QTest::newRow("goal keeps the device limits") << 2 << 1000 << 3000;
    QTest::newRow("present position") << 3 << 1000 << 3000;
    QTest::newRow("other item") << 0 << 1000 << 3000;
}

void tst_AngleEditor::limitModeChoosesTheRangeAndTheNeedles()
{
    QFETCH(int, mode);
    QFETCH(int, low);
    QFETCH(int, high);
    m_page->setItem(&m_device, interval, m_item.get(), 0, 4095, 1000, 3000, 300, mode, false,
                    false);
    QCOMPARE(spin()->minimum(), low);
    QCOMPARE(spin()->maximum(), high);
    QCOMPARE(dial()->minLimit(), low);
    QCOMPARE(dial()->maxLimit(), high);
    QCOMPARE(dial()->minimum(), 0);
    QCOMPARE(dial()->maximum(), 4095);
    QCOMPARE(dial()->angleRange(), 300);
    QCOMPARE(dial()->markerMode(), mode);
    QCOMPARE(spin()->value(), 2048);
    QCOMPARE(dial()->value(), 2048);
}

void tst_AngleEditor::equalDialBoundsKeepThePreviousRange()
{
    m_page->setItem(&m_device, interval, m_item.get(), 0, 4095, 0, 4095, 360, 2, false, false);
    // The second call passes a minimum and maximum that are equal (0 and 0). The dial is expected
    // to keep the 0..4095 range from the first call.
    m_page->setItem(&m_device, interval, m_item.get(), 0, 0, 0, 4095, 360, 2, false, false);
    QCOMPARE(dial()->minimum(), 0);
    QCOMPARE(dial()->maximum(), 4095);
}

void tst_AngleEditor::presetsJumpOnlyWithinTheLimits_data()
{
    QTest::addColumn<QString>("buttonName");
    QTest::addColumn<int>("shown");
    QTest::addColumn<bool>("pending");
    // The presets are 3073, 2049 and 1024, and the high limit is 3000. The ccw preset lies above
    // that limit, so the value stays at 2048 and no write is pending. The other two presets move
    // the value and leave a write pending.
    QTest::newRow("+90 beyond the maximum") << "ccwButton" << 2048 << false;
    QTest::newRow("0 within") << "centerButton" << 2049 << true;
    QTest::newRow("-90 within") << "cwButton" << 1024 << true;
}

void tst_AngleEditor::presetsJumpOnlyWithinTheLimits()
{
    QFETCH(QString, buttonName);
    QFETCH(int, shown);
    QFETCH(bool, pending);
    // The high limit of 3000 sits below the ccw preset set on the next line.
    m_page->setItem(&m_device, interval, m_item.get(), 0, 4095, 0, 3000, 360, 2, false, true);
    m_page->setPresetPositions(3073, 2049, 1024);
    button(m_page.get(), qPrintable(buttonName))->click();
    QCOMPARE(spin()->value(), shown);
    QCOMPARE(dial()->value(), shown);
    QCOMPARE(m_page->isWritePending(), pending);
}

void tst_AngleEditor::turningTheDialOfTheGoalWritesAndReportsTheGoal()
{
    m_page->setItem(&m_device, interval, m_item.get(), 0, 4095, 0, 4095, 360, 2, false, true);
    QStringList seen;
    connect(m_page.get(), &AngleEditor::writeData, this,
            [&](const kes::Item *, int v) { seen << QStringLiteral("write %1").arg(v); });
    QSignalSpy goals(m_page.get(), &AngleEditor::goalPosChanged);
    connect(m_page.get(), &AngleEditor::goalPosChanged, this,
            [&](int v) { seen << QStringLiteral("goal %1").arg(v); });
    // Two quarter turns on a 360-degree dial. The test only requires that the value grows past
    // 2048 and that the spin box follows the dial.
    dial()->rotateBy(90.0);
    dial()->rotateBy(90.0);
    QCOMPARE(spin()->value(), dial()->value());
    const int turned = dial()->value();
    QVERIFY(turned > 2048);
    // goalPosChanged arrives through the event loop after the turn, so the spy waits for it. The
    // list then shows the write coming before the goal report.
    QVERIFY(goals.wait());
    QCOMPARE(seen, (QStringList{QStringLiteral("write %1").arg(turned),
                                QStringLiteral("goal %1").arg(turned)}));
}

void tst_AngleEditor::refreshWaitsWhileTheDialIsHeldOrAWriteIsPending()
{
    m_page->setItem(&m_device, interval, m_item.get(), 0, 4095, 0, 4095, 360, 2, false, true);
    QSignalSpy writes(m_page.get(), &AngleEditor::writeData);
    // While the dial is held, a refresh value of 100 must not replace the shown 2048.
    dial()->setSliderDown(true);
    m_page->updateValue(100);
    QCOMPARE(spin()->value(), 2048);
    dial()->setSliderDown(false);

    // A step up to 2049 leaves a write pending. A refresh before that write goes out is ignored.
    // Once writeData has fired, the next refresh shows 100 on both the spin box and the dial.
    button(m_page.get(), "upButton")->click();
    m_page->updateValue(100);
    QCOMPARE(spin()->value(), 2049);
    QVERIFY(writes.wait());
    m_page->updateValue(100);
    QCOMPARE(spin()->value(), 100);
    QCOMPARE(dial()->value(), 100);
}

void tst_AngleEditor::readOnlyItemDisablesDialAndButtons()
{
    // The tenth argument marks the item read-only. The dial, the spin box and all five buttons are
    // expected to be disabled.
    m_page->setItem(&m_device, interval, m_item.get(), 0, 4095, 0, 4095, 360, 3, true, false);
    QVERIFY(!dial()->isEnabled());
    QVERIFY(!spin()->isEnabled());
    for (const char *name : {"ccwButton", "centerButton", "cwButton", "upButton", "downButton"})
        QVERIFY2(!button(m_page.get(), name)->isEnabled(), name);
}

void tst_AngleEditor::stepsStopAtTheEndsOfAMultiTurnRange_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("buttonName");
    // The value is written as a 64-bit literal converted to int, because 2147483648 does not fit
    // in an int before the minus sign is applied.
    QTest::newRow("down at the lowest int") << int(-2147483648LL) << "downButton";
    QTest::newRow("up at the highest int") << 2147483647 << "upButton";
}

void tst_AngleEditor::stepsStopAtTheEndsOfAMultiTurnRange()
{
    QFETCH(int, value);
    QFETCH(QString, buttonName);
    m_item->value = value;
    const int lowest = int(-2147483648LL);
    // The range spans the whole int range, so one step past either end would overflow. Each row
    // expects the shown value to stay where it was.
    m_page->setItem(&m_device, interval, m_item.get(), lowest, 2147483647, lowest, 2147483647, 360,
                    0, false, false);
    button(m_page.get(), qPrintable(buttonName))->click();
    QCOMPARE(spin()->value(), value);
}

QTEST_MAIN(tst_AngleEditor)
#include "tst_angleeditor.moc"
