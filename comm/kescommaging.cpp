// The timed test roads of KesComm: single-item aging, multi-device aging, motion aging, the
// dump read and the error history. Nothing in the program starts them; they run in the
// transport's worker thread like every other operation.
#include "comm/kescomm.h"
#include "comm/kescommroads.h"
#include "devmodel/constants.h"
#include "devmodel/requesterror.h"

#include <QTimer>

namespace {

// Aging timers tick every millisecond, but each tick measures real elapsed time, so the schedule
// follows the clock rather than the number of ticks.
constexpr int agingTickMs = 1;
// Motion aging polls every 10 ms for the devices to stop, and pauses motionSettleMs after each set
// of motion writes.
constexpr int motionTickMs = 10;
constexpr int motionSettleMs = 10;
constexpr ushort dumpSizeAddress = 8;
// Dump data is read in chunks of at most 100. A size of 250 gives reads at 0 and 100, then 50 at
// 200.
constexpr int dumpBlock = 100;
constexpr int watchdogUnitMs = 20; // the device's bus watchdog counts in 20 ms units

// The value of step k: from the list during the first pass, from the repeat list afterwards.
int agingValue(const KesCommRoads &roads, int k)
{
    // Counter values 0 to n-1 make the first pass. Later passes use repeatList and fall back to
    // list past its end. With 3 list and 2 repeat entries, counter 5 (k 2) takes list.
    const bool firstPass = roads.counter < roads.list.size();
    const KesComm::AgingDatas &from = firstPass ? roads.list : roads.repeatList;
    return k < from.size() ? from.at(k).value : roads.list.at(k).value;
}

const KesCommRoads::Step &multiAgingStep(const KesCommRoads &roads, int k)
{
    // A repeat timeline shorter than the first pass borrows the first pass's step at k.
    const bool firstPass = roads.counter < roads.firstPass.size();
    const KesCommRoads::Timeline &from = firstPass ? roads.firstPass : roads.repeatPass;
    return k < from.size() ? from.at(k) : roads.firstPass.at(k);
}

} // namespace

// --- single-item aging ------------------------------------------------------------------------

void KesComm::startAging(uchar id, ushort address, ushort length, int repeat,
                         KesComm::AgingDatas list, KesComm::AgingDatas repeat_list)
{
    if (list.isEmpty()) {
        // nothing to play: a step count of zero would divide by zero on the first tick
        stopAging();
        return;
    }
    KesCommRoads &roads = testRoads();
    roads.id = id;
    roads.address = address;
    roads.length = length;
    roads.repeat = repeat;
    roads.list = list;
    roads.repeatList = repeat_list;
    m_testRunning.store(true);
    roads.elapsed = 0;
    roads.counter = 0;
    roads.lastStepTime = now();
    resetAgingCycleTime();
    roads.lastValue = 0;
    m_agingTimer->start(agingTickMs);
}

void KesComm::stopAging()
{
    m_agingTimer->stop();
    m_testRunning.store(false);
    emit agingStopped();
}

void KesComm::onAgingTimer()
{
    KesCommRoads &roads = testRoads();
    const int n = roads.list.size();
    // A repeat of 0 plays without end. Otherwise the road stops once counter, the number of steps
    // played, reaches repeat times n: 12 for repeat 3 and 4 steps.
    if (n == 0 || (roads.repeat != 0 && roads.counter >= roads.repeat * n)) {
        stopAging();
        return;
    }
    const qint64 current = now();
    roads.elapsed += current - roads.lastStepTime;
    roads.lastStepTime = current;
    // The last step's time is the length of one pass. Each wrap subtracts it, so elapsed stays
    // measured from the start of the current pass.
    const qint64 pass = roads.list.last().time;
    int k = roads.counter % n;
    int value = 0;
    bool write = false;
    if (roads.list.at(k).time == 0) {
        value = agingValue(roads, k);
        ++roads.counter;
        // At the end of a pass the value is written even if unchanged. Otherwise equal consecutive
        // values send nothing.
        write = roads.counter % n == 0 || value != roads.lastValue;
        if (roads.counter % n == 0)
            roads.elapsed -= pass;
    } else {
        if (roads.elapsed < roads.list.at(k).time)
            return;
        // Every step already due is consumed and only the last value is kept, so a late tick sends
        // one write. With times 100, 200, 300, k 0 and elapsed 250, steps 0 and 1 are consumed and
        // step 1's value is written.
        do {
            value = agingValue(roads, k);
            ++roads.counter;
            k = roads.counter % n;
            if (k == 0) {
                roads.elapsed -= pass;
                if (pass <= 0)
                    break; // a list without a positive pass time would never catch up
            }
        } while (roads.list.at(k).time < roads.elapsed);
        write = k == 0 || value != roads.lastValue;
    }
    if (write) {
        roads.lastValue = value;
        if (roads.length == 1)
            write1ByteTxRx(roads.id, roads.address, uchar(value), kes::Protocol::Unknown);
        else if (roads.length == 2)
            write2ByteTxRx(roads.id, roads.address, ushort(value), kes::Protocol::Unknown);
        else if (roads.length == 4)
            write4ByteTxRx(roads.id, roads.address, uint(value), kes::Protocol::Unknown);
    }
    updateAgingCycleTime();
}

