// The graph window's runs: start and stop, sampling the connection's blocks, the periodic
// refresh with its trimming and time axis, sample markers and the log rows.
#include "graph/graphwidget.h"

#include "connection/deviceconnection.h"
#include "devmodel/bytereader.h"
#include "devmodel/constants.h"
#include "devmodel/itemvalue.h"
#include "devmodel/requesterror.h"
#include "graph/graphcsv.h"
#include "graph/kescurve.h"
#include "graph/keslegenditem.h"
#include "graph/kesplot.h"
#include "graph/kestimescaledraw.h"
#include "graph/keszoomer.h"

#include <qwt_plot_marker.h>
#include <qwt_plot_picker.h>
#include <qwt_scale_widget.h>
#include <qwt_symbol.h>

#include <QDateTime>
#include <QPushButton>
#include <QtEndian>

#include <limits>

namespace {

const QString realtimeTick = QStringLiteral("Realtime Tick");
constexpr int noTickAddress = 9999;

// Little-endian bytes of an item inside a block; bytes the block does not hold read as 0, and
// 8- and 16-bit values are unsigned.
qint32 blockValue(const QByteArray &data, int offset, int length)
{
    return qint32(kes::leValueAt(data, offset, length));
}

// A name from a description, made safe as one part of a file name.
QString fileNamePart(QString text)
{
    for (QChar &c : text)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') ||
            c == QLatin1Char('*') || c == QLatin1Char('?') || c == QLatin1Char('"') ||
            c == QLatin1Char('<') || c == QLatin1Char('>') || c == QLatin1Char('|') ||
            c.unicode() < 32)
            c = QLatin1Char('_');
    return text.replace(QStringLiteral(".."), QStringLiteral("__"));
}

} // namespace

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
    m_microseconds = false;
    detachCurves();

    m_modelName = m_model->name;
    m_modelNumber = m_model->modelNumber;
    std::fill(std::begin(m_axisHasZoomer), std::end(m_axisHasZoomer), false);
    const kes::GraphReadDatas old = m_items;
    m_items.clear();
    m_items.reserve(maxCurves + 1);

    m_options->graph.hasRealtimeTick = false;
    int lowest = noTickAddress;
    int highest = 0;
    if (kes::Item *tick = m_model->itemsByName.value(realtimeTick)) {
        m_options->graph.hasRealtimeTick = true;
        lowest = qMin(int(tick->address), noTickAddress);
        highest = tick->address + tick->length - 1;
        m_tickWrap = tick->max.toLongLong();
        kes::GraphReadData e;
        e.item = tick;
        e.itemName = tick->name;
        e.modelName = m_model->name;
        e.modelNumber = m_model->modelNumber;
        m_items.append(e);
    }
    int k = 0;
    for (const kes::GraphItem &option : qAsConst(m_options->graph.items)) {
        if (k >= maxCurves)
            break;
        kes::Item *item = m_model->itemsByName.value(option.name);
        if (!item)
            continue;
        lowest = qMin(lowest, int(item->address));
        highest = qMax(highest, item->address + item->length - 1);
        kes::GraphReadData e;
        e.item = item;
        e.color = option.color;
        // An axis outside the ten the plot has goes to the left axis.
        e.yAxis = option.yAxis >= 0 && option.yAxis < KesPlot::rightAxisCount ? option.yAxis : 0;
        e.scale = option.scale;
        e.offset = option.offset;
        e.itemName = item->name;
        e.modelName = m_model->name;
        e.modelNumber = m_model->modelNumber;
        for (const kes::GraphReadData &o : old)
            if (o.id == e.id && o.itemName == e.itemName)
                e.flag = o.flag;
        m_items.append(e);
        setUpCurve(k, m_items.last(), m_items.last().itemName);
        ++k;
    }
    m_curveCount = k;
    // With no graphed item in the model there is no block: speed mode then keeps the refresh.
    if (lowest > highest) {
        m_options->graph.readAddress = 0;
        m_options->graph.readLength = 0;
    } else {
        m_options->graph.readAddress = lowest;
        m_options->graph.readLength = highest - lowest + 1;
    }

    for (CurveSlot &s : m_slots) {
        s.live.clear();
        s.history.clear();
        s.curve->setSymbol(nullptr);
    }
    m_samples.clear();
    resetStatistics();
    initAxes();

    m_running = true;
    setRunningLook(true);
    emit startGraph();
    m_picker->setEnabled(false);
    m_pickerLine->hide();
    m_pickerLabel->hide();
    m_plot->replot();
    m_refreshTimer.start(30);
    m_referenceLine->hide();
    m_referenceLabel->hide();
    for (int i = 0; i < k; ++i)
        m_slots[i].curve->legendChanged();
    if (m_options->logging.graphUse)
        startLogging();
}

