/*
 * Parses a device description XML with QXmlStreamReader into a name, type, model number and flat
 * item list, and answers item lookups and the table size. The reader tracks the current category,
 * whose name prefixes item names and whose Continue ranges expand one element into several items.
 * Any XML error discards everything read and returns an empty, invalid description.
 */
#include "support/simdescription.h"

#include <QFile>
#include <QXmlStreamReader>

namespace kestest {

namespace {

// Trimmed decimal parse; a missing or non-numeric attribute gives 0.
qint64 number(const QXmlStreamAttributes &a, const char *name)
{
    return a.value(QLatin1String(name)).toString().trimmed().toLongLong();
}

// Missing attributes read as 0, overriding the struct defaults (a length of 1, for example).
// Address is masked to 16 bits.
SimItem readItem(const QXmlStreamAttributes &a)
{
    SimItem item;
    item.name = a.value(QLatin1String("Name")).toString();
    item.address = int(number(a, "Address") & 0xFFFF);
    item.length = int(number(a, "Length"));
    item.memory = int(number(a, "Memory"));
    item.access = int(number(a, "RW"));
    item.init = number(a, "Init");
    return item;
}

// An item inside a category; "a~b" in Continue repeats it b-a+1 times at consecutive places.
void readCategoryItem(const QXmlStreamAttributes &a, const QString &category, bool hidePrefix,
                      QVector<SimItem> &items)
{
    const SimItem base = readItem(a);
    const QString prefix = hidePrefix ? QString() : category + QLatin1Char(' ');
    const QString cont = a.value(QLatin1String("Continue")).toString();
    if (cont.isEmpty()) {
        SimItem item = base;
        item.name = prefix + base.name;
        items.append(item);
        return;
    }
    // Continue "3~5" on an item at address 10, length 2 gives items at 10, 12 and 14 with {0}
    // replaced by 3, 4 and 5. A value without exactly one ~ drops the item, and to < from yields
    // none.
    const QStringList range = cont.split(QLatin1Char('~'));
    if (range.size() != 2)
        return;
    const int from = range[0].toInt();
    const int to = range[1].toInt();
    for (int n = from; n <= to; ++n) {
        SimItem item = base;
        item.address = (base.address + base.length * (n - from)) & 0xFFFF;
        item.name = prefix + QString(base.name).replace(QLatin1String("{0}"), QString::number(n));
        items.append(item);
    }
}

} // namespace

// The end of the furthest item, so 0 when there are no items.
int SimDescription::tableSize() const
{
    int size = 0;
    for (const SimItem &i : items)
        size = qMax(size, i.address + i.length);
    return size;
}

// First match by exact name; the pointer points into items and lasts only while items is
// unchanged.
const SimItem *SimDescription::item(const QString &itemName) const
{
    for (const SimItem &i : items)
        if (i.name == itemName)
            return &i;
    return nullptr;
}

SimDescription SimDescription::fromXml(const QByteArray &xml, QString *error)
{
    SimDescription d;
    QXmlStreamReader r(xml);
    QString category;
    bool hidePrefix = false;
    while (!r.atEnd()) {
        r.readNext();
        // Closing a category clears its name, so later top-level items get no prefix; an empty
        // category name counts as none.
        if (r.isEndElement() && r.name() == QLatin1String("Category"))
            category.clear();
        if (!r.isStartElement())
            continue;
        const auto a = r.attributes();
        if (r.name() == QLatin1String("Device")) {
            d.name = a.value(QLatin1String("Name")).toString();
            d.type = a.value(QLatin1String("Type")).toString();
            // A negative model number becomes 0 before masking to 16 bits.
            d.modelNumber = int(qMax<qint64>(0, number(a, "ModelNumber")) & 0xFFFF);
        } else if (r.name() == QLatin1String("Category")) {
            category = a.value(QLatin1String("Name")).toString();
            hidePrefix = number(a, "HidePrefix") != 0;
        } else if (r.name() == QLatin1String("Item")) {
            if (category.isEmpty())
                d.items.append(readItem(a));
            else
                readCategoryItem(a, category, hidePrefix, d.items);
        }
    }
    if (r.hasError()) {
        if (error)
            *error = r.errorString();
        return SimDescription();
    }
    return d;
}

SimDescription SimDescription::fromFile(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return SimDescription();
    }
    return fromXml(file.readAll(), error);
}

} // namespace kestest
