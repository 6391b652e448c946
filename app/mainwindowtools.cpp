// Device operations, connection and tool launchers of the main window. Connecting to a
// device, polling it and the device operations come with the connection step; the assistants
// and downloads with the tool step. Until then these slots do nothing.
#include "app/mainwindow.h"

void MainWindow::scan() {}
void MainWindow::scanAll() {}
void MainWindow::connectKes() {}
void MainWindow::reset() {}
void MainWindow::reboot() {}
void MainWindow::changeId(int) {}
void MainWindow::changeBaudrate(int) {}
void MainWindow::changeProtocolVersion(int) {}
void MainWindow::changeProtocolType(int) {}
void MainWindow::vantrel_changeBaudrate(int) {}
void MainWindow::vantrel_changePort(int) {}
void MainWindow::write(QString, int) {}
void MainWindow::updateErrorStatus(int, const kes::Item *, const kes::Item *, int) {}
void MainWindow::readHwErrorStatus() {}
void MainWindow::startGraph() {}
void MainWindow::stopGraph() {}
void MainWindow::onUpdateTimer() {}
void MainWindow::clearErrorCount() {}

void MainWindow::onDeviceSelectionChanged(ushort, kes::DeviceInfo *device_info)
{
    m_currentDevice = device_info;
}

void MainWindow::onModeChanged(QString) {}

void MainWindow::on_actionScan_triggered()
{
    scan();
}
void MainWindow::on_actionScanAll_triggered()
{
    scanAll();
}
void MainWindow::on_actionConnect_triggered()
{
    connectKes();
}
void MainWindow::on_actionAuxBackup_triggered() {}
void MainWindow::on_actionAuxRestore_triggered() {}
void MainWindow::on_actionMultiturnClear_triggered() {}
void MainWindow::on_actionFactoryReset_triggered() {}
void MainWindow::on_actionReboot_triggered() {}
