#include "devmodel/modelregistry.h"

#include "devmodel/itemnames.h"

#include <QDirIterator>
#include <QDomDocument>
#include <QDomElement>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <limits>

// The descriptions are compiled into this static library; registering them must happen outside
// any namespace, before the embedded folder is walked.
static void initDeviceDescriptions()
{
    static const bool registered = [] {
        Q_INIT_RESOURCE(kes_devices);
        return true;
    }();
    Q_UNUSED(registered)
}

namespace kes {
namespace {

// A label list longer than this names no value a device can hold in an editor; a description
// asking for more (a "{0}" label over the full 32-bit range) would otherwise exhaust memory.
constexpr qint64 maxLabelCount = 65536;

qint32 readInt(const QDomElement &e, const char *name)
{
    return e.attribute(QLatin1String(name)).toInt();
}

quint32 readUInt(const QDomElement &e, const char *name)
{
    return e.attribute(QLatin1String(name)).toUInt();
}

quint16 readU16(const QDomElement &e, const char *name)
{
    return e.attribute(QLatin1String(name)).toUShort();
}

quint8 readU8(const QDomElement &e, const char *name)
{
    const uint v = e.attribute(QLatin1String(name)).toUInt();
    return v <= 255 ? quint8(v) : quint8(0);
}

double readReal(const QDomElement &e, const char *name)
{
    return e.attribute(QLatin1String(name)).toDouble();
}

QString readText(const QDomElement &e, const char *name)
{
    return e.attribute(QLatin1String(name));
}

// The attributes every item reads, plain or expanded from a Continue range.
Item *newItem(ModelInfo &model, const QDomElement &e)
{
    QSharedPointer<Item> item(new Item);
    item->address = readU16(e, "Address");
    item->memory = readU8(e, "Memory");
    item->length = readU16(e, "Length");
    item->name = readText(e, "Name");
    item->rw = readU8(e, "RW");
    item->min = readText(e, "Min");
    item->max = readText(e, "Max");
    item->init = readInt(e, "Init");
    item->multi = readU8(e, "Multi");
    item->ui = readU8(e, "UI");
    item->label = readText(e, "Label");
    model.itemStore.append(item);
    return item.data();
}

void readPlainAttributes(Item *item, const QDomElement &e)
{
    item->sign = readUInt(e, "Sign");
    item->signCondition = readText(e, "SignCondition");
    item->direction = readInt(e, "Direction");
    item->unit = readText(e, "Unit");
    item->scale = readText(e, "Scale");
    item->hidden = readInt(e, "Hidden") != 0;
    item->unitCondition = readText(e, "UnitCondition");
    item->minimumVersion = readInt(e, "MinimumVersion");
    item->minMaxCondition = readText(e, "MinMaxCondition");
    const QChar sep(':');
    item->units = item->unit.split(sep);
    item->scales = item->scale.split(sep);
    item->unitConditions = item->unitCondition.split(sep);
    item->mins = item->min.split(sep);
    item->maxs = item->max.split(sep);
    item->minMaxConditions = item->minMaxCondition.split(sep);
}

struct LoadState
{
    ModelInfo model;
    QVector<Item *> created; // in creation order, for the indexes
    QStringList *tableItems = nullptr;
};

void addVisibleName(LoadState &state, const Item *item)
{
    if (!item->hidden && !state.tableItems->contains(item->name))
        state.tableItems->append(item->name);
}

// Items "a" .. "b" of a Continue range, each Length bytes after the one before.
void expandContinue(LoadState &state, Category &category, const QString &prefix,
                    const QDomElement &e, const QString &range)
{
    const int tilde = range.indexOf(QLatin1Char('~'));
    const qint64 from = range.left(tilde).toInt();
    const qint64 count = qint64(range.mid(tilde + 1).toInt()) - from;
    const quint16 address = readU16(e, "Address");
    const quint16 length = readU16(e, "Length");
    const QString name = readText(e, "Name");
    for (qint64 j = 0; j <= count; ++j) {
        Item *item = newItem(state.model, e);
        item->address = quint16(address + quint32(length) * quint32(j));
        item->name = name;
        item->name.replace(QLatin1String("{0}"), QString::number(from + j));
        if (!prefix.isEmpty())
            item->name = prefix + QLatin1Char(' ') + item->name;
        item->labels = labelList(*item);
        category.items.append(item);
        state.created.append(item);
    }
}

void readCategory(LoadState &state, const QDomElement &element)
{
    Category category;
    category.name = readText(element, "Name");
    category.hidePrefix = readInt(element, "HidePrefix") != 0;
    const QString filePrefix = category.hidePrefix ? QString() : category.name;
    for (QDomElement e = element.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        if (e.tagName() != QLatin1String("Item"))
            continue;
        const QString range = readText(e, "Continue");
        if (!range.isEmpty()) {
            category.name += QLatin1Char(' ') + range;
            expandContinue(state, category, filePrefix, e, range);
            continue;
        }
        Item *item = newItem(state.model, e);
        readPlainAttributes(item, e);
        if (!category.hidePrefix)
            item->name = category.name + QLatin1Char(' ') + item->name;
        item->labels = labelList(*item);
        category.items.append(item);
        state.created.append(item);
        addVisibleName(state, item);
    }
    state.model.categories.append(category);
}

void readControlItems(LoadState &state, const QDomElement &section)
{
    for (QDomElement e = section.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        if (e.tagName() == QLatin1String("Item")) {
            Item *item = newItem(state.model, e);
            readPlainAttributes(item, e);
            item->labels = labelList(*item);
            state.model.items.append(item);
            state.created.append(item);
            addVisibleName(state, item);
        } else if (e.tagName() == QLatin1String("Category")) {
            readCategory(state, e);
        }
    }
}

// Indexes, the gear-ratio resolution and the table size, in creation order.
void indexItems(LoadState &state)
{
    ModelInfo &model = state.model;
    quint16 highest = 0;
    quint16 highestLength = 0;
    for (Item *item : qAsConst(state.created)) {
        model.itemsByAddress.insert(item->address, item);
        model.itemsByName.insert(item->name, item);
        // wraps like the 32-bit field it is stored in rather than overflowing
        if (item->name == itemGearRatioNumerator)
            model.resolution = qint32(quint32(model.resolution) * quint32(item->init));
        if (item->address > highest) {
            highest = item->address;
            highestLength = item->length;
        }
    }
    model.tableSize = quint16(highest + highestLength);
}

void readDiagnosis(Diagnosis &d, const QDomElement &section)
{
    for (QDomElement e = section.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        const QString tag = e.tagName();
        if (tag == QLatin1String("Dump")) {
            d.dumpAddress = readU16(e, "Address");
            d.dumpLength = readU16(e, "Length");
        } else if (tag == QLatin1String("Log")) {
            d.logAddress = readU16(e, "Address");
            d.logLength = readU16(e, "Length");
        } else if (tag == QLatin1String("Position")) {
            d.positionThreshold = readU16(e, "Threshold");
        } else if (tag == QLatin1String("Velocity")) {
            d.velocityRpm = readReal(e, "RPM");
            d.velocityVoltage = readReal(e, "Voltage");
        } else if (tag == QLatin1String("Temperature")) {
            d.temperatureMin = readInt(e, "Min");
            d.temperatureMax = readInt(e, "Max");
        } else if (tag == QLatin1String("Voltage")) {
            d.voltageMin = readInt(e, "Min");
            d.voltageMax = readInt(e, "Max");
            d.voltageRecommended = readInt(e, "Recommand");
        }
    }
}

void readReleases(ModelInfo &model, const QDomElement &section)
{
    for (QDomElement e = section.firstChildElement(QStringLiteral("Release")); !e.isNull();
         e = e.nextSiblingElement(QStringLiteral("Release"))) {
        Release r;
        r.version = readInt(e, "Version");
        r.date = readText(e, "Date");
        r.fileName = readText(e, "FileName");
        r.note = readText(e, "Note");
        r.enable = readInt(e, "Enable") != 0;
        r.encrypt = readInt(e, "Encrypt") != 0;
        model.releases.append(r);
        if (!r.enable)
            continue;
        model.latestFirmware = quint8(r.version);
        model.firmwarePath =
            QStringLiteral(":fw/fw/%1.%2")
                .arg(r.fileName, r.encrypt ? QStringLiteral("ecp") : QStringLiteral("bin"));
    }
}

void readSections(ModelInfo &model, const QDomElement &root)
{
    const QDomElement modes = root.firstChildElement(QStringLiteral("Modes"));
    for (QDomElement e = modes.firstChildElement(QStringLiteral("Mode")); !e.isNull();
         e = e.nextSiblingElement(QStringLiteral("Mode")))
        model.modes.append({readText(e, "Name"), readText(e, "Set"), readText(e, "Condition")});
    const QDomElement codes = root.firstChildElement(QStringLiteral("ErrorCodes"));
    for (QDomElement e = codes.firstChildElement(QStringLiteral("ErrorCode")); !e.isNull();
         e = e.nextSiblingElement(QStringLiteral("ErrorCode")))
        model.errorCodes.append({readText(e, "Code"), readText(e, "Name")});
    const QDomElement multiturn = root.firstChildElement(QStringLiteral("Multiturn"));
    if (!multiturn.isNull()) {
        model.multiturnMin = readInt(multiturn, "Min");
        model.multiturnMax = readInt(multiturn, "Max");
    }
    readDiagnosis(model.diagnosis, root.firstChildElement(QStringLiteral("Diagnosis")));
    readReleases(model, root.firstChildElement(QStringLiteral("ReleaseNotes")));
}

void readRootAttributes(ModelInfo &model, const QDomElement &root)
{
    model.name = readText(root, "Name");
    model.bootLoaderName = readText(root, "BootLoaderName");
    model.modelNumber = readU16(root, "ModelNumber");
    model.angleRange = readReal(root, "AngleRange");
    model.type = readText(root, "Type");
    model.calibrationKind = readInt(root, "PacketSelfCalibration");
    model.minMaxType = readInt(root, "MinMaxType");
    model.positionMin = readInt(root, "PositionMin");
    model.positionMax = readInt(root, "PositionMax");
    model.resolution = readInt(root, "Resolution");
    model.multiturnClear = readInt(root, "MultiturnClear");
}

void loadFile(ModelRegistry &registry, const QString &path, QStringList &tableItems, bool external)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QDomDocument document;
    if (!document.setContent(&file))
        return;
    const QDomElement root = document.documentElement();
    if (root.tagName() != QLatin1String("Device"))
        return;
    LoadState state;
    state.tableItems = &tableItems;
    state.model.external = external;
    readRootAttributes(state.model, root);
    readControlItems(state, root.firstChildElement(QStringLiteral("ControlItems")));
    indexItems(state);
    readSections(state.model, root);
    registry.insert(state.model.modelNumber, state.model);
}

QString withPosition(const QString &entry, qint64 position)
{
    if (!entry.contains(QLatin1String("%1")))
        return entry;
    QString text = entry;
    return text.replace(QLatin1String("%1"), QString::number(position));
}

// Entries of a "{0}" label, before scaling (see labelList).
QStringList expandLabel(const QStringList &parts, qint64 count)
{
    QStringList list;
    const int k = parts.indexOf(QStringLiteral("~"));
    if (k > 0) {
        for (int i = 0; i < k; ++i)
            list.append(withPosition(parts.at(i), i));
        const int after = parts.size() - k - 1;
        const qint64 b = count - after;
        for (qint64 j = k; j < b; ++j)
            list.append(withPosition(parts.at(k - 1), j));
        for (qint64 j = b; j < count; ++j) {
            const qint64 p = k + 1 + (j - b);
            if (p < parts.size())
                list.append(withPosition(parts.at(int(p)), j));
        }
        return list;
    }
    // no "~" (or one in first place, with nothing before it to repeat): the first entry
    // stands for every value
    for (qint64 i = 0; i < count; ++i)
        list.append(withPosition(parts.first(), i));
    return list;
}

} // namespace

