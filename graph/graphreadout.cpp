// The graph window's read-outs while stopped: the table of every curve at the sample nearest
// the pointer, a pinned reference with differences to it, and the legend's reaction to the
// pointer (emphasis on hover, show or hide on click).
#include "graph/graphwidget.h"

#include "graph/kescurve.h"
#include "graph/keslegenditem.h"
#include "graph/kesplot.h"
#include "graph/keszoomer.h"

#include <qwt_plot_marker.h>
#include <qwt_plot_picker.h>
#include <qwt_scale_widget.h>
#include <qwt_symbol.h>

#include <QMouseEvent>

#include <algorithm>

namespace {

const QString tableStart = QStringLiteral(
    "<html><head><style type='text/css'>table { background-color:rgba(0,0,0, 0.7); }</style>"
    "</head><body><table>");
const QString tableEnd = QStringLiteral("</table></body></html>");

QString signedDifference(qint64 d)
{
    return d > 0 ? QStringLiteral("+%1").arg(d) : QString::number(d);
}

QwtSymbol *crossSymbol(const QColor &pen)
{
    return new QwtSymbol(QwtSymbol::XCross, Qt::NoBrush, QPen(pen), QSize(7, 7));
}

} // namespace

bool GraphWidget::isPickerEnabled() const
{
    return m_picker->isEnabled();
}

void GraphWidget::mousePressEvent(QMouseEvent *event)
{
    m_picker->setEnabled(false);
    hidePickerMarkers();
    QWidget::mousePressEvent(event);
}

void GraphWidget::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_running) {
        m_picker->setEnabled(true);
        if (m_plot->isInside() && !m_hovering)
            showPickerMarkers();
    }
    QWidget::mouseReleaseEvent(event);
}

void GraphWidget::onPickerMoved(const QPoint &pos)
{
    if (m_hovering || m_running || m_samples.size() < 2)
        return;
    m_lastPointer = pos;
    // The read-out follows the pointer at most every 50 ms and ends on its last position.
    if (!m_delayTimer.isActive()) {
        updateReadout();
        m_delayTimer.start(50);
    }
}

void GraphWidget::onDelayTimer()
{
    if (!m_samples.isEmpty() && !m_running && !m_hovering)
        updateReadout();
}

int GraphWidget::nearestSample(double x) const
{
    const qint64 whole = qint64(x);
    const auto later =
        std::upper_bound(m_samples.cbegin(), m_samples.cend(), whole,
                         [](qint64 t, const kes::GraphData &s) { return t < s.time; });
    if (later == m_samples.cend())
        return m_samples.size() - 1;
    int index = int(later - m_samples.cbegin());
    // A tie goes to the later sample.
    if (index > 0 && x - double(m_samples[index - 1].time) < double(later->time) - x)
        --index;
    return index;
}

void GraphWidget::updateReadout()
{
    if (m_samples.isEmpty())
        return;
    const double x = m_plot->canvasMap(QwtPlot::xBottom).invTransform(m_lastPointer.x());
    if (x < double(m_samples.first().time) || x > double(m_samples.last().time)) {
        hidePickerMarkers();
        return;
    }
    showReadout(m_samples[nearestSample(x)], m_lastPointer);
}

int GraphWidget::curveValue(const kes::GraphData &sample, int k) const
{
    return sample.values[m_options->graph.hasRealtimeTick ? k + 1 : k];
}

QString GraphWidget::timeUnit() const
{
    return m_microseconds ? QStringLiteral("[us]") : QStringLiteral("[ms]");
}

