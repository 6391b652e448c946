#include "packet/packetwidget.h"

#include "app/widgets/logging.h"
#include "app/widgets/notifymessagebox.h"
#include "comm/kesport.h"
#include "comm/serialports.h"
#include "comm/workerthread.h"
#include "devmodel/constants.h"
#include "packet/mysortfilterproxymodel.h"
#include "packet/packetbuilder.h"
#include "packet/packetbulkreadwidget.h"
#include "packet/packetbulkwritewidget.h"
#include "packet/packetdefaultwidget.h"
#include "packet/packetfc03widget.h"
#include "packet/packetfc06widget.h"
#include "packet/packetfc16widget.h"
#include "packet/packetfilterdialog.h"
#include "packet/packetidwidget.h"
#include "packet/packetinputdialog.h"
#include "packet/packetlistdialog.h"
#include "packet/packetlogrows.h"
#include "packet/packetplaydialog.h"
#include "packet/packetrawwidget.h"
#include "packet/packetreadwidget.h"
#include "packet/packetsyncreadwidget.h"
#include "packet/packetsyncwritewidget.h"
#include "packet/packetwritewidget.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QThread>
#include <QTimer>
#include <QTreeView>

namespace {
constexpr int threadStopWaitMs = 2000;
const QString defaultBaud = QStringLiteral("57600");
const QString rawInstruction = QStringLiteral("RAW");
} // namespace

PacketWidget::PacketWidget(kes::Options *options, QWidget *parent)
    : QWidget(parent)
    , m_options(options)
{
    qRegisterMetaType<KesProtocol::PacketItem>("KesProtocol::PacketItem");
    buildForm();

    m_logModel = new QStandardItemModel(this);
    m_logModel->setHorizontalHeaderLabels(kes::packetLogHeaders(kes::protocolVersion2));
    m_filterModel = new MySortFilterProxyModel(this);
    m_filterModel->setSourceModel(m_logModel);
    m_treeView->setModel(m_filterModel);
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

    startPort();
    buildComposer();

    m_versionComboBox->addItems(
        {kes::protocolVersion1, kes::protocolVersion2, kes::protocolModbus});
    m_versionComboBox->setCurrentText(kes::protocolVersion2);
    setVersion(kes::protocolVersion2);

    m_presetDialog = new PacketListDialog(&m_options->packet.presets, this);
    connect(m_presetDialog, &PacketListDialog::send, this,
            qOverload<QString, bool>(&PacketWidget::onSend));
    m_filterDialog = new PacketFilterDialog(this);
    connect(m_filterDialog, &PacketFilterDialog::apply, this, &PacketWidget::onApplyFilter);
    m_playDialog = new PacketPlayDialog(m_port, &m_lastDir, this);
    // Replay is built but not offered to the user.
    m_playButton->hide();

    m_timer->start(logDrainMs);
    startLogger();
}

PacketWidget::~PacketWidget()
{
    // The workers delete themselves when their threads finish; a thread that does not stop in
    // time is left to finish on its own rather than destroyed while it runs.
    for (QThread *thread : {m_loggerThread, m_portThread}) {
        if (!kes::stopWorkerThread(thread, threadStopWaitMs)) {
            thread->setParent(nullptr);
            connect(thread, &QThread::finished, thread, &QObject::deleteLater);
        }
    }
}

void PacketWidget::startLogger()
{
    m_logger = new Logging;
    m_loggerThread = new QThread(this);
    m_logger->moveToThread(m_loggerThread);
    connect(m_loggerThread, &QThread::finished, m_logger, &QObject::deleteLater);
    m_loggerThread->start(QThread::InheritPriority);
    connect(this, &PacketWidget::log_start, m_logger, &Logging::start);
    connect(this, &PacketWidget::log_stop, m_logger, &Logging::stop);
    connect(this, &PacketWidget::log_log, m_logger, &Logging::log);
    connect(m_logger, &Logging::opened, this, &PacketWidget::onLoggerOpened);
    connect(m_logger, &Logging::openFailed, this, &PacketWidget::onLoggerOpenFailed);
}

