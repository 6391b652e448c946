#pragma once

#include "devmodel/options.h"
#include "support/protocollist.h"

namespace kestest {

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
