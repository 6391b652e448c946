/*
 * Decides without widgets which connection-following actions are enabled for a device and its
 * model, and builds the toast text for a connection event, which the presenter uses for its
 * toasts.
 */
#include "app/connectionview.h"

#include "devmodel/constants.h"

namespace kes {

DeviceActionStates deviceActionStates(const DeviceInfo *device, const ModelInfo *model,
                                      const QStringList &calibrated)
{
    // Value-initialised, so every action starts off and a null device returns all false.
    DeviceActionStates on{};
    if (!device)
        return on;
    auto set = [&on](DeviceAction action, bool enabled) { on[std::size_t(action)] = enabled; };
    const bool board = device->modelNumber == boardModelNumber;
    // An actuator is any device that is neither a bridge nor the board model.
    const bool actuator = device->deviceType != bridgeType && !board;
    // The bridge and the board keep no motion, firmware or diagnosis of their own here.
    set(DeviceAction::Start, actuator);
    set(DeviceAction::FirmwareUpdate, actuator);
    set(DeviceAction::SelfDiagnosis, actuator && model && model->diagnosis.dumpLength != 0);
    set(DeviceAction::Calibration, actuator && model && calibrated.contains(device->modelName));
    set(DeviceAction::SaveControlTable, model != nullptr);
    set(DeviceAction::AuxBackup, true);
    set(DeviceAction::AuxRestore, true);
    // The board resets but does not reboot, whatever protocol it speaks.
    set(DeviceAction::FactoryReset, board || device->protocolVersion == Protocol::Version2);
    set(DeviceAction::Reboot, !board && device->protocolVersion == Protocol::Version2);
    set(DeviceAction::MultiturnClear, device->multiturnClear);
    set(DeviceAction::EncoderBatteryChange, device->multiturnClear);
    return on;
}

QString deviceMessageText(const DeviceInfo *device, const QString &treeEntry,
                          const QString &message)
{
    if (!device || device->id == -1)
        return QString();
    // Example: port COM3 at 57600 with tree entry "Motor 1" and message "Connected" gives "COM3,
    // 57600bps, Motor 1 Connected".
    return QStringLiteral("%1, %2bps, %3 ")
               .arg(device->portName)
               .arg(device->baudRate)
               .arg(treeEntry) +
           message;
}

} // namespace kes
