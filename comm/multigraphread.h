#pragma once

#include <QByteArray>
#include <QMap>
#include <QMetaType>
#include <QVector>

namespace kes {

// One device of a multi-device graph read: the block to read from it.
struct MultiGraphReadParam
{
    quint8 id = 0;
    quint16 address = 0;
    quint16 reserved = 0; // spare word, not used by the read
    quint16 length = 0;
};

// Keyed by device ID, so the bulk read asks the devices in ascending ID order.
using MultiGraphReadParams = QMap<int, MultiGraphReadParam>;

// What one device answered to a multi-device graph read.
struct MultiGraphReadResult
{
    quint8 id = 0;
    quint16 address = 0;
    quint16 length = 0;
    QByteArray data;
    quint8 error = 0;
};

using MultiGraphReadResults = QVector<MultiGraphReadResult>;

} // namespace kes

Q_DECLARE_METATYPE(kes::MultiGraphReadParam)
Q_DECLARE_METATYPE(kes::MultiGraphReadResult)
