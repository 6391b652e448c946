/*
 * Runs a simulated bus behind a pseudo-terminal. A worker thread polls the master side and a wake
 * pipe, and passes the host's bytes to the bus under m_busLock. It writes the reply chunks back
 * once they fall due. The host's terminal speed is read on each input and decides whether the bus
 * hears it at all. Injected bytes come through m_injectLock and the wake pipe; host pacing holds
 * incoming bytes until the line would have carried them. Before closing descriptors, both the
 * destructor and closeMaster() stop and join the thread.
 */
#include "support/simptyendpoint.h"

#include "support/simbus.h"
#include "support/simdevice.h"

#include <algorithm>
#include <cerrno>
#include <chrono>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace kestest {

namespace {

// The host side of a controller board always runs at this rate.
constexpr int kBoardHostRate = 57600;

qint64 monotonicUs()
{
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

int speedToRate(speed_t speed)
{
    switch (speed) {
    case B9600:
        return 9600;
    case B19200:
        return 19200;
    case B38400:
        return 38400;
    case B57600:
        return 57600;
    case B115200:
        return 115200;
    case B230400:
        return 230400;
    case B460800:
        return 460800;
    case B500000:
        return 500000;
    case B921600:
        return 921600;
    case B1000000:
        return 1000000;
    case B2000000:
        return 2000000;
    case B3000000:
        return 3000000;
    case B4000000:
        return 4000000;
    default:
        return 0; // a custom rate, which a pseudo-terminal cannot report
    }
}

// Retries on EINTR and on EAGAIN, which the non-blocking master returns while the terminal buffer
// is full; any other error gives up the rest.
void writeAll(int fd, const QByteArray &bytes)
{
    const char *data = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, size_t(left));
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN)
                continue;
            return; // nobody listens any more
        }
        data += n;
        left -= n;
    }
}

} // namespace

SimPtyEndpoint::SimPtyEndpoint(SimBus *bus)
    : m_bus(bus)
{
    char name[256] = {};
    // On failure both descriptors stay -1, so isValid() is false and no thread is started.
    if (::openpty(&m_master, &m_slave, name, nullptr, nullptr) != 0) {
        m_master = m_slave = -1;
        return;
    }
    m_slaveName = QString::fromLocal8Bit(name);
    // Raw from the start: the serial port puts its original settings back when it closes, and a
    // cooked terminal would echo or translate the bus's bytes. Our own slave descriptor stays
    // open so that the pair does not hang up while the program has the port closed.
    termios settings{};
    if (::tcgetattr(m_slave, &settings) == 0) {
        ::cfmakeraw(&settings);
        ::tcsetattr(m_slave, TCSANOW, &settings);
    }
    ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK);
    // Without the pipe, the wake descriptors stay -1. ppoll ignores a negative descriptor, and the
    // thread sees m_stop when its poll times out.
    if (::pipe(m_wake) != 0) {
        m_wake[0] = m_wake[1] = -1;
    }
    m_thread = std::thread([this] { run(); });
}

SimPtyEndpoint::~SimPtyEndpoint()
{
    m_stop.store(true);
    if (m_wake[1] >= 0)
        (void)::write(m_wake[1], "x", 1);
    if (m_thread.joinable())
        m_thread.join();
    // After closeMaster() the master is already -1 and the thread already joined, so nothing is
    // closed or joined twice.
    for (int fd : {m_master, m_slave, m_wake[0], m_wake[1]}) {
        if (fd >= 0)
            ::close(fd);
    }
}

void SimPtyEndpoint::setControllerBoard(SimDevice *board)
{
    std::lock_guard<std::mutex> guard(m_busLock);
    m_board = board;
}

void SimPtyEndpoint::closeMaster()
{
    // The thread is stopped first, so from here on nothing is read or answered; the slave
    // descriptor stays open.
    m_stop.store(true);
    if (m_wake[1] >= 0)
        (void)::write(m_wake[1], "x", 1);
    if (m_thread.joinable())
        m_thread.join();
    if (m_master >= 0)
        ::close(m_master);
    m_master = -1;
}

void SimPtyEndpoint::inject(const QByteArray &bytes)
{
    {
        std::lock_guard<std::mutex> guard(m_injectLock);
        m_injected.append(bytes);
    }
    if (m_wake[1] >= 0)
        (void)::write(m_wake[1], "i", 1);
}

