// The graph's costs with 10 curves at the fastest graph interval: appending a sample with the
// live and retention trimming, replotting the live window and the whole retained history (raster
// canvas), and resident memory over a simulated hour. Each figure is printed with its ratio to a
// naive replot that hands every retained point to the curves. Then the stopped graph's hover
// read-out over those 10 x 60,000 samples, and loading a 600,000-row graph file (time and
// memory, against only reading and splitting its lines).
//
//   bench_graph            prints the figures
//   bench_graph --show     shows a running graph of three curves on two right axes for 5 s
//   bench_graph --history  only the replot of a stopped graph of 10 x 100,000 points
#include "bench/ratioline.h"
#include "graph/graphcsv.h"
#include "graph/graphwidget.h"
#include "graph/kescurve.h"
#include "graph/kesplot.h"
#include "resources/kesresources.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QTimer>
#include <QtEndian>

#include <cmath>
#include <cstdio>
#include <time.h>

namespace {

constexpr int intervalMs = 1; // the fastest graph interval

qint64 residentKiB()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    return -1;
}

struct Bench
{
    kes::ModelInfo model;
    QVector<QSharedPointer<kes::Item>> store;
    kes::DeviceInfo device;
    kes::Options options;
    kes::ModelRegistry registry;
    std::unique_ptr<GraphWidget> graph;

    explicit Bench(int curves, const QVector<int> &axes)
    {
        model.name = QStringLiteral("Bench");
        model.type = QStringLiteral("Kestrix2");
        for (int i = 0; i < curves; ++i) {
            QSharedPointer<kes::Item> item(new kes::Item);
            item->name = QStringLiteral("Value %1").arg(i);
            item->address = quint16(4 * i);
            item->length = 4;
            store << item;
            model.itemsByName.insert(item->name, item.data());
            kes::GraphItem g;
            g.name = item->name;
            g.color = QColor::fromHsv(36 * i, 255, 255);
            g.yAxis = axes.value(i, i);
            options.graph.items << g;
        }
        device.id = 1;
        device.protocolVersion = kes::Protocol::Version2;
        options.graph.interval = intervalMs;
        graph = std::make_unique<GraphWidget>(&registry, &options);
        graph->resize(1024, 600);
        graph->setDevice(&model, &device);
        graph->onKesStateChanged(1);
        graph->on_startButton_clicked();
    }
    void sample(qint64 t)
    {
        QByteArray block(40, '\0');
        for (int i = 0; i < 10; ++i)
            qToLittleEndian<qint32>(qint32(1000 * std::sin(t / (300.0 + 50 * i)) * (i + 1)),
                                    block.data() + 4 * i);
        graph->onGraphReadCompleted(0, 1, 0, 40, block, 0, t);
    }
};

double msOf(const std::function<void()> &f, int repeat)
{
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < repeat; ++i)
        f();
    return clock.nsecsElapsed() / 1e6 / repeat;
}

// A graph file of `rows` rows of ten curves, one time unit apart, each on an axis of its own
// or all on the left one.
void writeBenchFile(const QString &path, int rows, bool oneAxis = false)
{
    Bench writer(10, {});
    writer.registry.insert(0, writer.model);
    kes::GraphReadDatas entries;
    for (int i = 0; i < 10; ++i) {
        kes::GraphReadData e;
        e.item = writer.store[i].data();
        e.itemName = e.item->name;
        e.modelName = writer.model.name;
        e.color = QColor::fromHsv(36 * i, 255, 255);
        e.yAxis = oneAxis ? 0 : i;
        entries << e;
    }
    kes::GraphDatas samples(rows);
    for (int r = 0; r < rows; ++r) {
        samples[r].time = r;
        for (int i = 0; i < 10; ++i)
            samples[r].values[i] = int(1000 * std::sin(r / (300.0 + 50 * i)) * (i + 1));
    }
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Text);
    QTextStream out(&file);
    kes::writeGraphFile(out, entries, samples, false);
}

