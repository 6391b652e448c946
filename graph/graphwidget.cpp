#include "graph/graphwidget.h"

#include "app/widgets/windowgeometry.h"
#include "connection/deviceconnection.h"

#include <QCloseEvent>
#include <QSettings>

GraphWidget::GraphWidget(const kes::ModelRegistry *registry, kes::Options *options, QWidget *parent)
    : QWidget(parent)
    , m_registry(registry)
    , m_options(options)
{
    setObjectName(QStringLiteral("graphWidget"));
    setWindowTitle(tr("Graph"));
    resize(800, 600);
}

void GraphWidget::setConnection(DeviceConnection *connection)
{
    if (m_connection)
        disconnect(m_connection, nullptr, this, nullptr);
    m_connection = connection;
    if (!connection)
        return;
    connect(connection, &DeviceConnection::updateCompleted, this, &GraphWidget::onUpdateCompleted);
    connect(connection, &DeviceConnection::graphReadCompleted, this,
            &GraphWidget::onGraphReadCompleted);
    connect(connection, &DeviceConnection::refreshed, this, &GraphWidget::onRefreshed);
    connect(connection, &DeviceConnection::stateChanged, this, &GraphWidget::onKesStateChanged);
    connect(connection, &DeviceConnection::connectFailed, this,
            &GraphWidget::onKesConnectionFailed);
}

void GraphWidget::setDevice(kes::ModelInfo *model, kes::DeviceInfo *device)
{
    if (!model || !device)
        return;
    m_model = model;
    m_device = device;
}

void GraphWidget::clearDevice()
{
    m_model = nullptr;
    m_device = nullptr;
}

void GraphWidget::readSettings(QSettings &settings, const QRect &available)
{
    settings.beginGroup(QStringLiteral("graph"));
    const QByteArray saved = settings.value(QStringLiteral("geometry")).toByteArray();
    if (!saved.isEmpty())
        restoreGeometry(saved);
    m_lastDir = settings.value(QStringLiteral("dir")).toString();
    settings.endGroup();
    if (!kes::liesInside(available, geometry(), saved))
        move(0, 0);
}

void GraphWidget::writeSettings(QSettings &settings) const
{
    settings.beginGroup(QStringLiteral("graph"));
    settings.setValue(QStringLiteral("geometry"), saveGeometry());
    settings.setValue(QStringLiteral("dir"), m_lastDir);
    settings.endGroup();
}

void GraphWidget::on_startButton_clicked()
{
    if (m_running) {
        m_running = false;
        emit stopGraph();
    }
}

void GraphWidget::resetZoom() {}
void GraphWidget::capture() {}
void GraphWidget::saveData() {}
void GraphWidget::loadData() {}

void GraphWidget::onKesStateChanged(int state)
{
    m_state = state;
}

void GraphWidget::onKesConnectionFailed() {}
void GraphWidget::onUpdateCompleted(int, uchar, ushort, QByteArray, uchar, qlonglong) {}
void GraphWidget::onGraphReadCompleted(int, uchar, ushort, ushort, QByteArray, uchar, qlonglong) {}
void GraphWidget::onRefreshed(kes::DeviceInfo *, uchar, qint64) {}

void GraphWidget::closeEvent(QCloseEvent *event)
{
    // The window lives until the main window goes; closing it only hides it.
    hide();
    event->ignore();
    if (m_running)
        on_startButton_clicked();
}
