// Refresh cycles per second of the Modbus transport: whole-table update reads of 300 bytes (two
// requests, 125 and 25 registers) over a pseudo-terminal to the simulated Modbus server, back to
// back, and the same through the refresh timer at 100 ms, where the figure to watch is how many
// ticks were read and how many dropped.

#include "comm/kesmodbus.h"
#include "support/simmodbusserver.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <cstdio>

namespace {

constexpr int kTableBytes = 300;
constexpr int kReads = 300;

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    KesComm::registerMetaTypes();
    kestest::SimModbusServer server;
    server.addDevice(1, QByteArray(kTableBytes, '\x11'));
    KesModbus modbus;
    modbus.setParameter(KesComm::PortName, server.portName());
    modbus.setParameter(KesComm::BaudRate, 115200);
    if (!modbus.connectDevice(1)) {
        std::fprintf(stderr, "cannot connect to the simulated server on %s\n",
                     qPrintable(server.portName()));
        return 1;
    }

    int good = 0;
    QObject::connect(&modbus, &KesComm::updateCompleted, [&](int result) { good += result == 0; });
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < kReads; ++i)
        modbus.updateRead(1, kTableBytes);
    const double ms = clock.nsecsElapsed() / 1.0e6;
    std::printf("back to back: %d refreshes of %d bytes in %.1f ms: %.1f per second, "
                "%.2f ms each, %d good\n",
                kReads, kTableBytes, ms, kReads * 1000.0 / ms, ms / kReads, good);

    good = 0;
    modbus.startUpdate(1, kTableBytes, 100);
    QTimer::singleShot(3000, &app, &QCoreApplication::quit);
    app.exec();
    modbus.stopUpdate();
    std::printf("refresh timer at 100 ms for 3 s: %d refreshes (30 ticks), mean of the last 100 "
                "cycles %.1f ms\n",
                good, modbus.meanCycleTime());
    return 0;
}
