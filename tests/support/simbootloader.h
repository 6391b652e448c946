#pragma once

#include "support/simlinelistener.h"

#include <QByteArray>
#include <QList>

namespace kestest {

// A device sitting in its text bootloader, at byte level, in one of the six dialects (kinds
// 0 to 5). Attached to a SimBus as its line listener, it records every byte the host sends at
// 57600 bps; until the application is started it answers them itself, after that it leaves
// them to the packet devices of the bus.
//
// Dialects, as the device sees them:
// - kinds 0 to 4 greet a "#" with a line ending in their prompt ("*", "^", "-"; "$" for the
//   packet bootloader) and show the prompt again for a CR; kind 5 (the controller board) shows
//   a menu for every CR and answers "V" with its self-test ("SYSTEM O.K.");
// - kinds 0, 4 and 5 act on single characters, kinds 1 to 3 on CR-ended lines (2 and 3 echo
//   what is typed);
// - load "L" (kinds 0, 1, 4, 5) or "LOAD" (kinds 2, 3; "L" too) answers "READY" (kind 4 echoes
//   "L") and takes the image: kind 4 in acknowledged blocks of up to 128 bytes plus their sum
//   byte ("O:", then "X" → "X:"), the others as one stream plus one sum byte ("SUCCESS");
// - start "G"/"GO" answers "GO" (kind 0 first "A" → "Application"); reset "R"/"RESET" answers
//   "RESET" (kind 0 "Reset"); kind 5 takes "AT&CTRST" → "RESET", then "G";
// - in the single-character dialects of kinds 0 and 4 the reset also restarts the device, and
//   with no "#" in its boot window the application starts: for them it takes the place of "G".
// The image size must be set (setImageSize) before a transfer: the line carries no length.
class SimTextBootloader : public SimLineListener
{
public:
    enum class Answer { Accept, Error, Fail, Silent, ShortFormOnly };

    explicit SimTextBootloader(int kind);

    // personality
    int kind() const { return m_kind; }
    void setPrompt(char prompt) { m_prompt = prompt; }     // '*' (default), '^', '-' or '$'
    void setEchoHash(bool on) { m_echoHash = on; }         // greets with the "#" it heard
    void setZeroBytes(bool on) { m_zeroBytes = on; }       // zero bytes inside the greeting
    void setSilent(bool on) { m_silent = on; }             // hears everything, answers nothing
    void setSystemOk(bool on) { m_systemOk = on; }         // kind 5's self-test passes
    void setUpperCaseWords(bool on) { m_upperWords = on; } // kind 0 says "APPLICATION"/"RESET"
    void setLoadAnswer(Answer answer) { m_loadAnswer = answer; } // ShortFormOnly: kinds 2, 3
    void setTransferAnswer(Answer answer) { m_transferAnswer = answer; }
    void setRejectedBlock(int index) { m_rejectedBlock = index; } // answered "X:"
    void setResetAnswer(bool on) { m_resetAnswer = on; }
    void setImageSize(int bytes) { m_imageSize = bytes; }
    // Back to the boot window (a power cycle or a restart into the bootloader).
    void enter();

    // what happened
    QByteArray received() const { return m_received; } // every byte heard, in order
    void clearReceived() { m_received.clear(); }
    QByteArray image() const { return m_image; }           // image bytes, sum bytes taken off
    QList<int> blockSizes() const { return m_blockSizes; } // kind 4: bytes per block, sum incl.
    bool imageAccepted() const { return m_imageAccepted; }
    bool applicationStarted() const { return m_state == State::Started; }
    // what came after the command that started the application, in the same bytes
    QByteArray afterStart() const { return m_afterStart; }
    int resets() const { return m_resets; }

    bool take(const QByteArray &bytes, int lineBaudrate, QVector<SimChunk> &out) override;

private:
    enum class State { Window, Menu, Stream, Block, BlockNext, Started };
    void hear(char c, QByteArray &reply);
    void hearInMenu(char c, QByteArray &reply);
    void runLine(const QByteArray &line, QByteArray &reply);
    void load(QByteArray &reply, bool shortForm);
    void start(QByteArray &reply);
    void reset(QByteArray &reply, const QByteArray &word);
    void hearStream(char c, QByteArray &reply);
    void hearBlock(char c, QByteArray &reply);
    QByteArray greeting() const;
    QByteArray prompt() const;

    int m_kind;
    State m_state = State::Window;
    char m_prompt = '*';
    bool m_echoHash = false;
    bool m_zeroBytes = false;
    bool m_silent = false;
    bool m_systemOk = true;
    bool m_upperWords = false;
    bool m_resetAnswer = true;
    Answer m_loadAnswer = Answer::Accept;
    Answer m_transferAnswer = Answer::Accept;
    int m_rejectedBlock = -1;
    int m_imageSize = -1;

    QByteArray m_received;
    QByteArray m_afterStart;
    QByteArray m_line; // kinds 1 to 3: the line typed so far
    QByteArray m_tail; // kind 5: the last characters, for its reset command
    QByteArray m_image;
    QByteArray m_block; // the block or stream being received, sum bytes included
    QList<int> m_blockSizes;
    bool m_imageAccepted = false;
    int m_resets = 0;
};

} // namespace kestest
