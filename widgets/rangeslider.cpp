/*
 * Keeps a lower and an upper value inside [m_minimum, m_maximum], with the lower never above the
 * upper, and draws them through the current style as one slider groove with two handles. Every
 * change goes through setValues, which stores both values before emitting either signal. All
 * geometry comes from a QStyleOptionSlider that initStyleOption fills with one handle's value. A
 * press picks the handle into m_dragged, each move turns the mouse x into a value through valueAt,
 * and a release clears m_dragged.
 */
#include "widgets/rangeslider.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>

#include <algorithm>
#include <cstdlib>

RangeSlider::RangeSlider(QWidget *parent)
    : QWidget(parent)
{
    // Grows with the layout horizontally but keeps a fixed height; WA_Hover repaints on enter and
    // leave so the style can show hover.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAttribute(Qt::WA_Hover);
}

void RangeSlider::setRange(int minimum, int maximum)
{
    m_minimum = std::min(minimum, maximum);
    m_maximum = std::max(minimum, maximum);
    // Clamping keeps the order, since both values move into the same range: 20 and 80 under
    // setRange(50, 60) become 50 and 60. update() repaints even when neither value changes,
    // because the handles still shift along the groove.
    setValues(std::clamp(m_lower, m_minimum, m_maximum), std::clamp(m_upper, m_minimum, m_maximum));
    update();
}

void RangeSlider::setMinimumValue(int value)
{
    value = std::clamp(value, m_minimum, m_maximum);
    // Pushes the upper value along: with 20 and 40, setMinimumValue(60) gives 60 and 60 and emits
    // both signals.
    setValues(value, std::max(value, m_upper));
}

void RangeSlider::setMaximumValue(int value)
{
    value = std::clamp(value, m_minimum, m_maximum);
    // A maximum below the lower value drags the lower one down with it.
    setValues(std::min(value, m_lower), value);
}

void RangeSlider::setValues(int lower, int upper)
{
    const bool lowerChanged = lower != m_lower;
    const bool upperChanged = upper != m_upper;
    // Both values are in place before anyone hears of either.
    m_lower = lower;
    m_upper = upper;
    if (!lowerChanged && !upperChanged)
        return;
    update();
    if (lowerChanged)
        emit minimumValueChanged(m_lower);
    if (upperChanged)
        emit maximumValueChanged(m_upper);
}

QSize RangeSlider::sizeHint() const
{
    QStyleOptionSlider option;
    initStyleOption(&option, m_lower);
    const int thickness = style()->pixelMetric(QStyle::PM_SliderThickness, &option, this);
    const int length = style()->pixelMetric(QStyle::PM_SliderLength, &option, this);
    // The track is at least 84 pixels or four handle lengths; sizeFromContents adds whatever the
    // style puts around a slider.
    return style()->sizeFromContents(QStyle::CT_Slider, &option,
                                     QSize(std::max(84, 4 * length), thickness), this);
}

QSize RangeSlider::minimumSizeHint() const
{
    QSize size = sizeHint();
    QStyleOptionSlider option;
    initStyleOption(&option, m_lower);
    // Keeps the hinted height but allows a track of only three handle lengths.
    size.setWidth(3 * style()->pixelMetric(QStyle::PM_SliderLength, &option, this));
    return size;
}

void RangeSlider::initStyleOption(QStyleOptionSlider *option, int value) const
{
    option->initFrom(this);
    option->orientation = Qt::Horizontal;
    option->minimum = m_minimum;
    option->maximum = m_maximum;
    // Only the value differs between the two handles, so the style places each as the single
    // handle of an ordinary slider.
    option->sliderPosition = value;
    option->sliderValue = value;
    option->singleStep = 1;
    option->pageStep = 10;
    option->tickPosition = QSlider::NoTicks;
    option->upsideDown = false;
}

QRect RangeSlider::handleRect(int value) const
{
    QStyleOptionSlider option;
    initStyleOption(&option, value);
    return style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
}

int RangeSlider::valueAt(int x) const
{
    QStyleOptionSlider option;
    initStyleOption(&option, m_lower);
    const QRect groove =
        style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
    const int handleWidth = handleRect(m_lower).width();
    // x is a handle's left edge relative to the groove, which travels the groove width less one
    // handle; max(span, 1) keeps a widget narrower than a handle from passing a zero span.
    const int span = groove.width() - handleWidth;
    return QStyle::sliderValueFromPosition(m_minimum, m_maximum, x - groove.x(), std::max(span, 1));
}

