// The main window's connection to the selected device: choosing the device, building the
// transport in its worker thread and wiring it, following the transport's connection state,
// and the refresh, cycle-time display and graph start and stop while connected.
#include "app/mainwindow.h"

#include "app/connectionactions.h"
#include "app/connectionview.h"
#include "app/statusindicators.h"
#include "app/widgets/notifymessagebox.h"
#include "connection/deviceconnection.h"
#include "connection/deviceoperations.h"
#include "connection/localwait.h"
#include "control/controlwidget.h"
#include "devmodel/constants.h"
#include "devmodel/itemnames.h"
#include "discovery/devicelistwidget.h"
#include "graph/graphwidget.h"
#include "ui_mainwindow.h"

#include <QLabel>
#include <QStandardItem>
#include <QTimer>
#include <QToolBar>

namespace {

constexpr int statusTimerMs = 100;

} // namespace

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
    m_ops->setDevice(device_info);
    kes::ModelInfo *model = registryModel(model_number);
    if (!model) {
        releasePort();
        m_control->setDevice(nullptr, device_info);
        m_control->setErrorCodeItem(nullptr);
        m_control->setErrorStatusItem(nullptr);
        return;
    }
    emit kes_stopUpdate();
    // The transport finishes the exchange it is in before the panel switches device. Callers
    // (the tree, a scan, the tests) find the panel switched when the selection returns.
    kes::waitInLoop(int(m_options.develop.readInterval * 1.5));
    // A selection, scan or close during the wait has made something else current.
    if (m_currentDevice != device_info || !device_info)
        return;
    m_control->setDevice(model, device_info);
    if (m_graph)
        m_graph->setDevice(model, device_info);
    m_status->showCounts(device_info->errorCounts);
    m_status->showProtocol(device_info->protocolVersion);
    setPanelErrorItems();
    m_connection->setRefreshTarget(device_info, model);
    if (!m_connectAction->isEnabled() || isConnected())
        openConnection(device_info);
}

void MainWindow::setPanelErrorItems()
{
    m_control->setErrorCodeItem(panelItem(kes::itemErrorCode));
    m_control->setErrorStatusItem(panelItem(kes::itemHardwareErrorStatus));
}

// --- the connection ---------------------------------------------------------------------------

void MainWindow::initConnection()
{
    m_connection = new DeviceConnection(this);
    // The window's request signals are the connection's requests.
    DeviceConnection *c = m_connection;
    connect(this, &MainWindow::kes_connectToKes, c, &DeviceConnection::connectDevice);
    connect(this, &MainWindow::kes_disconnectFromKes, c, &DeviceConnection::disconnectDevice);
    connect(this, &MainWindow::kes_reset, c, &DeviceConnection::reset);
    connect(this, &MainWindow::kes_reboot, c, &DeviceConnection::reboot);
    connect(this, &MainWindow::kes_clear, c, &DeviceConnection::clear);
    connect(this, &MainWindow::kes_startGraph, c, &DeviceConnection::startGraph);
    connect(this, &MainWindow::kes_stopGraph, c, &DeviceConnection::stopGraph);
    connect(this, &MainWindow::kes_startUpdate, c, &DeviceConnection::startUpdate);
    connect(this, &MainWindow::kes_stopUpdate, c, &DeviceConnection::stopUpdate);
    connect(this, &MainWindow::kes_setUpdateInterval, c, &DeviceConnection::setUpdateInterval);
    connect(this, &MainWindow::kes_setVersion, c, &DeviceConnection::setProtocolVersion);
    connect(this, &MainWindow::kes_getErrorHistory, c, &DeviceConnection::getErrorHistory);
    connect(this, &MainWindow::kes_auxBackup, c, &DeviceConnection::auxBackup);
    connect(this, &MainWindow::kes_auxRestore, c, &DeviceConnection::auxRestore);
    connect(this, &MainWindow::kes_write1Byte, c, &DeviceConnection::write1ByteRequested);
    connect(this, &MainWindow::kes_write2Byte, c, &DeviceConnection::write2ByteRequested);
    connect(this, &MainWindow::kes_write4Byte, c, &DeviceConnection::write4ByteRequested);
    connect(this, &MainWindow::kes_read1Byte, c, &DeviceConnection::read1ByteRequested);
    connect(this, &MainWindow::kes_sysWrite1Byte, c, &DeviceConnection::sysWrite1ByteRequested);
    connect(this, &MainWindow::kes_sysWrite2Byte, c, &DeviceConnection::sysWrite2ByteRequested);
    connect(this, &MainWindow::kes_sysWrite4Byte, c, &DeviceConnection::sysWrite4ByteRequested);
}

