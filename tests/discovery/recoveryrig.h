#pragma once

// A simulated bus on a pseudo-terminal for the ID-recovery tests, with readers for the
// protocol 2.0 requests it has seen.

#include "support/simbus.h"
#include "support/simptyendpoint.h"

#include <QByteArray>
#include <QString>
#include <QVector>

#include <memory>

namespace kestest {

struct SeenRequest
{
    int id = -1;
    int instruction = -1;
    QByteArray params;
};

class RecoveryRig
{
public:
    RecoveryRig()
        : bus(std::make_unique<SimBus>())
    {
    }

    static QString description(const char *file)
    {
        return QStringLiteral(KES_TEST_SOURCE_DIR "/resources/devices/") + QLatin1String(file);
    }

    // Devices are added before the line starts.
    SimDevice *add(const char *file, int id)
    {
        SimDevice *d = bus->addDevice(description(file), id);
        d->setItemValue(QStringLiteral("Baud Rate (Bus)"), 1); // 57600 for every model here
        return d;
    }
    void start() { line = std::make_unique<SimPtyEndpoint>(bus.get()); }
    QString port() const { return line->portName(); }

    template <typename F> auto withBus(F f) { return line->withBus(f); }

    // Protocol 2.0 requests, in order (parameters as sent, without unstuffing).
    QVector<SeenRequest> requests()
    {
        const QVector<QByteArray> raw = line->withBus([](SimBus &b) { return b.requests(); });
        QVector<SeenRequest> seen;
        for (const QByteArray &r : raw) {
            if (r.size() < 10 || !r.startsWith(QByteArray::fromHex("FFFFFD00")))
                continue;
            const int len = quint8(r[5]) | (quint8(r[6]) << 8);
            seen.append({quint8(r[4]), quint8(r[7]), r.mid(8, len - 3)});
        }
        return seen;
    }
    // The parameters of the requests with this instruction (and selector, for shuffles).
    QVector<QByteArray> paramsOf(int instruction, const QByteArray &prefix = QByteArray())
    {
        QVector<QByteArray> list;
        for (const SeenRequest &r : requests())
            if (r.instruction == instruction && r.params.startsWith(prefix))
                list.append(r.params.mid(prefix.size()));
        return list;
    }
    int count(int instruction) { return paramsOf(instruction).size(); }

    std::unique_ptr<SimBus> bus;
    std::unique_ptr<SimPtyEndpoint> line;
};

} // namespace kestest
