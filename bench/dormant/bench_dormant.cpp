// The FFT worker and the passive packet monitor: the real transform against FFTW (time per
// transform, and the largest magnitude error against FFTW in double precision), one spectrum
// of 65536 instants over 60,000 samples, spectrograms over 20 s, 600 s and 6000 s of graph
// data, and the monitor's packets per second for four kinds of traffic. Prints its figures and
// exits. Ratio lines: our transform against FFTW's measured plan; a whole spectrum and a
// spectrogram window against one transform; the worst bus packet rate against the monitor's.
#include "bench/ratioline.h"
#include "comm/kesprotocol1.h"
#include "comm/kesprotocol2.h"
#include "dormant/kesfft.h"
#include "dormant/kespacketmonitor.h"
#include "dormant/kesrealfft.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <functional>

#ifdef KES_BENCH_FFTW
#include <fftw3.h>
#endif

namespace {

constexpr int N = KesFft::transformLength;
constexpr double worstBusPackets = 10000.0; // small packets per second at 4.5 Mbps

// Runs the work the given number of times, sorts the times and returns the one at index size/2.
// For an even count this is the upper of the two middle values: 20 runs give the 11th smallest.
// The count must be at least 1, because an empty vector has no index 0.
double medianMs(int runs, const std::function<void()> &work)
{
    QVector<double> ms;
    for (int r = 0; r < runs; ++r) {
        QElapsedTimer timer;
        timer.start();
        work();
        ms.append(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

// Reads the VmRSS line of /proc/self/status, in KiB. It returns 0 when the file cannot be opened
// or has no such line, so the growth figures then print as differences of zeros.
long residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return 0;
}

// --- the transform ---

double benchTransform()
{
    // A fixed seed gives every run the same input, with values in [-1, 1).
    QRandomGenerator random(1);
    QVector<float> in(N);
    for (float &v : in)
        v = float(random.generateDouble() * 2.0 - 1.0);
    QVector<float> out(N);
    KesRealFft fft(N);
    const double kissMs = medianMs(200, [&] { fft.forward(in.constData(), out.data()); });
    std::printf("transform, 65536 real points, KissFFT adapter: %.3f ms\n", kissMs);

#ifdef KES_BENCH_FFTW
    // reference magnitudes in double precision
    QVector<double> din(N);
    std::copy(in.cbegin(), in.cend(), din.begin());
    // A real-to-complex transform of N points yields N/2 + 1 complex bins, which is 32769 for
    // 65536 points.
    auto *dout = static_cast<fftw_complex *>(fftw_malloc(sizeof(fftw_complex) * (N / 2 + 1)));
    fftw_plan dplan = fftw_plan_dft_r2c_1d(N, din.data(), dout, FFTW_ESTIMATE);
    fftw_execute(dplan);
    double largest = 0.0;
    // The largest reference magnitude normalises every error, so the printed errors are relative,
    // not absolute.
    for (int k = 0; k <= N / 2; ++k)
        largest = std::max(largest, std::hypot(dout[k][0], dout[k][1]));
    const auto maxError = [&](const std::function<double(int)> &magnitude) {
        double worst = 0.0;
        // The comparison covers bins 2 to N/2 - 1 only, which skips the two lowest bins and the
        // top bin.
        for (int k = 2; k < N / 2; ++k)
            worst = std::max(worst, std::abs(magnitude(k) - std::hypot(dout[k][0], dout[k][1])));
        return worst / largest;
    };
    std::printf(
        "  max magnitude error, bins 2..32767, relative to the largest bin: %.2e\n",
        maxError([&](int k) { return std::hypot(double(out[k]), double(out[N / 2 + k])); }));

    QVector<float> fin = in;
    auto *fout = static_cast<fftwf_complex *>(fftwf_malloc(sizeof(fftwf_complex) * (N / 2 + 1)));
    double measuredMs = 0.0;
    // The plans run in order, ESTIMATE then MEASURE, so measuredMs keeps the MEASURE timing after
    // the loop.
    for (const auto &[flag, name] : {std::pair<unsigned, const char *>{FFTW_ESTIMATE, "ESTIMATE"},
                                     std::pair<unsigned, const char *>{FFTW_MEASURE, "MEASURE"}}) {
        fftwf_plan plan = fftwf_plan_dft_r2c_1d(N, fin.data(), fout, flag);
        std::copy(in.cbegin(), in.cend(), fin.begin()); // MEASURE overwrites the input
        const double ms = medianMs(200, [&] { fftwf_execute(plan); });
        std::printf("transform, FFTW single precision, %s plan: %.3f ms", name, ms);
        std::printf(", max magnitude error %.2e\n", maxError([&](int k) {
                        return std::hypot(double(fout[k][0]), double(fout[k][1]));
                    }));
        fftwf_destroy_plan(plan);
        measuredMs = ms;
    }
    // A value above 1 means the adapter is slower than FFTW's measured plan.
    kes::bench::ratio("ratio: KissFFT adapter / FFTW measured plan = %.2f\n", kissMs / measuredMs);
    fftwf_free(fout);
    fftw_destroy_plan(dplan);
    fftw_free(dout);
#else
    std::printf("(built without libfftw3-dev: no comparison with FFTW)\n");
#endif
    return kissMs;
}

// --- the worker ---

kes::GraphDatas graphSamples(int count, double step)
{
    kes::GraphDatas datas;
    datas.reserve(count);
    for (int i = 0; i < count; ++i) {
        kes::GraphData d;
        // The time is truncated to whole units. With step 65536/60000 ≈ 1.0923, sample 1000 lands
        // at time 1092.
        d.time = qint64(i * step);
        // Only channel 0 is filled: a sine of amplitude 1000 at 7 cycles per 1000 time units.
        d.values[0] = int(1000.0 * std::sin(2.0 * M_PI * 7.0 * double(d.time) / 1000.0));
        datas.append(d);
    }
    return datas;
}

void benchCalculate(double transformMs)
{
    // 60,000 samples spread over the 65536 instants of one spectrum
    const kes::GraphDatas datas = graphSamples(60000, double(N) / 60000.0);
    KesFft fft;
    int sent = 0;
    QObject::connect(&fft, &KesFft::resultPoint, [&sent](const QVector<QPointF> &) { ++sent; });
    const double ms = medianMs(20, [&] { fft.calculate(0, 0, N - 1, datas, true); });
    std::printf("calculate, 65536 instants over 60000 samples, with the saved copy: %.3f ms\n", ms);
    kes::bench::ratio("ratio: calculate / one transform = %.2f\n", ms / transformMs);
}

void benchSpectrogram(const char *name, int samples, double step, double transformMs)
{
    const kes::GraphDatas datas = graphSamples(samples, step);
    // The spectrogram spans the full data. For 2001 samples at 10 ms, max is 20000.
    const double max = double(datas.last().time);
    KesFft fft;
    int windows = 0;
    qint64 firstNs = 0;
    long peak = 0;
    // Growth is measured from this baseline. Inside the handler, resident size is sampled at
    // windows 1, 51, 101 and so on, which keeps /proc reads rare, and it is sampled once more
    // after the run.
    const long before = residentKiB();
    QElapsedTimer timer;
    QObject::connect(&fft, &KesFft::resultData, [&](const kes::FftData &) {
        if (++windows == 1)
            firstNs = timer.nsecsElapsed();
        if (windows % 50 == 1)
            peak = std::max(peak, residentKiB());
    });
    timer.start();
    fft.calculateSpectrogram(0, 0, max, datas);
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    peak = std::max(peak, residentKiB());
    std::printf("spectrogram %s (%d samples): %d windows in %.2f s, %.1f windows/s, first after "
                "%.2f ms, peak resident growth %ld KiB\n",
                name, samples, windows, seconds, windows / seconds, double(firstNs) / 1e6,
                peak - before);
    // seconds × 1000 / windows is the wall time per window in ms, which is then divided by one
    // transform's time.
    kes::bench::ratio("ratio: spectrogram window / one transform = %.2f\n",
                      seconds * 1000.0 / windows / transformMs);
}

// --- the monitor ---

QByteArray bytes(std::initializer_list<int> list)
{
    QByteArray b;
    for (int v : list)
        b.append(char(v & 0xFF));
    return b;
}

// Writes the low byte first. For example, 132 gives 0x84 0x00 and 300 gives 0x2C 0x01.
QByteArray le16(int v)
{
    return bytes({v, v >> 8});
}

KesProtocol::PacketItem p1(int id, int code, const QByteArray &params)
{
    // Builds a protocol 1.0 frame: FF FF, the ID, a length of params + 2, the instruction, then
    // the params. The checksum byte from KesProtocol1::checksum is appended last.
    QByteArray p = bytes({0xFF, 0xFF, id, params.size() + 2, code}) + params;
    p.append(char(KesProtocol1::checksum(p, 2, p.size())));
    return {0, 0, kes::Protocol::Version1, p, {}};
}

KesProtocol::PacketItem p2(int id, int code, const QByteArray &params)
{
    // Builds a protocol 2.0 frame: FF FF FD 00, the ID, a 16-bit length of params + 3, the
    // instruction and the params. The length is computed before addStuffing runs, and the CRC is
    // computed over the stuffed frame and appended low byte first.
    QByteArray p =
        bytes({0xFF, 0xFF, 0xFD, 0x00, id}) + le16(params.size() + 3) + bytes({code}) + params;
    KesProtocol2::addStuffing(p);
    const ushort crc = KesProtocol2::crc16(0, p, ushort(p.size()));
    p.append(char(crc & 0xFF)).append(char(crc >> 8));
    return {0, 1, kes::Protocol::Version2, p, {}};
}

void benchMonitor(const char *name, const QVector<KesProtocol::PacketItem> &exchange)
{
    // eleven watched 4-byte items at address 132 of devices 1 to 11
    std::deque<kes::Item> items(11);
    kes::GraphReadDatas watched;
    for (int i = 0; i < 11; ++i) {
        items[size_t(i)].address = 132;
        items[size_t(i)].length = 4;
        kes::GraphReadData entry;
        // Each entry points into items, so items must outlive watched and every monitor that holds
        // it.
        entry.item = &items[size_t(i)];
        entry.id = i + 1;
        watched.append(entry);
    }
    // Each exchange is timed twice, once with no slot connected to outputMonitorData and once with
    // one, so the cost of the emitted records shows up in the difference.
    for (bool receiver : {false, true}) {
        KesPacketMonitor monitor;
        monitor.setGraphReadDatas(watched);
        qint64 records = 0;
        if (receiver) {
            QObject::connect(&monitor, &KesPacketMonitor::outputMonitorData,
                             [&records](qint64, const kes::MonitorData &data) {
                                 records += data.requests.size();
                             });
        }
        // This gives about 200000 packets per case. Two packets give 100000 rounds; eleven give
        // 18181 rounds, or 199991 packets.
        const int rounds = 200000 / exchange.size();
        QElapsedTimer timer;
        timer.start();
        for (int r = 0; r < rounds; ++r) {
            for (const KesProtocol::PacketItem &packet : exchange)
                monitor.outputPacket(packet);
        }
        const double rate = double(rounds) * exchange.size() / (double(timer.nsecsElapsed()) / 1e9);
        std::printf("monitor, %s, %s: %.0f packets/s\n", name,
                    receiver ? "with a receiver" : "no receiver", rate);
        // A value below 1 means the monitor handles the worst bus rate with room to spare. For
        // example, 1,000,000 packets/s gives 0.0100.
        if (receiver)
            kes::bench::ratio("ratio: worst bus packet rate / monitor rate = %.4f\n",
                              worstBusPackets / rate);
    }
}

void benchMonitorStreams()
{
    QByteArray data4 = bytes({0x10, 0x20, 0x30, 0x40});
    // A 1.0 request to ID 1 with instruction 0x02 and params 132, 4, followed by an
    // instruction-0x00 packet that carries the four data bytes.
    benchMonitor("1.0 read and status", {p1(1, 0x02, bytes({132 & 0xFF, 4})), p1(1, 0x00, data4)});

    QVector<KesProtocol::PacketItem> sync{
        p2(0xFE, 0x82, le16(132) + le16(4) + bytes({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}))};
    for (int id = 1; id <= 10; ++id)
        sync.append(p2(id, 0x55, bytes({0}) + data4));
    benchMonitor("2.0 sync read of 10 IDs and 10 statuses", sync);

    QByteArray fastStatus = bytes({0});
    // Each block is an ID, four data bytes, 0xAA 0xBB, and a zero that starts the next block. The
    // leading zero begins the first block, and chop drops the trailing zero, which leaves 80
    // bytes.
    for (int id = 1; id <= 10; ++id)
        fastStatus += bytes({id}) + data4 + bytes({0xAA, 0xBB, 0});
    fastStatus.chop(1);
    benchMonitor("fast sync read of 10 IDs and its one status",
                 {p2(0xFE, 0x8A, le16(132) + le16(4) + bytes({1, 2, 3, 4, 5, 6, 7, 8, 9, 10})),
                  p2(0xFE, 0x55, fastStatus)});

    QByteArray bulk;
    // Each entry's four data bytes repeat the FF FF FD header pattern, so addStuffing has bytes to
    // insert.
    for (int id = 1; id <= 10; ++id)
        bulk += bytes({id}) + le16(132) + le16(4) + bytes({0xFF, 0xFF, 0xFD, id});
    benchMonitor("2.0 bulk write of 10 entries with stuffing", {p2(0xFE, 0x93, bulk)});
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // The transform runs first because its time is the divisor of the later calculate and
    // spectrogram ratios.
    const double transformMs = benchTransform();
    benchCalculate(transformMs);
    // 2001 samples at 10 ms cover 20 s, 60000 at 10 ms cover 600 s, and 60000 at 100 ms cover 6000
    // s.
    benchSpectrogram("20 s at 10 ms", 2001, 10.0, transformMs);
    benchSpectrogram("600 s at 10 ms", 60000, 10.0, transformMs);
    benchSpectrogram("6000 s at 100 ms", 60000, 100.0, transformMs);
    benchMonitorStreams();
    return 0;
}