void RangeSlider::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QStyleOptionSlider option;
    initStyleOption(&option, m_lower);
    // The groove alone first; the span and then the handles are painted over it, so the handles
    // cover the span's ends.
    option.subControls = QStyle::SC_SliderGroove;
    style()->drawComplexControl(QStyle::CC_Slider, &option, &painter, this);

    // the chosen span between the two handle centres
    const QRect groove =
        style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
    const QRect lower = handleRect(m_lower);
    const QRect upper = handleRect(m_upper);
    const int thickness = std::max(4, groove.height() / 3);
    // For a groove 12 pixels high the thickness is 4 and the rect covers rows centre-2 to
    // centre+1; an odd thickness loses one row.
    QRect span(QPoint(lower.center().x(), groove.center().y() - thickness / 2),
               QPoint(upper.center().x(), groove.center().y() + thickness / 2 - 1));
    painter.fillRect(span, palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                           QPalette::Highlight));

    for (const int value : {m_lower, m_upper}) {
        QStyleOptionSlider handle;
        initStyleOption(&handle, value);
        handle.subControls = QStyle::SC_SliderHandle;
        // A handle is classed by its value, so when both values are equal both passes count as
        // Lower; a classed handle is drawn sunken while it is dragged, and both are while the
        // press is Either.
        const Handle which = value == m_lower ? Handle::Lower : Handle::Upper;
        if (m_dragged == which || m_dragged == Handle::Either) {
            handle.activeSubControls = QStyle::SC_SliderHandle;
            handle.state |= QStyle::State_Sunken;
        }
        style()->drawComplexControl(QStyle::CC_Slider, &handle, &painter, this);
    }
}

void RangeSlider::mousePressEvent(QMouseEvent *event)
{
    // Other buttons pass on to the parent.
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    const QPoint pos = event->pos();
    const QRect lower = handleRect(m_lower);
    const QRect upper = handleRect(m_upper);
    // On the overlap of two handles with different values the nearer centre wins, ties going to
    // the lower: centres 40 and 46 and a press at 43 pick the lower handle.
    const bool onLower = lower.contains(pos);
    const bool onUpper = upper.contains(pos);
    // Handles that lie on each other are told apart by the direction of the first move.
    if (onLower && onUpper && m_lower == m_upper)
        m_dragged = Handle::Either;
    else if (onLower && onUpper)
        m_dragged = std::abs(pos.x() - lower.center().x()) <= std::abs(pos.x() - upper.center().x())
                        ? Handle::Lower
                        : Handle::Upper;
    else if (onUpper)
        m_dragged = Handle::Upper;
    else if (onLower)
        m_dragged = Handle::Lower;
    else
        m_dragged = Handle::None;
    // A press off both handles does nothing; clicking the groove never moves a handle.
    if (m_dragged == Handle::None) {
        event->ignore();
        return;
    }
    // The offset keeps the handle from jumping under the cursor: grabbed 3 pixels in from its left
    // edge, a mouse at 103 puts the edge at 100.
    m_grabOffset = pos.x() - (m_dragged == Handle::Upper ? upper.x() : lower.x());
    m_pressX = pos.x();
    update();
    event->accept();
}

void RangeSlider::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragged == Handle::None) {
        event->ignore();
        return;
    }
    const int x = event->pos().x();
    if (m_dragged == Handle::Either) {
        // Until the mouse moves sideways the handle is undecided; a move left takes the lower,
        // right the upper.
        if (x == m_pressX)
            return;
        m_dragged = x < m_pressX ? Handle::Lower : Handle::Upper;
    }
    // Dragging one handle past the other pushes it along through the setters' ordering.
    const int value = valueAt(x - m_grabOffset);
    if (m_dragged == Handle::Lower)
        setMinimumValue(value);
    else
        setMaximumValue(value);
    event->accept();
}

void RangeSlider::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_dragged == Handle::None) {
        event->ignore();
        return;
    }
    // Any button's release ends the drag, and the repaint draws the handle raised again.
    m_dragged = Handle::None;
    update();
    event->accept();
}
