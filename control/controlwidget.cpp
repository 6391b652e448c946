#include "control/controlwidget.h"

#include "connection/deviceconnection.h"
#include "control/tablewidget.h"
#include "devmodel/deviceinfo.h"
#include "devmodel/itemnames.h"
#include "devmodel/tableitemmodel.h"

#include <QVBoxLayout>

ControlWidget::ControlWidget(const kes::ModelRegistry *registry, kes::ControlOption *control,
                             kes::GroupOption *group, int writeInterval, QWidget *parent)
    : QWidget(parent)
    , m_registry(registry)
    , m_control(control)
    , m_group(group)
    , m_writeInterval(writeInterval)
{
    setObjectName(QStringLiteral("controlWidget"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_table = new TableWidget(control, group, writeInterval, this);
    layout->addWidget(m_table);
    connect(m_table, &TableWidget::writeData, this, &ControlWidget::onWriteData);
    connect(m_table, &TableWidget::changeId, this, &ControlWidget::changeId);
    connect(m_table, &TableWidget::changeBaudrate, this, &ControlWidget::changeBaudrate);
    connect(m_table, &TableWidget::changeProtocolVersion, this,
            &ControlWidget::changeProtocolVersion);
    connect(m_table, &TableWidget::changeProtocolType, this, &ControlWidget::changeProtocolType);
    connect(m_table, &TableWidget::vantrel_changeBaudrate, this,
            &ControlWidget::vantrel_changeBaudrate);
    connect(m_table, &TableWidget::vantrel_changePort, this, &ControlWidget::vantrel_changePort);
    connect(this, &ControlWidget::idChanged, m_table, &TableWidget::idChanged);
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
    if (device) {
        device->firstUpdate = true;
        device->connected = m_connection && m_connection->isConnected();
    }
    m_table->setDevice(model, device);
}

void ControlWidget::clearDevice()
{
    m_model = nullptr;
    m_device = nullptr;
    m_table->clearDevice();
}

void ControlWidget::updateView()
{
    m_table->updateView();
}

void ControlWidget::updateEnabled()
{
    m_table->updateEnabled();
}

void ControlWidget::updateRowColors()
{
    m_table->updateRowColors();
}

void ControlWidget::groupItems()
{
    m_table->groupItems();
}

void ControlWidget::ungroupItems()
{
    m_table->ungroupItems();
}

void ControlWidget::onWriteData(const kes::Item *item, int value)
{
    if (!item || !m_device || m_device->id < 0)
        return;
    const uchar id = uchar(m_device->id);
    const QString &version = m_device->protocolVersion;
    switch (item->length) {
    case 1:
        emit write1Byte(id, item->address, uchar(value), version, item->system != 0);
        break;
    case 2:
        emit write2Byte(id, item->address, ushort(value), version, item->system != 0);
        break;
    case 4:
        emit write4Byte(id, item->address, uint(value), version, item->system != 0);
        break;
    default:
        break;
    }
}

void ControlWidget::followLockItems()
{
    auto isSet = [this](const QString &name) {
        const kes::Item *item = m_model->itemsByName.value(name);
        return item && item->value != 0;
    };
    const bool torque = isSet(kes::itemTorqueEnable);
    const bool mate = isSet(kes::itemMateTorqueEnable);
    const bool lock = isSet(kes::itemLock);
    if (torque != m_device->torqueEnable || m_device->firstUpdate)
        m_table->onTorqueChanged(torque);
    if (mate != m_device->mateTorqueEnable || m_device->firstUpdate)
        m_table->onMateTorqueChanged(mate);
    if (lock != m_device->lock || m_device->firstUpdate)
        m_table->onLockChanged(lock);
}

kes::Item *ControlWidget::takeWrite(int result, uchar id, ushort address, qint32 value)
{
    if (result != 0 || !m_device || !m_model || m_device->id != int(id))
        return nullptr;
    kes::Item *item = m_model->itemsByAddress.value(address);
    if (!item)
        return nullptr;
    item->value = value;
    kes::updateItemCells(item, m_device, m_model);
    return item;
}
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

void ControlWidget::onStateChanged(int state)
{
    if (m_device)
        m_device->connected = state == 1;
    m_table->updateEnabled();
}
void ControlWidget::onKesConnectionFailed() {}
void ControlWidget::onUpdateCompleted(int, uchar, ushort, QByteArray, uchar, qlonglong) {}
void ControlWidget::onGraphReadCompleted(int, uchar, ushort, ushort, QByteArray, uchar, qlonglong)
{
}
void ControlWidget::onWrite1ByteCompleted(int result, uchar id, ushort address, uchar value, uchar)
{
    if (kes::Item *item = takeWrite(result, id, address, value))
        m_table->onWriteCompleted1(address, item);
}

void ControlWidget::onWrite2ByteCompleted(int result, uchar id, ushort address, ushort value, uchar)
{
    if (kes::Item *item = takeWrite(result, id, address, value))
        m_table->onWriteCompleted2(address, item);
}

void ControlWidget::onWrite4ByteCompleted(int result, uchar id, ushort address, uint value, uchar)
{
    if (kes::Item *item = takeWrite(result, id, address, qint32(value)))
        m_table->onWriteCompleted4(address, item);
}

void ControlWidget::onRefreshed(kes::DeviceInfo *device, uchar, qint64)
{
    if (!device || device != m_device || !m_model)
        return;
    followLockItems();
    if (device->firstUpdate) {
        device->firstUpdate = false;
        m_table->restoreSelection();
    }
    m_table->refresh();
}
