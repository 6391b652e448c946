/*
 * Builds the packet tool window. It owns a KesPort that lives on its own thread and is reached
 * only through queued signals and invokeMethod calls, a PacketLog whose shown model fills the
 * tree, and a PacketComposer stack that describes the packet. Each composer change runs
 * updatePacket, which copies the raw page's header and checksum boxes into the options and
 * rebuilds m_packet from the current protocol and instruction; Send writes that buffer to the
 * port. The port's open, failure and close reports drive the button state and start or stop
 * logging.
 */
#include "packet/packetwidget.h"

#include "comm/kesport.h"
#include "comm/serialports.h"
#include "comm/workerthread.h"
#include "devmodel/constants.h"
#include "packet/mysortfilterproxymodel.h"
#include "packet/packetbuilder.h"
#include "packet/packetcomposer.h"
#include "packet/packetfilterdialog.h"
#include "packet/packetinputdialog.h"
#include "packet/packetlistdialog.h"
#include "packet/packetlog.h"
#include "packet/packetplaydialog.h"
#include "packet/packetrawwidget.h"
#include "widgets/notifymessagebox.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QTreeView>

namespace {
// How long the destructor waits for the port thread before leaving it to finish on its own.
constexpr int threadStopWaitMs = 2000;
const QString defaultBaud = QStringLiteral("57600");
} // namespace

PacketWidget::PacketWidget(kes::Options *options, QWidget *parent)
    : QWidget(parent)
    , m_options(options)
{
    // Registering the type lets PacketItem values travel through queued connections between
    // threads.
    qRegisterMetaType<KesProtocol::PacketItem>("KesProtocol::PacketItem");
    buildForm();

    m_log = new PacketLog(options, this);
    connect(m_log, &PacketLog::rowAdded, this, &PacketWidget::spanIfRaw);
    connect(m_log, &PacketLog::logPathChanged, this, &PacketWidget::updateTitle);
    connect(m_log, &PacketLog::logOpenFailed, this, &PacketWidget::onLogOpenFailed);
    connect(m_log, &PacketLog::log_start, this, &PacketWidget::log_start);
    connect(m_log, &PacketLog::log_stop, this, &PacketWidget::log_stop);
    connect(m_log, &PacketLog::log_log, this, &PacketWidget::log_log);
    m_treeView->setModel(m_log->shown());
    connect(m_treeView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &PacketWidget::onSelectionChanged);
    setLogHeaders();
    // made here because a version switch (while the lists fill below) clears the log
    m_timer = new QTimer(this);
    connect(m_timer, &QTimer::timeout, this, &PacketWidget::onTimer);

    fillPortList();
    for (int baud : kes::baudRates)
        m_baudComboBox->addItem(QString::number(baud));
    m_baudComboBox->setCurrentText(defaultBaud);

    // The port must exist before setVersion below queues a call to it and before the play dialog
    // takes its pointer.
    startPort();
    connect(m_stack, &PacketComposer::packetChanged, this, &PacketWidget::updatePacket);

    m_versionComboBox->addItems(
        {kes::protocolVersion1, kes::protocolVersion2, kes::protocolModbus});
    m_versionComboBox->setCurrentText(kes::protocolVersion2);
    // setVersion is also called directly, so protocol 2.0 is applied even if choosing the text
    // raised no change signal.
    setVersion(kes::Protocol::Version2);

    m_presetDialog = new PacketListDialog(&m_options->packet.presets, this);
    connect(m_presetDialog, &PacketListDialog::send, this,
            qOverload<QString, bool>(&PacketWidget::onSend));
    m_filterDialog = new PacketFilterDialog(this);
    connect(m_filterDialog, &PacketFilterDialog::apply, this, &PacketWidget::onApplyFilter);
    // The play dialog keeps the raw port pointer and a pointer to m_lastDir.
    m_playDialog = new PacketPlayDialog(m_port, &m_lastDir, this);
    // Replay is built but not offered to the user.
    m_playButton->hide();

    // The timer starts last, once the log, the port and the dialogs exist.
    m_timer->start(logDrainMs);
}

PacketWidget::~PacketWidget()
{
    // The port deletes itself when its thread finishes; a thread that does not stop in time is
    // left to finish on its own rather than destroyed while it runs.
    if (!kes::stopWorkerThread(m_portThread, threadStopWaitMs)) {
        m_portThread->setParent(nullptr);
        connect(m_portThread, &QThread::finished, m_portThread, &QObject::deleteLater);
    }
}

