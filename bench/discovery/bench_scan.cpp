// How close a scan comes to the floor its waits set: an empty bus over a pseudo-terminal, IDs 0
// to 252, one baud rate and protocol 2.0, so every ID costs one ping time-out. The floor is
// every wait the scan's steps prescribe: the 253 ping time-outs, the controller-board probe's
// two ping time-outs and the pause between them, and the settling of the two ports it opens
// (the probe's and the scan's). Prints the wall time and CPU time of each run, the floor and
// what the scan adds on top of it (opening and closing ports, per-ping work and wake-ups), and
// the median run against that floor; the ratio line holds it against the 253 ping time-outs alone.
//   bench_scan [runs] [baudrate]        (defaults: 3 runs, 57600 bps)
#include "bench/ratioline.h"
#include "comm/kesport.h"
#include "comm/kesprotocol.h"
#include "devmodel/constants.h"
#include "devmodel/metatypes.h"
#include "discovery/scanport.h"
#include "support/simbus.h"
#include "support/simptyendpoint.h"
#include "support/temphome.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

#include <algorithm>
#include <ctime>
#include <vector>

namespace {

// The bytes of a protocol 2.0 ping reply that the time-out waits for.
constexpr int pingReplyBytes = 11;
constexpr int ids = 253;
// what the scan's steps wait besides the ping time-outs
constexpr int probePings = 2;
constexpr int probePauseMs = 50; // before the probe's second ping
constexpr int settleMs = 100;    // after every opening of a port
constexpr int openedPorts = 2;   // the probe's and the scan's

double processCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1.0e6;
}

int pingTimeoutMs(const QString &port, int baudrate)
{
    KesPort transport;
    transport.setProtocolVersion(kes::Protocol::Version2);
    if (!transport.open(port, baudrate))
        return -1;
    return transport.currentProtocol()->packetTimeout(pingReplyBytes);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    kestest::TempHome home;
    kes::registerMetaTypes();
    const QStringList args = app.arguments();
    const int runs = args.size() > 1 ? std::max(1, args.at(1).toInt()) : 3;
    const int baudrate = args.size() > 2 ? args.at(2).toInt() : 57600;

    kestest::SimBus bus;
    kestest::SimPtyEndpoint line(&bus);
    QTextStream out(stdout);
    if (!line.isValid()) {
        out << "no pseudo-terminal\n";
        return 1;
    }
    const int timeout = pingTimeoutMs(line.portName(), baudrate);
    // the probe pings at the host rate
    const int probeTimeout = pingTimeoutMs(line.portName(), kes::hostBaudRate);
    const double pingsMs = double(ids) * timeout;
    const double floorMs =
        pingsMs + probePings * probeTimeout + probePauseMs + openedPorts * settleMs;

    // up to the first ID: the probe, both settles and one ping time-out
    const double firstStepFloorMs = floorMs - pingsMs + timeout;

    kes::ScanOption option;
    option.protocols = {kes::Protocol::Version2};
    option.ports = QStringList{line.portName()};
    option.baudrates = {baudrate};
    option.idStart = 0;
    option.idEnd = 252;

    out << "empty-bus scan, IDs 0..252, " << baudrate << " bps, protocol 2.0, pseudo-terminal\n";
    out << "ping time-out " << timeout << " ms, 253 of them " << pingsMs << " ms; floor with the "
        << "probe (" << probePings << " x " << probeTimeout << " ms, " << probePauseMs
        << " ms pause) and " << openedPorts << " settles of " << settleMs << " ms: " << floorMs
        << " ms\n";
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        ScanPort worker;
        int last = 0;
        double firstStepMs = 0.0;
        QElapsedTimer clock;
        QObject::connect(&worker, &ScanPort::progress,
                         [&](QString, QString, int, uchar, int count) {
                             if (last == 0)
                                 firstStepMs = clock.nsecsElapsed() / 1.0e6;
                             last = count;
                         });
        clock.start();
        const double cpuStart = processCpuMs();
        worker.start(option, 0, false);
        const double ms = clock.nsecsElapsed() / 1.0e6;
        // The simulated line's thread is in the process too; it sleeps while the bus is silent.
        const double cpu = processCpuMs() - cpuStart;
        times.push_back(ms);
        out << "run " << run + 1 << ": " << QString::number(ms, 'f', 0) << " ms (" << last
            << " steps), overhead " << QString::number(ms - floorMs, 'f', 0) << " ms, "
            << QString::number((ms - floorMs) / ids, 'f', 2) << " ms per ID; CPU "
            << QString::number(cpu, 'f', 1) << " ms (" << QString::number(cpu / ids, 'f', 3)
            << " ms per ID); first ID done after " << QString::number(firstStepMs, 'f', 0)
            << " ms (floor " << firstStepFloorMs << " ms)\n";
        out.flush();
    }
    std::sort(times.begin(), times.end());
    const double median = times.at(times.size() / 2);
    out << "median " << QString::number(median, 'f', 0) << " ms, overhead above the floor "
        << QString::number(median - floorMs, 'f', 0) << " ms ("
        << QString::number(100.0 * (median - floorMs) / floorMs, 'f', 1) << " %)\n";
    out.flush();
    out << "median against the floor with the probe and the settles: "
        << QString::number(median / floorMs, 'f', 3) << "\n";
    out.flush();
    // The goal counts the probe and the settles as overhead: the floor is the ping time-outs.
    kes::bench::ratio("ratio: empty-bus scan / time-out floor = %.3f (median of %d runs; goal: at "
                      "most 1.05)",
                      median / pingsMs, runs);
    return 0;
}
