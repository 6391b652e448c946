#pragma once

#include "devmodel/modelinfo.h"

#include <QString>

// Rules that turn a raw item value into a signed number, a text, a unit or a limit. The value of
// "item N" is the value of the model's item at address N, so the rules follow the device live.
// GUI thread only; nothing is changed except by toSigned.
namespace kes {

// sign handling
bool isSigned(const Item *item, const ModelInfo *model);
void toSigned(Item *item, const ModelInfo *model); // rewrites item->value when signed

// indirect items: the item a data item mirrors (the data item itself when the addresses do
// not cover the whole target), and the target's value read through the data items
Item *indirectTarget(Item *dataItem, const ModelInfo *model);
qint32 indirectValue(const Item *dataItem, const Item *target, const ModelInfo *model);

// value text, unit and scale
// The value times scale, where a value at or above a non-zero direction is a negative
// magnitude; the one number behind both the value text and the Actual cell.
double scaledValue(const Item *item, double scale);
QString scaledValueText(const Item *item, qint32 decimals);
double currentScale(const Item *item, const ModelInfo *model);
QString currentUnit(const Item *item, const ModelInfo *model);

// limits chosen by MinMaxCondition
qint32 currentMinimum(const Item *item, const ModelInfo *model);
qint32 currentMaximum(const Item *item, const ModelInfo *model);

} // namespace kes
