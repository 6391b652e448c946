#pragma once

#include "support/simbootloader.h"
#include "support/simlinelistener.h"

#include <QByteArray>
#include <QHash>
#include <QStringList>

#include <memory>

namespace kestest {

class SimBus;
class SimDevice;

// A device whose firmware can be replaced over the line: its application is a SimDevice on the
// bus, and it sits in front of the bus as the line listener.
//
// - The application restarts into its boot window on request: protocol 2.0 reboot (0x08),
//   protocol 1.0 restart (0x07), or, for the controller board, 4 written at address 21.
// - In the boot window the first byte decides: the wake-up character at 57600 bps ("#", CR for
//   the board, kind 5) catches the bootloader; anything else means the window has passed, and
//   the application runs and takes the byte.
// - The text bootloader (SimTextBootloader of the kind) takes the image and starts the
//   application on its start command, or for kinds 0 and 4 on its reset; with the packet
//   prompt ("$") the device instead takes packets to ID 254 until the restart packet (0xF8).
// - After a complete image the application reports the new firmware version, also after a
//   factory reset. A protocol 1.0 application starts at its default rate (the Initial value of
//   its baud item), keeping its ID; so does every protocol 1.0 restart.
// - A device whose "Protocol Type" is 10 answers Modbus RTU on the bus instead of packets.
//   Switching the protocol keeps the device's bus rate.
//
// The transaction log lists what the device and the controller board took, one line each:
// "<line rate> <what>", e.g. "1000000 1.0 write 24=0", "57600 2.0 reboot", "57600 catch",
// "57600 text image 300 ok", "57600 text reset", "57600 text start" (the application starts),
// "57600 boot block 18 0 128", "57600 modbus write 6=0".
class SimFirmwareDevice : public SimLineListener
{
public:
    SimFirmwareDevice(SimBus *bus, SimDevice *device, int kind);
    ~SimFirmwareDevice() override;

    // personality
    SimTextBootloader &textBootloader() { return *m_text; }
    void setPacketBootloader(bool on) { m_packet = on; }
    void setNewFirmwareVersion(int version) { m_newVersion = version; }
    // The parameter bytes after the error byte in the reply to the packet transfer start.
    void setStartReply(const QByteArray &bytes);
    // Power off and on: the boot window opens.
    void powerCycle();
    // The user switches the device off and on while the host calls its bootloader: the boot
    // window opens at the first wake-up character heard.
    void setPowerCycleAtWake(bool on) { m_cycleAtWake = on; }
    // The device takes the request described as in the log without its rate (e.g.
    // "2.0 write 8=1", "modbus write 6=512"), but its answer is lost: count times, after the
    // first skip such requests were answered.
    void loseAnswers(const QString &request, int count, int skip = 0);

    // what happened
    QStringList log();
    void clearLog();
    bool inBootWindow() const { return m_state == State::Window; }
    bool inBootloader() const { return m_state == State::Text || m_state == State::Packet; }
    int installedVersion() const { return m_installed; }

    bool take(const QByteArray &bytes, int lineBaudrate, QVector<SimChunk> &out) override;
    QByteArray unheard() override;

private:
    enum class State { Application, Window, Text, PacketPrompt, Packet };
    void flush();
    void logPacket(int id, const QByteArray &raw, int rate);
    void applicationStarts(bool imageOk);
    void enterWindow();
    // Leaves the bytes to the bus, losing the answers the rules ask for.
    bool passToBus(const QByteArray &bytes);
    bool answerLost(const QString &request);

    SimBus *m_bus;
    SimDevice *m_device;
    int m_kind;
    std::unique_ptr<SimTextBootloader> m_text;
    State m_state = State::Application;
    bool m_packet = false;
    bool m_cycleAtWake = false;
    struct LostAnswers
    {
        QString request;
        int count = 0;
        int skip = 0;
    };
    QVector<LostAnswers> m_lost;
    QByteArray m_shadow; // the bus's framing of the same bytes, to find the requests
    int m_newVersion = -1;
    int m_installed = -1;
    int m_lastRate = 0;
    int m_lastProtocol = 0;
    int m_savedBaudCode = -1;       // the application's rate code while the packet bootloader runs
    QHash<SimDevice *, int> m_seen; // packets of each device already in the log
    QStringList m_log;
    QByteArray m_unheard; // what followed the text bootloader's start command
};

} // namespace kestest
