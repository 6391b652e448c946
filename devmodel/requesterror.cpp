/*
 * Tells whether a status error byte marks a refused request, by masking it with a bit set chosen
 * per protocol.
 */
#include "devmodel/requesterror.h"

#include "devmodel/constants.h"

namespace kes {

bool isRequestError(Protocol protocolVersion, int error)
{
    constexpr int protocol1RequestErrors = 0x08 | 0x10 | 0x40; // range, checksum, instruction
    constexpr int protocol2RequestErrors = 0x7F;               // bit 7 is the hardware alert
    if (protocolVersion == Protocol::Version1)
        return (error & protocol1RequestErrors) != 0;
    // On protocol 2.0, 0x80 alone gives false, while 0x81 gives true.
    if (protocolVersion == Protocol::Version2)
        return (error & protocol2RequestErrors) != 0;
    return false;
}

} // namespace kes
