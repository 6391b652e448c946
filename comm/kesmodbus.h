#pragma once

#include "comm/kescomm.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QModbusClient>
#include <QModbusDevice>
#include <QPointer>
#include <QVector>

#include <atomic>
#include <deque>
#include <functional>

class QModbusDataUnit;
class QModbusResponse;

// Transport for devices that answer Modbus RTU on a serial line. The control table lives in
// the device's holding registers: register r carries table bytes 2r (low-order byte) and 2r+1
// (high-order byte), and the bus ID is the server address. Framing, CRC and line timing belong
// to the Modbus client of Qt SerialBus; this class maps addresses to registers, times requests
// out and turns replies into result codes. A Modbus exception reply is result 0 with the error
// byte 100 + exception code. Operations without a Modbus counterpart return -1 and emit nothing.
//
// Every request waits for its reply in a local event loop of the worker thread. A queued request
// or timer tick that arrives during that wait is not run inside it: it is kept and run after the
// current operation, in arrival order, so that a 1-byte write (read, modify, write back) can never
// be undone by a second write slipping in between its two steps.
class KesModbus : public KesComm
{
    Q_OBJECT
public:
    explicit KesModbus(QObject *parent = nullptr);
    ~KesModbus() override;

    // How long after a request that timed out its server may still answer: the next request to
    // that server waits this long first.
    void setLateReplyGraceMs(int ms) { m_lateReplyGraceMs = ms; }
    static constexpr int defaultLateReplyGraceMs = 100;
    // How long a request waits for its reply; a block read waits longer for many registers.
    void setReplyTimeoutMs(int ms) { m_replyTimeoutMs = ms; }
    int replyTimeoutMs() const { return m_replyTimeoutMs; }
    static constexpr int defaultReplyTimeoutMs = 50;

    // identification and connection
    int ping(uchar id, ushort &model_number, uchar &firmware_version, uchar &error) override;
    int broadcastPing(int timeout) override;
    int shufflePing(int timeout) override;
    int shuffleId(uchar id, QByteArray param, int timeout, int count) override;
    bool isOpen() override;
    bool setBaudrate(int baudrate) override;
    kes::Protocol protocolVersion() override;
    void setProtocolVersion(kes::Protocol version) override;
    void setNetworkDelay(int delay) override;

    // blocking accesses, no signal
    int read1Byte(uchar id, ushort address, int &data, uchar &error) override;
    int read2Byte(uchar id, ushort address, int &data, uchar &error) override;
    int read4Byte(uchar id, ushort address, int &data, uchar &error) override;
    int write1Byte(uchar id, ushort address, int data, uchar &error) override;
    int write2Byte(uchar id, ushort address, int data, uchar &error) override;
    int write4Byte(uchar id, ushort address, int data, uchar &error) override;

    // device and timer roads
    bool connectDevice(uchar id) override;
    void disconnectDevice() override;
    int updateRead(uchar id, ushort length) override;
    int graphRead(uchar id, ushort address, ushort length) override;
    int multiGraphRead(kes::MultiGraphReadParams params) override;
    int bulkWrite(QByteArray param) override;
    int motionBulkWrite(QByteArray param) override;
    bool isMoving(kes::MotionAgingOption option) override;
    int dumpReadData(uchar type, ushort index, ushort size) override;

