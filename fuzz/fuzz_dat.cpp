// The self-diagnosis result file reader of the result viewer.
#include "fuzz/viewerfilesharness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return viewerfuzz::fuzzDat(data, size);
}
