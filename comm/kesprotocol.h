#pragma once

#include "comm/resultcodes.h"
#include "devmodel/constants.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QVector>

class QIODevice;

// Abstract base of the two packet protocols. One operation is one blocking exchange on the I/O
// device that the owning transport sets: build the instruction packet, write it, wait in the
// calling thread for the status packet, check it and return a result code (kes::ResultCode) with
// the device's error byte. Every packet sent or accepted is reported as a PacketItem.
//
// A protocol object lives in its transport's worker thread and is used only there.
class KesProtocol : public QObject
{
    Q_OBJECT
public:
    // One packet for the logs, exactly as it went over the line.
    struct PacketItem
    {
        qint64 tick = 0;   // ms since the epoch when written or accepted
        int direction = 0; // 0 transmitted, 1 received
        kes::Protocol version = kes::Protocol::Unknown; // Modbus only from the serial transport
        QByteArray packet; // header to checksum/CRC, with the stuffing of protocol 2.0
        QString note;      // empty, or "RX Corrupt"
    };
    // One request of a (fast) bulk read: the low byte of id, low 16 bits of address and length
    // are sent.
    struct BulkReadEntry
    {
        qint32 id = 0;
        qint32 address = 0;
        qint32 length = 0;
    };
    struct BulkReadResult
    {
        qint32 id = 0;
        qint32 address = 0;
        qint32 length = 0;
        QByteArray data;
        qint32 error = 0; // the device's error byte
    };

    explicit KesProtocol(QObject *parent = nullptr);
    ~KesProtocol() override;

    // connection, set by the owning transport
    void setDevice(QIODevice *device) { m_device = device; }
    QIODevice *device() const { return m_device; }
    void setBaudrate(int baudrate) { m_baudrate = baudrate; }
    int baudrate() const { return m_baudrate; }
    void setLatency(int latency) { m_latency = latency; }
    int latency() const { return m_latency; }
    // True while an exchange waits for its reply or a collection runs: the serial transport must
    // not call parseIncoming() then.
    bool isReceiving() const { return m_receiving; }
    // Bytes received and not yet consumed (left for the next receive or parseIncoming()).
    QByteArray rxBuffer() const { return m_rxBuffer; }
    // How long after an unanswered request its device may still answer: the next request to
    // that device (or to all devices) waits this long for the line to settle first.
    void setLateReplyGraceMs(int ms) { m_lateReplyGraceMs = ms; }
    int lateReplyGraceMs() const { return m_lateReplyGraceMs; }
    static constexpr int defaultLateReplyGraceMs = 100;

    // bus operations; out-parameters are left untouched when the exchange fails
    virtual kes::Protocol protocolVersion() const = 0;
    virtual int ping(uchar id, ushort *model_number, uchar *firmware_version, uchar *error) = 0;
    virtual int read(uchar id, ushort address, ushort length, uchar *data, uchar *error) = 0;
    virtual int write(uchar id, ushort address, ushort length, const uchar *data, uchar *error) = 0;
    virtual int regWrite(uchar id, ushort address, ushort length, const uchar *data) = 0;
    virtual int action(uchar id) = 0;
    virtual int reset(uchar id) = 0;
    virtual int reboot(uchar id) = 0;
    virtual int restart(uchar id) = 0;
    virtual int clear(uchar id, uchar param) = 0;
    virtual int sysWrite(uchar id, ushort address, ushort length, const uchar *data,
                         uchar *error) = 0;
    // Parses what arrived while no request waits and reports every whole packet.
    virtual void parseIncoming() = 0;
    virtual int broadcastPing(int timeout_ms) = 0;
    virtual int bulkRead(const QVector<BulkReadEntry> &entries,
                         QVector<BulkReadResult> *results) = 0;
    virtual int bulkWrite(const QByteArray &param) = 0;
    virtual int reservedWrite(const QByteArray &param) = 0;
    virtual int syncWrite(ushort address, ushort data_length, const QByteArray &param) = 0;
    virtual int shufflePing(int timeout_ms) = 0;
    virtual int shuffleId(uchar id, const QByteArray &param, int timeout_ms, int count) = 0;
    virtual int reservedShuffle(uchar id, const QByteArray &param, int timeout_ms, int count) = 0;
    virtual int fastBulkRead(const QVector<BulkReadEntry> &entries,
                             QVector<BulkReadResult> *results) = 0;
    virtual int auxBackup(uchar id) = 0;
    virtual int auxRestore(uchar id) = 0;
    virtual int readDump(uchar id, ushort index, ushort size, uchar type, QByteArray *data) = 0;

