#pragma once

#include <QAbstractButton>
#include <QBrush>

class QPropertyAnimation;

// An animated on/off switch: a rounded track with a round knob that slides between its ends.
// The control panel sets it from device values with setToggle and listens to toggleChanged,
// which only the user's own flips emit.
class ToggleButton : public QAbstractButton
{
    Q_OBJECT
    Q_PROPERTY(int offset READ offset WRITE setOffset)
    Q_PROPERTY(QBrush brush READ brush WRITE setBrush)
    Q_PROPERTY(bool toggle READ toggle WRITE setToggle)

public:
    explicit ToggleButton(QWidget *parent = nullptr);
    ToggleButton(const QBrush &brush, QWidget *parent = nullptr);

    QSize sizeHint() const override;

    // state
    bool toggle() const { return m_toggle; }
    void setToggle(bool toggle);

    // knob position, written by the animation
    int offset() const { return m_offset; }
    void setOffset(int offset);

    // "on" colour of knob and track
    QBrush brush() const { return m_brush; }
    void setBrush(const QBrush &brush) { m_brush = brush; }

    // knob colour in use (grey while off)
    QBrush thumbBrush() const { return m_thumb; }

signals:
    void toggleChanged(bool toggle);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEvent *event) override;

private:
    void init();
    void animateSwitch();

    bool m_toggle = false;
    int m_offset = 0;
    int m_y = 0;
    int m_height = 16;
    int m_margin = 3;
    QBrush m_thumb;
    QBrush m_brush;
    QPropertyAnimation *m_animation = nullptr;
};
