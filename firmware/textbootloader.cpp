#include "firmware/textbootloader.h"

#include "comm/workerthread.h"
#include "devmodel/constants.h"
#include "firmware/kesfirmware.h"

#include <QElapsedTimer>
#include <QSerialPort>

#include <algorithm>

namespace {

const QByteArray kCr("\r");
// A text bootloader's menu ends in one of these; "$" is the packet bootloader's prompt.
constexpr const char *kMenuMarks = "*^-";
constexpr const char *kPacketMark = "$";
// Silent reads while catching before the line is cleared and woken with a CR.
constexpr int kSilentReads = 81;
constexpr int kChunk = 128;
constexpr int kBlockAckTries = 20;
constexpr int kBlockNextTries = 10;
constexpr int kTextTries = 10;

bool hasAny(const QByteArray &text, const char *marks)
{
    for (const char *m = marks; *m; ++m) {
        if (text.contains(*m))
            return true;
    }
    return false;
}

quint8 byteSum(const QByteArray &bytes)
{
    quint8 sum = 0;
    for (const char c : bytes)
        sum = quint8(sum + quint8(c));
    return sum;
}

} // namespace

TextBootloader::TextBootloader(KesFirmware &engine)
    : m_engine(engine)
    , m_timing(engine.m_timing)
    , m_rxText(engine.m_rxText)
{
}

bool TextBootloader::sendText(const QByteArray &text)
{
    // One character at a time: the bootloaders read their commands character by character.
    for (const char c : text) {
        m_engine.pause(m_timing.commandPauseMs);
        if (!m_engine.writeWithin(QByteArray(1, c), m_timing.commandWriteMs))
            return false;
    }
    return true;
}

// --- catching the bootloader ------------------------------------------------------------------

bool TextBootloader::catchBootloader(bool &packetBootloader)
{
    packetBootloader = false;
    if (!m_engine.portOpen())
        return false;
    return m_engine.bootKind() == 5 ? catchBoardBootloader()
                                    : catchTextBootloader(packetBootloader);
}

bool TextBootloader::keepCatching(QElapsedTimer &failing)
{
    // A port in error stays in error; one that only times out may be slow for a while, but the
    // user must not watch the power warning for ever.
    if (m_engine.portLost())
        return false;
    if (!failing.isValid())
        failing.start();
    else if (failing.elapsed() >= m_timing.catchWriteFailMs)
        return false;
    m_engine.pause(m_timing.catchPauseMs);
    return true;
}

bool TextBootloader::readUntilMark(const char *marks)
{
    for (;;) {
        const QByteArray chunk = m_engine.readWithin(m_timing.catchReadMs).simplified();
        if (chunk.isEmpty())
            return false;
        m_rxText.append(chunk);
        if (hasAny(chunk, marks))
            return true;
    }
}

bool TextBootloader::catchTextBootloader(bool &packetBootloader)
{
    m_rxText.clear();
    m_engine.serialPort()->clearError();
    int silent = kSilentReads;
    QElapsedTimer failing;
    for (;;) {
        if (!m_engine.portOpen())
            return false;
        if (m_engine.cancelled()) {
            m_rxText.clear();
            m_engine.clearPort();
            return false;
        }
        if (!m_engine.writeWithin("#", m_timing.catchWriteMs)) {
            if (!keepCatching(failing))
                return false;
            continue;
        }
        failing.invalidate();
        m_engine.pause(m_timing.catchPauseMs);
        // Listen as long as the device keeps talking; a silent read sends the next "#".
        for (;;) {
            QByteArray chunk = m_engine.readWithin(m_timing.catchReadMs);
            if (chunk.isEmpty()) {
                if (m_engine.portLost())
                    return false;
                if (--silent <= 0) {
                    m_rxText.clear();
                    m_engine.clearPort();
                    sendText(kCr);
                    silent = kSilentReads;
                }
                break;
            }
            chunk.replace('\0', QByteArray());
            if (chunk.contains('#'))
                sendText(kCr); // the echo: end the line it started
            m_rxText.append(chunk.simplified());
            if (hasAny(m_rxText, kMenuMarks)) {
                if (!sendText(kCr))
                    continue;
                m_engine.pause(m_timing.catchPauseMs);
                if (!readUntilMark(kMenuMarks))
                    continue;
                emit m_engine.outputDebug(QString::fromLatin1(m_rxText));
                m_rxText.clear();
                m_engine.clearPort();
                return true;
            }
            if (m_rxText.contains(kPacketMark)) {
                if (!sendText(kCr))
                    continue;
                m_engine.pause(m_timing.catchPauseMs);
                if (!readUntilMark(kPacketMark))
                    continue;
                m_rxText.clear();
                m_engine.clearPort();
                packetBootloader = true;
                return true;
            }
        }
    }
}

