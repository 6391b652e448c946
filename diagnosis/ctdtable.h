#pragma once

#include "devmodel/deviceinfo.h"
#include "devmodel/modelinfo.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QStringList>

// What the control-table file viewer does with a file's object, without any widget: which
// model it belongs to, the values it gives the model's items, and the CSV lines of the loaded
// values. GUI thread only: the values live in the items of the viewer's own registry.
namespace kes {

// A member's value: an integral number within the signed 32-bit range, anything else 0.
qint32 ctdMemberValue(const QJsonValue &value);

// The object's "Model Number" when it has one, else previous.
quint16 ctdModelNumber(const QJsonObject &object, quint16 previous);

// Gives every item the object names its member's value, in ascending order of name, and
// rewrites the item's row of the device's table; members naming no item are passed over.
void fillFromCtdObject(const QJsonObject &object, ModelInfo *model, DeviceInfo *device);

// One line "address,name,value" per item, those outside categories first, then category by
// category, each in description order.
QStringList ctdCsvLines(const ModelInfo &model);

} // namespace kes
