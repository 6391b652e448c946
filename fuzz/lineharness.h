#pragma once

// The bodies of the fuzz targets of the transports that read a real line: the Modbus RTU client
// and the port's Modbus frame monitor on a pseudo-terminal, the Ethernet bridge's TCP stream on
// 127.0.0.1, and the text bootloader's replies on a pseudo-terminal. The program's side is the
// real class on a real line; the far end answers every burst the program writes with the
// input's next piece (the first byte of a piece tells its length), as a device would. The
// transports and lines are made once and kept for the run.
#include "comm/kesmodbus.h"
#include "comm/kesport.h"
#include "comm/kesprotocol1.h"
#include "comm/kesprotocol2.h"
#include "comm/kestcpclient.h"
#include "devmodel/constants.h"
#include "firmware/kesfirmware.h"

#include <QCoreApplication>
#include <QFile>
#include <QSerialPort>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <thread>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace linefuzz {

inline void application()
{
    static QCoreApplication *app = [] {
        static int argc = 1;
        static char name[] = "fuzz_line";
        static char *argv[] = {name, nullptr};
        return new QCoreApplication(argc, argv);
    }();
    Q_UNUSED(app)
}

// The far end of a line: a thread that answers each burst read from fd with the next piece of
// the current input. With listening set, fd is a listening TCP socket whose connections are
// answered the same way, one at a time.
class FarEnd
{
public:
    FarEnd(int fd, bool listening)
        : m_fd(fd)
        , m_listening(listening)
        , m_thread([this] { run(); })
    {
    }
    ~FarEnd()
    {
        m_stop.store(true);
        m_thread.join();
    }
    // whenSilent runs in the far end's thread when the program writes after the input is used
    // up: a device that no longer answers, on which a user would give up
    void setInput(const uint8_t *data, size_t size, std::function<void()> whenSilent = {})
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_input.assign(data, data + size);
        m_pos = 0;
        m_whenSilent = std::move(whenSilent);
        m_silent.store(false);
    }
    // The program wrote after the input was used up, and got no answer.
    bool silent() const { return m_silent.load(); }

private:
    std::vector<uint8_t> nextPiece()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_pos >= m_input.size()) {
            m_silent.store(true);
            if (m_whenSilent)
                m_whenSilent();
            return {};
        }
        const size_t length = std::min(m_input.size() - m_pos, size_t(1 + m_input[m_pos] % 64));
        std::vector<uint8_t> piece(m_input.begin() + long(m_pos),
                                   m_input.begin() + long(m_pos + length));
        m_pos += length;
        return piece;
    }
    void answer(int fd)
    {
        char buffer[4096];
        if (::read(fd, buffer, sizeof buffer) <= 0)
            return;
        const std::vector<uint8_t> piece = nextPiece();
        if (!piece.empty() && ::write(fd, piece.data(), piece.size()) < 0)
            return;
    }
    void run()
    {
        int peer = m_listening ? -1 : m_fd;
        while (!m_stop.load()) {
            pollfd fds[2] = {{m_fd, POLLIN, 0}, {peer, POLLIN, 0}};
            const int count = m_listening ? 2 : 1;
            if (::poll(m_listening ? fds : &fds[0], nfds_t(count), 50) <= 0)
                continue;
            if (m_listening && (fds[0].revents & POLLIN)) {
                if (peer >= 0)
                    ::close(peer);
                peer = ::accept(m_fd, nullptr, nullptr);
                continue;
            }
            pollfd &line = m_listening ? fds[1] : fds[0];
            if (line.revents & (POLLHUP | POLLERR)) {
                if (m_listening) {
                    ::close(peer);
                    peer = -1;
                } else {
                    // A pseudo-terminal whose program side is closed (between two inputs of
                    // the text bootloader) reports a hang-up at every poll: wait for the
                    // next open rather than spin.
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
                continue;
            }
            if (line.revents & POLLIN)
                answer(line.fd);
        }
        if (m_listening && peer >= 0)
            ::close(peer);
    }

    int m_fd;
    bool m_listening;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_silent{false};
    std::mutex m_mutex;
    std::vector<uint8_t> m_input;
    size_t m_pos = 0;
    std::function<void()> m_whenSilent;
    std::thread m_thread;
};

// A pseudo-terminal whose far end answers.
struct Pty
{
    Pty()
    {
        master = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0)
            abort();
        name = QString::fromLocal8Bit(::ptsname(master));
        farEnd = new FarEnd(master, false);
    }
    int master = -1;
    QString name;
    FarEnd *farEnd = nullptr;
};

// A TCP listener on 127.0.0.1 whose connections are answered.
struct Bridge
{
    Bridge()
    {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr *>(&address), length) != 0 ||
            ::listen(fd, 4) != 0 ||
            ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length) != 0)
            abort();
        port = ntohs(address.sin_port);
        farEnd = new FarEnd(fd, true);
    }
    quint16 port = 0;
    FarEnd *farEnd = nullptr;
};

} // namespace linefuzz