    // time-outs
    // Milliseconds for a transfer of n bytes: ten bit times per byte, a fixed 34 ms, the latency.
    int packetTimeout(int n) const;
    // Start the reply window: packetTimeout(n), or ms. Right after a request that a serial port
    // took at once, the window counts from that hand-over.
    void setPacketTimeout(int n);
    void setTimeout(int ms);
    // Whole milliseconds since the window started.
    qint64 elapsedTime();
    // True once the window is over (measured in nanoseconds), or once the worker thread is asked
    // to stop: an exchange cut short by a stop ends as a time-out.
    bool isTimeout();

signals:
    void resetCompleted(int result, uchar id, uchar error);
    void rebootCompleted(int result, uchar id, uchar error);
    void clearCompleted(int result, uchar id, uchar error);
    void updateRxStatus(bool status);
    void updateTxStatus(bool status);
    void outputPacket(PacketItem packet_item);
    void kesFound(uchar id, ushort model_number, uchar firmware_version);
    void shufflePingStatus(uchar id, uchar org_id, ushort model_number, uchar firmware_version);
    void shuffleIdStatus(uchar id, uchar org_id, ushort model_number, uchar firmware_version);
    void auxBackupCompleted(int result, uchar id, uchar error);
    void auxRestoreCompleted(int result, uchar id, uchar error);

protected slots:
    // Flushes the receive buffer as "RX Corrupt" records of at most 20 bytes.
    void onTimeout();

protected:
    // Monotonic clock of the reply windows, in nanoseconds; tests replace it.
    virtual qint64 monotonicNSecs() const;

    // shared transmit/receive steps
    // Writes a finished packet: 0, or ResultTxFailed when not written within its time-out.
    int transmit(const QByteArray &packet);
    // Reads what the device has into the receive buffer: at once when bytes are available,
    // else after waiting for bytes until the window ends (in slices of at most
    // kes::stopCheckMs, so that a stop request is seen). Returns whether bytes were read.
    bool readIncoming();
    // One read attempt inside the reply window. Bytes that arrived by the end of the window are
    // still handed over (a busy thread may look late); after that the window is over.
    enum class WindowRead { Bytes, Nothing, Over };
    WindowRead readWithinWindow();
    // Before a request that expects replies from `id` (254: from any device): waits out the
    // settling time of a request to that device that went unanswered, then takes everything
    // that arrived meanwhile off the line, logs the whole packets and drops the rest, so that
    // no earlier reply can be taken for the answer to this request.
    void dropStaleInput(uchar id);
    // The request to `id` got no fitting reply: its answer may still come.
    void noteUnanswered(uchar id);
    // Whether the next request to that device will first wait for a late answer.
    bool awaitsLateReply() const { return m_lateId >= 0 && !m_lateDeadline.hasExpired(); }
    void emitPacket(int direction, const QByteArray &packet, const QString &note = QString());

    // Marks the object as receiving for the lifetime of the guard.
    class ReceivingGuard
    {
    public:
        explicit ReceivingGuard(KesProtocol *p)
            : m_p(p)
            , m_old(p->m_receiving)
        {
            p->m_receiving = true;
        }
        ~ReceivingGuard() { m_p->m_receiving = m_old; }
        ReceivingGuard(const ReceivingGuard &) = delete;
        ReceivingGuard &operator=(const ReceivingGuard &) = delete;

    private:
        KesProtocol *m_p;
        bool m_old;
    };

    QIODevice *m_device = nullptr;
    QByteArray m_rxBuffer;
    QByteArray m_corruptBuffer;
    bool m_receiving = false;
    int m_baudrate = 57600;
    int m_latency = 0;
    qint64 m_timeoutStart = 0;  // ns of monotonicNSecs()
    double m_timeoutLength = 0; // ms, 0 once the window is over

private:
    void startWindow(double ms);
    qint64 m_handedOverNs = -1; // when a request went to the port at once, until its window
    int m_lateReplyGraceMs = defaultLateReplyGraceMs;
    int m_lateId = -1;             // the device of the last unanswered request
    QDeadlineTimer m_lateDeadline; // until when its answer may still come
    bool m_windowSpent = false;    // the last read of the current window was done
    qint64 elapsedNSecs();
    // How long the next wait for bytes may last: the rest of the window, at most one slice.
    int waitMs();
};

Q_DECLARE_METATYPE(KesProtocol::PacketItem)
Q_DECLARE_METATYPE(KesProtocol::BulkReadEntry)
Q_DECLARE_METATYPE(KesProtocol::BulkReadResult)
