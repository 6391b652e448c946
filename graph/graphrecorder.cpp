/*
 * Turns device reads into the graph window's recorded data and its log file. beginRun picks the
 * entries and the address block to read. addBlock or addCurrentValues turn each reply into a
 * sample with a time, and append it to every curve's live and history points and to the running
 * statistics. trim and the file functions work on the same samples and points. Log rows are built
 * here from the last sample and the statistics, and are passed by signal to a Logging object
 * living in its own thread.
 */
#include "graph/graphrecorder.h"

#include "devmodel/boundedinput.h"
#include "devmodel/bytereader.h"
#include "devmodel/itemvalue.h"
#include "graph/graphcsv.h"
#include "graph/kesplot.h"
#include "widgets/datafiles.h"
#include "widgets/logging.h"

#include <QDateTime>
#include <QFile>
#include <QSaveFile>
#include <QTextStream>
#include <QThread>

#include <limits>

namespace {

const QString realtimeTick = QStringLiteral("Realtime Tick");
constexpr int noTickAddress = 9999;

// Little-endian bytes of an item inside a block; bytes the block does not hold read as 0, and
// 8- and 16-bit values are unsigned.
qint32 blockValue(const QByteArray &data, int offset, int length)
{
    // The offset is the item's address minus the block's start address, so an item that lies
    // before or after the block reads as 0.
    return qint32(kes::leValueAt(data, offset, length));
}

// A name from a description, made safe as one part of a file name.
QString fileNamePart(QString text)
{
    // Path separators, wildcard and quote characters, angle brackets, the pipe and control
    // characters each become an underscore, so "A/B:1" becomes "A_B_1".
    for (QChar &c : text)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') ||
            c == QLatin1Char('*') || c == QLatin1Char('?') || c == QLatin1Char('"') ||
            c == QLatin1Char('<') || c == QLatin1Char('>') || c == QLatin1Char('|') ||
            c.unicode() < 32)
            c = QLatin1Char('_');
    // Turning ".." into "__" keeps the part from naming a parent folder.
    return text.replace(QStringLiteral(".."), QStringLiteral("__"));
}

} // namespace

GraphRecorder::GraphRecorder(kes::Options *options, QObject *parent)
    : QObject(parent)
    , m_options(options)
{
    // The minimums start at the largest int and the maximums at the smallest, so the first sample
    // sets both.
    resetStatistics();
    m_loggingTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_loggingTimer, &QTimer::timeout, this, &GraphRecorder::writeLogRow);

    m_logger = new Logging;
    m_loggerThread = new QThread(this);
    // The logger has no parent and lives in the worker thread, so the connections below are queued
    // across threads. Its deletion is tied to the thread's finished signal.
    m_logger->moveToThread(m_loggerThread);
    connect(m_loggerThread, &QThread::finished, m_logger, &QObject::deleteLater);
    connect(this, &GraphRecorder::log_start, m_logger, &Logging::start);
    connect(this, &GraphRecorder::log_stop, m_logger, &Logging::stop);
    connect(this, &GraphRecorder::log_log, m_logger, &Logging::log);
    connect(m_logger, &Logging::openFailed, this, &GraphRecorder::onLoggerOpenFailed);
    m_loggerThread->start(QThread::InheritPriority);
}

GraphRecorder::~GraphRecorder()
{
    m_loggingTimer.stop();
    // A thread is never destroyed while it runs: the logger's file work is short, so the
    // wait normally ends at once; a thread still busy deletes itself when it finishes.
    m_loggerThread->quit();
    if (!m_loggerThread->wait(2000)) {
        // Unparenting keeps this object's destruction from deleting a thread that is still
        // running.
        m_loggerThread->setParent(nullptr);
        connect(m_loggerThread, &QThread::finished, m_loggerThread, &QObject::deleteLater);
    }
}

// --- runs ----------------------------------------------------------------------------------------

