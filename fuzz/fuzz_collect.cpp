// Broadcast ping and shuffle collection over arbitrary replies.
#include "fuzz/fuzzharness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return fuzzCollect(data, size);
}
