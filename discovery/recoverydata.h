#pragma once

#include <QMetaType>
#include <QString>

#include <array>

// How many devices answered under each bus ID (0 to 251) in the busiest pass of an ID-recovery
// scan; more than one under one ID is an ID clash. It travels by value to the assistant.
struct ScanData
{
    static constexpr int idCount = 252;
    std::array<qint32, idCount> counts{};

    // The count of an ID; IDs outside 0..251 count as nobody.
    qint32 at(int id) const { return id >= 0 && id < idCount ? counts[size_t(id)] : 0; }
};
Q_DECLARE_METATYPE(ScanData)

// One device that answered the ID-recovery worker.
struct RecoveryDevice
{
    quint8 id = 0;    // the ID it answered under, or the temporary ID it picked
    quint8 orgId = 0; // its own ID, before recovery
    quint16 modelNumber = 0;
    quint8 firmwareVersion = 0;
    // filled in by the assistant from the model registry
    QString modelName = QStringLiteral("Unknown");
    qint32 torqueEnableAddress = -1;
};
