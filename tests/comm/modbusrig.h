#pragma once

#include "comm/kesmodbus.h"
#include "support/simmodbusserver.h"
#include "support/temphome.h"

#include <QSerialPort>
#include <QtTest>

#include <sys/ioctl.h>

// A KesModbus connected to device 1 of a simulated Modbus server on a pseudo-terminal of its own.
// Register r of the device holds 0x0100 * (2r + 1) + 2r (table byte n = n) unless a test sets it;
// register 0 is the model number 0x0406 and register 3 the firmware version in its low byte.
struct ModbusRig
{
    static constexpr quint8 id = 1;
    static constexpr int tableSize = 700;

    kestest::TempHome home;
    kestest::SimModbusServer server;
    KesModbus modbus;

    ModbusRig()
    {
        QByteArray table;
        for (int i = 0; i < tableSize; ++i)
            table.append(char(i & 0xFF));
        server.addDevice(id, table);
        modbus.setParameter(KesComm::PortName, server.portName());
        modbus.setParameter(KesComm::BaudRate, 115200);
    }

    bool connect() { return modbus.connectDevice(id); }

    // Requests of one function code seen since the last clear.
    QVector<kestest::SimModbusRequest> requests(quint8 function) const
    {
        QVector<kestest::SimModbusRequest> out;
        for (const auto &request : server.requests()) {
            if (request.function == function)
                out << request;
        }
        return out;
    }

    void fault(kestest::SimModbusFault::Kind kind, quint8 function = 0, int delayMs = 0,
               quint8 code = 0)
    {
        kestest::SimModbusFault f;
        f.kind = kind;
        f.function = function;
        f.delayMs = delayMs;
        f.exceptionCode = code;
        server.addFault(f);
    }

    // Waits until the server has sent `replies` replies in all and the client's line holds none
    // of their bytes unread, so that a reply that came too late cannot meet the next request.
    bool repliesDrained(int replies)
    {
        if (!QTest::qWaitFor([&] { return server.repliesSent() >= replies; }, drainCeilingMs))
            return false;
        auto *line = modbus.findChild<QSerialPort *>();
        return QTest::qWaitFor(
            [line] {
                int queued = 0;
                if (line && line->isOpen() && ::ioctl(int(line->handle()), FIONREAD, &queued) != 0)
                    return false;
                return queued == 0 && (!line || line->bytesAvailable() == 0);
            },
            drainCeilingMs);
    }

    static constexpr int drainCeilingMs = 10000;
};
