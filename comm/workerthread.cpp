#include "comm/workerthread.h"

#include <QDeadlineTimer>
#include <QThread>

#include <algorithm>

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

} // namespace kes
