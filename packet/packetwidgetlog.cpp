// The packet window's log view: its PacketLog is drained every 200 ms into the rows the tree
// shows, the selected row is split into its fields, and the log's files are asked for here.
#include "packet/packetwidget.h"

#include "widgets/datafiles.h"
#include "widgets/filenames.h"

#include "devmodel/constants.h"
#include "packet/lastcolumnfill.h"
#include "packet/mysortfilterproxymodel.h"
#include "packet/packetdecoder.h"
#include "packet/packetlog.h"
#include "packet/packetlogrows.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardItemModel>
#include <QTableWidget>
#include <QTimer>
#include <QTreeView>

// Only passes the item to m_log; it becomes a row on the next onTimer.
void PacketWidget::outputPacket(KesProtocol::PacketItem packet_item)
{
    m_log->take(packet_item);
}

void PacketWidget::onTimer()
{
    // The tree's enabled state goes to drain; when drain returns true the view scrolls to the
    // newest row.
    if (m_log->drain(m_treeView->isEnabled()))
        m_treeView->scrollToBottom();
}

void PacketWidget::addLogRow(const KesProtocol::PacketItem &item)
{
    m_log->addRow(item);
}

// A row with no item in column 1 is raw; it is mapped through the filter first, and a row the
// filter hides gives an invalid index and no span.
void PacketWidget::spanIfRaw(const QModelIndex &row)
{
    if (m_log->rows()->item(row.row(), 1))
        return;
    const QModelIndex shown = m_log->shown()->mapFromSource(row);
    if (shown.isValid())
        m_treeView->setFirstColumnSpanned(shown.row(), QModelIndex(), true);
}

// A raw row is one cell across the whole width. The view keeps spans by shown row, so they are
// set again whenever the filter shows rows anew.
void PacketWidget::spanRawRows()
{
    for (int r = 0; r < m_log->shown()->rowCount(); ++r) {
        const QModelIndex source = m_log->shown()->mapToSource(m_log->shown()->index(r, 0));
        // Non-raw rows are set to false as well, which clears a span left from a raw row that sat
        // at the same shown position before.
        m_treeView->setFirstColumnSpanned(r, QModelIndex(),
                                          m_log->rows()->item(source.row(), 1) == nullptr);
    }
}

void PacketWidget::onSelectionChanged(const QItemSelection &selected, const QItemSelection &)
{
    if (selected.indexes().isEmpty())
        return;
    // Only the first selected index counts; its source row's column 0 carries the packet under
    // kes::packetItemRole, and a row without it leaves the table and m_selectedItem as they were.
    const QModelIndex first = m_log->shown()->mapToSource(selected.indexes().first());
    const QVariant stored = m_log->rows()->index(first.row(), 0).data(kes::packetItemRole);
    if (!stored.isValid())
        return;
    m_selectedItem = stored.value<KesProtocol::PacketItem>();
    // A note wins over decoding; a packet of any other version updates m_selectedItem but leaves
    // the table as it was.
    if (!m_selectedItem.note.isEmpty())
        kes::showPacketNote(m_selectedItem, m_tableWidget);
    else if (m_selectedItem.version == kes::Protocol::Version1)
        kes::decodeProtocol1(m_selectedItem.packet, m_tableWidget);
    else if (m_selectedItem.version == kes::Protocol::Version2)
        kes::decodeProtocol2(m_selectedItem.packet, m_tableWidget);
    else if (m_selectedItem.version == kes::Protocol::Modbus)
        kes::decodeModbus(m_selectedItem.packet, m_tableWidget);
}

void PacketWidget::onApplyFilter(QString id, QString instruction)
{
    const auto list = [](const QString &text) {
        // Splitting an empty string would give one empty entry, so empty text becomes an empty
        // list; "3,5" becomes "3" and "5".
        return text.isEmpty() ? QStringList() : text.split(QLatin1Char(','));
    };
    m_log->shown()->setIdFilter(list(id));
    m_log->shown()->setInstructionFilter(list(instruction));
    // The filter changes which rows are shown, so the spans are set again.
    spanRawRows();
}

void PacketWidget::setLogHeaders()
{
    m_log->setHeaders();
    int column = 0;
    // The first four columns get 30, 40, 120 and 40 px, and LastColumnFill then sizes the last one
    // from what remains.
    for (int width : {30, 40, 120, 40})
        m_treeView->setColumnWidth(column++, width);
    m_lastColumnFill->reset();
}

void PacketWidget::clearLog()
{
    // Stopping and starting again restarts the drain interval from the moment the log was cleared.
    m_timer->stop();
    m_log->clear();
    setLogHeaders();
    m_timer->start(logDrainMs);
}

// --- files ------------------------------------------------------------------------------------

QString PacketWidget::packetFolder()
{
    return PacketLog::folder();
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
    // m_lastDir is passed by pointer, so the dialog can remember the chosen folder; an empty path
    // means the user cancelled.
    const QString path =
        kes::askSavePath(this, &m_lastDir, QStringLiteral("packet"), QStringLiteral("csv"),
                         tr("Save CSV File"), tr("CSV (*.csv)"));
    if (!path.isEmpty())
        saveLogFile(path);
}

bool PacketWidget::saveLogFile(const QString &path)
{
    QString error;
    if (m_log->saveFile(path, &error))
        return true;
    warnAbout(
        this,
        tr("The packets could not be saved to %1.\n%2").arg(QDir::toNativeSeparators(path), error));
    return false;
}

void PacketWidget::loadLog()
{
    useFolder();
    const QString path = kes::askOpenFileName(this, tr("Open File"), m_lastDir, tr("CSV (*.csv)"));
    // A cancelled dialog or a path that is not a regular file leaves the log untouched.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return;
    loadLogFile(path);
}

void PacketWidget::loadLogFile(const QString &path)
{
    // The folder is remembered and the log cleared before loading, so a failed load still moves
    // m_lastDir and leaves the log empty.
    m_lastDir = QFileInfo(path).absolutePath();
    clearLog();
    QString error;
    if (!m_log->loadFile(path, &error)) {
        warnAbout(
            this,
            tr("The file %1 could not be opened.\n%2").arg(QDir::toNativeSeparators(path), error));
        return;
    }
    m_treeView->scrollToBottom();
}

// --- file logging -----------------------------------------------------------------------------

void PacketWidget::startLogging()
{
    m_log->startLogging();
}

void PacketWidget::onLogOpenFailed(const QString &path, const QString &reason)
{
    warnAbout(
        this,
        tr("The log file %1 could not be opened.\n%2").arg(QDir::toNativeSeparators(path), reason));
}

void PacketWidget::updateTitle()
{
    // m_log is checked because this can run before the log exists; a log at p gives the title
    // "Packet - Logging [p]".
    const QString logPath = m_log ? m_log->logPath() : QString();
    setWindowTitle(logPath.isEmpty() ? tr("Packet")
                                     : tr("Packet") + tr(" - Logging [%1]").arg(logPath));
}
