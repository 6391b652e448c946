#pragma once

// A simulated device bus behind a pseudo-terminal, and the device descriptions it is built
// from, for tests that reach devices through a real serial transport.

#include "support/simbus.h"
#include "support/simptyendpoint.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace kestest {

// A shipped device description by file name.
inline QString deviceDescription(const char *file)
{
    return QStringLiteral(KES_TEST_SOURCE_DIR "/resources/devices/") + QLatin1String(file);
}

// A simulated bus behind a pseudo-terminal.
struct PtyBus
{
    PtyBus()
        : bus(std::make_unique<SimBus>())
    {
    }
    SimDevice *add(const char *description, int id)
    {
        return bus->addDevice(deviceDescription(description), id);
    }
    // A Modbus RTU device that is only a register table (see SimBus::addRegisterDevice).
    SimDevice *addRegisters(const QByteArray &table, int id)
    {
        return bus->addRegisterDevice(table, id);
    }
    void open() { line = std::make_unique<SimPtyEndpoint>(bus.get()); }
    QString port() const { return line->portName(); }
    // Instruction bytes of the protocol 2.0 packets the bus has seen, in order.
    QList<int> instructions2()
    {
        return line->withBus([](SimBus &b) {
            QList<int> out;
            for (const QByteArray &r : b.requests())
                if (r.size() > 7 && uchar(r[0]) == 0xFF && uchar(r[2]) == 0xFD)
                    out << uchar(r[7]);
            return out;
        });
    }
    // Protocol 2.0 requests of one instruction as "id:address:first data byte", in order.
    QStringList requests2(int instruction)
    {
        return line->withBus([instruction](SimBus &b) {
            QStringList out;
            for (const QByteArray &r : b.requests()) {
                if (r.size() < 10 || uchar(r[0]) != 0xFF || uchar(r[2]) != 0xFD ||
                    uchar(r[7]) != instruction)
                    continue;
                const int address = uchar(r[8]) | (uchar(r[9]) << 8);
                const int data = r.size() > 12 ? uchar(r[10]) : -1;
                out << QStringLiteral("%1:%2:%3").arg(uchar(r[4])).arg(address).arg(data);
            }
            return out;
        });
    }
    // The Modbus RTU requests the bus has seen, decoded, in order.
    QVector<SimModbusRequest> modbusRequests()
    {
        return line->withBus([](SimBus &b) { return b.modbusRequests(); });
    }
    // Faults reach a device, and leave it, only while the line's thread keeps off the bus.
    void addModbusFault(SimDevice *device, const SimModbusFault &fault)
    {
        line->withBus([device, fault](SimBus &) { device->faults().modbus.append(fault); });
    }
    void clearModbusFaults(SimDevice *device)
    {
        line->withBus([device](SimBus &) { device->faults().modbus.clear(); });
    }
    void clearRequests()
    {
        line->withBus([](SimBus &b) { b.clearRequests(); });
    }
    int requestCount()
    {
        return line->withBus([](SimBus &b) { return b.requests().size(); });
    }

    std::unique_ptr<SimBus> bus;
    std::unique_ptr<SimPtyEndpoint> line; // destroyed first
};

} // namespace kestest
