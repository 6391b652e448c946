#include "comm/deviceconstants.h"
#include "comm/kesprotocol2.h"

// Operations that send one request and take replies from any number of devices until their time
// is up: broadcast ping, shuffle ping and shuffle ID.

namespace {
constexpr uchar broadcastId = 254;
constexpr int maxReceived = 61440;
constexpr int minimumPacket = 10;

uchar byteAt(const QByteArray &p, int i)
{
    return i < p.size() ? uchar(p[i]) : 0;
}

QByteArray request(uchar id, uchar instruction, const QByteArray &params)
{
    const int len = params.size() + 3;
    QByteArray p = KesProtocol2::packetHeader();
    p.append(char(id)).append(char(len & 0xFF)).append(char((len >> 8) & 0xFF));
    p.append(char(instruction)).append(params);
    return p;
}
} // namespace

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
    QByteArray req = request(broadcastId, 0x01, {});
    return collect(req, Collect::BroadcastPing, timeout_ms, 0);
}

int KesProtocol2::shufflePing(int timeout_ms)
{
    const auto selector = kes::deviceConstants().shufflePingSelector;
    QByteArray req =
        request(broadcastId, 0xC4, QByteArray(reinterpret_cast<const char *>(selector.data()), 4));
    return collect(req, Collect::ShufflePing, timeout_ms, 0);
}

int KesProtocol2::shuffleId(uchar id, const QByteArray &param, int timeout_ms, int count)
{
    const auto selector = kes::deviceConstants().shuffleIdSelector;
    QByteArray params(reinterpret_cast<const char *>(selector.data()), 4);
    params.append(param);
    QByteArray req = request(id, 0xC4, params);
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
    int minimum = minimumPacket;
    int accepted = 0;
    for (;;) {
        // Waits only when the buffer holds no whole packet: replies that came together are all
        // taken before the window is checked again.
        if (m_rxBuffer.size() < minimum) {
            readIncoming();
            if (isTimeout()) {
                m_rxBuffer.clear();
                return kes::ResultTimeout;
            }
            continue;
        }
        const int k = m_rxBuffer.indexOf(packetHeader());
        if (k < 0) {
            // wait for the rest or for the end of the window
            minimum = m_rxBuffer.size() + 1;
            continue;
        }
        if (k > 0) {
            m_rxBuffer.remove(0, k);
            minimum = minimumPacket;
            continue;
        }
        const int len = uchar(m_rxBuffer[5]) | (uchar(m_rxBuffer[6]) << 8);
        if (uchar(m_rxBuffer[4]) > 252 || len > maxReceived || uchar(m_rxBuffer[7]) != 0x55) {
            m_rxBuffer.remove(0, 1);
            minimum = minimumPacket;
            continue;
        }
        const int total = len + 7;
        if (m_rxBuffer.size() < total) {
            minimum = total;
            continue;
        }
        // Back to the smallest packet: a long (stuffed) reply must not hide a shorter last one.
        minimum = minimumPacket;
        const ushort crc = crc16(0, m_rxBuffer, ushort(total - 2));
        if (crc != (uchar(m_rxBuffer[total - 2]) | (uchar(m_rxBuffer[total - 1]) << 8))) {
            m_rxBuffer.clear();
            continue;
        }
        const QByteArray packet = m_rxBuffer.left(total);
        m_rxBuffer.remove(0, total);
        if (kind == Collect::BroadcastPing) {
            const int n = packet.size();
            const ushort model = n >= 11   ? ushort(byteAt(packet, 9) | (byteAt(packet, 10) << 8))
                                 : n == 10 ? byteAt(packet, 9)
                                           : ushort(0);
            emit kesFound(uchar(packet[4]), model, n > 11 ? byteAt(packet, 11) : uchar(0));
        } else if (takeShuffleReply(packet, kind) && kind == Collect::ShuffleId) {
            if (++accepted == count)
                return kes::ResultSuccess;
        }
    }
}

bool KesProtocol2::takeShuffleReply(const QByteArray &packet, Collect kind)
{
    // Only the low seven bits are errors; the top bit is an alert flag.
    if (byteAt(packet, 8) & 0x7F)
        return false;
    const uchar in[4] = {byteAt(packet, 10), byteAt(packet, 11), byteAt(packet, 12),
                         byteAt(packet, 13)};
    uchar u[4];
    unscrambleShuffleReply(byteAt(packet, 9), in, u, 4);
    const ushort model = ushort(u[1] + 256 * u[2]);
    if (kind == Collect::ShufflePing)
        emit shufflePingStatus(uchar(packet[4]), u[0], model, u[3]);
    else
        emit shuffleIdStatus(u[0], uchar(packet[4]), model, u[3]);
    return true;
}