// With a board set, a host at 57600 reaches the bus at the board's baudrate(), and any other host
// rate gives -1, so its bytes are ignored. Without a board, the bus runs at whatever rate the host
// set.
int SimPtyEndpoint::lineRate(int hostRate) const
{
    if (!m_board)
        return hostRate;
    // The board hears only its host rate; behind it the bus runs at the board's own rate.
    return hostRate == kBoardHostRate ? m_board->baudrate() : -1;
}

void SimPtyEndpoint::handleInput(const QByteArray &bytes, qint64 nowUs)
{
    termios settings{};
    // The speed is read again for every input, so a host that changes its port's rate is heard at
    // the new rate from its next write on; an unlisted speed gives 0.
    const int hostRate =
        ::tcgetattr(m_master, &settings) == 0 ? speedToRate(::cfgetospeed(&settings)) : 0;
    m_hostBaudrate.store(hostRate);
    QVector<SimChunk> chunks;
    {
        std::lock_guard<std::mutex> guard(m_busLock);
        const int rate = lineRate(hostRate);
        if (rate <= 0) {
            m_ignoredBytes.fetch_add(bytes.size());
            // Clearing the bus's input keeps a fragment heard at the wrong rate from joining later
            // bytes.
            m_bus->clearInput();
            return;
        }
        m_bus->setLineBaudrate(rate);
        chunks = m_bus->feed(bytes);
    }
    qint64 lineUs = 0;
    for (const SimChunk &chunk : qAsConst(chunks)) {
        // Line times add up across chunks, so each reply lands after the ones before it: an
        // 11-byte chunk at 57600 adds 110000000 / 57600 = 1909 us.
        if (m_pacing.load() && hostRate > 0)
            lineUs += qint64(chunk.bytes.size()) * 10 * 1000000 / hostRate;
        m_pending.push_back({nowUs + chunk.delayUs + lineUs, chunk.bytes});
    }
}

void SimPtyEndpoint::deliverDue(qint64 nowUs)
{
    // In order of arrival: a later chunk never overtakes an earlier one.
    while (!m_pending.empty() && m_pending.front().dueUs <= nowUs) {
        writeAll(m_master, m_pending.front().bytes);
        m_pending.erase(m_pending.begin());
        m_delivered.fetch_add(1);
    }
}

void SimPtyEndpoint::run()
{
    QByteArray buffer(4096, '\0');
    // With host pacing: bytes read from the terminal wait here until the line has carried them.
    std::vector<Pending> onLine;
    qint64 lineFreeUs = 0;
    while (!m_stop.load()) {
        const qint64 now = monotonicUs();
        // With nothing queued, the poll wakes every 50 ms to check m_stop.
        qint64 waitUs = 50 * 1000;
        if (!m_pending.empty())
            waitUs = std::max<qint64>(0, m_pending.front().dueUs - now);
        if (!onLine.empty())
            waitUs = std::min(waitUs, std::max<qint64>(0, onLine.front().dueUs - now));
        timespec timeout{time_t(waitUs / 1000000), long((waitUs % 1000000) * 1000)};
        pollfd fds[2] = {{m_master, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
        const int ready = ::ppoll(fds, 2, &timeout, nullptr);
        if (m_stop.load())
            break;
        if (ready > 0 && (fds[1].revents & POLLIN)) {
            char drain[64];
            (void)::read(m_wake[0], drain, sizeof drain);
            std::lock_guard<std::mutex> guard(m_injectLock);
            // Injected bytes are due at once but queue behind the replies already pending.
            if (!m_injected.isEmpty())
                m_pending.push_back({monotonicUs(), m_injected});
            m_injected.clear();
        }
        if (ready > 0 && (fds[0].revents & POLLIN)) {
            const ssize_t n = ::read(m_master, buffer.data(), size_t(buffer.size()));
            const int rate = m_hostBaudrate.load();
            if (n > 0 && m_hostPacing.load() && rate > 0) {
                // Reads queue back to back on the line: 20 bytes at 57600 take 3472 us from the
                // later of now and the end of the previous read.
                lineFreeUs = std::max(lineFreeUs, monotonicUs()) + qint64(n) * 10 * 1000000 / rate;
                onLine.push_back({lineFreeUs, buffer.left(int(n))});
            } else if (n > 0) {
                handleInput(buffer.left(int(n)), monotonicUs());
            }
        }
        while (!onLine.empty() && onLine.front().dueUs <= monotonicUs()) {
            handleInput(onLine.front().bytes, monotonicUs());
            onLine.erase(onLine.begin());
        }
        // Delivery runs on every pass, after all input of the pass has been handled.
        deliverDue(monotonicUs());
    }
}

} // namespace kestest
