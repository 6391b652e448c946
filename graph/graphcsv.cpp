/*
 * Reads and writes the graph history CSV in three layouts: version 1, whose first line is already
 * the column header, and versions 2 and 3, which open with a heading naming models and items
 * before the column header. readGraphFile picks the layout from the first line and has Reader
 * parse the heading into entries (an optional tick and up to ten curves, which curveEntries
 * indexes). rows() then reads every remaining line into samples and per-curve points. complete is
 * set only once rows() has read to the end, so a file that fails in its heading comes back with
 * the entries read so far and complete false. writeGraphFile always writes version 3.
 */
#include "graph/graphcsv.h"

#include "devmodel/constants.h"

#include <QTextStream>

namespace kes {

namespace {

const QString realtimeTick = QStringLiteral("Realtime Tick");
constexpr int maxCurves = 10;
constexpr int yAxisCount = 10; // the left axis 0 and the right axes 1 to 9

// A number outside 0 to 9, or text that is not a number (toInt gives 0), falls back to the left
// axis 0.
int axisNumber(const QString &text)
{
    const int n = text.toInt();
    return n >= 0 && n < yAxisCount ? n : 0;
}

// An invalid colour, such as one parsed from unreadable text, is written as black so the field is
// never empty.
QString colorText(const QColor &color)
{
    return color.isValid() ? color.name() : QStringLiteral("#000000");
}

class Reader
{
public:
    Reader(QTextStream &in, const ModelRegistry &registry, GraphFile &file)
        : m_in(in)
        , m_registry(registry)
        , m_file(file)
    {
    }

    // Returns false only at the end of the stream, so an empty line still counts as a line read.
    bool line(QString &text)
    {
        if (m_in.atEnd())
            return false;
        text = m_in.readLine();
        return true;
    }

    // "ItemCount,N"; false when the line is missing or is another line.
    bool itemCount(int &n)
    {
        QString text;
        if (!line(text))
            return false;
        const QStringList f = text.split(QLatin1Char(','));
        if (f.size() < 2 || f[0].trimmed() != QLatin1String("ItemCount"))
            return false;
        n = f[1].trimmed().toInt();
        return true;
    }

    // A second tick is ignored, as is one that arrives when more than ten entries are already
    // held; the tick item's max is kept as tickWrap.
    void addTick(Item *tick, const QString &modelName, quint16 modelNumber)
    {
        // Only one tick column is kept, always as entry 0's role.
        if (m_file.hasRealtimeTick || m_file.entries.size() > maxCurves)
            return;
        m_file.hasRealtimeTick = true;
        m_file.tickWrap = tick->max.toLongLong();
        GraphReadData e;
        e.item = tick;
        e.itemName = tick->name;
        e.modelName = modelName;
        e.modelNumber = modelNumber;
        m_file.entries.append(e);
    }

    // Entries past the ten curves are read but dropped, so the header after them is found.
    void addCurve(const GraphReadData &e, const QString &title)
    {
        // curveEntries maps curve k to its index in entries (which may also hold the tick), and
        // curveTitles stays parallel to it.
        if (m_file.curveEntries.size() >= maxCurves)
            return;
        m_file.entries.append(e);
        m_file.curveEntries.append(m_file.entries.size() - 1);
        m_file.curveTitles.append(title);
    }

    // Version 2 names one model for every item, as "name,number", followed by ItemCount and lines
    // of the form "item,color,axis,scale,offset". An unknown model or item, a short line or a
    // missing line fails the read. The model's Realtime Tick item becomes the tick whether or not
    // it is listed, and a listed tick line is skipped.
    bool version2()
    {
        QString text;
        if (!line(text))
            return false;
        const QStringList heading = text.split(QLatin1Char(','));
        if (heading.size() < 2)
            return false;
        m_file.modelName = heading[0].trimmed();
        m_file.modelNumber = quint16(heading[1].trimmed().toUInt());
        const auto model = m_registry.constFind(m_file.modelNumber);
        if (model == m_registry.constEnd())
            return false;
        if (Item *tick = model->itemsByName.value(realtimeTick))
            addTick(tick, m_file.modelName, m_file.modelNumber);
        int n = 0;
        if (!itemCount(n))
            return false;
        for (int i = 0; i < n; ++i) {
            if (!line(text))
                return false;
            const QStringList f = text.split(QLatin1Char(','));
            if (f.size() < 5)
                return false;
            Item *item = model->itemsByName.value(f[0].trimmed());
            if (!item)
                return false;
            if (item->name == realtimeTick)
                continue;
            GraphReadData e;
            e.item = item;
            e.itemName = item->name;
            e.color = QColor(f[1].trimmed());
            e.yAxis = axisNumber(f[2].trimmed());
            e.scale = f[3].trimmed().toDouble();
            e.offset = f[4].trimmed().toInt();
            e.modelName = m_file.modelName;
            e.modelNumber = m_file.modelNumber;
            addCurve(e, e.itemName);
        }
        return true;
    }

    // Version 3 lines are "id,modelNumber,modelName,item,color,axis", and each line names its own
    // model. An unknown model fails the read, but an unknown item name is kept as a curve with a
    // null item. A tick line counts only if its model has the tick item.
    bool version3()
    {
        int n = 0;
        if (!itemCount(n))
            return false;
        QString text;
        for (int i = 0; i < n; ++i) {
            if (!line(text))
                return false;
            const QStringList f = text.split(QLatin1Char(','));
            if (f.size() < 6)
                return false;
            GraphReadData e;
            e.id = f[0].trimmed().toInt();
            e.modelNumber = quint16(f[1].trimmed().toUInt());
            e.modelName = f[2].trimmed();
            e.itemName = f[3].trimmed();
            const auto model = m_registry.constFind(e.modelNumber);
            if (model == m_registry.constEnd())
                return false;
            Item *item = model->itemsByName.value(e.itemName);
            if (e.itemName == realtimeTick) {
                if (item)
                    addTick(item, e.modelName, e.modelNumber);
                continue;
            }
            e.item = item;
            e.color = QColor(f[4].trimmed());
            e.yAxis = axisNumber(f[5].trimmed());
            addCurve(e, graphEntryLabel(e));
        }
        return true;
    }

