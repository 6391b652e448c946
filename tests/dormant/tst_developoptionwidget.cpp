// The develop page: communication timings and the graph's Y-axis marker, written whole on
// every change and never while the page is built.
#include "devmodel/options.h"
#include "dormant/developoptionwidget.h"
#include "support/modalanswerer.h"

#include <QColorDialog>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>

// Each private slot runs as one QtTest function, and each works on its own Options record, so no
// state passes between them.
class tst_DevelopOptionWidget : public QObject
{
    Q_OBJECT

private slots:
    void defaultRecordIsShownAndLeftUnchanged();
    void oneChangeWritesAllSixSettings();
    void controlsKeepToTheirRanges_data();
    void controlsKeepToTheirRanges();
    void markerValueIsRoundedToTwoDecimalsAtTheNextChange();
    void chosenColourIsWrittenAtOnceAndCancelWritesNothing();

private:
    // A default record whose only change is the marker colour "#868482". Every test starts here,
    // so that colour is the one expected on the button and in the colour dialog.
    static kes::Options startRecord()
    {
        kes::Options options; // what the loader puts in at every start
        options.graph.markerColor = QColor("#868482");
        return options;
    }
};

void tst_DevelopOptionWidget::defaultRecordIsShownAndLeftUnchanged()
{
    kes::Options options = startRecord();
    // A copy taken before the page exists. The == check at the end proves that building the page
    // and loading its controls writes nothing back.
    const kes::Options before = options;
    DevelopOptionWidget page(&options);
    QCOMPARE(page.findChild<QSpinBox *>("readIntervalSpin")->value(), 100);
    QCOMPARE(page.findChild<QSpinBox *>("writeIntervalSpin")->value(), 100);
    QCOMPARE(page.findChild<QSpinBox *>("networkDelaySpin")->value(), 0);
    QCOMPARE(page.findChild<QPushButton *>("colorButton")->styleSheet(),
             QStringLiteral("background: #868482"));
    // Both marker spins show two decimals, so a zero width and a zero value read "0.00".
    QCOMPARE(page.findChild<QDoubleSpinBox *>("widthSpin")->text(), QStringLiteral("0.00"));
    QCOMPARE(page.findChild<QDoubleSpinBox *>("valueSpin")->text(), QStringLiteral("0.00"));
    QVERIFY(options == before);
}

void tst_DevelopOptionWidget::oneChangeWritesAllSixSettings()
{
    kes::Options options = startRecord();
    // The aggregate fills read interval, write interval and network delay in that order, as the
    // checks further down confirm.
    options.develop = {250, 300, 0};
    options.graph.markerWidth = 1.5;
    options.graph.markerValue = -20.25;
    DevelopOptionWidget page(&options);
    // Someone else changes the record behind the page; the page's next write restores it.
    options.develop = {1, 1, 1};
    options.graph.markerColor = Qt::black;
    options.graph.markerWidth = 9;
    options.graph.markerValue = 9;
    // Only the delay changes, to 40, yet all six fields are written from the controls. The other
    // five therefore go back to what the page was built with (250, 300, "#868482", 1.5, -20.25),
    // not the values set just above.
    page.findChild<QSpinBox *>("networkDelaySpin")->setValue(40);
    QCOMPARE(options.develop.readInterval, 250);
    QCOMPARE(options.develop.writeInterval, 300);
    QCOMPARE(options.develop.networkDelay, 40);
    QCOMPARE(options.graph.markerColor, QColor("#868482"));
    QCOMPARE(options.graph.markerWidth, 1.5);
    QCOMPARE(options.graph.markerValue, -20.25);
}

