// The text bootloader exchange of the firmware engine: commands, catching the bootloader, the
// load command, the image transfer and the start command.

#include "firmware/kesfirmware.h"

#include <QElapsedTimer>
#include "devmodel/boundedinput.h"
#include <QFile>
#include <QSerialPort>

namespace {

const QByteArray kCr("\r");
// A text bootloader's menu ends in one of these; "$" is the packet bootloader's prompt.
constexpr const char *kMenuMarks = "*^-";
constexpr const char *kPacketMark = "$";
// Silent reads while catching before the line is cleared and woken with a CR.
constexpr int kSilentReads = 81;
// Chunk size of the stream transfer and block size of the kind 4 transfer.
constexpr int kChunk = 128;
constexpr int kBlockAckTries = 20;
constexpr int kBlockNextTries = 10;
// With the default timing a text wait spends at most ten pauses of 250 ms plus ten reads of up to
// 50 ms, about three seconds.
constexpr int kTextTries = 10;

// True when text holds any single character of marks; for example "Boot menu *" matches "*^-".
bool hasAny(const QByteArray &text, const char *marks)
{
    for (const char *m = marks; *m; ++m) {
        if (text.contains(*m))
            return true;
    }
    return false;
}

// Sum of the bytes modulo 256, sent after the data as its check byte; for example 0xF0 and 0x20
// give 0x10.
quint8 byteSum(const QByteArray &bytes)
{
    quint8 sum = 0;
    for (const char c : bytes)
        sum = quint8(sum + quint8(c));
    return sum;
}

} // namespace

// Each character is preceded by a pause of commandPauseMs, so "LOAD" takes at least 40 ms with the
// defaults. It stops at the first character not written in time, after the earlier ones have gone
// out. Empty text writes nothing and succeeds.
bool KesFirmware::sendText(const QByteArray &text)
{
    // One character at a time: the bootloaders read their commands character by character.
    for (const char c : text) {
        pause(m_timing.commandPauseMs);
        if (!writeWithin(QByteArray(1, c), m_timing.commandWriteMs))
            return false;
    }
    return true;
}

// --- catching the bootloader ------------------------------------------------------------------

bool KesFirmware::catchBootloader(bool &packetBootloader)
{
    // Cleared first, so any false return leaves it false.
    packetBootloader = false;
    if (!portOpen())
        return false;
    // Kind 5 is the controller board; its catch never reports the packet bootloader.
    return m_bootKind == 5 ? catchBoardBootloader() : catchTextBootloader(packetBootloader);
}

// Reads catchReadMs windows, appending the simplified text, until one chunk itself holds a mark
// (true) or a read is empty (false). A mark already in m_rxText does not count, so the prompt must
// arrive again after the CR.
bool KesFirmware::readUntilMark(const char *marks)
{
    for (;;) {
        const QByteArray chunk = readWithin(m_timing.catchReadMs).simplified();
        if (chunk.isEmpty())
            return false;
        m_rxText.append(chunk);
        if (hasAny(chunk, marks))
            return true;
    }
}

