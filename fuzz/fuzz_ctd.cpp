// The control-table file reader of the table viewer: decipher, JSON and the table fill.
#include "fuzz/viewerfilesharness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return viewerfuzz::fuzzCtd(data, size);
}
