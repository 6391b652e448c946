#pragma once

#include <QByteArray>
#include <QRect>
#include <QSize>
#include <QString>

#include <memory>

class QSettings;

namespace kes {

// Where the main window and the packet window were, the splitter between tree and panel and
// the last folders of the assistants.
struct WindowState
{
    QByteArray geometry;
    QByteArray state;
    QByteArray splitter;
    QString datDir;
    QString ctdDir;
    bool hasPacket = true; // a packet window that is already gone keeps its stored state
    QByteArray packetGeometry;
    QString packetDir;
};

} // namespace kes

// The window state in the platform's native settings store, for the user. The graph window
// keeps its own keys in the same store (store()).
class WindowSettings
{
public:
    WindowSettings();
    ~WindowSettings();

    // the window state
    kes::WindowState read() const;
    void write(const kes::WindowState &state);
    // Forgets every stored window state, as on a first start.
    void clear();
    QSettings &store() const { return *m_settings; }

    // The options dialog opens at the size and on the page it last closed with.
    QSize optionsSize() const;
    int optionsPage() const;
    void setOptionsDialog(const QSize &size, int page);

    // the part of the screens that windows may take
    static QRect availableArea();

private:
    std::unique_ptr<QSettings> m_settings;
};
