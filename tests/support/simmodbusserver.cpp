/*
 * Serves simulated Modbus devices over a pseudo-terminal from a thread of its own. run() polls the
 * master side and a wake pipe, gathers bytes in m_input, and takeFrames() cuts them into checked
 * frames for serve(). serve() records each request, applies the first matching fault, and gets the
 * normal reply from answer(), which also writes into the device's table. Replies are queued in
 * m_pending with a due time, and flushDue() writes them once that time has come. Devices, faults,
 * requests, the reply count and the stop flag are guarded by m_mutex, because the test thread
 * reads and changes them. m_input and m_pending are touched by the server thread alone.
 */
#include "support/simmodbusserver.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace kestest {

namespace {

// Silence that ends a frame whose length the function code does not tell. Far longer than
// the 3.5 character times of the line, because a pseudo-terminal delivers in scheduler steps.
constexpr int frameGapMs = 5;
// A read reply's byte count is 2 × count, so 125 registers give 250 bytes, which still fits in one
// byte.
constexpr int maxReadRegisters = 125;
constexpr int maxWriteRegisters = 123;

// This builds the reply without a CRC; serve() appends it after any fault has reshaped the reply.
QByteArray exceptionReply(quint8 id, quint8 function, quint8 code)
{
    QByteArray reply;
    reply.append(char(id));
    reply.append(char(function | 0x80));
    reply.append(char(code));
    return reply;
}

void appendBe16(QByteArray &out, quint16 value)
{
    out.append(char(value >> 8));
    out.append(char(value & 0xFF));
}

quint16 registerOf(const QByteArray &table, int reg)
{
    // The table is little-endian per register: bytes 0x34 0x12 at 2r and 2r+1 give 0x1234.
    // appendBe16 then sends this on the wire as 0x12 0x34.
    return quint16(quint8(table.at(2 * reg)) | (quint8(table.at(2 * reg + 1)) << 8));
}

void setRegister(QByteArray &table, int reg, quint16 value)
{
    table[2 * reg] = char(value & 0xFF);
    table[2 * reg + 1] = char(value >> 8);
}

QByteArray readReply(quint8 id, const QByteArray &table, int start, int count)
{
    QByteArray reply;
    reply.append(char(id));
    reply.append(char(0x03));
    reply.append(char(2 * count));
    for (int r = start; r < start + count; ++r)
        appendBe16(reply, registerOf(table, r));
    return reply;
}

} // namespace

SimModbusServer::SimModbusServer()
{
    // O_NOCTTY keeps the pseudo-terminal from becoming this process's controlling terminal.
    m_master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (m_master < 0)
        return;
    char name[128] = {};
    // The slave side can be opened only after grantpt and unlockpt. If any step fails, m_master is
    // -1, so isValid() is false and no thread is started.
    if (::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0 ||
        ::ptsname_r(m_master, name, sizeof name) != 0) {
        ::close(m_master);
        m_master = -1;
        return;
    }
    m_portName = QString::fromLocal8Bit(name);
    // This opens the slave side non-blocking, and the handle stays open for the server's lifetime.
    m_slave = ::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (m_slave >= 0) {
        // Raw mode turns off echo and line editing, which would otherwise echo or alter binary
        // frames on the line.
        termios raw{};
        if (::tcgetattr(m_slave, &raw) == 0) {
            ::cfmakeraw(&raw);
            ::tcsetattr(m_slave, TCSANOW, &raw);
        }
    }
    ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK);
    // The pipe's read end is polled next to the master, so stopThread() can wake a poll that waits
    // without a timeout.
    if (::pipe(m_wake) != 0) {
        m_wake[0] = m_wake[1] = -1;
        ::close(m_master);
        m_master = -1;
        return;
    }
    // The thread is started last, after every descriptor it polls has been set.
    m_thread = std::thread([this] { run(); });
}

SimModbusServer::~SimModbusServer()
{
    // hangUp() joins the thread before any descriptor is closed; the wake pipe can only be closed
    // once nothing polls it.
    hangUp();
    for (int fd : m_wake) {
        if (fd >= 0)
            ::close(fd);
    }
}

void SimModbusServer::addDevice(quint8 id, const QByteArray &table)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The table is padded to an even size so every register has two bytes; a trailing odd byte
    // gets a zero high byte. A repeated id replaces the earlier table.
    QByteArray even = table;
    if (even.size() % 2)
        even.append('\0');
    m_devices[id] = even;
}

QByteArray SimModbusServer::table(quint8 id) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_devices.find(id);
    // An unknown id gives an empty table.
    return it == m_devices.end() ? QByteArray() : it->second;
}

quint16 SimModbusServer::holdingRegister(quint8 id, int reg) const
{
    const QByteArray bytes = table(id);
    // This reads a copy taken under the lock. An unknown device or a register past the table reads
    // as 0.
    return reg >= 0 && 2 * reg + 1 < bytes.size() ? registerOf(bytes, reg) : 0;
}

void SimModbusServer::setHoldingRegister(quint8 id, int reg, quint16 value)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_devices.find(id);
    // A write to an unknown device or an out-of-range register is dropped without notice.
    if (it != m_devices.end() && reg >= 0 && 2 * reg + 1 < it->second.size())
        setRegister(it->second, reg, value);
}

