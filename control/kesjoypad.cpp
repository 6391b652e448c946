/*
 * Draws a joypad track and moves its knob, keeping the knob position as x and y in [-1, 1] around
 * the widget's centre. A press on the knob starts a timer that reports x through reportChange at
 * each interval. Moves only shift the knob and m_x. Release stops the timer, emits 0 and starts
 * the parallel animation that drives the x and y properties back to 0 through setX and setY, which
 * never emit. driveX reports and returns the knob in the same way.
 */
#include "control/kesjoypad.h"

#include <QEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>

#include <algorithm>

namespace {
constexpr int returnMs = 300;
constexpr double knobShare = 0.3; // of the shorter side
constexpr double pull = 0.05;     // the knob leans this share toward the pointer

// The negated test also catches NaN and maps it to -1. Examples: 1.7 gives 1 and -3 gives -1.
float clampUnit(float value)
{
    if (!(value > -1.0f))
        return -1.0f;
    return std::min(value, 1.0f);
}
} // namespace

KesJoypad::KesJoypad(QWidget *parent)
    : QWidget(parent)
    , m_timer(new QTimer(this))
    , m_return(new QParallelAnimationGroup(this))
{
    connect(m_timer, &QTimer::timeout, this, &KesJoypad::reportChange);
    for (const char *property : {"x", "y"}) {
        // The animations reach the knob through the Q_PROPERTY names "x" and "y"; renaming those
        // properties stops the glide.
        auto *glide = new QPropertyAnimation(this, property, m_return);
        glide->setEndValue(0.0f);
        glide->setDuration(returnMs);
        glide->setEasingCurve(QEasingCurve::OutSine);
        m_return->addAnimation(glide);
    }
}

bool KesJoypad::isReturning() const
{
    return m_return->state() == QAbstractAnimation::Running;
}

void KesJoypad::setX(float value)
{
    m_x = clampUnit(value);
    // Example: width 200 and a 60-wide knob give a travel of 70; x 0.5 puts the knob's centre at
    // 135 and its left edge at 105.
    m_knob.moveLeft(m_area.center().x() + double(m_x) * travel() - m_knob.width() / 2.0);
    update();
}

void KesJoypad::setY(float value)
{
    m_y = clampUnit(value);
    m_knob.moveTop(m_area.center().y() + double(m_y) * travel() - m_knob.height() / 2.0);
    update();
}

void KesJoypad::driveX(double value)
{
    // A nonzero value is reported at once, and only when it differs from the last report.
    if (value != 0.0) {
        setX(float(value));
        if (m_x != m_lastReported) {
            m_lastReported = m_x;
            emit xChanged(m_x);
        }
        return;
    }
    // Resetting the last report means the next push away from the centre is reported even if it
    // repeats an earlier value.
    m_lastReported = 0.0f;
    m_return->start();
    // 0 is emitted at once rather than after the glide, because setX does not report.
    emit xChanged(0.0f);
}

void KesJoypad::reportChange()
{
    // A knob held still stays silent at each tick.
    if (m_x == m_lastReported)
        return;
    m_lastReported = m_x;
    emit xChanged(m_x);
}

void KesJoypad::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const double side = std::min(width(), height());
    const QRectF square(QPointF((width() - side) / 2.0, (height() - side) / 2.0),
                        QSizeF(side, side));
    // Example: a 300 x 100 widget gives side 100 and a 30-wide knob.
    const double k = knobShare * side;
    m_knob = QRectF(square.center().x() + double(m_x) * (side - k) / 2.0 - k / 2.0,
                    square.center().y() - double(m_y) * (side - k) / 2.0 - k / 2.0, k, k);
    m_area = QRectF(0, 0, width(), height());
}

void KesJoypad::mousePressEvent(QMouseEvent *event)
{
    // A press outside the knob starts no drag and no timer.
    if (!m_knob.contains(QPointF(event->pos())))
        return;
    // Stops a running glide so it does not fight the drag.
    m_return->stop();
    m_lastMouse = event->pos();
    m_pressed = true;
    m_timer->start(m_reportInterval);
}

