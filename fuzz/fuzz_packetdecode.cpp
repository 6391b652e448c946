// The packet log row and the field table of a packet.
#include "fuzz/packetlogharness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return packetlogfuzz::fuzzPacketDecode(data, size);
}
