#pragma once

#include <QAbstractSpinBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

// Shared steps of the clamping spin box tests, which judge the integer and the decimal box alike.
namespace spinboxanswers {

// the whole text replaced at once, as a paste does, then editing ended with Enter
inline void enter(QAbstractSpinBox &box, const QString &text)
{
    QLineEdit *edit = box.findChild<QLineEdit *>();
    edit->selectAll();
    edit->insert(text);
    QTest::keyClick(&box, Qt::Key_Enter);
}

// A clamping box and a plain box set up alike answer `text` the same: its validation, its
// fix-up and the value once it is entered.
template <typename SpinBox> void compareWithPlain(SpinBox &box, SpinBox &plain, const QString &text)
{
    QString t1 = text;
    QString t2 = text;
    int p1 = text.size();
    int p2 = text.size();
    // through the base, where both operations are public
    const QAbstractSpinBox &clamping = box;
    const QAbstractSpinBox &base = plain;
    QCOMPARE(clamping.validate(t1, p1), base.validate(t2, p2));
    clamping.fixup(t1);
    base.fixup(t2);
    QCOMPARE(t1, t2);
    enter(box, text);
    enter(plain, text);
    QCOMPARE(box.value(), plain.value());
}

} // namespace spinboxanswers