bool KesFirmware::catchTextBootloader(bool &packetBootloader)
{
    m_rxText.clear();
    serialPort()->clearError();
    // The silent budget spans the whole catch: it is not reset by each "#", only after it runs
    // out.
    int silent = kSilentReads;
    QElapsedTimer failing;
    for (;;) {
        if (!portOpen())
            return false;
        if (cancelled()) {
            m_rxText.clear();
            clearPort();
            return false;
        }
        // keepCatching decides from the failing timer whether writes have failed for
        // catchWriteFailMs yet.
        if (!writeWithin("#", m_timing.catchWriteMs)) {
            if (!keepCatching(failing))
                return false;
            continue;
        }
        // Reset so that a later run of failed writes is timed from its own start.
        failing.invalidate();
        pause(m_timing.catchPauseMs);
        // Listen as long as the device keeps talking; a silent read sends the next "#".
        for (;;) {
            QByteArray chunk = readWithin(m_timing.catchReadMs);
            if (chunk.isEmpty()) {
                if (portLost())
                    return false;
                // After 81 silent reads the line is cleared and sent a CR, which ends any
                // half-typed line the device holds.
                if (--silent <= 0) {
                    m_rxText.clear();
                    clearPort();
                    sendText(kCr);
                    silent = kSilentReads;
                }
                break;
            }
            // NUL bytes are dropped before the text is simplified and searched.
            chunk.replace('\0', QByteArray());
            if (chunk.contains('#'))
                sendText(kCr); // the echo: end the line it started
            m_rxText.append(chunk.simplified());
            // Menu marks are tested before "$", so text holding both is taken as a text
            // bootloader.
            if (hasAny(m_rxText, kMenuMarks)) {
                // When the CR cannot be written, the next read goes on; an empty read leads back
                // to sending "#".
                if (!sendText(kCr))
                    continue;
                pause(m_timing.catchPauseMs);
                if (!readUntilMark(kMenuMarks))
                    continue;
                emit outputDebug(QString::fromLatin1(m_rxText));
                m_rxText.clear();
                // Leftover bytes are dropped so that the next command's answer is read alone.
                clearPort();
                return true;
            }
            if (m_rxText.contains(kPacketMark)) {
                if (!sendText(kCr))
                    continue;
                pause(m_timing.catchPauseMs);
                if (!readUntilMark(kPacketMark))
                    continue;
                m_rxText.clear();
                clearPort();
                packetBootloader = true;
                return true;
            }
        }
    }
}

// Catches the controller board by CRs alone, with no "#" and no silent budget.
bool KesFirmware::catchBoardBootloader()
{
    m_rxText.clear();
    serialPort()->clearError();
    QElapsedTimer failing;
    for (;;) {
        if (cancelled() || !portOpen())
            return false;
        if (!sendText(kCr)) {
            if (!keepCatching(failing))
                return false;
            continue;
        }
        failing.invalidate();
        pause(m_timing.catchPauseMs);
        for (;;) {
            const QByteArray chunk = readWithin(m_timing.catchReadMs);
            if (chunk.isEmpty()) {
                if (portLost())
                    return false;
                break; // wake it with the next CR
            }
            m_rxText.append(chunk.simplified());
            if (!hasAny(m_rxText, kMenuMarks))
                continue;
            if (!sendText(kCr))
                continue;
            pause(m_timing.catchPauseMs);
            if (!readUntilMark(kMenuMarks))
                continue;
            // A failed version query ends the catch at once; it is not retried.
            if (!sendText("V"))
                return false;
            // The board answers its version query once its self-test has passed.
            m_rxText.clear();
            for (int i = 0; i < kTextTries; ++i) {
                pause(m_timing.textPauseMs);
                m_rxText.append(readWithin(m_timing.textReadMs));
                if (m_rxText.toUpper().contains("SYSTEM O.K.")) {
                    m_rxText = m_rxText.simplified();
                    emit outputDebug(QString::fromLatin1(m_rxText));
                    return true;
                }
            }
            m_rxText = m_rxText.simplified();
            return false;
        }
    }
}

// --- load command -----------------------------------------------------------------------------

bool KesFirmware::sendLoadCommand()
{
    if (!portOpen())
        return false;
    QList<QByteArray> commands;
    QByteArray expected = "READY";
    // Kinds 0 and 5 take a bare "L", kind 1 the short word on its own line, kind 4 a bare "L"
    // answered by its echo, and every other kind "LOAD" on its own line.
    switch (m_bootKind) {
    case 0:
    case 5:
        commands = {"L"};
        break;
    case 1:
        commands = {kCr, "L", kCr};
        break;
    case 4:
        commands = {"L"};
        expected = "L"; // the echo
        break;
    default:
        commands = {kCr, "LOAD", kCr};
        break;
    }
    for (const QByteArray &command : qAsConst(commands)) {
        if (!sendText(command))
            return false;
    }
    if (waitForText(expected))
        return true;
    // Some bootloaders of the line dialect know only the short form of the command; one that
    // said ERROR has understood it and refused.
    const bool lineDialect =
        m_bootKind != 0 && m_bootKind != 1 && m_bootKind != 4 && m_bootKind != 5;
    if (!lineDialect || m_rxText.toUpper().contains("ERROR"))
        return false;
    if (!sendText("L") || !sendText(kCr))
        return false;
    return waitForText("READY");
}