// Loading a file of 600,000 rows of ten curves, before anything else has grown the process.
void benchLoad()
{
    constexpr int rows = 600000;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.csv"));
    writeBenchFile(path, rows);
    const qint64 bytes = QFileInfo(path).size();

    // baseline: only reading the lines and splitting them at the commas
    const double splitMs = msOf(
        [&] {
            QFile file(path);
            file.open(QIODevice::ReadOnly | QIODevice::Text);
            QTextStream in(&file);
            qint64 fields = 0;
            while (!in.atEnd())
                fields += in.readLine().splitRef(QLatin1Char(',')).size();
            if (fields == 0)
                std::printf("empty\n");
        },
        1);

    Bench b(10, {});
    b.registry.insert(0, b.model);
    b.graph->on_startButton_clicked(); // stopped, empty
    const qint64 before = residentKiB();
    QElapsedTimer clock;
    clock.start();
    b.graph->loadFile(path);
    const double loadMs = clock.nsecsElapsed() / 1e6;
    const qint64 after = residentKiB();
    std::printf("loading a graph file of %d rows x 10 curves (%lld KiB)\n",
                int(b.graph->samples().size()), bytes / 1024);
    std::printf("  load (read, curves, first replot):  %8.1f ms\n", loadMs);
    std::printf("  only reading and splitting lines:   %8.1f ms\n", splitMs);
    std::printf("  resident memory grew by %lld KiB (%.1f bytes per value)\n", after - before,
                (after - before) * 1024.0 / (rows * 10.0));
    kes::bench::ratio("ratio: load / line split = %.2f\n", loadMs / splitMs);
}

// The hover read-out on the stopped graph: finding the nearest sample and building the table,
// and with the pointer over the canvas also painting the line and the table.
void benchReadout(Bench &b)
{
    GraphWidget *g = b.graph.get();
    KesPlot *plot = g->plot();
    const int width = plot->canvas()->width();
    int x = 0;
    const auto move = [&] {
        x = (x + 37) % width;
        g->onPickerMoved(QPoint(x, 200));
        g->onDelayTimer(); // the throttled update, run at once
    };
    const double lookupUs = msOf(move, 2000) * 1000.0;
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(plot->canvas(), &enter);
    const double shownMs = msOf(
        [&] {
            move();
            plot->canvas()->repaint();
        },
        20);
    // showing the line and table replots the stopped graph, so a plain replot is the floor
    const double plainMs = msOf(
        [&] {
            plot->replot();
            plot->canvas()->repaint();
        },
        20);
    std::printf("hover read-out over %d samples x 10 curves (stopped)\n", int(g->samples().size()));
    std::printf("  nearest sample and table:            %8.2f us\n", lookupUs);
    std::printf("  with line and table painted:         %8.2f ms\n", shownMs);
    std::printf("  replot of the stopped graph alone:   %8.2f ms\n", plainMs);
    kes::bench::ratio("ratio: read-out with painting / replot alone = %.3f\n", shownMs / plainMs);
}

// A stopped graph of 10 curves x 100,000 points (a loaded file, shown whole), replotted on the
// raster canvas, against 33 ms: two frames at 60 Hz.
void benchLongHistory()
{
    constexpr int rows = 100000;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("history.csv"));
    // all on the left axis: the canvas keeps the window's width rather than giving it to axes
    writeBenchFile(path, rows, true);
    Bench b(10, {});
    b.registry.insert(0, b.model);
    b.graph->on_startButton_clicked(); // stopped, empty
    b.graph->show();
    // a window that is not yet exposed paints nothing
    if (!QTest::qWaitForWindowExposed(b.graph.get()))
        std::printf("the graph window was not exposed\n");
    b.graph->loadFile(path);
    KesPlot *plot = b.graph->plot();
    timespec cpuBefore{}, cpuAfter{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpuBefore);
    const double replotMs = msOf(
        [plot] {
            plot->replot();
            plot->canvas()->repaint();
        },
        10);
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpuAfter);
    // the thread's processor time: on a busy machine the wall time holds others' turns too
    const double cpuMs = ((cpuAfter.tv_sec - cpuBefore.tv_sec) * 1e3 +
                          (cpuAfter.tv_nsec - cpuBefore.tv_nsec) / 1e6) /
                         10;
    std::printf("stopped history of %d points x 10 curves (a loaded file), raster canvas %d px\n",
                int(b.graph->samples().size()), plot->canvas()->width());
    std::printf("  replot:                              %8.2f ms (%.2f ms of CPU)\n", replotMs,
                cpuMs);
    kes::bench::ratio("ratio: history replot 10x100k / 33 ms = %.3f in wall time, %.3f in CPU "
                      "time (goal: at most 1)",
                      replotMs / 33.0, cpuMs / 33.0);
}

