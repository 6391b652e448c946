// The number page: slider scale, step buttons, the items that route elsewhere, live writes and
// the refresh guard.

#include "control/gaugeeditor.h"
#include "editorrig.h"
#include "support/temphome.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QTest>

using namespace kestest;

namespace {
// Passed unchanged as the second argument of every GaugeEditor::setItem call in this file.
constexpr int interval = 20;
}

// Fresh device, item and page before every test and data row; the item starts at value 10, which
// the step and refresh tests count from.
class tst_GaugeEditor : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void rangesBeyondAThousandMillionHalveTheSlider_data();
    void rangesBeyondAThousandMillionHalveTheSlider();
    void sliderMovesInScaleStepsAndButtonsByOne();
    void stepButtonAtTheLimitNeitherMovesNorWrites_data();
    void stepButtonAtTheLimitNeitherMovesNorWrites();
    void saveGoesWhereTheItemNameSays_data();
    void saveGoesWhereTheItemNameSays();
    void burstOfLiveChangesWritesOnceWithTheLastValue();
    void refreshWaitsWhileTheUserHoldsOrAWriteIsPending_data();
    void refreshWaitsWhileTheUserHoldsOrAWriteIsPending();
    void enterInTheSpinBoxWritesButLeavingItDoesNot();
    void languageChangePutsThePlaceholdersBackIntoTheLimitLabels();

private:
    // Both are found by object name, so the tests drive the same spin box and slider the page
    // itself uses.
    QSpinBox *spin() const { return m_page->findChild<QSpinBox *>("dataSpinBox"); }
    QSlider *slider() const { return m_page->findChild<QSlider *>("dataSlider"); }

    TempHome m_home;
    kes::DeviceInfo m_device;
    std::unique_ptr<kes::Item> m_item;
    std::unique_ptr<GaugeEditor> m_page;
};

void tst_GaugeEditor::initTestCase()
{
    registerEditorTypes();
}

void tst_GaugeEditor::init()
{
    m_device = kes::DeviceInfo();
    ItemFields fields;
    fields.value = 10;
    fields.memory = 2;
    m_item = makeItem(fields);
    m_page = std::make_unique<GaugeEditor>();
}

// The slider halves its range once a limit lies beyond plus or minus a thousand million:
// 2147483647 / 2 = 1073741823 and -1000000001 / 2 = -500000000 with the fraction dropped, while
// exactly ±1000000000 keeps scale 1.
void tst_GaugeEditor::rangesBeyondAThousandMillionHalveTheSlider_data()
{
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("scale");
    QTest::addColumn<int>("sliderMinimum");
    QTest::addColumn<int>("sliderMaximum");
    QTest::newRow("whole positive range") << 0 << 2147483647 << 2 << 0 << 1073741823;
    // 2147483648 does not fit an int, so the lowest int is written as a long long and cast.
    QTest::newRow("whole negative range") << int(-2147483648LL) << 0 << 2 << -1073741824 << 0;
    QTest::newRow("just beyond below") << -1000000001 << 0 << 2 << -500000000 << 0;
    QTest::newRow("exactly a thousand million")
        << -1000000000 << 1000000000 << 1 << -1000000000 << 1000000000;
    QTest::newRow("position range") << 0 << 4095 << 1 << 0 << 4095;
}

void tst_GaugeEditor::rangesBeyondAThousandMillionHalveTheSlider()
{
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(int, scale);
    QFETCH(int, sliderMinimum);
    QFETCH(int, sliderMaximum);
    // Only the slider is scaled; the spin box range and the min and max labels keep the raw
    // limits.
    m_page->setItem(&m_device, interval, m_item.get(), minimum, maximum, false, false);
    QCOMPARE(m_page->sliderScale(), scale);
    QCOMPARE(slider()->minimum(), sliderMinimum);
    QCOMPARE(slider()->maximum(), sliderMaximum);
    QCOMPARE(spin()->minimum(), minimum);
    QCOMPARE(spin()->maximum(), maximum);
    QCOMPARE(m_page->findChild<QLabel *>("min")->text(), QString::number(minimum));
    QCOMPARE(m_page->findChild<QLabel *>("max")->text(), QString::number(maximum));
}

