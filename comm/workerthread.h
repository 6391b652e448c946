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

// While it lives, the calling thread wakes as soon as its waits end: its timer slack is cut to
// the least and, where the kernel lets a thread choose it, it runs with a short scheduling
// slice. On a busy machine a waking thread otherwise waits for its neighbour's whole slice
// (milliseconds) before it runs, and a scan pays that after every one of its ping time-outs.
// Only for threads that do little between their waits: a short slice is also taken away
// sooner. The thread gets its own settings back when the object ends, in the same thread.
class PromptWakeups
{
public:
    PromptWakeups();
    ~PromptWakeups();
    PromptWakeups(const PromptWakeups &) = delete;
    PromptWakeups &operator=(const PromptWakeups &) = delete;

    // The slice asked for, in nanoseconds (the least the kernel grants).
    static constexpr unsigned long long sliceNSecs = 100000;

private:
    long m_oldSlackNSecs = -1; // -1: left as it was
    bool m_sliceSet = false;
};

} // namespace kes
