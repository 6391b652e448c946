#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <algorithm>

// Field reads from outside bytes (packets, files, table blocks). A position outside the bytes
// reads 0 and a run is cut short at their end, so a short or malformed input decodes as zeros
// and nothing is ever read past what was received.
namespace kes {

inline quint8 byteAt(const QByteArray &bytes, qint64 at)
{
    return at >= 0 && at < bytes.size() ? quint8(bytes[int(at)]) : quint8(0);
}

inline quint16 le16At(const QByteArray &bytes, qint64 at)
{
    return quint16(byteAt(bytes, at) | (byteAt(bytes, at + 1) << 8));
}

inline quint16 be16At(const QByteArray &bytes, qint64 at)
{
    return quint16((byteAt(bytes, at) << 8) | byteAt(bytes, at + 1));
}

// The little-endian value of `size` bytes (at most four are taken).
inline quint32 leValueAt(const QByteArray &bytes, qint64 at, int size)
{
    quint32 value = 0;
    for (int i = 0; i < std::min(size, 4); ++i)
        value |= quint32(byteAt(bytes, at + i)) << (8 * i);
    return value;
}

// Up to `length` bytes from `from`; fewer (or none) where the bytes end first.
inline QByteArray bytesAt(const QByteArray &bytes, qint64 from, qint64 length)
{
    if (length <= 0 || from < 0 || from >= bytes.size())
        return {};
    return bytes.mid(int(from), int(std::min<qint64>(length, bytes.size() - from)));
}

} // namespace kes