// Modbus RTU: the client's reads and writes against any reply (first byte even), or the port's
// frame monitor on any stream of bytes between requests (odd).
inline int fuzzModbus(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    linefuzz::application();
    // each transport on a line of its own: a serial port is opened by one owner at a time
    static linefuzz::Pty *monitorLine = new linefuzz::Pty;
    static linefuzz::Pty *clientLine = new linefuzz::Pty;
    if (data[0] & 1) {
        linefuzz::Pty *line = monitorLine;
        static KesPort *port = [line] {
            auto *p = new KesPort;
            p->setProtocolVersion(kes::Protocol::Modbus);
            if (!p->open(line->name, 57600))
                abort();
            return p;
        }();
        QObject context;
        QObject::connect(port, &KesComm::outputPacket, &context,
                         [](const KesProtocol::PacketItem &item) {
                             if (item.packet.size() < 5 || item.packet.size() > 260)
                                 abort();
                         });
        line->farEnd->setInput(nullptr, 0);
        // The monitor reads what arrives unasked: the input goes out at once, in its pieces.
        for (size_t pos = 1; pos < size;) {
            const size_t length = std::min(size - pos, size_t(1 + data[pos] % 64));
            if (::write(line->master, data + pos, length) < 0)
                abort();
            pos += length;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return 0;
    }
    linefuzz::Pty *line = clientLine;
    static KesModbus *modbus = [line] {
        auto *m = new KesModbus;
        // The far end answers each request at once or not at all: a late reply is not waited
        // for (a tenth of a second a request), and a reply that is not a whole valid frame ends
        // at a short time-out rather than the line's 50 ms.
        m->setLateReplyGraceMs(0);
        m->setReplyTimeoutMs(10);
        if (!m->open(line->name, 57600))
            abort();
        return m;
    }();
    line->farEnd->setInput(data + 1, size - 1);
    int value = 0;
    uchar error = 0;
    ushort model = 0;
    uchar firmware = 0;
    const std::function<void()> requests[] = {
        [&] { modbus->ping(1, model, firmware, error); },
        [&] { modbus->read1Byte(1, 3, value, error); },
        [&] { modbus->read2Byte(1, 0, value, error); },
        [&] { modbus->read4Byte(1, 132, value, error); },
        [&] { modbus->write1Byte(1, 65, 1, error); },
        [&] { modbus->write2Byte(1, 116, 512, error); },
        [&] { modbus->write4Byte(1, 116, 2048, error); },
    };
    // Once the far end has nothing more to say, every further request only waits out its
    // time-out, as the one that found it silent did.
    for (const std::function<void()> &request : requests) {
        if (line->farEnd->silent())
            break;
        request();
    }
    line->farEnd->setInput(nullptr, 0);
    return 0;
}

// The Ethernet bridge: connecting, the bus rate written to the bridge and the reads of a device
// behind it, over any stream the bridge sends back.
inline int fuzzTcpBridge(const uint8_t *data, size_t size)
{
    linefuzz::application();
    static linefuzz::Bridge *bridge = new linefuzz::Bridge;
    static KesTcpClient *client = [] {
        auto *c = new KesTcpClient;
        c->setParameter(KesComm::IpAddress, QStringLiteral("127.0.0.1"));
        c->setParameter(KesComm::TcpPort, bridge->port);
        c->setParameter(KesComm::BaudRate, 57600);
        // as for Modbus: no wait for late replies from a far end that answers at once or never
        c->protocol1()->setLateReplyGraceMs(0);
        c->protocol2()->setLateReplyGraceMs(0);
        return c;
    }();
    bridge->farEnd->setInput(data, size);
    if (client->connectDevice(1)) {
        // as for Modbus: no more requests once the bridge has fallen silent
        uchar error = 0;
        int value = 0;
        if (!bridge->farEnd->silent())
            client->updateRead(1, 64);
        if (!bridge->farEnd->silent())
            client->graphRead(1, 132, 4);
        if (!bridge->farEnd->silent())
            client->read2Byte(1, 0, value, error);
        client->disconnectDevice();
    }
    bridge->farEnd->setInput(nullptr, 0);
    return 0;
}

// The text bootloader: catching it, the load command, an image transfer and the start command,
// against any replies; the first byte picks the bootloader kind.
inline int fuzzBootText(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    linefuzz::application();
    static linefuzz::Pty *line = new linefuzz::Pty;
    static QTemporaryDir dir; // removed when the run ends
    static const QString image = [] {
        const QString path = dir.filePath(QStringLiteral("image.bin"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(QByteArray(700, '\x5A')) != 700)
            abort();
        return path;
    }();
    // The catch waits for the device until the user gives up, so each input has an engine of
    // its own that is cancelled once the far end has nothing more to say.
    KesFirmware engine;
    KesFirmware::Timing fast;
    fast.commandPauseMs = fast.catchPauseMs = fast.textPauseMs = fast.chunkPauseMs = 0;
    fast.blockAckPauseMs = fast.blockNextPauseMs = fast.blockGapMs = fast.probeRetryMs = 0;
    fast.catchReadMs = fast.textReadMs = fast.blockAckReadMs = fast.blockNextReadMs = 2;
    engine.setTiming(fast);
    engine.setPause([](int) {});
    static const int kinds[] = {0, 1, 4, 5};
    engine.setBootKind(kinds[data[0] % 4]);
    // After sending an image the engine waits until the line has carried it, ten bits a byte at
    // the port's rate; a pseudo-terminal carries it at once, and at the bootloaders' 57600 baud
    // that wait would be 120 ms of every input that gets so far.
    if (!engine.open(line->name, 1000000))
        abort();
    engine.setBootloaderMode(true);
    line->farEnd->setInput(data + 1, size - 1, [&engine] { engine.requestCancel(); });
    bool packetBootloader = false;
    if (engine.catchBootloader(packetBootloader) && !packetBootloader && engine.sendLoadCommand())
        engine.transferImage(image);
    engine.startApplication(false);
    line->farEnd->setInput(nullptr, 0);
    engine.close();
    return 0;
}