// One row per control: its object name and expected minimum and maximum. They are held as doubles
// so that integer and decimal spins share the columns.
void tst_DevelopOptionWidget::controlsKeepToTheirRanges_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("maximum");
    QTest::newRow("read interval") << "readIntervalSpin" << 1.0 << 60000.0;
    QTest::newRow("write interval") << "writeIntervalSpin" << 1.0 << 60000.0;
    QTest::newRow("network delay") << "networkDelaySpin" << 0.0 << 60000.0;
    QTest::newRow("width") << "widthSpin" << 0.0 << 99.99;
    QTest::newRow("value") << "valueSpin" << -9999999999.0 << 9999999999.0;
}

void tst_DevelopOptionWidget::controlsKeepToTheirRanges()
{
    QFETCH(QString, name);
    QFETCH(double, minimum);
    QFETCH(double, maximum);
    kes::Options options = startRecord();
    DevelopOptionWidget page(&options);
    auto *spin = page.findChild<QAbstractSpinBox *>(name);
    QVERIFY(spin);
    // Integer spins are pushed to -100000, below every minimum here, and must clamp to it. For
    // example, the read interval ends at 1 and the network delay at 0.
    if (auto *integer = qobject_cast<QSpinBox *>(spin)) {
        QCOMPARE(double(integer->minimum()), minimum);
        QCOMPARE(double(integer->maximum()), maximum);
        integer->setValue(-100000);
        QCOMPARE(double(integer->value()), minimum);
    } else {
        // Decimal spins are pushed to 1e12, above both maxima, and must clamp. For example,
        // widthSpin ends at 99.99 and valueSpin at 9999999999.
        auto *decimal = qobject_cast<QDoubleSpinBox *>(spin);
        QCOMPARE(decimal->minimum(), minimum);
        QCOMPARE(decimal->maximum(), maximum);
        decimal->setValue(1e12);
        QCOMPARE(decimal->value(), maximum);
    }
}

void tst_DevelopOptionWidget::markerValueIsRoundedToTwoDecimalsAtTheNextChange()
{
    kes::Options options = startRecord();
    options.graph.markerValue = 12345.678;
    DevelopOptionWidget page(&options);
    // The spin shows 12345.678 rounded to two decimals, while the record still holds the unrounded
    // value because building the page writes nothing.
    QCOMPARE(page.findChild<QDoubleSpinBox *>("valueSpin")->text(), QStringLiteral("12345.68"));
    QCOMPARE(options.graph.markerValue, 12345.678);
    // Any change writes every setting from the controls. The marker value then becomes the spin's
    // rounded 12345.68, though only the read interval was touched.
    page.findChild<QSpinBox *>("readIntervalSpin")->setValue(99);
    QCOMPARE(options.graph.markerValue, 12345.68);
}

void tst_DevelopOptionWidget::chosenColourIsWrittenAtOnceAndCancelWritesNothing()
{
    kes::Options options = startRecord();
    DevelopOptionWidget page(&options);
    // Picks the answer to the next colour dialog: the first click cancels, and the second, after
    // this flag is set, accepts.
    bool accept = false;
    QColor offered;
    // The callback receives each modal widget; anything that is not a QColorDialog is left alone.
    kestest::ModalAnswerer answerer([&](QWidget *modal) {
        auto *dialog = qobject_cast<QColorDialog *>(modal);
        if (!dialog)
            return;
        // Records the colour the dialog opens with, which must be the record's marker colour.
        offered = dialog->currentColor();
        if (accept) {
            dialog->setCurrentColor(QColor("#123456"));
            dialog->accept();
        } else {
            dialog->reject();
        }
    });
    auto *button = page.findChild<QPushButton *>("colorButton");
    const kes::Options before = options;
    button->click();
    QCOMPARE(offered, QColor("#868482"));
    // Cancelling leaves the whole record as it was, not just the colour.
    QVERIFY(options == before);
    accept = true;
    button->click();
    QCOMPARE(options.graph.markerColor, QColor("#123456"));
    // The button's background follows the accepted colour at once, with no other control changing.
    QCOMPARE(button->styleSheet(), QStringLiteral("background: #123456"));
}

QTEST_MAIN(tst_DevelopOptionWidget)
#include "tst_developoptionwidget.moc"
