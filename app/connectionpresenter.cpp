/*
 * Connects the window to a DeviceConnection. The constructor subscribes to the connection's state,
 * failure, activity and refresh signals and routes each one to the status indicators, the
 * connection actions or a toast. select gives the device to DeviceOperations first. It then stops
 * the refresh, waits one and a half refresh intervals, and passes the device on to the panel, the
 * built graph, the status bar and the connection's refresh target. It opens the device when the
 * tool bar's Connect is disabled or a connection is up. A Connected state starts the device's
 * refresh and a 100 ms status timer, and a disconnect or failure stops both and turns the device
 * actions off.
 */
#include "app/connectionpresenter.h"

#include "app/connectionactions.h"
#include "app/connectionview.h"
#include "app/statusindicators.h"
#include "app/toolwindows.h"
#include "comm/kescomm.h"
#include "connection/deviceconnection.h"
#include "connection/deviceoperations.h"
#include "connection/localwait.h"
#include "control/controlwidget.h"
#include "graph/graphwidget.h"
#include "widgets/notifymessagebox.h"

#include <QAction>
#include <QCoreApplication>
#include <QStandardItem>
#include <QTimer>
#include <QWidget>

namespace {

// Period of the status timer, so the cycle times are redrawn about ten times a second while
// connected.
constexpr int statusTimerMs = 100;

} // namespace

ConnectionPresenter::ConnectionPresenter(DeviceConnection *connection, DeviceOperations *operations,
                                         kes::ModelRegistry *registry, const kes::Options *options,
                                         const Views &views, QWidget *window)
    : QObject(window)
    , m_connection(connection)
    , m_ops(operations)
    , m_registry(registry)
    , m_options(options)
    , m_views(views)
    , m_window(window)
    , m_statusTimer(new QTimer(this))
{
    // A precise timer keeps the ticks near 100 ms instead of letting Qt coarsen them.
    m_statusTimer->setTimerType(Qt::PreciseTimer);
    connect(m_statusTimer, &QTimer::timeout, this, &ConnectionPresenter::showCycleTimes);
    DeviceConnection *c = connection;
    // The presenter is the context object, so these lambdas stop being called once it is
    // destroyed.
    connect(c, &DeviceConnection::rxActivity, this, [this] { m_views.status->flashReceive(); });
    connect(c, &DeviceConnection::txActivity, this, [this] { m_views.status->flashTransmit(); });
    connect(c, &DeviceConnection::stateChanged, this, &ConnectionPresenter::showState);
    connect(c, &DeviceConnection::connectFailed, this, &ConnectionPresenter::showConnectionFailed);
    // Save File waits for this report: the actions allow saving only after the table has been
    // refreshed since connecting.
    connect(c, &DeviceConnection::refreshedSinceConnectedChanged, this,
            [this](bool refreshed) { m_views.actions->showRefreshed(refreshed); });
}

// --- selection and connection -----------------------------------------------------------------

kes::DeviceInfo *ConnectionPresenter::device() const
{
    return m_ops->device();
}

void ConnectionPresenter::select(ushort modelNumber, kes::DeviceInfo *device)
{
    m_ops->setDevice(device);
    // An unknown model number leaves model null: the operations still hold the device, the panel
    // gets no description and the port is asked to be released.
    const auto found = m_registry->find(modelNumber);
    kes::ModelInfo *model = found == m_registry->end() ? nullptr : &found.value();
    if (!model) {
        emit releaseRequested();
        m_views.control->setDevice(nullptr, device);
        return;
    }
    // Stopping the refresh before the wait keeps new exchanges for the old device from starting.
    m_connection->stopUpdate();
    // The transport finishes the exchange it is in before the panel switches device. Callers
    // (the tree, a scan, the tests) find the panel switched when the selection returns.
    kes::waitInLoop(int(m_connection->refreshInterval() * 1.5));
    // A selection, scan or close during the wait has made something else current.
    if (m_ops->device() != device || !device)
        return;
    // From here the device is non-null and still the current one, so its fields can be read.
    m_views.control->setDevice(model, device);
    if (GraphWidget *graph = m_views.toolWindows->builtGraph())
        graph->setDevice(model, device);
    m_views.status->showCounts(device->errorCounts);
    m_views.status->showProtocol(device->protocolVersion);
    // The connection learns the device and its model before any open.
    m_connection->setRefreshTarget(device, model);
    // With Connect still disabled or a connection up, a new selection opens at once; otherwise the
    // device waits for a click on Connect.
    if (!m_views.connectAction->isEnabled() || m_connection->isConnected())
        open(device);
}

