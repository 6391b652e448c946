#pragma once

#include "devmodel/deviceinfo.h"
#include "devmodel/modelinfo.h"

#include <QString>
#include <QStringList>

#include <array>

// What the main window shows of the connection to the selected device, decided without widgets.
namespace kes {

// The actions whose state follows the connection. Firmware update stands for the menu entry and
// the tool-bar button alike.
enum class DeviceAction {
    Start,
    FirmwareUpdate,
    SelfDiagnosis,
    Calibration,
    SaveControlTable,
    AuxBackup,
    AuxRestore,
    FactoryReset,
    Reboot,
    MultiturnClear,
    EncoderBatteryChange,
    Count
};
using DeviceActionStates = std::array<bool, std::size_t(DeviceAction::Count)>;

// Which actions are enabled while `device` (of `model`, or none without a description) is
// connected, `calibrated` naming the models that calibrate; with no device, as after a
// disconnect, every one is off.
DeviceActionStates deviceActionStates(const DeviceInfo *device, const ModelInfo *model,
                                      const QStringList &calibrated);

// The toast text of a connection event: port, rate and tree entry of the device before the
// message; empty for no device or a device without an ID.
QString deviceMessageText(const DeviceInfo *device, const QString &treeEntry,
                          const QString &message);

} // namespace kes
