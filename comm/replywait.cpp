#include "comm/replywait.h"

#include "comm/resultcodes.h"
#include "devmodel/bytereader.h"

namespace kes {

int receiveAnswer(const std::function<int(QByteArray &)> &receive,
                  const std::function<int(const QByteArray &)> &fit, int errorAt, QByteArray &reply,
                  uchar *error, const std::function<void()> &unanswered)
{
    bool shortSeen = false;
    uchar shortError = 0;
    for (;;) {
        const int r = receive(reply);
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
        if (fits < 0) {
            shortSeen = true;
            shortError = byteAt(reply, errorAt);
        }
        if (fits != 0)
            continue;
        if (error)
            *error = byteAt(reply, errorAt);
        return ResultSuccess;
    }
}

} // namespace kes
