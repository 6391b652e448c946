// Time and memory of loading the model registry, per description: the embedded descriptions as
// at start-up (loaded again and again into fresh registries for a stable figure), then an
// external folder of 1,000 copies of the largest one under model numbers of their own, as a
// user's folder might hold, next to a bare pass of the XML reader over the same files (read
// from disk and tokenised, nothing kept). The ratio lines compare the external load with that
// pass and its heap with an embedded description's, and both with the goal of 1 ms per
// description. The heap goal compares one description with itself: a single external copy of
// the largest one, loaded after the embedded set as a user's file is, against what the same
// description adds to the embedded set. The folder of copies against the embedded set's average
// is printed too, but its descriptions are several times larger than the average one.

#include "bench/ratioline.h"
#include "devmodel/modelregistry.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <malloc.h>
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr double goalMs = 1.0; // per description
constexpr int embeddedRounds = 200;
constexpr int externalFiles = 1000;
constexpr int singleRounds = 50;
constexpr int pairedRounds = 20;
constexpr int filesPerRound = 100;

// CPU time of the process: on a shared machine the wall-clock time also holds the time others
// had the processor.
double cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

long peakKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

long residentKiB()
{
    QFile statm("/proc/self/statm");
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toLong() * 4 : 0;
}

// Bytes the heap hands out at the moment: what a registry keeps, without the allocator's slack.
double heapBytes()
{
    return double(mallinfo2().uordblks);
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

QString largestEmbedded()
{
    QString largest;
    qint64 size = -1;
    QDirIterator it(":/device/xml/", QDir::Files);
    while (it.hasNext()) {
        it.next();
        if (it.fileInfo().size() > size) {
            size = it.fileInfo().size();
            largest = it.filePath();
        }
    }
    return largest;
}

bool writeCopies(const QString &source, const QString &folder, int count)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const QString text = QString::fromUtf8(in.readAll());
    const QRegularExpression number(QStringLiteral("ModelNumber=\"[^\"]*\""));
    for (int i = 0; i < count; ++i) {
        QString copy = text;
        copy.replace(number, QStringLiteral("ModelNumber=\"%1\"").arg(20000 + i));
        QFile out(QDir(folder).filePath(QStringLiteral("copy_%1.xml").arg(i, 4, 10, QChar('0'))));
        if (!out.open(QIODevice::WriteOnly) || out.write(copy.toUtf8()) < 0)
            return false;
    }
    return true;
}

struct Figures
{
    double msEach = 0.0;
    double cpuMsEach = 0.0;
    double kibEach = 0.0;
    double bytesPerItem = 0.0; // heap kept per control-table item
};

int itemsOf(const kes::ModelRegistry &registry, bool external)
{
    int items = 0;
    for (const kes::ModelInfo &model : registry)
        if (model.external == external)
            items += model.itemStore.size();
    return items;
}

// The embedded set: median time of one whole load, and the heap one registry of it keeps.
Figures measureEmbedded(int *models, int *items)
{
    std::vector<double> times;
    std::vector<double> cpuTimes;
    double kept = 0.0;
    for (int round = 0; round < embeddedRounds; ++round) {
        kes::ModelRegistry registry;
        QStringList names;
        const double before = heapBytes();
        const double cpuBefore = cpuMs();
        QElapsedTimer timer;
        timer.start();
        kes::loadDevices(registry, QStringLiteral(":/device/xml/"), names, false);
        times.push_back(timer.nsecsElapsed() / 1e6);
        cpuTimes.push_back(cpuMs() - cpuBefore);
        kept = heapBytes() - before;
        *models = registry.size();
        *items = itemsOf(registry, false);
    }
    const double count = std::max(1, *models);
    return {median(times) / count, median(cpuTimes) / count, kept / 1024.0 / count,
            kept / std::max(1, *items)};
}

