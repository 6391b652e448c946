/*
 * Keeps the packet log's data apart from any view. Packets enter a pending queue through take.
 * drain moves them into a QStandardItemModel capped at rowLimit, which sits behind a sort/filter
 * proxy, and forwards them to a Logging worker on its own thread. The version set by the owner
 * decides which packets are queued, which rows are built and which column titles apply. Files are
 * saved from the items stored in the model and loaded back through the same row builder.
 */
#include "packet/packetlog.h"

#include "comm/workerthread.h"
#include "devmodel/boundedinput.h"
#include "devmodel/constants.h"
#include "packet/mysortfilterproxymodel.h"
#include "packet/packetcsv.h"
#include "packet/packetlogrows.h"
#include "widgets/datafiles.h"
#include "widgets/logging.h"

#include <QDateTime>
#include <QFile>
#include <QSaveFile>
#include <QStandardItemModel>
#include <QTextStream>
#include <QThread>

#include <deque>

namespace {
constexpr int threadStopWaitMs = 2000;
} // namespace

PacketLog::PacketLog(kes::Options *options, QObject *parent)
    : QObject(parent)
    , m_options(options)
{
    m_rows = new QStandardItemModel(this);
    // Starts with the version 2 titles although the version field starts as Unknown; setHeaders
    // later applies the chosen version.
    m_rows->setHorizontalHeaderLabels(kes::packetLogHeaders(kes::Protocol::Version2));
    m_shown = new MySortFilterProxyModel(this);
    m_shown->setSourceModel(m_rows);

    m_logger = new Logging;
    m_loggerThread = new QThread(this);
    // The logger has no parent so that it can change thread. deleteLater on finished frees it in
    // its own thread once that thread's loop ends.
    m_logger->moveToThread(m_loggerThread);
    connect(m_loggerThread, &QThread::finished, m_logger, &QObject::deleteLater);
    m_loggerThread->start(QThread::InheritPriority);
    // These connections cross threads, so each call is queued and runs in the logger's thread in
    // the order emitted.
    connect(this, &PacketLog::log_start, m_logger, &Logging::start);
    connect(this, &PacketLog::log_stop, m_logger, &Logging::stop);
    connect(this, &PacketLog::log_log, m_logger, &Logging::log);
    connect(m_logger, &Logging::opened, this, &PacketLog::onLoggerOpened);
    connect(m_logger, &Logging::openFailed, this, &PacketLog::onLoggerOpenFailed);
}

PacketLog::~PacketLog()
{
    // The logger deletes itself when its thread finishes; a thread that does not stop in time
    // is left to finish on its own rather than destroyed while it runs.
    if (!kes::stopWorkerThread(m_loggerThread, threadStopWaitMs)) {
        // Detached from this object so that the parent's destruction does not delete a running
        // thread; the connection below deletes it once it finishes.
        m_loggerThread->setParent(nullptr);
        connect(m_loggerThread, &QThread::finished, m_loggerThread, &QObject::deleteLater);
    }
}

void PacketLog::setHeaders()
{
    m_rows->setHorizontalHeaderLabels(kes::packetLogHeaders(m_version));
}

// --- entries -------------------------------------------------------------------------------------

void PacketLog::take(const KesProtocol::PacketItem &item)
{
    if (item.version == kes::Protocol::Unknown || item.version == m_version)
        m_pending.append(item);
}

bool PacketLog::drain(bool showing)
{
    if (m_pending.isEmpty())
        return false;
    // The file gets every packet, also those the capped view drops below.
    if (m_options->logging.packetUse)
        for (const KesProtocol::PacketItem &item : qAsConst(m_pending))
            emit log_log(kes::packetFileLine(item));
    // When not showing, the queue is dropped once the file has it, so nothing piles up while the
    // view is hidden.
    if (!showing) {
        m_pending.clear();
        return false;
    }
    const int pending = m_pending.size();
    const int rows = m_rows->rowCount();
    // With rowLimit 200: 150 rows and 80 pending remove the oldest 30 rows, while 250 pending
    // remove every row and keep only the newest 200 pending.
    if (pending > rowLimit) {
        m_rows->removeRows(0, rows);
        m_pending.erase(m_pending.begin(), m_pending.end() - rowLimit);
    } else if (rows + pending > rowLimit) {
        m_rows->removeRows(0, rows + pending - rowLimit);
    }
    for (const KesProtocol::PacketItem &item : qAsConst(m_pending))
        addRow(item);
    m_pending.clear();
    return true;
}