// --- multi-device aging -----------------------------------------------------------------------

void KesComm::startMultiAging(KesComm::MultiAgingParams params, kes::MultiAgingOption option)
{
    KesCommRoads &roads = testRoads();
    KesCommRoads::Step start;
    // The values read from each start address form the time-0 start step, so the first ramp begins
    // where each device is. A start length other than 1, 2 or 4 starts from 0.
    for (const MultiAgingParam &p : qAsConst(params)) {
        int value = 0;
        uchar error = 0;
        int result = 0;
        if (p.startLength == 1)
            result = read1Byte(uchar(p.id), ushort(p.startAddress), value, error);
        else if (p.startLength == 2)
            result = read2Byte(uchar(p.id), ushort(p.startAddress), value, error);
        else if (p.startLength == 4)
            result = read4Byte(uchar(p.id), ushort(p.startAddress), value, error);
        // A failed read, or an error byte with any of its low seven bits set, stops the road
        // before the timer starts.
        if (result != 0 || (error & 0x7F)) {
            stopMultiAging();
            return;
        }
        start.entries.append({uchar(p.id), ushort(p.startAddress), ushort(p.startLength), value});
    }
    roads.firstPass = KesCommRoads::buildMultiAgingSteps(start, params, option);
    // Repeat passes take their entries from a timeline ramped from the first pass's last step.
    // Their step times still come from the first pass.
    roads.repeatPass = KesCommRoads::buildMultiAgingSteps(roads.firstPass.last(), params, option);
    if (option.busWatchdog) {
        for (const MultiAgingParam &p : qAsConst(params)) {
            // The watchdog is first cleared to 0, then set in 20 ms units with the remainder
            // dropped: 100 ms and 110 ms both give 5.
            write1ByteTxRx(uchar(p.id), ushort(p.watchdogAddress), 0, kes::Protocol::Unknown);
            write1ByteTxRx(uchar(p.id), ushort(p.watchdogAddress),
                           uchar(option.busWatchdogValue / watchdogUnitMs), kes::Protocol::Unknown);
        }
    }
    m_testRunning.store(true);
    roads.elapsed = 0;
    roads.counter = 0;
    roads.repeat = option.repeat;
    roads.lastStepTime = now();
    resetAgingCycleTime();
    roads.previousStep.reset();
    m_multiAgingTimer->start(agingTickMs);
}

void KesComm::stopMultiAging()
{
    m_multiAgingTimer->stop();
    m_testRunning.store(false);
    emit multiAgingStopped(0);
}

void KesComm::onMultiAgingTimer()
{
    KesCommRoads &roads = testRoads();
    const int n = roads.firstPass.size();
    if (n == 0 || (roads.repeat != 0 && roads.counter >= roads.repeat * n)) {
        stopMultiAging();
        return;
    }
    const qint64 current = now();
    roads.elapsed += current - roads.lastStepTime;
    roads.lastStepTime = current;
    const qint64 pass = roads.firstPass.last().time;
    int k = roads.counter % n;
    KesCommRoads::Step chosen;
    if (roads.firstPass.at(k).time == 0) {
        chosen = multiAgingStep(roads, k);
        ++roads.counter;
        if (roads.counter % n == 0)
            roads.elapsed -= pass;
    } else {
        if (roads.elapsed < roads.firstPass.at(k).time)
            return;
        do {
            chosen = multiAgingStep(roads, k);
            ++roads.counter;
            k = roads.counter % n;
            if (k == 0) {
                roads.elapsed -= pass;
                if (pass <= 0)
                    break;
            }
        } while (roads.firstPass.at(k).time < roads.elapsed);
    }
    // Only entries changed since the last written step are sent, and the first tick sends them
    // all. An unchanged step gives an empty block and no write.
    const QByteArray block =
        KesCommRoads::bulkWriteBlock(chosen, roads.previousStep ? &*roads.previousStep : nullptr);
    roads.previousStep = chosen;
    if (!block.isEmpty())
        bulkWrite(block);
    updateAgingCycleTime();
}

// --- motion aging -----------------------------------------------------------------------------

