/*
 * Reads where the program's servers and maintenance tool are from a separate native settings
 * store. It starts from built-in defaults and replaces each one with any non-empty trimmed value
 * found under the Platform group. serverUrl then joins a base address and a path for the
 * downloads.
 */
#include "app/platformsettings.h"

#include <QSettings>

namespace kes {

namespace {
// Stand-ins until the program is given the maker's real hosts: names under the reserved
// "example" domain never resolve, so the downloads fail quietly as without a network.
const QString defaultApplicationServer = QStringLiteral("http://apps.kestrix.example");
const QString defaultManualServer = QStringLiteral("http://docs.kestrix.example");

void readUrl(QSettings &settings, const char *key, QUrl *url)
{
    // Missing or whitespace-only values count as empty and keep the default; any other text is
    // parsed tolerantly.
    const QString text = settings.value(QLatin1String(key)).toString().trimmed();
    if (!text.isEmpty())
        *url = QUrl(text, QUrl::TolerantMode);
}
} // namespace

PlatformSettings::PlatformSettings()
    : applicationServer(defaultApplicationServer)
    , manualServer(defaultManualServer)
    , maintenanceTool(defaultMaintenanceTool())
{
}

QString defaultMaintenanceTool()
{
#ifdef Q_OS_WIN
    return QStringLiteral("maintenancetool.exe");
#else
    return QStringLiteral("maintenancetool");
#endif
}

std::unique_ptr<QSettings> openPlatformSettings()
{
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                       QStringLiteral("Velmora"),
                                       QStringLiteral("KestrixQuillon2Platform"));
}

PlatformSettings readPlatformSettings(QSettings &settings)
{
    PlatformSettings platform;
    settings.beginGroup(QStringLiteral("Platform"));
    readUrl(settings, "ApplicationServer", &platform.applicationServer);
    readUrl(settings, "ManualServer", &platform.manualServer);
    const QString tool = settings.value(QStringLiteral("MaintenanceTool")).toString().trimmed();
    if (!tool.isEmpty())
        platform.maintenanceTool = tool;
    settings.endGroup();
    return platform;
}

QUrl serverUrl(const QUrl &base, const QString &path)
{
    QString text = base.toString();
    // Every trailing slash is removed and none is added, so a base ending in three slashes joined
    // with the path /list.xml gets exactly one slash between them. The path must therefore begin
    // with its own slash.
    while (text.endsWith(QLatin1Char('/')))
        text.chop(1);
    return QUrl(text + path, QUrl::TolerantMode);
}

} // namespace kes
