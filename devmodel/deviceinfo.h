#pragma once

#include "devmodel/constants.h"
#include "devmodel/modelinfo.h"

#include <QColor>
#include <QMap>
#include <QMetaType>
#include <QString>
#include <QVector>

#include <array>

class QStandardItem;
class QStandardItemModel;

namespace kes {

// One found device, or a group of devices of one model: how to reach it, what it is, its
// control-table item model and its live state. The scan fills the reachability and identity
// fields and sends the record by value; the device tree makes one heap record per row from it
// (completing it from the registry), which the main window's device list holds and deletes.
// Copies share the pointers (model, tree row, item model and cells): the item model and the
// tree row belong to the device tree, the model to the registry. Copies that travel to other
// threads must not touch them.
struct DeviceInfo
{
    // reachability and identity, filled by the scan
    qint32 connectionType = 0; // 0 serial port, 1 TCP to the Ethernet bridge, 2 Modbus RTU
    QString portName;
    qint32 baudRate = 0;
    QString ipAddress; // bridge address for TCP
    quint16 tcpPort = 0;
    qint32 bridgeModelNumber = 0; // controller board answering at ID 200 on the port, or 0
    qint32 id = -1;
    quint16 modelNumber = 0;
    quint8 firmwareVersion = 0;
    Protocol protocolVersion = Protocol::Unknown;
    qint32 reserved = -1; // the mate ID a group write has read from the device, -1 for none

    // completed from the model registry and the model
    quint8 baudInit = 0;     // Init of "Baud Rate (Bus)"
    quint16 baudAddress = 0; // address of "Baud Rate (Bus)"
    QString modelName;       // "Unknown" without description; " (M)" added for Modbus rows
    quint8 latestFirmware = 0;
    QString firmwarePath;
    quint16 tableSize = 0;
    quint16 protocolTypeAddress = 0;       // "Protocol Type" that cannot select Modbus
    quint16 modbusProtocolTypeAddress = 0; // "Protocol Type" whose range includes 10
    QString deviceType;
    bool multiturnClear = false;
    const ModelInfo *model = nullptr;

    std::array<qint32, 8> errorCounts{}; // per entry of the protocol's error-name list
    // A model row of the tree: a group of devices whose id, protocol and connection type
    // are copied from its first member each time it is selected.
    bool isGroup = false;
    QStandardItem *treeItem = nullptr;

    // the control-table item model and its cells, keyed by item address
    QStandardItemModel *tableModel = nullptr;
    QMap<quint16, QStandardItem *> decimalCells;
    QMap<quint16, QStandardItem *> hexCells;
    QMap<quint16, QStandardItem *> actualCells;
    QMap<quint16, QStandardItem *> addressCells;

    // live state, rewritten from each refresh
    bool connected = false;
    bool torqueEnable = false;
    bool mateTorqueEnable = false;
    bool lock = false;
    // The next decoded refresh derives and announces the whole device state: true until the
    // first refresh has been shown, and set again whenever the panel shows the device.
    bool firstUpdate = true;
    QString modeName;
    QColor ledColor;
    bool led = false;
    qint32 ledRed = 0;
    qint32 ledGreen = 0;
    qint32 ledBlue = 0;
    qint32 shutdown = 0;
    qint32 hybridSave = 0;
    qint32 gearRatioNumerator = 1;
    qint32 gearRatioDenominator = 1;
    qint32 driveMode = 0;
    qint32 startupConfiguration = 0;
    qint32 returnDelayTime = 0;
    qint32 baudRateValue = 0; // the register code, not the bit rate
    qint32 protocolTypeValue = 0;
};

// One graphed item.
struct GraphReadData
{
    Item *item = nullptr;
    QColor color;
    qint32 yAxis = 0;
    double scale = 1.0;
    qint32 offset = 0;
    bool flag = true;
    qint32 id = -1;
    QString modelName;
    quint16 modelNumber = 0;
    QString itemName;
};
using GraphReadDatas = QVector<GraphReadData>;

// One motor of the motor catalogue.
struct MotorItem
{
    QString manufacturer;
    QString model;
    QString type = QStringLiteral("None"); // "DC" or "BLDC" in the catalogue
    qint32 maxSpeed = 0;
    qint32 ratedCurrent = 0;
    qint32 inductance = 0;
    qint32 resistance = 0;
    qint32 inertia = 0;
    qint32 torqueConstant = 0;
    qint32 polePair = 0;
};

// Completes a record the scan made from the registry: the baud-rate and protocol-type item
// facts, the model name ("Unknown" and table size 0 when the registry has no description of
// the model number), the model pointer, and zeroed error counts.
void completeFromRegistry(DeviceInfo &device, const ModelRegistry &registry);

// Field-by-field comparison; pointer fields compare by address.
bool operator==(const DeviceInfo &a, const DeviceInfo &b);
bool operator==(const GraphReadData &a, const GraphReadData &b);
bool operator==(const MotorItem &a, const MotorItem &b);

} // namespace kes

Q_DECLARE_METATYPE(kes::DeviceInfo)
Q_DECLARE_METATYPE(kes::DeviceInfo *)
Q_DECLARE_METATYPE(kes::MotorItem)
Q_DECLARE_METATYPE(kes::MotorItem *)
Q_DECLARE_METATYPE(kes::GraphReadDatas)
