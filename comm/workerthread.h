#pragma once

class QThread;

// Stopping the worker thread of a transport. The owner asks the thread for an interruption and
// quits its event loop; every blocking wait of a transport (a reply window, a fixed pause) sees
// the request within one slice of stopCheckMs and ends, so the thread finishes promptly whatever
// exchange it was in. A reply window cut short this way ends as a time-out.
namespace kes {

constexpr int stopCheckMs = 50;

// Asks the thread to stop and waits up to waitMs for it to finish; true when it has finished.
bool stopWorkerThread(QThread *thread, int waitMs);

// True in a worker thread whose owner has asked it to stop.
bool workerStopRequested();

// Sleeps ms milliseconds, or less when the thread is asked to stop meanwhile.
void sleepUnlessStopped(int ms);

} // namespace kes
