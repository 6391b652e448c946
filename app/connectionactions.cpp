/*
 * Keeps the main window's connection-related actions in step with the connected device, the
 * refresh state, the graph run and the language. showDevice() derives the enabled state of every
 * device action from one table. The refresh and graph-run flags are kept as members so later
 * calls, such as showRefreshed() and showStartAction(), can combine them with that result. The
 * start action's label and icon follow the graph flag, and the connect actions' texts follow the
 * connection.
 */
#include "app/connectionactions.h"

#include "widgets/pictureicon.h"

#include <QAction>
#include <QCoreApplication>
#include <QWidget>

namespace {
// QT_TRANSLATE_NOOP only marks a text for extraction and returns it unchanged; this function does
// the lookup in the same context.
QString text(const char *source)
{
    return QCoreApplication::translate("MainWindow", source);
}
} // namespace

ConnectionActions::ConnectionActions(const kes::ModelRegistry *registry,
                                     const DeviceActionList &deviceActions, QAction *toolBarUpdate,
                                     QAction *toolBarConnect, QAction *menuConnect)
    : m_registry(registry)
    , m_deviceActions(deviceActions)
    , m_toolBarUpdate(toolBarUpdate)
    , m_toolBarConnect(toolBarConnect)
    , m_menuConnect(menuConnect)
{
    // Every device action must be non-null; Q_ASSERT checks this in debug builds only.
    for (const QAction *action : m_deviceActions)
        Q_ASSERT(action);
}

// One table decides the device actions for a connect and a disconnect alike.
void ConnectionActions::showDevice(const kes::DeviceInfo *device)
{
    // No device, or a device whose model number the registry lacks, gives a null model, and the
    // table decides from that.
    const kes::ModelInfo *model = nullptr;
    if (device) {
        auto found = m_registry->constFind(device->modelNumber);
        model = found == m_registry->constEnd() ? nullptr : &found.value();
    }
    const kes::DeviceActionStates on = kes::deviceActionStates(device, model, m_calibrationModels);
    // Indexes the device actions by the table's positions, so the list must hold at least as many
    // actions as the table has entries.
    for (std::size_t i = 0; i < on.size(); ++i)
        m_deviceActions[i]->setEnabled(on[i]);
    m_toolBarUpdate->setEnabled(on[std::size_t(kes::DeviceAction::FirmwareUpdate)]);
    m_saveAllowed = on[std::size_t(kes::DeviceAction::SaveControlTable)];
    // Reapplies the last refresh state. Save is therefore enabled only when this device allows it
    // and a refresh has already been seen.
    showRefreshed(m_refreshed);
}

void ConnectionActions::showRefreshed(bool refreshed)
{
    m_refreshed = refreshed;
    m_deviceActions[std::size_t(kes::DeviceAction::SaveControlTable)]->setEnabled(m_saveAllowed &&
                                                                                  refreshed);
}

void ConnectionActions::showConnected(bool connected)
{
    const QIcon icon =
        kes::pictureIcon(connected ? QStringLiteral(":image/image/ico_disconnect.png")
                                   : QStringLiteral(":image/image/ico_connect.png"));
    for (QAction *action : {m_toolBarConnect, m_menuConnect}) {
        action->setEnabled(true);
        action->setIcon(icon);
    }
    retranslate(connected);
}

// The texts keep the main window's translation context, where they have always been.
void ConnectionActions::retranslate(bool connected)
{
    // Also refreshes the start action, so a language change shows Stop or Start in the new
    // language.
    showStartAction();
    const QString label = connected ? text(QT_TRANSLATE_NOOP("MainWindow", "Disconnect"))
                                    : text(QT_TRANSLATE_NOOP("MainWindow", "Connect"));
    m_toolBarConnect->setText(label);
    m_menuConnect->setText(label);
    m_toolBarConnect->setToolTip(
        connected ? text(QT_TRANSLATE_NOOP("MainWindow", "Disconnect Kestrix"))
                  : text(QT_TRANSLATE_NOOP("MainWindow", "Connect to selected Kestrix")));
}

void ConnectionActions::showProtocol(kes::Protocol protocol, bool switched)
{
    // For example, Version2 enables factory reset and reboot. Modbus, or Version1 when not
    // switched, disables both. A switch to Version1, or an unknown protocol, changes neither.
    if (protocol != kes::Protocol::Version2 && protocol != kes::Protocol::Modbus &&
        (switched || protocol != kes::Protocol::Version1))
        return;
    const bool two = protocol == kes::Protocol::Version2;
    m_deviceActions[std::size_t(kes::DeviceAction::FactoryReset)]->setEnabled(two);
    m_deviceActions[std::size_t(kes::DeviceAction::Reboot)]->setEnabled(two);
}

void ConnectionActions::setGraphHold(const QList<QWidget *> &widgets,
                                     const QList<QAction *> &actions)
{
    m_heldWidgets = widgets;
    m_heldActions = actions;
}

void ConnectionActions::showGraphRunning(bool running, const kes::DeviceInfo *device)
{
    // Starting a graph disables factory reset and reboot for any device. Stopping re-enables them
    // only for a protocol-2.0 device and otherwise leaves them as they are.
    if (running || (device && device->protocolVersion == kes::Protocol::Version2)) {
        m_deviceActions[std::size_t(kes::DeviceAction::FactoryReset)]->setEnabled(!running);
        m_deviceActions[std::size_t(kes::DeviceAction::Reboot)]->setEnabled(!running);
    }
    setHeldEnabled(!running);
    // The menu connect action is disabled while running, but the tool-bar connect action is not.
    m_menuConnect->setEnabled(!running);
    m_toolBarUpdate->setEnabled(!running);
    // Set before showStartAction(), which reads it to choose Stop or Start.
    m_graphRunning = running;
    showStartAction();
}

void ConnectionActions::endGraphHold()
{
    // Unlike showGraphRunning(false), this restores only the start action and the held items. The
    // menu connect action, the update action and the device actions keep their state.
    m_graphRunning = false;
    showStartAction();
    setHeldEnabled(true);
}

void ConnectionActions::setHeldEnabled(bool enabled)
{
    for (QWidget *widget : qAsConst(m_heldWidgets))
        widget->setEnabled(enabled);
    for (QAction *action : qAsConst(m_heldActions))
        action->setEnabled(enabled);
}

void ConnectionActions::showStartAction()
{
    QAction *start = m_deviceActions[std::size_t(kes::DeviceAction::Start)];
    if (m_graphRunning) {
        start->setText(text(QT_TRANSLATE_NOOP("MainWindow", "Stop")));
        start->setIcon(kes::pictureIcon(QStringLiteral(":image/image/ic_stop_24px.png")));
    } else {
        start->setText(text(QT_TRANSLATE_NOOP("MainWindow", "Start")));
        start->setIcon(kes::pictureIcon(QStringLiteral(":image/image/ic_play_arrow_24px.png")));
    }
}
