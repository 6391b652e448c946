// The main window's connection to the selected device: choosing the device, building the
// transport in its worker thread and wiring it, following the transport's connection state,
// and the refresh, cycle-time display and graph start and stop while connected.
#include "app/mainwindow.h"

#include "app/connectionactions.h"
#include "app/connectionview.h"
#include "app/statusindicators.h"
#include "connection/deviceconnection.h"
#include "connection/deviceoperations.h"
#include "connection/localwait.h"
#include "control/controlwidget.h"
#include "devmodel/constants.h"
#include "devmodel/itemnames.h"
#include "discovery/devicelistwidget.h"
#include "graph/graphwidget.h"
#include "ui_mainwindow.h"
#include "widgets/notifymessagebox.h"

#include <QLabel>
#include <QStandardItem>
#include <QTimer>
#include <QToolBar>

namespace {

constexpr int statusTimerMs = 100;

} // namespace

// --- device selection -----------------------------------------------------------------------

void MainWindow::onDeviceSelectionChanged(ushort model_number, kes::DeviceInfo *device_info)
{
    m_currentDevice = device_info;
    m_ops->setDevice(device_info);
    const auto found = m_registry.find(model_number);
    kes::ModelInfo *model = found == m_registry.end() ? nullptr : &found.value();
    if (!model) {
        releasePort();
        m_control->setDevice(nullptr, device_info);
        return;
    }
    emit kes_stopUpdate();
    // The transport finishes the exchange it is in before the panel switches device. Callers
    // (the tree, a scan, the tests) find the panel switched when the selection returns.
    kes::waitInLoop(int(m_connection->refreshInterval() * 1.5));
    // A selection, scan or close during the wait has made something else current.
    if (m_currentDevice != device_info || !device_info)
        return;
    m_control->setDevice(model, device_info);
    if (m_graph)
        m_graph->setDevice(model, device_info);
    m_status->showCounts(device_info->errorCounts);
    m_status->showProtocol(device_info->protocolVersion);
    m_connection->setRefreshTarget(device_info, model);
    if (!m_connectAction->isEnabled() || isConnected())
        openConnection(device_info);
}

// --- the connection ---------------------------------------------------------------------------

void MainWindow::initConnection()
{
    m_connection = new DeviceConnection(this);
    // The window's request signals are the connection's requests.
    DeviceConnection *c = m_connection;
    connect(this, &MainWindow::kes_disconnectFromKes, c, &DeviceConnection::disconnectDevice);
    connect(this, &MainWindow::kes_stopUpdate, c, &DeviceConnection::stopUpdate);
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
    m_control->setOperations(m_ops);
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
    m_connection->startRefresh(m_currentDevice);
    m_updateTimer->start(statusTimerMs);
}

void MainWindow::onDisconnected(QString message)
{
    showDeviceMessage(message);
    emit kes_stopUpdate();
    m_updateTimer->stop();
    m_actions->showConnected(false);
    m_actions->showDevice(nullptr);
    m_actions->endGraphHold(); // whatever a running graph held comes back
}

// --- polling and graph ------------------------------------------------------------------------

void MainWindow::onUpdateTimer()
{
    if (!m_currentDevice || !m_connection->hasTransport())
        return;
    m_status->showCycleTimes(m_connection->meanCycleTime(), m_connection->isTestRunning(),
                             m_connection->meanAgingCycleTime());
}

// While the graph runs, the device list, the scan, the connection and the tools stay as they
// are.
void MainWindow::startGraph()
{
    m_control->updateEnabled();
    m_actions->showGraphRunning(true, m_currentDevice);
    m_connection->startGraphReads(m_currentDevice, m_options.graph);
}

void MainWindow::stopGraph()
{
    m_control->updateEnabled();
    m_actions->showGraphRunning(false, m_currentDevice);
    m_connection->stopGraphReads(m_currentDevice);
}

void MainWindow::onModeChanged(QString) {}