bool TextBootloader::catchBoardBootloader()
{
    m_rxText.clear();
    m_engine.serialPort()->clearError();
    QElapsedTimer failing;
    for (;;) {
        if (m_engine.cancelled() || !m_engine.portOpen())
            return false;
        if (!sendText(kCr)) {
            if (!keepCatching(failing))
                return false;
            continue;
        }
        failing.invalidate();
        m_engine.pause(m_timing.catchPauseMs);
        for (;;) {
            const QByteArray chunk = m_engine.readWithin(m_timing.catchReadMs);
            if (chunk.isEmpty()) {
                if (m_engine.portLost())
                    return false;
                break; // wake it with the next CR
            }
            m_rxText.append(chunk.simplified());
            if (!hasAny(m_rxText, kMenuMarks))
                continue;
            if (!sendText(kCr))
                continue;
            m_engine.pause(m_timing.catchPauseMs);
            if (!readUntilMark(kMenuMarks))
                continue;
            if (!sendText("V"))
                return false;
            // The board answers its version query once its self-test has passed.
            m_rxText.clear();
            for (int i = 0; i < kTextTries; ++i) {
                m_engine.pause(m_timing.textPauseMs);
                m_rxText.append(m_engine.readWithin(m_timing.textReadMs));
                if (m_rxText.toUpper().contains("SYSTEM O.K.")) {
                    m_rxText = m_rxText.simplified();
                    emit m_engine.outputDebug(QString::fromLatin1(m_rxText));
                    return true;
                }
            }
            m_rxText = m_rxText.simplified();
            return false;
        }
    }
}

// --- load command -----------------------------------------------------------------------------

