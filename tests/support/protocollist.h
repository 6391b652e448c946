#pragma once

#include "devmodel/constants.h"

#include <QStringList>
#include <QVector>

namespace kestest {

// A protocol list written as the options page and config.xml show it ("1.0", "2.0", "MODBUS");
// any other text stands for no protocol.
inline QVector<kes::Protocol> protocolsOf(const QStringList &texts)
{
    QVector<kes::Protocol> protocols;
    for (const QString &text : texts)
        protocols << kes::protocolOf(text);
    return protocols;
}

// The texts of a protocol list, in its order.
inline QStringList protocolTexts(const QVector<kes::Protocol> &protocols)
{
    QStringList texts;
    for (const kes::Protocol protocol : protocols)
        texts << kes::protocolText(protocol);
    return texts;
}

} // namespace kestest
