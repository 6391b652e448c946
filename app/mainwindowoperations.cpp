// The main window's side of the connection, the device operations and the tools: its named
// slots (declared inline) hand each operation to the device-operations object and each
// assistant to the tool launcher, and what they report shows up in the window (spinner,
// toasts, boxes, error buttons, the tree and the panel). Selecting, opening and what the window
// shows of the connection's state are its ConnectionPresenter's; the scans run in its ScanFlow.
#include "app/mainwindow.h"

#include "app/connectionactions.h"
#include "app/connectionpresenter.h"
#include "app/messageboxes.h"
#include "app/scanflow.h"
#include "app/statusindicators.h"
#include "app/toollauncher.h"
#include "connection/deviceconnection.h"
#include "connection/deviceoperations.h"
#include "control/controlwidget.h"
#include "discovery/devicelistwidget.h"
#include "ui_mainwindow.h"
#include "widgets/notifymessagebox.h"

void MainWindow::initConnection()
{
    m_connection = new DeviceConnection(this);
    // The window's request signals are the connection's requests.
    DeviceConnection *c = m_connection;
    connect(this, &MainWindow::kes_disconnectFromKes, c, &DeviceConnection::disconnectDevice);
    connect(this, &MainWindow::kes_stopUpdate, c, &DeviceConnection::stopUpdate);
}

// The window's own parts that follow the connection; the control panel and the graph observe
// the connection on their own.
void MainWindow::wireConnection()
{
    // The operations follow the completions before the panel sees them.
    initOperations();
    m_presenter = new ConnectionPresenter(m_connection, m_ops, &m_registry, &m_options,
                                          {m_control, m_toolWindows, m_status, m_actions.get(),
                                           m_toolBar->action(ToolBarActions::Connect)},
                                          this);
    connect(m_presenter, &ConnectionPresenter::releaseRequested, this, &MainWindow::releasePort);
    connect(m_ops, &DeviceOperations::reconnectRequested, m_presenter, &ConnectionPresenter::open);
    initTools();
    m_control->setConnection(m_connection);
    m_control->setOperations(m_ops);
}

void MainWindow::releasePort()
{
    emit kes_stopUpdate();
    m_presenter->stopCycleTimes();
    emit kes_disconnectFromKes();
}

// --- device operations and tools ------------------------------------------------------------

void MainWindow::initOperations()
{
    m_ops = new DeviceOperations(m_connection, m_store, this);
    m_ops->setModelSource([this] { return m_control->currentModel(); });
    m_ops->setAsker(
        [this](DeviceOperations::Notice kind, const QString &text, const QString &detail) {
            return kes::askForOperation(this, kind, text, detail);
        });
    connect(m_ops, &DeviceOperations::notice, this,
            [this](DeviceOperations::Notice kind, const QString &text) {
                kes::operationNotice(this, kind, text);
            });
    connect(m_ops, &DeviceOperations::requestFailed, this, [this](const QString &text) {
        NotifyMessageBox::showMessage(text, font(), NotifyMessageBox::defaultDuration, this);
    });
    connect(m_ops, &DeviceOperations::busyChanged, this,
            [this](bool busy) { busy ? startSpinner() : stopSpinner(); });
    connect(m_ops, &DeviceOperations::deviceChanged, this, &MainWindow::updateDevice);
    connect(m_ops, &DeviceOperations::idChanged, this, &MainWindow::idChanged);
    connect(m_ops, &DeviceOperations::baudrateChanged, this, &MainWindow::baudrateChanged);
    connect(m_ops, &DeviceOperations::protocolChanged, this, &MainWindow::protocolChanged);
    connect(m_ops, &DeviceOperations::treeChanged, m_deviceList, &DeviceListWidget::sortAndExpand);
    connect(m_ops, &DeviceOperations::releaseRequested, this, &MainWindow::releasePort);
    connect(m_ops, &DeviceOperations::rescanRequested, this, &MainWindow::scan);
    connect(m_ops, &DeviceOperations::errorCounted, m_status, &StatusIndicators::countError);
    connect(m_ops, &DeviceOperations::hardwareStatusRead, m_control,
            &ControlWidget::showErrorStatus);
    connect(m_ops, &DeviceOperations::protocolApplied, this, &MainWindow::showProtocol);
}

void MainWindow::initTools()
{
    m_tools =
        new ToolLauncher(this, &m_options, &m_registry, m_store, m_connection, m_ops, m_control);
    connect(m_tools, &ToolLauncher::releaseRequested, this, &MainWindow::releasePort);
    connect(m_tools, &ToolLauncher::scanRequested, this, &MainWindow::scan);
    connect(m_tools, &ToolLauncher::reconnectRequested, this, &MainWindow::connectKes);
    connect(m_tools, &ToolLauncher::optionsChanged, this, &MainWindow::writeConfig);
    connect(m_tools, &ToolLauncher::busyChanged, this,
            [this](bool busy) { busy ? startSpinner() : stopSpinner(); });
    connect(m_tools, &ToolLauncher::deviceChanged, this, &MainWindow::updateDevice);
    // As after Disconnect: the panel stops offering the device, the toast names the failure.
    connect(m_tools, &ToolLauncher::firmwareUpdateFailed, this, [this](const QString &failure) {
        m_presenter->showDisconnected(failure);
        m_control->onStateChanged(KesComm::Disconnected);
    });
}

// What the window shows of the protocol the device speaks now.
void MainWindow::showProtocol(kes::Protocol version, bool switched)
{
    m_actions->showProtocol(version, switched);
    m_status->showProtocol(version);
    clearErrorCount();
    m_control->updateErrorItems();
    m_control->updateEnabled();
    if (switched)
        m_control->updateRowColors();
}

// --- error status -----------------------------------------------------------------------------

void MainWindow::updateErrorStatus(int error, const kes::Item *error_item, const kes::Item *ec_item,
                                   int id)
{
    m_ops->countError(error, id);
    m_control->showErrorCode(ec_item);
    m_control->showErrorStatus(error_item);
}

void MainWindow::clearErrorCount()
{
    m_status->clearCounts();
    m_ops->clearErrorCounts();
}

// --- scans ------------------------------------------------------------------------------------

void MainWindow::initScans()
{
    m_scans = new ScanFlow(&m_options, m_connection, m_deviceList, this);
    m_scans->setOptionsEditor([this] { return option(); });
    connect(m_scans, &ScanFlow::deviceFound, this, &MainWindow::deviceFound);
    connect(m_scans, &ScanFlow::devicesCleared, this, [this] {
        clearDevices();
        m_toolBar->action(ToolBarActions::Connect)->setEnabled(false);
        ui->actionConnect->setEnabled(false);
    });
}
