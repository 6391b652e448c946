/*
 * Hooks a SimDevice so that a reboot resets some of its items and then drops its replies for
 * m_silentMs, checked before each request. The destructor removes both hooks.
 */
#include "support/simreboot.h"

#include "support/simdevice.h"

namespace kestest {

SimReboot::SimReboot(SimDevice &device, int silentMs)
    : m_device(device)
    , m_silentMs(silentMs)
{
    device.afterReboot = [this](SimDevice &d) { restart(d); };
    device.beforeRequest = [this](SimDevice &d) { beforeRequest(d); };
}

SimReboot::~SimReboot()
{
    m_device.afterReboot = nullptr;
    m_device.beforeRequest = nullptr;
}

bool SimReboot::isSilent() const
{
    // Before the first reboot the timer is invalid, so the device is never silent.
    return m_sinceReboot.isValid() && m_sinceReboot.elapsed() < m_silentMs;
}

// The reply to the reboot itself still goes out; the silence starts after it.
void SimReboot::restart(SimDevice &device)
{
    // Items of memory 2 with any access but 1 take their init values again; all others keep
    // theirs.
    for (const SimItem &item : device.description().items)
        if (item.memory == 2 && item.access != 1)
            device.setValue(item.address, item.length, quint32(item.init));
    m_sinceReboot.start();
    m_reboots.fetch_add(1);
}

void SimReboot::beforeRequest(SimDevice &device)
{
    const bool silent = isSilent();
    if (silent) {
        device.faults().dropReplies = 1;
        m_dropping = true;
    } else if (m_dropping) {
        device.faults().dropReplies = 0;
        m_dropping = false;
    }
}

} // namespace kestest
