#pragma once

namespace kes {

// Registers the shared value records under the names queued signals use ("Options",
// "ScanOption", "MultiAgingOption", "MotionAgingOption", "DeviceInfo", "DeviceInfo*",
// "MotorItem*", "KesGraphReadDatas"). Call once in the user-interface thread before the
// first queued connection carries one of them; calling again is harmless.
void registerMetaTypes();

} // namespace kes
