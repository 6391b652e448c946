#include "devmodel/modelregistry.h"

#include "devmodel/boundedinput.h"
#include "devmodel/descriptionreader.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>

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

// Files of one folder, subfolders included, in sorted order, so that of two descriptions of
// the same model the same one wins on every start.
QStringList descriptionFiles(const QString &folder)
{
    QStringList paths;
    QDirIterator it(folder, QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (it.fileInfo().isFile())
            paths.append(path);
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

void reportSkipped(const QString &path, const QString &why)
{
    qWarning("Device description %s skipped: %s", qPrintable(QDir::toNativeSeparators(path)),
             qPrintable(why));
}

// The model of one file, or nothing when the file is no description or is refused.
bool loadFile(const QString &path, bool external, DescriptionTexts &texts, DescriptionRead *read)
{
    if (QFileInfo(path).size() > maxDescriptionBytes) {
        reportSkipped(path, QStringLiteral("larger than %1 bytes").arg(maxDescriptionBytes));
        return false;
    }
    QByteArray bytes;
    QString error;
    if (!readBoundedFile(path, maxDescriptionBytes, &bytes, &error)) {
        reportSkipped(path, error);
        return false;
    }
    *read = readDescription(bytes, external, texts);
    if (read->result == DescriptionResult::Refused)
        reportSkipped(path, read->refusal);
    return read->result == DescriptionResult::Loaded;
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
    QSet<QString> listed(tableItems.cbegin(), tableItems.cend());
    // the models of a folder share the texts they have in common
    DescriptionTexts texts;
    for (const QString &path : descriptionFiles(folder)) {
        DescriptionRead read;
        if (!loadFile(path, external, texts, &read))
            continue;
        // moved rather than copied: the read is dropped right after
        const quint16 number = read.model.modelNumber;
        registry[number] = std::move(read.model);
        for (const QString &name : qAsConst(read.visibleNames)) {
            if (!listed.contains(name)) {
                listed.insert(name);
                tableItems.append(name);
            }
        }
    }
}

const QStringList &itemLabels(const Item &item)
{
    if (!item.labelsMade) {
        item.labelCache = labelList(item);
        item.labelsMade = true;
    }
    return item.labelCache;
}

QStringList labelList(const Item &item)
{
    const qint64 count = qint64(item.max.toInt()) - qint64(item.min.toInt()) + 1;
    if (!item.label().contains(QLatin1String("{0}")))
        return item.label().split(QLatin1Char(':'));
    const bool scaling = !item.unit().isEmpty() && !item.scale().isEmpty();
    QString label = item.label();
    label.replace(QLatin1String("{0}"), QLatin1String("%1"));
    QStringList list = expandLabel(label.split(QLatin1Char(':')), std::min(count, maxLabelCount));
    if (scaling) {
        const int scale = item.scale().toInt();
        for (QString &entry : list)
            entry = scaledLabel(entry, item.unit(), scale);
    }
    return list;
}

qint64 labelEntryCount(const Item &item)
{
    const QString &label = item.label();
    if (!label.contains(QLatin1String("{0}")))
        return label.count(QLatin1Char(':')) + 1;
    const qint64 count =
        std::min(qint64(item.max.toInt()) - qint64(item.min.toInt()) + 1, maxLabelCount);
    // as expandLabel builds them: the parts before the "~", the repeats up to the parts after
    // it, then those; the parts are counted in place, as every item of a description is
    // counted before it is made
    qint64 parts = 0;
    int k = -1;
    for (int from = 0;; ++parts) {
        const int end = label.indexOf(QLatin1Char(':'), from);
        const int size = (end < 0 ? label.size() : end) - from;
        if (k < 0 && size == 1 && label.at(from) == QLatin1Char('~'))
            k = int(parts);
        if (end < 0)
            break;
        from = end + 1;
    }
    ++parts;
    if (k <= 0)
        return std::max<qint64>(count, 0);
    const qint64 after = parts - k - 1;
    return k + std::max<qint64>(count - after - k, 0) + after;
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
