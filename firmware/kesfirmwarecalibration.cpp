// Calibration through the firmware engine: the engine installs the self-calibration firmware
// through the text bootloader, starts it, and then trades one short command per calibration
// step with it while the user turns the output.

#include "firmware/kesfirmware.h"

#include "devmodel/constants.h"

namespace {

const QByteArray kCr("\r");
// The self-calibration firmware is loaded to, and started from, this address.
const QByteArray kAddress("8009000");
constexpr int kTries = 10;

// The series whose bootloader takes only the short load and go words ("L", "G").
constexpr const char *kShortWordSeries[] = {"Co", "Ar", "Lu", "Do"};

} // namespace

int KesFirmware::calibrationKind(const QString &modelName)
{
    for (const char *prefix : kShortWordSeries) {
        if (modelName.startsWith(QLatin1String(prefix), Qt::CaseSensitive))
            return 1;
    }
    return 2;
}

bool KesFirmware::calibration(QString port_name, QString device_name)
{
    // The cancel flag is left as it is: a cancel that came before this request still counts.
    setBootloaderMode(true);
    const QString image = calibrationFirmware(device_name);
    if (image.isEmpty()) {
        closePortQuietly();
        setBootloaderMode(false);
        emit firmware_failed(failureText(Failure::FirmwareNotFound));
        return false;
    }
    m_bootKind = calibrationKind(device_name);
    if (!open(port_name, kes::hostBaudRate)) {
        closePortQuietly();
        emit firmware_failed(failureText(Failure::PortOpen));
        setBootloaderMode(false);
        return false;
    }
    bool packetBootloader = false;
    if (!catchBootloader(packetBootloader)) {
        abortCalibration(failureText(Failure::BootloaderEntry));
        return false;
    }
    emit firmware_bootloaderEntry();
    if (!calibrationLoad()) {
        abortCalibration(failureText(Failure::BootloaderError));
        return false;
    }
    // Both calibration kinds take the image as one stream with its sum byte.
    if (!transferImage(image)) {
        abortCalibration(failureText(Failure::FirmwareTransfer));
        return false;
    }
    if (!calibrationGo()) {
        abortCalibration(failureText(Failure::BootloaderRestart));
        return false;
    }
    emit firmware_succeed();
    setBootloaderMode(false);
    return true;
}

bool KesFirmware::calibrationLoad()
{
    if (!portOpen())
        return false;
    const QByteArray longCommand = (m_bootKind == 1 ? "L " : "LOAD ") + kAddress;
    if (!sendText(kCr) || !sendText(longCommand) || !sendText(kCr))
        return false;
    if (waitForText("READY"))
        return true;
    // A bootloader that said ERROR understood the command and refused it.
    if (m_rxText.toUpper().contains("ERROR") || m_bootKind == 1)
        return false;
    if (!sendText("L " + kAddress) || !sendText(kCr))
        return false;
    return waitForText("READY");
}

bool KesFirmware::calibrationGo()
{
    if (!portOpen())
        return false;
    // The self-calibration firmware greets with its first instruction to the user.
    const auto waitForWord = [this] {
        m_rxText.clear();
        bool found = false;
        for (int i = 0; i < kTries && !found; ++i) {
            pause(m_timing.textPauseMs);
            m_rxText.append(readWithin(m_timing.textReadMs));
            const QByteArray upper = m_rxText.toUpper();
            found = upper.contains("TURN") || upper.contains("COMPLETE");
        }
        m_rxText = m_rxText.simplified();
        return found;
    };
    if (!sendText((m_bootKind == 1 ? "G " : "GO ") + kAddress) || !sendText(kCr))
        return false;
    if (waitForWord())
        return true;
    if (m_bootKind == 1)
        return false;
    return sendText("G " + kAddress) && sendText(kCr) && waitForWord();
}

bool KesFirmware::calibration_next()
{
    if (!portOpen()) {
        closePortQuietly();
        emit calibration_nextFailed();
        return false;
    }
    setBootloaderMode(true);
    if (!sendText("N") || !sendText(kCr)) {
        closePortQuietly();
        setBootloaderMode(false);
        emit calibration_nextFailed();
        return false;
    }
    m_rxText.clear();
    for (int i = 0; i < kTries; ++i) {
        pause(m_timing.textPauseMs);
        m_rxText.append(readWithin(m_timing.textReadMs));
        const QByteArray upper = m_rxText.toUpper();
        // Another position to turn to: the port stays open for it.
        if (upper.contains("TURN")) {
            m_rxText = m_rxText.simplified();
            setBootloaderMode(false);
            emit calibration_nextSucceed();
            return true;
        }
        if (upper.contains("COMPLETE")) {
            m_rxText = m_rxText.simplified();
            closePortQuietly();
            setBootloaderMode(false);
            emit calibration_nextSucceed();
            return true;
        }
    }
    closePortQuietly();
    setBootloaderMode(false);
    emit calibration_nextFailed();
    return false;
}

void KesFirmware::calibration_cancel()
{
    if (!portOpen()) {
        closePortQuietly();
        return;
    }
    setBootloaderMode(true);
    // The answer does not matter: the port closes either way.
    if (sendText("C") && sendText(kCr))
        waitForText("CANCEL");
    closePortQuietly();
    setBootloaderMode(false);
}
