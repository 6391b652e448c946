// One refresh of the largest shipped table as the user sees it: the block decoded into the
// items and their cells, then the control-table page updated (the table rows, the read-outs and
// the open editor page, painted). Ten minutes of refreshes at 10 Hz, run ten times faster than
// real (`--real`: at 10 Hz), with a probe timer measuring how late the event loop runs meanwhile.
// Then the device panel's 100 ms result throttle: results due every 100 ms that arrive with a
// jitter, on a simulated clock, and the share of them the panel drops, next to what a result
// the panel takes costs.
//
//   bench_control                       prints the figures
//   bench_control --real                the same ten minutes in real time
//   bench_control --throttle            only the figures of the panel's result throttle
//   bench_control --shot FILE [QM...]   saves a picture of the page with "Goal Position" open,
//                                       translated by the catalogues given
#include "bench/ratioline.h"
#include "connection/deviceconnection.h"
#include "control/controlwidget.h"
#include "control/itemdetail.h"
#include "control/tablewidget.h"
#include "devmodel/modelregistry.h"
#include "devmodel/tableitemmodel.h"
#include "resources/kesresources.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTimer>
#include <QTranslator>
#include <QTreeView>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int refreshes = 10 * 60 * 10; // ten minutes at 10 Hz
constexpr int probeMs = 5;

const kes::ModelInfo *largestTable(const kes::ModelRegistry &registry)
{
    const kes::ModelInfo *largest = nullptr;
    for (const kes::ModelInfo &model : registry)
        if (!largest || model.tableSize > largest->tableSize)
            largest = &model;
    return largest;
}

struct Page
{
    kes::ControlOption control;
    kes::GroupOption groups;
    kes::DeviceInfo device;
    std::unique_ptr<QStandardItemModel> table;
    TableWidget page{&control, &groups, 100};

    explicit Page(const kes::ModelInfo *model)
    {
        device.id = 1;
        device.modelNumber = model->modelNumber;
        device.modelName = model->name;
        device.protocolVersion = kes::Protocol::Version2;
        device.firmwareVersion = 45;
        device.deviceType = model->type;
        device.connected = true;
        device.model = model;
        kes::buildTableModel(&device, model);
        table.reset(device.tableModel);
        page.resize(1000, 700);
        page.setDevice(model, &device);
        page.show();
    }
    // Opens the page of the first item of that name; the present position follows every
    // refresh, so its page repaints each time.
    void select(const kes::ModelInfo *model, const QString &name)
    {
        if (const kes::Item *item = model->itemsByName.value(name))
            page.selectAddress(item->address);
    }
};

double percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size())))];
}

double mean(const std::vector<double> &v)
{
    double sum = 0;
    for (double x : v)
        sum += x;
    return v.empty() ? 0 : sum / double(v.size());
}

int shot(const kes::ModelInfo *model, const QString &file)
{
    Page p(model);
    p.page.resize(900, 620);
    // the description's initial values, with the servo turned a little past its goal
    QByteArray block(model->tableSize, '\0');
    auto put = [&block](const kes::Item *item, qint32 value) {
        for (int b = 0; b < item->length && item->address + b < block.size(); ++b)
            block[item->address + b] = char((quint32(value) >> (8 * b)) & 0xFF);
    };
    for (const kes::Item *item : model->itemsByAddress)
        put(item, item->init);
    const QVector<QPair<QString, qint32>> live{{QStringLiteral("Goal Position"), 2048},
                                               {QStringLiteral("Present Position"), 2051},
                                               {QStringLiteral("Present Temperature"), 36},
                                               {QStringLiteral("Present Input Voltage"), 121}};
    for (const auto &v : live)
        if (const kes::Item *item = model->itemsByName.value(v.first))
            put(item, v.second);
    kes::DeviceInfo *device = &p.device;
    kes::ModelInfo *writable = const_cast<kes::ModelInfo *>(model);
    DeviceConnection::decodeBlock(block, device, writable);
    p.page.restoreSelection();
    p.select(model, QStringLiteral("Goal Position"));
    p.page.refresh();
    p.page.view()->scrollTo(p.page.view()->currentIndex(), QAbstractItemView::PositionAtCenter);
    QApplication::processEvents();
    if (!p.page.grab().save(file)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
        return 1;
    }
    std::printf("saved %s (%s, %s)\n", qPrintable(file), qPrintable(model->name),
                p.page.editorStack()->currentWidget()->metaObject()->className());
    return 0;
}

} // namespace

