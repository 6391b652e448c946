// The main window's connection to the selected device: choosing the device, building the
// transport in its worker thread and wiring it, following the transport's connection state,
// and the refresh, cycle-time display and graph start and stop while connected.
#include "app/mainwindow.h"

#include "app/widgets/errorbutton.h"
#include "app/widgets/notifymessagebox.h"
#include "comm/kesmodbus.h"
#include "comm/kesport.h"
#include "comm/kestcpclient.h"
#include "comm/workerthread.h"
#include "control/controlwidget.h"
#include "devmodel/constants.h"
#include "devmodel/itemnames.h"
#include "discovery/devicelistwidget.h"
#include "graph/graphwidget.h"
#include "ui_mainwindow.h"

#include <QEventLoop>
#include <QLabel>
#include <QStandardItem>
#include <QThread>
#include <QTimer>
#include <QToolBar>

namespace {

constexpr quint16 controllerBoardModel = 400;
constexpr int threadQuitWaitMs = 2000;
constexpr int statusTimerMs = 100;

// The error names that label the status-bar buttons for a protocol; none for an unknown one.
const QStringList *errorNamesOf(const QString &version)
{
    if (version == kes::protocolVersion1)
        return &kes::protocol1ErrorNames;
    if (version == kes::protocolVersion2)
        return &kes::protocol2ErrorNames;
    if (version == kes::protocolModbus)
        return &kes::modbusErrorNames;
    return nullptr;
}

} // namespace

