#pragma once

#include "devmodel/deviceinfo.h"
#include "devmodel/devicestore.h"

#include <QItemSelection>
#include <QStandardItemModel>
#include <QWidget>

class QTreeView;

// The tree of found devices beside the control panel: the view of the device store, which
// owns the records and files their rows. The tree shows them, keeps the selection and
// reports the chosen device. GUI thread only.
class DeviceListWidget : public QWidget
{
    Q_OBJECT

public:
    // data roles of the rows, as the store sets them
    static constexpr int ModelNumberRole = DeviceStore::ModelNumberRole;
    static constexpr int GroupRole = DeviceStore::GroupRole;
    static constexpr int ModbusGroupRole = DeviceStore::ModbusGroupRole;
    static constexpr int SortRole = DeviceStore::SortRole;
    static constexpr int DeviceRole = DeviceStore::DeviceRole;

    explicit DeviceListWidget(DeviceStore *store, QWidget *parent = nullptr);

    // tree operations
    // Selects the first device of the first model, baud-rate and port rows; false when one of
    // those levels is empty.
    bool selectFirstDevice();
    void sortDevices();
    void sortAndExpand();

    DeviceStore *store() const { return m_store; }
    QTreeView *treeView() const { return m_view; }
    QStandardItemModel *itemModel() const;

public slots:
    // found devices and re-filed records
    void onDeviceFound(kes::DeviceInfo device_info);
    void onVantrelFound(kes::DeviceInfo device_info);
    void updateDevice(kes::DeviceInfo *device_info);
    // Removes every row and record.
    void clear();

signals:
    void deviceSelectionChanged(ushort model_number, kes::DeviceInfo *device_info);

protected:
    void changeEvent(QEvent *event) override;

private slots:
    void onDeviceSelectionChanged(const QItemSelection &selected, const QItemSelection &deselected);

private:
    void selectRow(const QModelIndex &index);

    DeviceStore *m_store;
    QTreeView *m_view = nullptr;
};
