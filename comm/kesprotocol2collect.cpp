#include "comm/deviceconstants.h"
#include "comm/instructions.h"
#include "comm/kesprotocol2.h"
#include "devmodel/bytereader.h"
#include "devmodel/constants.h"

// Operations that send one request and take replies from any number of devices until their time
// is up: broadcast ping, shuffle ping and shuffle ID.

void KesProtocol2::unscrambleShuffleReply(uchar seed, const uchar *in, uchar *out, int n)
{
    const kes::DeviceConstants c = kes::deviceConstants();
    quint32 x = quint32(seed) + c.scrambleKey;
    for (int i = 0; i < n; ++i) {
        out[i] = uchar(((x >> 8) ^ in[i]) & 0xFF);
        // The state advances with the scrambled byte, not the plain one.
        x = (x + in[i]) * c.scrambleMultiplier + c.scrambleAddend;
    }
}

int KesProtocol2::broadcastPing(int timeout_ms)
{
    QByteArray req = instructionPacket(kes::broadcastId, kes::instruction::ping, {});
    return collect(req, Collect::BroadcastPing, timeout_ms, 0);
}

int KesProtocol2::shufflePing(int timeout_ms)
{
    const auto selector = kes::deviceConstants().shufflePingSelector;
    QByteArray req =
        instructionPacket(kes::broadcastId, kes::instruction::shuffle,
                          QByteArray(reinterpret_cast<const char *>(selector.data()), 4));
    return collect(req, Collect::ShufflePing, timeout_ms, 0);
}

int KesProtocol2::shuffleId(uchar id, const QByteArray &param, int timeout_ms, int count)
{
    const auto selector = kes::deviceConstants().shuffleIdSelector;
    QByteArray params(reinterpret_cast<const char *>(selector.data()), 4);
    params.append(param);
    QByteArray req = instructionPacket(id, kes::instruction::shuffle, params);
    return collect(req, Collect::ShuffleId, timeout_ms, count);
}

int KesProtocol2::collect(QByteArray &request, Collect kind, int timeout_ms, int count)
{
    // Replies can arrive while the write is still being confirmed: they belong to this loop,
    // not to the asynchronous parser.
    ReceivingGuard guard(this);
    dropStaleInput(uchar(request[4]));
    const int r = txPacket(request);
    if (r != kes::ResultSuccess)
        return r;
    setTimeout(timeout_ms);
    int accepted = 0;
    for (;;) {
        // Replies that came together are all taken before the window is checked again; a
        // corrupt one is dropped and the window goes on.
        QByteArray packet;
        const int taken = takeStatusPacket(packetHeader(), StatusFrom::Devices, packet);
        if (taken == kes::ResultTimeout)
            return kes::ResultTimeout;
        if (taken != kes::ResultSuccess)
            continue;
        if (kind == Collect::BroadcastPing) {
            const int n = packet.size();
            // a reply cut short carries a one-byte model number, or none
            const ushort model = n >= 11 ? kes::le16At(packet, 9) : kes::byteAt(packet, 9);
            emit kesFound(uchar(packet[4]), model, kes::byteAt(packet, 11));
        } else if (takeShuffleReply(packet, kind) && kind == Collect::ShuffleId) {
            if (++accepted == count)
                return kes::ResultSuccess;
        }
    }
}

bool KesProtocol2::takeShuffleReply(const QByteArray &packet, Collect kind)
{
    // Only the low seven bits are errors; the top bit is an alert flag.
    if (kes::byteAt(packet, 8) & 0x7F)
        return false;
    const uchar in[4] = {kes::byteAt(packet, 10), kes::byteAt(packet, 11), kes::byteAt(packet, 12),
                         kes::byteAt(packet, 13)};
    uchar u[4];
    unscrambleShuffleReply(kes::byteAt(packet, 9), in, u, 4);
    const ushort model = ushort(u[1] + 256 * u[2]);
    if (kind == Collect::ShufflePing)
        emit shufflePingStatus(uchar(packet[4]), u[0], model, u[3]);
    else
        emit shuffleIdStatus(u[0], uchar(packet[4]), model, u[3]);
    return true;
}
