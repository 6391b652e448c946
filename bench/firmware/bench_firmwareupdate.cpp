// The firmware engine's packet transfer (KesFirmware::transferImageByPacket) for images of 16,
// 64 and 256 KiB:
// (a) over a pseudo-terminal whose simulated packet bootloader answers at once: the host's
//     work per 128-byte block;
// (b) behind a line paced at 57600 bps: bytes per second against the line's 5,760 B/s, and
//     the share of the wire that is image (a block packet is 141 bytes for 128 of image).
// Then one whole protocol 2.0 update (64 KiB, text bootloader, the engine's real waits) over
// the unpaced terminal, its time split into the fixed sleeps, the text waits, the other
// dialogue pauses, the board probe and the transfer.
//
//   bench_firmwareupdate [packet|update] [KiB ...]   (default: both, 16 64 256)

#include "bench/ratioline.h"
#include "firmware/kesfirmware.h"
#include "pacedline.h"
#include "support/ptybus.h"
#include "support/simbus.h"
#include "support/simdevice.h"
#include "support/simfirmwaredevice.h"
#include "support/simptyendpoint.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <memory>

namespace {

constexpr int kRate = 57600;
// Ten bits go on the wire for each byte at this rate, so 57600 bps carries 5,760 bytes per second.
constexpr double kLineBytesPerSecond = kRate / 10.0;
constexpr int kBlock = 128;
// FF FF FD 0A, ID, LEN (2), F7, sub-command, index (2), the block, CRC (2).
constexpr int kBlockOverhead = 13;

// Returns an empty path when the shipped image cannot be read or the sized copy is not written in
// full.
QString writeImage(const QTemporaryDir &dir, int size)
{
    // The shipped 64 KiB image, repeated or cut to the size.
    QFile shipped(QStringLiteral(":fw/fw/brisk_b20_45.ecp"));
    if (!shipped.open(QIODevice::ReadOnly))
        return {};
    const QByteArray unit = shipped.readAll();
    QByteArray image;
    while (image.size() < size)
        image += unit;
    const QString path = dir.filePath(QStringLiteral("image%1.bin").arg(size));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(image.left(size)) != size)
        return {};
    return path;
}

// totalMs covers only the transferImageByPacket call, and blocks counts its progress reports.
struct PacketRun
{
    bool ok = false;
    double totalMs = 0;
    int blocks = 0;
};

PacketRun packetTransfer(const QString &path, bool paced)
{
    kestest::SimBus bus;
    kestest::SimDevice *device =
        bus.addDevice(kestest::SimBus::fixture(QStringLiteral("sim-kx20.xml")), 1);
    device->setItemValue(QStringLiteral("Baud Rate (Bus)"), 1);
    // The packet bootloader is chosen before powerCycle, and both are set before a line is
    // attached to the bus.
    kestest::SimFirmwareDevice firmware(&bus, device, 2);
    firmware.setPacketBootloader(true);
    firmware.powerCycle();
    std::unique_ptr<kestest::SimPtyEndpoint> fast;
    std::unique_ptr<PacedLine> pacedLine;
    // Only one of the two lines exists per run; either one serves the same bus, so both modes meet
    // the same simulated device.
    if (paced)
        pacedLine = std::make_unique<PacedLine>(&bus, kRate);
    else
        fast = std::make_unique<kestest::SimPtyEndpoint>(&bus);

    KesFirmware engine;
    engine.setNetworkDelay(5000); // as in update and recovery
    PacketRun run;
    if (!engine.open(paced ? pacedLine->portName() : fast->portName(), kRate))
        return run;
    engine.setBootloaderMode(true);
    bool packet = false;
    // Gives up with ok false and totalMs 0 unless the bootloader is caught and reports itself as
    // the packet kind.
    if (!engine.catchBootloader(packet) || !packet)
        return run;
    // Connected only after catchBootloader, so only the transfer's own progress reports are
    // counted as blocks.
    QObject::connect(&engine, &KesFirmware::firmware_progress, &engine, [&](int) { ++run.blocks; });
    QElapsedTimer timer;
    timer.start();
    run.ok = engine.transferImageByPacket(path);
    run.totalMs = timer.nsecsElapsed() / 1e6;
    engine.close();
    return run;
}

