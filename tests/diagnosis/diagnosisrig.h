#pragma once

#include "devmodel/descriptionreader.h"
#include "devmodel/deviceinfo.h"
#include "diagnosis/kesselfdiagnosis.h"
#include "support/ptybus.h"
#include "support/simmotion.h"

#include <QFile>

#include <memory>

// A self-diagnosis engine on a pseudo-terminal whose far end is one simulated servo with a
// motion model. The engine stays in the test's thread, so its slots run as plain calls.
struct DiagnosisRig
{
    explicit DiagnosisRig(const char *description = "brisk_b20.xml", int id = 1)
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
        info.protocolVersion = QStringLiteral("2.0");
        QT_WARNING_PUSH
        QT_WARNING_DISABLE_DEPRECATED
        engine.serialPort()->setSettingsRestoredOnClose(false);
        QT_WARNING_POP
        engine.setDevice(&info, &model);
        KesSelfDiagnosis::Durations fast;
        fast.settleMs = 30;
        fast.moveMs = 400;
        fast.velocityRestMs = 30;
        fast.velocityRunMs = 150;
        fast.centreDelayMs = 50;
        fast.ledPeriodMs = 50;
        engine.setDurations(fast);
    }
    ~DiagnosisRig()
    {
        engine.close();
        pty.line.reset();
    }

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

    kestest::PtyBus pty;
    kestest::SimDevice *device = nullptr;
    std::unique_ptr<kestest::SimMotion> motion;
    kes::ModelInfo model;
    kes::DeviceInfo info;
    KesSelfDiagnosis engine;
};
