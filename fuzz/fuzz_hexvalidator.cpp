// The hex text validator over arbitrary text and cursor positions.
#include "fuzz/composerharness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return fuzzHexValidator(data, size);
}
