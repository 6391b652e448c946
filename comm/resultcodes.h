#pragma once

namespace kes {

// Result codes of every bus operation. 0 is success; the device's status error byte travels
// separately and may be non-zero even then.
enum ResultCode : int {
    ResultSuccess = 0,
    ResultNotSupported = -1,   // operation not supported by this transport or protocol
    ResultTxFailed = -1001,    // the packet was not written within its time-out
    ResultRxFailed = -1002,    // a Modbus reply ended with an error other than time-out/exception
    ResultTooLong = -2000,     // the packet is too long to send
    ResultTimeout = -3001,     // no (complete) reply within the time-out
    ResultCorrupt = -3002,     // a reply arrived whose checksum or CRC is wrong
    ResultShortReply = -3003,  // the device answered with fewer data bytes than were asked for
    ResultPortNotOpen = -9000, // the port is not open and cannot be (re)opened
};

} // namespace kes
