#pragma once

#include "devmodel/modelregistry.h"

#include <QString>

// The shipped motor-controller drive, freshly loaded for each test so a test may change its
// items (ranges, names, current values) without touching the next one.
struct DriveFixture
{
    static constexpr quint16 driveNumber = 4140;

    DriveFixture()
    {
        QStringList names;
        kes::loadDevices(registry, QStringLiteral(":/device/xml/"), names, false);
    }
    const kes::ModelInfo *drive() { return &registry[driveNumber]; }
    kes::Item *item(const QString &name)
    {
        return registry[driveNumber].itemsByName.value(name, nullptr);
    }

    kes::ModelRegistry registry;
};
