/*
 * Each operation builds its little-endian parameter bytes and calls bootExchange. bootExchange
 * frames them with the bootloader header and passes them to bootTxRx, which transmits and then
 * reads one packet through bootRx. bootTransfer and the query operations then read fixed offsets
 * of the unstuffed reply. enterBootloader alone sends the regular header through txRxPacket, so
 * its reply must come from the request's ID and fit the usual matching.
 */
#include "comm/kesprotocol2.h"

#include "devmodel/bytereader.h"

// The bootloader dialect: protocol 2.0 packets with the header FF FF FD 0A. Replies are
// accepted from any ID.

namespace {
// Least significant byte first: 0x12345678 appends 78 56 34 12.
void appendLong(QByteArray &p, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        p.append(char((value >> (8 * i)) & 0xFF));
}

// Little-endian: 0x0102 appends 02 01.
void appendWord(QByteArray &p, ushort value)
{
    p.append(char(value & 0xFF)).append(char(value >> 8));
}
} // namespace

int KesProtocol2::bootTxRx(QByteArray &request, QByteArray &reply, uchar *error)
{
    // Held across transmit and receive so the asynchronous parser cannot consume the reply while
    // the write is still going out.
    ReceivingGuard guard(this);
    int r = txPacket(request);
    if (r != kes::ResultSuccess)
        return r;
    // The window is sized for an 11-byte status packet, whatever data the reply carries.
    setPacketTimeout(11);
    r = bootRx(reply);
    if (r != kes::ResultSuccess)
        return r;
    // Byte 8 follows the header (4), ID, LEN (2) and instruction at 7.
    if (error)
        *error = kes::byteAt(reply, 8);
    return kes::ResultSuccess;
}

int KesProtocol2::bootRx(QByteArray &reply)
{
    ReceivingGuard guard(this);
    // StatusFrom::Any also admits IDs above 252, which the device filter of receiveFitting would
    // drop.
    const int r = takeStatusPacket(bootHeader(), StatusFrom::Any, reply);
    if (r != kes::ResultSuccess)
        return r;
    // The packet is emitted as it came over the line; the caller gets it unstuffed.
    emitPacket(1, reply);
    removeStuffing(reply);
    return kes::ResultSuccess;
}

int KesProtocol2::bootExchange(uchar id, uchar instruction, const QByteArray &params,
                               QByteArray *reply, uchar *error)
{
    QByteArray req = instructionPacket(id, instruction, params, bootHeader());
    QByteArray rep;
    // A local error byte keeps the caller's value untouched when the exchange fails.
    uchar err = 0;
    const int r = bootTxRx(req, rep, &err);
    if (r == kes::ResultSuccess && error)
        *error = err;
    // On failure takeStatusPacket leaves rep empty, so the caller gets an empty reply.
    if (reply)
        *reply = rep;
    return r;
}

int KesProtocol2::bootTransfer(uchar id, const QByteArray &params, ushort *word16, quint32 *word32,
                               uchar *error)
{
    QByteArray reply;
    // In the unstuffed reply, word16 sits at bytes 9–10 and word32 at 11–14, both little-endian,
    // right after the error byte.
    const int r = bootExchange(id, 0xF7, params, &reply, error);
    if (r == kes::ResultSuccess) {
        if (word16)
            *word16 = ushort(kes::leValueAt(reply, 9, 2));
        if (word32)
            *word32 = kes::leValueAt(reply, 11, 4);
    }
    return r;
}

int KesProtocol2::enterBootloader(uchar id, uchar *error)
{
    QByteArray req = packetHeader();
    // LEN 3 covers the instruction and the two CRC bytes; there are no parameters.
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
        *value = uchar(kes::leValueAt(reply, 9, 1));
    return r;
}

int KesProtocol2::bootTransferStart(uchar id, uchar sub, quint32 size, ushort *word16,
                                    quint32 *word32, uchar *error)
{
    // Five parameter bytes: sub, then size least significant byte first.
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
    // With null data, length zero bytes are sent, so the block on the wire always has the stated
    // length.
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
    // Same instruction as bootRestart, with the 4-byte value as its only parameter.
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
        *word = ushort(kes::leValueAt(reply, 9, 2));
    return r;
}

int KesProtocol2::bootQueryWordEx(uchar id, quint32 value1, quint32 value2, ushort value16,
                                  ushort *word, uchar *error)
{
    // Ten parameter bytes in this order: value1, value2, then value16.
    QByteArray params;
    appendLong(params, value1);
    appendLong(params, value2);
    appendWord(params, value16);
    QByteArray reply;
    const int r = bootExchange(id, 0xFA, params, &reply, error);
    if (r == kes::ResultSuccess && word)
        *word = ushort(kes::leValueAt(reply, 9, 2));
    return r;
}
