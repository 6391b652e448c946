#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

// The keyed byte cipher of control-table files (.ctd): the bytes after the "CTDVER001" header.
//
// A cipher text is the version byte 3, a flags byte (1 compressed, 2 CRC, 4 SHA-1) and the
// enciphered body: one random byte, the integrity value, the payload. Every byte of the body
// is chained to the enciphered byte before it and to the key byte of its position, so a
// changed or cut body fails the integrity check. Failures give empty bytes and a last error;
// nothing throws. An instance belongs to one thread.
class CtdCipher
{
public:
    enum CompressionMode { CompressWhenShorter = 0, CompressAlways = 1, CompressNever = 2 };
    enum IntegrityMode { IntegrityNone = 0, IntegrityCrc = 1, IntegritySha1 = 2 };
    enum Error {
        NoError = 0,
        NoKeySet = 1,
        UnknownVersion = 2,
        IntegrityFailed = 3,
        PayloadTooLarge = 4 // a compressed payload would inflate past maxPayloadSize
    };

    // The most a compressed payload may inflate to. A control table as JSON is tens of
    // kilobytes; the bound only keeps a small hostile file from expanding without end.
    static constexpr int maxPayloadSize = 16 * 1024 * 1024;

    static constexpr char version = 3;
    enum Flag { FlagCompressed = 1, FlagCrc = 2, FlagSha1 = 4 };

    CtdCipher();
    explicit CtdCipher(quint64 key);

    void setKey(quint64 key);
    quint64 key() const { return m_key; }

    void setCompressionMode(CompressionMode mode) { m_compression = mode; }
    void setIntegrityMode(IntegrityMode mode) { m_integrity = mode; }
    Error lastError() const { return m_lastError; }

    // byte forms, used by the control-table file
    QByteArray encrypt(const QByteArray &plain);
    QByteArray decrypt(const QByteArray &cipher);

    // text forms: UTF-8 in, Base64 (Latin-1) out, and back
    QString encryptToString(const QString &plain);
    QString decryptToString(const QString &cipher);

private:
    void chainEncipher(QByteArray &body) const;
    void chainDecipher(QByteArray &body) const;

    quint64 m_key = 0;
    QVector<char> m_keyBytes;
    CompressionMode m_compression = CompressWhenShorter;
    IntegrityMode m_integrity = IntegrityCrc;
    Error m_lastError = NoError;
};