// What the window itself does with the connection's reports; the control panel and the graph
// observe the connection on their own.
void MainWindow::wireConnection()
{
    DeviceConnection *c = m_connection;
    connect(c, &DeviceConnection::rxActivity, this, [this] { updateRxStatus(true); });
    connect(c, &DeviceConnection::txActivity, this, [this] { updateTxStatus(true); });
    connect(c, &DeviceConnection::stateChanged, this, &MainWindow::onStateChanged);
    connect(c, &DeviceConnection::connectFailed, this, &MainWindow::onKesConnectionFailed);
    connect(c, &DeviceConnection::refreshedSinceConnectedChanged, this,
            [this](bool refreshed) { m_actions->showRefreshed(refreshed); });
    // The operations follow the completions before the panel sees them.
    initOperations();
    initTools();
    m_control->setConnection(c);
    if (m_graph)
        m_graph->setConnection(c);
}

void MainWindow::openConnection(kes::DeviceInfo *device)
{
    if (!device || device->id == -1)
        return;
    emit kes_stopUpdate();
    m_connection->open(*device);
}

void MainWindow::connectKes()
{
    if (isConnected())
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
    const QString text = kes::deviceMessageText(
        device, device && device->treeItem ? device->treeItem->text() : QString(), message);
    if (!text.isEmpty())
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
    showDeviceMessage(tr("Connected"));
    m_actions->showConnected(true);
    if (!m_currentDevice)
        return;
    m_actions->showDevice(m_currentDevice);
    startUpdate(m_options.develop.readInterval);
    m_updateTimer->start(statusTimerMs);
}

void MainWindow::onDisconnected(QString message)
{
    showDeviceMessage(message);
    emit kes_stopUpdate();
    m_updateTimer->stop();
    m_actions->showConnected(false);
    m_actions->showDevice(nullptr);
    setStartAction(false);
    // whatever a running graph held comes back
    m_deviceList->setEnabled(true);
    ui->mainToolBar->setEnabled(true);
    ui->menuTool->setEnabled(true);
    for (QAction *action :
         {m_recoveryAction, m_updateAllAction, ui->actionScan, ui->actionSave, ui->actionLoad})
        action->setEnabled(true);
}

// --- polling and graph ------------------------------------------------------------------------

void MainWindow::onUpdateTimer()
{
    if (!m_currentDevice || !m_connection->hasTransport())
        return;
    m_status->showCycleTimes(m_connection->meanCycleTime(), m_connection->isTestRunning(),
                             m_connection->meanAgingCycleTime());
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

// While the graph runs, the device list, the scan, the connection and the tools stay as they
// are; reset and reboot come back only for devices that have them.
void MainWindow::holdForGraph(bool running)
{
    m_control->updateEnabled();
    if (running || (m_currentDevice && m_currentDevice->protocolVersion == kes::protocolVersion2)) {
        ui->actionFactoryReset->setEnabled(!running);
        ui->actionReboot->setEnabled(!running);
    }
    m_deviceList->setEnabled(!running);
    ui->mainToolBar->setEnabled(!running);
    ui->menuTool->setEnabled(!running);
    for (QAction *action : {ui->actionScan, ui->actionConnect, ui->actionSave, ui->actionLoad,
                            m_recoveryAction, m_updateAction, m_updateAllAction})
        action->setEnabled(!running);
    setStartAction(running);
}

void MainWindow::startGraph()
{
    holdForGraph(true);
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
    holdForGraph(false);
    emit kes_stopGraph();
    startUpdate(m_options.develop.readInterval);
}

void MainWindow::onModeChanged(QString) {}
