#pragma once

#include "firmware/kesfirmware.h"

// A firmware engine whose pauses are cut to nothing: the simulated devices answer at once, and
// the engine's reads still wait for them.
namespace kestest {

inline KesFirmware::Timing noFirmwarePauses()
{
    KesFirmware::Timing fast;
    fast.commandPauseMs = fast.catchPauseMs = fast.textPauseMs = fast.chunkPauseMs = 0;
    fast.blockAckPauseMs = fast.blockNextPauseMs = fast.blockGapMs = fast.probeRetryMs = 0;
    return fast;
}

// The sequence's pauses cut too; the packet latency stays the product's, and a Modbus reply
// is waited for longer than the product does, so that a loaded machine running the sanitizer
// build still answers in time.
inline void makeFirmwareFast(KesFirmware *engine)
{
    engine->setTiming(noFirmwarePauses());
    KesFirmware::SequenceTiming sequence;
    sequence.restartPauseMs = sequence.writeRetryPauseMs = 0;
    sequence.modbusReplyMs = 2000;
    engine->setSequenceTiming(sequence);
}

} // namespace kestest

#include "comm/workerthread.h"

#include <QDeadlineTimer>
#include <QThread>

#include <atomic>
#include <memory>

namespace kestest {

// The first pause after a device restarts (the first after the image, in an update) held in the
// engine's thread until the test lets it go: a moment past the image where a cancel no longer
// stops the update. The engine may outlive the test's locals; it reaches this only through the
// shared pointer.
struct HeldRestartPause
{
    static constexpr int lengthMs = 777; // no other pause of the engine is this long
    std::atomic<bool> holding{false};    // the engine has reached it
    std::atomic<bool> released{false};
};

// Gives the engine's restart pauses their own length and holds the first one in hold, for at
// most ceilingMs; with heedStop a stop request to the engine's thread ends it too. Later restart
// pauses pass at once, other pauses last their length (or until a stop request).
inline void holdRestartPause(KesFirmware *engine, const std::shared_ptr<HeldRestartPause> &hold,
                             bool heedStop, int ceilingMs)
{
    KesFirmware::SequenceTiming timing = engine->sequenceTiming();
    timing.restartPauseMs = HeldRestartPause::lengthMs;
    engine->setSequenceTiming(timing);
    engine->setPause([hold, heedStop, ceilingMs](int ms) {
        if (ms != HeldRestartPause::lengthMs) {
            kes::sleepUnlessStopped(ms);
            return;
        }
        if (hold->holding.exchange(true))
            return;
        const QDeadlineTimer ceiling(ceilingMs);
        while (!hold->released && !ceiling.hasExpired() &&
               !(heedStop && kes::workerStopRequested()))
            QThread::msleep(5);
    });
}

} // namespace kestest
