/*
 * Turns bytes into the keyed .ctd cipher text and back. encrypt may compress the payload with
 * qCompress, puts an integrity value computed over the stored payload in front of it, prepends one
 * random byte, chains the body through the key, and then adds the version and flags bytes. decrypt
 * undoes these steps in reverse order and checks the integrity value before any inflation. The
 * eight key bytes set by setKey are the only state the two directions share, and a call records
 * its outcome in the last error.
 */
#include "diagnosis/ctdcipher.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QRandomGenerator>
#include <QtDebug>
#include <QtEndian>

#include <zlib.h>

namespace {

// The two integrity bytes are Qt's 16-bit CRC of data, high byte first, so decrypt can compare
// them byte for byte with the two stored bytes.
QByteArray crcBytes(const QByteArray &data)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setByteOrder(QDataStream::BigEndian);
    stream << qint16(qChecksum(data.constData(), uint(data.size())));
    return bytes;
}

// TooLarge is kept apart from Malformed because decrypt reports only TooLarge as an error.
enum class Inflated { Ok, Malformed, TooLarge };

// Inflates the framework's compress format: the uncompressed size as 4 big-endian bytes, then
// a zlib stream. The claimed size is checked before anything is allocated, and the stream may
// not give more than it claims, so a small file cannot expand without end.
Inflated inflateBounded(const QByteArray &block, QByteArray &out)
{
    out.clear();
    if (block.size() < 4)
        return Inflated::Malformed;
    const quint32 claimed = qFromBigEndian<quint32>(block.constData());
    if (claimed > quint32(CtdCipher::maxPayloadSize))
        return Inflated::TooLarge;

    // One byte more than claimed: a stream that fills it says more than it claimed.
    QByteArray buffer(int(claimed) + 1, Qt::Uninitialized);
    // Zero-initialising leaves zalloc, zfree and opaque null, so zlib uses its default allocator.
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return Inflated::Malformed;
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(block.constData() + 4));
    stream.avail_in = uInt(block.size() - 4);
    stream.next_out = reinterpret_cast<Bytef *>(buffer.data());
    stream.avail_out = uInt(buffer.size());
    // One call with Z_FINISH gets the whole input and the whole output buffer, so a complete
    // stream ends with Z_STREAM_END; a stream that needs more than claimed + 1 bytes stops once
    // the buffer is full.
    const int result = inflate(&stream, Z_FINISH);
    const uLong produced = stream.total_out;
    inflateEnd(&stream);
    // Size is checked before the result code, so an over-long stream counts as TooLarge even
    // though it also never reached its end.
    if (produced > claimed)
        return Inflated::TooLarge;
    if (result != Z_STREAM_END)
        return Inflated::Malformed;
    // A stream shorter than its claim is accepted, and the buffer is cut to what was produced.
    buffer.truncate(int(produced));
    out = buffer;
    return Inflated::Ok;
}

} // namespace

CtdCipher::CtdCipher() = default;

CtdCipher::CtdCipher(quint64 key)
{
    setKey(key);
}

void CtdCipher::setKey(quint64 key)
{
    m_key = key;
    m_keyBytes.clear();
    // Key bytes go in little-endian order: key 0x0807060504030201 gives the bytes 01 02 … 08, and
    // body byte i uses key byte i mod 8.
    for (int i = 0; i < 8; ++i)
        m_keyBytes.append(char((key >> (8 * i)) & 0xFF));
}

// Each byte becomes plain ^ key byte ^ previous enciphered byte, starting from 0. With key byte
// 0x10 and plain 0x41 at position 0, the result is 0x51, and 0x51 then enters position 1. A change
// to one enciphered byte spoils the deciphered byte there and the one after it.
void CtdCipher::chainEncipher(QByteArray &body) const
{
    char previous = 0;
    for (int i = 0; i < body.size(); ++i) {
        body[i] = char(body.at(i) ^ m_keyBytes.at(i % 8) ^ previous);
        previous = body.at(i);
    }
}

void CtdCipher::chainDecipher(QByteArray &body) const
{
    char previous = 0;
    for (int i = 0; i < body.size(); ++i) {
        // The enciphered byte is saved before it is overwritten, because the next position is
        // chained to it and not to the plain result.
        const char enciphered = body.at(i);
        body[i] = char(enciphered ^ previous ^ m_keyBytes.at(i % 8));
        previous = enciphered;
    }
}

