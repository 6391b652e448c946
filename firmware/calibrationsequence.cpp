/*
 * Drives the self-calibration run over the engine's serial port. start opens the port, catches the
 * bootloader, sends a load command, streams the calibration image and sends a go command. next and
 * cancel then each send a one-letter text command to the running calibration firmware. Every step
 * reads replies into the engine's receive buffer, shared here by reference as m_rxText, and
 * matches words in it case-insensitively. The command dialect comes from kind: start stores it on
 * the engine, and load and go read it back through bootKind.
 */
#include "firmware/calibrationsequence.h"

#include "devmodel/constants.h"
#include "firmware/kesfirmware.h"

namespace {

using Failure = KesFirmware::Failure;

// Turns a failure code into its user text through the engine, so every failure signal below
// carries text rather than the code.
QString failureText(Failure failure)
{
    return KesFirmware::failureText(failure);
}

// Line end sent after every command; load also sends one before its command.
const QByteArray kCr("\r");
// The self-calibration firmware is loaded to, and started from, this address.
const QByteArray kAddress("8009000");
// Read rounds for go and next: each round pauses textPauseMs, then reads for up to textReadMs, so
// a reply has at most ten rounds to arrive.
constexpr int kTries = 10;

// The series whose bootloader takes only the short load and go words ("L", "G").
constexpr const char *kShortWordSeries[] = {"Co", "Ar", "Lu", "Do"};

} // namespace

CalibrationSequence::CalibrationSequence(KesFirmware &engine)
    : m_engine(engine)
    , m_timing(engine.m_timing)
    , m_rxText(engine.m_rxText)
{
}

// Compares the start of the name case-sensitively with the four prefixes: a name starting "Co"
// gives 1, while "co" or any other start gives 2.
int CalibrationSequence::kind(const QString &modelName)
{
    for (const char *prefix : kShortWordSeries) {
        if (modelName.startsWith(QLatin1String(prefix), Qt::CaseSensitive))
            return 1;
    }
    return 2;
}

bool CalibrationSequence::start(const QString &port_name, const QString &device_name)
{
    // The cancel flag is left as it is: a cancel that came before this request still counts.
    m_engine.setBootloaderMode(true);
    // An empty path means the model has no calibration image; the request stops before the port is
    // opened, but closePortQuietly is still called.
    const QString image = KesFirmware::calibrationFirmware(device_name);
    if (image.isEmpty()) {
        m_engine.closePortQuietly();
        m_engine.setBootloaderMode(false);
        emit m_engine.firmware_failed(failureText(Failure::FirmwareNotFound));
        return false;
    }
    // Stored on the engine before any command is sent, so load and go pick the matching words
    // through bootKind.
    m_engine.setBootKind(kind(device_name));
    if (!m_engine.open(port_name, kes::hostBaudRate)) {
        m_engine.closePortQuietly();
        emit m_engine.firmware_failed(failureText(Failure::PortOpen));
        m_engine.setBootloaderMode(false);
        return false;
    }
    bool packetBootloader = false;
    // From here on, failures hand closing, mode reset and the failure signal to abortCalibration
    // instead of doing them inline; firmware_bootloaderEntry is only signalled once the bootloader
    // was caught.
    if (!m_engine.catchBootloader(packetBootloader)) {
        m_engine.abortCalibration(failureText(Failure::BootloaderEntry));
        return false;
    }
    emit m_engine.firmware_bootloaderEntry();
    if (!load()) {
        m_engine.abortCalibration(failureText(Failure::BootloaderError));
        return false;
    }
    // Both calibration kinds take the image as one stream with its sum byte.
    if (!m_engine.transferImage(image)) {
        m_engine.abortCalibration(failureText(Failure::FirmwareTransfer));
        return false;
    }
    if (!go()) {
        m_engine.abortCalibration(failureText(Failure::BootloaderRestart));
        return false;
    }
    // Success leaves the port open for next and cancel; only bootloader mode is cleared.
    emit m_engine.firmware_succeed();
    m_engine.setBootloaderMode(false);
    return true;
}

