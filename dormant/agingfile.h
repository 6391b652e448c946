#pragma once

#include "devmodel/options.h"

#include <QByteArray>
#include <QString>

class QWidget;

// The aging sequence files: one XML document per record, the root naming the record's kind,
// every value a decimal attribute. The three sequence editors export and import through here.
namespace kes {

// The bus has IDs 0..252, so no sequence drives more than 253 devices. What a file counts
// (idCount, dof, the values of a row, the rows and the devices of a step) is held to 0..253,
// so that a file cannot make the program allocate without bound; real sequences stay below.
inline constexpr int maxAgingCount = 253;
// Even a sequence of 253 rows of 253 values stays below this size; a real one is a few
// kilobytes, three levels deep.
inline constexpr qint64 maxAgingFileBytes = 4 * 1024 * 1024;
inline constexpr int maxAgingDepth = 32;

// documents of the three kinds, in the file's element and attribute order
QByteArray agingDocument(const AgingOption &option);
QByteArray agingDocument(const MultiAgingOption &option);
QByteArray agingDocument(const MotionAgingOption &option);

// Read a document into the record. False, with the record untouched, when the bytes are not
// well-formed XML, are larger or deeper than the limits above or the root is of another kind. A
// missing or non-numeric attribute reads 0; a list whose container element is missing keeps the
// record's list; counts and lists are held to maxAgingCount. The bus watchdog fields of a
// multi-device record are not part of the file and stay as they are.
bool readAgingDocument(const QByteArray &document, AgingOption *option);
bool readAgingDocument(const QByteArray &document, MultiAgingOption *option);
bool readAgingDocument(const QByteArray &document, MotionAgingOption *option);

// The folder the file dialogs start in: lastFolder when set, otherwise the "aging" folder of
// the application data folder (made when missing; a failure shows up only as a dialog that
// starts elsewhere), which then becomes lastFolder.
QString agingFolder(QString *lastFolder);

// Writes the document whole: the file is replaced only when all of it was written. False with
// the reason in error otherwise.
bool writeAgingFile(const QString &fileName, const QByteArray &document, QString *error);

// Asks for a file name (proposed: proposedName with %1 replaced by the folder) and writes the
// document to it whole; a file that cannot be written is reported in a warning box and any
// old file of that name is kept. Cancelling writes nothing.
void exportAgingFile(QWidget *parent, QString *lastFolder, const QString &title,
                     const QString &proposedName, const QString &filter,
                     const QByteArray &document);

// Asks for an existing file and returns its bytes; empty when cancelled or unreadable.
QByteArray importAgingFile(QWidget *parent, QString *lastFolder, const QString &title,
                           const QString &filter);

} // namespace kes