void tst_GaugeEditor::sliderMovesInScaleStepsAndButtonsByOne()
{
    m_page->setItem(&m_device, interval, m_item.get(), 0, 2147483647, false, false);
    // With scale 2 one slider step is two units of the value, 10 to 12 to 14, while the up and
    // down buttons move by exactly one: 14 to 15, then down twice to 13.
    slider()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    QCOMPARE(spin()->value(), 12);
    slider()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    QCOMPARE(spin()->value(), 14);
    button(m_page.get(), "upButton")->click();
    QCOMPARE(spin()->value(), 15);
    button(m_page.get(), "downButton")->click();
    button(m_page.get(), "downButton")->click();
    QCOMPARE(spin()->value(), 13);
}

void tst_GaugeEditor::stepButtonAtTheLimitNeitherMovesNorWrites_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("buttonName");
    QTest::newRow("up at the maximum") << 100 << "upButton";
    QTest::newRow("down at the minimum") << -5 << "downButton";
}

// The range is -5 to 100 and the value sits on a limit; on a live page the click must leave the
// value alone and start no pending write.
void tst_GaugeEditor::stepButtonAtTheLimitNeitherMovesNorWrites()
{
    QFETCH(int, value);
    QFETCH(QString, buttonName);
    m_item->value = value;
    m_page->setItem(&m_device, interval, m_item.get(), -5, 100, false, true);
    button(m_page.get(), qPrintable(buttonName))->click();
    QCOMPARE(spin()->value(), value);
    QVERIFY(!m_page->isWritePending());
}

void tst_GaugeEditor::saveGoesWhereTheItemNameSays_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("signals_");
    // "Local Port" sends only the port signal and no writeData; "Goal Position" writes first and
    // then reports the goal; any other name only writes. Comparing the lists also checks that
    // order.
    QTest::newRow("bridge port") << "Local Port" << QStringList{"port 10"};
    QTest::newRow("goal position") << "Goal Position" << QStringList{"write 10", "goal 10"};
    QTest::newRow("any other item") << "Profile Velocity" << QStringList{"write 10"};
}

void tst_GaugeEditor::saveGoesWhereTheItemNameSays()
{
    QFETCH(QString, name);
    QFETCH(QStringList, signals_);
    m_item->name = name;
    m_page->setItem(&m_device, interval, m_item.get(), 0, 100, false, false);
    QStringList seen;
    // Each handler appends as its signal is emitted, so seen records the order of emission.
    connect(m_page.get(), &GaugeEditor::writeData, this, [&](const kes::Item *item, int v) {
        QCOMPARE(item, m_item.get());
        seen << QStringLiteral("write %1").arg(v);
    });
    connect(m_page.get(), &GaugeEditor::goalPosChanged, this,
            [&](int v) { seen << QStringLiteral("goal %1").arg(v); });
    connect(m_page.get(), &GaugeEditor::vantrel_changePort, this,
            [&](int v) { seen << QStringLiteral("port %1").arg(v); });
    button(m_page.get(), "saveButton")->click();
    QCOMPARE(seen, signals_);
}

void tst_GaugeEditor::burstOfLiveChangesWritesOnceWithTheLastValue()
{
    // Ten slider values are set while the slider is held down on a live page; one write follows
    // the release with the last value, 200, and it arrives later, so the test waits on the spy.
    m_page->setItem(&m_device, interval, m_item.get(), 0, 1000, false, true);
    QSignalSpy writes(m_page.get(), &GaugeEditor::writeData);
    slider()->setSliderDown(true);
    for (int v = 20; v <= 200; v += 20)
        slider()->setValue(v);
    slider()->setSliderDown(false);
    QVERIFY(m_page->isWritePending());
    QVERIFY(writes.wait());
    QCOMPARE(writes.count(), 1);
    QCOMPARE(writes.first().at(1).toInt(), 200);
    // the next change starts the next write
    button(m_page.get(), "upButton")->click();
    // The up button moves 200 to 201, and that second write also needs its own wait.
    QVERIFY(writes.wait());
    QCOMPARE(writes.count(), 2);
    QCOMPARE(writes.last().at(1).toInt(), 201);
}

