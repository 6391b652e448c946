/*
 * Simulates a text bootloader as a byte-driven state machine. take hands each heard byte to hear,
 * which dispatches on the state and appends to one reply that goes out kReplyDelayUs later. Window
 * waits for the wake character; Menu reads commands in the dialect of m_kind; load moves to Stream
 * or Block for the image; start, and the reset of kinds 0 and 4, move to Started. From then on
 * take returns false so the bus's packet devices get the bytes. enter puts the machine back in
 * Window.
 */
#include "support/simbootloader.h"

#include "support/simbus.h"

namespace kestest {

namespace {

// Only bytes sent at this rate, or with a line rate of 0, are heard; any other rate counts as
// garbled.
constexpr int kBootRate = 57600;
// Kind 4's block size: a 300-byte image goes as 128, 128 and 44 data bytes, each followed by its
// sum byte.
constexpr int kBlock = 128;
// Replies leave the device this long after the byte that caused them.
constexpr qint64 kReplyDelayUs = 300;

// An 8-bit sum that wraps: 0xF0 + 0x20 gives 0x10.
quint8 byteSum(const QByteArray &bytes)
{
    quint8 sum = 0;
    for (const char c : bytes)
        sum = quint8(sum + quint8(c));
    return sum;
}

QByteArray line(const char *text)
{
    return QByteArray("\r\n") + text + "\r\n";
}

} // namespace

SimTextBootloader::SimTextBootloader(int kind)
    : m_kind(kind)
{
}

void SimTextBootloader::enter()
{
    m_state = State::Window;
    m_line.clear();
    m_tail.clear();
    m_block.clear();
}

bool SimTextBootloader::take(const QByteArray &bytes, int lineBaudrate, QVector<SimChunk> &out)
{
    const bool heard = lineBaudrate == 0 || lineBaudrate == kBootRate;
    if (heard)
        m_received.append(bytes);
    // afterStart only ever reflects the call that started the application; every other call leaves
    // it empty.
    m_afterStart.clear();
    // Once started, bytes at the boot rate are still recorded, but the bus handles them.
    if (m_state == State::Started)
        return false; // the application runs and speaks packets
    // Returning true claims bytes at the wrong rate, so nothing else answers them either.
    if (!heard)
        return true; // garbled at this rate
    QByteArray reply;
    for (int i = 0; i < bytes.size(); ++i) {
        hear(bytes.at(i), reply);
        if (m_state == State::Started) {
            // Bytes after the starting command in the same buffer are saved for the packet side
            // instead of being read as menu input.
            m_afterStart = bytes.mid(i + 1);
            break;
        }
    }
    // A silent bootloader still changes state; only the reply is dropped.
    if (!reply.isEmpty() && !m_silent)
        out.append({reply, kReplyDelayUs});
    return true;
}

QByteArray SimTextBootloader::prompt() const
{
    return QByteArray("\r\n") + m_prompt;
}

QByteArray SimTextBootloader::greeting() const
{
    if (m_kind == 5)
        return line("NIVERO BOOT V2") + "[L]oad [G]o [V]ersion\r\n*";
    QByteArray text;
    if (m_echoHash)
        text += '#';
    text += "\r\n";
    // Zero bytes around the greeting's name, for readers that must skip them.
    if (m_zeroBytes)
        text += QByteArray("\0\0", 2);
    text += "KESTRIX BOOT K";
    text += char('0' + m_kind);
    if (m_zeroBytes)
        text += QByteArray("\0", 1);
    return text + prompt();
}

void SimTextBootloader::hear(char c, QByteArray &reply)
{
    switch (m_state) {
    case State::Window:
        // Kind 5 wakes on CR and the other kinds on '#'; any other byte in the window is ignored.
        if ((m_kind == 5 && c == '\r') || (m_kind != 5 && c == '#')) {
            reply += greeting();
            m_state = State::Menu;
        }
        return;
    case State::Menu:
        hearInMenu(c, reply);
        return;
    case State::Stream:
        hearStream(c, reply);
        return;
    case State::Block:
        hearBlock(c, reply);
        return;
    case State::BlockNext:
        // After an acknowledged block only 'X' matters; it is answered "X:" and opens the next
        // block.
        if (c == 'X') {
            reply += line("X:");
            m_state = State::Block;
        }
        return;
    case State::Started:
        return;
    }
}

void SimTextBootloader::hearInMenu(char c, QByteArray &reply)
{
    if (c == '#')
        return; // late wake-up characters
    // Kinds 1 to 3 collect a line until CR; the other kinds act on each character.
    const bool lineDialect = m_kind >= 1 && m_kind <= 3;
    if (lineDialect) {
        if (c == '\r') {
            const QByteArray typed = m_line.trimmed();
            m_line.clear();
            runLine(typed, reply);
        } else {
            m_line += c;
            if (m_kind != 1)
                reply += c; // the line dialects 2 and 3 echo what is typed
        }
        return;
    }
    if (m_kind == 5) {
        // Keeps the last 8 characters, so the 8-character reset command is found whatever came
        // before it.
        m_tail = (m_tail + c).right(8);
        if (m_tail == "AT&CTRST") {
            reset(reply, "RESET");
            return;
        }
    }
    switch (c) {
    case '\r':
        // Kind 5 repeats its whole menu on CR; the other kinds show only the prompt again.
        reply += m_kind == 5 ? greeting() : prompt();
        return;
    case 'L':
        load(reply, true);
        return;
    case 'G':
        start(reply);
        return;
    case 'A':
        if (m_kind == 0)
            reply += m_upperWords ? "APPLICATION" : "Application";
        return;
    case 'R':
        // Kind 5 ignores "R" and resets only through its longer command.
        if (m_kind != 5)
            reset(reply, m_kind == 0 && !m_upperWords ? "Reset" : "RESET");
        return;
    case 'V':
        if (m_kind == 5)
            reply += line("KESTRIX NIVERO V2") +
                     (m_systemOk ? line("SYSTEM O.K.") : line("SYSTEM CHECK"));
        return;
    default:
        return;
    }
}

void SimTextBootloader::runLine(const QByteArray &typed, QByteArray &reply)
{
    // The calibration firmware's load and go carry an argument; the word decides.
    const QByteArray word = typed.split(' ').value(0).toUpper();
    // Only the first word counts and case is ignored: "load 4096" and "LOAD" both load. An empty
    // line brings the prompt back.
    if (word.isEmpty())
        reply += prompt();
    else if (word == "LOAD" || word == "L")
        load(reply, word == "L");
    else if (word == "GO" || word == "G")
        start(reply);
    else if (word == "RESET" || word == "R")
        reset(reply, "RESET");
    else
        reply += line("?");
}

void SimTextBootloader::load(QByteArray &reply, bool shortForm)
{
    // Silent and Error leave the state in Menu, so no image is taken.
    if (m_loadAnswer == Answer::Silent)
        return;
    if (m_loadAnswer == Answer::Error) {
        reply += line("ERROR");
        return;
    }
    // ShortFormOnly turns down "LOAD" but takes "L".
    if (m_loadAnswer == Answer::ShortFormOnly && !shortForm) {
        reply += line("?");
        return;
    }
    reply += m_kind == 4 ? QByteArray("L") : line("READY");
    m_image.clear();
    m_block.clear();
    m_blockSizes.clear();
    m_imageAccepted = false;
    m_state = m_kind == 4 ? State::Block : State::Stream;
}

void SimTextBootloader::start(QByteArray &reply)
{
    if (m_kind != 5)
        reply += line("GO");
    m_state = State::Started;
}

void SimTextBootloader::reset(QByteArray &reply, const QByteArray &word)
{
    ++m_resets;
    // With the reset answer off, the reset is still counted and still acts, but says nothing.
    if (m_resetAnswer)
        reply += m_kind == 0 ? word : line(word.constData());
    // The single-character dialects restart the device on a reset. Nothing wakes the bootloader
    // in the boot window that follows, so the application starts; the line dialects and the
    // board stay in the menu until "GO" or "G".
    if (m_kind == 0 || m_kind == 4)
        m_state = State::Started;
}

void SimTextBootloader::hearStream(char c, QByteArray &reply)
{
    m_block += c;
    // With an image size of 300, the stream ends at byte 301, the sum byte. While the size is
    // unset (negative), bytes are buffered and nothing completes.
    if (m_imageSize < 0 || m_block.size() < m_imageSize + 1)
        return;
    m_image = m_block.left(m_imageSize);
    const bool sumRight = quint8(m_block.at(m_imageSize)) == byteSum(m_image);
    m_block.clear();
    m_state = State::Menu;
    // The image counts as accepted only with a right sum and an Accept answer, although the bytes
    // are stored either way.
    m_imageAccepted = sumRight && m_transferAnswer == Answer::Accept;
    switch (m_transferAnswer) {
    case Answer::Accept:
        reply += line(sumRight ? "SUCCESS" : "ERROR");
        break;
    case Answer::Fail:
        reply += line("FAIL");
        break;
    case Answer::Silent:
        break;
    // Error and ShortFormOnly both end the stream with "ERROR".
    default:
        reply += line("ERROR");
        break;
    }
}

void SimTextBootloader::hearBlock(char c, QByteArray &reply)
{
    m_block += c;
    const int left = m_imageSize - m_image.size();
    // Each block expects its data plus one sum byte: with 44 image bytes left, that is 45 bytes.
    const int expected = (left < kBlock ? left : kBlock) + 1;
    if (m_imageSize < 0 || m_block.size() < expected)
        return;
    const QByteArray data = m_block.left(expected - 1);
    const bool sumRight = quint8(m_block.at(expected - 1)) == byteSum(data);
    // Rejected blocks are counted too, so setRejectedBlock's index counts every block received
    // since the load.
    const int index = m_blockSizes.size();
    m_blockSizes.append(m_block.size());
    m_block.clear();
    // A silent transfer drops back to the menu after the first block and answers nothing.
    if (m_transferAnswer == Answer::Silent) {
        m_state = State::Menu;
        return;
    }
    // A rejected block is not added to the image, and the machine returns to Menu instead of
    // waiting for 'X'.
    if (!sumRight || index == m_rejectedBlock) {
        reply += line("X:");
        m_state = State::Menu;
        return;
    }
    m_image += data;
    reply += line("O:");
    // The last block completes the image and returns to the menu; otherwise the machine waits for
    // 'X'.
    if (m_image.size() >= m_imageSize) {
        m_imageAccepted = true;
        m_state = State::Menu;
    } else {
        m_state = State::BlockNext;
    }
}

} // namespace kestest
