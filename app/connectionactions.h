#pragma once

#include "app/connectionview.h"
#include "devmodel/constants.h"
#include "devmodel/modelinfo.h"

#include <QList>
#include <QStringList>

#include <array>

class QAction;
class QWidget;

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

    // What a running graph holds as it is: these widgets and actions, and besides them the
    // menu's Connect and the tool bar's Update.
    void setGraphHold(const QList<QWidget *> &widgets, const QList<QAction *> &actions);
    // The graph starts or stops: Start reads Stop while it runs; reset and reboot wait for it
    // and come back only for a protocol 2.0 `device`.
    void showGraphRunning(bool running, const kes::DeviceInfo *device);
    // After a disconnect: Start reads Start and the held widgets and actions come back; the
    // connect and update actions follow the connection instead.
    void endGraphHold();

private:
    const kes::ModelRegistry *m_registry;
    DeviceActionList m_deviceActions;
    QAction *m_toolBarUpdate;
    QAction *m_toolBarConnect;
    QAction *m_menuConnect;
    QStringList m_calibrationModels = kes::calibrationModels;
    bool m_saveAllowed = false;
    bool m_refreshed = false;
    QList<QWidget *> m_heldWidgets;
    QList<QAction *> m_heldActions;
    bool m_graphRunning = false;

    void showStartAction();
    void setHeldEnabled(bool enabled);
};