// Sends the load word in the engine's dialect and waits for READY. For kind 2, a missing READY
// without ERROR in the reply leads to one retry with the short word: "LOAD " plus the address
// times out, then "L " plus the address is tried. Kind 1 already used the short word, so it gets
// no retry.
bool CalibrationSequence::load()
{
    if (!m_engine.portOpen())
        return false;
    const QByteArray longCommand = (m_engine.bootKind() == 1 ? "L " : "LOAD ") + kAddress;
    if (!m_engine.sendText(kCr) || !m_engine.sendText(longCommand) || !m_engine.sendText(kCr))
        return false;
    if (m_engine.waitForText("READY"))
        return true;
    // A bootloader that said ERROR understood the command and refused it.
    if (m_rxText.toUpper().contains("ERROR") || m_engine.bootKind() == 1)
        return false;
    if (!m_engine.sendText("L " + kAddress) || !m_engine.sendText(kCr))
        return false;
    return m_engine.waitForText("READY");
}

// Mirrors load: sends the go word and waits for the calibration firmware's first words, retrying
// once with "G " for kind 2. Unlike load, it does not check for ERROR before the retry.
bool CalibrationSequence::go()
{
    if (!m_engine.portOpen())
        return false;
    // The self-calibration firmware greets with its first instruction to the user.
    const auto waitForWord = [this] {
        // Cleared first so earlier replies, such as load's READY, cannot match; the buffer then
        // grows across rounds, so a word split over two reads still matches.
        m_rxText.clear();
        bool found = false;
        for (int i = 0; i < kTries && !found; ++i) {
            m_engine.pause(m_timing.textPauseMs);
            m_rxText.append(m_engine.readWithin(m_timing.textReadMs));
            const QByteArray upper = m_rxText.toUpper();
            found = upper.contains("TURN") || upper.contains("COMPLETE");
        }
        // Runs on hit and miss alike: line ends and runs of spaces become single spaces and the
        // ends are trimmed.
        m_rxText = m_rxText.simplified();
        return found;
    };
    if (!m_engine.sendText((m_engine.bootKind() == 1 ? "G " : "GO ") + kAddress) ||
        !m_engine.sendText(kCr))
        return false;
    if (waitForWord())
        return true;
    if (m_engine.bootKind() == 1)
        return false;
    return m_engine.sendText("G " + kAddress) && m_engine.sendText(kCr) && waitForWord();
}

// Sends N for the next calibration step and reads for up to kTries rounds, until the firmware
// names another position (TURN) or reports COMPLETE. COMPLETE and every failure close the port;
// both matches emit nextSucceed.
bool CalibrationSequence::next()
{
    if (!m_engine.portOpen()) {
        m_engine.closePortQuietly();
        emit m_engine.calibration_nextFailed();
        return false;
    }
    m_engine.setBootloaderMode(true);
    if (!m_engine.sendText("N") || !m_engine.sendText(kCr)) {
        m_engine.closePortQuietly();
        m_engine.setBootloaderMode(false);
        emit m_engine.calibration_nextFailed();
        return false;
    }
    m_rxText.clear();
    for (int i = 0; i < kTries; ++i) {
        m_engine.pause(m_timing.textPauseMs);
        m_rxText.append(m_engine.readWithin(m_timing.textReadMs));
        const QByteArray upper = m_rxText.toUpper();
        // Another position to turn to: the port stays open for it.
        if (upper.contains("TURN")) {
            m_rxText = m_rxText.simplified();
            m_engine.setBootloaderMode(false);
            emit m_engine.calibration_nextSucceed();
            return true;
        }
        // TURN is checked first, so a reply holding both words counts as another position and
        // keeps the port open.
        if (upper.contains("COMPLETE")) {
            m_rxText = m_rxText.simplified();
            m_engine.closePortQuietly();
            m_engine.setBootloaderMode(false);
            emit m_engine.calibration_nextSucceed();
            return true;
        }
    }
    m_engine.closePortQuietly();
    m_engine.setBootloaderMode(false);
    emit m_engine.calibration_nextFailed();
    return false;
}

// Sends C and waits for CANCEL only if both sends worked, then closes the port and clears
// bootloader mode whatever happened. With no port open, it only closes quietly and never touches
// the mode.
void CalibrationSequence::cancel()
{
    if (!m_engine.portOpen()) {
        m_engine.closePortQuietly();
        return;
    }
    m_engine.setBootloaderMode(true);
    // The answer does not matter: the port closes either way.
    if (m_engine.sendText("C") && m_engine.sendText(kCr))
        m_engine.waitForText("CANCEL");
    m_engine.closePortQuietly();
    m_engine.setBootloaderMode(false);
}
