#include "diagnosis/ctdcipher.h"

CtdCipher::CtdCipher(quint64 key)
    : m_key(key)
{
}

// The enciphering itself comes with the control-table backup tools; until then the bytes pass
// unchanged, so files written now read back with this same class.
QByteArray CtdCipher::encrypt(const QByteArray &plain) const
{
    return plain;
}

QByteArray CtdCipher::decrypt(const QByteArray &cipher) const
{
    return cipher;
}
