#pragma once

#include "devmodel/deviceinfo.h"
#include "devmodel/modelinfo.h"
#include "graph/graphdata.h"

#include <QPolygonF>
#include <QString>
#include <QVector>

class QTextStream;

namespace kes {

// What a graph CSV file holds, as the graph window rebuilds it: the read entries, which of
// them have curves, and the samples with each curve's points.
struct GraphFile
{
    int version = 0;       // 1, 2 or 3; 0 when the first line names no graph file
    bool complete = false; // the entries were all understood and the rows read
    bool hasRealtimeTick = false;
    qint64 tickWrap = 0;
    bool microseconds = false;
    // the model of a version-2 file
    QString modelName;
    quint16 modelNumber = 0;
    GraphReadDatas entries;
    // per curve: its entry and its title
    QVector<int> curveEntries;
    QStringList curveTitles;
    QVector<QPolygonF> points; // per curve
    GraphDatas samples;
};

// The label of an entry in a header and a curve title: the item name, with the bus ID in
// brackets in front when the value belongs to another device than the graphed one.
QString graphEntryLabel(const GraphReadData &entry);

// Far beyond a day of logging at the fastest cycle; a larger file is not opened.
constexpr qint64 maxGraphFileBytes = 512LL * 1024 * 1024;

// Reads a graph file of version 3, 2 or 1. Never reads past the text; a file that ends early
// or does not fit gives the entries understood so far and complete = false. At most ten curves
// are made; a Y axis outside the ten the plot has counts as the left axis.
GraphFile readGraphFile(QTextStream &in, const ModelRegistry &registry);

// Writes the version-3 table of the entries (at most eleven) and samples.
void writeGraphFile(QTextStream &out, const GraphReadDatas &entries, const GraphDatas &samples,
                    bool microseconds);

// The heading lines shared by graph files and log files: version, count and entry lines.
QStringList graphFileHeading(const GraphReadDatas &entries);

} // namespace kes
