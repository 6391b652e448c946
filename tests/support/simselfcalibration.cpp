/*
 * Plays a device's boot-time text dialogue as a line listener. In the bootloader, every byte goes
 * to the SimTextBootloader while typed lines are collected up to CR. A go to the calibration
 * address switches to a step dialogue answered per "N" and "C" line. Calibration replies from one
 * take() leave as a single chunk 300 us later.
 */
#include "support/simselfcalibration.h"

#include "support/simbus.h"

namespace kestest {

namespace {

constexpr int kBootRate = 57600;
constexpr qint64 kReplyDelayUs = 300;

QByteArray line(const char *text)
{
    return QByteArray("\r\n") + text + "\r\n";
}

} // namespace

SimSelfCalibration::SimSelfCalibration(int kind)
    : m_boot(kind)
{
}

void SimSelfCalibration::powerCycle()
{
    m_mode = Mode::Bootloader;
    m_line.clear();
    m_boot.enter();
}

bool SimSelfCalibration::take(const QByteArray &bytes, int lineBaudrate, QVector<SimChunk> &out)
{
    // Returns false only in the application; in every other mode the bytes are kept here.
    if (m_mode == Mode::Application)
        return false;
    // A rate of 0 counts as the boot rate; bytes at any other rate are swallowed with no answer.
    if (lineBaudrate != 0 && lineBaudrate != kBootRate)
        return true; // garbled at this rate
    m_received.append(bytes);
    QByteArray reply;
    for (const char c : bytes) {
        if (m_mode == Mode::Bootloader)
            hearBootloader(c, lineBaudrate, out);
        else if (m_mode == Mode::Calibrating)
            hearCalibration(c, reply);
        // Back in the application, the rest is a packet's business; none follows in practice.
    }
    if (!reply.isEmpty())
        out.append({reply, kReplyDelayUs});
    return true;
}

void SimSelfCalibration::hearBootloader(char c, int lineBaudrate, QVector<SimChunk> &out)
{
    m_boot.take(QByteArray(1, c), lineBaudrate, out);
    if (c != '\r') {
        m_line += c;
        return;
    }
    const QByteArray typed = m_line.trimmed().toUpper();
    m_line.clear();
    // A line counts as a go only when the bootloader reports the application started after it; its
    // target then picks the firmware.
    if (!m_boot.applicationStarted())
        return;
    // A go to the self-calibration firmware's address starts it; any other go starts the
    // application.
    if (typed.endsWith(" 8009000")) {
        m_mode = Mode::Calibrating;
        m_steps = 0;
        m_completed = false;
        m_cancelled = false;
        out.append({line("TURN"), kReplyDelayUs});
    } else {
        m_mode = Mode::Application;
    }
}

void SimSelfCalibration::hearCalibration(char c, QByteArray &reply)
{
    if (c != '\r') {
        m_line += c;
        return;
    }
    const QByteArray typed = m_line.trimmed().toUpper();
    m_line.clear();
    // With Normal answers, the first three "N" lines each answer "TURN", and the fourth answers
    // "COMPLETE" and returns to the application. Silent counts steps without answering;
    // TurnAndComplete answers every step alike and never completes. Lowercase and surrounding
    // spaces pass through trimmed().toUpper(); any other line gets nothing.
    if (typed == "N") {
        ++m_steps;
        if (m_stepAnswer == StepAnswer::Silent)
            return;
        if (m_stepAnswer == StepAnswer::TurnAndComplete) {
            reply += line("TURN COMPLETE");
            return;
        }
        if (m_steps < stepCount) {
            reply += line("TURN");
            return;
        }
        reply += line("COMPLETE");
        m_completed = true;
        m_mode = Mode::Application;
    } else if (typed == "C") {
        m_cancelled = true;
        if (m_cancelAnswer)
            reply += line("CANCEL");
        m_mode = Mode::Application;
    }
}

} // namespace kestest
