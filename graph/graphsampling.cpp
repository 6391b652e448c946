// The graph window's runs: start and stop, which of the connection's blocks the recorder
// samples, the periodic refresh with its time axis, and sample markers.
#include "graph/graphwidget.h"

#include "connection/deviceconnection.h"
#include "devmodel/constants.h"
#include "devmodel/requesterror.h"
#include "graph/kescurve.h"
#include "graph/keslegenditem.h"
#include "graph/kesplot.h"
#include "graph/kestimescaledraw.h"
#include "graph/keszoomer.h"

#include <qwt_plot_marker.h>
#include <qwt_plot_picker.h>
#include <qwt_scale_widget.h>
#include <qwt_symbol.h>

#include <QPushButton>

// --- start and stop ------------------------------------------------------------------------------

void GraphWidget::on_startButton_clicked()
{
    if (m_running)
        stop();
    else
        start();
}

void GraphWidget::start()
{
    if (!m_model)
        return;
    // The zoomer flags are cleared before the curves are set up, so the first curve on each Y axis
    // gets that axis's working zoomer.
    detachCurves();
    std::fill(std::begin(m_axisHasZoomer), std::end(m_axisHasZoomer), false);
    m_recorder->beginRun(*m_model);
    const int k = m_recorder->curveCount();
    const int first = m_recorder->hasRealtimeTick() ? 1 : 0;
    for (int i = 0; i < k; ++i) {
        // first + i skips the realtime tick entry, which has no curve.
        kes::GraphReadData &entry = m_recorder->entry(first + i);
        setUpCurve(i, entry, entry.itemName);
    }
    // Symbols are removed for the run and come back from updateSymbols after stopping.
    for (CurveSlot &s : m_slots)
        s.curve->setSymbol(nullptr);
    initAxes();

    m_running = true;
    setRunningLook(true);
    emit startGraph();
    m_readout->setRunning(true);
    m_refreshTimer.start(30);
    for (int i = 0; i < k; ++i)
        m_slots[i].curve->legendChanged();
    // Without a device, the log file name uses ID 0.
    if (m_options->logging.graphUse)
        m_recorder->startLogging(m_device ? m_device->id : 0, m_model->name);
}

void GraphWidget::setUpCurve(int k, kes::GraphReadData &entry, const QString &title,
                             bool axisTitles)
{
    const int n = entry.yAxis;
    CurveSlot &slot = m_slots[k];
    // The slot keeps a pointer into the recorder's entry list, so its flag and settings are shared
    // with the recorder.
    slot.entry = &entry;
    KesCurve *curve = slot.curve;
    const KesAxisId axis = n > 0 ? KesAxisId::right(n) : KesAxisId::left();
    curve->setAxisNumber(n);
    if (n > 0)
        m_plot->setYAxisVisible(axis, true);

    // Slot 0's zoomer uses the bottom time axis and the others use the top one.
    m_zoomers[k]->setAxes(k == 0 ? QwtPlot::xBottom : QwtPlot::xTop, axis);
    // One working zoomer per Y axis: the others on it would zoom it again.
    m_zoomers[k]->setEnabled(!m_axisHasZoomer[n]);
    m_axisHasZoomer[n] = true;

    QwtScaleWidget *w = m_plot->yAxisWidget(axis);
    QString tip = w->toolTip();
    // The first curve on an axis starts the tooltip with "Y-Axis n" only when axis titles are
    // wanted. Later curves add their title on a new line.
    if (tip.isEmpty())
        tip = axisTitles ? tr("Y-Axis %1\n").arg(n) : QString();
    else
        tip += QLatin1Char('\n');
    w->setToolTip(tip + title);

    if (axisTitles) {
        QString axisTitle = m_plot->yAxisTitle(axis).text();
        if (axisTitle.isEmpty())
            axisTitle = title;
        else if (axisTitle.size() > 19) {
            if (!axisTitle.endsWith(QLatin1String("...")))
                axisTitle += QLatin1String("...");
        } else
            axisTitle += QStringLiteral(", ") + title;
        QwtText text(axisTitle);
        text.setFont(QFont(QStringLiteral("Roboto"), 8));
        m_plot->setYAxisTitle(axis, text);
    }

    curve->setIndex(k);
    curve->setTitle(title);
    curve->setPen(QPen(entry.color, 2, Qt::SolidLine));
    curve->attach(m_plot);
    curve->setVisible(entry.flag);
}

void GraphWidget::stop()
{
    m_recorder->stopLogging();
    m_refreshTimer.stop();
    m_readout->setRunning(false);
    m_running = false;
    setRunningLook(false);
    emit stopGraph();
    // Once m_running is false, this refresh draws the full history points and the whole time
    // range; resetZoom then bases the zoom on that view.
    onRefreshTimer();
    resetZoom();
}

void GraphWidget::setRunningLook(bool running)
{
    m_startButton->setIcon(QIcon(running ? QStringLiteral(":image/image/ic_stop_24px.png")
                                         : QStringLiteral(":/image/image/ic_play_arrow_24px.png")));
    m_startButton->setToolTip(running ? tr("Stop") : tr("Start"));
    // Saving and loading are possible only while stopped, since both replace or read what is
    // recorded.
    m_saveButton->setEnabled(!running);
    m_loadButton->setEnabled(!running);
}

// --- sampling ----------------------------------------------------------------------------------

bool GraphWidget::accepts(uchar id) const
{
    if (!m_running || !m_device || !m_model)
        return false;
    // A bridge model takes replies from any ID; any other model takes only its own device's ID.
    return m_model->type == kes::bridgeType || m_device->id == int(id);
}

bool GraphWidget::isPacketError(uchar error) const
{
    return m_device && kes::isRequestError(m_device->protocolVersion, error);
}

