#include "comm/workerthread.h"

#include <QDeadlineTimer>
#include <QThread>

#include <algorithm>

#ifdef Q_OS_LINUX
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdint>
#endif

namespace {

#if defined(Q_OS_LINUX) && defined(SYS_sched_getattr) && defined(SYS_sched_setattr)
// The first version of the kernel's scheduling attributes (no utilisation clamps); for a
// thread of the normal policy its runtime field is the thread's slice.
struct ThreadSchedAttr
{
    std::uint32_t size = sizeof(ThreadSchedAttr);
    std::uint32_t policy = 0;
    std::uint64_t flags = 0;
    std::int32_t nice = 0;
    std::uint32_t priority = 0;
    std::uint64_t runtime = 0;
    std::uint64_t deadline = 0;
    std::uint64_t period = 0;
};
static_assert(sizeof(ThreadSchedAttr) == 48, "the kernel's first attribute layout");

bool readSchedAttr(ThreadSchedAttr &attr)
{
    return syscall(SYS_sched_getattr, 0, &attr, unsigned(sizeof attr), 0u) == 0;
}

bool writeSchedAttr(ThreadSchedAttr attr)
{
    attr.size = sizeof attr;
    return syscall(SYS_sched_setattr, 0, &attr, 0u) == 0;
}

// Only the normal policy has a slice of its own to choose (no real-time or batch threads).
constexpr std::uint32_t normalPolicy = 0;

bool setSlice(std::uint64_t nsecs)
{
    ThreadSchedAttr attr;
    if (!readSchedAttr(attr) || attr.policy != normalPolicy)
        return false;
    attr.runtime = nsecs; // 0: the kernel's own slice
    return writeSchedAttr(attr);
}
#else
bool setSlice(unsigned long long)
{
    return false;
}
#endif

} // namespace

namespace kes {

bool stopWorkerThread(QThread *thread, int waitMs)
{
    if (!thread)
        return true;
    // The interruption ends a blocking wait of the worker; quit ends its event loop and the
    // local loops it may be waiting in.
    thread->requestInterruption();
    thread->quit();
    return thread->wait(ulong(std::max(0, waitMs)));
}

bool workerStopRequested()
{
    const QThread *thread = QThread::currentThread();
    return thread && thread->isInterruptionRequested();
}

void sleepUnlessStopped(int ms)
{
    const QDeadlineTimer deadline(std::max(0, ms), Qt::PreciseTimer);
    while (!deadline.hasExpired() && !workerStopRequested()) {
        const qint64 left = deadline.remainingTimeNSecs();
        QThread::usleep(ulong(std::min<qint64>(left, qint64(stopCheckMs) * 1000000) / 1000));
    }
}

PromptWakeups::PromptWakeups()
{
#ifdef Q_OS_LINUX
    const int slack = prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0);
    if (slack >= 0 && prctl(PR_SET_TIMERSLACK, 1UL, 0, 0, 0) == 0)
        m_oldSlackNSecs = slack;
#endif
    m_sliceSet = setSlice(sliceNSecs);
}

PromptWakeups::~PromptWakeups()
{
    // Nothing in this program chooses a slice otherwise, so the kernel's own comes back.
    if (m_sliceSet)
        setSlice(0);
#ifdef Q_OS_LINUX
    if (m_oldSlackNSecs >= 0)
        prctl(PR_SET_TIMERSLACK, static_cast<unsigned long>(m_oldSlackNSecs), 0, 0, 0);
#endif
}

} // namespace kes