void PacketLog::addRow(const KesProtocol::PacketItem &item)
{
    // addRow is public and can be reached without take, so the version filter is applied again
    // here.
    if (item.version != kes::Protocol::Unknown && item.version != m_version)
        return;
    const QList<QStandardItem *> row = kes::packetLogRow(item);
    if (row.isEmpty())
        return;
    m_rows->appendRow(row);
    // The index belongs to the source model, not the proxy; a view has to map it through the proxy
    // before using it.
    emit rowAdded(row.first()->index());
}

void PacketLog::clear()
{
    m_pending.clear();
    // QStandardItemModel::clear also drops the header labels, hence the setHeaders call.
    m_rows->clear();
    setHeaders();
}

// --- files ---------------------------------------------------------------------------------------

QString PacketLog::folder()
{
    return kes::dataFolder(QStringLiteral("packet"));
}

bool PacketLog::saveFile(const QString &path, QString *error) const
{
    // Written whole or not at all: a failure keeps an older file of that name intact.
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        QTextStream out(&file);
        for (const QString &line : kes::packetFileHeading())
            out << line << '\n';
        // every row, also those the filter hides
        for (int r = 0; r < m_rows->rowCount(); ++r)
            out << kes::packetFileLine(m_rows->index(r, 0)
                                           .data(kes::packetItemRole)
                                           .value<KesProtocol::PacketItem>())
                << '\n';
        out.flush();
        // commit replaces the target only when it succeeds. A stream error or a failed commit
        // falls through to the error report.
        if (out.status() == QTextStream::Ok && file.commit())
            return true;
    }
    if (error)
        *error = file.errorString();
    return false;
}

bool PacketLog::loadFile(const QString &path, QString *error)
{
    // The rows are cleared before the file is opened, so a file that fails to open leaves an empty
    // log.
    clear();
    QFile file(path);
    if (!kes::openBoundedFile(file, kes::maxPacketFileBytes, QIODevice::Text, error))
        return false;
    QTextStream in(&file);
    kes::PacketFileReader reader(in);
    // Only the last rows of the window's version stay, so only those are built.
    std::deque<KesProtocol::PacketItem> kept;
    KesProtocol::PacketItem item;
    while (reader.next(item)) {
        if (item.version != kes::Protocol::Unknown && item.version != m_version)
            continue;
        // A Modbus entry without bytes would make no row, so it must not push a real entry out of
        // the kept window.
        if (m_version == kes::Protocol::Modbus && item.version == m_version &&
            item.packet.isEmpty())
            continue; // makes no row
        kept.push_back(item);
        // The deque is a sliding window: each entry past rowLimit drops the oldest, which keeps
        // memory bounded for large files.
        if (kept.size() > size_t(rowLimit))
            kept.pop_front();
    }
    file.close();
    for (const KesProtocol::PacketItem &entry : kept)
        addRow(entry);
    return true;
}

// --- file logging --------------------------------------------------------------------------------

void PacketLog::startLogging()
{
    // Set before the worker opens the file, so onLoggerOpened can detect a stop that arrived in
    // between.
    m_logging = true;
    // The name is local time to the second, so two starts within the same second give the same
    // path.
    const QString path =
        QStringLiteral("%1/%2.csv")
            .arg(folder(),
                 QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss_log")));
    emit log_start(path);
    for (const QString &line : kes::packetFileHeading())
        emit log_log(line);
}

void PacketLog::stopLogging()
{
    m_logging = false;
    emit log_stop();
    m_logPath.clear();
    emit logPathChanged();
}

void PacketLog::onLoggerOpened(const QString &path)
{
    if (!m_logging)
        return; // the port closed before the file opened, and that stopped the logger
    m_logPath = path;
    emit logPathChanged();
}

void PacketLog::onLoggerOpenFailed(const QString &path, const QString &reason)
{
    m_logPath.clear();
    emit logPathChanged();
    emit logOpenFailed(path, reason);
}
