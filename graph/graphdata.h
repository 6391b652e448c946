#pragma once

#include <QMetaType>
#include <QVector>

namespace kes {

// One sample of the graphed read entries: value i belongs to read entry i.
struct GraphData
{
    qint64 time = 0;
    int values[12] = {};
};

using GraphDatas = QVector<GraphData>;

} // namespace kes

Q_DECLARE_METATYPE(kes::GraphDatas)
