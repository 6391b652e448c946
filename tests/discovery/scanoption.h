#pragma once

#include "devmodel/options.h"
#include "support/protocollist.h"

namespace kestest {

// How long each ping of a test's scan waits at least for a simulated device's reply. The
// product waits about the packets' time on the line (some 36 ms at 57600 bps), and the thread
// that answers for the simulated bus can be kept off the cores longer than that while a busy
// machine runs other work. Every ID that nothing answers waits this long too, so this is some
// times the slowest reply seen on a busy machine, not a ceiling of many seconds.
constexpr int scanReplyWindowMs = 500;

// The scan settings of a scan: these protocols on these ports at these rates, IDs first to last.
inline kes::ScanOption scanOption(const QStringList &protocols, const QStringList &ports,
                                  const QVector<qint32> &baudrates, int first, int last)
{
    kes::ScanOption option;
    option.protocols = kestest::protocolsOf(protocols);
    option.ports = ports;
    option.baudrates = baudrates;
    option.idStart = quint8(first);
    option.idEnd = quint8(last);
    return option;
}

} // namespace kestest
