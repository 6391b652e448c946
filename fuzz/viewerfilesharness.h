#pragma once

// The bodies of the two viewer file fuzz targets, shared with the regression test that replays
// kept inputs. Both read against the shipped descriptions; a file whose model has no
// description is read against the description at (model number mod count), so that most
// inputs reach the table fill. Every input starts from item values of 0, so a kept input
// replays the same way.
#include "devmodel/modelregistry.h"
#include "devmodel/tableitemmodel.h"
#include "diagnosis/ctdcipher.h"
#include "diagnosis/ctdfile.h"
#include "diagnosis/ctdtable.h"
#include "diagnosis/diagnosisresult.h"
#include "diagnosis/resultlog.h"

#include <QStandardItemModel>

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace viewerfuzz {

inline kes::ModelRegistry &registry()
{
    static kes::ModelRegistry models = [] {
        kes::ModelRegistry r;
        QStringList names;
        kes::loadDevices(r, QStringLiteral(":/device/xml/"), names, false);
        if (r.isEmpty())
            abort(); // the descriptions are not embedded: nothing would be fuzzed
        return r;
    }();
    return models;
}

inline kes::ModelInfo *modelFor(quint16 number)
{
    kes::ModelRegistry &r = registry();
    const auto found = r.find(number);
    if (found != r.end())
        return &found.value();
    return &(r.begin() + int(number % r.size())).value();
}

inline void resetValues()
{
    for (kes::ModelInfo &model : registry())
        for (kes::Item *item : model.itemStore)
            item->value = 0;
}

// The device record of a viewer with its table, deleted with it.
struct ShownTable
{
    explicit ShownTable(kes::ModelInfo *model) { kes::buildTableModel(&device, model); }
    ~ShownTable() { delete device.tableModel; }
    kes::DeviceInfo device;
};

// A self-diagnosis result file, read as the result viewer reads it.
inline int fuzzDat(const uint8_t *data, size_t size)
{
    resetValues();
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    kes::DiagnosisResult result;
    if (!kes::decodeDiagnosisResult(bytes, &result))
        return 0;
    if (result.dump.size() > result.limits.dumpLength)
        abort();
    kes::ModelInfo *model = modelFor(result.modelNumber);
    ShownTable shown(model);
    kes::fillFromDump(result.dump, model, &shown.device);
    const quint16 address = result.limits.logAddress;
    const quint16 length = result.limits.logLength;
    const kes::ResultLog log = kes::readResultLog(result.log, address, length, model);
    const int rows = length == 0 ? 0 : result.log.size() / length;
    if (log.rows.size() != rows)
        abort();
    for (const QVector<qint32> &row : log.rows)
        if (row.size() != log.columns.size())
            abort();
    for (const kes::Item *item : log.columns)
        if (item->address < address || int(item->address) >= int(address) + int(length))
            abort();
    return 0;
}

// A control-table file, read as the table viewer reads it. An input whose first byte is odd
// is taken as the payload of a file (enciphered here, so the object reader is reached without
// the fuzzer having to forge a CRC); any other input is taken as the whole file.
inline int fuzzCtd(const uint8_t *data, size_t size)
{
    resetValues();
    QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    if (!bytes.isEmpty() && (bytes.at(0) & 1)) {
        CtdCipher cipher(kes::ctdFileKey());
        bytes = kes::ctdHeader + cipher.encrypt(bytes.mid(1));
    }
    QJsonObject object;
    if (!kes::decodeCtdFile(bytes, &object))
        return 0;
    kes::ModelInfo *model = modelFor(kes::ctdModelNumber(object, 0));
    ShownTable shown(model);
    kes::fillFromCtdObject(object, model, &shown.device);
    int items = model->items.size();
    for (const kes::Category &category : qAsConst(model->categories))
        items += category.items.size();
    if (kes::ctdCsvLines(*model).size() != items)
        abort();
    return 0;
}

} // namespace viewerfuzz