void PacketWidget::startPort()
{
    m_port = new KesPort;
    m_portThread = new QThread(this);
    m_port->moveToThread(m_portThread);
    connect(m_portThread, &QThread::finished, m_port, &QObject::deleteLater);
    m_portThread->start(QThread::InheritPriority);
    connect(this, &PacketWidget::kes_open, m_port, &KesPort::open);
    connect(this, &PacketWidget::kes_close, m_port, &KesPort::close);
    connect(this, &PacketWidget::kes_write, m_port, &KesPort::writeRaw);
    connect(m_port, &KesPort::openSucceed, this, &PacketWidget::onOpenSucceed);
    connect(m_port, &KesPort::openFailed, this, &PacketWidget::onOpenFailed);
    connect(m_port, &KesPort::closed, this, &PacketWidget::onClosed);
    connect(m_port, &KesPort::outputPacket, this, &PacketWidget::outputPacket);
}

void PacketWidget::buildComposer()
{
    m_defaultPage = new PacketDefaultWidget(this);
    m_idPage = new PacketIdWidget(this);
    m_readPage = new PacketReadWidget(this);
    m_writePage = new PacketWriteWidget(this);
    m_syncWritePage = new PacketSyncWriteWidget(this);
    m_bulkReadPage = new PacketBulkReadWidget(this);
    m_syncReadPage = new PacketSyncReadWidget(this);
    m_bulkWritePage = new PacketBulkWriteWidget(this);
    m_fc03Page = new PacketFc03Widget(this);
    m_fc06Page = new PacketFc06Widget(this);
    m_fc16Page = new PacketFc16Widget(this);
    m_rawPage = new PacketRawWidget(this);
    for (QWidget *page :
         {static_cast<QWidget *>(m_defaultPage), static_cast<QWidget *>(m_idPage),
          static_cast<QWidget *>(m_readPage), static_cast<QWidget *>(m_writePage),
          static_cast<QWidget *>(m_syncWritePage), static_cast<QWidget *>(m_bulkReadPage),
          static_cast<QWidget *>(m_syncReadPage), static_cast<QWidget *>(m_bulkWritePage),
          static_cast<QWidget *>(m_fc03Page), static_cast<QWidget *>(m_fc06Page),
          static_cast<QWidget *>(m_fc16Page), static_cast<QWidget *>(m_rawPage)})
        m_stack->addWidget(page);
    m_stack->setCurrentWidget(m_defaultPage);
    const auto changed = &PacketWidget::updatePacket;
    connect(m_idPage, &PacketIdWidget::packetChanged, this, changed);
    connect(m_readPage, &PacketReadWidget::packetChanged, this, changed);
    connect(m_writePage, &PacketWriteWidget::packetChanged, this, changed);
    connect(m_syncWritePage, &PacketSyncWriteWidget::packetChanged, this, changed);
    connect(m_bulkReadPage, &PacketBulkReadWidget::packetChanged, this, changed);
    connect(m_syncReadPage, &PacketSyncReadWidget::updatePacket, this, changed);
    connect(m_bulkWritePage, &PacketBulkWriteWidget::packetChanged, this, changed);
    connect(m_fc03Page, &PacketFc03Widget::packetChanged, this, changed);
    connect(m_fc06Page, &PacketFc06Widget::packetChanged, this, changed);
    connect(m_fc16Page, &PacketFc16Widget::packetChanged, this, changed);
    connect(m_rawPage, &PacketRawWidget::packetChanged, this, changed);
}

// --- port -------------------------------------------------------------------------------------

void PacketWidget::fillPortList()
{
    m_portComboBox->clear();
    m_portComboBox->addItems(kes::numberedPorts(kes::availableSerialPorts()));
}