void tst_GaugeEditor::refreshWaitsWhileTheUserHoldsOrAWriteIsPending_data()
{
    QTest::addColumn<QString>("hold");
    QTest::newRow("slider dragged") << "slider";
    QTest::newRow("up button held") << "upButton";
    QTest::newRow("down button held") << "downButton";
    QTest::newRow("live write pending") << "pending";
}

// A held slider keeps the user's 50, a pending write keeps the clicked 11, and a held step button
// keeps the starting 10 against the refresh to 500. Once the hold ends and any pending write has
// gone out, the same updateValue(500) reaches both spin box and slider, since the scale is 1 for 0
// to 1000.
void tst_GaugeEditor::refreshWaitsWhileTheUserHoldsOrAWriteIsPending()
{
    QFETCH(QString, hold);
    m_page->setItem(&m_device, interval, m_item.get(), 0, 1000, false, true);
    QSignalSpy writes(m_page.get(), &GaugeEditor::writeData);
    if (hold == QLatin1String("slider")) {
        slider()->setSliderDown(true);
        slider()->setValue(50);
        m_page->updateValue(500);
        QCOMPARE(spin()->value(), 50);
        slider()->setSliderDown(false);
    } else if (hold == QLatin1String("pending")) {
        button(m_page.get(), "upButton")->click();
        m_page->updateValue(500);
        QCOMPARE(spin()->value(), 11);
    } else {
        // button hands back a more general pointer; setDown needs the QPushButton.
        auto *held = qobject_cast<QPushButton *>(button(m_page.get(), qPrintable(hold)));
        held->setDown(true);
        m_page->updateValue(500);
        QCOMPARE(spin()->value(), 10);
        held->setDown(false);
    }
    if (m_page->isWritePending())
        QVERIFY(writes.wait());
    m_page->updateValue(500);
    QCOMPARE(spin()->value(), 500);
    QCOMPARE(slider()->value(), 500);
}

void tst_GaugeEditor::enterInTheSpinBoxWritesButLeavingItDoesNot()
{
    // Shown and active so focus and key events behave as for a user.
    m_page->show();
    m_page->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_page.get()));
    m_page->setItem(&m_device, interval, m_item.get(), 0, 1000, false, true);
    // setItem leaves the keyboard focus in the spin box, so the typed digits go there.
    QVERIFY(spin()->hasFocus());
    QSignalSpy writes(m_page.get(), &GaugeEditor::writeData);
    QTest::keyClicks(spin(), QStringLiteral("321"));
    // Return commits 321 to the slider and starts a live write.
    QTest::keyClick(spin(), Qt::Key_Return);
    QCOMPARE(slider()->value(), 321);
    QVERIFY(writes.wait());
    QCOMPARE(writes.last().at(1).toInt(), 321);

    spin()->selectAll();
    QTest::keyClicks(spin(), QStringLiteral("77"));
    // Typing 77 and then moving focus away commits nothing: no write is pending and the slider
    // keeps 321.
    button(m_page.get(), "saveButton")->setFocus();
    QVERIFY(!m_page->isWritePending());
    QCOMPARE(slider()->value(), 321);
}

// A LanguageChange event makes the page retranslate, and the test expects the limit labels to show
// the "Min" and "Max" texts again instead of the numbers set by setItem.
void tst_GaugeEditor::languageChangePutsThePlaceholdersBackIntoTheLimitLabels()
{
    m_page->setItem(&m_device, interval, m_item.get(), 0, 1000, false, false);
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(m_page.get(), &change);
    QCOMPARE(m_page->findChild<QLabel *>("min")->text(), QStringLiteral("Min"));
    QCOMPARE(m_page->findChild<QLabel *>("max")->text(), QStringLiteral("Max"));
    QCOMPARE(button(m_page.get(), "saveButton")->text(), QStringLiteral("Save"));
}

QTEST_MAIN(tst_GaugeEditor)
#include "tst_gaugeeditor.moc"
