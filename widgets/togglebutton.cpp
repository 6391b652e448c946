/*
 * Draws a switch as a rounded track and a knob whose centre x, m_offset, a property animation
 * slides between m_height/2 and width() - m_height. Every state change goes through animateSwitch,
 * which swaps the knob colour at once; setToggle does this silently, while a left release flips
 * the state and emits toggleChanged.
 */
#include "widgets/togglebutton.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>

namespace {
const QColor offKnobColor("#d5d5d5");
constexpr int switchDuration = 120;
} // namespace

ToggleButton::ToggleButton(QWidget *parent)
    : QAbstractButton(parent)
    , m_brush(QColor("#FF4081"))
{
    init();
}

ToggleButton::ToggleButton(const QBrush &brush, QWidget *parent)
    : QAbstractButton(parent)
    , m_brush(brush)
{
    init();
}

void ToggleButton::init()
{
    m_toggle = false;
    m_height = 16;
    m_margin = 3;
    m_thumb = QBrush(offKnobColor);
    m_animation = new QPropertyAnimation(this, "offset", this);
    // The knob centre starts at 8, the off end; at the hinted 38 x 22 size the on end is 38 - 16 =
    // 22.
    m_offset = m_height / 2;
    m_y = m_height / 2;
    update();
}

QSize ToggleButton::sizeHint() const
{
    return QSize(2 * (m_height + m_margin), m_height + 2 * m_margin);
}

void ToggleButton::setToggle(bool toggle)
{
    if (toggle == m_toggle)
        return;
    m_toggle = toggle;
    animateSwitch();
    update();
}

void ToggleButton::setOffset(int offset)
{
    m_offset = offset;
    update();
}

void ToggleButton::animateSwitch()
{
    m_animation->stop();
    m_animation->setDuration(switchDuration);
    if (m_toggle) {
        m_thumb = m_brush;
        // Switching on always starts from the off end; switching off starts wherever the knob is.
        m_animation->setStartValue(m_height / 2);
        m_animation->setEndValue(width() - m_height);
    } else {
        m_thumb = QBrush(offKnobColor);
        m_animation->setStartValue(m_offset);
        m_animation->setEndValue(m_height / 2);
    }
    // KeepWhenStopped keeps the one animation object for reuse by every later switch.
    m_animation->start(QAbstractAnimation::KeepWhenStopped);
}

void ToggleButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setPen(Qt::NoPen);
    const QRect track(m_margin, m_margin, width() - 2 * m_margin, height() - 2 * m_margin);
    if (isEnabled()) {
        // The track takes the on brush at half opacity or black at 0.38; the knob is then drawn
        // opaque.
        p.setBrush(m_toggle ? m_brush : QBrush(Qt::black));
        p.setOpacity(m_toggle ? 0.5 : 0.38);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.drawRoundedRect(track, 8.0, 8.0);
        p.setBrush(m_thumb);
        p.setOpacity(1.0);
    } else {
        p.setBrush(Qt::black);
        p.setOpacity(0.12);
        p.drawRoundedRect(track, 8.0, 8.0);
        p.setOpacity(1.0);
        p.setBrush(QColor("#BDBDBD"));
    }
    // The knob is as tall as the widget, so it overhangs the narrower track.
    p.drawEllipse(QRectF(m_offset - m_height / 2, m_y - m_height / 2, height(), height()));
}

void ToggleButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        // The flip happens before the base class handles the release.
        m_toggle = !m_toggle;
        animateSwitch();
        emit toggleChanged(m_toggle);
    }
    QAbstractButton::mouseReleaseEvent(event);
}

void ToggleButton::enterEvent(QEvent *event)
{
    setCursor(Qt::PointingHandCursor);
    QAbstractButton::enterEvent(event);
}
