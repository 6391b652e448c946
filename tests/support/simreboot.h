#pragma once

#include <QElapsedTimer>

#include <atomic>

namespace kestest {

class SimDevice;

// A device that restarts when it is rebooted: its RAM items go back to their initial values
// and it answers nothing for a while, then answers again. Install it on a device before the
// bus runs; it must outlive the device's use. Used from the bus's thread; the count may be read
// from any thread.
class SimReboot
{
public:
    SimReboot(SimDevice &device, int silentMs);
    ~SimReboot();

    int reboots() const { return m_reboots.load(); }
    // True while the device is restarting.
    bool isSilent() const;

private:
    void restart(SimDevice &device);
    void beforeRequest(SimDevice &device);

    SimDevice &m_device;
    int m_silentMs;
    QElapsedTimer m_sinceReboot;
    bool m_dropping = false;
    std::atomic<int> m_reboots{0};
};

} // namespace kestest
