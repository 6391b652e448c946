/*
 * Fills a device record's model-derived fields from a model registry keyed by model number, and
 * gives field-by-field equality for device, graph and motor records. completeFromRegistry clears
 * the error counts and then either points the device at its registry model, copying the name,
 * table size, baud item and protocol-type address, or zeroes those fields for an unknown model.
 * DeviceInfo equality compares two tuples of references built by identity and tableAndState.
 */
#include "devmodel/deviceinfo.h"

#include "devmodel/constants.h"

#include <tuple>

namespace kes {

namespace {

// Fields 1 to 21 of the record, in declaration order.
auto identity(const DeviceInfo &d)
{
    // std::tie builds a tuple of references, so no field is copied. A field added to DeviceInfo
    // but left out of both tuples is ignored by operator==.
    return std::tie(d.connectionType, d.portName, d.baudRate, d.ipAddress, d.tcpPort,
                    d.bridgeModelNumber, d.id, d.modelNumber, d.firmwareVersion, d.protocolVersion,
                    d.reserved, d.baudInit, d.baudAddress, d.modelName, d.latestFirmware,
                    d.firmwarePath, d.tableSize, d.protocolTypeAddress, d.modbusProtocolTypeAddress,
                    d.deviceType, d.multiturnClear);
}

// The remaining fields, in declaration order.
auto tableAndState(const DeviceInfo &d)
{
    return std::tie(d.model, d.errorCounts, d.isGroup, d.treeItem, d.tableModel, d.decimalCells,
                    d.hexCells, d.actualCells, d.addressCells, d.connected, d.torqueEnable,
                    d.mateTorqueEnable, d.lock, d.firstUpdate, d.modeName, d.ledColor, d.led,
                    d.ledRed, d.ledGreen, d.ledBlue, d.shutdown, d.hybridSave, d.gearRatioNumerator,
                    d.gearRatioDenominator, d.driveMode, d.startupConfiguration, d.returnDelayTime,
                    d.baudRateValue, d.protocolTypeValue);
}

} // namespace

void completeFromRegistry(DeviceInfo &device, const ModelRegistry &registry)
{
    device.errorCounts.fill(0);
    // device.model will point at the entry stored inside registry, so registry must outlive any
    // use of that pointer.
    const auto found = registry.constFind(device.modelNumber);
    if (found == registry.constEnd()) {
        // Every derived field is reset, so nothing from a model the device had before is left
        // behind.
        device.model = nullptr;
        device.modelName = QStringLiteral("Unknown");
        device.tableSize = 0;
        device.baudInit = 0;
        device.baudAddress = 0;
        device.protocolTypeAddress = 0;
        device.modbusProtocolTypeAddress = 0;
        return;
    }
    const ModelInfo &model = found.value();
    device.model = &model;
    device.modelName = model.name;
    device.tableSize = model.tableSize;
    const Item *baud = model.itemsByName.value(itemBaudRateBus);
    // When the model has no baud item, both baud fields read 0.
    device.baudInit = baud ? quint8(baud->init) : 0;
    device.baudAddress = baud ? baud->address : 0;
    // Both addresses are cleared first, so at most one of them ends up set.
    device.protocolTypeAddress = 0;
    device.modbusProtocolTypeAddress = 0;
    if (const Item *protocol = model.itemsByName.value(itemProtocolType)) {
        // Min and Max are plain numbers for this item; a text that is not reads as 0.
        const bool offersModbus = protocol->min.toInt() <= kes::modbusProtocolType &&
                                  kes::modbusProtocolType <= protocol->max.toInt();
        (offersModbus ? device.modbusProtocolTypeAddress : device.protocolTypeAddress) =
            protocol->address;
    }
}

bool operator==(const DeviceInfo &a, const DeviceInfo &b)
{
    // && stops after the identity fields when they already differ.
    return identity(a) == identity(b) && tableAndState(a) == tableAndState(b);
}

bool operator==(const GraphReadData &a, const GraphReadData &b)
{
    return std::tie(a.item, a.color, a.yAxis, a.scale, a.offset, a.flag, a.id, a.modelName,
                    a.modelNumber, a.itemName) == std::tie(b.item, b.color, b.yAxis, b.scale,
                                                           b.offset, b.flag, b.id, b.modelName,
                                                           b.modelNumber, b.itemName);
}

bool operator==(const MotorItem &a, const MotorItem &b)
{
    return std::tie(a.manufacturer, a.model, a.type, a.maxSpeed, a.ratedCurrent, a.inductance,
                    a.resistance, a.inertia, a.torqueConstant, a.polePair) ==
           std::tie(b.manufacturer, b.model, b.type, b.maxSpeed, b.ratedCurrent, b.inductance,
                    b.resistance, b.inertia, b.torqueConstant, b.polePair);
}

} // namespace kes
