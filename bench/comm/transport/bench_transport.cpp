// Host overhead of one exchange through the serial transport: ping round trips and refresh reads
// of the largest shipped control table, over a pseudo-terminal to the simulated bus with no
// line pacing, so what is measured is the program's own road (protocol, port, waits) and the
// simulator's turn-around. For comparison the wire time of the same bytes at 4.5 Mbps is
// printed: the host overhead should stay well below it, which it cannot if any fixed
// millisecond sleep lies on the road of an exchange.
//
// Then the same refresh on a slow line, 57600 bps with every reply paced at its line time:
// the read lasts as long as the line needs, and the CPU time per read shows whether the
// transport waits for the reply or polls for it meanwhile.

#include "bench/ratioline.h"
#include "comm/kesport.h"
#include "devmodel/modelregistry.h"
#include "support/simbus.h"
#include "support/simdevice.h"
#include "support/simptyendpoint.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

#include <unistd.h>

namespace {

constexpr int kBusRate = 1000000;
constexpr int kSlowRate = 57600;
constexpr double kFastWireBps = 4500000.0;
// protocol 2.0: a read request, and the status packet around the data
constexpr int kReadRequestBytes = 14;
constexpr int kStatusBytes = 11;

double cpuMs(clockid_t clock)
{
    timespec t{};
    clock_gettime(clock, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1.0e6;
}

// Resident memory in MiB, from /proc.
double residentMiB()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toDouble() * sysconf(_SC_PAGESIZE) / 1048576.0 : 0;
}

double wireMs(int bytes, double bps = kFastWireBps)
{
    return bytes * 10.0 * 1000.0 / bps;
}

kestest::SimDescription largestShippedTable()
{
    // Loading the registry makes the embedded descriptions available.
    kes::ModelRegistry registry;
    QStringList names;
    kes::loadDevices(registry, QStringLiteral(":/device/xml/"), names, false);
    kestest::SimDescription largest;
    const QDir folder(QStringLiteral(":/device/xml/"));
    for (const QString &file : folder.entryList(QDir::Files)) {
        const kestest::SimDescription d = kestest::SimDescription::fromFile(folder.filePath(file));
        if (d.isValid() && d.type != QLatin1String("Kestrix1") &&
            d.tableSize() > largest.tableSize())
            largest = d;
    }
    return largest;
}

double percentile(std::vector<double> values, double p)
{
    std::sort(values.begin(), values.end());
    const size_t index = std::min(values.size() - 1, size_t(p * double(values.size())));
    return values.at(index);
}

// Refresh reads of the whole table at 57600 bps, every reply paced at its line time.
int slowLine(const kestest::SimDescription &description)
{
    kestest::SimBus bus;
    kestest::SimDevice *device = bus.addDevice(description, 1);
    device->setItemValue(QStringLiteral("Baud Rate (Bus)"), 1); // 57600 bps
    kestest::SimPtyEndpoint endpoint(&bus);
    endpoint.setPacing(true);
    KesPort port;
    port.setParameter(KesComm::PortName, endpoint.portName());
    port.setParameter(KesComm::BaudRate, kSlowRate);
    if (!endpoint.isValid() || !port.connectDevice(1)) {
        std::fprintf(stderr, "cannot open the pseudo-terminal\n");
        return 1;
    }
    const int table = description.tableSize();
    const int reads = 40;
    int failures = 0;
    std::vector<double> wall;
    const double threadStart = cpuMs(CLOCK_THREAD_CPUTIME_ID);
    for (int i = 0; i < reads; ++i) {
        QElapsedTimer t;
        t.start();
        failures += port.updateRead(1, ushort(table)) != 0;
        wall.push_back(t.nsecsElapsed() / 1.0e6);
    }
    const double cpu = (cpuMs(CLOCK_THREAD_CPUTIME_ID) - threadStart) / reads;
    // The simulator paces the reply only; the request reaches it at once.
    const double replyWire = wireMs(kStatusBytes + table, kSlowRate);
    std::printf("refresh of %d bytes at %d bps, replies paced: median %.2f ms, p99 %.2f ms, "
                "%d failed; reply window %d ms\n",
                table, kSlowRate, percentile(wall, 0.5), percentile(wall, 0.99), failures,
                port.currentProtocol()->packetTimeout(kStatusBytes + table));
    std::printf("  line time of the reply %.2f ms (with the request %.2f ms); transport thread "
                "CPU per read %.3f ms\n",
                replyWire, wireMs(kReadRequestBytes + kStatusBytes + table, kSlowRate), cpu);
    kes::bench::ratio("ratio: paced read / line time of its reply = %.3f; CPU per read / read = "
                      "%.4f\n",
                      percentile(wall, 0.5) / replyWire, cpu / percentile(wall, 0.5));
    port.close();
    return failures == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const kestest::SimDescription description = largestShippedTable();
    if (!description.isValid()) {
        std::fprintf(stderr, "no protocol 2.0 description found\n");
        return 1;
    }
    kestest::SimBus bus;
    kestest::SimDevice *device = bus.addDevice(description, 1);
    device->setItemValue(QStringLiteral("Baud Rate (Bus)"), 3); // 1 Mbps
    kestest::SimPtyEndpoint endpoint(&bus);
    KesPort port;
    port.setParameter(KesComm::PortName, endpoint.portName());
    port.setParameter(KesComm::BaudRate, kBusRate);
    if (!endpoint.isValid() || !port.connectDevice(1)) {
        std::fprintf(stderr, "cannot open the pseudo-terminal\n");
        return 1;
    }
    const int table = description.tableSize();
    std::printf("%s: control table %d bytes, bus %d bps, no line pacing\n",
                qPrintable(description.name), table, kBusRate);

    // ping round trips
    const int pings = 2000;
    std::vector<double> roundTrips;
    roundTrips.reserve(pings);
    ushort model = 0;
    uchar firmware = 0;
    uchar error = 0;
    int failures = 0;
    for (int i = 0; i < pings; ++i) {
        QElapsedTimer t;
        t.start();
        failures += port.ping(1, model, firmware, error) != 0;
        roundTrips.push_back(t.nsecsElapsed() / 1.0e6);
    }
    const double pingWire = wireMs(10 + 14);
    std::printf("ping: %d round trips, median %.3f ms, p99 %.3f ms, %d failed; "
                "wire time at 4.5 Mbps %.3f ms\n",
                pings, percentile(roundTrips, 0.5), percentile(roundTrips, 0.99), failures,
                pingWire);

    // refresh reads back to back
    double residentWarm = 0;
    const double threadStart = cpuMs(CLOCK_THREAD_CPUTIME_ID);
    const double processStart = cpuMs(CLOCK_PROCESS_CPUTIME_ID);
    QElapsedTimer wall;
    wall.start();
    int cycles = 0;
    failures = 0;
    std::vector<double> reads;
    while (wall.elapsed() < 3000) {
        QElapsedTimer t;
        t.start();
        const int result = port.updateRead(1, ushort(table));
        if (result != 0) {
            ++failures;
            std::printf("  refresh %d failed with %d\n", cycles, result);
        }
        reads.push_back(t.nsecsElapsed() / 1.0e6);
        if (++cycles == 1000)
            residentWarm = residentMiB();
    }
    const double seconds = wall.nsecsElapsed() / 1.0e9;
    const double hostCpu = cpuMs(CLOCK_THREAD_CPUTIME_ID) - threadStart;
    const double allCpu = cpuMs(CLOCK_PROCESS_CPUTIME_ID) - processStart;
    const double readWire = wireMs(kReadRequestBytes + kStatusBytes + table);
    std::printf("refresh of %d bytes: %.0f cycles/s, median %.3f ms, p99 %.3f ms, %d failed\n",
                table, cycles / seconds, percentile(reads, 0.5), percentile(reads, 0.99), failures);
    std::printf("  CPU per cycle: transport thread %.3f ms, whole process (with simulator) "
                "%.3f ms\n",
                hostCpu / cycles, allCpu / cycles);
    std::printf("  wire time of the same bytes at 4.5 Mbps: %.3f ms\n", readWire);
    std::printf("  resident memory after 1000 refreshes %.1f MiB, after %d %.1f MiB\n",
                residentWarm, cycles, residentMiB());
    kes::bench::ratio("ratio: host time / wire time at 4.5 Mbps = %.2f (ping), %.2f (refresh); "
                      "below 1 keeps up with the fastest line\n",
                      percentile(roundTrips, 0.5) / pingWire, percentile(reads, 0.5) / readWire);
    port.close();
    return slowLine(description);
}
