// The firmware engine's image transfer (KesFirmware::transferImage) in stream mode (kind 0)
// and block mode (kind 4), for images of 16, 64 and 256 KiB, with the engine's own waits:
// (a) over a pseudo-terminal whose simulated bootloader reads and answers at once, which
//     leaves the host's work and the engine's fixed pauses per chunk;
// (b) against the same bootloader behind a line paced at 57600 bps, where the wire limits
//     the transfer: bytes per second against the line's 5,760 B/s.
//
//   bench_firmware [stream|block] [KiB ...]   (default: both modes, 16 64 256)

#include "bench/ratioline.h"
#include "firmware/kesfirmware.h"
#include "pacedline.h"
#include "support/simbootloader.h"
#include "support/simbus.h"
#include "support/simptyendpoint.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {

constexpr int kRate = 57600;
constexpr double kLineBytesPerSecond = kRate / 10.0;

QByteArray imageOf(int size)
{
    // The shipped 64 KiB image, repeated or cut to the size.
    QFile file(QStringLiteral(":fw/fw/brisk_b20_45.ecp"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray unit = file.readAll();
    QByteArray image;
    while (image.size() < size)
        image += unit;
    return image.left(size);
}

struct Run
{
    bool ok = false;
    double totalMs = 0;   // the whole transferImage call
    double loopMs = 0;    // first write to the last progress report
    int chunks = 0;       // progress reports
    qint64 wireBytes = 0; // what the host put on the line
    double deviceMs = 0;  // first to last byte arriving at the device (paced line)
    qint64 carried = 0;   // bytes the paced line carried during the call
};

// A line that serves the bootloader: either end of the pseudo-terminal kinds above.
struct Line
{
    std::unique_ptr<kestest::SimPtyEndpoint> fast;
    std::unique_ptr<PacedLine> paced;
    QString port() const { return fast ? fast->portName() : paced->portName(); }
};

Run transfer(int kind, const QString &path, int size, bool pacedLine)
{
    kestest::SimBus bus;
    kestest::SimTextBootloader boot(kind);
    boot.setImageSize(size);
    bus.setLineListener(&boot);
    Line line;
    if (pacedLine)
        line.paced = std::make_unique<PacedLine>(&bus, kRate);
    else
        line.fast = std::make_unique<kestest::SimPtyEndpoint>(&bus);

    KesFirmware engine;
    engine.setBootKind(kind);
    Run run;
    if (!engine.open(line.port(), kRate))
        return run;
    engine.setBootloaderMode(true);
    bool packet = false;
    if (!engine.catchBootloader(packet) || !engine.sendLoadCommand())
        return run;
    const qint64 carriedBefore = pacedLine ? line.paced->bytesCarried() : 0;

    QElapsedTimer timer;
    qint64 lastProgressNs = 0;
    QObject::connect(&engine, &KesFirmware::firmware_progress, &engine, [&](int) {
        ++run.chunks;
        lastProgressNs = timer.nsecsElapsed();
    });
    timer.start();
    run.ok = engine.transferImage(path);
    run.totalMs = timer.nsecsElapsed() / 1e6;
    run.loopMs = lastProgressNs / 1e6;
    // Stream: the image and one sum byte; blocks: a sum byte each and an "X" between them.
    const int blocks = (size + 127) / 128;
    run.wireBytes = kind == 4 ? size + blocks + (blocks - 1) : size + 1;
    if (pacedLine) {
        // What the line carried while the engine was at it (all of it, unless the engine gave
        // up early).
        run.carried = line.paced->bytesCarried() - carriedBefore;
        const qint64 first = line.paced->arrivalUs(carriedBefore + 1);
        const qint64 last = line.paced->arrivalUs(carriedBefore + run.carried);
        if (first > 0 && last > first)
            run.deviceMs = (last - first) / 1e3;
    }
    engine.close();
    return run;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QList<int> sizes;
    QList<int> kinds;
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == "stream" || arg == "block")
            kinds << (arg == "stream" ? 0 : 4);
        else
            sizes << arg.toInt() * 1024;
    }
    if (kinds.isEmpty())
        kinds = {0, 4};
    if (sizes.isEmpty())
        sizes = {16 * 1024, 64 * 1024, 256 * 1024};
    QTemporaryDir dir;
    KesFirmware registersImages;

    std::printf("firmware transfer, stream (kind 0) and block (kind 4) mode\n");
    for (const bool paced : {false, true}) {
        std::printf("\n%s\n", paced ? "(b) line paced at 57600 bps"
                                    : "(a) unpaced pseudo-terminal (host time and fixed pauses)");
        for (const int kind : qAsConst(kinds)) {
            for (const int size : qAsConst(sizes)) {
                const QString path = dir.filePath(QStringLiteral("image%1.bin").arg(size));
                QFile file(path);
                if (!file.open(QIODevice::WriteOnly) || file.write(imageOf(size)) != size)
                    return 1;
                file.close();
                const Run r = transfer(kind, path, size, paced);
                const char *mode = kind == 0 ? "stream" : "block ";
                const double perChunk = r.chunks ? r.loopMs / r.chunks : 0;
                if (!paced) {
                    // The engine pauses 1 ms per chunk (stream), or 170 ms per block (10 ms
                    // before the answer, 10 ms before the "X", 50 ms before its answer, 100 ms
                    // before the next block), on top of which the host works.
                    const double pauseMs = kind == 0 ? 1.0 : 170.0;
                    std::printf("%s %4d KiB: %s, %9.1f ms in all, %5d chunks, %8.3f ms per "
                                "chunk (pauses %.0f ms)\n",
                                mode, size / 1024, r.ok ? "ok    " : "FAILED", r.totalMs, r.chunks,
                                perChunk, pauseMs);
                    kes::bench::ratio("ratio: %s %d KiB per-chunk time / pause %.2f\n", mode,
                                      size / 1024, perChunk / pauseMs);
                } else {
                    const double wireMs = r.wireBytes / kLineBytesPerSecond * 1e3;
                    const double deviceRate = r.deviceMs > 0 ? r.carried / (r.deviceMs / 1e3) : 0;
                    const double callRate = size / (r.totalMs / 1e3);
                    std::printf("%s %4d KiB: %s, %9.1f ms in all (wire time %.1f ms), line "
                                "carried %lld of %lld bytes in %.1f ms at %.0f B/s, image at %.0f "
                                "B/s over the whole call\n",
                                mode, size / 1024, r.ok ? "ok    " : "FAILED", r.totalMs, wireMs,
                                r.carried, r.wireBytes, r.deviceMs, deviceRate, callRate);
                    kes::bench::ratio(
                        "ratio: %s %d KiB line use %.3f, whole call %.3f of 5760 B/s\n", mode,
                        size / 1024, deviceRate / kLineBytesPerSecond,
                        callRate / kLineBytesPerSecond);
                }
                std::fflush(stdout);
            }
        }
    }
    return 0;
}
