#pragma once

namespace kes {

// Waits `ms` with the event loop running, so queued completions and timers go on meanwhile.
// Only for the few user-interface waits whose callers need the outcome when they return; new
// sequences are steps driven by signals and timers (docs/threading.md lists the waits left).
void waitInLoop(int ms);

} // namespace kes
