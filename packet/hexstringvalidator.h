#pragma once

#include <QValidator>

// Keeps a line edit's text as upper-case hexadecimal byte pairs separated by single spaces
// while the user types or pastes, and keeps the cursor behind the digit just typed.
class HexStringValidator : public QValidator
{
    Q_OBJECT
public:
    explicit HexStringValidator(QObject *parent = nullptr);

    State validate(QString &input, int &pos) const override;
    void fixup(QString &input) const override;
};
