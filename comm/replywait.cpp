/*
 * Takes status packets from receive until one answers the request, sorting each packet with fit.
 * Short replies are remembered along with their error byte, so a window that later times out ends
 * in ResultShortReply instead of ResultTimeout.
 */
#include "comm/replywait.h"

#include "comm/resultcodes.h"
#include "devmodel/bytereader.h"
#include "devmodel/requesterror.h"

namespace kes {

int receiveAnswer(const std::function<int(QByteArray &)> &receive,
                  const std::function<int(const QByteArray &)> &fit, Protocol protocol, int errorAt,
                  int minStatusSize, QByteArray &reply, uchar *error,
                  const std::function<void()> &unanswered)
{
    bool shortSeen = false;
    uchar shortError = 0;
    for (;;) {
        const int r = receive(reply);
        // A time-out after a short reply means the device will send nothing longer, so the wait
        // ends with the error byte of that short reply.
        if (r == ResultTimeout && shortSeen) {
            if (error)
                *error = shortError;
            unanswered();
            return ResultShortReply;
        }
        if (r != ResultSuccess) {
            if (r == ResultTimeout)
                unanswered();
            return r;
        }
        const int fits = fit(reply);
        if (fits > 0)
            continue;
        // Where the error byte would be, such a packet has its checksum or CRC.
        if (reply.size() < minStatusSize) {
            shortSeen = true;
            continue;
        }
        // A short reply ends the wait only when its error byte reports a refused request. Any
        // other short reply is noted and the wait goes on. A packet for which fit returns 0 falls
        // straight through to success.
        if (fits < 0) {
            shortError = byteAt(reply, errorAt);
            if (!isRequestError(protocol, shortError)) {
                shortSeen = true;
                continue;
            }
        }
        if (error)
            *error = byteAt(reply, errorAt);
        return ResultSuccess;
    }
}

} // namespace kes
