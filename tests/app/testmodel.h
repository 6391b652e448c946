/*
 * Builds a device model item by item, and a found-device record that points at it, so that tools
 * can be exercised without a model catalogue or a connected device.
 */
#pragma once

// A device model and a found-device record built by hand, for the main window's tools.

#include "devmodel/deviceinfo.h"
#include "devmodel/modelinfo.h"

namespace kestest {

struct TestModel
{
    kes::ModelInfo model;

    // Each item comes from the model's item store and is indexed by name and by address. It goes
    // into the flat item list when category is negative (the default), or else into the category
    // of that index. The category list grows with empty categories until that index exists:
    // category 2 on an empty list appends three.
    kes::Item *add(const QString &name, quint16 address, quint16 length, qint32 value,
                   int category = -1)
    {
        kes::Item *item = model.itemStore.add();
        item->name = name;
        item->address = address;
        item->length = length;
        item->value = value;
        if (category < 0) {
            model.items.append(item);
        } else {
            while (model.categories.size() <= category)
                model.categories.append(kes::Category());
            model.categories[category].items.append(item);
        }
        model.itemsByName.insert(name, item);
        model.itemsByAddress.insert(address, item);
        return item;
    }
};

// The record is on /dev/ttyUSB0 at 57600 bps, ID 1, protocol version 2, firmware 40 with 41 as the
// latest. It keeps the model's address, so the model must outlive the record.
inline kes::DeviceInfo makeDevice(const kes::ModelInfo *model)
{
    kes::DeviceInfo device;
    device.portName = QStringLiteral("/dev/ttyUSB0");
    device.baudRate = 57600;
    device.id = 1;
    device.modelNumber = model->modelNumber;
    device.modelName = model->name;
    device.protocolVersion = kes::Protocol::Version2;
    device.deviceType = model->type;
    device.firmwareVersion = 40;
    device.latestFirmware = 41;
    device.tableSize = 100;
    device.model = model;
    return device;
}

} // namespace kestest
