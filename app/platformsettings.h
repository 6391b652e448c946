#pragma once

#include <QString>
#include <QUrl>

#include <memory>

class QSettings;

// Where the program finds what lies outside it: the maker's application server (update,
// tutorial and news lists), the manual service, and the installer's maintenance tool. They
// are kept in a settings store of their own, apart from the window state, which a first
// start clears.
namespace kes {

struct PlatformSettings
{
    // base address of the three list downloads; the list paths are appended to it
    QUrl applicationServer;
    // base address of the online manual (Knowbase)
    QUrl manualServer;
    // file name of the maintenance tool, relative to the executable's folder, or absolute
    QString maintenanceTool;

    PlatformSettings();
};

QString defaultMaintenanceTool();

// The store: native format, organisation "Velmora", application "KestrixQuillon2Platform".
std::unique_ptr<QSettings> openPlatformSettings();

// Group "Platform", keys "ApplicationServer", "ManualServer", "MaintenanceTool"; a missing or
// empty key keeps its default.
PlatformSettings readPlatformSettings(QSettings &settings);

// base + path, without a doubled slash
QUrl serverUrl(const QUrl &base, const QString &path);

} // namespace kes
