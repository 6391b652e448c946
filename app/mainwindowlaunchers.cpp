// Launchers of the assistants and viewers. The assistants that open the serial port
// themselves get it released first; afterwards the main window restores what the user had
// (a new scan or a reconnection to the same device), but only when the port had been open.
#include "app/mainwindow.h"

#include "app/messageboxes.h"
#include "comm/kescomm.h"
#include "connection/deviceconnection.h"
#include "connection/deviceoperations.h"
#include "control/controlwidget.h"
#include "devmodel/itemnames.h"
#include "diagnosis/resultviewdialog.h"
#include "diagnosis/selfdiagnosisdialog.h"
#include "diagnosis/tablebackupdialog.h"
#include "diagnosis/tableviewdialog.h"
#include "discovery/devicelistwidget.h"
#include "discovery/idrecoverydialog.h"
#include "firmware/calibrationdialog.h"
#include "firmware/firmwaredialog.h"
#include "firmware/firmwareupdatedialog.h"
#include "firmware/kscleardialog.h"

#include <QEventLoop>
#include <QTimer>

// Asked before the release, which closes the port. A direct read of the worker's state:
// the transport keeps it in an atomic for this.
bool MainWindow::askOpen() const
{
    return m_connection->isOpen();
}

void MainWindow::firmwareRecovery()
{
    const bool wasOpen = askOpen();
    releasePort();
    FirmwareDialog dialog(&m_registry, &m_options, false, -1, this);
    dialog.exec();
    if (wasOpen)
        scan();
}

void MainWindow::on_actionFirmwareRecovery_triggered()
{
    firmwareRecovery();
}

void MainWindow::on_actionFirmwareUpdateAll_triggered()
{
    const bool wasOpen = askOpen();
    releasePort();
    QList<kes::DeviceInfo *> devices = m_store->records();
    FirmwareUpdateDialog dialog(&devices, m_options.backup.restoreAfterUpdate, this);
    connect(&dialog, &FirmwareUpdateDialog::updateDevice, m_deviceList,
            &DeviceListWidget::updateDevice);
    dialog.exec();
    m_options.backup.restoreAfterUpdate = dialog.restoreChecked();
    writeConfig();
    if (wasOpen)
        connectKes();
}

void MainWindow::on_actionSelfDiagnosis_triggered()
{
    if (!m_currentDevice || !m_connection->hasTransport())
        return;
    const bool wasOpen = askOpen();
    releasePort();
    auto model = m_registry.find(m_currentDevice->modelNumber);
    SelfDiagnosisDialog dialog(this);
    dialog.setLastDir(m_datDir);
    dialog.setDevice(m_currentDevice, model != m_registry.end() ? &*model : nullptr,
                     m_connection->protocolVersion());
    dialog.exec();
    m_datDir = dialog.lastDir();
    emit updateDevice(m_currentDevice);
    if (wasOpen)
        connectKes();
}

void MainWindow::on_actionIdRecovery_triggered()
{
    const bool wasOpen = askOpen();
    releasePort();
    const kes::PortOption &port = m_options.scan.port;
    IdRecoveryDialog dialog(&m_registry, port.dataBits, port.parity, port.stopBits,
                            port.flowControl, this);
    dialog.exec();
    if (!wasOpen)
        return;
    startSpinner();
    waitInLoop(1000);
    scan();
    stopSpinner();
}

void MainWindow::on_actionLoadControlTable_triggered()
{
    const bool wasOpen = askOpen();
    releasePort();
    TableBackupDialog dialog(&m_options, &m_registry, this);
    dialog.setLastDir(m_ctdDir);
    dialog.exec();
    m_ctdDir = dialog.lastDir();
    const kes::BackupOption &chosen = dialog.options().backup;
    m_options.backup.includeId = chosen.includeId;
    m_options.backup.includeBaudrate = chosen.includeBaudrate;
    m_options.backup.includeProtocolType = chosen.includeProtocolType;
    m_options.backup.filePath = chosen.filePath;
    m_options.backup.restoreAfterUpdate = chosen.restoreAfterUpdate;
    writeConfig();
    if (wasOpen)
        scan();
}

