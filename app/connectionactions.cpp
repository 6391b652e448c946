#include "app/connectionactions.h"

#include <QAction>
#include <QCoreApplication>

ConnectionActions::ConnectionActions(const kes::ModelRegistry *registry,
                                     const DeviceActionList &deviceActions, QAction *toolBarUpdate,
                                     QAction *toolBarConnect, QAction *menuConnect)
    : m_registry(registry)
    , m_deviceActions(deviceActions)
    , m_toolBarUpdate(toolBarUpdate)
    , m_toolBarConnect(toolBarConnect)
    , m_menuConnect(menuConnect)
{
    for (const QAction *action : m_deviceActions)
        Q_ASSERT(action);
}

// One table decides the device actions for a connect and a disconnect alike.
void ConnectionActions::showDevice(const kes::DeviceInfo *device)
{
    const kes::ModelInfo *model = nullptr;
    if (device) {
        auto found = m_registry->constFind(device->modelNumber);
        model = found == m_registry->constEnd() ? nullptr : &found.value();
    }
    const kes::DeviceActionStates on = kes::deviceActionStates(device, model, m_calibrationModels);
    for (std::size_t i = 0; i < on.size(); ++i)
        m_deviceActions[i]->setEnabled(on[i]);
    m_toolBarUpdate->setEnabled(on[std::size_t(kes::DeviceAction::FirmwareUpdate)]);
    m_saveAllowed = on[std::size_t(kes::DeviceAction::SaveControlTable)];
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
    const QIcon icon(connected ? QStringLiteral(":image/image/ico_disconnect.png")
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
    auto text = [](const char *source) {
        return QCoreApplication::translate("MainWindow", source);
    };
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
    if (protocol != kes::Protocol::Version2 && protocol != kes::Protocol::Modbus &&
        (switched || protocol != kes::Protocol::Version1))
        return;
    const bool two = protocol == kes::Protocol::Version2;
    m_deviceActions[std::size_t(kes::DeviceAction::FactoryReset)]->setEnabled(two);
    m_deviceActions[std::size_t(kes::DeviceAction::Reboot)]->setEnabled(two);
}
