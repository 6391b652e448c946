#pragma once

// The body of the graph CSV fuzz target, shared with the regression test that replays kept
// inputs: the bytes are read as a graph file against two models (one with a realtime tick), the
// result is checked against the limits the graph window relies on, and what was read is
// written and read again.
#include "graph/graphcsv.h"

#include <QBuffer>
#include <QTextStream>

#include <cstdint>
#include <cstdlib>

namespace graphcsvfuzz {

inline void addItem(kes::ModelInfo &model, const QString &name, quint16 address, quint16 length,
                    const QString &max = QString())
{
    kes::Item *item = model.itemStore.add();
    item->name = name;
    item->address = address;
    item->length = length;
    item->max = max;
    model.items.append(item);
    model.itemsByName.insert(name, item);
    model.itemsByAddress.insert(address, item);
}

inline const kes::ModelRegistry &registry()
{
    static const kes::ModelRegistry models = [] {
        kes::ModelRegistry r;
        kes::ModelInfo tick;
        tick.name = QStringLiteral("B20");
        tick.modelNumber = 2120;
        addItem(tick, QStringLiteral("Realtime Tick"), 120, 2, QStringLiteral("32767"));
        addItem(tick, QStringLiteral("Present Current"), 126, 2);
        addItem(tick, QStringLiteral("Present Velocity"), 128, 4);
        addItem(tick, QStringLiteral("Present Position"), 132, 4);
        r.insert(2120, tick);
        kes::ModelInfo plain;
        plain.name = QStringLiteral("P10");
        plain.modelNumber = 10;
        addItem(plain, QStringLiteral("Present Position"), 36, 2);
        r.insert(10, plain);
        return r;
    }();
    return models;
}

inline kes::GraphFile readBytes(const QByteArray &bytes)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly | QIODevice::Text);
    QTextStream in(&buffer);
    return kes::readGraphFile(in, registry());
}

// Aborts when a read file breaks what the graph window relies on.
inline void check(const kes::GraphFile &f)
{
    if (f.curveEntries.size() > 10 || f.entries.size() > 11 ||
        f.curveTitles.size() != f.curveEntries.size())
        abort();
    for (int e : f.curveEntries)
        if (e < 0 || e >= f.entries.size() || f.entries[e].yAxis < 0 || f.entries[e].yAxis > 9)
            abort();
    if (f.complete && f.points.size() != f.curveEntries.size())
        abort();
    if (!f.complete && !f.samples.isEmpty())
        abort();
    for (const QPolygonF &p : f.points)
        if (p.size() > f.samples.size())
            abort();
}

inline int fuzzGraphCsv(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    const kes::GraphFile f = readBytes(bytes);
    check(f);
    if (f.complete) {
        QByteArray written;
        {
            QTextStream out(&written);
            kes::writeGraphFile(out, f.entries, f.samples, f.microseconds);
        }
        const kes::GraphFile again = readBytes(written);
        check(again);
        // a written table of known models reads back whole
        if (again.complete && again.samples.size() != f.samples.size())
            abort();
    }
    return 0;
}

} // namespace graphcsvfuzz