void KesJoypad::mouseMoveEvent(QMouseEvent *event)
{
    // Holding Ctrl freezes the knob while dragging as well.
    if (!m_pressed || (event->modifiers() & Qt::ControlModifier))
        return;
    const double p = event->pos().x();
    const double q = m_lastMouse.x();
    const double c = m_knob.center().x();
    const double t = travel();
    // The new centre is the old one, plus 5% of the gap to the pointer, plus the pointer's own
    // move. Example: c 100, p 120 and q 110 give 100 + 1 + 10 = 111.
    const double centre = c + (p - c) * pull + (p - q);
    // Clamping to the travel keeps the knob on the track and x within [-1, 1].
    const double offset = std::clamp(centre - m_area.center().x(), -t, t);
    m_knob.moveLeft(m_area.center().x() + offset - m_knob.width() / 2.0);
    // The knob is pinned to the vertical centre, so y works out to 0.
    m_knob.moveTop(m_area.center().y() - m_knob.height() / 2.0);
    m_lastMouse = event->pos();
    update();
    // Travel is 0 when the knob is as wide as the widget; skipping the division then leaves x and
    // y unchanged.
    if (t != 0.0) {
        const float nx = float(offset / t);
        const float ny = float((m_knob.center().y() - m_area.center().y()) / t);
        if (nx != m_x)
            m_x = nx;
        if (ny != m_y)
            m_y = ny;
    }
}

void KesJoypad::mouseReleaseEvent(QMouseEvent *event)
{
    m_pressed = false;
    m_timer->stop();
    m_lastReported = 0.0f;
    // Ctrl keeps the knob where it is, so the device keeps its speed hands-free.
    if (event->modifiers() & Qt::ControlModifier)
        return;
    m_return->start();
    emit xChanged(0.0f);
}

void KesJoypad::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Enabling or disabling recentres the knob without emitting.
    if (event->type() == QEvent::EnabledChange)
        setX(0.0f);
}

void KesJoypad::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);

    QLinearGradient track(m_area.left(), 0, m_area.right(), 0);
    track.setColorAt(0, Qt::lightGray);
    track.setColorAt(0.5, Qt::white);
    track.setColorAt(1, Qt::lightGray);
    p.setPen(Qt::NoPen);
    p.setBrush(track);
    // The track band reaches 3 px above and below the knob.
    p.drawRoundedRect(QRect(int(m_area.left()), int(m_knob.top() - 3), int(m_area.width()),
                            int(m_knob.height() + 6)),
                      5, 5);

    const double penWidth = m_area.width() * 0.005;
    p.setPen(QPen(Qt::gray, penWidth, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    const double top = m_knob.top() - 3;
    const double bottom = m_knob.bottom() + 3;
    const double step = m_knob.width();
    // The ticks run one knob width apart, outward from the knob's centre, so they move with it.
    // The step test keeps a zero-width knob from looping without end.
    if (step > 0) {
        for (int x = int(m_knob.center().x() - step); x > m_area.left(); x = int(x - step))
            p.drawLine(QPointF(x, top), QPointF(x, bottom));
        for (int x = int(m_knob.center().x() + step); x < m_area.right(); x = int(x + step))
            p.drawLine(QPointF(x, top), QPointF(x, bottom));
    }

    p.setPen(QPen(Qt::black, penWidth));
    // The CCW and CW labels sit in the band above the knob row.
    const QRectF band(m_area.left(), m_area.top(), m_area.width(),
                      (m_area.height() - m_knob.height()) / 2.0);
    p.drawText(band, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("CCW"));
    p.drawText(band, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("CW"));

    p.setPen(QPen(Qt::lightGray, penWidth));
    if (isEnabled()) {
        QLinearGradient fill(0, m_knob.top(), 0, m_knob.bottom());
        fill.setColorAt(0, QColor(255, 36, 36, 255));
        fill.setColorAt(1, QColor(109, 0, 0, 255));
        p.setBrush(fill);
    } else {
        p.setBrush(Qt::lightGray);
    }
    p.drawEllipse(m_knob);
}
