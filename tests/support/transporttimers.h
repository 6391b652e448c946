#pragma once

#include "comm/kescomm.h"

#include <QTimer>

#include <algorithm>

namespace kestest {

// None of a transport's own timers (refresh, graph, aging) runs, so nothing more is read or
// reopened by itself. Only for a transport that lives in the calling thread.
inline bool transportTimersStopped(const KesComm &transport)
{
    const auto timers = transport.findChildren<QTimer *>(QString(), Qt::FindDirectChildrenOnly);
    return std::none_of(timers.begin(), timers.end(),
                        [](const QTimer *timer) { return timer->isActive(); });
}

} // namespace kestest