void SimModbusServer::addFault(const SimModbusFault &fault)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_faults.push_back(fault);
}

void SimModbusServer::clearFaults()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_faults.clear();
}

QVector<SimModbusRequest> SimModbusServer::requests() const
{
    // A deep copy: an implicitly shared one would leave the server thread and the test
    // sharing one buffer, whose hand-over Qt checks with relaxed atomics only.
    std::lock_guard<std::mutex> lock(m_mutex);
    QVector<SimModbusRequest> copy = m_requests;
    copy.detach();
    return copy;
}

void SimModbusServer::clearRequests()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_requests.clear();
}

bool SimModbusServer::waitForRequests(int count, int timeoutMs) const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // serve() notifies m_seen for every recorded request. The count covers everything since the
    // last clearRequests(), and the call returns false when the timeout passes first.
    return m_seen.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                           [&] { return m_requests.size() >= count; });
}

int SimModbusServer::repliesSent() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_replies;
}

void SimModbusServer::hangUp()
{
    stopThread();
    if (m_slave >= 0)
        ::close(m_slave);
    if (m_master >= 0)
        ::close(m_master);
    // Resetting the descriptors makes a second hangUp(), such as the one in the destructor, do
    // nothing.
    m_slave = m_master = -1;
}

void SimModbusServer::stopThread()
{
    // The thread is not joinable when the constructor failed or the thread has already been
    // stopped.
    if (!m_thread.joinable())
        return;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    const char byte = 0;
    // The byte only has to make poll() return; it is never read. The write is retried when a
    // signal interrupts it.
    while (::write(m_wake[1], &byte, 1) < 0 && errno == EINTR) {
    }
    m_thread.join();
}

void SimModbusServer::run()
{
    Clock::time_point lastByte = Clock::now();
    for (;;) {
        // -1 makes poll() wait until bytes arrive or the wake pipe fires.
        int timeout = -1;
        const Clock::time_point now = Clock::now();
        if (!m_pending.empty()) {
            const auto wait =
                std::chrono::duration_cast<std::chrono::milliseconds>(m_pending.front().due - now);
            // A reply already past due gives a timeout of 0, so it is sent at once.
            timeout = int(std::max<qint64>(0, wait.count()));
        }
        if (!m_input.isEmpty())
            timeout = timeout < 0 ? frameGapMs : std::min(timeout, frameGapMs);

        pollfd fds[2] = {{m_master, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
        const int ready = ::poll(fds, 2, timeout);
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // The stop flag is checked after every wake, before any more input is handled.
            if (m_stop)
                return;
        }
        if (ready > 0 && (fds[0].revents & POLLIN)) {
            char chunk[512];
            const ssize_t got = ::read(m_master, chunk, sizeof chunk);
            if (got > 0) {
                m_input.append(chunk, int(got));
                lastByte = Clock::now();
                // Without silence, only frames whose length the function code tells are cut.
                takeFrames(false);
            }
        } else if (ready > 0 && (fds[0].revents & (POLLHUP | POLLERR))) {
            ::usleep(2000);
        }
        // After frameGapMs without new bytes, the rest of the buffer is settled: an unknown-length
        // frame is served and an incomplete one dropped.
        if (!m_input.isEmpty() && Clock::now() - lastByte >= std::chrono::milliseconds(frameGapMs))
            takeFrames(true);
        flushDue();
    }
}

// Splits the input into request frames. A frame with a wrong CRC drops everything buffered:
// the server finds the next frame start after the line has been silent, as a real one does.
void SimModbusServer::takeFrames(bool silence)
{
    while (!m_input.isEmpty()) {
        const int length = simModbusRequestLength(m_input);
        // For an unknown function code, the whole buffer after the silence counts as one frame. If
        // its CRC holds, answer() refuses it with exception 1.
        if (length < 0) {
            if (!silence)
                return;
            const QByteArray frame = m_input;
            m_input.clear();
            if (simModbusCrcMatches(frame))
                serve(frame);
            return;
        }
        // A frame that is still incomplete when the silence check runs is dropped.
        if (length == 0 || m_input.size() < length) {
            if (silence)
                m_input.clear();
            return;
        }
        const QByteArray frame = m_input.left(length);
        if (!simModbusCrcMatches(frame)) {
            m_input.clear();
            return;
        }
        // Each served frame is removed, so several frames in one read are handled in order.
        m_input.remove(0, length);
        serve(frame);
    }
}

void SimModbusServer::serve(const QByteArray &frame)
{
    const SimModbusRequest request = simModbusDecodeRequest(frame);
    QByteArray reply;
    SimModbusFault fault;
    bool faulted = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Every frame with a good CRC is recorded, including broadcasts and requests to unknown
        // servers.
        m_requests.append(request);
        m_seen.notify_all();
        // A broadcast consumes no fault, and the reply from answer() is thrown away.
        if (request.server == 0) {
            // broadcast: every device takes a write, nobody answers
            for (auto &device : m_devices)
                answer(request, device.second);
            return;
        }
        const auto it = m_devices.find(request.server);
        if (it == m_devices.end())
            return;
        // A fault is taken only for a request to a device that exists.
        faulted = takeFault(request.function, fault);
        if (faulted && fault.kind == SimModbusFault::NoReply)
            return;
        if (faulted && fault.kind == SimModbusFault::Exception) {
            // Neither exception fault calls answer(), so the table is left unchanged.
            reply = exceptionReply(request.server, request.function, fault.exceptionCode);
        } else if (faulted && fault.kind == SimModbusFault::ExceptionWithoutCode) {
            reply = exceptionReply(request.server, request.function, 0).left(2);
        } else {
            reply = answer(request, it->second);
            // An exception reply carries 0x83 in its second byte, so these faults reshape only a
            // read that succeeded.
            const bool isRead = request.function == 0x03 && quint8(reply.at(1)) == 0x03;
            if (faulted && isRead && fault.kind == SimModbusFault::ShortRead)
                reply = readReply(request.server, it->second, request.start,
                                  std::min<int>(fault.registers, request.count));
            if (faulted && isRead && fault.kind == SimModbusFault::OddByteCount) {
                // For a 2-register read, the 7-byte reply is cut to 6 and its byte count becomes
                // 3.
                reply.chop(1);
                reply[2] = char(reply.size() - 3);
            }
        }
    }
    // The CRC is computed over the faulted reply, so each malformed shape still carries a valid
    // CRC unless the fault is WrongCrc.
    reply = simModbusWithCrc(reply);
    if (faulted && fault.kind == SimModbusFault::WrongCrc)
        reply[reply.size() - 1] = char(reply.at(reply.size() - 1) ^ 0x5A);
    queueReply(reply, faulted && fault.kind == SimModbusFault::Delay ? fault.delayMs : 0);
}