// CPU time of reading every file of the folder and only tokenising it, per file.
double bareParseCpuMs(const QString &folder)
{
    QStringList paths;
    QDirIterator it(folder, QDir::Files);
    while (it.hasNext())
        paths << it.next();
    qint64 tokens = 0;
    const double before = cpuMs();
    for (const QString &path : qAsConst(paths)) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        QXmlStreamReader xml(file.readAll());
        while (!xml.atEnd()) {
            xml.readNext();
            ++tokens;
        }
    }
    const double ms = cpuMs() - before;
    if (tokens == 0)
        std::printf("no tokens\n");
    return ms / std::max(1, int(paths.size()));
}

// The embedded descriptions copied to folder, but for the one at skip.
bool copyEmbedded(const QString &folder, const QString &skip)
{
    QDirIterator it(":/device/xml/", QDir::Files);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path != skip && !QFile::copy(path, QDir(folder).filePath(it.fileName())))
            return false;
    }
    return true;
}

// Median heap one registry keeps after loading folder as embedded descriptions.
double embeddedHeap(const QString &folder)
{
    std::vector<double> kept;
    for (int round = 0; round < singleRounds; ++round) {
        kes::ModelRegistry registry;
        QStringList names;
        const double before = heapBytes();
        kes::loadDevices(registry, folder, names, false);
        kept.push_back(heapBytes() - before);
    }
    return median(kept);
}

// Median heap a single external description adds to a registry that holds the embedded set.
double singleExternalHeap(const QString &folder)
{
    std::vector<double> added;
    for (int round = 0; round < singleRounds; ++round) {
        kes::ModelRegistry registry;
        QStringList names;
        kes::loadDevices(registry, QStringLiteral(":/device/xml/"), names, false);
        const double before = heapBytes();
        kes::loadDevices(registry, folder, names, true);
        added.push_back(heapBytes() - before);
    }
    return median(added);
}

// What the largest description costs embedded (the set with it, less the set without it) and
// what one external copy of it costs, in KiB; false when the files cannot be written.
bool measureSameDescription(const QString &largest, double *embeddedKib, double *externalKib)
{
    QTemporaryDir with;
    QTemporaryDir without;
    QTemporaryDir single;
    if (!with.isValid() || !without.isValid() || !single.isValid() ||
        !copyEmbedded(with.path(), {}) || !copyEmbedded(without.path(), largest) ||
        !writeCopies(largest, single.path(), 1))
        return false;
    *embeddedKib = (embeddedHeap(with.path()) - embeddedHeap(without.path())) / 1024.0;
    *externalKib = singleExternalHeap(single.path()) / 1024.0;
    return true;
}

