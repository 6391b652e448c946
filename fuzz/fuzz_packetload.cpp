// The packet window's Load of a packet file.
#include "fuzz/packetlogharness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return packetlogfuzz::fuzzPacketLoad(data, size);
}
