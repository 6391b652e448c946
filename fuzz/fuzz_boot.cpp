// The bootloader dialect's reply receive.
#include "fuzz/fuzzharness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return fuzzBoot(data, size);
}
