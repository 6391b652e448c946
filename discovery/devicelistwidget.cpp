#include "discovery/devicelistwidget.h"

DeviceListWidget::DeviceListWidget(const kes::ModelRegistry *registry,
                                   QList<kes::DeviceInfo *> *devices, QWidget *parent)
    : QTreeWidget(parent)
    , m_registry(registry)
    , m_devices(devices)
{
    setObjectName(QStringLiteral("deviceListWidget"));
    setHeaderHidden(true);
    setColumnCount(1);
}

bool DeviceListWidget::selectFirstDevice()
{
    QTreeWidgetItem *port = topLevelItem(0);
    QTreeWidgetItem *baud = port ? port->child(0) : nullptr;
    QTreeWidgetItem *model = baud ? baud->child(0) : nullptr;
    QTreeWidgetItem *device = model ? model->child(0) : nullptr;
    if (!device)
        return false;
    clearSelection();
    setCurrentItem(device);
    device->setSelected(true);
    return true;
}

void DeviceListWidget::sortAndExpand()
{
    sortItems(0, Qt::AscendingOrder);
    expandAll();
}

// Found devices are listed by the device tree's own build-out; until then the tree stays empty
// and the records stay with the scan.
void DeviceListWidget::onDeviceFound(kes::DeviceInfo) {}
void DeviceListWidget::onVantrelFound(kes::DeviceInfo) {}

void DeviceListWidget::updateDevice(kes::DeviceInfo *)
{
    // Rows are placed by the device tree's own build-out; nothing to move yet.
    sortAndExpand();
}

void DeviceListWidget::clear()
{
    QTreeWidget::clear();
}
