#pragma once

#include <QSpinBox>

// An integer spin box that lets the user type a number outside its range and pulls it back to
// the nearest bound when editing ends, where a plain spin box refuses the keystrokes. Texts
// that are not plain numbers in the display base (empty, prefix or suffix set) get the plain
// spin box's behaviour.
class KesSpinBox : public QSpinBox
{
    Q_OBJECT

public:
    explicit KesSpinBox(QWidget *parent = nullptr);

    QValidator::State validate(QString &input, int &pos) const override;
    void fixup(QString &input) const override;
};
