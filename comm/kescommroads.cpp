/*
 * Builds the step timelines and byte records that KesComm's aging roads send. A record is a device
 * id, a two-byte address and a two-byte length, all little-endian; for lengths 1, 2 and 4 the
 * value follows in that many bytes. buildMultiAgingSteps turns write items into ramp, target and
 * hold steps, which the multi-aging timer walks by time. bulkWriteBlock then packs only what
 * changed between consecutive steps, and motionBlocks packs one block per motion register.
 */
#include "comm/kescommroads.h"

#include <algorithm>

namespace {

// Low byte first: 0x1234 in two bytes appends 0x34, then 0x12.
void appendLittleEndian(QByteArray &out, quint32 value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.append(char((value >> (8 * i)) & 0xFF));
}

void appendRecordHead(QByteArray &out, uchar id, ushort address, ushort length)
{
    out.append(char(id));
    appendLittleEndian(out, address, 2);
    appendLittleEndian(out, length, 2);
}

} // namespace

KesCommRoads::KesCommRoads(QObject *parent)
    : QObject(parent)
{
}

KesCommRoads::Timeline KesCommRoads::buildMultiAgingSteps(const Step &start,
                                                          const KesComm::MultiAgingParams &params,
                                                          const kes::MultiAgingOption &option)
{
    // An interval of 0 would divide by zero; the option editor never offers less than 1 ms.
    const int interval = std::max(1, option.interval);
    Timeline timeline{start};
    for (const kes::MultiAgingItem &item : option.items) {
        const Step current = timeline.last();
        // A value list shorter than idCount or params limits how many devices get entries.
        const int devices = std::min({option.idCount, int(params.size()), int(item.values.size())});
        Step target;
        target.time = current.time + item.playTime;
        for (int i = 0; i < devices; ++i) {
            const KesComm::MultiAgingParam &p = params.at(i);
            target.entries.append(
                {uchar(p.id), ushort(p.targetAddress), ushort(p.targetLength), item.values.at(i)});
        }
        if (item.playTime != 0) {
            // Ramp step j of playTime/interval interpolates linearly, truncated to int. From 0 to
            // 100 with playTime 40 and interval 10, steps at +0, +10, +20, +30 carry 0, 25, 50,
            // 75, then the target at +40 carries 100. A playTime below the interval gives no ramp.
            const int steps = item.playTime / interval;
            for (int j = 0; j < steps; ++j) {
                Step ramp;
                ramp.time = current.time + qint64(interval) * j;
                ramp.entries = target.entries;
                for (int i = 0; i < devices; ++i) {
                    // value(i) gives 0 when the previous step has fewer entries.
                    const int from = current.entries.value(i).value;
                    const int to = target.entries.at(i).value;
                    ramp.entries[i].value = int(from + double(to - from) / steps * j);
                }
                timeline.append(ramp);
            }
        }
        timeline.append(target);
        if (item.delayTime != 0) {
            // Holds copy the target from target.time onward: delayTime 30 with interval 10 gives
            // copies at +0, +10, +20.
            const int holds = item.delayTime / interval;
            for (int j = 0; j < holds; ++j) {
                Step hold = target;
                hold.time = target.time + qint64(interval) * j;
                timeline.append(hold);
            }
        }
    }
    return timeline;
}

QByteArray KesCommRoads::bulkWriteBlock(const Step &step, const Step *previous)
{
    QByteArray block;
    for (int i = 0; i < step.entries.size(); ++i) {
        const Entry &entry = step.entries.at(i);
        // Entries are compared by index and value only; one beyond the previous step's size is
        // always written.
        if (previous && i < previous->entries.size() &&
            previous->entries.at(i).value == entry.value)
            continue;
        appendRecordHead(block, entry.id, entry.address, entry.length);
        if (entry.length == 1 || entry.length == 2 || entry.length == 4)
            appendLittleEndian(block, quint32(entry.value), entry.length);
    }
    return block;
}

QVector<QByteArray> KesCommRoads::motionBlocks(const kes::MotionStep &step,
                                               const kes::MotionAgingOption &option)
{
    const struct
    {
        int address;
        const QVector<qint32> &values;
    } parts[] = {{option.profileAccelerationAddress, step.profileAccelerations},
                 {option.profileVelocityAddress, step.profileVelocities},
                 {option.goalPositionAddress, step.goalPositions}};
    QVector<QByteArray> blocks;
    for (const auto &part : parts) {
        QByteArray block;
        // Each block holds a 9-byte record per device, for as many devices as both ids and that
        // part's values cover. All three blocks are returned even when empty.
        for (int i = 0; i < option.ids.size() && i < part.values.size(); ++i) {
            appendRecordHead(block, uchar(option.ids.at(i)), ushort(part.address), 4);
            appendLittleEndian(block, quint32(part.values.at(i)), 4);
        }
        blocks.append(block);
    }
    return blocks;
}