void MainWindow::on_actionResultViewer_triggered()
{
    ResultViewDialog dialog(&m_options, this);
    dialog.exec();
}

void MainWindow::on_actionTableViewer_triggered()
{
    TableViewDialog dialog(&m_options, this);
    dialog.exec();
}

void MainWindow::on_actionEncoderBatteryChange_triggered()
{
    const kes::ModelInfo *model = m_control->currentModel();
    if (!m_currentDevice || !model)
        return;
    const kes::Item *torque = model->itemsByName.value(kes::itemTorqueEnable);
    if (torque && torque->value == 1) {
        kes::runMessageBox(this, QMessageBox::Information,
                           tr("This function works only in Torque Off state."));
        return;
    }
    emit kes_stopUpdate();
    KsClearDialog dialog(this);
    connect(&dialog, &KsClearDialog::clear, this, &MainWindow::on_actionMultiturnClear_triggered);
    connect(m_connection, &DeviceConnection::clearCompleted, &dialog,
            &KsClearDialog::onClearCompleted);
    dialog.exec();
    startUpdate(m_options.develop.readInterval);
}

void MainWindow::on_actionCalibration_triggered()
{
    if (!m_currentDevice)
        return;
    const kes::ModelInfo *model = m_currentDevice->model;
    if (model && model->calibrationKind == 1)
        calibrateThroughConnection();
    else
        calibrateThroughPort();
}

// The assistant installs the self-calibration firmware through its own port.
void MainWindow::calibrateThroughPort()
{
    startSpinner();
    const bool wasOpen = askOpen();
    releasePort();
    CalibrationDialog dialog(this);
    dialog.setDevice(m_currentDevice->portName, m_currentDevice->modelName);
    dialog.exec();
    if (wasOpen) {
        waitInLoop(500);
        connectKes();
    }
    stopSpinner();
}

// The assistant talks to the device through the main transport; the refresh stays off from
// before the dialog opens until after it closes.
void MainWindow::calibrateThroughConnection()
{
    const kes::ModelInfo *model = m_currentDevice->model;
    KesComm *kes = m_connection->transport();
    if (!model || model->calibrationKind != 1 || !isConnected() || !kes || kes->isModbus())
        return;
    m_ops->setRefreshHold(true);
    emit kes_stopUpdate();
    KesComm::CalibrationParam param;
    param.id = quint16(m_currentDevice->id);
    const QString names[] = {kes::itemPositionRaw, kes::itemQcCommand, kes::itemQcResponse,
                             kes::itemQcAddress, kes::itemQcData};
    for (int i = 0; i < 5; ++i) {
        const kes::Item *item = model->itemsByName.value(names[i]);
        if (!item) {
            m_ops->setRefreshHold(false);
            startUpdate(m_options.develop.readInterval);
            return;
        }
        param.address[i] = item->address;
        param.length[i] = item->length;
    }
    CalibrationDialog dialog(this);
    dialog.setCalibrationParam(param);
    connect(&dialog, &CalibrationDialog::calibration_ready, kes, &KesComm::calibration_ready);
    connect(&dialog, &CalibrationDialog::calibration_next_step, kes,
            &KesComm::calibration_next_step);
    connect(&dialog, &CalibrationDialog::calibration_finish, kes, &KesComm::calibration_finish);
    connect(kes, &KesComm::calibration_readyFaild, &dialog,
            &CalibrationDialog::onCalibrationReadyFaild);
    connect(kes, &KesComm::calibration_readySucceed, &dialog,
            &CalibrationDialog::onCalibrationReadySucceed);
    connect(kes, &KesComm::calibration_nextFailed, &dialog,
            &CalibrationDialog::onCalibrationNextFailed);
    connect(kes, &KesComm::calibration_nextSucceed, &dialog,
            &CalibrationDialog::onCalibrationNextSucceed);
    connect(kes, &KesComm::calibration_finishFailed, &dialog,
            &CalibrationDialog::onCalibrationFinishFailed);
    connect(kes, &KesComm::calibration_finishSucceed, &dialog,
            &CalibrationDialog::onCalibrationFinishSucceed);
    dialog.exec();
    m_ops->setRefreshHold(false);
    startUpdate(m_options.develop.readInterval);
}
