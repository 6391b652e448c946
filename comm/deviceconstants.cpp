/*
 * Keeps one process-wide set of device constants behind a mutex and builds new sets from settings.
 * deviceConstants() returns a copy taken under the lock, and setDeviceConstants() replaces the
 * whole set under the same lock, so a reader never sees a half-written set.
 * deviceConstantsFromSettings() starts from the built-in defaults and overlays each key of the
 * group "DeviceFirmware" that parses. It does not install the result; the caller passes it to
 * setDeviceConstants(). The mutex and the stored set are function-local statics, created on first
 * use.
 */
#include "comm/deviceconstants.h"

#include <QMutex>
#include <QMutexLocker>
#include <QSettings>

namespace kes {

namespace {

QMutex &constantsMutex()
{
    static QMutex mutex;
    return mutex;
}

DeviceConstants &current()
{
    static DeviceConstants constants;
    return constants;
}

void readNumber(QSettings &s, const char *key, quint32 *value)
{
    const QString text = s.value(QLatin1String(key)).toString().trimmed();
    if (text.isEmpty())
        return;
    bool ok = false;
    // Base 0 takes the base from the prefix, as in C: "0x1F" is read as hex and "31" as decimal.
    // Values above 32 bits are rejected rather than truncated.
    const qulonglong v = text.toULongLong(&ok, 0);
    if (ok && v <= 0xFFFFFFFFull)
        *value = quint32(v);
}

void readBytes(QSettings &s, const char *key, std::array<uchar, 4> *value)
{
    const QString text = s.value(QLatin1String(key)).toString().trimmed();
    if (text.size() != 8)
        return;
    const QByteArray bytes = QByteArray::fromHex(text.toLatin1());
    // fromHex() skips characters that are not hex digits instead of failing. Re-encoding the bytes
    // and comparing them with the text rejects any key that was not exactly eight hex digits.
    if (bytes.size() != 4 || bytes.toHex().toLower() != text.toLower().toLatin1())
        return;
    for (int i = 0; i < 4; ++i)
        (*value)[size_t(i)] = uchar(bytes[i]);
}

} // namespace

DeviceConstants deviceConstants()
{
    QMutexLocker lock(&constantsMutex());
    return current();
}

void setDeviceConstants(const DeviceConstants &constants)
{
    QMutexLocker lock(&constantsMutex());
    current() = constants;
}

DeviceConstants deviceConstantsFromSettings(QSettings &settings)
{
    DeviceConstants c;
    settings.beginGroup(QStringLiteral("DeviceFirmware"));
    readNumber(settings, "ClearGuard1", &c.clearGuard1);
    readNumber(settings, "ClearGuard2", &c.clearGuard2);
    readNumber(settings, "ScrambleKey", &c.scrambleKey);
    readNumber(settings, "ScrambleMultiplier", &c.scrambleMultiplier);
    readNumber(settings, "ScrambleAddend", &c.scrambleAddend);
    readBytes(settings, "BackupGuard", &c.backupGuard);
    readBytes(settings, "ShufflePingSelector", &c.shufflePingSelector);
    readBytes(settings, "ShuffleIdSelector", &c.shuffleIdSelector);
    // Closes the group opened above, so the caller's QSettings is left in the group it was in.
    settings.endGroup();
    return c;
}

} // namespace kes
