#pragma once

#include <QtGlobal>

#include <array>

class QSettings;

namespace kes {

// Values that the device firmware fixes and that both sides of the bus must agree on: the guard
// words that protect the destructive instructions, the selectors of the shuffle instruction and
// the constants of the shuffle-reply scrambler. They are not secrets; they live in one place so
// that the program and the simulated devices of the tests read the same defaults, and a settings
// group can replace them to match other firmware.
struct DeviceConstants
{
    // clear(id, 1) and clear(id, 2) carry these guard words, little-endian on the line.
    quint32 clearGuard1 = 0x314C434Bu; // "KCL1"
    quint32 clearGuard2 = 0x324C434Bu; // "KCL2"
    // The in-device backup and restore share one guard word of four ASCII characters.
    std::array<uchar, 4> backupGuard{{'K', 'B', 'A', 'K'}};
    // Shuffle selectors: the same first two bytes, different last two.
    std::array<uchar, 4> shufflePingSelector{{0xC4, 0x5A, 0x01, 0x00}};
    std::array<uchar, 4> shuffleIdSelector{{0xC4, 0x5A, 0x02, 0x00}};
    // Scrambler state x = seed + key; x = (x + scrambled) * multiplier + addend (mod 2^32).
    quint32 scrambleKey = 0x5A17C3E1u;
    quint32 scrambleMultiplier = 1103515245u;
    quint32 scrambleAddend = 12345u;

    bool operator==(const DeviceConstants &o) const
    {
        return clearGuard1 == o.clearGuard1 && clearGuard2 == o.clearGuard2 &&
               backupGuard == o.backupGuard && shufflePingSelector == o.shufflePingSelector &&
               shuffleIdSelector == o.shuffleIdSelector && scrambleKey == o.scrambleKey &&
               scrambleMultiplier == o.scrambleMultiplier && scrambleAddend == o.scrambleAddend;
    }
    bool operator!=(const DeviceConstants &o) const { return !(*this == o); }
};

// The values in use by the program (the built-in defaults until replaced). Thread-safe.
DeviceConstants deviceConstants();
void setDeviceConstants(const DeviceConstants &constants);

// Reads the group "DeviceFirmware" of the given settings over the defaults: keys "ClearGuard1",
// "ClearGuard2", "ScrambleKey", "ScrambleMultiplier", "ScrambleAddend" (unsigned numbers, "0x"
// hex allowed), "BackupGuard", "ShufflePingSelector", "ShuffleIdSelector" (8 hex digits, the
// bytes in line order). A missing or malformed key keeps its default.
DeviceConstants deviceConstantsFromSettings(QSettings &settings);

} // namespace kes
