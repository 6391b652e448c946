#include "comm/kesprotocol2.h"

// The bootloader dialect: protocol 2.0 packets with the header FF FF FD 0A. Replies are
// accepted from any ID.

namespace {
constexpr int maxLen = 61440;

QByteArray bootRequest(uchar id, uchar instruction, const QByteArray &params)
{
    const int len = params.size() + 3;
    QByteArray p = KesProtocol2::bootHeader();
    p.append(char(id)).append(char(len & 0xFF)).append(char((len >> 8) & 0xFF));
    p.append(char(instruction)).append(params);
    return p;
}

void appendLong(QByteArray &p, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        p.append(char((value >> (8 * i)) & 0xFF));
}

void appendWord(QByteArray &p, ushort value)
{
    p.append(char(value & 0xFF)).append(char(value >> 8));
}

// Reply values by position over the whole reply; beyond its end they read 0.
quint32 valueAt(const QByteArray &reply, int at, int size)
{
    quint32 v = 0;
    for (int i = 0; i < size; ++i)
        if (at + i < reply.size())
            v |= quint32(uchar(reply[at + i])) << (8 * i);
    return v;
}
} // namespace

int KesProtocol2::bootTxRx(QByteArray &request, QByteArray &reply, uchar *error)
{
    ReceivingGuard guard(this);
    int r = txPacket(request);
    if (r != kes::ResultSuccess)
        return r;
    setPacketTimeout(11);
    r = bootRx(reply);
    if (r != kes::ResultSuccess)
        return r;
    if (error)
        *error = reply.size() > 8 ? uchar(reply[8]) : 0;
    return kes::ResultSuccess;
}

int KesProtocol2::bootRx(QByteArray &reply)
{
    ReceivingGuard guard(this);
    int minimum = 10;
    for (;;) {
        // Waits only for bytes the buffer lacks: a reply already there is taken at once.
        if (m_rxBuffer.size() < minimum) {
            readIncoming();
            if (isTimeout()) {
                m_rxBuffer.clear();
                return kes::ResultTimeout;
            }
            continue;
        }
        const int k = m_rxBuffer.indexOf(bootHeader());
        if (k < 0) {
            minimum = m_rxBuffer.size() + 1;
            continue;
        }
        if (k > 0) {
            m_rxBuffer.remove(0, k);
            minimum = 10;
            continue;
        }
        const int len = uchar(m_rxBuffer[5]) | (uchar(m_rxBuffer[6]) << 8);
        if (len > maxLen || m_rxBuffer.size() < 8 || uchar(m_rxBuffer[7]) != 0x55) {
            m_rxBuffer.remove(0, 1);
            minimum = 10;
            continue;
        }
        minimum = len + 7;
        if (m_rxBuffer.size() < minimum)
            continue;
        const ushort crc = crc16(0, m_rxBuffer, ushort(len + 5));
        if (crc != (uchar(m_rxBuffer[len + 5]) | (uchar(m_rxBuffer[len + 6]) << 8))) {
            m_rxBuffer.clear();
            return kes::ResultCorrupt;
        }
        reply = m_rxBuffer.left(len + 7);
        m_rxBuffer.remove(0, len + 7);
        emitPacket(1, reply);
        removeStuffing(reply);
        return kes::ResultSuccess;
    }
}

int KesProtocol2::bootExchange(uchar id, uchar instruction, const QByteArray &params,
                               QByteArray *reply, uchar *error)
{
    QByteArray req = bootRequest(id, instruction, params);
    QByteArray rep;
    uchar err = 0;
    const int r = bootTxRx(req, rep, &err);
    if (r == kes::ResultSuccess && error)
        *error = err;
    if (reply)
        *reply = rep;
    return r;
}

int KesProtocol2::bootTransfer(uchar id, const QByteArray &params, ushort *word16, quint32 *word32,
                               uchar *error)
{
    QByteArray reply;
    const int r = bootExchange(id, 0xF7, params, &reply, error);
    if (r == kes::ResultSuccess) {
        if (word16)
            *word16 = ushort(valueAt(reply, 9, 2));
        if (word32)
            *word32 = valueAt(reply, 11, 4);
    }
    return r;
}

int KesProtocol2::enterBootloader(uchar id, uchar *error)
{
    QByteArray req = packetHeader();
    req.append(char(id)).append(char(3)).append(char(0)).append(char(0xF9));
    QByteArray reply;
    uchar err = 0;
    const int r = txRxPacket(req, reply, &err, false);
    if (r == kes::ResultSuccess && error)
        *error = err;
    return r;
}

int KesProtocol2::bootQuery(uchar id, uchar *value, uchar *error)
{
    QByteArray reply;
    const int r = bootExchange(id, 0xF1, {}, &reply, error);
    if (r == kes::ResultSuccess && value)
        *value = uchar(valueAt(reply, 9, 1));
    return r;
}

int KesProtocol2::bootTransferStart(uchar id, uchar sub, quint32 size, ushort *word16,
                                    quint32 *word32, uchar *error)
{
    QByteArray params(1, char(sub));
    appendLong(params, size);
    return bootTransfer(id, params, word16, word32, error);
}

int KesProtocol2::bootTransferStartEx(uchar id, uchar sub, quint32 value1, quint32 value2,
                                      ushort *word16, quint32 *word32, uchar *error)
{
    QByteArray params(1, char(sub));
    appendLong(params, value1);
    appendLong(params, value2);
    return bootTransfer(id, params, word16, word32, error);
}

int KesProtocol2::bootTransferBlock(uchar id, uchar sub, ushort index, ushort length,
                                    const uchar *data, ushort *word16, quint32 *word32,
                                    uchar *error)
{
    QByteArray params(1, char(sub));
    appendWord(params, index);
    if (length > 0 && data)
        params.append(reinterpret_cast<const char *>(data), length);
    else if (length > 0)
        params.append(QByteArray(length, '\0'));
    return bootTransfer(id, params, word16, word32, error);
}

int KesProtocol2::bootFactoryReset(uchar id, uchar *error)
{
    return bootExchange(id, 0x06, {}, nullptr, error);
}

int KesProtocol2::bootRestart(uchar id, uchar *error)
{
    return bootExchange(id, 0xF8, {}, nullptr, error);
}

int KesProtocol2::bootRestartWithValue(uchar id, quint32 value, uchar *error)
{
    QByteArray params;
    appendLong(params, value);
    return bootExchange(id, 0xF8, params, nullptr, error);
}

int KesProtocol2::bootQueryWord(uchar id, quint32 value32, ushort value16, ushort *word,
                                uchar *error)
{
    QByteArray params;
    appendLong(params, value32);
    appendWord(params, value16);
    QByteArray reply;
    const int r = bootExchange(id, 0xFA, params, &reply, error);
    if (r == kes::ResultSuccess && word)
        *word = ushort(valueAt(reply, 9, 2));
    return r;
}

int KesProtocol2::bootQueryWordEx(uchar id, quint32 value1, quint32 value2, ushort value16,
                                  ushort *word, uchar *error)
{
    QByteArray params;
    appendLong(params, value1);
    appendLong(params, value2);
    appendWord(params, value16);
    QByteArray reply;
    const int r = bootExchange(id, 0xFA, params, &reply, error);
    if (r == kes::ResultSuccess && word)
        *word = ushort(valueAt(reply, 9, 2));
    return r;
}
