// The packet window's log: received packets are queued and drained into at most 200 rows every
// 200 ms, the selected row is split into its fields, and the log is saved to, loaded from and
// logged into packet files.
#include "packet/packetwidget.h"

#include "app/widgets/datafiles.h"
#include "app/widgets/filenames.h"

#include "devmodel/boundedinput.h"
#include "devmodel/constants.h"
#include "packet/mysortfilterproxymodel.h"
#include "packet/packetcsv.h"
#include "packet/packetdecoder.h"
#include "packet/packetlogrows.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QHeaderView>
#include <QMessageBox>
#include <QSaveFile>
#include <QStandardItemModel>
#include <QTableWidget>
#include <QTextStream>
#include <QTimer>
#include <QTreeView>

#include <deque>

void PacketWidget::outputPacket(KesProtocol::PacketItem packet_item)
{
    if (packet_item.version.isEmpty() || packet_item.version == m_version)
        m_pendingItems.append(packet_item);
}

void PacketWidget::onTimer()
{
    if (m_pendingItems.isEmpty())
        return;
    // The file gets every packet, also those the capped view drops below.
    if (m_options->logging.packetUse)
        for (const KesProtocol::PacketItem &item : qAsConst(m_pendingItems))
            emit log_log(kes::packetFileLine(item));
    if (!m_treeView->isEnabled()) {
        m_pendingItems.clear();
        return;
    }
    const int pending = m_pendingItems.size();
    const int rows = m_logModel->rowCount();
    if (pending > logRowLimit) {
        m_logModel->removeRows(0, rows);
        m_pendingItems.erase(m_pendingItems.begin(), m_pendingItems.end() - logRowLimit);
    } else if (rows + pending > logRowLimit) {
        m_logModel->removeRows(0, rows + pending - logRowLimit);
    }
    for (const KesProtocol::PacketItem &item : qAsConst(m_pendingItems))
        addLogRow(item);
    m_pendingItems.clear();
    m_treeView->scrollToBottom();
}

void PacketWidget::addLogRow(const KesProtocol::PacketItem &item)
{
    if (!item.version.isEmpty() && item.version != m_version)
        return;
    const QList<QStandardItem *> row = kes::packetLogRow(item);
    if (row.isEmpty())
        return;
    m_logModel->appendRow(row);
    if (row.size() == 1) {
        const QModelIndex shown = m_filterModel->mapFromSource(row.first()->index());
        if (shown.isValid())
            m_treeView->setFirstColumnSpanned(shown.row(), QModelIndex(), true);
    }
}

// A raw row is one cell across the whole width. The view keeps spans by shown row, so they are
// set again whenever the filter shows rows anew.
void PacketWidget::spanRawRows()
{
    for (int r = 0; r < m_filterModel->rowCount(); ++r) {
        const QModelIndex source = m_filterModel->mapToSource(m_filterModel->index(r, 0));
        m_treeView->setFirstColumnSpanned(r, QModelIndex(),
                                          m_logModel->item(source.row(), 1) == nullptr);
    }
}

void PacketWidget::onSelectionChanged(const QItemSelection &selected, const QItemSelection &)
{
    if (selected.indexes().isEmpty())
        return;
    const QModelIndex first = m_filterModel->mapToSource(selected.indexes().first());
    const QVariant stored = m_logModel->index(first.row(), 0).data(kes::packetItemRole);
    if (!stored.isValid())
        return;
    m_selectedItem = stored.value<KesProtocol::PacketItem>();
    if (!m_selectedItem.note.isEmpty())
        kes::showPacketNote(m_selectedItem, m_tableWidget);
    else if (m_selectedItem.version == kes::protocolVersion1)
        kes::decodeProtocol1(m_selectedItem.packet, m_tableWidget);
    else if (m_selectedItem.version == kes::protocolVersion2)
        kes::decodeProtocol2(m_selectedItem.packet, m_tableWidget);
    else if (m_selectedItem.version == kes::protocolModbus)
        kes::decodeModbus(m_selectedItem.packet, m_tableWidget);
}

void PacketWidget::onApplyFilter(QString id, QString instruction)
{
    const auto list = [](const QString &text) {
        return text.isEmpty() ? QStringList() : text.split(QLatin1Char(','));
    };
    m_filterModel->setIdFilter(list(id));
    m_filterModel->setInstructionFilter(list(instruction));
    spanRawRows();
}

