#pragma once

#include <QString>
#include <QUrl>

#include <optional>

// The simplified device panel's rules that need no widget: which of its controls a device's
// state allows, and where its manual lives.
namespace kes {

struct DeviceInfo;
struct ModelInfo;

// What the panel's controls allow; an empty field leaves the control as it is.
struct EasyEnabling
{
    std::optional<bool> reset;
    std::optional<bool> reboot;
    std::optional<bool> dialAndJoypad;
    bool torqueSwitch = false;
    bool ledControls = false; // the LED switch and colour button
    bool modeList = false;
    bool settings = false;
    bool goalEditor = false;
    // the goal controls' stack: a controller board has no motor to command
    std::optional<bool> goalControlsShown;
};
// For the bound device and model (either may be null); `graphRunning` holds factory reset
// and reboot back.
EasyEnabling easyEnabling(const DeviceInfo *device, const ModelInfo *model, bool graphRunning);

// The manual page the Knowbase button opens for a model name and language; empty when the
// language or the model family has no page.
QUrl knowbaseUrl(const QString &modelName, const QString &language);

} // namespace kes
