#pragma once

#include <QByteArray>
#include <QMetaType>
#include <QVector>

namespace kes {

// One entry of an instruction packet the packet monitor followed.
struct MonitorRequest
{
    int id = 0;
    int address = 0;
    int length = 0;
    QByteArray data; // the written bytes; empty for reads
};

bool operator==(const MonitorRequest &a, const MonitorRequest &b);

// What the packet monitor knows after a packet: the last instruction it recognised, its
// entries, and the last value of each of the first eleven watched items.
struct MonitorData
{
    static constexpr int valueSlots = 11;

    int instruction = -1; // -1 until the first recognised instruction packet
    int values[valueSlots] = {};
    int count = 0;     // entries the last instruction announced
    int remaining = 0; // status packets still awaited
    QVector<MonitorRequest> requests;
};

} // namespace kes

Q_DECLARE_METATYPE(kes::MonitorData)
