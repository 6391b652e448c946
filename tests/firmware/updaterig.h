#pragma once

#include "firmware/kesfirmware.h"
#include "support/fastfirmware.h"
#include "support/ptybus.h"
#include "support/simfirmwaredevice.h"
#include "support/simptyendpoint.h"
#include "support/temphome.h"

#include <QFile>
#include <QObject>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

// A firmware engine on a pseudo-terminal whose far end is a bus with one device that can take
// new firmware (and, when asked, a controller board relaying to it). The engine's pauses are cut
// to nothing (its reads still wait for the devices, with the product's packet latency), so that
// whole update sequences run as fast as the simulated devices answer.
struct UpdateRig
{
    UpdateRig(const char *description, int id, int kind)
        : bus(std::make_unique<kestest::SimBus>())
    {
        device = bus->addDevice(kestest::deviceDescription(description), id);
        if (!device)
            device = bus->addDevice(kestest::SimBus::fixture(QLatin1String(description)), id);
        firmware = std::make_unique<kestest::SimFirmwareDevice>(bus.get(), device, kind);
        firmware->setNewFirmwareVersion(newVersion);
    }
    ~UpdateRig()
    {
        engine.reset();
        line.reset();
        firmware.reset();
        bus.reset();
    }

    // A controller board at ID 200 relaying from the host's 57600 to the bus at rate.
    void addBoard(int busCode = 1)
    {
        board = bus->addDevice(kestest::deviceDescription("nivero.xml"), 200);
        board->setItemValue(QStringLiteral("Baud Rate (Bus)"), quint32(busCode));
    }

    // Configure the devices before this; afterwards reach them only through sim().
    bool open()
    {
        line = std::make_unique<kestest::SimPtyEndpoint>(bus.get());
        if (board)
            line->setControllerBoard(board);
        engine = std::make_unique<KesFirmware>();
        // Each reopening must not put the terminal's old rate back behind the last request.
        QT_WARNING_PUSH
        QT_WARNING_DISABLE_DEPRECATED
        engine->serialPort()->setSettingsRestoredOnClose(false);
        QT_WARNING_POP
        kestest::makeFirmwareFast(engine.get());
        return line->isValid();
    }

    template <typename F> auto sim(F f)
    {
        if (!line)
            return f(*firmware);
        return line->withBus([&](kestest::SimBus &) { return f(*firmware); });
    }
    QStringList log()
    {
        return sim([](kestest::SimFirmwareDevice &d) { return d.log(); });
    }
    template <typename F> auto onDevice(F f)
    {
        if (!line)
            return f(*device);
        return line->withBus([&](kestest::SimBus &) { return f(*device); });
    }

    // An image file of size bytes; the text bootloader is told its size (the line carries no
    // length). Call before open().
    QString image(int size, const QString &suffix = QStringLiteral("bin"))
    {
        QByteArray bytes(size, '\0');
        for (int i = 0; i < size; ++i)
            bytes[i] = char((i * 13 + 5) & 0xFF);
        const QString path = folder.path() + QStringLiteral("/image.") + suffix;
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != size)
            return {};
        firmware->textBootloader().setImageSize(size);
        return path;
    }

    // The request for this device, as the main window builds it.
    KesFirmware::UpdateParam param(const QString &deviceType, const QString &modelName,
                                   int baudRate, const QString &protocol = QStringLiteral("2.0"))
    {
        KesFirmware::UpdateParam p;
        p.portName = line ? line->portName() : QString();
        p.baudRate = baudRate;
        p.id = quint8(device->id());
        p.protocolVersion = kes::protocolOf(protocol);
        p.modelName = modelName;
        p.deviceType = deviceType;
        p.latestFirmware = quint8(newVersion);
        return p;
    }

    static constexpr int newVersion = 77;
    kestest::TempHome home;
    QTemporaryDir folder;
    std::unique_ptr<kestest::SimBus> bus;
    kestest::SimDevice *device = nullptr;
    kestest::SimDevice *board = nullptr;
    std::unique_ptr<kestest::SimFirmwareDevice> firmware;
    std::unique_ptr<kestest::SimPtyEndpoint> line; // destroyed before the bus
    std::unique_ptr<KesFirmware> engine;
};

// The engine's signals in the order they came, as "name" or "name:argument".
class SignalLog : public QObject
{
public:
    explicit SignalLog(KesFirmware *engine)
    {
        connect(engine, &KesFirmware::firmware_failed, this,
                [this](const QString &e) { events << QStringLiteral("failed:") + e; });
        connect(engine, &KesFirmware::firmware_succeed, this,
                [this] { events << QStringLiteral("succeed"); });
        connect(engine, &KesFirmware::firmware_progress, this,
                [this](int p) { events << QStringLiteral("progress:%1").arg(p); });
        connect(engine, &KesFirmware::firmware_bootloaderEntry, this,
                [this] { events << QStringLiteral("entry"); });
        connect(engine, &KesFirmware::outputDebug, this,
                [this](const QString &) { events << QStringLiteral("debug"); });
        connect(engine, &KesComm::openSucceed, this,
                [this] { events << QStringLiteral("openSucceed"); });
        connect(engine, &KesComm::openFailed, this,
                [this] { events << QStringLiteral("openFailed"); });
        connect(
            engine, &KesFirmware::firmware_deviceLeft, this,
            [this](int rate, kes::Protocol protocol) {
                events << QStringLiteral("left:%1 %2").arg(rate).arg(kes::protocolText(protocol));
            });
    }
    // The result signals only.
    QStringList results() const
    {
        QStringList out;
        for (const QString &e : events)
            if (e == QLatin1String("succeed") || e.startsWith(QLatin1String("failed:")))
                out << e;
        return out;
    }
    // The signals without the progress reports.
    QStringList withoutProgress() const
    {
        QStringList out;
        for (const QString &e : events)
            if (!e.startsWith(QLatin1String("progress:")))
                out << e;
        return out;
    }
    // Where a failed update said it left the device, as "left:rate protocol".
    QStringList left() const { return events.filter(QStringLiteral("left:")); }
    QList<int> progress() const
    {
        QList<int> out;
        for (const QString &e : events)
            if (e.startsWith(QLatin1String("progress:")))
                out << e.mid(9).toInt();
        return out;
    }
    QStringList events;
};
