#pragma once

#include "comm/deviceconstants.h"
#include "support/simdevice.h"
#include "support/simwire.h"

namespace kestest {

// What one simulated device answers to one request. The bus applies the device's faults and
// frames the reply; `prebuilt` is a combined packet sent as it is.
struct SimReply
{
    SimDevice *device = nullptr;
    simwire::Frame::Kind kind = simwire::Frame::Protocol2;
    int id = 0;
    quint8 error = 0;
    QByteArray data;
    QByteArray prebuilt;
};

// Each returns whether the device answers; it acts on the request either way.
bool handle1(SimDevice &d, const simwire::Frame &f, SimReply &reply);
bool handle2(SimDevice &d, const simwire::Frame &f, const kes::DeviceConstants &c, SimReply &reply);
bool handleBoot(SimDevice &d, const simwire::Frame &f, SimReply &reply);
// Modbus RTU functions 03, 06 and 16 on the holding registers over the control table (register
// r carries table bytes 2r, low-order, and 2r+1); other functions are refused with exception
// 1, registers outside the table with 2, a count of 0 or above 125 (123 for writes) with 3.
// Server 0 is a broadcast: every device acts, none answers. The reply comes in `prebuilt`.
bool handleModbus(SimDevice &d, const simwire::Frame &f, SimReply &reply);
// A protocol 2.0 read reply (control table or, with address bit 15, a dump block).
void readReply2(SimDevice &d, int address, int length, SimReply &reply, int dumpType = -1);

} // namespace kestest