// The normal answer to `request`, applying writes to `table`.
QByteArray SimModbusServer::answer(const SimModbusRequest &request, QByteArray &table)
{
    // The table size is even by addDevice(), so this counts whole registers only.
    const int registers = table.size() / 2;
    const quint8 id = request.server;
    switch (request.function) {
    case 0x03:
        // A bad count is refused with 3 before the range check runs. With a 10-byte table of 5
        // registers, start 3 and count 3 reach 6 > 5 and are refused with 2.
        if (request.count == 0 || request.count > maxReadRegisters)
            return exceptionReply(id, request.function, 3);
        if (request.start + request.count > registers)
            return exceptionReply(id, request.function, 2);
        return readReply(id, table, request.start, request.count);
    case 0x06:
        if (request.start >= registers)
            return exceptionReply(id, request.function, 2);
        setRegister(table, request.start, request.values.value(0));
        // The reply to a single write echoes the first 6 bytes of the request: server, function,
        // address and value.
        return request.frame.left(6);
    case 0x10:
        if (request.count == 0 || request.count > maxWriteRegisters ||
            request.values.size() != request.count)
            return exceptionReply(id, request.function, 3);
        if (request.start + request.count > registers)
            return exceptionReply(id, request.function, 2);
        for (int i = 0; i < request.count; ++i)
            setRegister(table, request.start + i, request.values.at(i));
        // The reply to a multiple write repeats server, function, start and count.
        return request.frame.left(6);
    default:
        return exceptionReply(id, request.function, 1);
    }
}

// This returns the first fault, in the order added, whose function matches. A positive count is
// used up by one for each request and the fault is removed at 0. A count that is not positive is
// never used up.
bool SimModbusServer::takeFault(quint8 function, SimModbusFault &fault)
{
    for (auto it = m_faults.begin(); it != m_faults.end(); ++it) {
        if (it->function != 0 && it->function != function)
            continue;
        fault = *it;
        if (it->count > 0 && --it->count == 0)
            m_faults.erase(it);
        return true;
    }
    return false;
}

void SimModbusServer::queueReply(const QByteArray &bytes, int delayMs)
{
    // A reply is never due earlier than the one queued before it, so replies keep their order: an
    // immediate reply queued after one delayed by 100 ms waits behind it.
    Clock::time_point due = Clock::now() + std::chrono::milliseconds(delayMs);
    if (!m_pending.empty() && m_pending.back().due > due)
        due = m_pending.back().due;
    m_pending.push_back({due, bytes});
    // A reply without delay goes out from here at once.
    flushDue();
}

void SimModbusServer::flushDue()
{
    while (!m_pending.empty() && m_pending.front().due <= Clock::now()) {
        const QByteArray bytes = m_pending.front().bytes;
        m_pending.pop_front();
        int done = 0;
        // A full or interrupted line is retried every 200 µs; any other write error drops the rest
        // of the reply.
        while (done < bytes.size()) {
            const ssize_t put = ::write(m_master, bytes.constData() + done, bytes.size() - done);
            if (put > 0)
                done += int(put);
            else if (put < 0 && errno != EAGAIN && errno != EINTR)
                break;
            else
                ::usleep(200);
        }
        std::lock_guard<std::mutex> lock(m_mutex);
        // The count goes up once for each reply taken off the queue.
        ++m_replies;
    }
}

} // namespace kestest