// Results due every 100 ms, each late or early by a normal jitter of `sigmaMs` (the transport's
// timer and the exchange before the result vary), fed to the panel on a simulated clock.
void throttleFigures(const kes::ModelInfo *model)
{
    constexpr int results = 3000;
    kes::ControlOption control;
    kes::GroupOption groups;
    kes::DeviceInfo device;
    device.id = 1;
    device.modelNumber = model->modelNumber;
    device.protocolVersion = kes::Protocol::Version2;
    device.deviceType = model->type;
    device.connected = true;
    device.model = model;
    kes::buildTableModel(&device, model);
    std::unique_ptr<QStandardItemModel> table(device.tableModel);
    ControlWidget panel(nullptr, &control, &groups, 100);
    panel.resize(1000, 700);
    panel.setDevice(const_cast<kes::ModelInfo *>(model), &device);
    panel.show();
    qint64 now = 0;
    panel.setClock([&now] { return now; });
    QByteArray block(model->tableSize, '\0');
    std::printf("  panel result throttle (100 ms), %d results due every 100 ms:\n", results);
    std::string dropped;
    for (const double sigma : {0.5, 2.0, 5.0, 15.0}) {
        std::mt19937 random(20261214);
        std::normal_distribution<double> jitter(0.0, sigma);
        int taken = 0;
        // every result the panel takes reaches the error indicators
        const QMetaObject::Connection counting =
            QObject::connect(&panel, &ControlWidget::updateErrorStatus, [&taken] { ++taken; });
        std::vector<double> cost;
        // each jitter starts a second after the previous run's last result
        const double start = double(now) + 1000.0;
        double last = double(now);
        for (int k = 1; k <= results; ++k) {
            // arrivals stay in order: a late result delays the next one's earliest time
            const double at = std::max(last + 1.0, start + 100.0 * k + jitter(random));
            last = at;
            now = qint64(at);
            for (int i = 0; i < block.size(); ++i)
                block[i] = char(i + k);
            const int before = taken;
            QElapsedTimer t;
            t.start();
            panel.onUpdateCompleted(0, 1, ushort(block.size()), block, 0, 0);
            const double ms = double(t.nsecsElapsed()) / 1e6;
            if (taken != before)
                cost.push_back(ms);
        }
        QObject::disconnect(counting);
        std::printf("    jitter sigma %4.1f ms: dropped %5.1f %% (%d of %d), taken result cost "
                    "mean %.3f ms\n",
                    sigma, 100.0 * double(results - taken) / results, results - taken, results,
                    cost.empty() ? 0.0 : mean(cost));
        char share[48];
        std::snprintf(share, sizeof share, "%s%.1f %% at sigma %.1f ms",
                      dropped.empty() ? "" : ", ", 100.0 * double(results - taken) / results,
                      sigma);
        dropped += share;
    }
    kes::bench::ratio("dropped refresh results: %s (goal: at most 2 %%)", dropped.c_str());
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    kes::initResources();
    const QStringList args = app.arguments();
    kes::ModelRegistry registry;
    QStringList names;
    kes::loadDevices(registry, QStringLiteral(":/device/xml/"), names, false);
    const kes::ModelInfo *model = largestTable(registry);
    if (!model) {
        std::fprintf(stderr, "no descriptions loaded\n");
        return 1;
    }
    std::vector<std::unique_ptr<QTranslator>> translators;
    if (args.value(1) == QLatin1String("--shot")) {
        for (int i = 3; i < args.size(); ++i) {
            auto translator = std::make_unique<QTranslator>();
            if (!translator->load(args.at(i))) {
                std::fprintf(stderr, "cannot load %s\n", qPrintable(args.at(i)));
                return 1;
            }
            QApplication::installTranslator(translator.get());
            translators.push_back(std::move(translator));
        }
        // a model with a position goal, the page the picture is meant to show
        const kes::ModelInfo *withGoal = model;
        if (!withGoal->itemsByName.contains(QStringLiteral("Goal Position")))
            for (const kes::ModelInfo &m : registry)
                if (m.itemsByName.contains(QStringLiteral("Goal Position")))
                    withGoal = &m;
        return shot(withGoal, args.value(2, QStringLiteral("control-table.png")));
    }
    if (args.contains(QStringLiteral("--throttle"))) {
        throttleFigures(model);
        return 0;
    }
    const int periodMs = args.contains(QStringLiteral("--real")) ? 100 : 10;

    Page p(model);
    p.page.restoreSelection();
    p.select(model, QStringLiteral("Present Position"));
    auto *writable = const_cast<kes::ModelInfo *>(model);
    QByteArray block(model->tableSize, '\0');

    std::vector<double> cost;
    cost.reserve(refreshes);
    std::vector<double> lateness;
    std::vector<double> decodeCost, updateCost, paintCost;
    QElapsedTimer clock;
    clock.start();

    // the probe: how late a short timer fires while the refreshes run
    QTimer probe;
    probe.setTimerType(Qt::PreciseTimer);
    qint64 expected = probeMs;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        lateness.push_back(double(std::max<qint64>(0, now - expected)));
        expected = now + probeMs;
    });
    probe.start(probeMs);

    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    int done = 0;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        for (int i = 0; i < block.size(); ++i)
            block[i] = char(i + done);
        QElapsedTimer t;
        t.start();
        DeviceConnection::decodeBlock(block, &p.device, writable);
        const qint64 decoded = t.nsecsElapsed();
        p.page.refresh();
        const qint64 updated = t.nsecsElapsed();
        p.page.view()->viewport()->repaint();
        p.page.detail()->repaint();
        p.page.editorStack()->currentWidget()->repaint();
        const qint64 painted = t.nsecsElapsed();
        cost.push_back(double(painted) / 1e6);
        decodeCost.push_back(double(decoded) / 1e6);
        updateCost.push_back(double(updated - decoded) / 1e6);
        paintCost.push_back(double(painted - updated) / 1e6);
        if (++done == refreshes)
            app.quit();
    });
    tick.start(periodMs);
    app.exec();
    const double wall = double(clock.elapsed()) / 1000.0;

    std::printf("bench_control: %s, %d bytes, %d rows, %d refreshes every %d ms (%.0f s)\n",
                qPrintable(model->name), int(model->tableSize), int(model->itemsByAddress.size()),
                refreshes, periodMs, wall);
    std::printf("  refresh (decode + table, read-outs, page painted): mean %.3f ms, p99 %.3f ms, "
                "max %.3f ms\n",
                mean(cost), percentile(cost, 0.99), *std::max_element(cost.begin(), cost.end()));
    std::printf("    of which decode into items and cells %.3f ms, read-outs and page %.3f ms, "
                "painting %.3f ms (means)\n",
                mean(decodeCost), mean(updateCost), mean(paintCost));
    std::printf("  event-loop lateness (%d ms probe, %zu firings): mean %.3f ms, p99 %.3f ms, "
                "max %.3f ms\n",
                probeMs, lateness.size(), mean(lateness), percentile(lateness, 0.99),
                lateness.empty() ? 0.0 : *std::max_element(lateness.begin(), lateness.end()));
    throttleFigures(model);
    kes::bench::ratio("ratio: mean refresh / 100 ms refresh period = %.4f\n", mean(cost) / 100.0);
    return 0;
}
