// The Ethernet bridge's TCP stream.
#include "fuzz/lineharness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return fuzzTcpBridge(data, size);
}