QByteArray CtdCipher::encrypt(const QByteArray &plain)
{
    // The default constructor leaves no key bytes, so without setKey nothing is produced.
    if (m_keyBytes.isEmpty()) {
        qWarning("No key set.");
        m_lastError = NoKeySet;
        return QByteArray();
    }
    QByteArray data = plain;
    char flags = 0;
    // CompressNever passes both branches and stores the plain bytes. CompressWhenShorter keeps the
    // compressed form only when it is strictly smaller; a 40-byte text that compresses to 52 bytes
    // stays plain.
    if (m_compression == CompressAlways) {
        data = qCompress(data, 9);
        flags |= FlagCompressed;
    } else if (m_compression == CompressWhenShorter) {
        const QByteArray compressed = qCompress(data, 9);
        if (compressed.size() < data.size()) {
            data = compressed;
            flags |= FlagCompressed;
        }
    }
    QByteArray integrity;
    // The integrity value covers the payload as stored, compressed or not, so decrypt can check it
    // before inflating. Only one of FlagCrc and FlagSha1 is ever set here.
    if (m_integrity == IntegrityCrc) {
        flags |= FlagCrc;
        integrity = crcBytes(data);
    } else if (m_integrity == IntegritySha1) {
        flags |= FlagSha1;
        integrity = QCryptographicHash::hash(data, QCryptographicHash::Sha1);
    }
    QByteArray body;
    body.reserve(1 + integrity.size() + data.size());
    // Readers drop this byte; it only makes two writes of the same text differ throughout.
    body.append(char(QRandomGenerator::global()->bounded(256)));
    body.append(integrity);
    body.append(data);
    chainEncipher(body);

    QByteArray result;
    result.reserve(2 + body.size());
    // The result is laid out as version byte, flags byte, then the enciphered body.
    result.append(version);
    result.append(flags);
    result.append(body);
    m_lastError = NoError;
    return result;
}

QByteArray CtdCipher::decrypt(const QByteArray &cipher)
{
    if (m_keyBytes.isEmpty()) {
        qWarning("No key set.");
        m_lastError = NoKeySet;
        return QByteArray();
    }
    // Fewer than three bytes cannot hold the version, the flags and the random byte.
    if (cipher.size() < 3)
        return QByteArray();
    if (cipher.at(0) != version) {
        qWarning("Invalid version or not a cyphertext.");
        m_lastError = UnknownVersion;
        return QByteArray();
    }
    const char flags = cipher.at(1);
    QByteArray body = cipher.mid(2);
    // The random byte is dropped only after deciphering, because it is the first link of the chain
    // and every later byte depends on it.
    chainDecipher(body);
    body.remove(0, 1);

    // CRC is tested before SHA-1, so a flags byte with both bits set is checked by CRC alone. A
    // body too short for its integrity value counts as failed integrity.
    if (flags & FlagCrc) {
        if (body.size() < 2) {
            m_lastError = IntegrityFailed;
            return QByteArray();
        }
        const QByteArray stored = body.left(2);
        body.remove(0, 2);
        if (stored != crcBytes(body)) {
            m_lastError = IntegrityFailed;
            return QByteArray();
        }
    } else if (flags & FlagSha1) {
        if (body.size() < 20) {
            m_lastError = IntegrityFailed;
            return QByteArray();
        }
        const QByteArray stored = body.left(20);
        body.remove(0, 20);
        if (stored != QCryptographicHash::hash(body, QCryptographicHash::Sha1)) {
            m_lastError = IntegrityFailed;
            return QByteArray();
        }
    }
    // Inflation comes only after the integrity check has passed, so a body that fails the check is
    // never inflated.
    if (flags & FlagCompressed) {
        QByteArray plain;
        if (inflateBounded(body, plain) == Inflated::TooLarge) {
            m_lastError = PayloadTooLarge;
            return QByteArray();
        }
        body = plain; // a malformed block gives empty bytes
    }
    m_lastError = NoError;
    return body;
}

QString CtdCipher::encryptToString(const QString &plain)
{
    // The cipher bytes are Base64, which is plain ASCII, so Latin-1 holds them unchanged.
    return QString::fromLatin1(encrypt(plain.toUtf8()).toBase64());
}

QString CtdCipher::decryptToString(const QString &cipher)
{
    // A failed decryption gives empty bytes and so an empty string; lastError tells why.
    return QString::fromUtf8(decrypt(QByteArray::fromBase64(cipher.toLatin1())));
}
