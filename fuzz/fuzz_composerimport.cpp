// The composer pages' imports of logged parameter blocks.
#include "fuzz/composerharness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return fuzzComposerImport(data, size);
}
