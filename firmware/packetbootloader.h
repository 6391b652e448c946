#pragma once

#include <QString>

class KesFirmware;

// The packet bootloader exchange of the firmware engine: the image in numbered blocks of
// protocol-2.0 packets to the bootloader's ID, and the restart that leaves the bootloader. It
// blocks the engine's worker thread, speaks through the engine's protocol-2.0 object and
// reports the transfer's progress through the engine's signal.
class PacketBootloader
{
public:
    explicit PacketBootloader(KesFirmware &engine);

    bool transferImage(const QString &path);
    bool leave(bool factoryReset);

private:
    KesFirmware &m_engine;
};
