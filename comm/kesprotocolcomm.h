#pragma once

#include "comm/kescomm.h"

#include <atomic>

class KesProtocol1;
class KesProtocol2;
class QIODevice;

// The part of a transport that speaks the packet protocols 1.0 and 2.0: it owns one object of
// each, keeps one as the current protocol, and carries out every operation that is a matter of
// the protocol rather than of the medium. The medium (serial port, TCP socket) belongs to the
// subclasses, which implement opening, closing, connecting and the periodic reads.
class KesProtocolComm : public KesComm
{
    Q_OBJECT
public:
    explicit KesProtocolComm(QObject *parent = nullptr);
    ~KesProtocolComm() override;

    // protocol selection
    kes::Protocol protocolVersion() override;
    void setProtocolVersion(kes::Protocol version) override;
    void setNetworkDelay(int ms) override;
    KesProtocol *currentProtocol() const { return m_current.load(); }
    KesProtocol1 *protocol1() const { return m_protocol1; }
    KesProtocol2 *protocol2() const { return m_protocol2; }

    // forwarded to the current protocol
    int ping(uchar id, ushort &model_number, uchar &firmware_version, uchar &error) override;
    int broadcastPing(int timeout) override;
    int shufflePing(int timeout) override;
    int shuffleId(uchar id, QByteArray param, int timeout, int count) override;
    int bulkWrite(QByteArray param) override;
    int motionBulkWrite(QByteArray param) override;
    bool isMoving(kes::MotionAgingOption option) override;
    int dumpReadData(uchar type, ushort index, ushort size) override;

    // block access of the current protocol (subclasses, firmware engine)
    int read(uchar id, ushort address, ushort length, uchar *buffer, uchar *error);
    int write(uchar id, ushort address, ushort length, const uchar *data, uchar *error);
    // Whether an error byte of the current protocol says the device refused the request: a
    // read answered so brought no values (the caller's buffer keeps what it held).
    bool refused(uchar error) const;

    // blocking single-item access, no signal
    int read1Byte(uchar id, ushort address, int &data, uchar &error) override;
    int read2Byte(uchar id, ushort address, int &data, uchar &error) override;
    int read4Byte(uchar id, ushort address, int &data, uchar &error) override;
    int write1Byte(uchar id, ushort address, int data, uchar &error) override;
    int write2Byte(uchar id, ushort address, int data, uchar &error) override;
    int write4Byte(uchar id, ushort address, int data, uchar &error) override;

    // Set while the firmware engine talks to a bootloader and reads the port itself.
    bool isBootloaderMode() const { return m_bootloaderMode; }
    void setBootloaderMode(bool on) { m_bootloaderMode = on; }

public slots:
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
    int syncWrite(ushort address, ushort data_length, QByteArray param,
                  kes::Protocol protocol_version = kes::Protocol::Unknown) override;
    int reset(uchar id) override;
    int reboot(uchar id) override;
    int clear(uchar id, uchar param) override;
    int auxBackup(uchar id) override;
    int auxRestore(uchar id) override;
    void startMultiGraph(kes::MultiGraphReadParams params, int interval,
                         bool fast = false) override;
    void calibration_ready(KesComm::CalibrationParam param) override;
    void calibration_next_step(int step) override;
    void calibration_finish() override;

protected:
    // Points both protocols at the medium they write to and read from.
    void bindProtocols(QIODevice *device);
    // Bit rate and extra latency of the current protocol, used for its packet time-outs.
    void configureCurrentProtocol(int baud, int latency);
    // Runs one bulk read (plain or fast) of the multi-device graph list; shared by the
    // subclasses' multi-device graph reads.
    int bulkReadGraph(bool fast, kes::MultiGraphReadResults &results);
    // Pings the device once more after a short pause when the first ping fails: a device
    // that was just powered or switched rate can miss the first packet.
    bool pingWithRetry(uchar id);
    // The end of a connect once the medium is open: the device answers a ping (with its
    // retry) and the state becomes Connected, or the medium closes and the failure is reported.
    bool connectAnswering(uchar id);
    // The periodic reads once the medium is ready: each counts for the cycle time, reads and
    // reports its completion.
    int readForUpdate(uchar id, ushort length);
    int readForGraph(uchar id, ushort address, ushort length);
    int readForMultiGraph(bool fast);

    QVector<KesProtocol::BulkReadEntry> m_bulkReadList;
    int m_calibrationPositions[4] = {};

private:
    bool m_bootloaderMode = false;
    // Runs `transaction` on the protocol named by `version` (the current one when empty) and
    // puts the previous protocol back afterwards, whatever the result.
    template <typename Transaction> int onProtocol(kes::Protocol version, Transaction transaction);
    int readValue(uchar id, ushort address, ushort length, uint &value, uchar &error);
    int writeValue(uchar id, ushort address, ushort length, uint value, uchar &error);
    int sysWriteValue(uchar id, ushort address, ushort length, uint value, uchar &error);

    // calibration through the connection
    int calibrationWrite(int item, uint value);
    // True when the item's value was read.
    bool calibrationRead(int item, uint &value);
    bool calibrationResponseIsReady();
    bool calibrationCommand(uint code, int waitMs);
    bool calibrationStore(uint address, uint value, uint command);
    bool calibrationRestart();

    KesProtocol1 *m_protocol1 = nullptr;
    KesProtocol2 *m_protocol2 = nullptr;
    std::atomic<KesProtocol *> m_current{nullptr};
};
