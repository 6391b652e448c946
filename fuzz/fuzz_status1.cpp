// Protocol 1.0: the status receive of a read, then the asynchronous parser on what is left.
#include "fuzz/fuzzharness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return fuzzStatus1(data, size);
}
