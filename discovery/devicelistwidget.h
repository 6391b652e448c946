#pragma once

#include "devmodel/deviceinfo.h"
#include "devmodel/modelinfo.h"

#include <QList>
#include <QTreeWidget>

// The found-device tree beside the control panel: port rows, baud-rate rows, model rows and
// device rows. The main window owns the list of found-device records; the tree keeps a
// pointer to it and to the model registry, which it only reads.
class DeviceListWidget : public QTreeWidget
{
    Q_OBJECT

public:
    // data roles of the rows
    static constexpr int SortRole = Qt::UserRole + 4;
    static constexpr int DeviceRole = Qt::UserRole + 5;

    DeviceListWidget(const kes::ModelRegistry *registry, QList<kes::DeviceInfo *> *devices,
                     QWidget *parent = nullptr);

    // selects the first device under the first port and baud-rate rows; false when none
    bool selectFirstDevice();
    void sortAndExpand();

public slots:
    // a found device, a found Ethernet bridge
    void onDeviceFound(kes::DeviceInfo device_info);
    void onVantrelFound(kes::DeviceInfo device_info);
    void updateDevice(kes::DeviceInfo *device_info);
    // removes every row; the device records stay with their owner
    void clear();

signals:
    void deviceSelectionChanged(ushort model_number, kes::DeviceInfo *device_info);

private:
    const kes::ModelRegistry *m_registry;
    QList<kes::DeviceInfo *> *m_devices;
};
