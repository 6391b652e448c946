#pragma once

#include "firmware/kesfirmware.h"
#include "support/fastfirmware.h"
#include "support/simbootloader.h"
#include "support/simbus.h"
#include "support/simptyendpoint.h"
#include "support/temphome.h"

#include <QTest>

#include <memory>

// A firmware engine on a pseudo-terminal whose far end is a device in its text bootloader.
// The engine's pauses are cut to nothing (its reads still wait for the device), so that the
// dialogue runs as fast as the simulated device answers.
struct BootRig
{
    explicit BootRig(int kind)
        : home(std::make_unique<kestest::TempHome>())
        , bus(std::make_unique<kestest::SimBus>())
        , boot(std::make_unique<kestest::SimTextBootloader>(kind))
    {
        bus->setLineListener(boot.get());
        engine = std::make_unique<KesFirmware>();
        engine->setTiming(kestest::noFirmwarePauses());
        engine->setBootKind(kind);
    }
    ~BootRig()
    {
        engine.reset();
        line.reset();
        boot.reset();
        bus.reset();
    }

    // Configure the device before this; afterwards reach it only through device().
    bool open()
    {
        line = std::make_unique<kestest::SimPtyEndpoint>(bus.get());
        // The far end learns the line's rate when it reads the bytes; a port that put the
        // terminal's old rate back as it closes would garble the last command before that.
        QT_WARNING_PUSH
        QT_WARNING_DISABLE_DEPRECATED
        engine->serialPort()->setSettingsRestoredOnClose(false);
        QT_WARNING_POP
        if (!line->isValid() || !engine->open(line->portName(), 57600))
            return false;
        engine->setBootloaderMode(true); // the engine reads the port itself
        return true;
    }

    template <typename F> auto device(F f)
    {
        return line->withBus([&](kestest::SimBus &) { return f(*boot); });
    }
    QByteArray received()
    {
        return device([](kestest::SimTextBootloader &b) { return b.received(); });
    }
    std::unique_ptr<kestest::TempHome> home;
    std::unique_ptr<kestest::SimBus> bus;
    std::unique_ptr<kestest::SimTextBootloader> boot;
    std::unique_ptr<kestest::SimPtyEndpoint> line;
    std::unique_ptr<KesFirmware> engine;
};
