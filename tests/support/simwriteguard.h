#pragma once

#include <QHash>
#include <QString>

namespace kestest {

class SimDevice;

// What a simulated device does with writes besides storing them, as real devices do: with
// torque on it refuses writes into its EEPROM area, and a test can make it keep a value
// inside a range, ignore an item, or leave a write unanswered.
struct SimWriteGuard
{
    // Writes touching an EEPROM item are refused (access error) while "Torque Enable" is 1.
    bool eepromLockedUnderTorque = true;
    // item name -> the highest value the device keeps; a larger one is stored as this
    QHash<QString, quint32> clampAbove;
    // Writes of this item are acknowledged but change nothing (a stuck setting).
    QString ignored;
    // Writes of this item are stored but get no answer (the reply is lost).
    QString unanswered;
    // A new protocol type keeps the line rate: the rate item is recoded for the new protocol's
    // table of rate codes (the plain simulated device reads its code anew).
    bool protocolKeepsRate = true;
};

// Installs the guard as the device's write hook (replacing any earlier one).
void installWriteGuard(SimDevice &device, const SimWriteGuard &guard);

} // namespace kestest
