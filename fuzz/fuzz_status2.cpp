// Protocol 2.0: status receive with stuffing (read, bulk read, fast bulk read) and the parser.
#include "fuzz/fuzzharness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return fuzzStatus2(data, size);
}
