#include "control/controlwidget.h"

#include "connection/deviceconnection.h"

ControlWidget::ControlWidget(const kes::ModelRegistry *registry, kes::ControlOption *control,
                             kes::GroupOption *group, int writeInterval, QWidget *parent)
    : QWidget(parent)
    , m_registry(registry)
    , m_control(control)
    , m_group(group)
    , m_writeInterval(writeInterval)
{
    setObjectName(QStringLiteral("controlWidget"));
}

void ControlWidget::setConnection(DeviceConnection *connection)
{
    if (m_connection)
        disconnect(m_connection, nullptr, this, nullptr);
    m_connection = connection;
    if (!connection)
        return;
    connect(connection, &DeviceConnection::graphReadCompleted, this,
            &ControlWidget::onGraphReadCompleted);
    connect(connection, &DeviceConnection::updateCompleted, this,
            &ControlWidget::onUpdateCompleted);
    connect(connection, &DeviceConnection::refreshed, this, &ControlWidget::onRefreshed);
    connect(connection, &DeviceConnection::stateChanged, this, &ControlWidget::onStateChanged);
    connect(connection, &DeviceConnection::connectFailed, this,
            &ControlWidget::onKesConnectionFailed);
    connect(connection, &DeviceConnection::write1ByteCompleted, this,
            &ControlWidget::onWrite1ByteCompleted);
    connect(connection, &DeviceConnection::write2ByteCompleted, this,
            &ControlWidget::onWrite2ByteCompleted);
    connect(connection, &DeviceConnection::write4ByteCompleted, this,
            &ControlWidget::onWrite4ByteCompleted);
}

void ControlWidget::setDevice(kes::ModelInfo *model, kes::DeviceInfo *device)
{
    m_model = model;
    m_device = device;
}

void ControlWidget::clearDevice()
{
    m_model = nullptr;
    m_device = nullptr;
}

void ControlWidget::updateView() {}
void ControlWidget::updateEnabled() {}
void ControlWidget::updateRowColors() {}
void ControlWidget::groupItems() {}
void ControlWidget::ungroupItems() {}
void ControlWidget::setErrorCodeItem(const kes::Item *) {}
void ControlWidget::showErrorCode(const kes::Item *) {}
void ControlWidget::setErrorStatusItem(const kes::Item *) {}
void ControlWidget::showErrorStatus(const kes::Item *) {}

void ControlWidget::setLanguage(const QString &language)
{
    m_language = language;
}

void ControlWidget::setNews(const kes::NewsItem &news)
{
    m_news = news;
}

void ControlWidget::setTutorials(const kes::TutorialList &tutorials)
{
    m_tutorials = tutorials;
}

void ControlWidget::onStateChanged(int) {}
void ControlWidget::onKesConnectionFailed() {}
void ControlWidget::onUpdateCompleted(int, uchar, ushort, QByteArray, uchar, qlonglong) {}
void ControlWidget::onGraphReadCompleted(int, uchar, ushort, ushort, QByteArray, uchar, qlonglong)
{
}
void ControlWidget::onWrite1ByteCompleted(int, uchar, ushort, uchar, uchar) {}
void ControlWidget::onWrite2ByteCompleted(int, uchar, ushort, ushort, uchar) {}
void ControlWidget::onWrite4ByteCompleted(int, uchar, ushort, uint, uchar) {}
void ControlWidget::onRefreshed(kes::DeviceInfo *, uchar, qint64) {}
