#pragma once

#include <QByteArray>

// The cipher of control-table files (.ctd): the bytes after the "CTDVER001" header.
class CtdCipher
{
public:
    explicit CtdCipher(quint64 key);

    QByteArray encrypt(const QByteArray &plain) const;
    QByteArray decrypt(const QByteArray &cipher) const;

private:
    quint64 m_key;
};
