// Host overhead of one exchange through the serial transport: ping round trips and refresh reads
// of the largest shipped control table, over a pseudo-terminal to the simulated bus with no
// line pacing, so what is measured is the program's own road (protocol, port, waits) and the
// simulator's turn-around. For comparison the wire time of the same bytes at 4.5 Mbps is
// printed: the host overhead should stay well below it, which it cannot if any fixed
// millisecond sleep lies on the road of an exchange.

#include "comm/kesport.h"
#include "devmodel/modelregistry.h"
#include "support/simbus.h"
#include "support/simdevice.h"
#include "support/simptyendpoint.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

constexpr int kBusRate = 1000000;
constexpr double kFastWireBps = 4500000.0;

double cpuMs(clockid_t clock)
{
    timespec t{};
    clock_gettime(clock, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1.0e6;
}

double wireMs(int bytes)
{
    return bytes * 10.0 * 1000.0 / kFastWireBps;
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
    std::printf("ping: %d round trips, median %.3f ms, p99 %.3f ms, %d failed; "
                "wire time at 4.5 Mbps %.3f ms\n",
                pings, percentile(roundTrips, 0.5), percentile(roundTrips, 0.99), failures,
                wireMs(10 + 14));

    // refresh reads back to back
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
        ++cycles;
    }
    const double seconds = wall.nsecsElapsed() / 1.0e9;
    const double hostCpu = cpuMs(CLOCK_THREAD_CPUTIME_ID) - threadStart;
    const double allCpu = cpuMs(CLOCK_PROCESS_CPUTIME_ID) - processStart;
    std::printf("refresh of %d bytes: %.0f cycles/s, median %.3f ms, p99 %.3f ms, %d failed\n",
                table, cycles / seconds, percentile(reads, 0.5), percentile(reads, 0.99), failures);
    std::printf("  CPU per cycle: transport thread %.3f ms, whole process (with simulator) "
                "%.3f ms\n",
                hostCpu / cycles, allCpu / cycles);
    std::printf("  wire time of the same bytes at 4.5 Mbps: %.3f ms\n", wireMs(14 + 11 + table));
    port.close();
    return 0;
}
