// The tool-menu slots of the main window hand over to the tool launcher, and the window
// restores what the launcher asks for afterwards.
#include "app/mainwindow.h"

#include "app/toollauncher.h"

// Creates the launcher over the window's options, registry, store, connection, operations and
// panel, and routes its requests back: release the port, scan, reconnect, save the options,
// spinner on or off while busy, and device updates to the tree.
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
}

void MainWindow::firmwareRecovery()
{
    m_tools->firmwareRecovery();
}

void MainWindow::firmwareUpdate()
{
    m_tools->firmwareUpdate();
}

// The menu action and the tool bar's Recovery button reach the same launcher call through
// firmwareRecovery.
void MainWindow::on_actionFirmwareRecovery_triggered()
{
    firmwareRecovery();
}

void MainWindow::on_actionFirmwareUpdate_triggered()
{
    firmwareUpdate();
}

void MainWindow::on_actionFirmwareUpdateAll_triggered()
{
    m_tools->firmwareUpdateAll();
}

// The remaining menu slots forward straight to the launcher and do nothing in the window.
void MainWindow::on_actionSelfDiagnosis_triggered()
{
    m_tools->selfDiagnosis();
}

void MainWindow::on_actionIdRecovery_triggered()
{
    m_tools->idRecovery();
}

void MainWindow::on_actionLoadControlTable_triggered()
{
    m_tools->loadControlTable();
}

void MainWindow::on_actionSaveControlTable_triggered()
{
    m_tools->saveControlTable();
}

void MainWindow::on_actionResultViewer_triggered()
{
    m_tools->resultViewer();
}

void MainWindow::on_actionTableViewer_triggered()
{
    m_tools->tableViewer();
}

void MainWindow::on_actionEncoderBatteryChange_triggered()
{
    m_tools->encoderBatteryChange();
}

void MainWindow::on_actionCalibration_triggered()
{
    m_tools->calibration();
}
