#include "pacedline.h"

#include "support/simbus.h"

#include <chrono>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace {

qint64 nowUs()
{
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

// One read takes at most this many bytes off the terminal: about 2 ms of wire at 57600.
constexpr int kSlice = 12;
constexpr qint64 kContinueUs = 5000;

} // namespace

PacedLine::PacedLine(kestest::SimBus *bus, int bps)
    : m_bus(bus)
    , m_bps(bps)
{
    char name[256] = {};
    if (::openpty(&m_master, &m_slave, name, nullptr, nullptr) != 0) {
        m_master = m_slave = -1;
        return;
    }
    m_slaveName = QString::fromLocal8Bit(name);
    termios settings{};
    if (::tcgetattr(m_slave, &settings) == 0) {
        ::cfmakeraw(&settings);
        ::tcsetattr(m_slave, TCSANOW, &settings);
    }
    ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK);
    m_thread = std::thread([this] { run(); });
}

PacedLine::~PacedLine()
{
    m_stop.store(true);
    if (m_thread.joinable())
        m_thread.join();
    if (m_master >= 0)
        ::close(m_master);
    if (m_slave >= 0)
        ::close(m_slave);
}

qint64 PacedLine::arrivalUs(qint64 byteNumber)
{
    std::lock_guard<std::mutex> guard(m_lock);
    for (const Arrival &a : qAsConst(m_arrivals))
        if (a.byteNumber >= byteNumber)
            return a.us;
    return 0;
}

qint64 PacedLine::bytesCarried()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_carried;
}

void PacedLine::run()
{
    const double usPerByte = 10.0 * 1e6 / m_bps;
    qint64 lineFreeUs = 0; // when the bytes taken so far have finished arriving
    std::vector<Pending> pending;
    QByteArray buffer(kSlice, '\0');
    while (!m_stop.load()) {
        const qint64 now = nowUs();
        while (!pending.empty() && pending.front().dueUs <= now) {
            const QByteArray &bytes = pending.front().bytes;
            (void)::write(m_master, bytes.constData(), size_t(bytes.size()));
            pending.erase(pending.begin());
        }
        if (lineFreeUs <= now) {
            const ssize_t n = ::read(m_master, buffer.data(), size_t(buffer.size()));
            if (n > 0) {
                // A read a little late still continues the busy line where it was, so that the
                // wake-up latency of this loop does not slow the line down.
                const bool busy = now - lineFreeUs < kContinueUs;
                lineFreeUs = (busy ? lineFreeUs : now) + qint64(n * usPerByte);
                std::lock_guard<std::mutex> guard(m_lock);
                m_carried += n;
                m_arrivals.append({m_carried, lineFreeUs});
                // The device answers once the bytes have arrived; its answer takes its own
                // wire time back.
                for (const kestest::SimChunk &c : m_bus->feed(buffer.left(int(n))))
                    pending.push_back(
                        {lineFreeUs + c.delayUs + qint64(c.bytes.size() * usPerByte), c.bytes});
                continue;
            }
        }
        pollfd fd{m_master, POLLIN, 0};
        const qint64 wait = std::max<qint64>(lineFreeUs - now, 0);
        timespec timeout{0, long(std::min<qint64>(wait > 0 ? wait : 1000, 1000) * 1000)};
        ::ppoll(&fd, lineFreeUs > now ? 0 : 1, &timeout, nullptr);
    }
}
