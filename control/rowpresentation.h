#pragma once

#include "devmodel/deviceinfo.h"
#include "devmodel/modelinfo.h"

#include <QBrush>

// How the shown device's table rows look: the Address column (a plain address, or a Modbus
// holding-register number) and the shade of value cells that cannot be refreshed or written.
// Both also set the access of the few items whose writability depends on the device, which
// the editor choice reads afterwards. GUI thread only.
namespace kes {

// shades of the three value cells of an item
QBrush greyRowBrush();
QBrush darkRowBrush();

// Address texts, protocol- and firmware-dependent shades and access of the items.
void updateRowColors(DeviceInfo *device, const ModelInfo *model);
// EEPROM rows greyed while torque, mate torque or lock keeps them from being written.
void shadeLockedRows(DeviceInfo *device, const ModelInfo *model);

// "40006", "40006 (Hi)", "40006 (Lo)": the holding register that carries the item.
QString modbusRegisterText(const Item *item);

} // namespace kes
