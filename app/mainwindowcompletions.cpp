// Completions of the main window's requests: the error status that every status byte feeds
// (error buttons, per-device counters, the panel's error displays), the failure toasts, the
// hardware-error read and the ends of reset, reboot, clear and the in-device backup.
#include "app/mainwindow.h"

#include "app/mainwindowmessage.h"
#include "app/widgets/errorbutton.h"
#include "app/widgets/notifymessagebox.h"
#include "control/controlwidget.h"
#include "devmodel/constants.h"
#include "devmodel/devicestore.h"
#include "devmodel/itemnames.h"

#include <QEventLoop>
#include <QStandardItem>
#include <QTimer>

namespace {

constexpr int settleMs = 500;
constexpr int bridgeSettleMs = 2000;

} // namespace

// --- error status -----------------------------------------------------------------------------

bool MainWindow::isDeviceError(uchar error) const
{
    if (!m_currentDevice)
        return false;
    switch (kes::protocolOf(m_currentDevice->protocolVersion)) {
    case kes::Protocol::Version1:
        return (error & (0x08 | 0x10 | 0x40)) != 0; // range, checksum, instruction
    case kes::Protocol::Version2:
        return (error & 0x7F) != 0; // bit 7 only flags a hardware alert
    default:
        return false;
    }
}

void MainWindow::countDeviceError(int error, int id)
{
    if (!m_currentDevice)
        return;
    const kes::Protocol protocol = kes::protocolOf(m_currentDevice->protocolVersion);
    const int buttons = m_errorButtons.size();
    QList<int> indices;
    if (protocol == kes::Protocol::Version1) {
        for (int i = 0; i < buttons; ++i)
            if ((error & 0xFF) & (1 << i))
                indices.append(i);
    } else if (protocol == kes::Protocol::Version2) {
        const int number = error & ~0x80;
        if (number >= 1 && number <= buttons)
            indices.append(number - 1);
    } else if (protocol == kes::Protocol::Modbus) {
        // A Modbus exception code c arrives as 100 + c.
        if (error >= 101 && error - 100 <= buttons)
            indices.append(error - 101);
    }
    for (int index : qAsConst(indices)) {
        ErrorButton *button = m_errorButtons.at(index);
        button->setCount(button->count() + 1);
        button->blink();
        incrementErrorCounter(index, id);
    }
}

void MainWindow::incrementErrorCounter(int index, int id)
{
    kes::DeviceInfo *device = m_currentDevice;
    if (!device || index < 0 || index >= int(device->errorCounts.size()))
        return;
    ++device->errorCounts[size_t(index)];
    if (!device->isGroup)
        return;
    if (kes::DeviceInfo *member = DeviceStore::memberWithId(device, id))
        ++member->errorCounts[size_t(index)];
}

void MainWindow::updateErrorStatus(int error, const kes::Item *error_item, const kes::Item *ec_item,
                                   int id)
{
    countDeviceError(error, id);
    m_control->showErrorCode(ec_item);
    m_control->showErrorStatus(error_item);
}

void MainWindow::clearErrorCount()
{
    for (ErrorButton *button : qAsConst(m_errorButtons)) {
        button->setCount(0);
        button->setChecked(false);
    }
    kes::DeviceInfo *device = m_currentDevice;
    if (!device)
        return;
    device->errorCounts.fill(0);
    if (!device->isGroup)
        return;
    for (kes::DeviceInfo *member : DeviceStore::membersOf(device))
        member->errorCounts.fill(0);
}

void MainWindow::readHwErrorStatus()
{
    const kes::Item *item = panelItem(kes::itemHardwareErrorStatus);
    if (!m_currentDevice || !item || m_currentDevice->deviceType == kes::bridgeType)
        return;
    emit kes_read1Byte(uchar(m_currentDevice->id), item->address, QString());
}

// The start of every completion: count the status byte, then report a failed request. True
// when the request failed (a device error counts as failed but shows no toast).
bool MainWindow::completionFailed(int result, uchar id, uchar error)
{
    updateErrorStatus(error, nullptr, nullptr, id);
    if (isDeviceError(error))
        return true;
    if (result == 0)
        return false;
    const QString number = QStringLiteral("%1").arg(int(id), 3, 10, QLatin1Char('0'));
    const QString text =
        result == kes::ResultTimeout ? tr("[ID:%1] TIME OUT") : tr("[ID:%1] ERROR");
    NotifyMessageBox::showMessage(text.arg(number), font(), NotifyMessageBox::defaultDuration,
                                  this);
    return true;
}

// --- reads and system writes ------------------------------------------------------------------

