// Protocol 2.0 throughput: building and parsing packets in memory, and ping round trips through
// an in-process pipe to the simulated bus. Prints its figures and exits. Each figure has a
// ratio line against the wire time of the same bytes: at 4.5 Mbps, the fastest rate, for the
// unpaced figures (below 1: the protocol keeps up with any line), at the pacing rate for the
// paced ones (near 1: nothing but the line is waited for).
#include "bench/ratioline.h"
#include "comm/kesprotocol2.h"
#include "support/simbus.h"
#include "support/simpipe.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QIODevice>

#include <cstdio>

namespace {

constexpr double kFastestBps = 4500000.0;
constexpr int kPingBytes = 10 + 14; // request and status packet

double wireMs(int bytes, double bps)
{
    return bytes * 10.0 * 1000.0 / bps;
}

// Swallows writes, serves a fixed status packet to every read: the protocol's own cost only.
class LoopDevice : public QIODevice
{
public:
    explicit LoopDevice(QByteArray reply)
        : m_reply(std::move(reply))
    {
        open(QIODevice::ReadWrite | QIODevice::Unbuffered);
    }
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override { return m_pending.size(); }
    bool waitForReadyRead(int) override { return !m_pending.isEmpty(); }
    bool waitForBytesWritten(int) override { return true; }

protected:
    qint64 readData(char *data, qint64 max) override
    {
        const qint64 n = qMin<qint64>(max, m_pending.size());
        memcpy(data, m_pending.constData(), size_t(n));
        m_pending.remove(0, int(n));
        return n;
    }
    qint64 writeData(const char *, qint64 size) override
    {
        m_pending.append(m_reply);
        return size;
    }

private:
    QByteArray m_reply;
    QByteArray m_pending;
};

void buildAndParse(int length, int seconds)
{
    QByteArray data(length, char(0x5A));
    data[0] = char(0xFF), data[1] = char(0xFF), data[2] = char(0xFD); // one stuffing per reply
    QByteArray reply = QByteArray::fromHex("fffffd0001");
    const int len = length + 4 + 1;
    reply.append(char(len & 0xFF)).append(char(len >> 8)).append(char(0x55)).append(char(0));
    QByteArray body = data;
    body.insert(3, char(0xFD));
    reply.append(body);
    const ushort crc = KesProtocol2::crc16(0, reply, ushort(reply.size()));
    reply.append(char(crc & 0xFF)).append(char(crc >> 8));
    LoopDevice device(reply);
    KesProtocol2 protocol;
    protocol.setDevice(&device);
    QByteArray out(length, '\0');
    uchar error = 0;
    QElapsedTimer t;
    t.start();
    qint64 n = 0;
    while (t.elapsed() < seconds * 1000) {
        for (int i = 0; i < 1000; ++i)
            if (protocol.read(1, 0, ushort(length), reinterpret_cast<uchar *>(out.data()),
                              &error) != 0)
                std::printf("unexpected failure\n");
        n += 1000;
    }
    const double exchangeMs = double(t.elapsed()) / n;
    // the read request (14 bytes) and the reply as sent (with its stuffing byte)
    const double wire = wireMs(14 + reply.size(), kFastestBps);
    std::printf("build+parse, %4d data bytes: %10.0f exchanges/s (%.0f packets/s)\n", length,
                n * 1000.0 / t.elapsed(), 2 * n * 1000.0 / t.elapsed());
    kes::bench::ratio(
        "ratio: %4d data bytes, host time per exchange / wire time at 4.5 Mbps = %.4f\n", length,
        exchangeMs / wire);
}

void pingThroughSimulator(int pacing, int count)
{
    kestest::SimBus bus;
    bus.addDevice(kestest::SimBus::fixture("sim-kx20.xml"), 1);
    kestest::SimPipe pipe(&bus);
    pipe.setPacing(pacing);
    KesProtocol2 protocol;
    protocol.setDevice(&pipe);
    protocol.setBaudrate(pacing > 0 ? pacing : 1000000);
    ushort model = 0;
    uchar version = 0, error = 0;
    QElapsedTimer t;
    t.start();
    int failures = 0;
    for (int i = 0; i < count; ++i)
        failures += protocol.ping(1, &model, &version, &error) != 0;
    const double ms = double(t.nsecsElapsed()) / 1e6;
    std::printf("ping round trip through the simulated bus, %s: %.3f ms mean over %d (%d failed)\n",
                pacing > 0 ? qPrintable(QString("paced at %1 bps").arg(pacing)) : "unpaced",
                ms / count, count, failures);
    const double wire = wireMs(kPingBytes, pacing > 0 ? pacing : kFastestBps);
    kes::bench::ratio("ratio: ping round trip / wire time at %s = %.3f\n",
                      pacing > 0 ? qPrintable(QString("%1 bps").arg(pacing)) : "4.5 Mbps",
                      ms / count / wire);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    for (int length : {4, 128, 1024})
        buildAndParse(length, 1);
    pingThroughSimulator(0, 2000);
    pingThroughSimulator(1000000, 500);
    pingThroughSimulator(57600, 100);
    return 0;
}