int show()
{
    Bench b(3, {1, 1, 2});
    b.graph->show();
    std::printf("canvas: %s\n", b.graph->plot()->isOpenGL() ? "OpenGL" : "raster");
    qint64 t = 0;
    QTimer feed;
    QObject::connect(&feed, &QTimer::timeout, [&] {
        for (int i = 0; i < 10; ++i)
            b.sample(t += 2);
    });
    feed.start(20);
    QTimer::singleShot(5000, qApp, &QApplication::quit);
    return qApp->exec();
}

} // namespace

int main(int argc, char *argv[])
{
    const bool showing = argc > 1 && QByteArray(argv[1]) == "--show";
    // the figures are for the raster canvas; the shown graph takes GL where the display has it
    if (!showing)
        qputenv("KES_GRAPH_RASTER", "1");
    QApplication app(argc, argv);
    kes::initResources();
    if (showing)
        return show();
    if (argc > 1 && QByteArray(argv[1]) == "--history") {
        benchLongHistory();
        return 0;
    }

    benchLoad();
    Bench b(10, {});
    b.graph->show();
    // an hour of samples at 1 ms: retention (60000 intervals) is reached after one minute
    const qint64 hour = 3600 * 1000;
    qint64 rssAtRetention = 0;
    QElapsedTimer clock;
    clock.start();
    qint64 appended = 0;
    for (qint64 t = 0; t <= hour; t += intervalMs) {
        b.sample(t);
        ++appended;
        if (t % 1000 == 0)
            b.graph->onRefreshTimer(); // trimming as the 30 ms refresh does it
        if (t == 120000)
            rssAtRetention = residentKiB();
        if (t % 30000 == 0)
            QCoreApplication::processEvents();
    }
    const double perSampleUs = clock.nsecsElapsed() / 1e3 / appended;
    const qint64 rssAtHour = residentKiB();

    KesPlot *plot = b.graph->plot();
    // replot() only schedules the canvas's paint; repaint() paints it now
    const auto replot = [plot] {
        plot->replot();
        plot->canvas()->repaint();
    };
    const double liveMs = msOf(replot, 20);
    // naive: every retained point of every curve on the canvas
    QVector<QPolygonF> history;
    for (int i = 0; i < 10; ++i)
        history << b.graph->historyPoints(i);
    for (int i = 0; i < 10; ++i)
        b.graph->curve(i)->setSamples(history[i]);
    const double naiveMs = msOf(replot, 5);
    b.graph->on_startButton_clicked(); // stopped: the whole history is shown
    const double historyMs = msOf(replot, 5);

    std::printf("graph, 10 curves at a %d ms interval, raster canvas\n", intervalMs);
    std::printf("  append one sample (with trimming):   %8.2f us\n", perSampleUs);
    std::printf("  replot live window (10000 units):    %8.2f ms\n", liveMs);
    std::printf("  replot history (%d points x 10):  %8.2f ms\n", int(history[0].size()),
                historyMs);
    std::printf("  naive replot of every retained point: %7.2f ms\n", naiveMs);
    std::printf("  resident memory: %lld KiB at retention, %lld KiB after an hour\n",
                rssAtRetention, rssAtHour);
    kes::bench::ratio("ratio: live replot / naive replot = %.3f\n", liveMs / naiveMs);
    kes::bench::ratio("ratio: history replot / naive replot = %.3f\n", historyMs / naiveMs);
    kes::bench::ratio("ratio: append per sample / naive replot per sample = %.5f\n",
                      perSampleUs / 1000.0 / naiveMs);
    kes::bench::ratio("ratio: memory after an hour / at retention = %.3f (flat: 1)\n",
                      double(rssAtHour) / double(rssAtRetention));
    benchReadout(b);
    benchLongHistory();
    return 0;
}
