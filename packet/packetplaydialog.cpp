/*
 * Lets the user load a packet CSV and replay it through the port, which holds the play list and
 * answers from its own thread. The dialog keeps a model of the same list for display and starts
 * and stops play through signals. It follows the port's index reports by selecting the row being
 * sent. Loading while a replay runs is deferred: the path waits in m_pendingPath until the port
 * reports that it stopped.
 */
#include "packet/packetplaydialog.h"

#include "comm/kesport.h"
#include "devmodel/boundedinput.h"
#include "devmodel/constants.h"
#include "packet/packetcsv.h"
#include "packet/packetlogrows.h"
#include "packet/packetwidget.h"
#include "packet/playlistmodel.h"
#include "widgets/filenames.h"

#include "ui_packetplaydialog.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QTextStream>

namespace {

QStringList headersFor(kes::Protocol version)
{
    // Modbus and unknown versions get no titles, so applyHeaders leaves the previous ones in
    // place.
    if (version == kes::Protocol::Version1)
        return {"Ver", "Type", "Time", "ID", "Inst/Err", "Len", ""};
    if (version == kes::Protocol::Version2)
        return {"Ver", "Type", "Time", "ID", "Inst", "Len", "Err"};
    return {};
}

} // namespace

PacketPlayDialog::PacketPlayDialog(KesPort *port, QString *lastDir, QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::PacketPlayDialog>())
    , m_port(port)
    , m_lastDir(lastDir)
    , m_version(kes::Protocol::Version2)
{
    // Registers the type under this name with Qt's meta-type system, which queued connections
    // carrying it require.
    qRegisterMetaType<KesProtocol::PacketItem>("KesProtocol::PacketItem");
    ui->setupUi(this);
    setWindowIcon(QIcon(QStringLiteral(":/image/image/baseline_playlist_play_black_24dp.png")));
    m_model = new PlayListModel(this);
    ui->treeView->setModel(m_model);
    ui->treeView->header()->setDefaultAlignment(Qt::AlignCenter);
    applyHeaders();
    connect(this, &PacketPlayDialog::startPlay, m_port, &KesPort::startPlay);
    connect(this, &PacketPlayDialog::stopPlay, m_port, &KesPort::stopPlay);
    // The handles are kept so that the destructor can cut exactly these two connections.
    m_fromPort = {
        connect(m_port, &KesPort::playStopped, this, &PacketPlayDialog::onPlayStopped),
        connect(m_port, &KesPort::playIndexChanged, this, &PacketPlayDialog::onPlayIndexChanged)};
}

PacketPlayDialog::~PacketPlayDialog()
{
    // The port answers the stop from its own thread; cut its way back to this dialog first, so
    // that it never reports to a dialog half destroyed. The port may already be gone (the packet
    // window ends its thread first); a connection handle stays valid without it.
    for (const QMetaObject::Connection &connection : m_fromPort)
        disconnect(connection);
    emit stopPlay();
}

bool PacketPlayDialog::playing() const
{
    // m_started covers the gap between emitting startPlay and the port raising its own flag.
    return m_started || m_port->isPlaying();
}

void PacketPlayDialog::on_loadButton_clicked()
{
    if (m_lastDir->isEmpty())
        *m_lastDir = PacketWidget::packetFolder();
    const QString path = kes::askOpenFileName(this, tr("Open File"), *m_lastDir, tr("CSV (*.csv)"));
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return;
    *m_lastDir = QFileInfo(path).absolutePath();
    loadFile(path);
}

void PacketPlayDialog::loadFile(const QString &path)
{
    if (playing()) {
        // The port reads the list while it replays; the file is read once it has stopped.
        m_pendingPath = path;
        stop();
        return;
    }
    readFile(path);
}

void PacketPlayDialog::readFile(const QString &path)
{
    // The port's list and the model are emptied first, so a file that fails to open leaves nothing
    // to play.
    m_port->setPlayList({});
    m_model->setRecords({});
    applyHeaders();
    QFile file(path);
    QString error;
    if (!kes::openBoundedFile(file, kes::maxPacketFileBytes, QIODevice::Text, &error)) {
        PacketWidget::warnAbout(
            this,
            tr("The file %1 could not be opened.\n%2").arg(QDir::toNativeSeparators(path), error));
        return;
    }
    QTextStream in(&file);
    kes::PacketFileReader reader(in);
    QVector<KesProtocol::PacketItem> list;
    KesProtocol::PacketItem item;
    while (reader.next(item))
        list.append(item);
    file.close();
    list.squeeze();
    m_port->setPlayList(list);
    m_model->setRecords(list);
    ui->treeView->scrollToBottom();
    if (!list.isEmpty()) {
        // The first entry's version picks the column titles; a file that starts with a Modbus
        // entry keeps the earlier titles.
        m_version = list.first().version;
        applyHeaders();
    }
}

void PacketPlayDialog::applyHeaders()
{
    const QStringList headers = headersFor(m_version);
    if (headers.isEmpty())
        return;
    m_model->setHeaders(headers);
    // The Ver, Type and ID columns (0, 1 and 3) are kept narrow.
    ui->treeView->setColumnWidth(0, 30);
    ui->treeView->setColumnWidth(1, 40);
    ui->treeView->setColumnWidth(3, 40);
}

void PacketPlayDialog::on_startButton_clicked()
{
    // also while a start is on its way to the port, which sets its flag only when it begins
    if (playing()) {
        stop();
        return;
    }
    // With nothing to play, the button keeps saying Start.
    if (m_port->playList().isEmpty())
        return;
    m_started = true;
    ui->startButton->setText(tr("Stop"));
    emit startPlay();
}

void PacketPlayDialog::stop()
{
    // m_started stays set until the port's playStopped arrives.
    ui->startButton->setText(tr("Start"));
    emit stopPlay();
}

void PacketPlayDialog::onPlayStopped()
{
    m_started = false;
    ui->startButton->setText(tr("Start"));
    // If the port is still playing, the deferred path stays pending for a later stop.
    if (!m_pendingPath.isEmpty() && !m_port->isPlaying()) {
        const QString path = m_pendingPath;
        m_pendingPath.clear();
        readFile(path);
    }
}

void PacketPlayDialog::onPlayIndexChanged(int index)
{
    if (index < 0 || index >= m_model->rowCount())
        return;
    const QModelIndex first = m_model->index(index, 0);
    ui->treeView->selectionModel()->select(first, QItemSelectionModel::ClearAndSelect |
                                                      QItemSelectionModel::Rows);
    ui->treeView->scrollTo(first, QAbstractItemView::EnsureVisible);
}

void PacketPlayDialog::closeEvent(QCloseEvent *event)
{
    // Closing only hides the dialog and ignores the event, so the dialog survives for reuse; play
    // is stopped all the same.
    hide();
    event->ignore();
    stop();
}

void PacketPlayDialog::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

void PacketPlayDialog::retranslateUi()
{
    setWindowTitle(tr("Packet Play"));
    ui->loadButton->setText(tr("Load"));
    // On retranslation, the label is chosen from the port's current state rather than from
    // m_started.
    ui->startButton->setText(m_port->isPlaying() ? tr("Stop") : tr("Start"));
}
