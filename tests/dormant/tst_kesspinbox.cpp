/*
 * Tests KesSpinBox against its range: validate's answer for plain numbers in base 10 and 16, the
 * text and value left after fixup and after entering a number, and, for texts that are not plain
 * numbers, the same answers a QSpinBox gives. Entering text and comparing with the plain box go
 * through the spinboxanswers helpers.
 */
#include "dormant/kesspinbox.h"

#include "spinboxanswers.h"

#include <QSignalSpy>
#include <QTest>

// The integer clamping spin box: a number outside the range may stand while editing and is
// pulled to the nearest bound when editing ends; texts that are not plain numbers in the
// display base are the plain spin box's business.
class tst_KesSpinBox : public QObject
{
    Q_OBJECT
private slots:
    void numbersAreJudgedAgainstTheRange_data();
    void numbersAreJudgedAgainstTheRange();
    void enteredNumberEndsClampedToTheNearestBound_data();
    void enteredNumberEndsClampedToTheNearestBound();
    void textsThatAreNotNumbersGetThePlainSpinBoxAnswers_data();
    void textsThatAreNotNumbersGetThePlainSpinBoxAnswers();
};

void tst_KesSpinBox::numbersAreJudgedAgainstTheRange_data()
{
    QTest::addColumn<int>("base");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("state");
    // The column holds ints, so the enum states are stored as ints.
    const int intermediate = QValidator::Intermediate;
    const int acceptable = QValidator::Acceptable;
    QTest::newRow("above the range") << 10 << "250" << intermediate;
    QTest::newRow("below the range") << 10 << "-5" << intermediate;
    QTest::newRow("inside") << 10 << "42" << acceptable;
    QTest::newRow("at the upper bound") << 10 << "100" << acceptable;
    QTest::newRow("at the lower bound") << 10 << "0" << acceptable;
    QTest::newRow("hexadecimal above") << 16 << "1ff" << intermediate;
    QTest::newRow("hexadecimal inside") << 16 << "ff" << acceptable;
}

void tst_KesSpinBox::numbersAreJudgedAgainstTheRange()
{
    QFETCH(int, base);
    QFETCH(QString, text);
    QFETCH(int, state);
    KesSpinBox box;
    box.setDisplayIntegerBase(base);
    // Hexadecimal rows use 0..255, so "ff" is exactly the upper bound and "1ff" (511) lies above
    // it.
    box.setRange(0, base == 16 ? 255 : 100);
    // The cursor sits at the end of the text, as after typing it.
    int pos = text.size();
    QCOMPARE(int(box.validate(text, pos)), state);
}

void tst_KesSpinBox::enteredNumberEndsClampedToTheNearestBound_data()
{
    QTest::addColumn<int>("base");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<QString>("entered");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("value");
    QTest::newRow("250 in 0..100") << 10 << 0 << 100 << "250"
                                   << "100" << 100;
    QTest::newRow("-5 in 0..100") << 10 << 0 << 100 << "-5"
                                  << "0" << 0;
    QTest::newRow("42 taken as typed") << 10 << 0 << 100 << "42"
                                       << "42" << 42;
    QTest::newRow("1ff in 0..ff") << 16 << 0 << 255 << "1ff"
                                  << "ff" << 255;
    QTest::newRow("-300 in -100..100") << 10 << -100 << 100 << "-300"
                                       << "-100" << -100;
}

void tst_KesSpinBox::enteredNumberEndsClampedToTheNearestBound()
{
    QFETCH(int, base);
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(QString, entered);
    QFETCH(QString, shown);
    QFETCH(int, value);
    KesSpinBox box;
    box.setDisplayIntegerBase(base);
    box.setRange(minimum, maximum);
    // Starts midway plus one (51, 128 or 1), which no row expects, so a box that ignored the entry
    // would fail.
    box.setValue((minimum + maximum) / 2 + 1);
    QString fixed = entered;
    // fixup is checked on its own before the same text is entered through the widget.
    box.fixup(fixed);
    QCOMPARE(fixed, shown);
    spinboxanswers::enter(box, entered);
    QCOMPARE(box.text(), shown);
    QCOMPARE(box.value(), value);
}

void tst_KesSpinBox::textsThatAreNotNumbersGetThePlainSpinBoxAnswers_data()
{
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << ""
                           << ""
                           << "";
    QTest::newRow("letters") << ""
                             << ""
                             << "abc";
    QTest::newRow("suffix, out of range") << ""
                                          << " mm"
                                          << "250 mm";
    QTest::newRow("prefix, inside") << "$"
                                    << ""
                                    << "$42";
    QTest::newRow("group separator") << ""
                                     << ""
                                     << "1,000";
}

void tst_KesSpinBox::textsThatAreNotNumbersGetThePlainSpinBoxAnswers()
{
    QFETCH(QString, prefix);
    QFETCH(QString, suffix);
    QFETCH(QString, text);
    KesSpinBox box;
    QSpinBox plain;
    // Both boxes get the same C locale, range, value and affixes, so any difference in answers
    // comes from KesSpinBox itself; in the C locale "1,000" has a group separator.
    for (QSpinBox *b : {static_cast<QSpinBox *>(&box), &plain}) {
        b->setLocale(QLocale::c());
        b->setRange(0, 100);
        b->setValue(7);
        b->setPrefix(prefix);
        b->setSuffix(suffix);
    }
    spinboxanswers::compareWithPlain<QSpinBox>(box, plain, text);
}

QTEST_MAIN(tst_KesSpinBox)
#include "tst_kesspinbox.moc"
