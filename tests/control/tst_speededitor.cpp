// The speed page: magnitude and direction, the raw value it writes, direction clicks on live
// items, and step buttons that never reverse the direction.

#include "control/speededitor.h"
#include "editorrig.h"
#include "support/temphome.h"

#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QTest>

using namespace kestest;

namespace {
constexpr int interval = 20;
// The direction bit: a clockwise speed is written as its magnitude plus 1024, so CW 476 becomes
// 1500.
constexpr int direction = 1024;
} // namespace

class tst_SpeedEditor : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void rangeLeavesOutTheDirectionBit();
    void signedValueShowsDirectionAndMagnitude_data();
    void signedValueShowsDirectionAndMagnitude();
    void saveAddsTheDirectionBitForClockwise_data();
    void saveAddsTheDirectionBitForClockwise();
    void stepButtonsStepTheSignedValue_data();
    void stepButtonsStepTheSignedValue();
    void liveDirectionClickWritesAtOnce();
    void directionClickDuringAPendingWriteRidesWithIt();
    void sliderKeepsTheDirection();

private:
    // The helpers look widgets up by object name on each call because init builds a new page for
    // every test row.
    QSpinBox *spin() const { return m_page->findChild<QSpinBox *>("dataSpinBox"); }
    bool cw() const { return button(m_page.get(), "cwButton")->isChecked(); }
    bool ccw() const { return button(m_page.get(), "ccwButton")->isChecked(); }
    // Sets the signed value and hands the item to the page with the raw range 0 to 2047, live or
    // not.
    void show(int signedValue, bool live);

    TempHome m_home;
    kes::DeviceInfo m_device;
    std::unique_ptr<kes::Item> m_item;
    std::unique_ptr<SpeedEditor> m_page;
};

void tst_SpeedEditor::initTestCase()
{
    registerEditorTypes();
}

void tst_SpeedEditor::init()
{
    // Every row starts with a fresh device, item and page, so no direction or pending write
    // carries over.
    m_device = kes::DeviceInfo();
    ItemFields fields;
    fields.name = QStringLiteral("Moving Speed");
    fields.memory = 2;
    fields.direction = direction;
    fields.max = QStringLiteral("2047");
    m_item = makeItem(fields);
    m_page = std::make_unique<SpeedEditor>();
}

void tst_SpeedEditor::show(int signedValue, bool live)
{
    m_item->value = signedValue;
    m_page->setItem(&m_device, interval, m_item.get(), 0, 2047, false, live);
}

void tst_SpeedEditor::rangeLeavesOutTheDirectionBit()
{
    show(0, false);
    QCOMPARE(spin()->minimum(), 0);
    // The raw range 2047 without the direction bit 1024 leaves magnitudes 0 to 1023 for the spin
    // box and the slider.
    QCOMPARE(spin()->maximum(), 1023);
    QCOMPARE(m_page->findChild<QSlider *>("dataSlider")->maximum(), 1023);
    // a new item starts turning counter-clockwise
    QVERIFY(ccw() && !cw());
}

void tst_SpeedEditor::signedValueShowsDirectionAndMagnitude_data()
{
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("clockwise");
    QTest::addColumn<int>("magnitude");
    // A negative signed value means CW and a positive one CCW; zero keeps whichever direction
    // `before` set.
    QTest::newRow("negative is CW") << 0 << -476 << true << 476;
    QTest::newRow("positive is CCW") << -5 << 476 << false << 476;
    QTest::newRow("0 keeps CW") << -5 << 0 << true << 0;
    QTest::newRow("0 keeps CCW") << 5 << 0 << false << 0;
}

void tst_SpeedEditor::signedValueShowsDirectionAndMagnitude()
{
    QFETCH(int, before);
    QFETCH(int, value);
    QFETCH(bool, clockwise);
    QFETCH(int, magnitude);
    show(before, false);
    m_page->updateValue(value);
    QCOMPARE(cw(), clockwise);
    QCOMPARE(ccw(), !clockwise);
    QCOMPARE(spin()->value(), magnitude);
    QCOMPARE(m_page->findChild<QSlider *>("dataSlider")->value(), magnitude);
}

void tst_SpeedEditor::saveAddsTheDirectionBitForClockwise_data()
{
    QTest::addColumn<int>("itemDirection");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("written");
    // CW 476 is written as 476 + 1024 = 1500; an item with direction 0 writes the signed value as
    // it is.
    QTest::newRow("CW 476") << direction << -476 << 1500;
    QTest::newRow("CCW 476") << direction << 476 << 476;
    // a velocity held as a plain signed number has no direction bit to add
    QTest::newRow("signed item, CW 100") << 0 << -100 << -100;
    QTest::newRow("signed item, CCW 100") << 0 << 100 << 100;
}

