/*
 * Makes a QDial a position control with drawn limits. Every way the user can move the value (drag,
 * release, wheel, keys, rotateBy) clamps it to the limits through limited and reports it through
 * emitPosition. While the dial is held, a repeating timer reports changes instead of each move.
 * valueAt and drawMarker share one angle mapping: values start at the bottom and grow
 * counter-clockwise across m_angleRange degrees. sliderChange keeps wrapping off while the range
 * is empty.
 */
#include "widgets/kesdial.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QWheelEvent>
#include <QtMath>

#include <cmath>

KesDial::KesDial(QWidget *parent)
    : QDial(parent)
    , m_repeatTimer(new QTimer(this))
{
    // The default range 0 to 100 matches the default limits, so a fresh dial is not restricted.
    setRange(0, 100);
    setValue(0);
    setWrapping(true);
    connect(m_repeatTimer, &QTimer::timeout, this, &KesDial::repeatTick);
}

void KesDial::setMinLimit(int limit)
{
    m_minLimit = limit;
    // Setting a limit drops any saved one, so a later setUnlimited(false) cannot bring back an
    // older limit.
    m_savedMinLimit = 0;
}

void KesDial::setMaxLimit(int limit)
{
    m_maxLimit = limit;
    m_savedMaxLimit = 0;
}

void KesDial::setPosition(int value)
{
    // A live refresh must not pull the dial out of the user's hand.
    if (!isSliderDown())
        setValue(value);
}

void KesDial::rotateBy(double angle)
{
    // angle is a share of a full turn. On a 0 to 4095 range at value 100, a 90-degree turn adds
    // 1023.75, truncated to 1123. A turn that truncates back to the current value emits nothing.
    const double turned = value() + double(maximum() - minimum()) * angle / 360.0;
    const int next = limited(int(std::trunc(turned)));
    if (next != value()) {
        setValue(next);
        emitPosition(next);
    }
}

void KesDial::setUnlimited(bool on)
{
    if (on) {
        m_savedMinLimit = m_minLimit;
        m_savedMaxLimit = m_maxLimit;
        m_minLimit = minimum();
        m_maxLimit = maximum();
    } else if (m_savedMinLimit != 0 && m_savedMaxLimit != 0) {
        // 0 stands for "nothing saved", so limits that start at 0 stay widened.
        m_minLimit = m_savedMinLimit;
        m_maxLimit = m_savedMaxLimit;
    }
}

void KesDial::emitPosition(int value)
{
    m_lastEmitted = value;
    emit positionChanged(value);
}

int KesDial::limited(int value) const
{
    if (value < m_minLimit)
        return m_minLimit;
    if (value > m_maxLimit)
        return m_maxLimit;
    return value;
}

int KesDial::span() const
{
    const int s = maximum() - minimum();
    return s == 0 ? 1 : s;
}

int KesDial::valueAt(const QPoint &point) const
{
    const double xx = point.x() - width() / 2.0;
    const double yy = height() / 2.0 - point.y();
    // atan2 measures counter-clockwise from the right, with y flipped to point up. Angles below
    // -90 degrees move up a turn, so the seam sits at the bottom and a runs from -90 to 270
    // degrees.
    double a = (xx != 0 || yy != 0) ? std::atan2(yy, xx) : 0.0;
    if (a < -M_PI / 2)
        a += 2 * M_PI;

    // A negative minimum is shifted to 0 for the arithmetic and shifted back afterwards.
    const int shift = minimum() < 0 ? -minimum() : 0;
    const double lo = minimum() < 0 ? 0 : minimum();
    const double hi = maximum() + shift;
    const double range = hi - lo;
    // An angle range of 0 would turn every point into an infinite value.
    const int degrees = m_angleRange > 0 ? m_angleRange : 1;
    const double b = a + ((360 - degrees) / 2) * M_PI / 180.0;

    int v;
    // With range 0 to 100 over 360 degrees, the point right of centre gives 75, which the mirror
    // below turns into 25; the top gives 50. Without wrapping, a fixed 300-degree sweep is used
    // instead of m_angleRange.
    if (wrapping())
        v = int(0.5 + lo + range * (3 * M_PI / 2 - b) / (degrees * 2 * M_PI / 360.0));
    else
        v = int(0.5 + lo + range * (4 * M_PI / 3 - b) / (5 * M_PI / 3));
    v -= shift;
    return limited(maximum() + minimum() - v);
}

void KesDial::mousePressEvent(QMouseEvent *event)
{
    // Only a press of the left button alone starts a drag; other presses, and any press on an
    // empty range, go on to the parent.
    if (maximum() == minimum() || event->button() != Qt::LeftButton ||
        event->buttons() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    event->accept();
    setSliderPosition(valueAt(event->pos()));
    setSliderDown(true);
    // While the dial is held, repeatTick reports the moving value every m_repeatInterval ms.
    m_repeatTimer->start(m_repeatInterval);
}

void KesDial::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton)) {
        event->ignore();
        return;
    }
    event->accept();
    setSliderPosition(valueAt(event->pos()));
}

void KesDial::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || event->buttons() != Qt::NoButton) {
        event->ignore();
        return;
    }
    event->accept();
    const int v = valueAt(event->pos());
    setValue(v);
    setSliderDown(false);
    m_repeatTimer->stop();
    // Reported even when unchanged: the owner sends the final position on release.
    emitPosition(v);
}

