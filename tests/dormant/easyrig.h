#pragma once

#include "devmodel/constants.h"
#include "devmodel/devicestore.h"
#include "devmodel/metatypes.h"
#include "dormant/easywidget.h"
#include "servofixture.h"

#include <QAbstractButton>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include <memory>

// The simplified panel on the shipped descriptions: a connected device record of a chosen
// model, filed in a real device store when a test needs the device tree, and the panel bound
// to it with default control options.
struct EasyRig
{
    static constexpr quint16 board = kes::boardModelNumber; // Nivero, controller board
    static constexpr quint16 bridge = 3300;                 // Vantrel E1

    // every item holds its initial value, as after the first refresh of a fresh device
    EasyRig()
    {
        kes::registerMetaTypes();
        for (kes::ModelInfo &model : fixture.registry) {
            for (kes::Item *item : qAsConst(model.itemsByAddress))
                item->value = item->init;
        }
    }

    // a connected, refreshed device of that model, ID 1 at 57600 bps, not yet bound
    kes::DeviceInfo *makeDevice(quint16 modelNumber, int id = 1, int baud = 57600)
    {
        kes::DeviceInfo found;
        found.portName = QStringLiteral("COM1");
        found.baudRate = baud;
        found.id = id;
        found.modelNumber = modelNumber;
        found.firmwareVersion = 40;
        found.protocolVersion = fixture.model(modelNumber)->type == kes::deviceTypeProtocol1
                                    ? kes::Protocol::Version1
                                    : kes::Protocol::Version2;
        kes::DeviceInfo *device = store.addFound(found);
        if (!device)
            qFatal("device not filed");
        device->deviceType = fixture.model(modelNumber)->type; // filled by the scan in the program
        device->connected = true;
        device->firstUpdate = false;
        return device;
    }

    // binds the panel to a new device of that model
    kes::DeviceInfo *bind(quint16 modelNumber, int id = 1, int baud = 57600)
    {
        kes::DeviceInfo *device = makeDevice(modelNumber, id, baud);
        panel->setDevice(fixture.model(modelNumber), device);
        return device;
    }

    kes::Item *item(quint16 modelNumber, const char *name)
    {
        kes::Item *i = fixture.item(modelNumber, QLatin1String(name));
        if (!i)
            qFatal("no item %s", name);
        return i;
    }

    template <typename T> T *child(const char *name) const
    {
        T *w = panel->findChild<T *>(QLatin1String(name));
        if (!w)
            qFatal("no %s", name);
        return w;
    }
    QString text(const char *labelName) const { return child<QLabel>(labelName)->text(); }
    bool enabled(const char *name) const { return child<QWidget>(name)->isEnabled(); }

    ServoFixture fixture;
    kes::ControlOption options;
    DeviceStore store{&fixture.registry};
    std::unique_ptr<EasyWidget> panel =
        std::make_unique<EasyWidget>(nullptr, &options, 100, nullptr);
};
