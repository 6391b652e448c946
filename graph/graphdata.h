#pragma once

#include <QMetaType>
#include <QVector>

namespace kes {

// One sample of the graphed read entries: value i belongs to read entry i (with a realtime
// tick, value 0 is the tick and value k+1 belongs to curve k).
struct GraphData
{
    qint64 time = 0;
    int values[12] = {};
};

using GraphDatas = QVector<GraphData>;

} // namespace kes

Q_DECLARE_METATYPE(kes::GraphDatas)
