// Device operations, connection and tool launchers of the main window. Connecting to a
// device, polling it and the device operations come with the connection step; the assistants
// and downloads with the tool step. Until then these slots do nothing.
#include "app/mainwindow.h"

void MainWindow::firmwareRecovery() {}
void MainWindow::firmwareUpdate() {}
void MainWindow::showNews() {}
void MainWindow::on_actionFirmwareUpdate_triggered()
{
    firmwareUpdate();
}
void MainWindow::on_actionAbout_triggered() {}
void MainWindow::on_actionAboutFirmware_triggered() {}
void MainWindow::on_actionFirmwareRecovery_triggered()
{
    firmwareRecovery();
}
void MainWindow::on_actionFirmwareUpdateAll_triggered() {}
void MainWindow::on_actionSelfDiagnosis_triggered() {}
void MainWindow::on_actionCalibration_triggered() {}
void MainWindow::on_actionIdRecovery_triggered() {}
void MainWindow::on_actionEncoderBatteryChange_triggered() {}
void MainWindow::on_actionSaveControlTable_triggered() {}
void MainWindow::on_actionLoadControlTable_triggered() {}
void MainWindow::on_actionResultViewer_triggered() {}
void MainWindow::on_actionTableViewer_triggered() {}
void MainWindow::on_actionCheckForUpdates_triggered()
{
    m_autoUpdateCheck = false;
}
void MainWindow::on_actionKnowbase_triggered() {}