void GraphWidget::setUpCurve(int k, kes::GraphReadData &entry, const QString &title,
                             bool axisTitles)
{
    const int n = entry.yAxis;
    CurveSlot &slot = m_slots[k];
    slot.entry = &entry;
    KesCurve *curve = slot.curve;
    const KesAxisId axis = n > 0 ? KesAxisId::right(n) : KesAxisId::left();
    curve->setAxisNumber(n);
    if (n > 0)
        m_plot->setYAxisVisible(axis, true);

    m_zoomers[k]->setAxes(k == 0 ? QwtPlot::xBottom : QwtPlot::xTop, axis);
    // One working zoomer per Y axis: the others on it would zoom it again.
    m_zoomers[k]->setEnabled(!m_axisHasZoomer[n]);
    m_axisHasZoomer[n] = true;

    QwtScaleWidget *w = m_plot->yAxisWidget(axis);
    QString tip = w->toolTip();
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
    stopLogging();
    m_refreshTimer.stop();
    m_picker->setEnabled(!m_samples.isEmpty());
    m_running = false;
    setRunningLook(false);
    emit stopGraph();
    onRefreshTimer();
    resetZoom();
}

void GraphWidget::setRunningLook(bool running)
{
    m_startButton->setIcon(QIcon(running ? QStringLiteral(":image/image/ic_stop_24px.png")
                                         : QStringLiteral(":/image/image/ic_play_arrow_24px.png")));
    m_startButton->setToolTip(running ? tr("Stop") : tr("Start"));
    m_saveButton->setEnabled(!running);
    m_loadButton->setEnabled(!running);
}

// --- sampling ----------------------------------------------------------------------------------

bool GraphWidget::accepts(uchar id) const
{
    if (!m_running || !m_device || !m_model)
        return false;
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
        sampleItems(tick);
    else {
        decodeInto(block, 0);
        sampleItems(tick);
    }
}

void GraphWidget::onGraphReadCompleted(int result, uchar id, ushort address, ushort,
                                       QByteArray block, uchar error, qlonglong tick)
{
    if (!accepts(id))
        return;
    const QString idText = QStringLiteral("%1").arg(int(id), 3, 10, QLatin1Char('0'));
    if (result == -3001) {
        emit showMessage(tr("[ID:%1] TIME OUT").arg(idText));
        return;
    }
    if (result != 0) {
        emit showMessage(tr("[ID:%1] ERROR").arg(idText));
        return;
    }
    if (error & 0x80)
        emit readHwErrorStatus();
    emit updateErrorStatus(error, nullptr, nullptr, 0);
    if (isPacketError(error))
        return;
    decodeInto(block, address);
    sampleItems(tick);
}

void GraphWidget::decodeInto(const QByteArray &block, int start)
{
    const int n = qMin(m_items.size(), 11);
    for (int i = 0; i < n; ++i) {
        kes::Item *item = m_items[i].item;
        if (!item)
            continue;
        item->value = blockValue(block, int(item->address) - start, item->length);
        kes::toSigned(item, m_model);
    }
}

void GraphWidget::sampleItems(qint64 tick)
{
    kes::GraphData sample;
    const int n = qMin(m_items.size(), 11);
    for (int i = 0; i < n; ++i)
        sample.values[i] = m_items[i].item ? m_items[i].item->value : 0;
    addSample(sample, tick);
}

void GraphWidget::addSample(kes::GraphData sample, qint64 tick)
{
    const int n = qMin(m_items.size(), 11);
    const bool withTick = m_options->graph.hasRealtimeTick;
    qint64 time = 0;
    if (withTick) {
        const qint64 current = sample.values[0];
        if (m_samples.isEmpty()) {
            m_tickTotal = 0;
        } else {
            // The counter wraps at its maximum.
            const qint64 delta =
                current >= m_lastTick ? current - m_lastTick : m_tickWrap - m_lastTick + current;
            m_tickTotal += delta;
        }
        time = m_tickTotal;
        m_lastTick = current;
    } else if (m_samples.isEmpty()) {
        m_lastTick = tick;
    } else {
        time = tick - m_lastTick;
    }
    sample.time = time;

    const int first = withTick ? 1 : 0;
    for (int i = first; i < n; ++i) {
        CurveSlot &slot = m_slots[i - first];
        const QPointF point(double(time), double(sample.values[i]));
        slot.history.append(point);
        slot.live.append(point);
        if (time > liveWindow) {
            int drop = 0;
            while (drop < slot.live.size() && slot.live[drop].x() < double(time - liveWindow))
                ++drop;
            slot.live.remove(0, drop);
        }
    }
    m_samples.append(sample);
    for (int i = 0; i < n; ++i) {
        m_min[i] = qMin(m_min[i], sample.values[i]);
        m_max[i] = qMax(m_max[i], sample.values[i]);
        m_sum[i] += sample.values[i];
    }
    ++m_count;
}

