#include "dormant/kesdoublespinbox.h"

#include <algorithm>

KesDoubleSpinBox::KesDoubleSpinBox(QWidget *parent)
    : QDoubleSpinBox(parent)
{
}

// QString::toDouble reads with C-locale rules: "." as the decimal point, no group separators.
QValidator::State KesDoubleSpinBox::validate(QString &input, int &pos) const
{
    bool ok = false;
    const double number = input.toDouble(&ok);
    if (!ok)
        return QDoubleSpinBox::validate(input, pos);
    // written so that a not-a-number text ("nan") falls to Intermediate
    if (number >= minimum() && number <= maximum())
        return QValidator::Acceptable;
    return QValidator::Intermediate;
}

void KesDoubleSpinBox::fixup(QString &input) const
{
    bool ok = false;
    double number = input.toDouble(&ok);
    if (!ok) {
        QDoubleSpinBox::fixup(input);
        return;
    }
    if (number > maximum())
        number = maximum();
    if (number < minimum())
        number = minimum();
    // "%.<decimals>f": exactly that many digits after a "." point, no group separators
    input = QString::asprintf("%.*f", decimals(), number);
}
