#pragma once

#include "support/simmodbusframe.h"

#include <QByteArray>
#include <QString>
#include <QVector>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

namespace kestest {

// One misbehaviour that the simulated server plays instead of its normal reply.
struct SimModbusFault
{
    enum Kind {
        Exception,            // exception reply with `exceptionCode`
        ExceptionWithoutCode, // id, function | 0x80, CRC: no exception code byte
        WrongCrc,             // the normal reply with its CRC spoiled
        NoReply,              // the request is swallowed
        Delay,                // the normal reply, `delayMs` later
        ShortRead,            // a read answered with only `registers` registers
        OddByteCount          // a read reply whose byte count is odd (malformed)
    };
    Kind kind = NoReply;
    quint8 exceptionCode = 0;
    int delayMs = 0;
    int registers = 0;
    quint8 function = 0; // the fault waits for a request of this function code; 0 = any
    int count = 1;       // requests it spoils; -1 = every following one
};

// Modbus RTU server devices on the master side of a pseudo-terminal: open portName() with a
// serial port and talk to them. Server address = bus ID; holding register r carries control
// table bytes 2r (low-order byte) and 2r+1 (high-order byte). Functions 03, 06 and 16; any
// other function is refused with exception 1, registers outside the table with exception 2,
// a count of 0 or above 125 (123 for writes) with exception 3. The line is served by a thread
// of its own, so the server answers whatever the test's own thread is doing.
class SimModbusServer
{
public:
    SimModbusServer();
    ~SimModbusServer();
    SimModbusServer(const SimModbusServer &) = delete;
    SimModbusServer &operator=(const SimModbusServer &) = delete;

    bool isValid() const { return m_master >= 0; }
    QString portName() const { return m_portName; }

    // devices
    void addDevice(quint8 id, const QByteArray &table);
    QByteArray table(quint8 id) const;
    quint16 holdingRegister(quint8 id, int reg) const;
    void setHoldingRegister(quint8 id, int reg, quint16 value);

    // fault injection, played in the order added
    void addFault(const SimModbusFault &fault);
    void clearFaults();

    // traffic seen (requests with a good CRC, whatever their address)
    QVector<SimModbusRequest> requests() const;
    void clearRequests();
    bool waitForRequests(int count, int timeoutMs) const;
    int repliesSent() const;

    // the line
    void hangUp(); // closes the pseudo-terminal: the port's device vanishes

private:
    using Clock = std::chrono::steady_clock;
    struct Pending
    {
        Clock::time_point due;
        QByteArray bytes;
    };

    void run();
    void takeFrames(bool silence);
    void serve(const QByteArray &frame);
    QByteArray answer(const SimModbusRequest &request, QByteArray &table);
    bool takeFault(quint8 function, SimModbusFault &fault);
    void queueReply(const QByteArray &bytes, int delayMs);
    void flushDue();
    void stopThread();

    int m_master = -1;
    int m_slave = -1; // kept open so the line never hangs up between two opens of the port
    int m_wake[2] = {-1, -1};
    QString m_portName;
    std::thread m_thread;

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_seen;
    std::map<quint8, QByteArray> m_devices;
    std::deque<SimModbusFault> m_faults;
    QVector<SimModbusRequest> m_requests;
    int m_replies = 0;
    bool m_stop = false;

    // server thread only
    QByteArray m_input;
    std::deque<Pending> m_pending;
};

} // namespace kestest
