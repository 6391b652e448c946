#pragma once

#include <QByteArray>
#include <QJsonObject>

class QSettings;

// Control-table files (.ctd): the nine header bytes "CTDVER001" followed by the enciphered
// JSON object of item name to value. The writer of the main window and the readers of the
// restore assistant and the table viewer all go through these functions, so they share one
// key.
namespace kes {

extern const QByteArray ctdHeader; // "CTDVER001"
// A control table of every item is a few kilobytes; a larger file is not read.
constexpr qint64 maxCtdFileBytes = 4 * 1024 * 1024;

// The key of the control-table file cipher in use (the built-in default until replaced).
// Thread-safe: the restore worker reads it in its own thread.
quint64 ctdFileKey();
void setCtdFileKey(quint64 key);
quint64 defaultCtdFileKey();

// Reads the key "Key" of the group "ControlTableFile" (an unsigned number, "0x" hex allowed)
// over the built-in default; a missing or malformed value keeps the default.
quint64 ctdFileKeyFromSettings(QSettings &settings);

// The whole file: header, then the object as indented UTF-8 JSON, enciphered.
QByteArray encodeCtdFile(const QJsonObject &object);

// The object of a file's bytes. False (and an empty object) when the header is missing;
// a body that does not decipher or parse gives true and an object without members.
bool decodeCtdFile(const QByteArray &bytes, QJsonObject *object);

// The same reading for the restore, which must not take a damaged file for an empty table:
// Valid only when the body deciphers and holds a JSON object.
enum class CtdRead { NotCtd, NotValid, Valid };
CtdRead readCtdFile(const QByteArray &bytes, QJsonObject *object);

} // namespace kes
