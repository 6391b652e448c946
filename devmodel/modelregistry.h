#pragma once

#include "devmodel/modelinfo.h"

#include <QString>
#include <QStringList>

namespace kes {

// Reads every description file under folder (sub-folders included, in sorted path order) into
// the registry; a file replaces any description of the same model number loaded before it.
// Files that cannot be read or are not descriptions are skipped silently; a description that
// is refused (too large or too deeply nested, expanding past the limits of
// devmodel/descriptionreader.h, or without a numeric model number) is skipped whole and
// named in the log. The names of visible items are appended to tableItems (the control
// options' list) unless already there. external is stored in every model read; the embedded
// folder is ":/device/xml/".
void loadDevices(ModelRegistry &registry, const QString &folder, QStringList &tableItems,
                 bool external);

// The value names of an item, one per value from its minimum up (entry p names min + p),
// made once on first use and kept with the item. User-interface thread only.
const QStringList &itemLabels(const Item &item);
// The same list, made anew from the item's label, min, max, unit and scale.
QStringList labelList(const Item &item);
// The number of entries labelList gives for the item, without making them.
qint64 labelEntryCount(const Item &item);

// "%8d [unit]" of entry x scale when the entry is a decimal integer, else the entry.
QString scaledLabel(const QString &entry, const QString &unit, int scale);

} // namespace kes
