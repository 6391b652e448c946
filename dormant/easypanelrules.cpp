#include "dormant/easypanelrules.h"

#include "devmodel/constants.h"
#include "devmodel/devicestore.h"

namespace kes {

namespace {

// The online manual; its pages are per language, series and model.
const QString manualSite = QStringLiteral("http://docs.kestrix.example");
const QString manualPage =
    QStringLiteral("/docs/%1/kes/%2/%3/?utm_source=kes_quillon2&utm_medium=link");

// Model families with a manual series. Drive names carry a six-character supply variant
// (" (48V)") that has no page of its own, so it is cut.
struct ManualSeries
{
    QString prefix;
    QString series;
    int cut;
};
const ManualSeries manualSeries[] = {{QStringLiteral("Arvo"), QStringLiteral("actuator"), 0},
                                     {QStringLiteral("Brisk"), QStringLiteral("actuator"), 0},
                                     {QStringLiteral("Corvan"), QStringLiteral("drive"), 6}};

// Factory reset and reboot of a protocol-2.0 device: not while the graph reads it, and not
// for a group that holds a protocol-1.0 member, which has neither instruction.
bool resetAllowed(const DeviceInfo *device, bool graphRunning)
{
    if (device->isGroup) {
        for (const DeviceInfo *member : DeviceStore::membersOf(device)) {
            if (member && member->protocolVersion == Protocol::Version1)
                return false;
        }
    }
    return !graphRunning;
}

} // namespace

EasyEnabling easyEnabling(const DeviceInfo *device, const ModelInfo *model, bool graphRunning)
{
    EasyEnabling e;
    if (!device || !model || !device->connected) {
        e.reset = false;
        e.reboot = false;
        e.dialAndJoypad = false;
        return e;
    }
    const Protocol protocol = device->protocolVersion;
    if (protocol == Protocol::Modbus || protocol == Protocol::Version1) {
        e.reset = false;
        e.reboot = false;
    } else if (protocol == Protocol::Version2) {
        e.reset = e.reboot = resetAllowed(device, graphRunning);
    }
    if (device->deviceType != bridgeType)
        e.dialAndJoypad = true;
    if (!device->firstUpdate) {
        const bool held = device->torqueEnable || device->mateTorqueEnable || device->lock;
        e.torqueSwitch = true;
        e.ledControls = true;
        e.goalEditor = true;
        e.modeList = !held;
        e.settings = !held;
    }
    if (device->modelNumber != boardModelNumber) {
        e.goalControlsShown = true;
        return e;
    }
    // the controller board has no motor: only its factory reset is offered
    e.reset = true;
    e.reboot = false;
    e.dialAndJoypad = false;
    e.ledControls = false;
    e.modeList = false;
    e.settings = false;
    e.goalEditor = false;
    e.goalControlsShown = false;
    return e;
}

QUrl knowbaseUrl(const QString &modelName, const QString &language)
{
    const QString languagePart = language == languageKorean    ? QStringLiteral("kr")
                                 : language == languageEnglish ? QStringLiteral("en")
                                                               : QString();
    QString series;
    QString name = modelName;
    for (const ManualSeries &entry : manualSeries) {
        if (modelName.startsWith(entry.prefix)) {
            series = entry.series;
            name.chop(entry.cut);
            break;
        }
    }
    if (languagePart.isEmpty() || series.isEmpty())
        return QUrl();
    // the name comes from a description file, so it may hold anything a path must not
    const QString page =
        manualPage.arg(languagePart, series, QString::fromLatin1(QUrl::toPercentEncoding(name)));
    return QUrl((manualSite + page).toLower(), QUrl::TolerantMode);
}

} // namespace kes