void MainWindow::onRead1ByteCompleted(int result, uchar id, ushort address, uchar value,
                                      uchar error)
{
    if (completionFailed(result, id, error))
        return;
    kes::ModelInfo *model = panelModel();
    if (!m_currentDevice || !model)
        return;
    kes::Item *status = model->itemsByName.value(kes::itemHardwareErrorStatus);
    const kes::Item *mate = model->itemsByName.value(kes::itemMateId);
    if (status && status->address == address) {
        status->value = value;
        m_control->showErrorStatus(status);
    } else if (mate && mate->address == address) {
        m_lastMateId = value;
    }
}

void MainWindow::onSysWrite1ByteCompleted(int result, uchar id, ushort, uchar, uchar error)
{
    completionFailed(result, id, error);
}

void MainWindow::onSysWrite2ByteCompleted(int result, uchar id, ushort, ushort, uchar error)
{
    completionFailed(result, id, error);
}

void MainWindow::onSysWrite4ByteCompleted(int result, uchar id, ushort, uint, uchar error)
{
    completionFailed(result, id, error);
}

void MainWindow::onClearCompleted(int, uchar id, uchar error)
{
    // The encoder-battery assistant shows the result of its clear itself.
    updateErrorStatus(error, nullptr, nullptr, id);
}

// --- whole-device operations ------------------------------------------------------------------

void MainWindow::waitWithSpinner(int ms)
{
    startSpinner();
    waitInLoop(ms);
    stopSpinner();
}

// After a reboot or an in-device backup or restore the device needs a moment before it
// answers again; an Ethernet bridge drops its TCP link and is reached anew.
void MainWindow::resumeAfterDeviceOperation(kes::DeviceInfo *device)
{
    if (device->connectionType == KesComm::TcpBridge && device->deviceType == kes::bridgeType) {
        waitInLoop(bridgeSettleMs);
        if (m_currentDevice == device)
            openConnection(device);
        return;
    }
    waitInLoop(settleMs);
    if (m_currentDevice == device && !m_refreshHold)
        startUpdate(m_options.develop.readInterval);
}

void MainWindow::onResetCompleted(int result, uchar id, uchar error)
{
    updateErrorStatus(error, nullptr, nullptr, id);
    kes::DeviceInfo *device = m_currentDevice;
    if (isDeviceError(error) || result != 0 || !device || device->id == -1) {
        stopSpinner();
        return;
    }
    waitInLoop(settleMs);
    if (m_currentDevice != device) {
        stopSpinner();
        return;
    }
    if (device->modelNumber == kes::boardModelNumber) {
        // A reset board has forgotten the bus rate of its devices: look for them again.
        stopSpinner();
        scan();
        return;
    }
    if (!m_refreshHold)
        startUpdate(m_options.develop.readInterval);
    stopSpinner();
}

void MainWindow::onRebootCompleted(int result, uchar id, uchar error)
{
    updateErrorStatus(error, nullptr, nullptr, id);
    kes::DeviceInfo *device = m_currentDevice;
    if (isDeviceError(error) || result != 0 || !device || device->id == -1) {
        stopSpinner();
        return;
    }
    resumeAfterDeviceOperation(device);
    stopSpinner();
}

void MainWindow::onAuxBackupCompleted(int result, uchar id, uchar error)
{
    updateErrorStatus(error, nullptr, nullptr, id);
    kes::DeviceInfo *device = m_currentDevice;
    if (!device || device->id == -1) {
        stopSpinner();
        return;
    }
    if (isDeviceError(error) || result != 0) {
        releasePort();
        stopSpinner();
        kes::mainWindowNotice(this, QMessageBox::Warning, tr("Backup is failed."));
        return;
    }
    resumeAfterDeviceOperation(device);
    stopSpinner();
    kes::mainWindowNotice(this, QMessageBox::Information, tr("Backup is completed successfully."));
}

void MainWindow::onAuxRestoreCompleted(int result, uchar id, uchar error)
{
    updateErrorStatus(error, nullptr, nullptr, id);
    kes::DeviceInfo *device = m_currentDevice;
    if (!device || device->id == -1) {
        stopSpinner();
        return;
    }
    if (isDeviceError(error) || result != 0) {
        releasePort();
        stopSpinner();
        kes::mainWindowNotice(this, QMessageBox::Warning, tr("Restore EEPROM is failed."));
        return;
    }
    resumeAfterDeviceOperation(device);
    stopSpinner();
    kes::mainWindowNotice(this, QMessageBox::Information,
                          tr("Restore EEPROM is completed successfully."));
    scan();
}
