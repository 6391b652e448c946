#pragma once

#include "firmware/kesfirmware.h"

#include <QByteArray>
#include <QString>

// Calibration through the firmware engine: installs the self-calibration firmware through the
// text bootloader, starts it, and then trades one short command per calibration step with it
// while the user turns the output. It blocks the engine's worker thread and ends each request
// with the engine's result signals.
class CalibrationSequence
{
public:
    explicit CalibrationSequence(KesFirmware &engine);

    // The dialect of the load and go commands: 1 (short words) for the series whose
    // bootloader knows only those, else 2.
    static int kind(const QString &modelName);

    // the requests; the port stays open from a successful start until the last step or a cancel
    bool start(const QString &port_name, const QString &device_name);
    bool next();
    void cancel();

    // load and go at the self-calibration firmware's address
    bool load();
    bool go();

private:
    KesFirmware &m_engine;
    // the engine's, shared with its other steps
    const KesFirmware::Timing &m_timing;
    QByteArray &m_rxText;
};
