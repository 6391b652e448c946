#pragma once

#include "devmodel/deviceinfo.h"
#include "devmodel/modelinfo.h"

#include <QItemSelection>
#include <QList>
#include <QStandardItemModel>
#include <QWidget>

class QTreeView;

// The tree of found devices beside the control panel: port rows, baud-rate rows, model rows
// (one group of devices of one model on one port and baud rate) and device rows. Every row
// below a port carries a heap record that the tree makes and appends to the main window's
// device list; the main window deletes those records when it clears the tree. The model
// registry is only read. GUI thread only.
class DeviceListWidget : public QWidget
{
    Q_OBJECT

public:
    // data roles of the rows (every row is one item in column 0)
    static constexpr int ModelNumberRole = Qt::UserRole + 1; // unset on port and baud rows
    static constexpr int GroupRole = Qt::UserRole + 2;       // 1 on model rows
    static constexpr int ModbusGroupRole = Qt::UserRole + 3; // 1 on Modbus model rows
    static constexpr int SortRole = Qt::UserRole + 4;        // integer sort key
    static constexpr int DeviceRole = Qt::UserRole + 5;      // the row's kes::DeviceInfo*

    DeviceListWidget(const kes::ModelRegistry *registry, QList<kes::DeviceInfo *> *devices,
                     QWidget *parent = nullptr);

    // tree operations
    // Selects the first device of the first model, baud-rate and port rows; false when one of
    // those levels is empty.
    bool selectFirstDevice();
    void sortDevices();
    void sortAndExpand();

    QTreeView *treeView() const { return m_view; }
    QStandardItemModel *itemModel() const { return m_model; }

public slots:
    // found devices and re-filed records
    void onDeviceFound(kes::DeviceInfo device_info);
    void onVantrelFound(kes::DeviceInfo device_info);
    void updateDevice(kes::DeviceInfo *device_info);
    // Removes every row. The records stay with the device list's owner, which deletes them;
    // their control-table item models go with the rows.
    void clear();

signals:
    void deviceSelectionChanged(ushort model_number, kes::DeviceInfo *device_info);

protected:
    void changeEvent(QEvent *event) override;

private slots:
    void onDeviceSelectionChanged(const QItemSelection &selected, const QItemSelection &deselected);

private:
    // What the registry says about a model number, for a row and its record.
    struct ModelFacts
    {
        QString name;
        const kes::ModelInfo *model = nullptr;
        quint16 tableSize = 0;
        quint8 baudInit = 0;
        quint16 baudAddress = 0;
        quint16 protocolTypeAddress = 0;
        quint16 modbusProtocolTypeAddress = 0;
    };
    const kes::ModelInfo *findModel(quint16 modelNumber) const;
    // false when the model cannot be listed (no "Baud Rate (Bus)" item)
    bool modelFacts(const kes::DeviceInfo &d, ModelFacts &facts) const;

    void addUnder(QStandardItem *top, const kes::DeviceInfo &d);
    QStandardItem *baudRow(QStandardItem *top, int baudRate);
    QStandardItem *modelRow(QStandardItem *baud, const kes::DeviceInfo &d);
    void appendDeviceRow(QStandardItem *modelRow, const kes::DeviceInfo &d);
    kes::DeviceInfo *newRecord(const kes::DeviceInfo &d, const ModelFacts &facts,
                               QStandardItem *row, bool group);
    void setDeviceText(QStandardItem *row, const kes::DeviceInfo &d);
    void selectRow(const QModelIndex &index);
    void moveGroupRecord(QStandardItem *from, QStandardItem *to);
    void removeEmptyRows(QStandardItem *port, const QModelIndex &moved, bool wasSelected);

    const kes::ModelRegistry *m_registry;
    QList<kes::DeviceInfo *> *m_devices;
    QStandardItemModel *m_model = nullptr;
    QTreeView *m_view = nullptr;
};
