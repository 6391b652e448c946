#pragma once

#include "devmodel/modelinfo.h"
#include "devmodel/options.h"

#include <QObject>
#include <QPointer>

class DeviceConnection;
class GraphWidget;
class PacketWidget;
class QWidget;
class WindowSettings;

// The graph and packet windows: top-level windows of their own, built when first asked for
// (the start shows neither), closed with the main window and deleted soon after, or with this
// object at the latest. A window built after the stored window state was restored restores
// its own. GUI thread only.
class ToolWindows : public QObject
{
    Q_OBJECT

public:
    ToolWindows(kes::ModelRegistry *registry, kes::Options *options, DeviceConnection *connection,
                QWidget *window);
    ~ToolWindows() override;

    // built on first use
    GraphWidget *graph();
    PacketWidget *packet();
    // Null until built, and again once deleted after a close: every use has to check.
    GraphWidget *builtGraph() const;
    PacketWidget *builtPacket() const;
    // Brings it to the front, built first when needed.
    void showGraph();
    void showPacket();

    // The stored window state has been restored: windows built from now on restore theirs.
    void restoreStoredState() { m_restoreStored = true; }
    // Both windows close and go once the event loop has handled the close.
    void closeAll();
    // The graph window keeps its own keys in the settings store.
    void writeSettings(WindowSettings &settings) const;

signals:
    // A graph window has been built, on the connection and in its state; the main window
    // wires it and gives it the selected device.
    void graphBuilt(GraphWidget *graph);

private:
    void buildGraph();
    void buildPacket();

    kes::ModelRegistry *m_registry;
    kes::Options *m_options;
    DeviceConnection *m_connection;
    QWidget *m_window;
    QPointer<GraphWidget> m_graph;
    QPointer<PacketWidget> m_packet;
    bool m_restoreStored = false;
};
