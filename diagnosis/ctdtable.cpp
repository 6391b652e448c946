#include "diagnosis/ctdtable.h"

#include "devmodel/itemnames.h"
#include "devmodel/tableitemmodel.h"

#include <cmath>
#include <limits>

namespace kes {

qint32 ctdMemberValue(const QJsonValue &value)
{
    if (!value.isDouble())
        return 0;
    const double number = value.toDouble();
    // checked before converting: a double outside the range has no defined integer value
    if (!std::isfinite(number) || number != std::floor(number) ||
        number < double(std::numeric_limits<qint32>::min()) ||
        number > double(std::numeric_limits<qint32>::max()))
        return 0;
    return qint32(number);
}

quint16 ctdModelNumber(const QJsonObject &object, quint16 previous)
{
    const auto member = object.constFind(itemModelNumber);
    if (member == object.constEnd())
        return previous;
    return quint16(ctdMemberValue(*member));
}

void fillFromCtdObject(const QJsonObject &object, ModelInfo *model, DeviceInfo *device)
{
    if (!model)
        return;
    // the object iterates in ascending order of key
    for (auto member = object.constBegin(); member != object.constEnd(); ++member) {
        Item *item = model->itemsByName.value(member.key(), nullptr);
        if (!item)
            continue;
        item->value = ctdMemberValue(member.value());
        updateItemCells(item, device, model);
    }
}

QStringList ctdCsvLines(const ModelInfo &model)
{
    QStringList lines;
    const auto add = [&lines](const Item *item) {
        // one pass, so a "%" in a name stays as it is
        lines.append(
            QStringLiteral("%1,%2,%3")
                .arg(QString::number(item->address), item->name, QString::number(item->value)));
    };
    for (const Item *item : model.items)
        add(item);
    for (const Category &category : model.categories) {
        for (const Item *item : category.items)
            add(item);
    }
    return lines;
}

} // namespace kes
