#include "devmodel/itemvalue.h"

namespace kes {

bool isSigned(const Item *, const ModelInfo *)
{
    return false;
}
void toSigned(Item *, const ModelInfo *) {}
Item *indirectTarget(Item *dataItem, const ModelInfo *)
{
    return dataItem;
}
qint32 indirectValue(const Item *, const Item *, const ModelInfo *)
{
    return 0;
}
QString scaledValueText(const Item *, qint32)
{
    return {};
}
double currentScale(const Item *, const ModelInfo *)
{
    return 1.0;
}
QString currentUnit(const Item *, const ModelInfo *)
{
    return {};
}
qint32 currentMinimum(const Item *, const ModelInfo *)
{
    return 0;
}
qint32 currentMaximum(const Item *, const ModelInfo *)
{
    return 0;
}

} // namespace kes
