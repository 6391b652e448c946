// The replay dialog's Load of a packet file into the play list.
#include "fuzz/packetlogharness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return packetlogfuzz::fuzzPacketPlay(data, size);
}