void GraphWidget::resetStatistics()
{
    std::fill(std::begin(m_min), std::end(m_min), std::numeric_limits<int>::max());
    std::fill(std::begin(m_max), std::end(m_max), std::numeric_limits<int>::min());
    std::fill(std::begin(m_sum), std::end(m_sum), 0.0);
    m_count = 0;
}

// --- refresh, axes and markers -------------------------------------------------------------------

void GraphWidget::onRefreshTimer()
{
    // At most 60000 nominal intervals are kept, whatever the interval.
    const qint64 retention = qint64(m_options->graph.interval) * 60000;
    if (!m_samples.isEmpty()) {
        const qint64 last = m_samples.last().time;
        // A loaded file is shown whole; the retention bounds what a run keeps.
        if (m_running && last > retention) {
            const qint64 w = last - retention;
            int drop = 0;
            while (drop < m_samples.size() && m_samples[drop].time <= w)
                ++drop;
            m_samples.remove(0, drop);
            for (int i = 0; i < qMax(0, m_curveCount); ++i) {
                QPolygonF &h = m_slots[i].history;
                int old = 0;
                while (old < h.size() && h[old].x() < double(w))
                    ++old;
                h.remove(0, old);
            }
        }
        const qint64 shown = m_samples.isEmpty() ? last : m_samples.last().time;
        if (shown <= m_span)
            setTimeAxis(m_samples.isEmpty() ? 0 : m_samples.first().time, shown);
        else
            setTimeAxis(shown - m_span, shown);
    }
    if (m_running) {
        for (int i = 0; i < qMin(m_items.size(), maxCurves); ++i)
            m_slots[i].curve->setSamples(m_slots[i].live);
    } else {
        for (CurveSlot &s : m_slots)
            s.curve->setSamples(s.history);
        if (!m_samples.isEmpty())
            setTimeAxis(m_samples.first().time, m_samples.last().time);
    }
    m_plot->replot();
}

void GraphWidget::setTimeAxis(qint64 min, qint64 max)
{
    int mode = 3;
    if (m_microseconds)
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
    for (KesZoomer *z : m_zoomers)
        z->zoom(0);
    m_plot->setYAxisAutoScale(KesAxisId::left(), true);
    for (int j = 0; j < KesPlot::rightAxisCount; ++j)
        m_plot->setYAxisAutoScale(KesAxisId::right(j), true);
    if (m_samples.isEmpty())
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
    if (m_samples.size() < 2 || m_running)
        return;
    const QwtScaleMap x = m_plot->canvasMap(QwtPlot::xBottom);
    const double distance = qAbs(x.transform(double(m_samples.last().time)) -
                                 x.transform(double(m_samples.first().time)));
    const bool dense = distance / m_samples.size() < 15.0;
    for (CurveSlot &s : m_slots) {
        if (dense)
            s.curve->setSymbol(nullptr);
        else
            s.curve->setSymbol(
                new QwtSymbol(QwtSymbol::XCross, Qt::NoBrush, QPen(Qt::white), QSize(7, 7)));
    }
}

// --- files and logging ---------------------------------------------------------------------------

void GraphWidget::startLogging()
{
    const QString name =
        QStringLiteral("%1_[%2]%3_log")
            .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss")),
                 QString::number(m_device ? m_device->id : 0),
                 fileNamePart(m_model ? m_model->name : QString()));
    m_logPath = QStringLiteral("%1/%2.csv").arg(graphFolder(), name);
    emit log_start(m_logPath);
    const int n = qMin(m_items.size(), 11);
    for (const QString &line : kes::graphFileHeading(m_items))
        emit log_log(line);
    QString header = QStringLiteral("Time[ms]");
    QString statistics;
    for (int i = 0; i < n; ++i) {
        const QString label = kes::graphEntryLabel(m_items[i]);
        header += QLatin1Char(',') + label;
        if (m_items[i].itemName != realtimeTick)
            statistics += QStringLiteral(",%1(min),%1(max),%1(avg)").arg(label);
    }
    emit log_log(header + statistics);
    resetStatistics();
    m_loggingTimer.start(qMax(1, m_options->logging.graphInterval));
    retranslate();
}

void GraphWidget::stopLogging()
{
    m_loggingTimer.stop();
    if (!m_logPath.isEmpty())
        emit log_stop();
    m_logPath.clear();
    retranslate();
}

void GraphWidget::onLoggingTimer()
{
    if (m_samples.isEmpty())
        return;
    const int n = qMin(m_items.size(), 11);
    const kes::GraphData &last = m_samples.last();
    QString row = QString::number(last.time);
    for (int i = 0; i < n; ++i)
        row += QLatin1Char(',') + QString::number(last.values[i]);
    for (int i = m_options->graph.hasRealtimeTick ? 1 : 0; i < n; ++i)
        row += QStringLiteral(",%1,%2,%3")
                   .arg(m_min[i])
                   .arg(m_max[i])
                   .arg(QString::number(m_count ? m_sum[i] / m_count : qQNaN(), 'g', 6));
    emit log_log(row);
    resetStatistics();
}
