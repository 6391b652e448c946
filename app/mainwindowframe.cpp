// The main window's frame: central area, tool bar and status bar, the view flags of the View
// menu, and the writes of the panel.
#include "app/mainwindow.h"

#include "app/connectionactions.h"
#include "app/statusindicators.h"
#include "connection/deviceconnection.h"
#include "connection/deviceoperations.h"
#include "control/controlwidget.h"
#include "devmodel/constants.h"
#include "discovery/devicelistwidget.h"
#include "graph/graphwidget.h"
#include "ui_mainwindow.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>

void MainWindow::initCentralArea()
{
    m_store = new DeviceStore(&m_registry, this);
    // Tree and panel are built inside the splitter that holds them: moving a built panel there
    // would restyle each of its widgets once more under the program's style sheet.
    m_splitter = new QSplitter(this);
    m_deviceList = new DeviceListWidget(m_store, m_splitter);
    // A device handed to the tree is filed by its model: the descriptions are read before the
    // tree hears of it (connections run in the order they were made).
    for (auto signal : {&MainWindow::deviceFound, &MainWindow::vantrelFound})
        connect(this, signal, this, [this] { m_config.loadModelDescriptions(); });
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
    m_toolWindows = new ToolWindows(&m_registry, &m_options, m_connection, this);
    connect(m_toolWindows, &ToolWindows::graphBuilt, this, &MainWindow::wireGraphWindow);
    m_control->setGraphRunning([this] {
        const GraphWidget *graph = m_toolWindows->builtGraph();
        return graph && graph->isRunning();
    });
}

// Built on first use with what the window knows by then: the selected device.
void MainWindow::wireGraphWindow(GraphWidget *graph)
{
    connect(graph, &GraphWidget::startGraph, this, &MainWindow::startGraph);
    connect(graph, &GraphWidget::stopGraph, this, &MainWindow::stopGraph);
    connect(graph, &GraphWidget::showMessage, this, &MainWindow::showMessage);
    connect(graph, &GraphWidget::updateErrorStatus, this, &MainWindow::updateErrorStatus);
    connect(graph, &GraphWidget::readHwErrorStatus, this, &MainWindow::readHwErrorStatus);
    graph->setDevice(m_control->currentModel(), currentDevice());
}

void MainWindow::initToolBar()
{
    // A tool bar takes the spacing and padding of its style sheet when its style changes, from
    // the style as it stands. Its sheet was set while the window's own sheet was already on,
    // which neither counts as a change nor is read before the tool bar is polished: without
    // this, the first window draws it with the style's defaults until a language switch
    // restyles the window.
    ui->mainToolBar->ensurePolished();
    QEvent styleChange(QEvent::StyleChange);
    QCoreApplication::sendEvent(ui->mainToolBar, &styleChange);
    m_toolBar = std::make_unique<ToolBarActions>(ui->mainToolBar, this);
    auto on = [this](ToolBarActions::Action action, auto slot) {
        connect(m_toolBar->action(action), &QAction::triggered, this, slot);
    };
    on(ToolBarActions::Scan, &MainWindow::scan);
    on(ToolBarActions::Connect, &MainWindow::connectKes);
    on(ToolBarActions::Options, &MainWindow::option);
    on(ToolBarActions::Graph, &MainWindow::on_actionGraph_triggered);
    on(ToolBarActions::Packet, &MainWindow::on_actionPacket_triggered);
    on(ToolBarActions::Recovery, &MainWindow::firmwareRecovery);
    on(ToolBarActions::Update, &MainWindow::firmwareUpdate);
    on(ToolBarActions::UpdateAll, &MainWindow::on_actionFirmwareUpdateAll_triggered);
    on(ToolBarActions::About, &MainWindow::on_actionAbout_triggered);
    on(ToolBarActions::News, &MainWindow::showNews);
    m_actions = std::make_unique<ConnectionActions>(
        &m_registry,
        ConnectionActions::DeviceActionList{
            ui->actionStart, ui->actionFirmwareUpdate, ui->actionSelfDiagnosis,
            ui->actionCalibration, ui->actionSaveControlTable, ui->actionAuxBackup,
            ui->actionAuxRestore, ui->actionFactoryReset, ui->actionReboot,
            ui->actionMultiturnClear, ui->actionEncoderBatteryChange},
        m_toolBar->action(ToolBarActions::Update), m_toolBar->action(ToolBarActions::Connect),
        ui->actionConnect);
    m_actions->setGraphHold({m_deviceList, ui->mainToolBar, ui->menuTool},
                            {ui->actionScan, ui->actionSave, ui->actionLoad,
                             m_toolBar->action(ToolBarActions::Recovery),
                             m_toolBar->action(ToolBarActions::UpdateAll)});
    m_actions->retranslate(isConnected());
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
    if (GraphWidget *graph = m_toolWindows->builtGraph())
        graph->clearDevice();
    m_ops->setDevice(nullptr);
    m_connection->setRefreshTarget(nullptr, nullptr);
    m_store->clear();
}

// --- view flags ------------------------------------------------------------------------------

void MainWindow::setViewFlag(bool kes::ControlOption::*flag, bool checked)
{
    m_options.control.*flag = checked;
    m_control->updateView();
}

// --- writes ----------------------------------------------------------------------------------

void MainWindow::write1Byte(uchar id, ushort address, uchar value, QString version, bool)
{
    if (currentDevice())
        m_connection->write(id, address, 1, value, kes::protocolOf(version));
}
void MainWindow::write2Byte(uchar id, ushort address, ushort value, QString version, bool)
{
    if (currentDevice())
        m_connection->write(id, address, 2, value, kes::protocolOf(version));
}
void MainWindow::write4Byte(uchar id, ushort address, uint value, QString version, bool)
{
    if (currentDevice())
        m_connection->write(id, address, 4, value, kes::protocolOf(version));
}
