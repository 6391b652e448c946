#pragma once

#include <QPushButton>

class QTimer;

// A push button with a red count badge at its right end. The status bar shows one per
// protocol 2.0 error name; blink() lights it (its checked state) for one second.
class ErrorButton : public QPushButton
{
    Q_OBJECT
    Q_PROPERTY(int count READ count WRITE setCount)

public:
    explicit ErrorButton(const QString &text, QWidget *parent = nullptr);

    int count() const { return m_count; }
    void setCount(int count);

    // checked for 1000 ms; a second call restarts the second
    void blink();

    // what the badge shows and where, for a button of the given size (empty rect: no badge)
    static QString badgeText(int count);
    static QRect badgeRect(const QSize &buttonSize, int count);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_count = 0;
    QTimer *m_resetTimer = nullptr;
};
