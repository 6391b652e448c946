#include "diagnosis/resultlog.h"

#include "devmodel/itemvalue.h"
#include "devmodel/tableitemmodel.h"

#include <algorithm>

namespace kes {

namespace {

// The item's value from a record: its bytes at its offset in the record, little endian, with
// the bytes past the record's end read as 0. 1- and 2-byte items are unsigned, 4-byte items a
// 32-bit integer; an item of another length keeps the value it had.
void readRecordValue(const QByteArray &record, int offset, Item *item)
{
    const int length = item->length;
    if (length != 1 && length != 2 && length != 4)
        return;
    quint32 raw = 0;
    for (int i = 0; i < length && offset + i < record.size(); ++i)
        raw |= quint32(quint8(record.at(offset + i))) << (8 * i);
    item->value = qint32(raw);
}

} // namespace

void fillFromDump(const QByteArray &dump, ModelInfo *model, DeviceInfo *device)
{
    if (!model)
        return;
    // A run that never passed its preparation leaves a short or empty dump; whatever it lacks
    // shows as 0 rather than as the values of an earlier file.
    int tableEnd = 0;
    for (const Item *item : model->itemStore)
        tableEnd = qMax(tableEnd, int(item->address) + int(item->length));
    QByteArray table = dump;
    if (table.size() < tableEnd)
        table.append(QByteArray(tableEnd - table.size(), '\0'));
    for (Item *item : model->itemStore)
        setItemValue(table, item, device, model);
}

QVector<Item *> logColumns(const ModelInfo &model, quint16 address, quint16 length)
{
    QVector<Item *> columns;
    const int end = int(address) + int(length);
    for (Item *item : model.itemStore) {
        if (item->address >= address && int(item->address) < end)
            columns.append(item);
    }
    return columns;
}

ResultLog readResultLog(const QByteArray &log, quint16 address, quint16 length, ModelInfo *model)
{
    ResultLog result;
    if (!model)
        return result;
    result.columns = logColumns(*model, address, length);
    if (length == 0)
        return result;
    const int columns = std::max(1, int(result.columns.size()));
    const int count =
        std::min({log.size() / int(length), maxResultLogRows, maxResultLogCells / columns});
    if (count < log.size() / int(length))
        qWarning("Result log cut to its first %d of %d records", count, log.size() / int(length));
    result.rows.reserve(count);
    for (int r = 0; r < count; ++r) {
        const QByteArray record = QByteArray::fromRawData(log.constData() + r * length, length);
        QVector<qint32> values;
        values.reserve(result.columns.size());
        for (Item *item : qAsConst(result.columns)) {
            readRecordValue(record, item->address - address, item);
            toSigned(item, model);
            values.append(item->value);
        }
        result.rows.append(values);
    }
    return result;
}

} // namespace kes