void GraphWidget::showReadout(const kes::GraphData &sample, const QPoint &pos)
{
    m_pickerLine->setXValue(double(sample.time));
    const bool withReference = m_referenceLabel->isVisible() && !m_referenceValues.isEmpty();
    const QString white = QStringLiteral("<span style='color:white;'>%1</span>");
    QString html = tableStart;
    html += QStringLiteral("<tr><td align='left'>%1</td><td align='right'>%2</td>")
                .arg(white.arg(QStringLiteral("Time ") + timeUnit()), white.arg(sample.time));
    if (withReference)
        html += QStringLiteral("<td align='left'>%1</td>")
                    .arg(white.arg(QStringLiteral("(%1)").arg(
                        signedDifference(sample.time - m_referenceValues[0]))));
    html += QStringLiteral("</tr>");
    const int curves = qBound(0, m_curveCount, int(maxCurves));
    for (int k = 0; k < curves; ++k) {
        const KesCurve *curve = m_slots[k].curve;
        const int value = curveValue(sample, k);
        html += QStringLiteral("<tr><td align='left'><span style='color:%1;'>%2</span></td>"
                               "<td align='right'>%3</td>")
                    .arg(curve->pen().color().name(), curve->title().text(), white.arg(value));
        if (withReference)
            html += QStringLiteral("<td align='left'>%1</td>")
                        .arg(white.arg(QStringLiteral("(%1)").arg(
                            signedDifference(qint64(value) - m_referenceValues.value(k + 1)))));
        html += QStringLiteral("</tr>");
    }
    html += tableEnd;
    placeLabel(m_pickerLabel, double(sample.time), pos, html);
    if (m_plot->isInside() && !m_hovering)
        showPickerMarkers();
}

void GraphWidget::placeLabel(QwtPlotMarker *label, double time, const QPoint &pos,
                             const QString &html)
{
    QwtText text(html, QwtText::RichText);
    label->setValue(time, m_plot->yAxisMap(KesAxisId::left()).invTransform(pos.y()));
    label->setLabel(text);
    // Near the right or top edge the table opens to the left or below the pointer.
    const QSizeF size = text.textSize(m_plot->canvas()->font());
    const Qt::Alignment h =
        size.width() > m_plot->canvas()->width() - pos.x() ? Qt::AlignLeft : Qt::AlignRight;
    const Qt::Alignment v = size.height() > pos.y() ? Qt::AlignBottom : Qt::AlignTop;
    label->setLabelAlignment(h | v);
}

void GraphWidget::showPickerMarkers()
{
    m_pickerLine->show();
    m_pickerLabel->show();
    m_plot->replot();
}

void GraphWidget::hidePickerMarkers()
{
    m_pickerLine->hide();
    m_pickerLabel->hide();
    m_plot->replot();
}

void GraphWidget::pinReference(const QPoint &pos)
{
    if (m_samples.isEmpty())
        return;
    const double x = m_plot->canvasMap(QwtPlot::xBottom).invTransform(pos.x());
    if (x > double(m_samples.last().time))
        return;
    const kes::GraphData &sample = m_samples[nearestSample(x)];
    m_referenceLine->setXValue(double(sample.time));
    m_referenceLine->show();
    m_referenceValues = {int(sample.time)};
    const QString faint = QStringLiteral("rgba(255, 255, 255, 0.8)");
    QString html = tableStart;
    html += QStringLiteral("<tr><td align='left'><span style='color:%1;'>&nbsp;Time %2</span></td>"
                           "<td align='right'><span style='color:%1;'>%3&nbsp;</span></td></tr>")
                .arg(faint, timeUnit())
                .arg(sample.time);
    const int curves = qBound(0, m_curveCount, int(maxCurves));
    for (int k = 0; k < curves; ++k) {
        const QColor c = m_slots[k].curve->pen().color();
        const int value = curveValue(sample, k);
        m_referenceValues << value;
        html += QStringLiteral("<tr><td align='left'><span style='color:rgba(%1, %2, %3, 0.8);'>"
                               "&nbsp;%4</span></td><td align='right'><span style='color:%5;'>"
                               "%6&nbsp;</span></td></tr>")
                    .arg(c.red())
                    .arg(c.green())
                    .arg(c.blue())
                    .arg(m_slots[k].curve->title().text(), faint)
                    .arg(value);
    }
    html += tableEnd;
    placeLabel(m_referenceLabel, double(sample.time), pos, html);
    m_referenceLabel->show();
    m_plot->replot();
}

// --- legend --------------------------------------------------------------------------------------

QRect GraphWidget::legendRect(const KesCurve *curve) const
{
    const QList<QRect> rects = m_legendItem->legendGeometries(curve);
    return rects.isEmpty() ? QRect() : rects.first();
}

bool GraphWidget::insideLegend(const QPoint &pos) const
{
    return !m_legendItem->plotItems().isEmpty() &&
           m_legendItem->geometry(QRectF(m_plot->canvas()->contentsRect())).contains(pos);
}