void tst_SpeedEditor::saveAddsTheDirectionBitForClockwise()
{
    QFETCH(int, itemDirection);
    QFETCH(int, value);
    QFETCH(int, written);
    m_item->setDirection(itemDirection);
    m_item->value = value;
    // The maximum 1023 + itemDirection is 2047 for the direction item and 1023 for a plain signed
    // one.
    m_page->setItem(&m_device, interval, m_item.get(), -1023, 1023 + itemDirection, false, false);
    QSignalSpy writes(m_page.get(), &SpeedEditor::writeData);
    button(m_page.get(), "saveButton")->click();
    QCOMPARE(writes.count(), 1);
    QCOMPARE(writes.first().at(1).toInt(), written);
}

void tst_SpeedEditor::stepButtonsStepTheSignedValue_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("buttonName");
    QTest::addColumn<bool>("clockwise");
    QTest::addColumn<int>("magnitude");
    // up adds 1 to the signed value and down takes 1 away: CW -5 goes to -4 or -6, and CCW 0 down
    // gives -1, which is CW 1.
    QTest::newRow("CW 5 down is CW 6") << -5 << "downButton" << true << 6;
    QTest::newRow("CW 5 up is CW 4") << -5 << "upButton" << true << 4;
    QTest::newRow("CCW 5 down is CCW 4") << 5 << "downButton" << false << 4;
    QTest::newRow("CCW 5 up is CCW 6") << 5 << "upButton" << false << 6;
    QTest::newRow("CCW 0 down is CW 1") << 0 << "downButton" << true << 1;
    // Stepping up from CW 1 reaches 0, which keeps CW; the signed value is held within -1023 to
    // 1023.
    QTest::newRow("CW 1 up stops at CW 0") << -1 << "upButton" << true << 0;
    QTest::newRow("CW at the top stays there") << -1023 << "downButton" << true << 1023;
    QTest::newRow("CCW at the top stays there") << 1023 << "upButton" << false << 1023;
}

void tst_SpeedEditor::stepButtonsStepTheSignedValue()
{
    QFETCH(int, start);
    QFETCH(QString, buttonName);
    QFETCH(bool, clockwise);
    QFETCH(int, magnitude);
    show(start, false);
    button(m_page.get(), qPrintable(buttonName))->click();
    QCOMPARE(cw(), clockwise);
    QCOMPARE(ccw(), !clockwise);
    QCOMPARE(spin()->value(), magnitude);
}

void tst_SpeedEditor::liveDirectionClickWritesAtOnce()
{
    // On a live item each direction click writes at once: CCW 300 writes 300, and CW writes 300 +
    // 1024 = 1324.
    show(-300, true);
    QSignalSpy writes(m_page.get(), &SpeedEditor::writeData);
    button(m_page.get(), "ccwButton")->click();
    QCOMPARE(writes.count(), 1);
    QCOMPARE(writes.first().at(1).toInt(), 300);
    button(m_page.get(), "cwButton")->click();
    QCOMPARE(writes.count(), 2);
    QCOMPARE(writes.last().at(1).toInt(), 1324);
    // the checked button stays checked when clicked again
    button(m_page.get(), "cwButton")->click();
    QVERIFY(cw() && !ccw());
}

void tst_SpeedEditor::directionClickDuringAPendingWriteRidesWithIt()
{
    show(-300, true);
    QSignalSpy writes(m_page.get(), &SpeedEditor::writeData);
    // On a live item the step button starts a pending write instead of writing at once.
    button(m_page.get(), "upButton")->click();
    QVERIFY(m_page->isWritePending());
    // A direction click during the pending write emits nothing itself; the single later write
    // carries both changes: -300 up is -299, and CCW makes it 299.
    button(m_page.get(), "ccwButton")->click();
    QCOMPARE(writes.count(), 0);
    QVERIFY(writes.wait());
    QCOMPARE(writes.count(), 1);
    QCOMPARE(writes.first().at(1).toInt(), 299);
}

void tst_SpeedEditor::sliderKeepsTheDirection()
{
    show(-300, false);
    // The slider sets only the magnitude; the CW direction stays.
    m_page->findChild<QSlider *>("dataSlider")->setValue(700);
    QCOMPARE(spin()->value(), 700);
    QVERIFY(cw());
}

QTEST_MAIN(tst_SpeedEditor)
#include "tst_speededitor.moc"
