#pragma once

#include <memory>

namespace kestest {

class SimDevice;

// Makes a simulated device move while it is read: its "Present Position" ramps by `step` per
// read, and its "Realtime Tick" (when the model has one) counts milliseconds since this call,
// wrapping after `tickMax` (the item's maximum in its description) as the device's counter does.
void makeMoving(SimDevice &device, int step = 7, int tickMax = 32767);

} // namespace kestest