void GraphRecorder::beginRun(const kes::ModelInfo &model)
{
    m_microseconds = false;
    m_modelName = model.name;
    m_modelNumber = model.modelNumber;
    // The old entries are kept only to carry each curve's visibility flag over to the new run.
    const kes::GraphReadDatas old = m_entries;
    m_entries.clear();
    m_entries.reserve(maxCurves + 1);

    m_options->graph.hasRealtimeTick = false;
    // lowest starts at noTickAddress and highest at 0. If neither a tick nor any item is found,
    // lowest stays above highest and no read block is written.
    int lowest = noTickAddress;
    int highest = 0;
    if (kes::Item *tick = model.itemsByName.value(realtimeTick)) {
        m_options->graph.hasRealtimeTick = true;
        // Example: a tick at address 100 with length 4 and one item at 120 with length 2 give
        // lowest 100 and highest 121, so the read block is 22 long.
        lowest = qMin(int(tick->address), noTickAddress);
        highest = tick->address + tick->length - 1;
        // The tick's maximum is where the counter wraps, and addSample uses it to step over the
        // wrap.
        m_tickWrap = tick->max.toLongLong();
        kes::GraphReadData e;
        e.item = tick;
        e.itemName = tick->name;
        e.modelName = model.name;
        e.modelNumber = model.modelNumber;
        m_entries.append(e);
    }
    int k = 0;
    for (const kes::GraphItem &option : qAsConst(m_options->graph.items)) {
        if (k >= maxCurves)
            break;
        kes::Item *item = model.itemsByName.value(option.name);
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
        e.modelName = model.name;
        e.modelNumber = model.modelNumber;
        // An old entry with the same id and item name passes its flag on, so a curve hidden in the
        // last run stays hidden.
        for (const kes::GraphReadData &o : old)
            if (o.id == e.id && o.itemName == e.itemName)
                e.flag = o.flag;
        m_entries.append(e);
        ++k;
    }
    // m_curveCount counts only curve entries and leaves out the tick, so entry first + i belongs
    // to curve slot i.
    m_curveCount = k;
    // With no graphed item in the model there is no block: speed mode then keeps the refresh.
    if (lowest > highest) {
        m_options->graph.readAddress = 0;
        m_options->graph.readLength = 0;
    } else {
        m_options->graph.readAddress = lowest;
        m_options->graph.readLength = highest - lowest + 1;
    }
    clearPoints();
    m_samples.clear();
    resetStatistics();
}

void GraphRecorder::clear()
{
    clearPoints();
    m_entries.clear();
    m_entries.reserve(maxCurves + 1);
    m_samples.clear();
    m_curveCount = 0;
}

void GraphRecorder::clearPoints()
{
    for (int i = 0; i < maxCurves; ++i) {
        m_live[i].clear();
        m_history[i].clear();
    }
}

int GraphRecorder::curveValue(const kes::GraphData &sample, int k) const
{
    // When there is a realtime tick it fills value 0, so curve k reads value k + 1.
    return sample.values[hasRealtimeTick() ? k + 1 : k];
}

// --- sampling ------------------------------------------------------------------------------------

void GraphRecorder::addBlock(const QByteArray &block, int start, const kes::ModelInfo *model,
                             qint64 tick)
{
    decodeInto(block, start, model);
    addCurrentValues(tick);
}

void GraphRecorder::decodeInto(const QByteArray &block, int start, const kes::ModelInfo *model)
{
    // Eleven is the tick plus ten curves, the size of the statistics arrays.
    const int n = qMin(m_entries.size(), 11);
    for (int i = 0; i < n; ++i) {
        kes::Item *item = m_entries[i].item;
        if (!item)
            continue;
        // The value is read raw and unsigned; toSigned then applies the model's signedness to the
        // item.
        item->value = blockValue(block, int(item->address) - start, item->length);
        kes::toSigned(item, model);
    }
}

void GraphRecorder::addCurrentValues(qint64 tick)
{
    kes::GraphData sample;
    const int n = qMin(m_entries.size(), 11);
    for (int i = 0; i < n; ++i)
        sample.values[i] = m_entries[i].item ? m_entries[i].item->value : 0;
    addSample(sample, tick);
}

void GraphRecorder::addSample(kes::GraphData sample, qint64 tick)
{
    const int n = qMin(m_entries.size(), 11);
    const bool withTick = m_options->graph.hasRealtimeTick;
    qint64 time = 0;
    if (withTick) {
        // With a realtime tick, time is the device counter's total advance since the run's first
        // sample. Without one, it is the connection's tick minus the first sample's tick, so the
        // first sample is always at time 0.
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
        QPolygonF &live = m_live[i - first];
        const QPointF point(double(time), double(sample.values[i]));
        m_history[i - first].append(point);
        live.append(point);
        // The live polygon keeps only the last liveWindow time units. At time 12500 every point
        // with x below 2500 is dropped from the front, since the points rise in time.
        if (time > liveWindow) {
            int drop = 0;
            while (drop < live.size() && live[drop].x() < double(time - liveWindow))
                ++drop;
            live.remove(0, drop);
        }
    }
    m_samples.append(sample);
    for (int i = 0; i < n; ++i) {
        // Statistics cover every entry, tick included; writeLogRow skips the tick's columns.
        m_min[i] = qMin(m_min[i], sample.values[i]);
        m_max[i] = qMax(m_max[i], sample.values[i]);
        m_sum[i] += sample.values[i];
    }
    ++m_count;
}

void GraphRecorder::resetStatistics()
{
    std::fill(std::begin(m_min), std::end(m_min), std::numeric_limits<int>::max());
    std::fill(std::begin(m_max), std::end(m_max), std::numeric_limits<int>::min());
    std::fill(std::begin(m_sum), std::end(m_sum), 0.0);
    m_count = 0;
}

