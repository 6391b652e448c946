// The packet log's costs: 10,000 packets per second arriving for 10 s at the shown packet
// window with its 200-row cap (the cost of each 200 ms drain, and how late a 10 ms timer of the
// user-interface thread runs meanwhile), the file logger's line throughput, and loading a
// 100,000-line packet file into the window and into the replay dialog (time and memory,
// against only reading and splitting its lines).
#include "bench/ratioline.h"
#include "comm/kesport.h"
#include "packet/packetcsv.h"
#include "packet/packetplaydialog.h"
#include "packet/packetwidget.h"
#include "resources/kesresources.h"
#include "widgets/logging.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <QTimer>
#include <QTreeView>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Returns the number after key in /proc/self/status: the line "VmRSS:   51234 kB" gives 51234,
// since the text is trimmed and split at spaces. Returns -1 when the file cannot be opened or has
// no such line.
qint64 statusKiB(const char *key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key))).trimmed().split(' ').first().toLongLong();
    return -1;
}

// Builds packet n of the synthetic stream. Ticks are one ms apart, and the direction and the byte
// string alternate between even and odd n.
KesProtocol::PacketItem packet(int n)
{
    KesProtocol::PacketItem item;
    item.tick = 1700000000000 + n;
    item.direction = n % 2;
    item.version = kes::Protocol::Version2;
    item.packet = n % 2 ? QByteArray::fromHex("fffffd0001080055000400000000a1b2")
                        : QByteArray::fromHex("fffffd000107000284000400a1b2");
    // Changes one byte with n (cycling through 253 values), so neighbouring packets of the same
    // direction are not identical.
    item.packet[4] = char(n % 253);
    return item;
}

// v is taken by value, so sorting does not reorder the caller's samples. The index is
// floor(p·size), clamped to the last element: 50 samples at p=0.95 give index 47, and p=1.0 gives
// the maximum. Returns 0 when there are no samples.
double percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size())))];
}

void burst(kes::Options &options)
{
    PacketWidget window(&options);
    window.resize(1000, 640);
    window.show();
    // the window's own drain timer is replaced by one that times each drain
    for (QTimer *t : window.findChildren<QTimer *>())
        if (t->interval() == 200)
            t->stop();
    // 10,000 packets/s for 10 s is about 100,000 packets in total.
    constexpr int rate = 10000, seconds = 10;
    QElapsedTimer clock;
    std::vector<double> drains, rowsOnly, late;
    int sent = 0;
    QTimer feed, drain, probe;
    feed.setTimerType(Qt::PreciseTimer);
    feed.setInterval(1);
    QObject::connect(&feed, &QTimer::timeout, [&] {
        // The feed works out how many packets are owed by now rather than sending a fixed number
        // per tick. At 1,234 ms, due is 12,340, and a tick that fires late sends the whole backlog
        // in one batch, so the rate holds even when the timer slips.
        const qint64 due = clock.elapsed() * rate / 1000;
        while (sent < due)
            window.outputPacket(packet(sent++));
    });
    drain.setInterval(200);
    QObject::connect(&drain, &QTimer::timeout, [&] {
        QElapsedTimer t;
        t.start();
        // rowsOnly is sampled before posted events are processed, so it times the window's drain
        // slot alone. The full drain time is taken after the next line.
        window.onTimer();
        rowsOnly.push_back(double(t.nsecsElapsed()) / 1e6);
        QCoreApplication::sendPostedEvents(); // layout and painting of the rows that changed
        drains.push_back(double(t.nsecsElapsed()) / 1e6);
    });
    qint64 lastProbe = 0;
    probe.setTimerType(Qt::PreciseTimer);
    probe.setInterval(10);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        // The first probe only records its time. Each later one records how far the gap exceeded
        // 10 ms; a value can be negative if the timer fires early.
        if (lastProbe > 0)
            late.push_back(double(now - lastProbe - 10));
        lastProbe = now;
    });
    QEventLoop loop;
    QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
    // The clock starts just before the timers, so the feed's packet count is measured from zero.
    clock.start();
    feed.start();
    drain.start();
    probe.start();
    loop.exec();
    // Counts the rows the tree view's model holds once the run has ended, looking the view up by
    // its object name.
    const int rows = window.findChild<QTreeView *>(QStringLiteral("treeView"))->model()->rowCount();
    double sum = 0;
    for (double d : drains)
        sum += d;
    std::printf("log at %d packets/s for %d s: %d packets, %zu drains, %d rows at the end\n", rate,
                seconds, sent, drains.size(), rows);
    std::printf("  drain per 200 ms: median %.2f ms, p95 %.2f ms, max %.2f ms\n",
                percentile(drains, 0.5), percentile(drains, 0.95), percentile(drains, 1.0));
    std::printf("  of which the drain slot alone (rows out and in): median %.2f ms, max %.2f ms\n",
                percentile(rowsOnly, 0.5), percentile(rowsOnly, 1.0));
    std::printf("  10 ms timer lateness: median %.1f ms, p99 %.1f ms, max %.1f ms\n",
                percentile(late, 0.5), percentile(late, 0.99), percentile(late, 1.0));
    // Mean drain time as a share of the 200 ms interval: a mean of 5 ms gives 0.025.
    kes::bench::ratio("ratio: drain time / 200 ms interval = %.3f\n",
                      sum / double(drains.size()) / 200);
}