// --- image transfer ---------------------------------------------------------------------------

bool KesFirmware::transferImage(const QString &path)
{
    if (!portOpen())
        return false;
    QByteArray image;
    if (!readImage(path, image))
        return false;
    return m_bootKind == 4 ? transferBlocks(image) : transferStream(image);
}

bool KesFirmware::transferStream(const QByteArray &image)
{
    m_rxText.clear();
    const qint64 size = image.size();
    // The image is followed by its sum byte, so a 300-byte image is sent as 301 bytes: two chunks
    // of 128, then 45.
    const QByteArray data = image + QByteArray(1, char(byteSum(image)));
    int offset = 0;
    qint64 chunks = 0;
    QElapsedTimer sending;
    sending.start();
    // The loop only sends whole chunks; an empty image gives one byte of data, so the loop and its
    // division never run.
    while (data.size() - offset > kChunk - 1) {
        if (cancelled())
            return false;
        if (!writeWithin(data.mid(offset, kChunk), m_timing.chunkWriteMs))
            return false;
        offset += kChunk;
        ++chunks;
        // For 300 bytes this reports 42 after the first chunk and 85 after the second, then 100
        // below.
        emit firmware_progress(int((kChunk * chunks - 1) * 100 / size));
        pause(m_timing.chunkPauseMs);
    }
    if (cancelled())
        return false;
    // An image one byte short of a whole number of chunks leaves nothing for the last write.
    if (offset < data.size() && !writeWithin(data.mid(offset), m_timing.chunkWriteMs))
        return false;
    emit firmware_progress(100);
    if (cancelled())
        return false;
    // The bootloader answers once it has the last byte, which may still be on its way: the
    // wait for its answer starts when the port has sent everything.
    if (!waitUntilSent(data.size(), sending))
        return false;
    // Up to ten pauses and reads, until the bootloader says SUCCESS.
    for (int i = 0; i < kTextTries; ++i) {
        pause(m_timing.textPauseMs);
        m_rxText.append(readWithin(m_timing.textReadMs));
        if (m_rxText.toUpper().contains("SUCCESS")) {
            m_rxText = m_rxText.simplified();
            return true;
        }
    }
    m_rxText = m_rxText.simplified();
    return false;
}

// Kind 4 takes each block of up to 128 bytes with its own sum byte, acknowledges it with "O:", and
// then must be asked for the next one with "X".
bool KesFirmware::transferBlocks(const QByteArray &image)
{
    const qint64 size = image.size();
    if (size == 0)
        return false; // nothing to acknowledge, and no share of it to report
    int offset = 0;
    for (;;) {
        if (cancelled())
            return false;
        const QByteArray block = image.mid(offset, kChunk);
        if (!writeWithin(block + char(byteSum(block)), m_timing.chunkWriteMs))
            return false;
        offset += block.size();
        // For 300 bytes: 42, 85, 100.
        emit firmware_progress(int(offset * qint64(100) / size));

        m_rxText.clear();
        for (int i = 0; i < kBlockAckTries; ++i) {
            pause(m_timing.blockAckPauseMs);
            m_rxText.append(readWithin(m_timing.blockAckReadMs));
            const QByteArray upper = m_rxText.toUpper();
            // Either answer ends the wait, but only "O:" lets the transfer go on.
            if (upper.contains("O:") || upper.contains("X:"))
                break;
        }
        m_rxText = m_rxText.simplified();
        if (!m_rxText.toUpper().contains("O:"))
            return false; // silence, or "X:" alone: the block was refused
        // The last block acknowledged ends the transfer without an "X".
        if (offset >= size)
            return true;

        if (!sendText("X"))
            return false;
        m_rxText.clear();
        bool next = false;
        for (int i = 0; i < kBlockNextTries && !next; ++i) {
            pause(m_timing.blockNextPauseMs);
            m_rxText.append(readWithin(m_timing.blockNextReadMs));
            next = m_rxText.toUpper().contains("X:");
        }
        if (!next) {
            m_rxText = m_rxText.simplified();
            return false;
        }
        pause(m_timing.blockGapMs);
    }
}

