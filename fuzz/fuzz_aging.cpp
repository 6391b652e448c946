// The aging sequence file readers of the three kinds.
#include "fuzz/agingharness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return fuzzAgingImports(data, size);
}
