// The text bootloader's replies.
#include "fuzz/lineharness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return fuzzBootText(data, size);
}
