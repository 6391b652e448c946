#pragma once

#include "app/connectionview.h"
#include "devmodel/constants.h"
#include "devmodel/modelinfo.h"

#include <QStringList>

#include <array>

class QAction;

// The window's actions that follow the connection: the device actions by the connected
// device's model and protocol, and the menu's and the tool bar's connect actions, which read
// what a click would do next. The actions belong to the window.
class ConnectionActions
{
public:
    // one action per kes::DeviceAction, in its order
    using DeviceActionList = std::array<QAction *, std::size_t(kes::DeviceAction::Count)>;

    // `toolBarUpdate` follows the firmware-update action.
    ConnectionActions(const kes::ModelRegistry *registry, const DeviceActionList &deviceActions,
                      QAction *toolBarUpdate, QAction *toolBarConnect, QAction *menuConnect);

    // The device actions for `device` connected; with none, as after a disconnect, all off.
    // Save File waits besides for the device's first refresh (showRefreshed).
    void showDevice(const kes::DeviceInfo *device);
    // Whether the shown device's table has been refreshed since it was connected: until then
    // the item values may be another device's of the same model, so nothing can be saved.
    void showRefreshed(bool refreshed);
    // The connect actions: enabled, with the picture and texts of what a click does next.
    void showConnected(bool connected);
    void retranslate(bool connected);
    // Reset and reboot, which only protocol 2.0 has, once the device speaks `protocol`;
    // a switch back to 1.0 leaves them as they are.
    void showProtocol(kes::Protocol protocol, bool switched);

private:
    const kes::ModelRegistry *m_registry;
    DeviceActionList m_deviceActions;
    QAction *m_toolBarUpdate;
    QAction *m_toolBarConnect;
    QAction *m_menuConnect;
    QStringList m_calibrationModels = kes::calibrationModels;
    bool m_saveAllowed = false;
    bool m_refreshed = false;
};
