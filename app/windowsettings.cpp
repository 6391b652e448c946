/*
 * Keeps the window state in the platform's native settings store for the current user. The main
 * window's values live in one group and the packet window's in another; read returns empty values
 * for keys never written. The options dialog's size and page sit under a third group.
 */
#include "app/windowsettings.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSettings>

namespace {
const QString organisation = QStringLiteral("Velmora");
const QString application = QStringLiteral("KestrixQuillon2");
const QString mainGroup = QStringLiteral("mainWindow");
const QString packetGroup = QStringLiteral("packet");
const QString optionsGroup = QStringLiteral("options");
} // namespace

WindowSettings::WindowSettings()
    : m_settings(std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                             organisation, application))
{
}

WindowSettings::~WindowSettings() = default;

kes::WindowState WindowSettings::read() const
{
    QSettings &s = *m_settings;
    kes::WindowState state;
    s.beginGroup(mainGroup);
    state.geometry = s.value(QStringLiteral("geometry")).toByteArray();
    state.state = s.value(QStringLiteral("state")).toByteArray();
    state.splitter = s.value(QStringLiteral("splitterSizes")).toByteArray();
    state.datDir = s.value(QStringLiteral("datDir")).toString();
    state.ctdDir = s.value(QStringLiteral("ctdDir")).toString();
    s.endGroup();
    s.beginGroup(packetGroup);
    state.packetGeometry = s.value(QStringLiteral("geometry")).toByteArray();
    state.packetDir = s.value(QStringLiteral("dir")).toString();
    s.endGroup();
    return state;
}

void WindowSettings::write(const kes::WindowState &state)
{
    QSettings &s = *m_settings;
    s.beginGroup(mainGroup);
    s.setValue(QStringLiteral("geometry"), state.geometry);
    s.setValue(QStringLiteral("state"), state.state);
    s.setValue(QStringLiteral("splitterSizes"), state.splitter);
    s.setValue(QStringLiteral("datDir"), state.datDir);
    s.setValue(QStringLiteral("ctdDir"), state.ctdDir);
    s.endGroup();
    // When there is no packet window, its group is left untouched, so the values written earlier
    // stay for the next read.
    if (!state.hasPacket)
        return;
    s.beginGroup(packetGroup);
    s.setValue(QStringLiteral("geometry"), state.packetGeometry);
    s.setValue(QStringLiteral("dir"), state.packetDir);
    s.endGroup();
}

// This empties the whole store, so the graph window's keys and the options dialog's size and page
// go as well.
void WindowSettings::clear()
{
    m_settings->clear();
}

QSize WindowSettings::optionsSize() const
{
    // 800 x 600 until the dialog has been closed once; the page defaults to 0 in the same way.
    return m_settings->value(optionsGroup + QStringLiteral("/size"), QSize(800, 600)).toSize();
}

int WindowSettings::optionsPage() const
{
    return m_settings->value(optionsGroup + QStringLiteral("/type"), 0).toInt();
}

void WindowSettings::setOptionsDialog(const QSize &size, int page)
{
    m_settings->setValue(optionsGroup + QStringLiteral("/size"), size);
    m_settings->setValue(optionsGroup + QStringLiteral("/type"), page);
}

QRect WindowSettings::availableArea()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    // Without a primary screen this is an empty rectangle; otherwise it spans the available area
    // of every screen in that screen's virtual desktop.
    return screen ? screen->availableVirtualGeometry() : QRect();
}