void GraphWidget::onUpdateCompleted(int result, uchar id, ushort, QByteArray block, uchar error,
                                    qlonglong tick)
{
    if (!accepts(id) || result != 0 || isPacketError(error))
        return;
    // The connection has decoded the block of its refresh device already; a reply for another
    // ID (a bridge relays several) is decoded here.
    if (m_connection && m_connection->refreshDevice() == m_device && m_device->id == int(id))
        m_recorder->addCurrentValues(tick);
    else
        m_recorder->addBlock(block, 0, m_model, tick);
}

void GraphWidget::onGraphReadCompleted(int result, uchar id, ushort address, ushort,
                                       QByteArray block, uchar error, qlonglong tick)
{
    if (!accepts(id))
        return;
    // The ID is shown with three digits, so ID 7 appears as "007".
    const QString idText = QStringLiteral("%1").arg(int(id), 3, 10, QLatin1Char('0'));
    if (result == -3001) {
        emit showMessage(tr("[ID:%1] TIME OUT").arg(idText));
        return;
    }
    if (result != 0) {
        emit showMessage(tr("[ID:%1] ERROR").arg(idText));
        return;
    }
    // The high bit of the error byte asks for the hardware error status to be read. The error
    // status is updated even when the packet then counts as an error and is not sampled.
    if (error & 0x80)
        emit readHwErrorStatus();
    emit updateErrorStatus(error, nullptr, nullptr, 0);
    if (isPacketError(error))
        return;
    m_recorder->addBlock(block, address, m_model, tick);
}

// --- refresh, axes and markers -------------------------------------------------------------------

void GraphWidget::onRefreshTimer()
{
    const kes::GraphDatas &samples = m_recorder->samples();
    if (!samples.isEmpty()) {
        const qint64 last = samples.last().time;
        // A loaded file is shown whole; the retention bounds what a run keeps.
        if (m_running)
            m_recorder->trim();
        // Trimming may drop samples, so the last time is read again afterwards.
        const qint64 shown = samples.isEmpty() ? last : samples.last().time;
        // Until the data reaches the span, the axis runs from the first sample. After that it
        // scrolls, so span 10000 and last time 25000 show 15000 to 25000.
        if (shown <= span())
            setTimeAxis(samples.isEmpty() ? 0 : samples.first().time, shown);
        else
            setTimeAxis(shown - span(), shown);
    }
    if (m_running) {
        // While running, only slots that can have an entry get live points.
        for (int i = 0; i < qMin(m_recorder->entries().size(), int(maxCurves)); ++i)
            m_slots[i].curve->setSamples(m_recorder->livePoints(i));
    } else {
        for (int i = 0; i < maxCurves; ++i)
            m_slots[i].curve->setSamples(m_recorder->historyPoints(i));
        if (!samples.isEmpty())
            setTimeAxis(samples.first().time, samples.last().time);
    }
    m_plot->replot();
}

void GraphWidget::setTimeAxis(qint64 min, qint64 max)
{
    // The mode depends only on the axis maximum unless the data is in microseconds. Example: a
    // maximum of 90000 gives mode 1, and 500 gives mode 3.
    int mode = 3;
    if (m_recorder->microseconds())
        mode = 4;
    else if (max > 3600000)
        mode = 0;
    else if (max > 60000)
        mode = 1;
    else if (max > 1000)
        mode = 2;
    m_timeDraw->setMode(mode);
    m_plot->setAxisScale(QwtPlot::xBottom, double(min), double(max));
}

void GraphWidget::initAxes()
{
    setTimeAxis(0, 100);
    m_plot->setYAxisScale(KesAxisId::left(), -10, 10);
    m_plot->setYAxisAutoScale(KesAxisId::left(), true);
    for (int j = 0; j < KesPlot::rightAxisCount; ++j) {
        m_plot->setYAxisScale(KesAxisId::right(j), -10, 10);
        m_plot->setYAxisAutoScale(KesAxisId::right(j), true);
    }
    for (KesZoomer *z : m_zoomers)
        z->setZoomBase(false);
}

void GraphWidget::resetZoom()
{
    // Each zoomer first returns to its base, then all axes autoscale again and the view is
    // redrawn. Only after that is the new scale made the zoom base.
    for (KesZoomer *z : m_zoomers)
        z->zoom(0);
    m_plot->setYAxisAutoScale(KesAxisId::left(), true);
    for (int j = 0; j < KesPlot::rightAxisCount; ++j)
        m_plot->setYAxisAutoScale(KesAxisId::right(j), true);
    if (m_recorder->samples().isEmpty())
        initAxes();
    else
        onRefreshTimer();
    for (KesZoomer *z : m_zoomers)
        z->setZoomBase(false);
    updateSymbols();
    m_plot->replot();
}

void GraphWidget::onZoomed(const QRectF &)
{
    updateSymbols();
}

void GraphWidget::updateSymbols()
{
    const kes::GraphDatas &samples = m_recorder->samples();
    // Symbols change only while stopped and with at least two samples; otherwise the current
    // symbols stay.
    if (samples.size() < 2 || m_running)
        return;
    const QwtScaleMap x = m_plot->canvasMap(QwtPlot::xBottom);
    const double distance =
        qAbs(x.transform(double(samples.last().time)) - x.transform(double(samples.first().time)));
    // Symbols are shown only when samples are at least 15 pixels apart on average. Example: 300
    // pixels over 40 samples is 7.5, so no symbols are drawn.
    const bool dense = distance / samples.size() < 15.0;
    for (CurveSlot &s : m_slots) {
        if (dense)
            s.curve->setSymbol(nullptr);
        else
            s.curve->setSymbol(
                new QwtSymbol(QwtSymbol::XCross, Qt::NoBrush, QPen(Qt::white), QSize(7, 7)));
    }
}