    // Version 1 has no items or heading: the names after the first column are the curves, and
    // their colours are taken in turn from curveColors. A tick in the second column gets an empty
    // placeholder entry, so rows() treats the first value as the tick.
    void version1(const QStringList &header)
    {
        int field = 1;
        if (header.size() > 1 && header[1] == realtimeTick) {
            m_file.hasRealtimeTick = true;
            m_file.entries.append(GraphReadData());
            field = 2;
        }
        for (; field < header.size() && m_file.curveEntries.size() < maxCurves; ++field) {
            GraphReadData e;
            e.itemName = header[field];
            e.color = QColor(curveColors.at(m_file.curveEntries.size() % curveColors.size()));
            addCurve(e, e.itemName);
        }
    }

    void rows()
    {
        // One point list per curve, in curveEntries order.
        const int curves = m_file.curveEntries.size();
        m_file.points.resize(curves);
        // With the tick column first, a row carries the tick and up to ten curve values.
        const int first = m_file.hasRealtimeTick ? 1 : 0;
        const int maxValues = maxCurves + first;
        while (!m_in.atEnd()) {
            const QString text = m_in.readLine();
            const QVector<QStringRef> f = text.splitRef(QLatin1Char(','));
            GraphData sample;
            // split always gives at least one field, so f[0] exists; an empty line becomes a
            // sample at time 0 with no values.
            sample.time = f[0].toLongLong();
            // With a tick, the line "100,5,7,9" gives time 100 and values 5, 7, 9. Curve 0 gets
            // the point (100, 7) and curve 1 gets (100, 9). Fields past the tick and ten curves
            // are ignored, and text that is not a number reads as 0.
            const int count = qMin(f.size() - 1, maxValues);
            for (int j = 0; j < count; ++j)
                sample.values[j] = f[j + 1].toInt();
            const double x = double(sample.time);
            for (int k = 0; k < qMin(count - first, curves); ++k)
                m_file.points[k].append(QPointF(x, double(sample.values[k + first])));
            m_file.samples.append(sample);
        }
        m_file.complete = true;
    }

private:
    QTextStream &m_in;
    const ModelRegistry &m_registry;
    GraphFile &m_file;
};

} // namespace

// An entry with id -1 is labelled by its item name alone; id 3 with item Speed gives "[3]Speed".
QString graphEntryLabel(const GraphReadData &entry)
{
    return entry.id == -1 ? entry.itemName
                          : QStringLiteral("[%1]%2").arg(entry.id).arg(entry.itemName);
}

GraphFile readGraphFile(QTextStream &in, const ModelRegistry &registry)
{
    GraphFile file;
    Reader reader(in, registry, file);
    QString text;
    if (!reader.line(text))
        return file;
    const QStringList first = text.split(QLatin1Char(','));
    if (first.size() < 2)
        return file;
    const QString kind = first[0].trimmed();
    // Version 1 has no heading, so its curves come straight from this line and the rows follow.
    if (kind == QLatin1String("Time[ms]")) {
        file.version = 1;
        reader.version1(first);
        reader.rows();
        return file;
    }
    if (kind != QLatin1String("Kestrix Graph"))
        return file;
    // Only versions 2 and 3 are read; any other version returns the file with no entries.
    const QString version = first[1].trimmed();
    if (version == QLatin1String("2"))
        file.version = 2;
    else if (version == QLatin1String("3"))
        file.version = 3;
    else
        return file;
    if (!(file.version == 2 ? reader.version2() : reader.version3()))
        return file;
    QString header;
    // The column header after the heading is read only for its time unit; its labels are not
    // checked against the entries.
    if (reader.line(header))
        file.microseconds = header.startsWith(QLatin1String("Time[us]"));
    reader.rows();
    return file;
}

QStringList graphFileHeading(const GraphReadDatas &entries)
{
    // At most eleven entries are written, the count of a tick and ten curves.
    const int n = qMin(entries.size(), maxCurves + 1);
    QStringList lines{QStringLiteral("Kestrix Graph,3"), QStringLiteral("ItemCount,%1").arg(n)};
    for (int i = 0; i < n; ++i) {
        const GraphReadData &e = entries[i];
        lines << QStringLiteral("%1,%2,%3,%4,%5,%6")
                     .arg(e.id)
                     .arg(e.modelNumber)
                     .arg(e.modelName, e.itemName, colorText(e.color))
                     .arg(e.yAxis);
    }
    return lines;
}

void writeGraphFile(QTextStream &out, const GraphReadDatas &entries, const GraphDatas &samples,
                    bool microseconds)
{
    const int n = qMin(entries.size(), maxCurves + 1);
    for (const QString &line : graphFileHeading(entries))
        out << line << '\n';
    out << (microseconds ? "Time[us]" : "Time[ms]");
    for (int i = 0; i < n; ++i)
        out << ',' << graphEntryLabel(entries[i]);
    out << '\n';
    // values[i] is written under entry i, so the order of a sample's values must follow the order
    // of the entries, the tick included.
    for (const GraphData &s : samples) {
        out << s.time;
        for (int i = 0; i < n; ++i)
            out << ',' << s.values[i];
        out << '\n';
    }
}

} // namespace kes
