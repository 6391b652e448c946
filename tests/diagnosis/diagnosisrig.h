#pragma once

#include "devmodel/descriptionreader.h"
#include "devmodel/deviceinfo.h"
#include "diagnosis/kesselfdiagnosis.h"
#include "support/ptybus.h"
#include "support/simmotionmodel.h"

#include <QFile>

#include <memory>

// One simulated servo with a motion model behind a pseudo-terminal, its model as the program
// reads it, and the found-device record that points at it.
struct SimServo
{
    explicit SimServo(const char *description = "brisk_b20.xml", int id = 1)
    {
        QFile file(kestest::deviceDescription(description));
        file.open(QIODevice::ReadOnly);
        model = kes::readDescription(file.readAll(), false).model;
        device = pty.add(description, id);
        motion = std::make_unique<kestest::SimMotion>(device);
        pty.open();
        info.portName = pty.port();
        info.baudRate = device->baudrate();
        info.id = id;
        info.modelNumber = model.modelNumber;
        info.modelName = model.name;
        info.firmwareVersion = 45;
        info.protocolVersion = kes::Protocol::Version2;
    }
    ~SimServo() { pty.line.reset(); }

    template <typename F> auto sim(F f)
    {
        return pty.line->withBus([&](kestest::SimBus &) { return f(*device, *motion); });
    }
    quint32 item(const char *name)
    {
        return sim([name](kestest::SimDevice &d, kestest::SimMotion &) {
            return d.itemValue(QLatin1String(name));
        });
    }
    // Step durations short enough for tests.
    static KesSelfDiagnosis::Durations fast()
    {
        KesSelfDiagnosis::Durations d;
        d.settleMs = 30;
        d.moveMs = 400;
        d.velocityRestMs = 30;
        d.velocityRunMs = 150;
        d.centreDelayMs = 50;
        d.ledPeriodMs = 50;
        // Only answered replies are waited for, and a loaded machine may be slow to give them.
        d.modbusReplyMs = 2000;
        return d;
    }

    kestest::PtyBus pty;
    kestest::SimDevice *device = nullptr;
    std::unique_ptr<kestest::SimMotion> motion;
    kes::ModelInfo model;
    kes::DeviceInfo info;
};

// A self-diagnosis engine on such a servo. The engine stays in the test's thread, so its
// slots run as plain calls.
struct DiagnosisRig : SimServo
{
    explicit DiagnosisRig(const char *description = "brisk_b20.xml", int id = 1)
        : SimServo(description, id)
    {
        QT_WARNING_PUSH
        QT_WARNING_DISABLE_DEPRECATED
        engine.serialPort()->setSettingsRestoredOnClose(false);
        QT_WARNING_POP
        engine.setDevice(&info, &model);
        engine.setDurations(fast());
        // The simulated servo answers at once; a loaded machine may deliver its answer later
        // than the bare packet window.
        engine.setNetworkDelay(answerLatencyMs);
    }
    ~DiagnosisRig() { engine.close(); }

    static constexpr int answerLatencyMs = 200;

    KesSelfDiagnosis engine;
};