void PacketWidget::startPort()
{
    m_port = new KesPort;
    m_portThread = new QThread(this);
    // The port is created without a parent, as moveToThread requires, and is deleted through
    // deleteLater when its thread finishes.
    m_port->moveToThread(m_portThread);
    connect(m_portThread, &QThread::finished, m_port, &QObject::deleteLater);
    m_portThread->start(QThread::InheritPriority);
    // These connections cross threads, so Qt queues them: open, close and writeRaw run on the
    // port's thread, and the port's reports run on this one.
    connect(this, &PacketWidget::kes_open, m_port, &KesPort::open);
    connect(this, &PacketWidget::kes_close, m_port, &KesPort::close);
    connect(this, &PacketWidget::kes_write, m_port, &KesPort::writeRaw);
    connect(m_port, &KesPort::openSucceed, this, &PacketWidget::onOpenSucceed);
    connect(m_port, &KesPort::openFailed, this, &PacketWidget::onOpenFailed);
    connect(m_port, &KesPort::closed, this, &PacketWidget::onClosed);
    connect(m_port, &KesPort::outputPacket, this, &PacketWidget::outputPacket);
}

// --- port -------------------------------------------------------------------------------------

void PacketWidget::fillPortList()
{
    m_portComboBox->clear();
    m_portComboBox->addItems(kes::numberedPorts(kes::availableSerialPorts()));
}

void PacketWidget::on_openButton_clicked()
{
    // The button toggles. While the port is open, a click only asks it to close, and the state
    // changes when closed arrives.
    if (m_portOpen) {
        emit kes_close();
        return;
    }
    // Queued ahead of the open, so the port has its delay before it opens.
    const int delay = m_options->develop.networkDelay;
    QMetaObject::invokeMethod(
        m_port, [port = m_port, delay] { port->setNetworkDelay(delay); }, Qt::QueuedConnection);
    emit kes_open(m_portComboBox->currentText(), m_baudComboBox->currentText().toInt());
}

void PacketWidget::setPortState(bool open)
{
    // m_portOpen follows only the port's reports, never the button clicks themselves.
    m_portOpen = open;
    m_openButton->setText(open ? tr("Close") : tr("Open"));
    m_openButton->setToolTip(open ? tr("Close") : tr("Open"));
    m_openButton->setIcon(QIcon(open ? QStringLiteral(":image/image/ico_disconnect.png")
                                     : QStringLiteral(":image/image/ico_connect.png")));
    // The port and the baud rate can be changed only while the port is closed.
    m_portComboBox->setEnabled(!open);
    m_baudComboBox->setEnabled(!open);
}

void PacketWidget::onOpenSucceed(QString port_name, int baudrate)
{
    toast(tr("%1, %2bps Open Succeed").arg(port_name).arg(baudrate));
    setPortState(true);
    // Logging starts on each successful open while the packet log option is on; onClosed stops it.
    if (m_options->logging.packetUse)
        startLogging();
}

void PacketWidget::onOpenFailed(QString port_name, int baudrate)
{
    toast(tr("%1, %2bps Open Failed").arg(port_name).arg(baudrate));
    setPortState(false);
}

void PacketWidget::onClosed()
{
    toast(tr("Port Closed"));
    setPortState(false);
    m_log->stopLogging();
}

void PacketWidget::toast(const QString &text)
{
    NotifyMessageBox::showMessage(text, font(), NotifyMessageBox::defaultDuration, this);
}

// --- sending ----------------------------------------------------------------------------------

void PacketWidget::on_sendButton_clicked()
{
    if (!m_portOpen)
        toast(tr("Device Not Open"));
    else if (!m_packet.isEmpty())
        emit kes_write(m_packet);
}

void PacketWidget::onSend(QString packet, bool auto_crc)
{
    if (!m_portOpen) {
        toast(tr("Device Not Open"));
        return;
    }
    if (packet.isEmpty())
        return;
    // The preset's text is converted for the current protocol, and its checksum flag is passed
    // along.
    emit kes_write(kes::presetBytes(packet, m_version, auto_crc));
}

void PacketWidget::on_addButton_clicked()
{
    PacketInputDialog dialog(this);
    // A cancelled dialog or an empty title adds nothing.
    if (dialog.exec() != QDialog::Accepted || dialog.title.isEmpty())
        return;
    // The preset stores the packet as currently built, so it reflects the composer at the moment
    // of the click.
    m_options->packet.presets.append({dialog.title, kes::presetText(m_packet)});
    m_presetDialog->addPreset(dialog.title);
}

void PacketWidget::applyOption()
{
    m_presetDialog->clearPresets();
    for (const kes::PacketPreset &preset : qAsConst(m_options->packet.presets))
        m_presetDialog->addPreset(preset.title);
    // Each box change rebuilds the packet, which copies both boxes into the options: the boxes
    // are set quietly from a copy of the loaded pair so neither overwrites the other.
    const bool autoCrc = m_options->packet.autoCrc;
    const bool autoHeader = m_options->packet.autoHeader;
    {
        PacketRawWidget *raw = m_stack->rawPage();
        const QSignalBlocker blocker(raw);
        raw->setAutoCrc(autoCrc);
        raw->setAutoHeader(autoHeader);
    }
    // The boxes were blocked and raised no packetChanged, so the packet is rebuilt once here.
    updatePacket();
}

// --- composer ---------------------------------------------------------------------------------

