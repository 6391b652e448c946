#include "app/toolwindows.h"

#include "app/windowsettings.h"
#include "comm/kescomm.h"
#include "connection/deviceconnection.h"
#include "graph/graphwidget.h"
#include "packet/packetwidget.h"
#include "widgets/windowgeometry.h"

namespace {

const Qt::WindowFlags toolWindowFlags =
    Qt::Dialog | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint;

// A window of its own that closing deletes later; built with the main window as parent so
// that it takes the program's look, then set free of it.
void makeTopLevel(QWidget *window)
{
    window->setWindowFlags(toolWindowFlags);
    window->setParent(nullptr, window->windowFlags());
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->hide();
}

void showInFront(QWidget *window)
{
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace

ToolWindows::ToolWindows(kes::ModelRegistry *registry, kes::Options *options,
                         DeviceConnection *connection, QWidget *window)
    : QObject(window)
    , m_registry(registry)
    , m_options(options)
    , m_connection(connection)
    , m_window(window)
{
}

ToolWindows::~ToolWindows()
{
    // Parentless, the packet window with a port thread: ours even when the main window goes
    // without being closed.
    delete m_graph;
    delete m_packet;
}

GraphWidget *ToolWindows::graph()
{
    if (!m_graph)
        buildGraph();
    return m_graph;
}

PacketWidget *ToolWindows::packet()
{
    if (!m_packet)
        buildPacket();
    return m_packet;
}

GraphWidget *ToolWindows::builtGraph() const
{
    return m_graph;
}

PacketWidget *ToolWindows::builtPacket() const
{
    return m_packet;
}

void ToolWindows::showGraph()
{
    showInFront(graph());
}

void ToolWindows::showPacket()
{
    showInFront(packet());
}

void ToolWindows::buildGraph()
{
    m_graph = new GraphWidget(m_registry, m_options, m_window);
    makeTopLevel(m_graph);
    m_graph->setConnection(m_connection);
    emit graphBuilt(m_graph);
    if (m_connection->isConnected())
        m_graph->onKesStateChanged(KesComm::Connected);
    if (m_restoreStored) {
        WindowSettings settings;
        m_graph->readSettings(settings.store(), WindowSettings::availableArea());
    }
}

void ToolWindows::buildPacket()
{
    // The window's composer writes its check boxes into the options while it is built; the
    // stored choices are put back and then shown.
    const bool autoCrc = m_options->packet.autoCrc;
    const bool autoHeader = m_options->packet.autoHeader;
    m_packet = new PacketWidget(m_options, m_window);
    m_options->packet.autoCrc = autoCrc;
    m_options->packet.autoHeader = autoHeader;
    makeTopLevel(m_packet);
    m_packet->applyOption();
    if (m_restoreStored) {
        const kes::WindowState stored = WindowSettings().read();
        kes::restoreInside(m_packet, stored.packetGeometry, WindowSettings::availableArea());
        m_packet->setLastDir(stored.packetDir);
    }
}

void ToolWindows::closeAll()
{
    for (QWidget *window : QList<QWidget *>{m_graph.data(), m_packet.data()}) {
        if (!window)
            continue;
        window->close();
        window->deleteLater();
    }
}

void ToolWindows::writeSettings(WindowSettings &settings) const
{
    if (m_graph)
        m_graph->writeSettings(settings.store());
}
