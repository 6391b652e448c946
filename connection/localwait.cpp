/*
 * Runs a nested event loop that a single-shot timer ends after ms milliseconds.
 */
#include "connection/localwait.h"

#include <QEventLoop>
#include <QTimer>

namespace kes {

void waitInLoop(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace kes
