#include "dormant/kesspinbox.h"

#include <algorithm>

KesSpinBox::KesSpinBox(QWidget *parent)
    : QSpinBox(parent)
{
}

// QString::toLongLong reads C-locale digits of any base up to 36 without group separators;
// 64 bits hold every out-of-range number a 32-bit spin box can be typed into sensibly.
QValidator::State KesSpinBox::validate(QString &input, int &pos) const
{
    bool ok = false;
    const qlonglong number = input.toLongLong(&ok, displayIntegerBase());
    if (!ok)
        return QSpinBox::validate(input, pos);
    if (number < minimum() || number > maximum())
        return QValidator::Intermediate;
    return QValidator::Acceptable;
}

void KesSpinBox::fixup(QString &input) const
{
    bool ok = false;
    qlonglong number = input.toLongLong(&ok, displayIntegerBase());
    if (!ok) {
        QSpinBox::fixup(input);
        return;
    }
    number = std::max<qlonglong>(std::min<qlonglong>(number, maximum()), minimum());
    input = QString::number(number, displayIntegerBase());
}