void GraphRecorder::trim()
{
    if (m_samples.isEmpty())
        return;
    // The retention is the graph interval times 60000 time units. Only samples at or before last
    // minus the retention are dropped, so the last sample always stays.
    const qint64 retention = qint64(m_options->graph.interval) * 60000;
    const qint64 last = m_samples.last().time;
    if (last <= retention)
        return;
    const qint64 w = last - retention;
    int drop = 0;
    while (drop < m_samples.size() && m_samples[drop].time <= w)
        ++drop;
    m_samples.remove(0, drop);
    // Only history polygons are trimmed; live ones are already bounded by liveWindow in addSample.
    for (int i = 0; i < qMax(0, m_curveCount); ++i) {
        QPolygonF &h = m_history[i];
        int old = 0;
        while (old < h.size() && h[old].x() < double(w))
            ++old;
        h.remove(0, old);
    }
}

// --- files ---------------------------------------------------------------------------------------

bool GraphRecorder::saveFile(const QString &path, QString *error)
{
    // Written whole or not at all: a failure keeps an older file of that name intact.
    QSaveFile file(path);
    // When the stream fails, commit is never called and QSaveFile throws the temporary file away.
    // The error text then comes from the file.
    if (file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        QTextStream out(&file);
        kes::writeGraphFile(out, m_entries, m_samples, m_microseconds);
        out.flush();
        if (out.status() == QTextStream::Ok && file.commit())
            return true;
    }
    if (error)
        *error = file.errorString();
    return false;
}

bool GraphRecorder::loadFile(const QString &path, const kes::ModelRegistry &registry,
                             FileCurves *curves, QString *error)
{
    // Everything is cleared first, so a failed open leaves nothing recorded.
    clear();
    QFile file(path);
    if (!kes::openBoundedFile(file, kes::maxGraphFileBytes, QIODevice::Text, error))
        return false;
    QTextStream in(&file);
    kes::GraphFile read = kes::readGraphFile(in, registry);
    file.close();

    m_options->graph.hasRealtimeTick = read.hasRealtimeTick;
    m_tickWrap = read.tickWrap;
    // Only a version-2 file carries the model name and number. Other versions keep the values
    // cleared before.
    if (read.version == 2) {
        m_modelName = read.modelName;
        m_modelNumber = read.modelNumber;
    }
    for (const kes::GraphReadData &e : qAsConst(read.entries))
        m_entries.append(e);
    m_curveCount = read.curveEntries.size();
    curves->version = read.version;
    curves->complete = read.complete;
    curves->entries = read.curveEntries;
    curves->titles = read.curveTitles;
    // An incomplete file still reports its curves, but it gets no samples, points or time unit.
    if (!read.complete)
        return true;

    m_microseconds = read.microseconds;
    for (int k = 0; k < m_curveCount; ++k) {
        m_history[k] = read.points[k];
        // A loaded file sets live and history to the same points; the refresh shows history while
        // stopped.
        m_live[k] = read.points[k];
    }
    m_samples = std::move(read.samples);
    return true;
}

// --- logging -------------------------------------------------------------------------------------

void GraphRecorder::startLogging(int deviceId, const QString &modelName)
{
    // Example: device 3 with model "A/B" at the given moment gives a name like
    // "yyyyMMdd_HHmmss_[3]A_B_log" in the graph data folder.
    const QString name =
        QStringLiteral("%1_[%2]%3_log")
            .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss")),
                 QString::number(deviceId), fileNamePart(modelName));
    m_logPath = QStringLiteral("%1/%2.csv").arg(kes::dataFolder(QStringLiteral("graph")), name);
    emit log_start(m_logPath);
    const int n = qMin(m_entries.size(), 11);
    for (const QString &line : kes::graphFileHeading(m_entries))
        emit log_log(line);
    QString header = QStringLiteral("Time[ms]");
    QString statistics;
    for (int i = 0; i < n; ++i) {
        const QString label = kes::graphEntryLabel(m_entries[i]);
        header += QLatin1Char(',') + label;
        if (m_entries[i].itemName != realtimeTick)
            statistics += QStringLiteral(",%1(min),%1(max),%1(avg)").arg(label);
    }
    emit log_log(header + statistics);
    // Statistics are reset, so the first row covers only the samples taken since logging began.
    resetStatistics();
    // A zero or negative logging interval is raised to 1 ms.
    m_loggingTimer.start(qMax(1, m_options->logging.graphInterval));
    emit loggingChanged();
}

void GraphRecorder::stopLogging()
{
    m_loggingTimer.stop();
    // log_stop is sent only when logging was started. Clearing the path makes later open failures
    // for it be ignored.
    if (!m_logPath.isEmpty())
        emit log_stop();
    m_logPath.clear();
    emit loggingChanged();
}

void GraphRecorder::writeLogRow()
{
    // With no sample yet, no row is written and the statistics are kept for the next tick.
    if (m_samples.isEmpty())
        return;
    const int n = qMin(m_entries.size(), 11);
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

void GraphRecorder::onLoggerOpenFailed(const QString &path, const QString &reason)
{
    // A failure report for an older log file, arriving late from the logger thread, is ignored.
    if (path != m_logPath)
        return;
    stopLogging();
    emit logOpenFailed(path, reason);
}
