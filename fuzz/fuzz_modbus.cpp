// Modbus RTU replies to the client, and the port's Modbus frame monitor.
#include "fuzz/lineharness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return fuzzModbus(data, size);
}
