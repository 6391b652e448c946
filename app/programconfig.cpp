#include "app/programconfig.h"

#include "app/configfile.h"
#include "app/messageboxes.h"
#include "app/startup.h"
#include "app/windowsettings.h"
#include "comm/deviceconstants.h"
#include "devmodel/constants.h"
#include "devmodel/modelregistry.h"
#include "diagnosis/ctdfile.h"
#include "options/optionsdialog.h"

#include <QSettings>
#include <QTimer>
#include <QWidget>

ProgramConfig::ProgramConfig(QWidget *window)
    : m_window(window)
{
    kes::afterFirstFrame(window, [this] { loadModelDescriptions(); });
}

void ProgramConfig::readPlatformSettings()
{
    const std::unique_ptr<QSettings> store = kes::openPlatformSettings();
    m_platform = kes::readPlatformSettings(*store);
    kes::setCtdFileKey(kes::ctdFileKeyFromSettings(*store));
    kes::setDeviceConstants(kes::deviceConstantsFromSettings(*store));
}

void ProgramConfig::read()
{
    const QString path = ConfigFile::defaultPath();
    QString kept;
    if (ConfigFile::read(path, m_options, &kept) != ConfigFile::ReadResult::Unreadable)
        return;
    // Told once the window is up, so the constructor runs no modal loop and the text comes
    // in the language of the start. The kept file still holds the user's presets and groups.
    QTimer::singleShot(0, m_window, [window = m_window, path, kept] {
        kes::reportOptionsUnreadable(window, path, kept);
    });
}

void ProgramConfig::write()
{
    const QString path = ConfigFile::defaultPath();
    if (!ConfigFile::write(path, m_options))
        kes::reportOptionsNotSaved(m_window, path);
}

void ProgramConfig::loadModelDescriptions() const
{
    // The configuration itself is never const; only some of the views that ask for it are.
    if (!m_descriptionsLoaded)
        const_cast<ProgramConfig *>(this)->readModelDescriptions();
}

void ProgramConfig::readModelDescriptions()
{
    m_descriptionsLoaded = true;
    kes::loadDevices(m_registry, QStringLiteral(":/device/xml/"), m_options.control.tableItems,
                     false);
    kes::loadDevices(m_registry, kes::appDataPath + QStringLiteral("/externalXML"),
                     m_options.control.tableItems, true);
}

bool ProgramConfig::edit()
{
    loadModelDescriptions();
    WindowSettings settings;
    OptionsDialog dialog(m_options, settings.optionsPage(), m_window);
    dialog.resize(settings.optionsSize());
    const bool accepted = dialog.exec() == QDialog::Accepted;
    if (accepted)
        m_options = dialog.options();
    settings.setOptionsDialog(dialog.size(), dialog.page());
    return accepted;
}
