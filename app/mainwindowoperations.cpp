// The main window's side of the device operations: its named slots hand each operation to the
// device-operations object, and what the operations report shows up in the window (spinner,
// toasts, boxes, error buttons, the tree and the panel). The scans run from here too.
#include "app/mainwindow.h"

#include "app/messageboxes.h"
#include "app/statusindicators.h"
#include "app/widgets/notifymessagebox.h"
#include "connection/deviceconnection.h"
#include "connection/deviceoperations.h"
#include "control/controlwidget.h"
#include "discovery/devicelistwidget.h"
#include "discovery/scandialog.h"
#include "ui_mainwindow.h"

#include <QEventLoop>
#include <QTimer>

namespace {

constexpr int scanDisconnectWaitMs = 500;
constexpr int scanSettleMs = 500;

QMessageBox::Icon iconOf(DeviceOperations::Notice kind)
{
    switch (kind) {
    case DeviceOperations::Notice::Warning:
        return QMessageBox::Warning;
    case DeviceOperations::Notice::Question:
        return QMessageBox::Question;
    case DeviceOperations::Notice::Information:
        break;
    }
    return QMessageBox::Information;
}

} // namespace

void MainWindow::initOperations()
{
    m_ops = new DeviceOperations(m_connection, m_store, &m_options, this);
    m_ops->setModelSource([this] { return m_control->currentModel(); });
    m_ops->setAsker(
        [this](DeviceOperations::Notice kind, const QString &text, const QString &detail) {
            return kes::mainWindowBox(this, iconOf(kind), text, detail,
                                      QMessageBox::Yes | QMessageBox::No,
                                      QMessageBox::Yes) != QMessageBox::No;
        });
    connect(m_ops, &DeviceOperations::notice, this,
            [this](DeviceOperations::Notice kind, const QString &text) {
                kes::mainWindowNotice(this, iconOf(kind), text);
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
    connect(m_ops, &DeviceOperations::reconnectRequested, this, &MainWindow::openConnection);
    connect(m_ops, &DeviceOperations::releaseRequested, this, &MainWindow::releasePort);
    connect(m_ops, &DeviceOperations::rescanRequested, this, &MainWindow::scan);
    connect(m_ops, &DeviceOperations::errorCounted, m_status, &StatusIndicators::countError);
    connect(m_ops, &DeviceOperations::hardwareStatusRead, m_control,
            &ControlWidget::showErrorStatus);
    connect(m_ops, &DeviceOperations::protocolApplied, this, &MainWindow::showProtocol);
}

// What the window shows of the protocol the device speaks now.
void MainWindow::showProtocol(const QString &version, bool switched)
{
    const kes::Protocol protocol = kes::protocolOf(version);
    if (protocol == kes::Protocol::Version2 || protocol == kes::Protocol::Modbus ||
        (!switched && protocol == kes::Protocol::Version1)) {
        const bool two = protocol == kes::Protocol::Version2;
        ui->actionFactoryReset->setEnabled(two);
        ui->actionReboot->setEnabled(two);
    }
    m_status->showProtocol(version);
    clearErrorCount();
    setPanelErrorItems();
    m_control->updateEnabled();
    if (switched)
        m_control->updateRowColors();
}

// --- operations named on the window -----------------------------------------------------------

void MainWindow::changeId(int new_id)
{
    m_ops->changeId(new_id);
}

void MainWindow::changeBaudrate(int new_baudrate)
{
    m_ops->changeBaudrate(new_baudrate);
}

void MainWindow::changeProtocolType(int value)
{
    m_ops->changeProtocolType(value);
}

void MainWindow::changeProtocolVersion(int value)
{
    m_ops->changeProtocolVersion(value);
}

void MainWindow::vantrel_changeBaudrate(int new_baudrate)
{
    m_ops->changeBridgeBaudrate(new_baudrate);
}

void MainWindow::vantrel_changePort(int new_port)
{
    m_ops->changeBridgePort(new_port);
}

void MainWindow::write(QString name, int value)
{
    m_ops->writeByName(name, value);
}

void MainWindow::reset()
{
    m_ops->reset();
}

void MainWindow::reboot()
{
    m_ops->reboot();
}

void MainWindow::on_actionFactoryReset_triggered()
{
    reset();
}

void MainWindow::on_actionReboot_triggered()
{
    reboot();
}

void MainWindow::on_actionAuxBackup_triggered()
{
    m_ops->backup();
}

void MainWindow::on_actionAuxRestore_triggered()
{
    m_ops->restore();
}

void MainWindow::on_actionMultiturnClear_triggered()
{
    m_ops->clearMultiturn();
}

void MainWindow::applyProtocolVersion(kes::DeviceInfo *device, QString version)
{
    m_ops->applyProtocolVersion(device, version);
}

void MainWindow::switchProtocol(kes::DeviceInfo *device, QString version)
{
    m_ops->switchProtocol(device, version);
}

// --- scans ------------------------------------------------------------------------------------

void MainWindow::scan()
{
    if (m_scanRunning)
        return;
    m_scanRunning = true;
    QString message;
    if (!checkScanOptions(message)) {
        kes::mainWindowNotice(this, QMessageBox::Warning,
                              tr("Some of scan settings are missing. Please check scan options.") +
                                  QLatin1Char('\n') + message);
        if (!option()) {
            m_scanRunning = false;
            return;
        }
    }
    runScan(false);
    m_scanRunning = false;
}

void MainWindow::scanAll()
{
    runScan(true);
}

void MainWindow::runScan(bool broadcast)
{
    emit kes_stopUpdate();
    // The scan opens the ports itself: the connection lets go of its port first.
    m_connection->disconnectAndWait(scanDisconnectWaitMs);
    clearDevices();
    m_connectAction->setEnabled(false);
    ui->actionConnect->setEnabled(false);
    {
        ScanDialog dialog(m_options.scan, m_options.develop.networkDelay, broadcast, this);
        connect(&dialog, &ScanDialog::deviceFound, this, &MainWindow::deviceFound);
        dialog.exec();
    }
    m_deviceList->setEnabled(false);
    waitInLoop(scanSettleMs);
    m_deviceList->selectFirstDevice();
    m_deviceList->setEnabled(true);
}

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
