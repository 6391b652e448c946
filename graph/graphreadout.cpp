/*
 * Draws the read-outs on the graph plot and handles the legend. On a stopped graph, a tracking
 * picker follows the pointer and shows a table for the sample nearest it. A pinned reference adds
 * a line and a second table, and later tables show differences from it. Hovering a legend entry
 * emphasises its curve, and a click hides or shows the curve. GraphNavigation hands over canvas
 * moves, presses and releases, while the picker calls onPickerMoved itself. m_running blocks
 * picker read-outs, and m_hovering keeps the picker markers hidden while a legend entry is under
 * the pointer.
 */
#include "graph/graphreadout.h"

#include "graph/graphrecorder.h"
#include "graph/kescurve.h"
#include "graph/keslegenditem.h"
#include "graph/kesplot.h"

#include <qwt_picker_machine.h>
#include <qwt_plot_marker.h>
#include <qwt_plot_picker.h>
#include <qwt_scale_widget.h>
#include <qwt_symbol.h>

#include <algorithm>

namespace {

// Shared start and end of every table, with a 70 % opaque black background behind the white text.
const QString tableStart = QStringLiteral(
    "<html><head><style type='text/css'>table { background-color:rgba(0,0,0, 0.7); }</style>"
    "</head><body><table>");
const QString tableEnd = QStringLiteral("</table></body></html>");

// A positive difference gets a plus sign; zero and negative differences print plainly, e.g. 0 and
// -12.
QString signedDifference(qint64 d)
{
    return d > 0 ? QStringLiteral("+%1").arg(d) : QString::number(d);
}

// The cross on sample points of curves that have a symbol: white normally, dark grey while faded
// by a legend hover.
QwtSymbol *crossSymbol(const QColor &pen)
{
    return new QwtSymbol(QwtSymbol::XCross, Qt::NoBrush, QPen(pen), QSize(7, 7));
}

} // namespace

GraphReadout::GraphReadout(KesPlot *plot, KesLegendItem *legend, const GraphRecorder *recorder,
                           KesCurve *const *curves, QObject *parent)
    : QObject(parent)
    , m_plot(plot)
    , m_legend(legend)
    , m_recorder(recorder)
{
    // The caller's array must hold at least maxCurves curves; only the pointers are copied.
    std::copy(curves, curves + maxCurves, m_curves);
    auto marker = [this](QwtPlotMarker::LineStyle style, const QPen &pen) {
        auto *m = new QwtPlotMarker;
        m->setLineStyle(style);
        m->setLinePen(pen);
        m->setLabelAlignment(Qt::AlignRight | Qt::AlignTop);
        m->setSpacing(5);
        m->attach(m_plot);
        return m;
    };
    m_referenceLine = marker(QwtPlotMarker::VLine, QPen(Qt::darkGray, 2, Qt::SolidLine));
    m_referenceLine->hide();
    m_referenceLabel = marker(QwtPlotMarker::NoLine, QPen());
    m_referenceLabel->hide();
    m_pickerLine = marker(QwtPlotMarker::VLine, QPen(Qt::lightGray, 2, Qt::SolidLine));
    m_pickerLabel = marker(QwtPlotMarker::NoLine, QPen());

    m_picker = new QwtPlotPicker(m_plot->canvas());
    m_picker->setTrackerMode(QwtPicker::AlwaysOff);
    m_picker->setStateMachine(new QwtPickerTrackerMachine);
    m_picker->setRubberBand(QwtPicker::NoRubberBand);
    // Arrow keys no longer move the picker; GraphNavigation uses them to step the view.
    m_picker->setKeyPattern(QwtEventPattern::KeyUp, Qt::Key_unknown);
    m_picker->setKeyPattern(QwtEventPattern::KeyDown, Qt::Key_unknown);
    m_picker->setKeyPattern(QwtEventPattern::KeyLeft, Qt::Key_unknown);
    m_picker->setKeyPattern(QwtEventPattern::KeyRight, Qt::Key_unknown);
    connect(m_picker, QOverload<const QPoint &>::of(&QwtPicker::moved), this,
            &GraphReadout::onPickerMoved);
    m_pickerLine->hide();
    m_pickerLabel->hide();

    m_delayTimer.setSingleShot(true);
    connect(&m_delayTimer, &QTimer::timeout, this, &GraphReadout::onDelayTimer);
    // Each leave of a legend entry asks for one replot a little later; one timer serves all.
    m_legendReplotTimer.setSingleShot(true);
    m_legendReplotTimer.setInterval(100);
    connect(&m_legendReplotTimer, &QTimer::timeout, m_plot, &KesPlot::replot);
}