bool GraphWidget::legendHover(const QPoint &pos)
{
    bool over = false;
    for (const QwtPlotItem *item : m_legendItem->plotItems()) {
        if (item->title().isEmpty())
            continue;
        const QwtLegendData legend = item->legendData().value(0);
        const int idx = legend.value(KesCurve::IndexRole).toInt();
        if (idx < 0 || idx >= maxCurves)
            continue;
        KesCurve *curve = m_slots[idx].curve;
        if (legendRect(curve).contains(pos)) {
            over = true;
            m_hovering = true;
            onLegendLeaved(-1, -1);
            onLegendEntered(idx, legend.value(KesCurve::AxisNumberRole).toInt());
            hidePickerMarkers();
            if (!curve->isEmphasised()) {
                curve->setEmphasised(true);
                curve->legendChanged();
            }
        } else if (curve->isEmphasised()) {
            curve->setEmphasised(false);
            curve->legendChanged();
        }
    }
    if (m_hovering && !over) {
        m_hovering = false;
        onLegendLeaved(-1, -1);
        if (m_plot->isInside())
            showPickerMarkers();
    }
    return over;
}

void GraphWidget::toggleLegendEntriesAt(const QPoint &pos)
{
    bool toggled = false;
    for (int k = 0; k < maxCurves; ++k) {
        KesCurve *curve = m_slots[k].curve;
        if (!curve->plot() || curve->title().isEmpty() || !legendRect(curve).contains(pos))
            continue;
        const bool visible = !curve->isVisible();
        curve->setVisible(visible);
        // The entry keeps the choice, so the next start shows or hides the curve alike.
        if (m_slots[k].entry)
            m_slots[k].entry->flag = visible;
        curve->legendChanged();
        toggled = true;
    }
    if (toggled)
        m_plot->replot();
}

void GraphWidget::onLegendEntered(int line_index, int y_axis_index)
{
    auto paint = [](QWidget *w, const QColor &c) {
        QPalette p = w->palette();
        p.setColor(QPalette::WindowText, c);
        p.setColor(QPalette::Text, c);
        w->setPalette(p);
    };
    paint(m_plot->yAxisWidget(KesAxisId::left()), Qt::lightGray);
    for (int j = 0; j < KesPlot::rightAxisCount; ++j)
        paint(m_plot->yAxisWidget(KesAxisId::right(j)), Qt::lightGray);
    const KesAxisId hovered =
        y_axis_index == 0 ? KesAxisId::left() : KesAxisId::right(y_axis_index);
    if (KesPlot::isValid(hovered))
        paint(m_plot->yAxisWidget(hovered), Qt::black);

    QColor entered;
    if (line_index >= 0 && line_index < maxCurves)
        entered = m_slots[line_index].curve->pen().color();
    for (CurveSlot &s : m_slots) {
        QColor c = s.curve->pen().color();
        c.setAlpha(50);
        s.curve->setPen(QPen(c, 2, Qt::SolidLine));
        if (s.curve->symbol())
            s.curve->setSymbol(crossSymbol(Qt::darkGray));
    }
    if (entered.isValid()) {
        KesCurve *curve = m_slots[line_index].curve;
        curve->setPen(QPen(entered, 2, Qt::SolidLine));
        if (curve->symbol())
            curve->setSymbol(crossSymbol(Qt::white));
    }
    m_plot->replot();
}

void GraphWidget::onLegendLeaved(int, int)
{
    auto paint = [](QWidget *w) {
        QPalette p = w->palette();
        p.setColor(QPalette::WindowText, Qt::black);
        p.setColor(QPalette::Text, Qt::black);
        w->setPalette(p);
    };
    paint(m_plot->yAxisWidget(KesAxisId::left()));
    for (int j = 0; j < KesPlot::rightAxisCount; ++j)
        paint(m_plot->yAxisWidget(KesAxisId::right(j)));
    for (CurveSlot &s : m_slots) {
        QColor c = s.curve->pen().color();
        c.setAlpha(255);
        s.curve->setPen(QPen(c, 2, Qt::SolidLine));
        if (s.curve->symbol())
            s.curve->setSymbol(crossSymbol(Qt::white));
    }
    m_legendReplotTimer.start();
}

void GraphWidget::onCanvasLeaved()
{
    hidePickerMarkers();
    onLegendLeaved(-1, -1);
    for (CurveSlot &s : m_slots) {
        if (!s.curve->plot())
            continue;
        s.curve->setEmphasised(false);
        s.curve->legendChanged();
    }
}
