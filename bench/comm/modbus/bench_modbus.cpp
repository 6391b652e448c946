// Refresh cycles of the Modbus transport: whole-table update reads of 300 bytes (two requests,
// 125 and 25 registers) over a pseudo-terminal to a Modbus device of the simulated bus, in two
// phases reported apart.
// - Back to back: as fast as the transport goes. The simulated line is not paced, so the
//   figure is host time; its ratio to the wire time of the same frames at 115200 bps says how
//   far the transport stays below what a real line needs (below 1: it keeps up).
// - Paced: the refresh timer at 100 ms for 3 s, on a fresh connection so that its cycle-time
//   statistic holds this phase only. The floor is the timer: 30 ticks, 100 ms apart.

#include "bench/ratioline.h"
#include "comm/kesmodbus.h"
#include "support/simbus.h"
#include "support/simptyendpoint.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kTableBytes = 300;
constexpr int kReads = 300;
constexpr int kBaudrate = 115200;
constexpr int kIntervalMs = 100;
constexpr int kPacedMs = 3000;

// Bytes on the line of one whole-table refresh: per request, the 8-byte read request and a
// reply of address, function, byte count, the registers and the CRC.
int refreshFrameBytes()
{
    int bytes = 0;
    for (int registers : {125, 25})
        bytes += 8 + 5 + 2 * registers;
    return bytes;
}

double wireMs(int bytes, int bps)
{
    // 8 data bits, no parity, 1 stop bit, the start bit: ten bits per byte
    return bytes * 10.0 * 1000.0 / bps;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    KesComm::registerMetaTypes();
    kestest::SimBus bus;
    bus.addRegisterDevice(QByteArray(kTableBytes, '\x11'), 1);
    kestest::SimPtyEndpoint line(&bus);
    KesModbus modbus;
    modbus.setParameter(KesComm::PortName, line.portName());
    modbus.setParameter(KesComm::BaudRate, kBaudrate);
    if (!modbus.connectDevice(1)) {
        std::fprintf(stderr, "cannot connect to the simulated device on %s\n",
                     qPrintable(line.portName()));
        return 1;
    }

    // back to back
    int good = 0;
    std::vector<qint64> arrivals; // ns of the paced phase's completions
    QElapsedTimer phase;
    QObject::connect(&modbus, &KesComm::updateCompleted, [&](int result) {
        good += result == 0;
        arrivals.push_back(phase.nsecsElapsed());
    });
    phase.start();
    for (int i = 0; i < kReads; ++i)
        modbus.updateRead(1, kTableBytes);
    const double ms = phase.nsecsElapsed() / 1.0e6;
    const double wire = wireMs(refreshFrameBytes(), kBaudrate);
    std::printf("back to back: %d refreshes of %d bytes in %.1f ms: %.1f per second, "
                "%.2f ms each, %d good\n",
                kReads, kTableBytes, ms, kReads * 1000.0 / ms, ms / kReads, good);
    kes::bench::ratio("ratio: back-to-back refresh / wire time of its frames at %d bps (%.2f ms) = "
                      "%.3f\n",
                      kBaudrate, wire, ms / kReads / wire);

    // paced, on a fresh connection: closing forgets the back-to-back cycle times
    modbus.close();
    if (!modbus.connectDevice(1)) {
        std::fprintf(stderr, "cannot reconnect\n");
        return 1;
    }
    good = 0;
    arrivals.clear();
    phase.restart();
    modbus.startUpdate(1, kTableBytes, kIntervalMs);
    QTimer::singleShot(kPacedMs, &app, &QCoreApplication::quit);
    app.exec();
    modbus.stopUpdate();
    const int ticks = kPacedMs / kIntervalMs;
    std::vector<double> intervals;
    for (size_t i = 1; i < arrivals.size(); ++i)
        intervals.push_back((arrivals[i] - arrivals[i - 1]) / 1.0e6);
    double mean = 0;
    for (double interval : intervals)
        mean += interval;
    mean = intervals.empty() ? 0 : mean / intervals.size();
    std::printf("paced, refresh timer at %d ms for %d ms: %d good refreshes of %d ticks, %zu "
                "completions; interval between completions mean %.1f ms (min %.1f, max %.1f); "
                "the transport's mean cycle time %.1f ms\n",
                kIntervalMs, kPacedMs, good, ticks, arrivals.size(), mean,
                intervals.empty() ? 0.0 : *std::min_element(intervals.begin(), intervals.end()),
                intervals.empty() ? 0.0 : *std::max_element(intervals.begin(), intervals.end()),
                modbus.meanCycleTime());
    kes::bench::ratio(
        "ratio: paced refreshes / timer ticks = %.2f; mean interval / timer interval = "
        "%.3f\n",
        double(good) / ticks, mean / kIntervalMs);
    return 0;
}
