#pragma once

#include <QLineEdit>

// A line edit that captures one key combination: a key press shows the key with its Control,
// Alt and Meta modifiers in the platform's native text (Shift is left out, so Shift+F1 records
// "F1") and announces it. Nothing can be typed into it; a modifier pressed alone records
// nothing.
class KesShortcutEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit KesShortcutEdit(QWidget *parent = nullptr);

signals:
    void keyChanged(QString key);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
