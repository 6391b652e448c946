#pragma once

#include "devmodel/constants.h"

namespace kes {

// A status error byte that reports a request the device refused (range, checksum or
// instruction on protocol 1.0; any error number on protocol 2.0). Modbus has none; a hardware
// alert alone is not one. Such a status comes with no values to show.
bool isRequestError(Protocol protocolVersion, int error);

} // namespace kes
