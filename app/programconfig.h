#pragma once

#include "app/platformsettings.h"
#include "devmodel/modelinfo.h"
#include "devmodel/options.h"

class QWidget;

// What the program keeps and reads at its start: the options in config.xml, the model
// registry from the shipped descriptions and the external folder, and the platform settings.
// The registry is loaded once, when first needed, and never cleared while the program runs. Read
// and write failures of config.xml are told to the user over `window`. GUI thread only.
class ProgramConfig
{
public:
    explicit ProgramConfig(QWidget *window);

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
    // The shipped descriptions first, then those of the external folder; read on the first call
    // only, so every caller that needs the registry can ask.
    void loadModelDescriptions();
    bool modelDescriptionsLoaded() const { return m_descriptionsLoaded; }
    // The options dialog over the window, at the size and on the page it last closed with; an
    // accepted run takes the edited options. True when accepted.
    bool edit();

private:
    QWidget *m_window;
    kes::Options m_options;
    kes::ModelRegistry m_registry;
    kes::PlatformSettings m_platform;
    bool m_descriptionsLoaded = false;
};