// The external load against the bare pass over the same files, both timed in each round one
// after the other (their order alternating), as the median of the rounds' ratios: on a shared
// machine the speed a processor gives changes over seconds, and a ratio of two figures taken
// seconds apart would move with it.
double pairedParseRatio(const QString &largest, const QString &folder)
{
    const QString rounds = QDir(folder).filePath(QStringLiteral("rounds"));
    if (!QDir().mkpath(rounds) || !writeCopies(largest, rounds, filesPerRound))
        return 0.0;
    std::vector<double> ratios;
    for (int round = 0; round < pairedRounds; ++round) {
        kes::ModelRegistry registry;
        QStringList names;
        kes::loadDevices(registry, QStringLiteral(":/device/xml/"), names, false);
        double parseMs = 0.0;
        if (round % 2 == 1)
            parseMs = bareParseCpuMs(rounds);
        const double before = cpuMs();
        kes::loadDevices(registry, rounds, names, true);
        const double loadMs = cpuMs() - before;
        if (round % 2 == 0)
            parseMs = bareParseCpuMs(rounds);
        ratios.push_back(loadMs / filesPerRound / parseMs);
    }
    return median(ratios);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);

    int embeddedModels = 0;
    int embeddedItems = 0;
    measureEmbedded(&embeddedModels, &embeddedItems); // warm-up: resources, code pages, allocator
    const Figures embedded = measureEmbedded(&embeddedModels, &embeddedItems);
    std::printf("embedded set: %d descriptions, median of %d loads: %.3f ms (%.3f ms of CPU) and "
                "%.1f KiB of heap per description\n",
                embeddedModels, embeddedRounds, embedded.msEach, embedded.cpuMsEach,
                embedded.kibEach);

    const QString largest = largestEmbedded();
    QTemporaryDir folder;
    if (!folder.isValid() || !writeCopies(largest, folder.path(), externalFiles)) {
        std::fprintf(stderr, "cannot write the external copies\n");
        return 1;
    }
    kes::ModelRegistry registry;
    QStringList names;
    kes::loadDevices(registry, QStringLiteral(":/device/xml/"), names, false);
    const long residentBefore = residentKiB();
    const double heapBefore = heapBytes();
    const double cpuBefore = cpuMs();
    QElapsedTimer timer;
    timer.start();
    kes::loadDevices(registry, folder.path(), names, true);
    const double externalMs = timer.nsecsElapsed() / 1e6;
    const double externalCpuMs = cpuMs() - cpuBefore;
    const double loaded = std::max(1, registry.size() - embeddedModels);
    const double externalHeap = heapBytes() - heapBefore;
    const Figures external{externalMs / loaded, externalCpuMs / loaded,
                           externalHeap / 1024.0 / loaded,
                           externalHeap / std::max(1, itemsOf(registry, true))};
    std::printf("external folder: %d copies of %s (%lld bytes), %d loaded in %.1f ms (%.1f ms of "
                "CPU): %.3f ms (%.3f ms of CPU) and %.1f KiB of heap per description\n",
                externalFiles, qPrintable(QFileInfo(largest).fileName()), QFileInfo(largest).size(),
                int(loaded), externalMs, externalCpuMs, external.msEach, external.cpuMsEach,
                external.kibEach);
    std::printf("memory: resident %ld KiB before the external folder, %ld KiB after, peak %ld "
                "KiB\n",
                residentBefore, residentKiB(), peakKiB());
    const double bareMs = bareParseCpuMs(folder.path());
    std::printf("bare XML reader pass over the same files: %.3f ms of CPU per file\n", bareMs);
    const QTemporaryDir roundsFolder;
    const double paired =
        roundsFolder.isValid() ? pairedParseRatio(largest, roundsFolder.path()) : 0.0;
    std::printf("the whole folder's load against the pass after it: ratio %.2f\n",
                external.cpuMsEach / bareMs);
    kes::bench::ratio("ratio: external description / bare parse = %.2f in CPU time (goal: at most "
                      "2; median of %d rounds of %d files, each timed both ways)",
                      paired, pairedRounds, filesPerRound);
    double sameEmbeddedKib = 0.0;
    double sameExternalKib = 0.0;
    if (!measureSameDescription(largest, &sameEmbeddedKib, &sameExternalKib)) {
        std::fprintf(stderr, "cannot write the single copies\n");
        return 1;
    }
    std::printf("heap of the folder's copies against the embedded set's average description: "
                "%.1f KiB against %.1f KiB, ratio %.2f (the copies are of the largest one)\n",
                external.kibEach, embedded.kibEach, external.kibEach / embedded.kibEach);
    kes::bench::ratio("ratio: heap per external description / per embedded one = %.2f (goal: at "
                      "most 2; one external copy of %s, %.1f KiB, against the same description "
                      "in the embedded set, %.1f KiB)",
                      sameExternalKib / sameEmbeddedKib, qPrintable(QFileInfo(largest).fileName()),
                      sameExternalKib, sameEmbeddedKib);
    // The largest description has several times the items of an average one: per item, the
    // two ways of loading compare like for like.
    std::printf("heap per control-table item: embedded %.0f bytes (%d items in %d descriptions), "
                "external %.0f bytes, ratio %.2f\n",
                embedded.bytesPerItem, embeddedItems, embeddedModels, external.bytesPerItem,
                external.bytesPerItem / embedded.bytesPerItem);
    std::printf("ratio to the goal of %.0f ms per description (wall clock): embedded %.2f, "
                "external %.2f (below 1 meets it)\n",
                goalMs, embedded.msEach / goalMs, external.msEach / goalMs);
    return 0;
}