bool TextBootloader::sendLoadCommand()
{
    if (!m_engine.portOpen())
        return false;
    QList<QByteArray> commands;
    QByteArray expected = "READY";
    switch (m_engine.bootKind()) {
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
    if (m_engine.waitForText(expected))
        return true;
    // Some bootloaders of the line dialect know only the short form of the command; one that
    // said ERROR has understood it and refused.
    const int kind = m_engine.bootKind();
    const bool lineDialect = kind != 0 && kind != 1 && kind != 4 && kind != 5;
    if (!lineDialect || m_rxText.toUpper().contains("ERROR"))
        return false;
    if (!sendText("L") || !sendText(kCr))
        return false;
    return m_engine.waitForText("READY");
}

// --- image transfer ---------------------------------------------------------------------------

bool TextBootloader::transferImage(const QString &path)
{
    if (!m_engine.portOpen())
        return false;
    QByteArray image;
    if (!m_engine.readImage(path, image))
        return false;
    return m_engine.bootKind() == 4 ? transferBlocks(image) : transferStream(image);
}

bool TextBootloader::transferStream(const QByteArray &image)
{
    m_rxText.clear();
    const qint64 size = image.size();
    const QByteArray data = image + QByteArray(1, char(byteSum(image)));
    int offset = 0;
    qint64 chunks = 0;
    QElapsedTimer sending;
    sending.start();
    while (data.size() - offset > kChunk - 1) {
        if (m_engine.cancelled())
            return false;
        if (!m_engine.writeWithin(data.mid(offset, kChunk), m_timing.chunkWriteMs))
            return false;
        offset += kChunk;
        ++chunks;
        emit m_engine.firmware_progress(int((kChunk * chunks - 1) * 100 / size));
        m_engine.pause(m_timing.chunkPauseMs);
    }
    if (m_engine.cancelled())
        return false;
    // An image one byte short of a whole number of chunks leaves nothing for the last write.
    if (offset < data.size() && !m_engine.writeWithin(data.mid(offset), m_timing.chunkWriteMs))
        return false;
    emit m_engine.firmware_progress(100);
    if (m_engine.cancelled())
        return false;
    // The bootloader answers once it has the last byte, which may still be on its way: the
    // wait for its answer starts when the port has sent everything.
    if (!waitUntilSent(data.size(), sending))
        return false;
    for (int i = 0; i < kTextTries; ++i) {
        m_engine.pause(m_timing.textPauseMs);
        m_rxText.append(m_engine.readWithin(m_timing.textReadMs));
        if (m_rxText.toUpper().contains("SUCCESS")) {
            m_rxText = m_rxText.simplified();
            return true;
        }
    }
    m_rxText = m_rxText.simplified();
    return false;
}

bool TextBootloader::waitUntilSent(qint64 bytes, const QElapsedTimer &sending)
{
    // The port's own buffer goes out as the line takes it, each part within a chunk's time.
    QSerialPort *port = m_engine.serialPort();
    while (port->bytesToWrite() > 0) {
        if (!port->waitForBytesWritten(m_timing.chunkWriteMs))
            return false;
    }
    // The system and the adapter may still hold kilobytes, and the device answers only once it
    // has them all: ten bits a byte at the port's rate.
    const qint64 rate = port->baudRate() > 0 ? port->baudRate() : kes::hostBaudRate;
    const qint64 lineMs = (bytes * 10 * 1000 + rate - 1) / rate;
    while (sending.elapsed() < lineMs) {
        // A stopping thread's pauses end at once.
        if (kes::workerStopRequested())
            return false;
        m_engine.pause(int(std::min<qint64>(lineMs - sending.elapsed(), 50)));
    }
    return true;
}

bool TextBootloader::transferBlocks(const QByteArray &image)
{
    const qint64 size = image.size();
    if (size == 0)
        return false; // nothing to acknowledge, and no share of it to report
    int offset = 0;
    for (;;) {
        if (m_engine.cancelled())
            return false;
        const QByteArray block = image.mid(offset, kChunk);
        if (!m_engine.writeWithin(block + char(byteSum(block)), m_timing.chunkWriteMs))
            return false;
        offset += block.size();
        emit m_engine.firmware_progress(int(offset * qint64(100) / size));

        m_rxText.clear();
        for (int i = 0; i < kBlockAckTries; ++i) {
            m_engine.pause(m_timing.blockAckPauseMs);
            m_rxText.append(m_engine.readWithin(m_timing.blockAckReadMs));
            const QByteArray upper = m_rxText.toUpper();
            if (upper.contains("O:") || upper.contains("X:"))
                break;
        }
        m_rxText = m_rxText.simplified();
        if (!m_rxText.toUpper().contains("O:"))
            return false; // silence, or "X:" alone: the block was refused
        if (offset >= size)
            return true;

        if (!sendText("X"))
            return false;
        m_rxText.clear();
        bool next = false;
        for (int i = 0; i < kBlockNextTries && !next; ++i) {
            m_engine.pause(m_timing.blockNextPauseMs);
            m_rxText.append(m_engine.readWithin(m_timing.blockNextReadMs));
            next = m_rxText.toUpper().contains("X:");
        }
        if (!next) {
            m_rxText = m_rxText.simplified();
            return false;
        }
        m_engine.pause(m_timing.blockGapMs);
    }
}

// --- start command ----------------------------------------------------------------------------

bool TextBootloader::startApplication(bool factoryReset)
{
    if (!m_engine.portOpen())
        return false;
    switch (m_engine.bootKind()) {
    case 0:
        return startKind0(factoryReset);
    case 1:
        if (factoryReset) {
            if (!sendText("R") || !sendText(kCr))
                return false;
            m_engine.waitForText("RESET");
        }
        return sendText("G") && sendText(kCr) && m_engine.waitForText("GO");
    case 3:
        return startKind2(factoryReset, factoryReset);
    case 4:
        if (factoryReset)
            return sendText("R") && m_engine.waitForText("RESET");
        return sendText("G") && m_engine.waitForText("GO");
    case 5:
        return startBoard();
    default:
        return startKind2(factoryReset, true);
    }
}

bool TextBootloader::startKind0(bool factoryReset)
{
    // This dialect answers in mixed case, and only the exact words count.
    if (!sendText("A"))
        return false;
    m_engine.waitForExactText("Application");
    if (factoryReset)
        return sendText("R") && m_engine.waitForExactText("Reset");
    return sendText("G") && m_engine.waitForText("GO");
}

bool TextBootloader::startKind2(bool factoryReset, bool waitAfterGo)
{
    if (factoryReset) {
        if (!sendText("RESET") || !m_engine.waitForText("RESET"))
            return false;
        if (!sendText(kCr))
            return false;
        m_engine.waitForText("RESET");
        if (!sendText("R") || !sendText(kCr))
            return false;
        m_engine.waitForText("RESET");
    }
    if (!sendText("GO"))
        return false;
    if (waitAfterGo)
        m_engine.waitForText("GO");
    if (!sendText(kCr))
        return false;
    if (m_engine.waitForText("GO"))
        return true;
    return sendText("G") && sendText(kCr) && m_engine.waitForText("GO");
}

bool TextBootloader::startBoard()
{
    // The board takes its reset command in one piece.
    if (!m_engine.writeWithin("AT&CTRST", m_timing.resetWriteMs))
        return false;
    const bool reset = m_engine.waitForText("RESET");
    if (!sendText("G"))
        return false;
    m_engine.closePortQuietly();
    return reset;
}

// --- aborts -----------------------------------------------------------------------------------

void TextBootloader::abortWith(const QList<QByteArray> &commands, const QString &message)
{
    // Start whatever application the device holds before giving up.
    for (const QByteArray &command : commands)
        sendText(command);
    m_engine.closePortQuietly();
    emit m_engine.firmware_failed(message);
    m_engine.setBootloaderMode(false);
}

void TextBootloader::abortRecovery(const QString &message)
{
    abortWith({"GO", kCr, "G", kCr}, message);
}

void TextBootloader::abortCalibration(const QString &message)
{
    abortWith({"GO 8009000", kCr, "G 8009000", kCr}, message);
}