void KesDial::repeatTick()
{
    // A dial held still sends nothing between ticks.
    if (value() != m_lastEmitted)
        emitPosition(value());
}

void KesDial::wheelEvent(QWheelEvent *event)
{
    if (maximum() == minimum()) {
        event->ignore();
        return;
    }
    event->accept();
    int next;
    // Pixel deltas move 10 units per pixel. Otherwise one 15-degree notch moves a 360th of the
    // range, which is 11 units on a range of 0 to 4095.
    if (!event->pixelDelta().isNull()) {
        next = value() + 10 * event->pixelDelta().y();
    } else {
        const QPoint degrees(qRound(event->angleDelta().x() / 8.0),
                             qRound(event->angleDelta().y() / 8.0));
        if (degrees.isNull())
            return;
        const int steps = qRound(degrees.y() / 15.0);
        next = value() + steps * (maximum() - minimum()) / 360;
    }
    next = limited(next);
    setValue(next);
    emitPosition(next);
}

void KesDial::keyPressEvent(QKeyEvent *event)
{
    // Up and Left raise the value, turning counter-clockwise. On a range of 0 to 4095, a step is
    // 11 and a page is 113.
    const int step = (maximum() - minimum()) / 360;
    const int pageStep = (maximum() - minimum()) / 36;
    int delta;
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
        delta = step;
        break;
    case Qt::Key_Right:
    case Qt::Key_Down:
        delta = -step;
        break;
    case Qt::Key_PageUp:
        delta = pageStep;
        break;
    case Qt::Key_PageDown:
        delta = -pageStep;
        break;
    default:
        // Enter, Escape and the like belong to the dialog around the dial.
        event->ignore();
        return;
    }
    if (maximum() == minimum()) {
        event->ignore();
        return;
    }
    event->accept();
    const int next = limited(value() + delta);
    if (next != value()) {
        setValue(next);
        emitPosition(next);
    }
}

void KesDial::sliderChange(SliderChange change)
{
    // A wrapping dial bounds every new value modulo the range, which divides by zero when
    // minimum equals maximum; an empty range is clamped instead until it opens again.
    if (change == SliderRangeChange) {
        const bool empty = minimum() == maximum();
        if (empty && wrapping()) {
            setWrapping(false);
            m_wrappingSuspended = true;
        } else if (!empty && m_wrappingSuspended) {
            setWrapping(true);
            m_wrappingSuspended = false;
        }
    }
    QDial::sliderChange(change);
}

void KesDial::drawMarker(QPainter &painter, int value, const QColor &color) const
{
    const int w = width();
    const int h = height();
    const int r = qMin(w / 2, h / 2);
    // The inverse of valueAt's mapping, with screen y pointing down. For range 0 to 100 over 360
    // degrees, value 25 gives t = 180 degrees and a line to the right edge.
    const double t = 3 * M_PI / 2 -
                     (double(value) - minimum()) * (m_angleRange * 2 * M_PI / 360.0) / span() -
                     ((360 - m_angleRange) / 2) * M_PI / 180.0;
    painter.setPen(QPen(color, 3, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.drawLine(QPointF((w - 1) / 2, (h - 1) / 2),
                     QPointF(w / 2 + 0.5 - r * std::cos(t), h / 2 + 0.5 - r * std::sin(t)));
}

void KesDial::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBackgroundMode(Qt::OpaqueMode);

    const int w = width();
    const int h = height();
    const int m = qMin(w, h);
    painter.setPen(Qt::NoPen);
    painter.setBrush(painter.background());
    painter.drawEllipse(QRect((w - m) / 2, (h - m) / 2, m, m));

    // Integer angles with a 64-bit product, so large ranges cannot overflow.
    // Limits a device reports may lie outside the range: the arc stops at the range's ends.
    const auto angleOf = [this](int limit) {
        const qint64 inRange = qBound(qint64(minimum()), qint64(limit), qint64(maximum()));
        // Qt arc angles run counter-clockwise from three o'clock, so -90 is the bottom. Limits 0
        // and 100 on a 0 to 100 dial give -90 and 270, a full ring.
        return (360 - m_angleRange) / 2 + int((inRange - minimum()) * m_angleRange / span()) - 90;
    };
    const int start = angleOf(m_minLimit);
    const int end = angleOf(m_maxLimit);
    painter.setPen(QPen(isEnabled() ? Qt::lightGray : Qt::darkGray, 0.1 * m, Qt::SolidLine,
                        Qt::FlatCap, Qt::BevelJoin));
    painter.setBrush(Qt::NoBrush);
    const double side = 0.7 * m;
    // drawArc takes sixteenths of a degree.
    painter.drawArc(QRectF((w - side) / 2, (h - side) / 2, side, side), start * 16,
                    (end - start) * 16);

    switch (m_markerMode) {
    case 0:
        drawMarker(painter, m_presentPosition, Qt::green);
        drawMarker(painter, value(), Qt::red);
        break;
    case 1:
    case 2:
        drawMarker(painter, value(), Qt::red);
        break;
    case 3:
        drawMarker(painter, value(), Qt::green);
        break;
    default:
        break;
    }
}
