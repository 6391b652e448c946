#pragma once

#include <QDoubleSpinBox>

// The decimal twin of KesSpinBox: an out-of-range number may be typed and is pulled back to
// the nearest bound, written with the box's number of decimals, when editing ends.
class KesDoubleSpinBox : public QDoubleSpinBox
{
    Q_OBJECT

public:
    explicit KesDoubleSpinBox(QWidget *parent = nullptr);

    QValidator::State validate(QString &input, int &pos) const override;
    void fixup(QString &input) const override;
};
