#pragma once

#include <QWidget>

class QStyleOptionSlider;

// A horizontal slider with two handles that pick a range: the lower handle holds the minimum
// value, the upper one the maximum value. Both stay inside the range, and the minimum never
// lies above the maximum: setting or dragging one handle past the other pushes the other along.
// Each value that changes, by a set call or by the user, is announced once; a value that stays
// the same announces nothing, so two-way connections to spin boxes settle at once.
class RangeSlider : public QWidget
{
    Q_OBJECT

public:
    explicit RangeSlider(QWidget *parent = nullptr);

    // range (setRange swaps a reversed pair, as QSlider does)
    void setRange(int minimum, int maximum);
    int minimum() const { return m_minimum; }
    int maximum() const { return m_maximum; }

    // the two handles
    int minimumValue() const { return m_lower; }
    int maximumValue() const { return m_upper; }
    void setMinimumValue(int value);
    void setMaximumValue(int value);
    // true while the user holds a handle down
    bool isSliderDown() const { return m_dragged != Handle::None; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void minimumValueChanged(int value);
    void maximumValueChanged(int value);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    enum class Handle { None, Lower, Upper, Either };

    // sets both values (already ordered and inside the range) and announces the changed ones
    void setValues(int lower, int upper);
    void initStyleOption(QStyleOptionSlider *option, int value) const;
    QRect handleRect(int value) const;
    int valueAt(int x) const;

    int m_minimum = 0;
    int m_maximum = 99;
    int m_lower = 0;
    int m_upper = 99;
    Handle m_dragged = Handle::None;
    int m_grabOffset = 0; // from the handle's left edge to where the mouse took it
    int m_pressX = 0;
};