void PacketWidget::on_openButton_clicked()
{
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
    m_portOpen = open;
    m_openButton->setText(open ? tr("Close") : tr("Open"));
    m_openButton->setToolTip(open ? tr("Close") : tr("Open"));
    m_openButton->setIcon(QIcon(open ? QStringLiteral(":image/image/ico_disconnect.png")
                                     : QStringLiteral(":image/image/ico_connect.png")));
    m_portComboBox->setEnabled(!open);
    m_baudComboBox->setEnabled(!open);
}

void PacketWidget::onOpenSucceed(QString port_name, int baudrate)
{
    toast(tr("%1, %2bps Open Succeed").arg(port_name).arg(baudrate));
    setPortState(true);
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
    emit log_stop();
    m_logPath.clear();
    updateTitle();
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
    emit kes_write(kes::presetBytes(packet, m_version, auto_crc));
}

void PacketWidget::on_addButton_clicked()
{
    PacketInputDialog dialog(this);
    if (dialog.exec() != QDialog::Accepted || dialog.title.isEmpty())
        return;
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
        const QSignalBlocker blocker(m_rawPage);
        m_rawPage->setAutoCrc(autoCrc);
        m_rawPage->setAutoHeader(autoHeader);
    }
    updatePacket();
}

// --- composer ---------------------------------------------------------------------------------

void PacketWidget::on_versionComboBox_currentTextChanged(const QString &text)
{
    clearLog();
    setVersion(text);
}

void PacketWidget::setVersion(const QString &version)
{
    m_version = version;
    // The port's own thread switches its protocol; the window keeps its copy for assembly.
    QMetaObject::invokeMethod(
        m_port, [port = m_port, version] { port->setProtocolVersion(version); },
        Qt::QueuedConnection);
    if (m_readPage) {
        m_readPage->setVersion(version);
        m_writePage->setVersion(version);
        m_syncReadPage->setVersion(version);
    }
    updatePacket();
    const QStringList instructions = kes::packetInstructions(version);
    m_instructionComboBox->clear();
    m_instructionComboBox->addItems(instructions);
    if (instructions.isEmpty())
        return;
    setLogHeaders();
    m_instLabel->setText(version == kes::protocolModbus ? QStringLiteral("Function Code :")
                                                        : QStringLiteral("Instruction :"));
}

void PacketWidget::on_instructionComboBox_currentTextChanged(const QString &text)
{
    showComposer(text);
    updatePacket();
}

QWidget *PacketWidget::pageFor(const QString &instruction) const
{
    const QMap<QString, QWidget *> pages{
        {"Ping", m_idPage},
        {"Action", m_idPage},
        {"Factory Reset", m_idPage},
        {"Reboot", m_idPage},
        {"Clear", m_idPage},
        {"Read", m_readPage},
        {"Write", m_writePage},
        {"Reg Write", m_writePage},
        {"Sync Write", m_syncWritePage},
        {"Bulk Read", m_bulkReadPage},
        {"Fast Bulk Read", m_bulkReadPage},
        {"Sync Read", m_syncReadPage},
        {"Fast Sync Read", m_syncReadPage},
        {"Bulk Write", m_bulkWritePage},
        {"03", m_fc03Page},
        {"06", m_fc06Page},
        {"16", m_fc16Page},
        {rawInstruction, m_rawPage},
    };
    return pages.value(instruction, m_defaultPage);
}

void PacketWidget::showComposer(const QString &instruction)
{
    m_instruction = instruction;
    static const QMap<QString, const char *> titles{{"03", QT_TR_NOOP("Read Holding Registers")},
                                                    {"06", QT_TR_NOOP("Write Single Register")},
                                                    {"16", QT_TR_NOOP("Write Multiple Registers")}};
    m_title->setText(titles.contains(instruction) ? tr(titles.value(instruction)) : instruction);
    if (m_stack->count() > 0)
        m_stack->setCurrentWidget(pageFor(instruction));
}