void ConnectionPresenter::open(kes::DeviceInfo *device)
{
    // A null device or one with an id of -1 is ignored, and any current connection stays as it is.
    if (!device || device->id == -1)
        return;
    m_connection->stopUpdate();
    m_connection->open(*device);
}

// While the graph runs, the device list, the scan, the connection and the tools stay as they
// are.
void ConnectionPresenter::startGraph()
{
    // The panel updates its enabled state first, then the actions take the graph hold, and then
    // the connection starts the graph's reads with the graph options.
    m_views.control->updateEnabled();
    m_views.actions->showGraphRunning(true, device());
    m_connection->startGraphReads(device(), m_options->graph);
}

void ConnectionPresenter::stopGraph()
{
    m_views.control->updateEnabled();
    m_views.actions->showGraphRunning(false, device());
    m_connection->stopGraphReads(device());
}

// --- the connection's state -------------------------------------------------------------------

void ConnectionPresenter::showState(int state)
{
    // Any state besides Connected and Disconnected changes nothing here.
    if (state == KesComm::Connected)
        showConnected();
    else if (state == KesComm::Disconnected)
        showDisconnected();
}

void ConnectionPresenter::showConnected()
{
    // The connect actions flip even with no selected device, while the device actions, the refresh
    // and the timer need one.
    showDeviceMessage(QCoreApplication::translate("MainWindow", "Connected"));
    m_views.actions->showConnected(true);
    kes::DeviceInfo *device = m_ops->device();
    if (!device)
        return;
    m_views.actions->showDevice(device);
    m_connection->startRefresh(device);
    m_statusTimer->start(statusTimerMs);
}

void ConnectionPresenter::showConnectionFailed()
{
    // A failure ends exactly like a disconnect and differs only in its toast.
    showDisconnected(QCoreApplication::translate("MainWindow", "Connection failed"));
}

void ConnectionPresenter::showDisconnected()
{
    showDisconnected(QCoreApplication::translate("MainWindow", "Disconnected"));
}

void ConnectionPresenter::showDisconnected(const QString &message)
{
    showDeviceMessage(message);
    // Stops the refresh and the cycle-time ticks before all device actions go off.
    m_connection->stopUpdate();
    m_statusTimer->stop();
    m_views.actions->showConnected(false);
    m_views.actions->showDevice(nullptr);
    m_views.actions->endGraphHold(); // whatever a running graph held comes back
}

void ConnectionPresenter::showCycleTimes()
{
    // A tick with no selected device or no transport shows nothing.
    if (!m_ops->device() || !m_connection->hasTransport())
        return;
    m_views.status->showCycleTimes(m_connection->meanCycleTime(), m_connection->isTestRunning(),
                                   m_connection->meanAgingCycleTime());
}

void ConnectionPresenter::stopCycleTimes()
{
    m_statusTimer->stop();
}

void ConnectionPresenter::showDeviceMessage(const QString &message)
{
    const kes::DeviceInfo *device = m_ops->device();
    // The tree item's text names the device. Without a tree item it is empty, and with no device
    // or an id of -1 the whole text is empty and no toast appears.
    const QString text = kes::deviceMessageText(
        device, device && device->treeItem ? device->treeItem->text() : QString(), message);
    if (!text.isEmpty())
        NotifyMessageBox::showMessage(text, m_window->font(), NotifyMessageBox::defaultDuration,
                                      m_window);
}