void loadDevices(ModelRegistry &registry, const QString &folder, QStringList &tableItems,
                 bool external)
{
    initDeviceDescriptions();
    QDirIterator it(folder, QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (it.fileInfo().isFile())
            loadFile(registry, path, tableItems, external);
    }
}

QStringList labelList(const Item &item)
{
    const qint64 count = qint64(item.max.toInt()) - qint64(item.min.toInt()) + 1;
    if (!item.label.contains(QLatin1String("{0}")))
        return item.label.split(QLatin1Char(':'));
    const bool scaling = !item.unit.isEmpty() && !item.scale.isEmpty();
    QString label = item.label;
    label.replace(QLatin1String("{0}"), QLatin1String("%1"));
    QStringList list = expandLabel(label.split(QLatin1Char(':')), std::min(count, maxLabelCount));
    if (scaling) {
        const int scale = item.scale.toInt();
        for (QString &entry : list)
            entry = scaledLabel(entry, item.unit, scale);
    }
    return list;
}

QString scaledLabel(const QString &entry, const QString &unit, int scale)
{
    bool ok = false;
    const int n = entry.toInt(&ok);
    if (!ok)
        return entry;
    // wraps like the 32-bit number it is printed as rather than overflowing
    const qint32 scaled = qint32(quint32(n) * quint32(scale));
    return QStringLiteral("%1 [%2]").arg(QString::asprintf("%8d", scaled), unit);
}

} // namespace kes