void benchPacket(const QTemporaryDir &dir, const QList<int> &sizes)
{
    std::printf("packet transfer (ID 254, 128-byte blocks)\n");
    for (const bool paced : {false, true}) {
        std::printf("\n%s\n", paced ? "(b) line paced at 57600 bps"
                                    : "(a) unpaced pseudo-terminal (host time per block)");
        for (const int size : sizes) {
            const PacketRun r = packetTransfer(writeImage(dir, size), paced);
            // Wire estimate for the host's side, e.g. 64 KiB: 65536 / 128 + 1 = 513 packets, 513 *
            // 13 + 65536 + 13 = 72,218 bytes, about 12,538 ms at 5,760 B/s.
            const int blocks = size / kBlock + 1;
            const qint64 wire = qint64(blocks) * kBlockOverhead + size + 13;
            const double wireMs = wire / kLineBytesPerSecond * 1e3;
            const double rate = size / (r.totalMs / 1e3);
            std::printf("packet %4d KiB: %s, %9.1f ms in all, %5d blocks, %7.3f ms per block, "
                        "%8.0f B/s of image (host to device wire time %.1f ms)\n",
                        size / 1024, r.ok ? "ok    " : "FAILED", r.totalMs, r.blocks,
                        r.blocks ? r.totalMs / r.blocks : 0.0, rate, wireMs);
            // The image's share of the wire; for 64 KiB this is 65536 / 72218, about 0.907, which
            // caps the image rate even on a fully busy line.
            if (paced)
                kes::bench::ratio("ratio: packet %d KiB image rate %.3f of 5760 B/s (wire share of "
                                  "image %.3f)\n",
                                  size / 1024, rate / kLineBytesPerSecond, double(size) / wire);
            else
                kes::bench::ratio(
                    "ratio: packet %d KiB host time per block / its wire time at 57600 "
                    "%.3f\n",
                    size / 1024,
                    (r.totalMs / qMax(1, r.blocks)) /
                        ((kBlock + kBlockOverhead) / kLineBytesPerSecond * 1e3));
            std::fflush(stdout);
        }
    }
}

