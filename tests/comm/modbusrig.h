#pragma once

#include "comm/kesmodbus.h"
#include "support/ptybus.h"
#include "support/temphome.h"

#include <QSerialPort>
#include <QSignalSpy>
#include <QTest>

#include <sys/ioctl.h>

// A KesModbus connected to device 1, a Modbus register table on a simulated bus behind a
// pseudo-terminal of its own. Register r of the device holds 0x0100 * (2r + 1) + 2r (table
// byte n = n) unless a test sets it; register 0 is the model number 0x0406 and register 3 the
// firmware version in its low byte. Replies are waited for generously: a loaded machine can
// take longer than the product's time-out to answer; cases about the time-out itself set the
// product's value.
struct ModbusRig
{
    static constexpr quint8 id = 1;
    static constexpr int tableSize = 700;
    static constexpr int generousReplyMs = 2000;

    kestest::TempHome home;
    kestest::PtyBus line;
    kestest::SimDevice *device = nullptr;
    KesModbus modbus;

    ModbusRig()
    {
        QByteArray table;
        for (int i = 0; i < tableSize; ++i)
            table.append(char(i & 0xFF));
        device = line.bus->addRegisterDevice(table, id);
        line.open();
        modbus.setParameter(KesComm::PortName, line.port());
        modbus.setParameter(KesComm::BaudRate, 115200);
        modbus.setReplyTimeoutMs(generousReplyMs);
    }

    bool connect() { return modbus.connectDevice(id); }
    void useProductTimeOut() { modbus.setReplyTimeoutMs(KesModbus::defaultReplyTimeoutMs); }
    void useGenerousTimeOut() { modbus.setReplyTimeoutMs(generousReplyMs); }

    // the device's registers, reached while the line's thread keeps off the bus
    quint16 holdingRegister(int reg)
    {
        return line.line->withBus(
            [this, reg](kestest::SimBus &) { return quint16(device->value(2 * reg, 2)); });
    }
    void setHoldingRegister(int reg, quint16 value)
    {
        line.line->withBus(
            [this, reg, value](kestest::SimBus &) { device->setValue(2 * reg, 2, value); });
    }

    // Requests seen since the last clear: all, or those of one function code.
    QVector<kestest::SimModbusRequest> requests() { return line.modbusRequests(); }
    QVector<kestest::SimModbusRequest> requests(quint8 function)
    {
        QVector<kestest::SimModbusRequest> out;
        for (const auto &request : requests()) {
            if (request.function == function)
                out << request;
        }
        return out;
    }
    void clearRequests() { line.clearRequests(); }

    void addFault(const kestest::SimModbusFault &fault) { line.addModbusFault(device, fault); }
    void fault(kestest::SimModbusFault::Kind kind, quint8 function = 0, int delayMs = 0,
               quint8 code = 0)
    {
        kestest::SimModbusFault f;
        f.kind = kind;
        f.function = function;
        f.delayMs = delayMs;
        f.exceptionCode = code;
        addFault(f);
    }

    // The far end goes away, as an unplugged adapter.
    void hangUp() { line.line->closeMaster(); }

    // replies the device has sent so far
    int repliesSent() const { return line.line->repliesSent(); }

    // Waits until the device has sent `replies` replies in all and the client's line holds none
    // of their bytes unread, so that a reply that came too late cannot meet the next request.
    bool repliesDrained(int replies)
    {
        if (!QTest::qWaitFor([&] { return line.line->repliesSent() >= replies; }, drainCeilingMs))
            return false;
        auto *port = modbus.findChild<QSerialPort *>();
        return QTest::qWaitFor(
            [port] {
                int queued = 0;
                if (port && port->isOpen() && ::ioctl(int(port->handle()), FIONREAD, &queued) != 0)
                    return false;
                return queued == 0 && (!port || port->bytesAvailable() == 0);
            },
            drainCeilingMs);
    }

    static constexpr int drainCeilingMs = 10000;
};
