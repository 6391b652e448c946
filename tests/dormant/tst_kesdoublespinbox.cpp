/*
 * Tests a QDoubleSpinBox subclass that clamps typed numbers. Each numeric case checks three
 * things: the validate state, what fixup turns the text into, and what the box shows and holds
 * after spinboxanswers::enter types the text. Texts that are not plain numbers are checked against
 * a QDoubleSpinBox set up the same way, so on those the subclass must answer exactly as the plain
 * box does.
 */
#include "dormant/kesdoublespinbox.h"

#include "spinboxanswers.h"

#include <QSignalSpy>
#include <QTest>

// The decimal clamping spin box: out-of-range numbers stand while editing and end at the
// nearest bound, written with the box's decimals and a "." point.
class tst_KesDoubleSpinBox : public QObject
{
    Q_OBJECT
private slots:
    void enteredNumberEndsClampedWithTheBoxsDecimals_data();
    void enteredNumberEndsClampedWithTheBoxsDecimals();
    void textsThatAreNotNumbersGetThePlainSpinBoxAnswers_data();
    void textsThatAreNotNumbersGetThePlainSpinBoxAnswers();
};

void tst_KesDoubleSpinBox::enteredNumberEndsClampedWithTheBoxsDecimals_data()
{
    QTest::addColumn<int>("decimals");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<QString>("entered");
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<double>("value");
    // The state column is an int, so the validator states are stored as ints and compared after
    // casting validate's result.
    const int intermediate = QValidator::Intermediate;
    const int acceptable = QValidator::Acceptable;
    // "3" in 0..1 with two decimals is Intermediate, so editing may go on; fixup clamps it to the
    // maximum and writes it with two decimals, giving "1.00".
    QTest::newRow("3 in 0..1") << 2 << 1.0 << "3" << intermediate << "1.00" << 1.0;
    QTest::newRow("2.5 in 0..1") << 2 << 1.0 << "2.5" << intermediate << "1.00" << 1.0;
    QTest::newRow("-0.5 in 0..1") << 2 << 1.0 << "-0.5" << intermediate << "0.00" << 0.0;
    QTest::newRow("0.5 as typed") << 2 << 1.0 << "0.5" << acceptable << "0.50" << 0.5;
    QTest::newRow("at the bound") << 2 << 1.0 << "1" << acceptable << "1.00" << 1.0;
    QTest::newRow("12 in 0..10, no decimals") << 0 << 10.0 << "12" << intermediate << "10" << 10.0;
}

void tst_KesDoubleSpinBox::enteredNumberEndsClampedWithTheBoxsDecimals()
{
    QFETCH(int, decimals);
    QFETCH(double, maximum);
    QFETCH(QString, entered);
    QFETCH(int, state);
    QFETCH(QString, shown);
    QFETCH(double, value);
    KesDoubleSpinBox box;
    // The C locale makes the decimal point "." on any machine, matching the expected texts.
    box.setLocale(QLocale::c());
    box.setDecimals(decimals);
    box.setRange(0.0, maximum);
    // Starting at a quarter of the maximum, away from both bounds, tells a clamped result apart
    // from the value the box already held.
    box.setValue(maximum / 4);
    QString text = entered;
    int pos = text.size();
    QCOMPARE(int(box.validate(text, pos)), state);
    // Only texts that validate does not accept go through fixup; acceptable ones such as "0.5" are
    // formatted by the box on entry, becoming "0.50".
    if (state != QValidator::Acceptable) {
        box.fixup(text);
        QCOMPARE(text, shown);
    }
    spinboxanswers::enter(box, entered);
    QCOMPARE(box.text(), shown);
    QCOMPARE(box.value(), value);
}

void tst_KesDoubleSpinBox::textsThatAreNotNumbersGetThePlainSpinBoxAnswers_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("letters") << ""
                             << "x1";
    QTest::newRow("suffix, out of range") << " %"
                                          << "3 %";
}

void tst_KesDoubleSpinBox::textsThatAreNotNumbersGetThePlainSpinBoxAnswers()
{
    QFETCH(QString, suffix);
    QFETCH(QString, text);
    KesDoubleSpinBox box;
    QDoubleSpinBox plain;
    // Both boxes get the same locale, range, value and suffix, so any difference in their answers
    // comes from the subclass.
    for (QDoubleSpinBox *b : {static_cast<QDoubleSpinBox *>(&box), &plain}) {
        b->setLocale(QLocale::c());
        b->setRange(0.0, 1.0);
        b->setValue(0.25);
        b->setSuffix(suffix);
    }
    spinboxanswers::compareWithPlain<QDoubleSpinBox>(box, plain, text);
}

QTEST_MAIN(tst_KesDoubleSpinBox)
#include "tst_kesdoublespinbox.moc"
