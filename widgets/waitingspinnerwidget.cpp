/*
 * Draws m_numberOfLines rounded bars around a centre, one at full colour and those behind it
 * fading, and moves the bright one on each timer tick so the figure turns. start and stop show or
 * hide it, run the timer and can disable the parent. The setters recompute either the fixed size
 * (updateSize) or the tick interval (updateTimer) from the shape and speed. It lives as a child
 * widget or, with the modality constructor, as a frameless translucent dialog window.
 */
#include "widgets/waitingspinnerwidget.h"

#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <cmath>

WaitingSpinnerWidget::WaitingSpinnerWidget(QWidget *parent, bool centerOnParent,
                                           bool disableParentWhenSpinning)
    : QWidget(parent)
    , m_centerOnParent(centerOnParent)
    , m_disableParentWhenSpinning(disableParentWhenSpinning)
{
    initialize();
}

WaitingSpinnerWidget::WaitingSpinnerWidget(Qt::WindowModality modality, QWidget *parent,
                                           bool centerOnParent, bool disableParentWhenSpinning)
    : QWidget(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , m_centerOnParent(centerOnParent)
    , m_disableParentWhenSpinning(disableParentWhenSpinning)
{
    setWindowModality(modality);
    setAttribute(Qt::WA_TranslucentBackground);
    initialize();
}

void WaitingSpinnerWidget::initialize()
{
    m_timer = new QTimer(this);
    connect(m_timer, &QTimer::timeout, this, &WaitingSpinnerWidget::rotate);
    updateSize();
    updateTimer();
    // Hidden until start().
    hide();
}

void WaitingSpinnerWidget::start()
{
    updatePosition();
    m_isSpinning = true;
    show();
    if (parentWidget() && m_disableParentWhenSpinning)
        parentWidget()->setEnabled(false);
    if (!m_timer->isActive()) {
        m_timer->start();
        // The counter restarts only when the timer was idle, so a second start keeps turning from
        // where it is.
        m_currentCounter = 0;
    }
}

void WaitingSpinnerWidget::stop()
{
    m_isSpinning = false;
    hide();
    if (parentWidget() && m_disableParentWhenSpinning)
        parentWidget()->setEnabled(true);
    if (m_timer->isActive()) {
        m_timer->stop();
        m_currentCounter = 0;
    }
}

void WaitingSpinnerWidget::setRoundness(qreal roundness)
{
    // Roundness is a percentage of the bar's size (drawn with Qt::RelativeSize), hence 0 to 100.
    m_roundness = std::max(0.0, std::min(100.0, roundness));
}

void WaitingSpinnerWidget::setRevolutionsPerSecond(qreal revolutionsPerSecond)
{
    m_revolutionsPerSecond = revolutionsPerSecond;
    updateTimer();
}

void WaitingSpinnerWidget::setNumberOfLines(int lines)
{
    m_numberOfLines = lines;
    // Resetting keeps the bright line's index below the new count.
    m_currentCounter = 0;
    updateTimer();
}

void WaitingSpinnerWidget::setLineLength(int length)
{
    m_lineLength = length;
    updateSize();
}

void WaitingSpinnerWidget::setLineWidth(int width)
{
    m_lineWidth = width;
    updateSize();
}

void WaitingSpinnerWidget::setInnerRadius(int radius)
{
    m_innerRadius = radius;
    updateSize();
}

void WaitingSpinnerWidget::rotate()
{
    ++m_currentCounter;
    if (m_currentCounter >= m_numberOfLines)
        m_currentCounter = 0;
    update();
}

void WaitingSpinnerWidget::updateSize()
{
    const int size = (m_innerRadius + m_lineLength) * 2;
    // The bars reach inner radius plus length from the centre, so the side is twice that: 2 * (10
    // + 10) = 40 for the program look.
    setFixedSize(size, size);
}

void WaitingSpinnerWidget::updateTimer()
{
    // A zero line count or speed would divide by zero; such a spinner simply does not turn.
    const double product = m_numberOfLines * m_revolutionsPerSecond;
    const double interval = product > 0.0 ? 1000.0 / product : 0.0;
    // One tick per line, so a turn takes numberOfLines ticks: 12 lines at one turn a second give
    // 1000 / 12 = 83.3, cut to 83 ms.
    m_timer->setInterval(product > 0.0 && std::isfinite(interval) ? int(interval) : 0);
}

void WaitingSpinnerWidget::updatePosition()
{
    // Centres in the parent's coordinates; paintEvent calls this too, so each repaint follows the
    // parent's size.
    if (parentWidget() && m_centerOnParent)
        move(parentWidget()->width() / 2 - width() / 2,
             parentWidget()->height() / 2 - height() / 2);
}

int WaitingSpinnerWidget::lineCountDistanceFromPrimary(int current, int primary) const
{
    int distance = primary - current;
    if (distance < 0)
        distance += m_numberOfLines;
    return distance;
}

int WaitingSpinnerWidget::fadeThreshold(int lines, qreal trailFadePercentage)
{
    // The number of lines behind the bright one that fade before the floor: 12 lines at 70 percent
    // give ceil(11 * 0.7) = 8.
    return int(std::ceil((lines - 1) * trailFadePercentage / 100.0));
}

QColor WaitingSpinnerWidget::lineColor(int distance, int lines, qreal trailFadePercentage,
                                       qreal minimumTrailOpacity, QColor color)
{
    if (distance == 0)
        return color;
    const qreal minAlpha = minimumTrailOpacity / 100.0;
    const int threshold = fadeThreshold(lines, trailFadePercentage);
    if (distance > threshold) {
        color.setAlphaF(minAlpha);
    } else {
        const qreal alphaDiff = color.alphaF() - minAlpha;
        // Fades linearly over threshold + 1 steps: with full alpha, a 15 percent floor and
        // threshold 8, each step drops 0.85 / 9, about 0.094, so distance 8 gives about 0.24 and
        // distance 9 the floor 0.15.
        const qreal gradient = alphaDiff / qreal(threshold + 1);
        const qreal alpha = color.alphaF() - gradient * distance;
        color.setAlphaF(std::max(0.0, std::min(1.0, alpha)));
    }
    return color;
}

void WaitingSpinnerWidget::paintEvent(QPaintEvent *)
{
    updatePosition();
    QPainter painter(this);
    painter.fillRect(rect(), Qt::transparent);
    painter.setRenderHint(QPainter::Antialiasing, true);
    // Guards a counter left at or past the line count.
    if (m_currentCounter >= m_numberOfLines)
        m_currentCounter = 0;
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < m_numberOfLines; ++i) {
        painter.save();
        painter.translate(m_innerRadius + m_lineLength, m_innerRadius + m_lineLength);
        // Each bar turns a further 1/n of a circle about the centre, then sits an inner radius out
        // along its own x axis.
        painter.rotate(360.0 * i / m_numberOfLines);
        painter.translate(m_innerRadius, 0);
        const int distance = lineCountDistanceFromPrimary(i, m_currentCounter);
        painter.setBrush(lineColor(distance, m_numberOfLines, m_trailFadePercentage,
                                   m_minimumTrailOpacity, m_color));
        painter.drawRoundedRect(QRect(0, -m_lineWidth / 2, m_lineLength, m_lineWidth), m_roundness,
                                m_roundness, Qt::RelativeSize);
        painter.restore();
    }
}

void WaitingSpinnerWidget::useProgramLook()
{
    setRoundness(70.0);
    setMinimumTrailOpacity(15.0);
    setTrailFadePercentage(70.0);
    setNumberOfLines(12);
    setLineLength(10);
    setLineWidth(5);
    setInnerRadius(10);
    setRevolutionsPerSecond(1.0);
    setColor(QColor(15, 76, 129));
}
