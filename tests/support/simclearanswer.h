#pragma once

#include <QtGlobal>

namespace kestest {

// How a simulated device answers the Clear instruction (multi-turn or error clear): a status
// packet with this error byte (0: success), or no answer at all. The clear is done either way.
struct SimClearAnswer
{
    bool silent = false;
    quint8 error = 0;
};

} // namespace kestest
