// Cost of one refresh in the user-interface thread: decoding a control-table block of the
// largest shipped description into its item model (every item takes its bytes and rewrites
// its cells), per block, and the resident memory over 1,000 blocks in a row.

#include "devmodel/modelregistry.h"
#include "devmodel/tableitemmodel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardItemModel>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Resident size from the second field of /proc/self/statm, counted as 4 KiB per page: 2,500 pages
// give 10,000 KiB. Returns 0 when the file cannot be opened or has fewer than two fields.
long currentKiB()
{
    QFile statm("/proc/self/statm");
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toLong() * 4 : 0;
}

// The strict comparison keeps the first of equally large tables; an empty registry gives nullptr,
// which main checks before using it.
const kes::ModelInfo *largestTable(const kes::ModelRegistry &registry)
{
    const kes::ModelInfo *largest = nullptr;
    for (const kes::ModelInfo &model : registry) {
        if (!largest || model.tableSize > largest->tableSize)
            largest = &model;
    }
    return largest;
}

// A block whose bytes change from one refresh to the next, as a moving device's do.
void fill(QByteArray &block, int round)
{
    // Each round adds 7 to every byte modulo 256, so byte 0 reads 7 in round 1 and 14 in round 2,
    // and the decoder sees new values every time.
    for (int i = 0; i < block.size(); ++i)
        block[i] = char(i * 31 + round * 7);
}

double decodeMs(QByteArray &block, int round, const kes::ModelInfo &model, kes::DeviceInfo &device)
{
    // The block is refilled before the timer starts, so only the per-item decode loop is timed.
    fill(block, round);
    QElapsedTimer timer;
    timer.start();
    for (kes::Item *item : model.itemsByAddress)
        kes::setItemValue(block, item, &device, &model);
    return timer.nsecsElapsed() / 1e6;
}

double percentile(std::vector<double> values, double p)
{
    std::sort(values.begin(), values.end());
    // The index p × (n − 1) is truncated: with 1,000 values, 0.95 picks index 949 and 1.0 picks
    // the maximum.
    return values.at(size_t(p * double(values.size() - 1)));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    kes::ModelRegistry registry;
    QStringList names;
    kes::loadDevices(registry, QStringLiteral(":/device/xml/"), names, false);
    const kes::ModelInfo *model = largestTable(registry);
    if (!model) {
        std::fprintf(stderr, "no descriptions loaded\n");
        return 1;
    }
    kes::DeviceInfo device;
    kes::buildTableModel(&device, model);
    QByteArray block(model->tableSize, '\0');
    std::printf("%s: table %d bytes, %d items, %d cells per column\n", qPrintable(model->name),
                int(model->tableSize), int(model->itemsByAddress.size()),
                int(device.actualCells.size()));

    // Twenty rounds run first and are not recorded, so the timed figures do not include them.
    for (int round = 0; round < 20; ++round) // warm-up
        decodeMs(block, round, *model, device);

    const int blocks = 1000;
    std::vector<double> times;
    times.reserve(blocks);
    const long beforeKiB = currentKiB();
    for (int round = 0; round < blocks; ++round) {
        times.push_back(decodeMs(block, round, *model, device));
        // This is true at round 99, so the line shows resident memory after the first 100 timed
        // blocks.
        if (round == blocks / 10 - 1)
            std::printf("resident after %d blocks: %ld KiB\n", round + 1, currentKiB());
    }
    const long afterKiB = currentKiB();
    std::printf("per block: median %.3f ms, 95th percentile %.3f ms, max %.3f ms\n",
                percentile(times, 0.5), percentile(times, 0.95), percentile(times, 1.0));
    std::printf("%d blocks in a row: resident %ld KiB before, %ld KiB after (%+ld KiB)\n", blocks,
                beforeKiB, afterKiB, afterKiB - beforeKiB);
    // The item model that buildTableModel left in device.tableModel is freed here, before exit.
    delete device.tableModel;
    return 0;
}
