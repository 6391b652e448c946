#pragma once

#include <QByteArray>
#include <QVector>

namespace kestest {

struct SimChunk;

// Something on the simulated line that hears the host's raw bytes before the packet framing
// does: a device sitting in its text bootloader. take() answers into out and returns true when
// it consumed the bytes, or returns false to leave them to the packet devices.
class SimLineListener
{
public:
    virtual ~SimLineListener() = default;
    // lineBaudrate: the host's rate as the line hears it (0 when unknown).
    virtual bool take(const QByteArray &bytes, int lineBaudrate, QVector<SimChunk> &out) = 0;
    // After a take() that consumed the bytes: those of them it did not hear, which the packet
    // devices hear instead (what followed the command that started an application).
    virtual QByteArray unheard() { return {}; }
};

} // namespace kestest
