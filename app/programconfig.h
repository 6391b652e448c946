#pragma once

#include "app/platformsettings.h"
#include "devmodel/modelinfo.h"
#include "devmodel/options.h"

class QWidget;

// What the program keeps and reads at its start: the options in config.xml, the model
// registry from the shipped descriptions and the external folder, and the platform settings.
// Read and write failures of config.xml are told to the user over `window`. GUI thread only.
//
// Nothing the first frame shows needs the model descriptions, so they are read on the turn
// after the program's first frame is on screen, or before that by the first step that asks for
// them; once read, the registry is never cleared while the program runs.
class ProgramConfig
{
public:
    explicit ProgramConfig(QWidget *window);
    ProgramConfig(const ProgramConfig &) = delete;
    ProgramConfig &operator=(const ProgramConfig &) = delete;

    // the records as they stand, for building what holds them: the descriptions may be unread
    kes::Options &options() { return m_options; }
    const kes::Options &options() const { return m_options; }
    kes::ModelRegistry &registry() { return m_registry; }
    const kes::ModelRegistry &registry() const { return m_registry; }
    const kes::PlatformSettings &platform() const { return m_platform; }

    // Reads the platform store; the .ctd file key and the device constants come from it too.
    void readPlatformSettings();
    // config.xml: an unreadable file is reported once the window is up and the defaults stay.
    void read();
    // Writes config.xml whole; a failure leaves the old file and is reported.
    void write();
    // The descriptions fill the registry and the control-table item names of the options: the
    // shipped ones first, then those of the external folder. Read on the first call only, so
    // every step that files, shows or looks up a device or model asks first; asking through a
    // const view reads them too, as they belong to every view of the configuration.
    void loadModelDescriptions() const;
    bool modelDescriptionsLoaded() const { return m_descriptionsLoaded; }
    // `part` once the descriptions are read, for handing over what may file, show or look up a
    // device or model
    template <typename Part> Part &withDescriptions(Part &part) const
    {
        loadModelDescriptions();
        return part;
    }
    // The options dialog over the window, at the size and on the page it last closed with, its
    // control-table items named by the descriptions; an accepted run takes the edited options.
    // True when accepted.
    bool edit();

private:
    void readModelDescriptions();

    QWidget *m_window;
    kes::Options m_options;
    kes::ModelRegistry m_registry;
    kes::PlatformSettings m_platform;
    bool m_descriptionsLoaded = false;
};