void KesComm::startMotionAging(kes::MotionAgingOption option)
{
    // With no motions the road never starts and no stop signal is emitted.
    if (option.motions.isEmpty())
        return;
    KesCommRoads &roads = testRoads();
    roads.motion = option;
    m_testRunning.store(true);
    roads.elapsed = 0;
    roads.counter = 0;
    roads.motionPhase = 0;
    roads.repeat = option.repeat;
    // The first motion goes out before the timer starts, so counter 0 stands for a motion already
    // running.
    for (const QByteArray &block : KesCommRoads::motionBlocks(option.motions.first(), option))
        motionBulkWrite(block);
    pause(motionSettleMs);
    m_motionAgingTimer->start(motionTickMs);
}

void KesComm::stopMotionAging()
{
    m_motionAgingTimer->stop();
    m_testRunning.store(false);
    emit motionAgingStopped(0);
}

void KesComm::onMotionAgingTimer()
{
    KesCommRoads &roads = testRoads();
    const int n = roads.motion.motions.size();
    if (n == 0 || (roads.repeat != 0 && roads.counter >= roads.repeat * n)) {
        stopMotionAging();
        return;
    }
    const kes::MotionStep &step = roads.motion.motions.at(roads.counter % n);
    // Phases fall through within one tick. Phase 0 waits while isMoving reports motion, phase 1
    // waits out the step's delay, and phase 2 counts the step and sends the next one. With a delay
    // of 0, one tick goes from 0 to 2.
    if (roads.motionPhase == 0) {
        if (isMoving(roads.motion))
            return;
        roads.motionPhase = step.delay != 0 ? 1 : 2;
        roads.elapsed = 0;
        roads.lastStepTime = now();
    }
    if (roads.motionPhase == 1) {
        const qint64 current = now();
        roads.elapsed += current - roads.lastStepTime;
        roads.lastStepTime = current;
        if (roads.elapsed > step.delay)
            roads.motionPhase = 2;
    }
    if (roads.motionPhase == 2) {
        ++roads.counter;
        roads.motionPhase = 0;
        roads.lastStepTime = now();
        const kes::MotionStep &next = roads.motion.motions.at(roads.counter % n);
        for (const QByteArray &block : KesCommRoads::motionBlocks(next, roads.motion))
            motionBulkWrite(block);
        pause(motionSettleMs);
    }
}

// --- dump read and error history --------------------------------------------------------------

void KesComm::dumpRead(KesComm::DumpType type)
{
    // Busy is cleared on every exit. Only a complete dump emits dumpReadCompleted with the size.
    setBusy(true);
    int size = 0;
    uchar error = 0;
    if (read2Byte(uchar(kes::boardId), dumpSizeAddress, size, error) != 0 ||
        kes::isRequestError(protocolVersion(), error)) {
        setBusy(false);
        return;
    }
    // Each dump kind flagged in type.type is read with the same size. A failure in any of them
    // ends the whole dump.
    for (int d = 0; d < 5; ++d) {
        if (!type.type[d])
            continue;
        int index = 0;
        int remaining = size;
        bool ok = true;
        while (ok && remaining >= dumpBlock) {
            ok = dumpReadData(uchar(d), ushort(index), dumpBlock) == 0;
            index += dumpBlock;
            remaining -= dumpBlock;
        }
        // The remainder is read after the full blocks even when it is 0, so a size of 200 ends
        // with a length-0 call at 200.
        if (!ok || dumpReadData(uchar(d), ushort(index), ushort(remaining)) != 0) {
            setBusy(false);
            return;
        }
    }
    setBusy(false);
    emit dumpReadCompleted(size);
}

void KesComm::getErrorHistory(uchar id, ushort count_address, ushort index_address,
                              ushort data_address)
{
    setBusy(true);
    int count = 0;
    uchar error = 0;
    if (read1Byte(id, count_address, count, error) != 0 ||
        kes::isRequestError(protocolVersion(), error)) {
        setBusy(false);
        return;
    }
    QStringList list;
    // Entries are numbered from 1: each index is written, then its entry is read. A failed index
    // write aborts without a signal. A failed entry read only drops that entry, so the list may be
    // shorter than count.
    for (int i = 1; i <= count; ++i) {
        if (sysWrite1ByteTxRx(id, index_address, uchar(i), kes::Protocol::Unknown) != 0) {
            setBusy(false);
            return;
        }
        int value = 0;
        uchar dataError = 0;
        if (read2Byte(id, data_address, value, dataError) == 0 &&
            !kes::isRequestError(protocolVersion(), dataError))
            list.append(QString::number(value));
    }
    // Completion is emitted while busy is still set, unlike in dumpRead.
    emit getErrorHistoryCompleted(0, list);
    setBusy(false);
}
