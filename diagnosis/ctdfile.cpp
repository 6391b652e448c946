/*
 * Holds the process-wide key of the control-table cipher and builds and reads whole .ctd files
 * around CtdCipher. Each call makes a fresh cipher with the current key, so a key change takes
 * effect on the next call and no cipher state is shared between threads.
 */
#include "diagnosis/ctdfile.h"

#include "diagnosis/ctdcipher.h"

#include <QJsonDocument>
#include <QSettings>

#include <atomic>

namespace kes {

const QByteArray ctdHeader = QByteArrayLiteral("CTDVER001");

namespace {

// Files written under one key read only under the same key, so this value must not change
// once files exist; a settings value can replace it to read files of another installation.
constexpr quint64 builtInKey = 0x4B51324354444B59ull;

std::atomic<quint64> &currentKey()
{
    // A function-local static is initialised once, thread-safely, on first use; being atomic, it
    // can be read by the restore worker while another thread stores a new key.
    static std::atomic<quint64> key{builtInKey};
    return key;
}

} // namespace

quint64 ctdFileKey()
{
    return currentKey().load();
}

void setCtdFileKey(quint64 key)
{
    currentKey().store(key);
}

quint64 defaultCtdFileKey()
{
    return builtInKey;
}

quint64 ctdFileKeyFromSettings(QSettings &settings)
{
    settings.beginGroup(QStringLiteral("ControlTableFile"));
    const QString text = settings.value(QStringLiteral("Key")).toString().trimmed();
    settings.endGroup();
    bool ok = false;
    // Base 0 follows C prefixes: "0x1F" reads as hex, a leading 0 as octal ("010" gives 8), and
    // anything else as decimal.
    const quint64 key = text.toULongLong(&ok, 0);
    return ok ? key : builtInKey;
}

QByteArray encodeCtdFile(const QJsonObject &object)
{
    CtdCipher cipher(ctdFileKey());
    return ctdHeader + cipher.encrypt(QJsonDocument(object).toJson(QJsonDocument::Indented));
}

bool decodeCtdFile(const QByteArray &bytes, QJsonObject *object)
{
    *object = QJsonObject();
    if (!bytes.startsWith(ctdHeader))
        return false;
    CtdCipher cipher(ctdFileKey());
    const QByteArray json = cipher.decrypt(bytes.mid(ctdHeader.size()));
    *object = QJsonDocument::fromJson(json).object();
    return true;
}

CtdRead readCtdFile(const QByteArray &bytes, QJsonObject *object)
{
    *object = QJsonObject();
    if (!bytes.startsWith(ctdHeader))
        return CtdRead::NotCtd;
    CtdCipher cipher(ctdFileKey());
    const QByteArray json = cipher.decrypt(bytes.mid(ctdHeader.size()));
    // The empty check also catches a malformed compressed block, which the cipher returns as empty
    // bytes without an error.
    if (cipher.lastError() != CtdCipher::NoError || json.isEmpty())
        return CtdRead::NotValid;
    const QJsonDocument document = QJsonDocument::fromJson(json);
    if (!document.isObject())
        return CtdRead::NotValid;
    *object = document.object();
    return CtdRead::Valid;
}

} // namespace kes
