// The firmware update of the selected device: the checks that guard it, the hand-over to the
// assistant, and what the main window takes back.
#include "app/mainwindow.h"

#include "app/messageboxes.h"
#include "control/controlwidget.h"
#include "devmodel/constants.h"
#include "devmodel/devicestore.h"
#include "devmodel/itemnames.h"
#include "firmware/firmwaredialog.h"

#include <QStandardItem>

// The guards run in order and stop at the first that fails. Each refusal shows its own box, except
// an unaccepted device type, which returns false with no message.
bool MainWindow::firmwareUpdateAllowed(const kes::DeviceInfo *device, const kes::ModelInfo *model)
{
    // A version below 10 needs an explicit Yes. The default button is No, and any other answer
    // stops the update.
    if (device->firmwareVersion < 10 &&
        kes::runMessageBox(this, QMessageBox::Warning,
                           tr("Special Firmware is installed.\nDo you want to continue?"),
                           QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
        return false;
    // Equal versions count as up to date: with latestFirmware 45 and firmwareVersion 45, only the
    // notice is shown.
    if (device->latestFirmware <= device->firmwareVersion) {
        kes::runProductBox(this, tr("Kestrix Quillon 2.0"), tr("Firmware is up to date."));
        return false;
    }
    // A model without this item skips the check; any nonzero last-read value blocks the update.
    const kes::Item *hardware = model->itemsByName.value(kes::itemHardwareErrorStatus);
    if (hardware && hardware->value != 0) {
        kes::runMessageBox(
            this, QMessageBox::Warning,
            tr("Hardware Error Status is not normal.\nPlease try again with normal status."));
        return false;
    }
    const QString &type = device->deviceType;
    // Only these three device types go on; every other type ends here.
    if (type != QLatin1String("Kestrix1") && type != QLatin1String("Kestrix2") &&
        type != QLatin1String("Controller2"))
        return false;
    // The bootloader talks at 57600 bps, and a protocol 1.0 device falls back to its
    // default rate: a second device with the same ID there would answer too.
    if (type == QLatin1String("Kestrix1")) {
        // The default rate is looked up from baudInit and is 0 when baudInit has no entry. The ID
        // clash is searched only when the device runs at a rate other than that default.
        const int defaultBaud = kes::baudRegister1.value(int(device->baudInit), 0);
        if (device->baudRate != defaultBaud && DeviceStore::sameIdListed(device, defaultBaud)) {
            kes::runMessageBox(
                this, QMessageBox::Warning,
                tr("Same ID founded!!!") + QLatin1Char('\n') +
                    tr("At update, there should be NO same ID at 57600 bps and default "
                       "baudrate.") +
                    QLatin1Char('\n') + tr("Please try again with non conflicting ID."));
            return false;
        }
    }
    // The same search, at the host rate, applies to every accepted type.
    if (device->baudRate != kes::hostBaudRate &&
        DeviceStore::sameIdListed(device, kes::hostBaudRate)) {
        kes::runMessageBox(this, QMessageBox::Warning,
                           tr("Same ID founded!!!") + QLatin1Char('\n') +
                               tr("At update, there should be NO same ID at 57600 bps.") +
                               QLatin1Char('\n') + tr("Please try again with non conflicting ID."));
        return false;
    }
    return true;
}

void MainWindow::firmwareUpdate()
{
    kes::DeviceInfo *device = m_currentDevice;
    const kes::ModelInfo *model = m_control->currentModel();
    // Nothing happens without a single shown device and its model; a group is refused.
    if (!device || device->isGroup || !model)
        return;
    if (!firmwareUpdateAllowed(device, model))
        return;
    // askOpen is taken before releasePort, and connectKes reopens the connection after the dialog
    // only when it was true.
    const bool wasOpen = askOpen();
    // releasePort stops the refresh and the status timer and requests the disconnect before the
    // dialog takes over.
    releasePort();

    KesFirmware::UpdateParam param;
    param.portName = device->portName;
    param.baudRate = device->baudRate;
    param.id = quint8(device->id);
    param.protocolVersion = device->protocolVersion;
    param.protocolTypeAddress = device->protocolTypeAddress;
    param.modbusProtocolTypeAddress = device->modbusProtocolTypeAddress;
    param.modelName = device->modelName;
    param.deviceType = device->deviceType;
    param.baudRateInit = device->baudInit;
    param.baudRateAddress = device->baudAddress;
    param.latestFirmware = device->latestFirmware;
    param.firmwarePath = device->firmwarePath;
    param.restore = true;
    const kes::Item *torque = model->itemsByName.value(kes::itemTorqueEnable);
    // A model with no torque-enable item passes -1 as the address.
    param.torqueEnableAddress = torque ? torque->address : -1;

    FirmwareDialog dialog(&m_registry, &m_options, m_options.backup.restoreAfterUpdate,
                          device->firmwareVersion, this);
    dialog.setDeviceInfo(param);
    dialog.exec();
    // The restore choice left in the dialog is stored and written whether or not the update
    // succeeded.
    m_options.backup.restoreAfterUpdate = dialog.restoreChecked();
    writeConfig();
    if (dialog.succeeded())
        takeInstalledFirmware(device, model);
    if (wasOpen)
        connectKes();
}

void MainWindow::on_actionFirmwareUpdate_triggered()
{
    firmwareUpdate();
}

// The device now runs its latest firmware, and so does its mate listed beside it (a device
// pair updated as one).
void MainWindow::takeInstalledFirmware(kes::DeviceInfo *device, const kes::ModelInfo *model)
{
    // The version is set to the latest without reading it back from the device.
    device->firmwareVersion = device->latestFirmware;
    emit updateDevice(device);
    const kes::Item *mate = model->itemsByName.value(kes::itemMateId);
    // Without a mate item or a tree item, only the device itself is changed.
    if (!mate || !device->treeItem)
        return;
    const kes::DeviceInfo *group = DeviceStore::recordOf(device->treeItem->parent());
    for (kes::DeviceInfo *other : DeviceStore::membersOf(group)) {
        // Group members are matched by id against the mate item's last value, and each match gets
        // the latest version and an update signal.
        if (other->id != mate->value)
            continue;
        other->firmwareVersion = device->latestFirmware;
        emit updateDevice(other);
    }
}