    // The error byte of a Modbus reply that failed as a protocol error: 100 + exception code when
    // the reply is an exception carrying its code, otherwise 99.
    static uchar protocolErrorByte(const QModbusResponse &raw);

public slots:
    bool open(QString port_name, int baudrate) override;
    void close() override;
    int write1ByteTxRx(uchar id, ushort address, uchar data,
                       kes::Protocol protocol_version = kes::Protocol::Unknown) override;
    int write2ByteTxRx(uchar id, ushort address, ushort data,
                       kes::Protocol protocol_version = kes::Protocol::Unknown) override;
    int write4ByteTxRx(uchar id, ushort address, uint data,
                       kes::Protocol protocol_version = kes::Protocol::Unknown) override;
    int read1ByteTxRx(uchar id, ushort address,
                      kes::Protocol protocol_version = kes::Protocol::Unknown) override;
    int read2ByteTxRx(uchar id, ushort address,
                      kes::Protocol protocol_version = kes::Protocol::Unknown) override;
    int read4ByteTxRx(uchar id, ushort address,
                      kes::Protocol protocol_version = kes::Protocol::Unknown) override;
    int sysWrite1ByteTxRx(uchar id, ushort address, uchar data,
                          kes::Protocol protocol_version = kes::Protocol::Unknown) override;
    int sysWrite2ByteTxRx(uchar id, ushort address, ushort data,
                          kes::Protocol protocol_version = kes::Protocol::Unknown) override;
    int sysWrite4ByteTxRx(uchar id, ushort address, uint data,
                          kes::Protocol protocol_version = kes::Protocol::Unknown) override;
    int reset(uchar id) override;
    int reboot(uchar id) override;
    int clear(uchar id, uchar param) override;
    int syncWrite(ushort address, ushort data_length, QByteArray param,
                  kes::Protocol protocol_version = kes::Protocol::Unknown) override;
    int auxBackup(uchar id) override;
    int auxRestore(uchar id) override;
    void startMultiGraph(kes::MultiGraphReadParams params, int interval,
                         bool fast = false) override;
    void calibration_ready(KesComm::CalibrationParam param) override;
    void calibration_next_step(int step) override;
    void calibration_finish() override;

private slots:
    void handleError(QModbusDevice::Error error);

private:
    // The outcome of one request.
    struct Outcome
    {
        int result = 0;
        uchar error = 0;         // 100 + exception code, 99, or 0
        bool awaited = false;    // a reply was waited for (not: no client, not sent, at once)
        bool exception = false;  // the device answered with a protocol error
        QVector<quint16> values; // registers read, or written as echoed
    };
    // Marks one operation; the outermost one runs the operations kept during its waits.
    class Operation
    {
    public:
        explicit Operation(KesModbus *owner);
        ~Operation();

    private:
        KesModbus *m_owner;
    };

    void createClient(int type);
    Outcome request(uchar id, const QModbusDataUnit &unit, bool write, int timeout);
    int readRegisters(uchar id, int start_register, int count, uchar &error);
    int blockRead(uchar id, ushort address, ushort length, uchar &error);
    Outcome readOne(uchar id, ushort address, int registers);
    static Outcome withAskedCount(Outcome out, int registers);
    Outcome writeByte(uchar id, ushort address, int data);
    Outcome writeWord(uchar id, ushort address, int data);
    Outcome writeLong(uchar id, ushort address, int data);
    // The 1-, 2- and 4-byte accesses differ only in their width (1, 2 or 4 bytes).
    Outcome readWidth(uchar id, ushort address, int width);
    Outcome writeWidth(uchar id, ushort address, int width, int data);
    static int valueOf(const Outcome &out, ushort address, int width);
    int blockingRead(uchar id, ushort address, int width, int &data, uchar &error);
    int blockingWrite(uchar id, ushort address, int width, int data, uchar &error);
    void resetLink();
    // Waits out the settling time after a request to `id` that timed out: its late reply must
    // reach the client while no request waits, so that it is dropped, not taken as an answer.
    void settleAfterLateReply(uchar id);
    // True (and `later` kept) when called from inside a request's wait.
    bool deferred(std::function<void()> later);
    void runDeferred();

    QPointer<QModbusClient> m_client;
    std::atomic<bool> m_hasClient{false}; // read by isOpen() from the user-interface thread
    QByteArray m_readBuffer;
    bool m_written = false;

    int m_waits = 0; // requests waiting for their reply, nested or not
    int m_lateReplyGraceMs = defaultLateReplyGraceMs;
    int m_replyTimeoutMs = defaultReplyTimeoutMs;
    int m_lateId = -1;             // the server of the last request that timed out
    QDeadlineTimer m_lateDeadline; // until when its answer may still come
    int m_operations = 0;          // operations on the stack
    bool m_runningDeferred = false;
    std::deque<std::function<void()>> m_deferred;
};
