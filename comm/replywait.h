#pragma once

#include "devmodel/constants.h"

#include <QByteArray>

#include <functional>

namespace kes {

// Receives status packets (through `receive`) until one answers a request. `fit` tells of each
// packet: 0 it answers, < 0 it is from the asked device but shorter than the answer (a short
// reply), > 0 it cannot be the answer (another device's, or a late answer to an earlier
// request). A short reply whose error byte (at errorAt) reports a refused request is the
// device's answer: it holds no data because the device will not give any, so it ends the wait
// with success and that error byte, and the caller takes no values from it. Other packets are
// dropped and the wait goes on in the same window; a window that passes after a short reply
// ends in kes::ResultShortReply. A packet from the asked device that ends before its error
// byte (shorter than minStatusSize, the smallest status packet of the protocol) holds no
// answer at all: it is a short reply whatever its length and its last bytes. A window that
// passes, or a short reply's end, is told to `unanswered`. The error byte of the answer, or of
// the last short reply that had one, goes to `error` when one is given.
int receiveAnswer(const std::function<int(QByteArray &)> &receive,
                  const std::function<int(const QByteArray &)> &fit, Protocol protocol, int errorAt,
                  int minStatusSize, QByteArray &reply, uchar *error,
                  const std::function<void()> &unanswered);

} // namespace kes
