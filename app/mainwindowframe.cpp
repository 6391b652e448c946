// The main window's frame: central area, tool bar, status bar and the action slots that only
// forward to the control panel, the graph window or the packet window.
#include "app/mainwindow.h"

#include "app/connectionactions.h"
#include "app/statusindicators.h"
#include "app/windowsettings.h"
#include "connection/deviceconnection.h"
#include "connection/deviceoperations.h"
#include "control/controlwidget.h"
#include "devmodel/constants.h"
#include "discovery/devicelistwidget.h"
#include "graph/graphwidget.h"
#include "packet/packetwidget.h"
#include "ui_mainwindow.h"
#include "widgets/windowgeometry.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

namespace {
const Qt::WindowFlags toolWindowFlags =
    Qt::Dialog | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint;
} // namespace

void MainWindow::initUpdateTimer()
{
    m_updateTimer = new QTimer(this);
    m_updateTimer->setTimerType(Qt::PreciseTimer);
    connect(m_updateTimer, &QTimer::timeout, this, &MainWindow::onUpdateTimer);
}

void MainWindow::initCentralArea()
{
    m_store = new DeviceStore(&m_registry, this);
    // Tree and panel are built inside the splitter that holds them: moving a built panel there
    // would restyle each of its widgets once more under the program's style sheet.
    m_splitter = new QSplitter(this);
    m_deviceList = new DeviceListWidget(m_store, m_splitter);
    connect(this, &MainWindow::updateDevice, m_deviceList, &DeviceListWidget::updateDevice);
    connect(this, &MainWindow::deviceFound, m_deviceList, &DeviceListWidget::onDeviceFound);
    connect(this, &MainWindow::vantrelFound, m_deviceList, &DeviceListWidget::onVantrelFound);
    connect(m_deviceList, &DeviceListWidget::deviceSelectionChanged, this,
            &MainWindow::onDeviceSelectionChanged);

    m_control = new ControlWidget(&m_registry, &m_options.control, &m_options.group,
                                  m_options.develop.writeInterval, m_splitter);
    connect(m_control, &ControlWidget::showMessage, this, &MainWindow::showMessage);
    connect(m_control, &ControlWidget::updateErrorStatus, this, &MainWindow::updateErrorStatus);
    connect(m_control, &ControlWidget::modeChanged, this, &MainWindow::onModeChanged);
    connect(m_control, &ControlWidget::startSpinner, this, &MainWindow::startSpinner);
    connect(m_control, &ControlWidget::stopSpinner, this, &MainWindow::stopSpinner);

    m_splitter->addWidget(m_deviceList);
    m_splitter->addWidget(m_control);
    setCentralWidget(m_splitter);
    m_control->setGraphRunning([this] { return m_graph && m_graph->isRunning(); });
}

GraphWidget *MainWindow::graphWidget()
{
    if (!m_graph)
        buildGraphWindow();
    return m_graph;
}

PacketWidget *MainWindow::packetWidget()
{
    if (!m_packet)
        buildPacketWindow();
    return m_packet;
}

// Built on first use with what the window knows by then: the connection, its state, the
// selected device and the stored window state.
void MainWindow::buildGraphWindow()
{
    m_graph = new GraphWidget(&m_registry, &m_options, this);
    connect(m_graph, &GraphWidget::startGraph, this, &MainWindow::startGraph);
    connect(m_graph, &GraphWidget::stopGraph, this, &MainWindow::stopGraph);
    connect(m_graph, &GraphWidget::showMessage, this, &MainWindow::showMessage);
    connect(m_graph, &GraphWidget::updateErrorStatus, this, &MainWindow::updateErrorStatus);
    connect(m_graph, &GraphWidget::readHwErrorStatus, this, &MainWindow::readHwErrorStatus);
    m_graph->setWindowFlags(toolWindowFlags);
    m_graph->setParent(nullptr, m_graph->windowFlags());
    m_graph->setAttribute(Qt::WA_DeleteOnClose);
    connect(this, &MainWindow::closed, m_graph, &QObject::deleteLater);
    m_graph->hide();
    m_graph->setConnection(m_connection);
    m_graph->setDevice(m_control->currentModel(), m_currentDevice);
    if (isConnected())
        m_graph->onKesStateChanged(KesComm::Connected);
    if (m_restoreToolWindows) {
        WindowSettings settings;
        m_graph->readSettings(settings.store(), WindowSettings::availableArea());
    }
}

void MainWindow::buildPacketWindow()
{
    // The window's composer writes its check boxes into the options while it is built; the
    // stored choices are put back and then shown.
    const bool autoCrc = m_options.packet.autoCrc;
    const bool autoHeader = m_options.packet.autoHeader;
    m_packet = new PacketWidget(&m_options, this);
    m_options.packet.autoCrc = autoCrc;
    m_options.packet.autoHeader = autoHeader;
    m_packet->setWindowFlags(toolWindowFlags);
    m_packet->setParent(nullptr, m_packet->windowFlags());
    m_packet->setAttribute(Qt::WA_DeleteOnClose);
    connect(this, &MainWindow::closed, m_packet, &QObject::deleteLater);
    m_packet->hide();
    m_packet->applyOption();
    if (m_restoreToolWindows) {
        const kes::WindowState stored = WindowSettings().read();
        kes::restoreInside(m_packet, stored.packetGeometry, WindowSettings::availableArea());
        m_packet->setLastDir(stored.packetDir);
    }
}

