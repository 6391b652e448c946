#pragma once

#include "devmodel/deviceinfo.h"
#include "devmodel/modelinfo.h"

#include <QByteArray>

// The control-table item model of a found device: five columns ("Address", "Item",
// "Decimal", "Hex", "Actual"), one row per visible item and one row per category with its
// items as children. The device record keeps the model and, per item address, the cells a
// refresh rewrites. GUI thread only.
namespace kes {

// The Address cell's user role + 1 holds the item address, or -1 on a category row.
constexpr int addressRole = 257;

// Creates the device's item model (owned by whoever owns the record) and its cell indexes,
// and copies the model's type, multi-turn clear, latest firmware and image path into the
// record. A group record lists only the items that may be written to a group.
void buildTableModel(DeviceInfo *device, const ModelInfo *model);

// Takes the item's value from a block read from address 0 and rewrites its cells. An item
// whose bytes the block does not hold reads 0; nothing past the block is read.
void setItemValue(const QByteArray &block, Item *item, DeviceInfo *device, const ModelInfo *model);

// Rewrites the Hex, Decimal and Actual cells from the item's raw value, which becomes the
// signed value on the way (call it once per raw value).
void updateItemCells(Item *item, DeviceInfo *device, const ModelInfo *model);
// Rewrites the Actual cell only.
void updateActualCell(Item *item, DeviceInfo *device, const ModelInfo *model);

} // namespace kes