// --- start command ----------------------------------------------------------------------------

bool KesFirmware::startApplication(bool factoryReset)
{
    if (!portOpen())
        return false;
    // Kind 1 ignores whether the reset was answered. Kind 3 waits after GO only when it resets.
    // Kind 4 sends its letters without a CR. Every other kind waits after GO.
    switch (m_bootKind) {
    case 0:
        return startKind0(factoryReset);
    case 1:
        if (factoryReset) {
            if (!sendText("R") || !sendText(kCr))
                return false;
            waitForText("RESET");
        }
        return sendText("G") && sendText(kCr) && waitForText("GO");
    case 3:
        return startKind2(factoryReset, factoryReset);
    case 4:
        if (factoryReset)
            return sendText("R") && waitForText("RESET");
        return sendText("G") && waitForText("GO");
    case 5:
        return startBoard();
    default:
        return startKind2(factoryReset, true);
    }
}

// Kind 0's "Application" answer is not required. A factory reset ends with the "Reset" answer and
// sends no "G".
bool KesFirmware::startKind0(bool factoryReset)
{
    // This dialect answers in mixed case, and only the exact words count.
    if (!sendText("A"))
        return false;
    waitForExactText("Application");
    if (factoryReset)
        return sendText("R") && waitForExactText("Reset");
    return sendText("G") && waitForText("GO");
}

// Only the echo of the first "RESET" is required; the answers to the CR and "R" that follow are
// waited for but not checked. Without a "GO" answer after the CR, the short "G" is tried once.
bool KesFirmware::startKind2(bool factoryReset, bool waitAfterGo)
{
    if (factoryReset) {
        if (!sendText("RESET") || !waitForText("RESET"))
            return false;
        if (!sendText(kCr))
            return false;
        waitForText("RESET");
        if (!sendText("R") || !sendText(kCr))
            return false;
        waitForText("RESET");
    }
    if (!sendText("GO"))
        return false;
    if (waitAfterGo)
        waitForText("GO");
    if (!sendText(kCr))
        return false;
    if (waitForText("GO"))
        return true;
    return sendText("G") && sendText(kCr) && waitForText("GO");
}

// "G" is sent even when no RESET came. The result is whether RESET was seen, and the port is
// always closed after "G" is written.
bool KesFirmware::startBoard()
{
    // The board takes its reset command in one piece.
    if (!writeWithin("AT&CTRST", m_timing.resetWriteMs))
        return false;
    const bool reset = waitForText("RESET");
    if (!sendText("G"))
        return false;
    closePortQuietly();
    return reset;
}

// --- aborts -----------------------------------------------------------------------------------

void KesFirmware::abortWith(const QList<QByteArray> &commands, const QString &message)
{
    // Start whatever application the device holds before giving up.
    for (const QByteArray &command : commands)
        sendText(command);
    closePortQuietly();
    emit firmware_failed(message);
    setBootloaderMode(false);
}

void KesFirmware::abortRecovery(const QString &message)
{
    // The long start word, then the short one, for bootloaders that know only "G".
    abortWith({"GO", kCr, "G", kCr}, message);
}

void KesFirmware::abortCalibration(const QString &message)
{
    // The same, starting the code at the self-calibration address.
    abortWith({"GO 8009000", kCr, "G 8009000", kCr}, message);
}