void MainWindow::initToolBar()
{
    auto add = [this](const char *icon, auto slot, bool enabled) {
        auto *action = new QAction(QIcon(QString::fromLatin1(icon)), QString(), this);
        action->setEnabled(enabled);
        connect(action, &QAction::triggered, this, slot);
        ui->mainToolBar->addAction(action);
        m_toolBarActions.append(action);
        return action;
    };
    m_scanAction = add(":image/image/ico_scan.png", &MainWindow::scan, true);
    m_connectAction = add(":image/image/ico_connect.png", &MainWindow::connectKes, false);
    m_optionsAction = add(":image/image/ic_settings_24px.png", &MainWindow::option, true);
    m_graphAction = add(":image/image/ico_graph.png", &MainWindow::on_actionGraph_triggered, true);
    m_packetAction =
        add(":image/image/ico_packet.png", &MainWindow::on_actionPacket_triggered, true);
    m_recoveryAction = add(":image/image/ico_firmRe.png", &MainWindow::firmwareRecovery, true);
    m_updateAction =
        add(":image/image/ic_system_update_alt_24px.png", &MainWindow::firmwareUpdate, false);
    m_updateAllAction = add(":image/image/ic_system_updateall_alt_24px.png",
                            &MainWindow::on_actionFirmwareUpdateAll_triggered, true);
    m_aboutAction = add(":image/image/ico_info.png", &MainWindow::on_actionAbout_triggered, true);
    m_newsAction = add(":image/image/ico_push_on.png", &MainWindow::showNews, true);
    m_newsAction->setVisible(false); // until a news list with items arrives
    m_actions = std::make_unique<ConnectionActions>(
        &m_registry,
        ConnectionActions::DeviceActionList{
            ui->actionStart, ui->actionFirmwareUpdate, ui->actionSelfDiagnosis,
            ui->actionCalibration, ui->actionSaveControlTable, ui->actionAuxBackup,
            ui->actionAuxRestore, ui->actionFactoryReset, ui->actionReboot,
            ui->actionMultiturnClear, ui->actionEncoderBatteryChange},
        m_updateAction, m_connectAction, ui->actionConnect);
    m_actions->setGraphHold(
        {m_deviceList, ui->mainToolBar, ui->menuTool},
        {ui->actionScan, ui->actionSave, ui->actionLoad, m_recoveryAction, m_updateAllAction});
    retranslateToolBar();
}

void MainWindow::retranslateToolBar()
{
    m_scanAction->setText(tr("Scan"));
    m_scanAction->setToolTip(tr("Scan Kestrix"));
    m_actions->retranslate(isConnected());
    m_optionsAction->setText(tr("Options"));
    m_graphAction->setText(tr("Graph"));
    m_graphAction->setToolTip(tr("Show Graph window"));
    m_packetAction->setText(tr("Packet"));
    m_packetAction->setToolTip(tr("Show Packet window"));
    m_recoveryAction->setText(tr("Recovery"));
    m_recoveryAction->setToolTip(tr("Kestrix Firmware Recovery"));
    m_updateAction->setText(tr("Update"));
    m_updateAction->setToolTip(tr("Kestrix Firmware Update"));
    m_updateAllAction->setText(tr("Update All"));
    m_updateAllAction->setToolTip(tr("Kestrix Firmware Update All"));
    m_aboutAction->setText(tr("About"));
    m_newsAction->setText(tr("News"));
}

void MainWindow::retranslateStateTexts()
{
    m_status->retranslate();
}

void MainWindow::initStatusBar()
{
    m_status = new StatusIndicators(statusBar(), this);
    connect(m_status, &StatusIndicators::clearRequested, this, &MainWindow::clearErrorCount);
}

void MainWindow::updateRxStatus(bool status)
{
    if (status)
        m_status->flashReceive();
}

void MainWindow::updateTxStatus(bool status)
{
    if (status)
        m_status->flashTransmit();
}

void MainWindow::clearDevices()
{
    m_control->clearDevice();
    if (m_graph)
        m_graph->clearDevice();
    m_currentDevice = nullptr;
    m_ops->setDevice(nullptr);
    m_connection->setRefreshTarget(nullptr, nullptr);
    m_store->clear();
}

// --- forwarding actions ---------------------------------------------------------------------

void MainWindow::on_actionGraph_triggered()
{
    GraphWidget *graph = graphWidget();
    graph->show();
    graph->raise();
    graph->activateWindow();
}

void MainWindow::on_actionPacket_triggered()
{
    PacketWidget *packet = packetWidget();
    packet->show();
    packet->raise();
    packet->activateWindow();
}

void MainWindow::on_actionStart_triggered()
{
    graphWidget()->on_startButton_clicked();
}
void MainWindow::on_actionReset_triggered()
{
    graphWidget()->resetZoom();
}
void MainWindow::on_actionCapture_triggered()
{
    graphWidget()->capture();
}
void MainWindow::on_actionSave_triggered()
{
    graphWidget()->saveData();
}
void MainWindow::on_actionLoad_triggered()
{
    graphWidget()->loadData();
}
void MainWindow::setViewFlag(bool kes::ControlOption::*flag, bool checked)
{
    m_options.control.*flag = checked;
    m_control->updateView();
}

// --- writes ----------------------------------------------------------------------------------

void MainWindow::write1Byte(uchar id, ushort address, uchar value, QString version, bool)
{
    if (m_currentDevice)
        m_connection->write(id, address, 1, value, kes::protocolOf(version));
}
void MainWindow::write2Byte(uchar id, ushort address, ushort value, QString version, bool)
{
    if (m_currentDevice)
        m_connection->write(id, address, 2, value, kes::protocolOf(version));
}
void MainWindow::write4Byte(uchar id, ushort address, uint value, QString version, bool)
{
    if (m_currentDevice)
        m_connection->write(id, address, 4, value, kes::protocolOf(version));
}
