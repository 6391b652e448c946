#pragma once

#include <QString>
#include <QtGlobal>

// The instruction codes of the packet protocols, and the names the packet window gives them.
// Protocols 1.0 and 2.0 share the codes; the fast reads exist in protocol 2.0 only.
namespace kes {

namespace instruction {
constexpr uchar ping = 0x01;
constexpr uchar read = 0x02;
constexpr uchar write = 0x03;
constexpr uchar regWrite = 0x04;
constexpr uchar action = 0x05;
constexpr uchar factoryReset = 0x06;
constexpr uchar restart = 0x07; // protocol 1.0
constexpr uchar reboot = 0x08;
constexpr uchar sysWrite = 0x0D;
constexpr uchar clear = 0x10;
constexpr uchar backup = 0x20; // the in-device backup and its restore
constexpr uchar status = 0x55; // a protocol 2.0 status packet
constexpr uchar syncRead = 0x82;
constexpr uchar syncWrite = 0x83;
constexpr uchar fastSyncRead = 0x8A;
constexpr uchar bulkRead = 0x92;
constexpr uchar bulkWrite = 0x93;
constexpr uchar fastBulkRead = 0x9A;
constexpr uchar shuffle = 0xC4; // shuffle ping and shuffle ID
} // namespace instruction

// The name of an instruction code ("Ping", "Status", ...); empty for a code the protocol's
// packets are not named by.
QString instructionName(int code, bool protocol2);
// The code of a name that instructionName() gives; -1 for any other text.
int instructionCode(const QString &name);

} // namespace kes
