#pragma once

#include "comm/kescomm.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QVector>

#include <optional>

// The state of the timed test roads of one transport (aging, multi-device aging, motion aging),
// kept in a child object of the transport so that it moves into the worker thread with it.
// The three aging roads share the step counter, times and repeat count: only one runs at a time.
class KesCommRoads : public QObject
{
    Q_OBJECT
public:
    // One write of a multi-device aging step.
    struct Entry
    {
        uchar id = 0;
        ushort address = 0;
        ushort length = 0;
        int value = 0;
    };
    // The entries written at `time` ms from the start of a pass.
    struct Step
    {
        qint64 time = 0;
        QVector<Entry> entries;
    };
    using Timeline = QVector<Step>;

    explicit KesCommRoads(QObject *parent = nullptr);

    // Ramp and hold steps of every write item of `option`, starting at `start`.
    static Timeline buildMultiAgingSteps(const Step &start, const KesComm::MultiAgingParams &params,
                                         const kes::MultiAgingOption &option);
    // Bulk-write records of the entries of `step` that differ from `previous` (all without one).
    static QByteArray bulkWriteBlock(const Step &step, const Step *previous);
    // The three bulk-write blocks of one motion step: accelerations, velocities, goal positions.
    static QVector<QByteArray> motionBlocks(const kes::MotionStep &step,
                                            const kes::MotionAgingOption &option);

    // shared by the aging roads
    int repeat = 0;
    qint64 elapsed = 0;
    int counter = 0;
    qint64 lastStepTime = 0;

    // single-item aging
    uchar id = 0;
    ushort address = 0;
    ushort length = 0;
    KesComm::AgingDatas list;
    KesComm::AgingDatas repeatList;
    int lastValue = 0;

    // multi-device aging
    Timeline firstPass;
    Timeline repeatPass;
    std::optional<Step> previousStep;

    // motion aging
    int motionPhase = 0;
    kes::MotionAgingOption motion;
};
