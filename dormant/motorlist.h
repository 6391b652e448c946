#pragma once

#include "devmodel/deviceinfo.h"

#include <QString>
#include <QVector>

// The motor catalogue file: root MotorItems, one empty Item element per motor whose ten
// attributes carry the fields of kes::MotorItem of the same names.
namespace kes {

// The catalogue is a few kilobytes, two levels deep; a file past these limits is refused.
inline constexpr qint64 maxMotorListBytes = 1024 * 1024;
inline constexpr int maxMotorListDepth = 32;

// The user's own motors carry this maker text; every other maker is a catalogue maker.
inline const QString userMotorMaker = QStringLiteral("user");

// Registers kes::MotorItem for QVariant with a field-wise equality, so that storing an equal
// record in an item model raises no change notice. Calling again is harmless.
void registerMotorItemType();

// The catalogue that the program carries (":/db/xml/MotorList.xml").
QString motorCatalogueFile();

// Reads a motor list in file order. A missing text attribute keeps the record's default; a
// number that is not a plain unsigned decimal reads 0. A file that cannot be read, is not
// well-formed, is past the limits above or has another root gives an empty list and the reason in
// error.
QVector<MotorItem> readMotorList(const QString &fileName, QString *error = nullptr);

} // namespace kes
