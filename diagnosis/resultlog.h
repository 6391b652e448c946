#pragma once

#include "devmodel/deviceinfo.h"
#include "devmodel/modelinfo.h"

#include <QByteArray>
#include <QVector>

// What the result viewer shows of a self-diagnosis result file, without any widget: the
// control table from the dump block and the log as a table of one row per sampling cycle and
// one column per control-table item inside the log window. GUI thread only: the items'
// current values are used as the scratch space the sign rules read.
namespace kes {

struct ResultLog
{
    QVector<Item *> columns;
    QVector<QVector<qint32>> rows; // one value per column, signed by the item's rule
};

// Fills the device's control-table cells from the dump block taken as the control table from
// address 0, item by item in description order. Bytes the block lacks read 0.
void fillFromDump(const QByteArray &dump, ModelInfo *model, DeviceInfo *device);

// The items of the model whose address lies in [address, address + length), in description
// order.
QVector<Item *> logColumns(const ModelInfo &model, quint16 address, quint16 length);

// A real run samples some tens of thousands of records; the viewer builds one table cell per
// value, so a log is shown up to this many rows and this many cells, from its start.
constexpr int maxResultLogRows = 100000;
constexpr int maxResultLogCells = 2000000;

// Cuts the log into records of length bytes and reads each column's value from every record.
// An incomplete last record is dropped, and a length of 0 gives no rows. Records past the
// limits above are left out.
ResultLog readResultLog(const QByteArray &log, quint16 address, quint16 length, ModelInfo *model);

} // namespace kes