void PacketWidget::updatePacket()
{
    if (!m_rawPage)
        return; // the pages are not built yet
    m_options->packet.autoCrc = m_rawPage->autoCrc();
    m_options->packet.autoHeader = m_rawPage->autoHeader();
    kes::ComposerFields f;
    f.autoCrc = m_rawPage->autoCrc();
    f.autoHeader = m_rawPage->autoHeader();
    const QString &i = m_instruction;
    if (pageFor(i) == m_idPage) {
        f.id = m_idPage->id();
    } else if (i == QLatin1String("Read")) {
        f.id = m_readPage->id();
        f.address = m_readPage->address();
        f.length = m_readPage->length();
    } else if (i == QLatin1String("Write") || i == QLatin1String("Reg Write")) {
        f.id = m_writePage->id();
        f.address = m_writePage->address();
        f.data = m_writePage->data();
    } else if (i == QLatin1String("Sync Write")) {
        f.address = m_syncWritePage->address();
        f.dataLength = m_syncWritePage->dataLength();
        f.data = m_syncWritePage->parameters();
    } else if (i == QLatin1String("Sync Read") || i == QLatin1String("Fast Sync Read")) {
        f.data = m_syncReadPage->parameters();
    } else if (i == QLatin1String("Bulk Read") || i == QLatin1String("Fast Bulk Read")) {
        f.data = m_bulkReadPage->parameters(m_version);
    } else if (i == QLatin1String("Bulk Write")) {
        f.data = m_bulkWritePage->parameters();
    } else if (i == QLatin1String("03")) {
        f.id = m_fc03Page->id();
        f.address = m_fc03Page->address();
        f.length = m_fc03Page->length();
    } else if (i == QLatin1String("06")) {
        f.id = m_fc06Page->id();
        f.address = m_fc06Page->address();
        f.value = m_fc06Page->value();
    } else if (i == QLatin1String("16")) {
        f.id = m_fc16Page->id();
        f.address = m_fc16Page->address();
        f.data = m_fc16Page->data();
    } else if (i == rawInstruction) {
        f.data = m_rawPage->data();
    }
    if (const auto bytes = kes::buildPacket(m_version, m_instruction, f))
        m_packet = *bytes;
}

// --- import -----------------------------------------------------------------------------------

void PacketWidget::on_importButton_clicked()
{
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
    if (m_versionComboBox->currentText() != item.version)
        m_versionComboBox->setCurrentText(item.version);
    m_instructionComboBox->setCurrentText(imported->instruction);
    loadPage(*imported);
    updatePacket();
}

void PacketWidget::loadPage(const kes::ImportedPacket &imported)
{
    const QString &i = imported.instruction;
    const kes::ComposerFields &f = imported.fields;
    if (pageFor(i) == m_idPage) {
        m_idPage->setParameters(f.id);
    } else if (i == QLatin1String("Read")) {
        m_readPage->setParameters(f.id, f.address, f.length);
    } else if (i == QLatin1String("Write") || i == QLatin1String("Reg Write")) {
        m_writePage->setVersion(m_version);
        m_writePage->setParameters(f.id, f.address, f.data);
    } else if (i == QLatin1String("Sync Write")) {
        m_syncWritePage->setParameters(f.address, f.dataLength, f.data);
    } else if (pageFor(i) == m_syncReadPage) {
        m_syncReadPage->setParameters(f.data);
    } else if (pageFor(i) == m_bulkReadPage) {
        m_bulkReadPage->setParameters(m_version, f.data);
    } else if (i == QLatin1String("Bulk Write")) {
        m_bulkWritePage->setParameters(f.data);
    } else if (i == QLatin1String("03")) {
        m_fc03Page->setParameters(f.id, f.address, f.length);
    } else if (i == QLatin1String("06")) {
        m_fc06Page->setParameters(f.id, f.address, f.value);
    } else if (i == QLatin1String("16")) {
        m_fc16Page->setParameters(f.id, f.address, f.data);
    }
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
    hide();
    event->ignore();
    emit kes_close();
}

void PacketWidget::showEvent(QShowEvent *event)
{
    fillPortList();
    QWidget::showEvent(event);
}

void PacketWidget::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QWidget::changeEvent(event);
}
