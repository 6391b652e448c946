/*
 * Installs a read hook that moves a simulated device on every read. Each read adds `step` to
 * Present Position, and sets Realtime Tick to the milliseconds since this call, wrapped at tickMax
 * + 1.
 */
#include "support/simmotion.h"

#include "support/simdevice.h"

#include <QElapsedTimer>

namespace kestest {

void makeMoving(SimDevice &device, int step, int tickMax)
{
    // The lambda owns the timer through the shared pointer, so the timer lives as long as the
    // hook.
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    device.beforeRead = [clock, step, tickMax](SimDevice &d) {
        const SimItem *position = d.description().item(QStringLiteral("Present Position"));
        if (position)
            d.setValue(position->address, position->length,
                       d.value(position->address, position->length) + quint32(step));
        const SimItem *tick = d.description().item(QStringLiteral("Realtime Tick"));
        if (tick) {
            // With tickMax 32767 the tick wraps at 32768: 40000 ms reads as 7232.
            const qint64 wrap = qint64(tickMax) + 1;
            d.setValue(tick->address, tick->length, quint32(clock->elapsed() % wrap));
        }
    };
}

} // namespace kestest
