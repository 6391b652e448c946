// The graph CSV reader of the graph window's Load.
#include "fuzz/graphcsvharness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return graphcsvfuzz::fuzzGraphCsv(data, size);
}