void benchUpdate(const QTemporaryDir &dir)
{
    const int size = 64 * 1024;
    const QString path = writeImage(dir, size);
    kestest::SimBus bus;
    kestest::SimDevice *device =
        bus.addDevice(kestest::SimBus::fixture(QStringLiteral("sim-kx20.xml")), 1);
    device->setItemValue(QStringLiteral("Baud Rate (Bus)"), 3);
    kestest::SimFirmwareDevice firmware(&bus, device, 2);
    firmware.textBootloader().setImageSize(size);
    kestest::SimPtyEndpoint line(&bus);

    KesFirmware engine;
    // The port is left with its settings when it closes, instead of having them put back; the call
    // is deprecated, hence the warning guard.
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    engine.serialPort()->setSettingsRestoredOnClose(false);
    QT_WARNING_POP
    const KesFirmware::Timing timing;
    const KesFirmware::SequenceTiming sequence;
    double fixedMs = 0;
    double textMs = 0;
    double otherMs = 0;
    double transferPauseMs = 0;
    bool inTransfer = false;
    // Pauses still sleep for real, and each one is charged by its requested length: to fixed
    // sleeps, text waits or other. A pause inside the transfer is also added to transferPauseMs,
    // which the rest subtracts back out so it is not counted twice.
    engine.setPause([&](int ms) {
        QElapsedTimer t;
        t.start();
        QThread::usleep(ulong(ms) * 1000);
        const double spent = t.nsecsElapsed() / 1e6;
        if (inTransfer)
            transferPauseMs += spent;
        // Probe retries are left out of every category because the probe's whole time is
        // subtracted separately as probeMs.
        if (ms == timing.probeRetryMs)
            return; // part of the probe, timed on its own
        if (ms == sequence.restartPauseMs || ms == sequence.writeRetryPauseMs)
            fixedMs += spent;
        else if (ms == timing.textPauseMs)
            textMs += spent;
        else
            otherMs += spent;
    });
    QElapsedTimer timer;
    qint64 firstProgressNs = -1;
    qint64 lastProgressNs = 0;
    // The first and last reports bound the transfer. inTransfer holds between them and drops once
    // a report reaches 100.
    QObject::connect(&engine, &KesFirmware::firmware_progress, &engine, [&](int progress) {
        if (firstProgressNs < 0)
            firstProgressNs = timer.nsecsElapsed();
        lastProgressNs = timer.nsecsElapsed();
        inTransfer = progress < 100;
    });

    // The probe as the update runs it first; timed on its own.
    timer.start();
    // The probe's result is ignored; only its duration is kept. The counters are then cleared so
    // that its pauses do not also land in the categories.
    engine.probeBridge(line.portName());
    const double probeMs = timer.nsecsElapsed() / 1e6;
    fixedMs = textMs = otherMs = transferPauseMs = 0;

    KesFirmware::UpdateParam param;
    param.portName = line.portName();
    param.baudRate = 1000000;
    param.id = 1;
    param.protocolVersion = kes::Protocol::Version2;
    param.protocolTypeAddress = 13;
    param.modelName = QStringLiteral("SIM-KX20");
    param.deviceType = QStringLiteral("Kestrix2");
    param.baudRateInit = 1;
    param.baudRateAddress = 8;
    param.firmwarePath = path;
    param.torqueEnableAddress = 64;
    // Restarted so that the progress timestamps and the total are measured from the start of the
    // update.
    timer.start();
    const bool ok = engine.firmware_update(param);
    const double totalMs = timer.nsecsElapsed() / 1e6;
    const double transferMs = (lastProgressNs - firstProgressNs) / 1e6;
    // Whatever is not a charged pause, the probe, or the transfer's own work: the transfer minus
    // its pauses, since those pauses are already in the categories.
    const double rest =
        totalMs - fixedMs - textMs - otherMs - probeMs - (transferMs - transferPauseMs);
    std::printf("\nwhole protocol 2.0 update, 64 KiB, text bootloader, unpaced terminal: %s\n",
                ok ? "ok" : "FAILED");
    std::printf("  total          %9.1f ms\n", totalMs);
    std::printf("  fixed sleeps   %9.1f ms (restart and retry pauses of 2000 ms)\n", fixedMs);
    std::printf("  text waits     %9.1f ms (250 ms before each read of a bootloader answer)\n",
                textMs);
    std::printf("  other pauses   %9.1f ms (per character, per '#', per chunk)\n", otherMs);
    std::printf("  board probe    %9.1f ms (measured on its own, nobody at ID 200)\n", probeMs);
    std::printf("  transfer       %9.1f ms (first to last progress report; %.1f ms of it "
                "the pauses after each chunk, counted above)\n",
                transferMs, transferPauseMs);
    std::printf("  the rest       %9.1f ms (packets, opening and closing the port)\n", rest);
    kes::bench::ratio("ratio: update fixed sleeps / total %.3f\n", fixedMs / totalMs);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QList<int> sizes;
    bool packet = false;
    bool update = false;
    // "packet" and "update" choose the benches. Any other argument is read as a size in KiB, and a
    // word that is not a number gives a size of 0.
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == "packet")
            packet = true;
        else if (arg == "update")
            update = true;
        else
            sizes << arg.toInt() * 1024;
    }
    // With neither bench named, both run.
    if (!packet && !update)
        packet = update = true;
    // The sizes apply only to the packet bench; the update always uses 64 KiB.
    if (sizes.isEmpty())
        sizes = {16 * 1024, 64 * 1024, 256 * 1024};
    QTemporaryDir dir;
    KesFirmware registersImages;
    if (packet)
        benchPacket(dir, sizes);
    if (update)
        benchUpdate(dir);
    return 0;
}
