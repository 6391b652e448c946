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