void PacketWidget::setLogHeaders()
{
    m_logModel->setHorizontalHeaderLabels(kes::packetLogHeaders(m_version));
    int column = 0;
    for (int width : {30, 40, 120, 40})
        m_treeView->setColumnWidth(column++, width);
    // The last column fills what the others leave, down to a narrow minimum: held at its own
    // width it pushed the log past the view's edge at the window's first size.
    const int last = m_logModel->columnCount() - 1;
    if (last >= column) {
        m_treeView->header()->setStretchLastSection(false);
        m_treeView->header()->setSectionResizeMode(last, QHeaderView::Stretch);
    }
}

void PacketWidget::clearLog()
{
    m_timer->stop();
    m_pendingItems.clear();
    m_logModel->clear();
    setLogHeaders();
    m_timer->start(logDrainMs);
}

// --- files ------------------------------------------------------------------------------------

QString PacketWidget::packetFolder()
{
    return kes::dataFolder(QStringLiteral("packet"));
}

void PacketWidget::useFolder()
{
    if (m_lastDir.isEmpty())
        m_lastDir = packetFolder();
}

void PacketWidget::warnAbout(QWidget *parent, const QString &text)
{
    kes::warningBox(parent, text);
}

void PacketWidget::saveLog()
{
    const QString path =
        kes::askSavePath(this, &m_lastDir, QStringLiteral("packet"), QStringLiteral("csv"),
                         tr("Save CSV File"), tr("CSV (*.csv)"));
    if (!path.isEmpty())
        saveLogFile(path);
}

bool PacketWidget::saveLogFile(const QString &path)
{
    // Written whole or not at all: a failure keeps an older file of that name intact.
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        QTextStream out(&file);
        for (const QString &line : kes::packetFileHeading())
            out << line << '\n';
        // every row, also those the filter hides
        for (int r = 0; r < m_logModel->rowCount(); ++r)
            out << kes::packetFileLine(m_logModel->index(r, 0)
                                           .data(kes::packetItemRole)
                                           .value<KesProtocol::PacketItem>())
                << '\n';
        out.flush();
        if (out.status() == QTextStream::Ok && file.commit())
            return true;
    }
    warnAbout(this, tr("The packets could not be saved to %1.\n%2")
                        .arg(QDir::toNativeSeparators(path), file.errorString()));
    return false;
}

void PacketWidget::loadLog()
{
    useFolder();
    const QString path = kes::askOpenFileName(this, tr("Open File"), m_lastDir, tr("CSV (*.csv)"));
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return;
    loadLogFile(path);
}

void PacketWidget::loadLogFile(const QString &path)
{
    m_lastDir = QFileInfo(path).absolutePath();
    clearLog();
    QFile file(path);
    QString error;
    if (!kes::openBoundedFile(file, kes::maxPacketFileBytes, QIODevice::Text, &error)) {
        warnAbout(
            this,
            tr("The file %1 could not be opened.\n%2").arg(QDir::toNativeSeparators(path), error));
        return;
    }
    QTextStream in(&file);
    kes::PacketFileReader reader(in);
    // Only the last rows of the window's version stay, so only those are built.
    std::deque<KesProtocol::PacketItem> kept;
    KesProtocol::PacketItem item;
    while (reader.next(item)) {
        if (!item.version.isEmpty() && item.version != m_version)
            continue;
        if (m_version == kes::protocolModbus && item.version == m_version && item.packet.isEmpty())
            continue; // makes no row
        kept.push_back(item);
        if (kept.size() > size_t(logRowLimit))
            kept.pop_front();
    }
    file.close();
    for (const KesProtocol::PacketItem &entry : kept)
        addLogRow(entry);
    m_treeView->scrollToBottom();
}

// --- file logging -----------------------------------------------------------------------------

void PacketWidget::startLogging()
{
    const QString path =
        QStringLiteral("%1/%2.csv")
            .arg(packetFolder(),
                 QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss_log")));
    emit log_start(path);
    for (const QString &line : kes::packetFileHeading())
        emit log_log(line);
}

void PacketWidget::onLoggerOpened(const QString &path)
{
    if (!m_portOpen)
        return; // the port closed before the file opened, and that stopped the logger
    m_logPath = path;
    updateTitle();
}

void PacketWidget::onLoggerOpenFailed(const QString &path, const QString &reason)
{
    m_logPath.clear();
    updateTitle();
    warnAbout(
        this,
        tr("The log file %1 could not be opened.\n%2").arg(QDir::toNativeSeparators(path), reason));
}

void PacketWidget::updateTitle()
{
    setWindowTitle(m_logPath.isEmpty() ? tr("Packet")
                                       : tr("Packet") + tr(" - Logging [%1]").arg(m_logPath));
}
