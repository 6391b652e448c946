#pragma once

#include "devmodel/deviceinfo.h"
#include "devmodel/modelregistry.h"
#include "resources/kesresources.h"

#include <QString>

// The shipped servo and drive descriptions, freshly loaded for each test so a test may change
// their items (scales, limits, current values) without touching the next one, and a device
// record for the dialogs, which only test it for presence.
struct ServoFixture
{
    static constexpr quint16 protocol1Servo = 1110; // Arvo A10, min-max type 1, no modes
    static constexpr quint16 servo = 2120;          // Brisk B20, first family, min-max type 2
    static constexpr quint16 drive = 3130;          // Corvan D30, second family, min-max type 3

    ServoFixture()
    {
        kes::initResources();
        QStringList names;
        kes::loadDevices(registry, QStringLiteral(":/device/xml/"), names, false);
    }
    kes::ModelInfo *model(quint16 number) { return &registry[number]; }
    kes::Item *item(quint16 number, const QString &name)
    {
        return registry[number].itemsByName.value(name, nullptr);
    }

    kes::ModelRegistry registry;
    kes::DeviceInfo device;
};