// Waits with the event loop running, so that queued completions and timers go on meanwhile.
void MainWindow::waitInLoop(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

kes::ModelInfo *MainWindow::registryModel(quint16 modelNumber)
{
    auto found = m_registry.find(modelNumber);
    return found == m_registry.end() ? nullptr : &found.value();
}

kes::ModelInfo *MainWindow::panelModel() const
{
    return m_control ? m_control->currentModel() : nullptr;
}

const kes::Item *MainWindow::panelItem(const QString &name) const
{
    const kes::ModelInfo *model = panelModel();
    return model ? model->itemsByName.value(name) : nullptr;
}

// --- device selection -----------------------------------------------------------------------

void MainWindow::onDeviceSelectionChanged(ushort model_number, kes::DeviceInfo *device_info)
{
    m_currentDevice = device_info;
    kes::ModelInfo *model = registryModel(model_number);
    if (!model) {
        releasePort();
        m_control->setDevice(nullptr, device_info);
        m_control->setErrorCodeItem(nullptr);
        m_control->setErrorStatusItem(nullptr);
        return;
    }
    emit kes_stopUpdate();
    // The transport finishes the exchange it is in before the panel switches device.
    waitInLoop(int(m_options.develop.readInterval * 1.5));
    // A selection, scan or close during the wait has made something else current.
    if (m_currentDevice != device_info || !device_info)
        return;
    m_control->setDevice(model, device_info);
    if (m_graph)
        m_graph->setDevice(model, device_info);
    for (int i = 0; i < m_errorButtons.size() && i < int(device_info->errorCounts.size()); ++i)
        m_errorButtons.at(i)->setCount(device_info->errorCounts[size_t(i)]);
    showErrorButtons(device_info->protocolVersion);
    setPanelErrorItems();
    if (!m_connectAction->isEnabled() || m_connected)
        openConnection(device_info);
}

void MainWindow::showErrorButtons(const QString &version)
{
    m_errorNamesVersion = version;
    const QStringList *names = errorNamesOf(version);
    for (int i = 0; i < m_errorButtons.size(); ++i) {
        ErrorButton *button = m_errorButtons.at(i);
        const QString name = names ? names->value(i) : QString();
        if (name.isEmpty()) {
            button->hide();
            continue;
        }
        button->setText(ErrorButton::tr(name.toUtf8().constData()));
        button->show();
    }
}

void MainWindow::setPanelErrorItems()
{
    m_control->setErrorCodeItem(panelItem(kes::itemErrorCode));
    m_control->setErrorStatusItem(panelItem(kes::itemHardwareErrorStatus));
}

// --- the transport ----------------------------------------------------------------------------

void MainWindow::openConnection(kes::DeviceInfo *device)
{
    if (!device || device->id == -1)
        return;
    emit kes_stopUpdate();
    retireTransport();

    KesComm *kes = nullptr;
    switch (device->connectionType) {
    case KesComm::SerialPort:
        kes = new KesPort;
        kes->setProtocolVersion(device->protocolVersion);
        kes->setParameter(KesComm::PortName, device->portName);
        kes->setParameter(KesComm::BaudRate, device->baudRate);
        break;
    case KesComm::TcpBridge:
        // The TCP transport keeps the protocol it was built with.
        kes = new KesTcpClient;
        kes->setParameter(KesComm::IpAddress, device->ipAddress);
        kes->setParameter(KesComm::TcpPort, device->tcpPort);
        kes->setParameter(KesComm::BaudRate, device->baudRate);
        break;
    case KesComm::ModbusRtu:
        kes = new KesModbus;
        kes->setParameter(KesComm::PortName, device->portName);
        kes->setParameter(KesComm::BaudRate, device->baudRate);
        break;
    default:
        return;
    }
    // The board itself is spoken to directly; devices behind it through its relay.
    kes->controllerBridge =
        device->modelNumber == controllerBoardModel ? 0 : device->bridgeModelNumber;

    m_kes = kes;
    m_kesThread = new QThread(this);
    kes->moveToThread(m_kesThread);
    connect(m_kesThread, &QThread::finished, kes, &QObject::deleteLater);
    m_kesThread->start(QThread::InheritPriority);
    wireTransport();
    emit kes_connectToKes(uchar(device->id));
}

// Forgets the current transport. Its own result signals stay connected until it is deleted by
// its finished thread; a thread still inside a long exchange after the wait is left to delete
// itself, since destroying a running thread would end the program.
void MainWindow::retireTransport()
{
    if (!m_kes)
        return;
    disconnect(this, nullptr, m_kes, nullptr);
    QThread *thread = m_kesThread;
    m_kes = nullptr;
    m_kesThread = nullptr;
    if (kes::stopWorkerThread(thread, threadQuitWaitMs)) {
        delete thread;
        return;
    }
    thread->setParent(nullptr);
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
}

void MainWindow::wireTransport()
{
    KesComm *kes = m_kes;
    connect(this, &MainWindow::kes_connectToKes, kes, &KesComm::connectKes);
    connect(this, &MainWindow::kes_disconnectFromKes, kes, &KesComm::disconnectKes);
    connect(this, &MainWindow::kes_reset, kes, &KesComm::reset);
    connect(this, &MainWindow::kes_reboot, kes, &KesComm::reboot);
    connect(this, &MainWindow::kes_clear, kes, &KesComm::clear);
    connect(this, &MainWindow::kes_startGraph, kes, &KesComm::startGraph);
    connect(this, &MainWindow::kes_stopGraph, kes, &KesComm::stopGraph);
    connect(this, &MainWindow::kes_startMultiGraph, kes, &KesComm::startMultiGraph);
    connect(this, &MainWindow::kes_stopMultiGraph, kes, &KesComm::stopMultiGraph);
    connect(this, &MainWindow::kes_startUpdate, kes, &KesComm::startUpdate);
    connect(this, &MainWindow::kes_stopUpdate, kes, &KesComm::stopUpdate);
    connect(this, &MainWindow::kes_setUpdateInterval, kes, &KesComm::setUpdateInterval);
    connect(this, &MainWindow::kes_startAging, kes, &KesComm::startAging);
    connect(this, &MainWindow::kes_stopAging, kes, &KesComm::stopAging);
    connect(this, &MainWindow::kes_startMultiAging, kes, &KesComm::startMultiAging);
    connect(this, &MainWindow::kes_stopMultiAging, kes, &KesComm::stopMultiAging);
    connect(this, &MainWindow::kes_startMotionAging, kes, &KesComm::startMotionAging);
    connect(this, &MainWindow::kes_stopMotionAging, kes, &KesComm::stopMotionAging);
    connect(this, &MainWindow::kes_setVersion, kes, &KesComm::setProtocolVersion);

    connect(kes, &KesComm::updateRxStatus, this, &MainWindow::updateRxStatus);
    connect(kes, &KesComm::updateTxStatus, this, &MainWindow::updateTxStatus);
    connect(kes, &KesComm::stateChanged, this, &MainWindow::onStateChanged);
    connect(kes, &KesComm::resetCompleted, this, &MainWindow::onResetCompleted);
    connect(kes, &KesComm::rebootCompleted, this, &MainWindow::onRebootCompleted);
    connect(kes, &KesComm::clearCompleted, this, &MainWindow::onClearCompleted);
    connect(kes, &KesComm::graphReadCompleted, m_control, &ControlWidget::onGraphReadCompleted);
    connect(kes, &KesComm::updateCompleted, m_control, &ControlWidget::onUpdateCompleted);
    connect(kes, &KesComm::stateChanged, m_control, &ControlWidget::onStateChanged);
    if (m_graph) {
        connect(kes, &KesComm::updateCompleted, m_graph, &GraphWidget::onUpdateCompleted);
        connect(kes, &KesComm::graphReadCompleted, m_graph, &GraphWidget::onGraphReadCompleted);
        connect(kes, &KesComm::stateChanged, m_graph, &GraphWidget::onKesStateChanged);
    }
    connect(kes, &KesComm::openFailed, this, &MainWindow::onKesConnectionFailed);
    connect(kes, &KesComm::openFailed, m_control, &ControlWidget::onKesConnectionFailed);
    if (m_graph)
        connect(kes, &KesComm::openFailed, m_graph, &GraphWidget::onKesConnectionFailed);
    // A port that opens on a silent device is a failed attempt as well.
    connect(kes, &KesComm::connectFailed, this, &MainWindow::onKesConnectionFailed);
    connect(kes, &KesComm::connectFailed, m_control, &ControlWidget::onKesConnectionFailed);
    if (m_graph)
        connect(kes, &KesComm::connectFailed, m_graph, &GraphWidget::onKesConnectionFailed);

    connect(this, &MainWindow::kes_write1Byte, kes, &KesComm::write1ByteTxRx);
    connect(this, &MainWindow::kes_write2Byte, kes, &KesComm::write2ByteTxRx);
    connect(this, &MainWindow::kes_write4Byte, kes, &KesComm::write4ByteTxRx);
    connect(this, &MainWindow::kes_read1Byte, kes, &KesComm::read1ByteTxRx);
    connect(this, &MainWindow::kes_sysWrite1Byte, kes, &KesComm::sysWrite1ByteTxRx);
    connect(this, &MainWindow::kes_sysWrite2Byte, kes, &KesComm::sysWrite2ByteTxRx);
    connect(this, &MainWindow::kes_sysWrite4Byte, kes, &KesComm::sysWrite4ByteTxRx);
    connect(this, &MainWindow::kes_getErrorHistory, kes, &KesComm::getErrorHistory);
    connect(kes, &KesComm::write1ByteCompleted, this, &MainWindow::onWrite1ByteCompleted);
    connect(kes, &KesComm::write2ByteCompleted, this, &MainWindow::onWrite2ByteCompleted);
    connect(kes, &KesComm::write4ByteCompleted, this, &MainWindow::onWrite4ByteCompleted);
    connect(kes, &KesComm::read1ByteCompleted, this, &MainWindow::onRead1ByteCompleted);
    connect(kes, &KesComm::sysWrite1ByteCompleted, this, &MainWindow::onSysWrite1ByteCompleted);
    connect(kes, &KesComm::sysWrite2ByteCompleted, this, &MainWindow::onSysWrite2ByteCompleted);
    connect(kes, &KesComm::sysWrite4ByteCompleted, this, &MainWindow::onSysWrite4ByteCompleted);
    connect(kes, &KesComm::write1ByteCompleted, m_control, &ControlWidget::onWrite1ByteCompleted);
    connect(kes, &KesComm::write2ByteCompleted, m_control, &ControlWidget::onWrite2ByteCompleted);
    connect(kes, &KesComm::write4ByteCompleted, m_control, &ControlWidget::onWrite4ByteCompleted);
    connect(this, &MainWindow::kes_auxBackup, kes, &KesComm::auxBackup);
    connect(this, &MainWindow::kes_auxRestore, kes, &KesComm::auxRestore);
    connect(kes, &KesComm::auxBackupCompleted, this, &MainWindow::onAuxBackupCompleted);
    connect(kes, &KesComm::auxRestoreCompleted, this, &MainWindow::onAuxRestoreCompleted);
}

void MainWindow::connectKes()
{
    if (m_connected)
        releasePort();
    else
        openConnection(m_currentDevice);
}

void MainWindow::releasePort()
{
    emit kes_stopUpdate();
    m_updateTimer->stop();
    emit kes_disconnectFromKes();
}

void MainWindow::showDeviceMessage(const QString &message)
{
    const kes::DeviceInfo *device = m_currentDevice;
    if (!device || device->id == -1)
        return;
    const QString entry = device->treeItem ? device->treeItem->text() : QString();
    const QString text =
        QStringLiteral("%1, %2bps, %3 ").arg(device->portName).arg(device->baudRate).arg(entry) +
        message;
    NotifyMessageBox::showMessage(text, font(), NotifyMessageBox::defaultDuration, this);
}

// --- connection state -------------------------------------------------------------------------

void MainWindow::onStateChanged(int state)
{
    if (state == KesComm::Connected)
        onKesConnectionSucceed();
    else if (state == KesComm::Disconnected)
        onKesDisconnected();
}

void MainWindow::onKesConnectionFailed()
{
    onDisconnected(tr("Connection failed"));
}

void MainWindow::onKesDisconnected()
{
    onDisconnected(tr("Disconnected"));
}

void MainWindow::onKesConnectionSucceed()
{
    m_connected = true;
    showDeviceMessage(tr("Connected"));
    const QIcon disconnectIcon(QStringLiteral(":image/image/ico_disconnect.png"));
    m_connectAction->setEnabled(true);
    m_connectAction->setText(tr("Disconnect"));
    m_connectAction->setToolTip(tr("Disconnect Kestrix"));
    m_connectAction->setIcon(disconnectIcon);
    ui->actionConnect->setEnabled(true);
    ui->actionConnect->setText(tr("Disconnect"));
    ui->actionConnect->setIcon(disconnectIcon);

    const kes::DeviceInfo *device = m_currentDevice;
    if (!device)
        return;
    const kes::ModelInfo *model = registryModel(device->modelNumber);
    if (device->deviceType == kes::bridgeType || device->modelNumber == controllerBoardModel) {
        ui->actionSaveControlTable->setEnabled(model != nullptr);
    } else {
        ui->actionStart->setEnabled(true);
        ui->actionFirmwareUpdate->setEnabled(true);
        m_updateAction->setEnabled(true);
        if (model) {
            if (model->diagnosis.dumpLength != 0)
                ui->actionSelfDiagnosis->setEnabled(true);
            if (m_calibrationModels.contains(device->modelName))
                ui->actionCalibration->setEnabled(true);
            ui->actionSaveControlTable->setEnabled(true);
        }
    }
    ui->actionAuxBackup->setEnabled(true);
    ui->actionAuxRestore->setEnabled(true);
    if (device->protocolVersion == kes::protocolVersion2) {
        ui->actionFactoryReset->setEnabled(true);
        ui->actionReboot->setEnabled(true);
    }
    if (device->modelNumber == controllerBoardModel) {
        ui->actionStart->setEnabled(false);
        ui->actionFactoryReset->setEnabled(true);
        ui->actionReboot->setEnabled(false);
    }
    if (device->multiturnClear) {
        ui->actionMultiturnClear->setEnabled(true);
        ui->actionEncoderBatteryChange->setEnabled(true);
    }
    startUpdate(m_options.develop.readInterval);
    m_updateTimer->start(statusTimerMs);
}

void MainWindow::onDisconnected(QString message)
{
    showDeviceMessage(message);
    m_connected = false;
    emit kes_stopUpdate();
    m_updateTimer->stop();

    const QIcon connectIcon(QStringLiteral(":image/image/ico_connect.png"));
    m_connectAction->setEnabled(true);
    m_connectAction->setText(tr("Connect"));
    m_connectAction->setToolTip(tr("Connect to selected Kestrix"));
    m_connectAction->setIcon(connectIcon);
    ui->actionConnect->setEnabled(true);
    ui->actionConnect->setText(tr("Connect"));
    ui->actionConnect->setIcon(connectIcon);

    ui->actionFactoryReset->setEnabled(false);
    ui->actionReboot->setEnabled(false);
    ui->actionStart->setEnabled(false);
    setStartAction(false);
    ui->actionCalibration->setEnabled(false);
    ui->actionSelfDiagnosis->setEnabled(false);
    ui->actionFirmwareUpdate->setEnabled(false);
    m_updateAction->setEnabled(false);
    m_recoveryAction->setEnabled(true);
    m_updateAllAction->setEnabled(true);

    m_deviceList->setEnabled(true);
    ui->mainToolBar->setEnabled(true);
    ui->actionScan->setEnabled(true);
    ui->actionSave->setEnabled(true);
    ui->actionLoad->setEnabled(true);
    ui->menuTool->setEnabled(true);

    for (QAction *action : {ui->actionSaveControlTable, ui->actionAuxBackup, ui->actionAuxRestore,
                            ui->actionMultiturnClear, ui->actionEncoderBatteryChange})
        action->setEnabled(false);
}

// --- polling and graph ------------------------------------------------------------------------

void MainWindow::onUpdateTimer()
{
    if (!m_currentDevice || !m_kes)
        return;
    const QString read = QString::asprintf("%.01f", m_kes->meanCycleTime());
    if (m_kes->isTestRunning()) {
        m_readCycleLabel->setText(QStringLiteral("%1 [ms](R)").arg(read));
        m_writeCycleLabel->setText(
            QStringLiteral("%1 [ms](W)")
                .arg(QString::asprintf("%.01f", m_kes->meanAgingCycleTime())));
        return;
    }
    m_readCycleLabel->setText(QStringLiteral("%1 [ms]").arg(read));
}

void MainWindow::setStartAction(bool running)
{
    m_graphRunning = running;
    if (running) {
        ui->actionStart->setText(tr("Stop"));
        ui->actionStart->setIcon(QIcon(QStringLiteral(":image/image/ic_stop_24px.png")));
    } else {
        ui->actionStart->setText(tr("Start"));
        ui->actionStart->setIcon(QIcon(QStringLiteral(":image/image/ic_play_arrow_24px.png")));
    }
}

void MainWindow::startGraph()
{
    m_control->updateEnabled();
    ui->actionFactoryReset->setEnabled(false);
    ui->actionReboot->setEnabled(false);
    m_deviceList->setEnabled(false);
    ui->mainToolBar->setEnabled(false);
    ui->actionScan->setEnabled(false);
    ui->actionConnect->setEnabled(false);
    setStartAction(true);
    ui->actionSave->setEnabled(false);
    ui->actionLoad->setEnabled(false);
    ui->menuTool->setEnabled(false);
    m_recoveryAction->setEnabled(false);
    m_updateAction->setEnabled(false);
    m_updateAllAction->setEnabled(false);
    const kes::GraphOption &graph = m_options.graph;
    // With no graphed item in the device's model the graph window leaves no block to read
    // (length 0 or below): the graph then samples the refresh, as outside speed mode.
    if (!graph.speedMode || graph.readLength <= 0) {
        startUpdate(graph.interval);
        return;
    }
    emit kes_stopUpdate();
    if (m_currentDevice && m_currentDevice->id != -1)
        emit kes_startGraph(uchar(m_currentDevice->id), ushort(graph.readAddress),
                            ushort(graph.readLength), graph.interval);
}

void MainWindow::stopGraph()
{
    m_control->updateEnabled();
    if (m_currentDevice && m_currentDevice->protocolVersion == kes::protocolVersion2) {
        ui->actionFactoryReset->setEnabled(true);
        ui->actionReboot->setEnabled(true);
    }
    m_deviceList->setEnabled(true);
    ui->mainToolBar->setEnabled(true);
    ui->actionScan->setEnabled(true);
    ui->actionConnect->setEnabled(true);
    setStartAction(false);
    ui->actionSave->setEnabled(true);
    ui->actionLoad->setEnabled(true);
    ui->menuTool->setEnabled(true);
    m_recoveryAction->setEnabled(true);
    m_updateAction->setEnabled(true);
    m_updateAllAction->setEnabled(true);
    emit kes_stopGraph();
    startUpdate(m_options.develop.readInterval);
}

void MainWindow::onModeChanged(QString) {}