void fileLogging(const QString &folder)
{
    constexpr int lines = 200000;
    Logging *logger = new Logging;
    QThread thread;
    // The logger runs in its own thread. Deleting it on finished (via deleteLater) destroys it in
    // that thread after its event loop ends.
    logger->moveToThread(&thread);
    QObject::connect(&thread, &QThread::finished, logger, &QObject::deleteLater);
    thread.start();
    QObject emitter;
    const QString path = folder + QStringLiteral("/log.csv");
    // The receiver lives in another thread, so invokeMethod queues the call. Start is queued ahead
    // of every log line, so the file is open before the first line arrives.
    QMetaObject::invokeMethod(logger, [logger, path] { logger->start(path); });
    std::vector<QString> text;
    text.reserve(1000);
    // 1,000 lines are formatted before the clock starts, so the timing covers queueing and writing
    // only.
    for (int i = 0; i < 1000; ++i)
        text.push_back(kes::packetFileLine(packet(i)));
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < lines; ++i) {
        const QString line = text[size_t(i % 1000)];
        QMetaObject::invokeMethod(logger, [logger, line] { logger->log(line); });
    }
    // queuedMs is only the time to post 200,000 calls; the logger may still be far behind at this
    // point.
    const double queuedMs = double(t.nsecsElapsed()) / 1e6;
    // A blocking queued stop returns only after every earlier queued log call has run. So totalMs
    // covers writing all lines, not just queueing them.
    QMetaObject::invokeMethod(
        logger, [logger] { logger->stop(); }, Qt::BlockingQueuedConnection);
    const double totalMs = double(t.nsecsElapsed()) / 1e6;
    thread.quit();
    thread.wait();
    const double perSecond = lines / (totalMs / 1000);
    std::printf("file logging: %d lines (%.1f MB) in %.0f ms (%.0f ms to queue them): %.0f "
                "lines/s\n",
                lines, double(QFile(path).size()) / 1e6, totalMs, queuedMs, perSecond);
    // A value below 1 means the logger writes lines faster than 10,000 packets/s would produce
    // them.
    kes::bench::ratio("ratio: 10,000 packets/s / logger lines per s = %.3f\n", 10000 / perSecond);
}

void loading(kes::Options &options, const QString &folder)
{
    constexpr int lines = 100000;
    const QString path = folder + QStringLiteral("/big.csv");
    {
        QFile f(path);
        f.open(QIODevice::WriteOnly | QIODevice::Text);
        QTextStream out(&f);
        for (const QString &l : kes::packetFileHeading())
            out << l << '\n';
        for (int i = 0; i < lines; ++i)
            out << kes::packetFileLine(packet(i)) << '\n';
    }
    QElapsedTimer t;
    t.start();
    {
        QFile f(path);
        f.open(QIODevice::ReadOnly | QIODevice::Text);
        QTextStream in(&f);
        qint64 fields = 0;
        // Baseline: read each line and split it at commas, with no parsing. The field count is
        // printed only when it is zero.
        while (!in.atEnd())
            fields += in.readLine().split(QLatin1Char(',')).size();
        if (fields == 0)
            std::printf("empty\n");
    }
    const double splitMs = double(t.nsecsElapsed()) / 1e6;

    PacketWidget window(&options);
    // Resident memory is sampled around each load. The dialog's increase is measured from
    // afterWindow, so the window's memory is not counted twice.
    const qint64 before = statusKiB("VmRSS:");
    t.start();
    window.loadLogFile(path);
    const double windowMs = double(t.nsecsElapsed()) / 1e6;
    const qint64 afterWindow = statusKiB("VmRSS:");

    KesPort port;
    QString lastDir;
    PacketPlayDialog dialog(&port, &lastDir);
    t.start();
    dialog.loadFile(path);
    const double dialogMs = double(t.nsecsElapsed()) / 1e6;
    const qint64 afterDialog = statusKiB("VmRSS:");
    std::printf("loading %d lines (%.1f MB): read and split %.0f ms\n", lines,
                double(QFile(path).size()) / 1e6, splitMs);
    std::printf("  window Load: %.0f ms, %d rows kept, resident +%lld KiB\n", windowMs,
                window.findChild<QTreeView *>(QStringLiteral("treeView"))->model()->rowCount(),
                afterWindow - before);
    // VmHWM is the peak resident size of the whole process so far, not of the dialog alone.
    std::printf("  replay dialog Load: %.0f ms, %d records listed, resident +%lld KiB (peak "
                "resident %lld KiB)\n",
                dialogMs, int(port.playList().size()), afterDialog - afterWindow,
                statusKiB("VmHWM:"));
    // How many times slower a window load is than the bare read-and-split baseline.
    kes::bench::ratio("ratio: window load / line split = %.2f\n", windowMs / splitMs);
    kes::bench::ratio("ratio: replay dialog load / line split = %.2f\n", dialogMs / splitMs);
}

} // namespace

int main(int argc, char *argv[])
{
    // A QApplication is needed before any widget is created. The temporary folder is removed when
    // dir goes out of scope at the end of main.
    QApplication app(argc, argv);
    kes::initResources();
    QTemporaryDir dir;
    kes::Options options;
    // The three measurements run one after another in this fixed order, sharing one Options object
    // and one temporary folder.
    burst(options);
    fileLogging(dir.path());
    loading(options, dir.path());
    return 0;
}
