#pragma once

#include "support/simbootloader.h"
#include "support/simlinelistener.h"

#include <QByteArray>

namespace kestest {

// A calibratable device on the line: its application, its text bootloader (kind 1 takes the
// short words "L"/"G", kind 2 "LOAD"/"GO" and the short ones too) and the self-calibration
// firmware that a go to 8009000 starts. Attached to a SimBus as its line listener.
//
// - Application (after construction): the bytes go to the packet devices of the bus.
// - powerCycle(): the device sits in its boot window; the bootloader answers.
// - "GO 8009000"/"G 8009000": the self-calibration firmware runs and says "TURN"; each "N",CR
//   answers "TURN" for steps 1 to 3 and "COMPLETE" for step 4, after which the application
//   runs again; "C",CR answers "CANCEL" and the application runs again.
class SimSelfCalibration : public SimLineListener
{
public:
    enum class StepAnswer { Normal, Silent, TurnAndComplete };
    static constexpr int stepCount = 4;

    explicit SimSelfCalibration(int kind);

    // personality
    SimTextBootloader &bootloader() { return m_boot; }
    void setStepAnswer(StepAnswer answer) { m_stepAnswer = answer; }
    void setCancelAnswer(bool on) { m_cancelAnswer = on; }
    // Back to the boot window, as when the user switches the power off and on.
    void powerCycle();

    // what happened
    bool inBootloader() const { return m_mode == Mode::Bootloader; }
    bool calibrating() const { return m_mode == Mode::Calibrating; }
    int steps() const { return m_steps; }
    bool completed() const { return m_completed; }
    bool cancelled() const { return m_cancelled; }
    // every byte heard outside the application, in order
    QByteArray received() const { return m_received; }
    void clearReceived() { m_received.clear(); }

    bool take(const QByteArray &bytes, int lineBaudrate, QVector<SimChunk> &out) override;

private:
    enum class Mode { Application, Bootloader, Calibrating };
    void hearBootloader(char c, int lineBaudrate, QVector<SimChunk> &out);
    void hearCalibration(char c, QByteArray &reply);

    SimTextBootloader m_boot;
    Mode m_mode = Mode::Application;
    StepAnswer m_stepAnswer = StepAnswer::Normal;
    bool m_cancelAnswer = true;
    QByteArray m_line; // the line typed so far
    QByteArray m_received;
    int m_steps = 0;
    bool m_completed = false;
    bool m_cancelled = false;
};

} // namespace kestest