bool GraphReadout::isPickerEnabled() const
{
    return m_picker->isEnabled();
}

void GraphReadout::setRunning(bool running)
{
    m_running = running;
    if (!running) {
        // A stopped graph with no samples keeps the picker off.
        m_picker->setEnabled(!m_recorder->samples().isEmpty());
        return;
    }
    // Starting a run removes the picker read-out and the reference.
    m_picker->setEnabled(false);
    m_pickerLine->hide();
    m_pickerLabel->hide();
    m_plot->replot();
    m_referenceLine->hide();
    m_referenceLabel->hide();
}

void GraphReadout::clear()
{
    hidePickerMarkers();
    m_referenceLine->hide();
    m_referenceLabel->hide();
}

void GraphReadout::windowPressed()
{
    // The picker stays off while a button is held on the window; windowReleased turns it back on
    // only when the graph is stopped.
    m_picker->setEnabled(false);
    hidePickerMarkers();
}

void GraphReadout::windowReleased()
{
    if (!m_running) {
        m_picker->setEnabled(true);
        // The markers return only when the pointer is on the canvas and not over a legend entry.
        if (m_plot->isInside() && !m_hovering)
            showPickerMarkers();
    }
}

void GraphReadout::onPickerMoved(const QPoint &pos)
{
    // At least two samples are needed; a legend hover or a running graph also suppresses the
    // read-out.
    if (m_hovering || m_running || m_recorder->samples().size() < 2)
        return;
    m_lastPointer = pos;
    // The read-out follows the pointer at most every 50 ms and ends on its last position.
    if (!m_delayTimer.isActive()) {
        // Example: with moves at 0, 10 and 30 ms, the table updates at 0 ms; the timer fires at 50
        // ms and onDelayTimer shows the position stored at 30 ms.
        updateReadout();
        m_delayTimer.start(50);
    }
}

void GraphReadout::onDelayTimer()
{
    if (!m_recorder->samples().isEmpty() && !m_running && !m_hovering)
        updateReadout();
}

// Needs a non-empty list, which both callers check, sorted by time for upper_bound.
int GraphReadout::nearestSample(double x) const
{
    const kes::GraphDatas &samples = m_recorder->samples();
    const qint64 whole = qint64(x);
    // Finds the first sample later than x truncated to a whole number; if there is none, the last
    // sample is nearest.
    const auto later =
        std::upper_bound(samples.cbegin(), samples.cend(), whole,
                         [](qint64 t, const kes::GraphData &s) { return t < s.time; });
    if (later == samples.cend())
        return samples.size() - 1;
    // Example: with times 100 and 110, x = 104 first gives index 1, then 4 < 6 moves it to 0. x =
    // 105 ties at 5 and keeps 1. Any x below 100 gives 0.
    int index = int(later - samples.cbegin());
    // A tie goes to the later sample.
    if (index > 0 && x - double(samples[index - 1].time) < double(later->time) - x)
        --index;
    return index;
}

void GraphReadout::updateReadout()
{
    const kes::GraphDatas &samples = m_recorder->samples();
    if (samples.isEmpty())
        return;
    const double x = m_plot->canvasMap(QwtPlot::xBottom).invTransform(m_lastPointer.x());
    // Outside the recorded time range no sample is picked and the read-out disappears.
    if (x < double(samples.first().time) || x > double(samples.last().time)) {
        hidePickerMarkers();
        return;
    }
    showReadout(samples[nearestSample(x)], m_lastPointer);
}

int GraphReadout::curveCount() const
{
    // Bounded so that m_curves, which has maxCurves slots, is never read past its end.
    return qBound(0, m_recorder->curveCount(), int(maxCurves));
}

QString GraphReadout::timeUnit() const
{
    return m_recorder->microseconds() ? QStringLiteral("[us]") : QStringLiteral("[ms]");
}