void PacketWidget::on_versionComboBox_currentTextChanged(const QString &text)
{
    // The log is cleared on every protocol switch made through the box, including a switch made by
    // importPacket.
    clearLog();
    setVersion(kes::protocolOf(text));
}

void PacketWidget::setVersion(kes::Protocol version)
{
    // m_version is set first so that updatePacket and the composer pages work with the new
    // protocol.
    m_version = version;
    m_log->setVersion(version);
    // The port's own thread switches its protocol; the window keeps its copy for assembly.
    QMetaObject::invokeMethod(
        m_port, [port = m_port, version] { port->setProtocolVersion(version); },
        Qt::QueuedConnection);
    m_stack->setVersion(version);
    updatePacket();
    const QStringList instructions = kes::packetInstructions(version);
    // Clearing and refilling the instruction box changes its text, which runs
    // on_instructionComboBox_currentTextChanged and rebuilds the packet for the first instruction.
    m_instructionComboBox->clear();
    m_instructionComboBox->addItems(instructions);
    // With no instructions, the log headers and the label keep their old texts.
    if (instructions.isEmpty())
        return;
    setLogHeaders();
    m_instLabel->setText(version == kes::Protocol::Modbus ? QStringLiteral("Function Code :")
                                                          : QStringLiteral("Instruction :"));
}

void PacketWidget::on_instructionComboBox_currentTextChanged(const QString &text)
{
    showComposer(text);
    updatePacket();
}

void PacketWidget::showComposer(const QString &instruction)
{
    m_instruction = instruction;
    // Only these three codes get a translated title; any other instruction text is shown as it is.
    static const QMap<QString, const char *> titles{{"03", QT_TR_NOOP("Read Holding Registers")},
                                                    {"06", QT_TR_NOOP("Write Single Register")},
                                                    {"16", QT_TR_NOOP("Write Multiple Registers")}};
    m_title->setText(titles.contains(instruction) ? tr(titles.value(instruction)) : instruction);
    m_stack->showPage(instruction);
}

void PacketWidget::updatePacket()
{
    PacketRawWidget *raw = m_stack->rawPage();
    m_options->packet.autoCrc = raw->autoCrc();
    m_options->packet.autoHeader = raw->autoHeader();
    const kes::ComposerFields f = m_stack->fields(m_version, m_instruction);
    // When buildPacket gives no bytes, m_packet keeps the last packet that was built.
    if (const auto bytes = kes::buildPacket(m_version, m_instruction, f))
        m_packet = *bytes;
}

// --- import -----------------------------------------------------------------------------------

void PacketWidget::on_importButton_clicked()
{
    // Only rows without a note are imported.
    if (m_selectedItem.note.isEmpty())
        importPacket(m_selectedItem);
}

void PacketWidget::on_treeView_doubleClicked(const QModelIndex &)
{
    on_importButton_clicked();
}

void PacketWidget::importPacket(const KesProtocol::PacketItem &item)
{
    const auto imported = kes::importPacket(item.version, item.packet);
    if (!imported)
        return; // not a packet the composer can take: it stays as it was
    const QString version = kes::protocolText(item.version);
    // Setting the version text clears the log and refills the instruction list, so the instruction
    // is chosen after it. The fields load last, onto the page that the instruction switch showed,
    // using the m_version that setVersion just set.
    if (m_versionComboBox->currentText() != version)
        m_versionComboBox->setCurrentText(version);
    m_instructionComboBox->setCurrentText(imported->instruction);
    m_stack->load(m_version, *imported);
    updatePacket();
}

// --- log buttons ------------------------------------------------------------------------------

void PacketWidget::on_clearButton_clicked()
{
    clearLog();
}

void PacketWidget::on_saveButton_clicked()
{
    saveLog();
}

void PacketWidget::on_loadButton_clicked()
{
    loadLog();
}

// --- dialogs ----------------------------------------------------------------------------------

void PacketWidget::showPresetDialog()
{
    m_presetDialog->show();
    m_presetDialog->raise();
}

void PacketWidget::showFilterDialog()
{
    m_filterDialog->show();
    m_filterDialog->raise();
}

void PacketWidget::on_presetButton_clicked()
{
    showPresetDialog();
}

void PacketWidget::on_filterButton_clicked()
{
    showFilterDialog();
}

void PacketWidget::on_playButton_clicked()
{
    m_playDialog->show();
    m_playDialog->raise();
}

// --- window -----------------------------------------------------------------------------------

void PacketWidget::closeEvent(QCloseEvent *event)
{
    // Closing only hides the window and closes the port; the widget, its log and the port thread
    // stay alive for the next show.
    hide();
    event->ignore();
    emit kes_close();
}

void PacketWidget::showEvent(QShowEvent *event)
{
    // The port list is refreshed at every show, so ports that appeared while the window was hidden
    // are listed.
    fillPortList();
    QWidget::showEvent(event);
}

void PacketWidget::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    // After retranslating, the language change is still passed on to QWidget.
    QWidget::changeEvent(event);
}
