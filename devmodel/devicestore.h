#pragma once

#include "devmodel/deviceinfo.h"
#include "devmodel/modelinfo.h"

#include <QList>
#include <QObject>

#include <functional>
#include <memory>
#include <vector>

class QStandardItem;
class QStandardItemModel;

// The found devices: the store owns one record per listed device and per group (a model row:
// the devices of one model on one port and baud rate) and files them in the tree model that
// the device tree shows: port rows, baud-rate rows, model rows and device rows; an Ethernet
// bridge is a top row of its own with its devices below it. Every row below a port carries
// its record under DeviceRole. Everything that walks the records asks the store. GUI thread
// only.
class DeviceStore : public QObject
{
    Q_OBJECT

public:
    // data roles of the rows (every row is one item in column 0)
    static constexpr int ModelNumberRole = Qt::UserRole + 1; // unset on port and baud rows
    static constexpr int GroupRole = Qt::UserRole + 2;       // 1 on model rows
    static constexpr int ModbusGroupRole = Qt::UserRole + 3; // 1 on Modbus model rows
    static constexpr int SortRole = Qt::UserRole + 4;        // integer sort key
    static constexpr int DeviceRole = Qt::UserRole + 5;      // the row's kes::DeviceInfo*

    explicit DeviceStore(const kes::ModelRegistry *registry, QObject *parent = nullptr);
    ~DeviceStore() override;

    // filing: each returns the new device record, or none when the device cannot be listed
    kes::DeviceInfo *addFound(const kes::DeviceInfo &found);
    kes::DeviceInfo *addBridge(const kes::DeviceInfo &found);
    // Moves a record's row under the baud-rate and model rows its fields now name and drops
    // the rows left empty; rewrites its text. False for a record that has no port row above.
    bool refile(kes::DeviceInfo *record);
    void rewriteText(kes::DeviceInfo *record);
    void sort();
    // Drops every row and record.
    void clear();

    // queries
    QStandardItemModel *treeModel() const { return m_tree; }
    QList<kes::DeviceInfo *> records() const;
    static kes::DeviceInfo *recordOf(const QStandardItem *row);
    static QStandardItem *childWithSortKey(const QStandardItem *parent, int key);
    // The first device of the first model, baud-rate and port rows.
    QStandardItem *firstDeviceRow() const;
    // the member records of a group, in the order of its rows
    static QList<kes::DeviceInfo *> membersOf(const kes::DeviceInfo *group);
    static kes::DeviceInfo *memberWithId(const kes::DeviceInfo *group, int id);
    // The group record of a device's model row; it stands for its first member.
    static kes::DeviceInfo *groupOf(const kes::DeviceInfo *member);
    static void standForFirstMember(kes::DeviceInfo *group);
    // The device of the same port and bus rate whose ID is `id` (a device's mate is listed
    // under the same baud-rate row).
    static kes::DeviceInfo *mateOf(const kes::DeviceInfo *device, int id);
    // Another device with the same ID listed under the device's port at the given rate.
    static bool sameIdListed(const kes::DeviceInfo *device, int baudRate);
    // Calls f for the record of every row below `row`, at any depth.
    static void forEachRecordBelow(const QStandardItem *row,
                                   const std::function<void(kes::DeviceInfo *)> &f);

    // what the tree shows of a record
    void setId(kes::DeviceInfo *record, int id);
    void setBridgeAddress(kes::DeviceInfo *bridge, const QString &ip, quint16 port);
    static void setProtocolIcon(kes::DeviceInfo *record, kes::Protocol version);
    // Column titles of every record's item model in the language now installed.
    void retranslate();

signals:
    // The records are about to go (clear): whoever points at them lets go.
    void aboutToClear();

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

    kes::DeviceInfo *addUnder(QStandardItem *top, const kes::DeviceInfo &d);
    QStandardItem *baudRow(QStandardItem *top, int baudRate);
    QStandardItem *modelRow(QStandardItem *baud, const kes::DeviceInfo &d);
    kes::DeviceInfo *appendDeviceRow(QStandardItem *modelRow, const kes::DeviceInfo &d);
    kes::DeviceInfo *newRecord(const kes::DeviceInfo &d, const ModelFacts &facts,
                               QStandardItem *row, bool group);
    kes::DeviceInfo *keep(std::unique_ptr<kes::DeviceInfo> record);
    void removeEmptyRows(QStandardItem *port);
    void moveGroupRecord(QStandardItem *from, QStandardItem *to);

    const kes::ModelRegistry *m_registry;
    QStandardItemModel *m_tree;
    std::vector<std::unique_ptr<kes::DeviceInfo>> m_records;
};