void GraphReadout::showReadout(const kes::GraphData &sample, const QPoint &pos)
{
    m_pickerLine->setXValue(double(sample.time));
    // m_referenceValues holds the pinned time first, then one value per curve.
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
    const int curves = curveCount();
    for (int k = 0; k < curves; ++k) {
        const KesCurve *curve = m_curves[k];
        const int value = m_recorder->curveValue(sample, k);
        html += QStringLiteral("<tr><td align='left'><span style='color:%1;'>%2</span></td>"
                               "<td align='right'>%3</td>")
                    .arg(curve->pen().color().name(), curve->title().text(), white.arg(value));
        // value(k + 1) gives 0 for a curve the reference did not hold. Example: reference value 42
        // and value 30 print (-12); reference time 1200 at sample time 1450 prints (+250).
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

void GraphReadout::placeLabel(QwtPlotMarker *label, double time, const QPoint &pos,
                              const QString &html)
{
    QwtText text(html, QwtText::RichText);
    // The anchor is the sample's time and the pointer's height read on the left axis.
    label->setValue(time, m_plot->yAxisMap(KesAxisId::left()).invTransform(pos.y()));
    label->setLabel(text);
    // Near the right or top edge the table opens to the left or below the pointer.
    const QSizeF size = text.textSize(m_plot->canvas()->font());
    // Example: canvas 800 px wide, pointer at x = 700 and a table 150 px wide: 150 > 100, so the
    // table opens to the left. A table 120 px high with the pointer at y = 80 opens below.
    const Qt::Alignment h =
        size.width() > m_plot->canvas()->width() - pos.x() ? Qt::AlignLeft : Qt::AlignRight;
    const Qt::Alignment v = size.height() > pos.y() ? Qt::AlignBottom : Qt::AlignTop;
    label->setLabelAlignment(h | v);
}

void GraphReadout::showPickerMarkers()
{
    m_pickerLine->show();
    m_pickerLabel->show();
    m_plot->replot();
}

void GraphReadout::hidePickerMarkers()
{
    m_pickerLine->hide();
    m_pickerLabel->hide();
    m_plot->replot();
}

void GraphReadout::pinReference(const QPoint &pos)
{
    const kes::GraphDatas &samples = m_recorder->samples();
    if (samples.isEmpty())
        return;
    const double x = m_plot->canvasMap(QwtPlot::xBottom).invTransform(pos.x());
    // A click after the last sample pins nothing; a click before the first pins the first sample.
    if (x > double(samples.last().time))
        return;
    const kes::GraphData &sample = samples[nearestSample(x)];
    m_referenceLine->setXValue(double(sample.time));
    m_referenceLine->show();
    // Same layout showReadout reads: the time at index 0 and curve k's value at k + 1.
    m_referenceValues = {int(sample.time)};
    const QString faint = QStringLiteral("rgba(255, 255, 255, 0.8)");
    QString html = tableStart;
    html += QStringLiteral("<tr><td align='left'><span style='color:%1;'>&nbsp;Time %2</span></td>"
                           "<td align='right'><span style='color:%1;'>%3&nbsp;</span></td></tr>")
                .arg(faint, timeUnit())
                .arg(sample.time);
    const int curves = curveCount();
    for (int k = 0; k < curves; ++k) {
        const QColor c = m_curves[k]->pen().color();
        const int value = m_recorder->curveValue(sample, k);
        m_referenceValues << value;
        html += QStringLiteral("<tr><td align='left'><span style='color:rgba(%1, %2, %3, 0.8);'>"
                               "&nbsp;%4</span></td><td align='right'><span style='color:%5;'>"
                               "%6&nbsp;</span></td></tr>")
                    .arg(c.red())
                    .arg(c.green())
                    .arg(c.blue())
                    .arg(m_curves[k]->title().text(), faint)
                    .arg(value);
    }
    html += tableEnd;
    placeLabel(m_referenceLabel, double(sample.time), pos, html);
    m_referenceLabel->show();
    m_plot->replot();
}

// --- legend --------------------------------------------------------------------------------------

QRect GraphReadout::legendRect(const KesCurve *curve) const
{
    // A curve without a legend entry gets an empty rect, which contains no point.
    const QList<QRect> rects = m_legend->legendGeometries(curve);
    return rects.isEmpty() ? QRect() : rects.first();
}

bool GraphReadout::insideLegend(const QPoint &pos) const
{
    // GraphNavigation uses up a press when this is true, so clicks on the legend neither zoom nor
    // pan.
    return !m_legend->plotItems().isEmpty() &&
           m_legend->geometry(QRectF(m_plot->canvas()->contentsRect())).contains(pos);
}

void GraphReadout::hoverAt(const QPoint &pos)
{
    if (m_running)
        return;
    bool over = false;
    for (const QwtPlotItem *item : m_legend->plotItems()) {
        // Untitled items and indexes outside the curve slots are skipped.
        if (item->title().isEmpty())
            continue;
        const QwtLegendData legend = item->legendData().value(0);
        const int idx = legend.value(KesCurve::IndexRole).toInt();
        if (idx < 0 || idx >= maxCurves)
            continue;
        KesCurve *curve = m_curves[idx];
        if (legendRect(curve).contains(pos)) {
            over = true;
            m_hovering = true;
            // Styling is restored before it is applied again, so only the entry under the pointer
            // stays highlighted.
            onLegendLeaved();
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
    // Leaving the last entry restores the styling and, while the pointer is still on the canvas,
    // brings back the picker markers.
    if (m_hovering && !over) {
        m_hovering = false;
        onLegendLeaved();
        if (m_plot->isInside())
            showPickerMarkers();
    }
}

bool GraphReadout::unpinReference()
{
    // Returns false when nothing is pinned, so an Alt+right press then goes on to start a pan.
    if (!m_referenceLabel->isVisible())
        return false;
    m_referenceLine->hide();
    m_referenceLabel->hide();
    m_plot->replot();
    return true;
}

void GraphReadout::toggleLegendEntriesAt(const QPoint &pos)
{
    bool toggled = false;
    for (int k = 0; k < maxCurves; ++k) {
        KesCurve *curve = m_curves[k];
        // Only attached, titled curves under pos flip. The window hears each flip through
        // curveVisibilityToggled, and one replot serves all of them.
        if (!curve->plot() || curve->title().isEmpty() || !legendRect(curve).contains(pos))
            continue;
        const bool visible = !curve->isVisible();
        curve->setVisible(visible);
        emit curveVisibilityToggled(k, visible);
        curve->legendChanged();
        toggled = true;
    }
    if (toggled)
        m_plot->replot();
}

void GraphReadout::onLegendEntered(int line_index, int y_axis_index)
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
    // Axis number 0 is the left axis and any other n is right(n); that axis is painted only if the
    // plot has it.
    const KesAxisId hovered =
        y_axis_index == 0 ? KesAxisId::left() : KesAxisId::right(y_axis_index);
    if (KesPlot::isValid(hovered))
        paint(m_plot->yAxisWidget(hovered), Qt::black);

    QColor entered;
    // An out-of-range line_index leaves entered invalid, so every curve stays faded.
    if (line_index >= 0 && line_index < maxCurves)
        entered = m_curves[line_index]->pen().color();
    for (KesCurve *curve : m_curves) {
        QColor c = curve->pen().color();
        // Alpha 50 of 255 fades each curve. Pens are rebuilt at width 2, solid, and a symbol is
        // replaced only on curves that have one.
        c.setAlpha(50);
        curve->setPen(QPen(c, 2, Qt::SolidLine));
        if (curve->symbol())
            curve->setSymbol(crossSymbol(Qt::darkGray));
    }
    if (entered.isValid()) {
        KesCurve *curve = m_curves[line_index];
        curve->setPen(QPen(entered, 2, Qt::SolidLine));
        if (curve->symbol())
            curve->setSymbol(crossSymbol(Qt::white));
    }
    m_plot->replot();
}

void GraphReadout::onLegendLeaved()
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
    for (KesCurve *curve : m_curves) {
        QColor c = curve->pen().color();
        c.setAlpha(255);
        curve->setPen(QPen(c, 2, Qt::SolidLine));
        if (curve->symbol())
            curve->setSymbol(crossSymbol(Qt::white));
    }
    // The replot waits 100 ms, and each restart drops the earlier request, so a quick sweep across
    // several entries redraws once.
    m_legendReplotTimer.start();
}

void GraphReadout::onCanvasLeaved()
{
    // Leaving the canvas clears the read-out and every hover effect; only attached curves are
    // de-emphasised.
    hidePickerMarkers();
    onLegendLeaved();
    for (KesCurve *curve : m_curves) {
        if (!curve->plot())
            continue;
        curve->setEmphasised(false);
        curve->legendChanged();
    }
}
