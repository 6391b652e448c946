#pragma once

#include "comm/kesprotocol.h"
#include "comm/multigraphread.h"
#include "comm/resultcodes.h"
#include "devmodel/constants.h"
#include "devmodel/options.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <atomic>
#include <functional>

class KesCommRoads;
class QTimer;

// One connection to the bus (serial port, TCP link to the Ethernet bridge, Modbus link).
//
// The object is created without a parent, configured, then moved into a worker thread of its
// own. From then on it is driven either by queued requests from the user-interface thread (the
// slots, which answer with a completion signal) or by direct calls from a worker that lives in
// the same thread (the blocking operations and their return values). Every operation returns
// one of the result codes of kes::ResultCode.
//
// Only a few values are read directly from the user-interface thread: meanCycleTime(),
// meanAgingCycleTime(), isOpen(), isModbus(), protocolVersion() and isTestRunning(). Their
// state is kept in atomics (or behind a lock) that the worker writes.
class KesComm : public QObject
{
    Q_OBJECT
public:
    enum State { Disconnected = 0, Connected = 1 };
    Q_ENUM(State)

    // the connection types of the found-device records
    enum TransportType {
        SerialPort = kes::SerialConnection,
        TcpBridge = kes::TcpBridgeConnection,
        ModbusRtu = kes::ModbusRtuConnection,
        ModbusTcp = kes::ModbusTcpConnection,
    };

    // keys of setParameter
    enum ParameterKey {
        PortName = 0,
        BaudRate = 1,
        DataBits = 2,
        Parity = 3,
        StopBits = 4,
        FlowControl = 5,
        TcpPort = 6,
        IpAddress = 7,
    };

    struct CalibrationParam
    {
        quint16 id = 0;
        // "Position Raw", "QC Command", "QC Response", "QC Address", "QC Data", in this order
        quint16 address[5] = {};
        quint16 length[5] = {};
    };
    enum CalibrationItem { PositionRaw = 0, QcCommand, QcResponse, QcAddress, QcData };

    struct DumpType
    {
        bool type[5] = {};
    };

    struct AgingData
    {
        int time = 0; // ms from the start of a pass
        int value = 0;
    };
    using AgingDatas = QVector<AgingData>;

    struct MultiAgingParam
    {
        qint32 id = 0;
        qint32 startAddress = 0;
        qint32 startLength = 0;
        qint32 targetAddress = 0;
        qint32 targetLength = 0;
        qint32 watchdogAddress = 0;
    };
    using MultiAgingParams = QVector<MultiAgingParam>;

    // The time source of the tick rule and the cycle-time statistic, in ms. Monotonic by
    // default so that a clock set back or forward never drops or doubles a read.
    using Clock = std::function<qint64()>;

    explicit KesComm(QObject *parent = nullptr);
    ~KesComm() override;

    // Registers every record type that travels through queued signals (idempotent).
    static void registerMetaTypes();

    // connection parameters (take effect at the next open)
    bool setParameter(int key, const QVariant &value);
    QString portName() const { return m_portName; }
    int baudrate() const { return m_baudrate; }
    int dataBits() const { return m_dataBits; }
    int parity() const { return m_parity; }
    int stopBits() const { return m_stopBits; }
    int flowControl() const { return m_flowControl; }
    quint16 tcpPort() const { return m_tcpPort; }
    QString ipAddress() const { return m_ipAddress; }

    int transportType() const { return m_transportType; }
    bool isModbus() const;
    State state() const { return m_state; }
    int networkDelay() const { return m_networkDelay; }

    // readable from any thread
    double meanCycleTime() const { return m_meanCycleTime.load(); }
    double meanAgingCycleTime() const { return m_meanAgingCycleTime.load(); }
    bool isTestRunning() const { return m_testRunning.load(); }

    void emitStateChanged(KesComm::State state);
    void updateCycleTime();
    void setClock(Clock clock);

    // The fixed pauses of a transport (the connect retry, a freshly opened port settling, the
    // calibration steps) all go through one function: by default a sleep that ends early when
    // the worker thread is asked to stop. Tests replace it to see the pauses.
    using Pause = std::function<void(int ms)>;
    void setPause(Pause pause);

    // Non-zero when the serial bus is reached through a controller board at ID 200 that relays
    // at its own bus rate; set by the creator before the object moves to its thread.
    int controllerBridge() const { return m_controllerBridge; }
    void setControllerBridge(int boardModel) { m_controllerBridge = boardModel; }

    // bus operations, blocking, called in the worker thread
    virtual int ping(uchar id, ushort &model_number, uchar &firmware_version, uchar &error) = 0;
    virtual int broadcastPing(int timeout) = 0;
    virtual int shufflePing(int timeout) = 0;
    virtual int shuffleId(uchar id, QByteArray param, int timeout, int count) = 0;
    virtual bool isOpen() = 0;
    virtual bool setBaudrate(int baud) = 0;
    virtual kes::Protocol protocolVersion() = 0;
    virtual void setProtocolVersion(kes::Protocol version) = 0;
    virtual void setNetworkDelay(int ms) = 0;
    virtual int read1Byte(uchar id, ushort address, int &data, uchar &error) = 0;
    virtual int read2Byte(uchar id, ushort address, int &data, uchar &error) = 0;
    virtual int read4Byte(uchar id, ushort address, int &data, uchar &error) = 0;
    virtual int write1Byte(uchar id, ushort address, int data, uchar &error) = 0;
    virtual int write2Byte(uchar id, ushort address, int data, uchar &error) = 0;
    virtual int write4Byte(uchar id, ushort address, int data, uchar &error) = 0;

public slots:
    virtual bool open(QString port_name, int baudrate) = 0;
    virtual void close() = 0;
    virtual int write1ByteTxRx(uchar id, ushort address, uchar data,
                               kes::Protocol protocol_version = kes::Protocol::Unknown) = 0;
    virtual int write2ByteTxRx(uchar id, ushort address, ushort data,
                               kes::Protocol protocol_version = kes::Protocol::Unknown) = 0;
    virtual int write4ByteTxRx(uchar id, ushort address, uint data,
                               kes::Protocol protocol_version = kes::Protocol::Unknown) = 0;
    virtual int read1ByteTxRx(uchar id, ushort address,
                              kes::Protocol protocol_version = kes::Protocol::Unknown) = 0;
    virtual int read2ByteTxRx(uchar id, ushort address,
                              kes::Protocol protocol_version = kes::Protocol::Unknown) = 0;
    virtual int read4ByteTxRx(uchar id, ushort address,
                              kes::Protocol protocol_version = kes::Protocol::Unknown) = 0;
    virtual int sysWrite1ByteTxRx(uchar id, ushort address, uchar data,
                                  kes::Protocol protocol_version = kes::Protocol::Unknown) = 0;
    virtual int sysWrite2ByteTxRx(uchar id, ushort address, ushort data,
                                  kes::Protocol protocol_version = kes::Protocol::Unknown) = 0;
    virtual int sysWrite4ByteTxRx(uchar id, ushort address, uint data,
                                  kes::Protocol protocol_version = kes::Protocol::Unknown) = 0;
    virtual int reset(uchar id) = 0;
    virtual int reboot(uchar id) = 0;
    virtual int clear(uchar id, uchar param) = 0;
    virtual int syncWrite(ushort address, ushort data_length, QByteArray param,
                          kes::Protocol protocol_version = kes::Protocol::Unknown) = 0;
    virtual int auxBackup(uchar id) = 0;
    virtual int auxRestore(uchar id) = 0;

public:
    virtual bool connectDevice(uchar id) = 0;
    virtual void disconnectDevice() = 0;
    virtual int updateRead(uchar id, ushort length) = 0;
    virtual int graphRead(uchar id, ushort address, ushort length) = 0;

public slots:
    virtual void startMultiGraph(kes::MultiGraphReadParams params, int interval,
                                 bool fast = false) = 0;

public:
    virtual int multiGraphRead(kes::MultiGraphReadParams params) = 0;
    virtual int bulkWrite(QByteArray param) = 0;
    virtual int motionBulkWrite(QByteArray param) = 0;
    virtual bool isMoving(kes::MotionAgingOption option) = 0;

public slots:
    virtual void calibration_ready(KesComm::CalibrationParam param) = 0;
    virtual void calibration_next_step(int step) = 0;
    virtual void calibration_finish() = 0;

public:
    virtual int dumpReadData(uchar type, ushort index, ushort size) = 0;

public slots:
    // connection state
    bool connectKes(uchar id);
    void disconnectKes();

    // periodic refresh and graph reads
    void startUpdate(uchar id, ushort length, int interval);
    void stopUpdate();
    void setUpdateInterval(int interval);
    void startGraph(uchar id, ushort address, ushort length, int interval);
    void stopGraph();
    void stopMultiGraph();

    // timed test roads
    void startAging(uchar id, ushort address, ushort length, int repeat, KesComm::AgingDatas list,
                    KesComm::AgingDatas repeat_list);
    void stopAging();
    void startMultiAging(KesComm::MultiAgingParams params, kes::MultiAgingOption option);
    void stopMultiAging();
    void startMotionAging(kes::MotionAgingOption option);
    void stopMotionAging();
    void getErrorHistory(uchar id, ushort count_address, ushort index_address, ushort data_address);
    void dumpRead(KesComm::DumpType type);

signals:
    void openFailed(QString port_name, int baudrate);
    // The port opened but the device did not answer the connect's pings (the port is closed
    // again; stateChanged is not emitted for a transport that never was connected).
    void connectFailed(uchar id);
    void openSucceed(QString port_name, int baudrate);
    void closed();
    void stateChanged(KesComm::State state);
    void kesFound(uchar id, ushort model_number, uchar firmware_version);
    void shufflePingStatus(uchar id, uchar org_id, ushort model_number, uchar firmware_version);
    void shuffleIdStatus(uchar id, uchar org_id, ushort model_number, uchar firmware_version);
    void read1ByteCompleted(int result, uchar id, ushort address, uchar data, uchar error);
    void read2ByteCompleted(int result, uchar id, ushort address, ushort data, uchar error);
    void read4ByteCompleted(int result, uchar id, ushort address, uint data, uchar error);
    void write1ByteCompleted(int result, uchar id, ushort address, uchar data, uchar error);
    void write2ByteCompleted(int result, uchar id, ushort address, ushort data, uchar error);
    void write4ByteCompleted(int result, uchar id, ushort address, uint data, uchar error);
    void sysWrite1ByteCompleted(int result, uchar id, ushort address, uchar data, uchar error);
    void sysWrite2ByteCompleted(int result, uchar id, ushort address, ushort data, uchar error);
    void sysWrite4ByteCompleted(int result, uchar id, ushort address, uint data, uchar error);
    void resetCompleted(int result, uchar id, uchar error);
    void rebootCompleted(int result, uchar id, uchar error);
    void clearCompleted(int result, uchar id, uchar error);
    void updateRxStatus(bool status);
    void updateTxStatus(bool status);
    void outputPacket(KesProtocol::PacketItem packet_item);
    // `tick` counts ms on the transport's monotonic clock (`now()`), for time axes; only packet
    // rows carry the time of day.
    void updateCompleted(int result, uchar id, ushort length, QByteArray data, uchar error,
                         qlonglong tick);
    void graphReadCompleted(int result, uchar id, ushort address, ushort length, QByteArray data,
                            uchar error, qlonglong tick);
    void getErrorHistoryCompleted(int result, QStringList error_list);
    void restoreWriteCompleted(int result, uchar error);
    void auxBackupCompleted(int result, uchar id, uchar error);
    void auxRestoreCompleted(int result, uchar id, uchar error);
    void multiGraphReadCompleted(int result, kes::MultiGraphReadResults results, qlonglong tick);
    void agingStopped();
    void multiAgingStopped(int error);
    void motionAgingStopped(int error);
    void calibration_readyFaild();
    void calibration_readySucceed();
    void calibration_nextFailed(int step);
    void calibration_nextSucceed(int step);
    void calibration_finishFailed();
    void calibration_finishSucceed();
    void dumpReadCompleted(int dump_size);
    void dumpReadDataCompleted(int result, uchar error, int type, QByteArray data);

protected:
    qint64 now() const { return m_clock(); }
    void pause(int ms) { m_pause(ms); }
    // Starts the cycle-time statistics afresh (every open does this).
    void resetCycleTimes();
    // the aging roads' own statistic, shown beside the refresh cycle time
    void updateAgingCycleTime();
    void resetAgingCycleTime();
    // Forgets the measured intervals (every close does this).
    void clearCycleIntervals();
    void setOpenFlag(bool open) { m_openFlag.store(open); }
    bool openFlag() const { return m_openFlag.load(); }
    void setBusy(bool busy) { m_busy = busy; }
    bool isBusy() const { return m_busy; }

    // set again by the Modbus transport in its thread when it builds its client; read by isModbus()
    std::atomic<int> m_transportType{SerialPort};
    QString m_portName;
    int m_baudrate = 0;
    int m_dataBits = 8;
    int m_parity = 0;
    int m_stopBits = 1;
    int m_flowControl = 0;
    quint16 m_tcpPort = 0;
    QString m_ipAddress;
    uchar m_deviceId = 0;
    int m_networkDelay = 0;
    ushort m_graphAddress = 0;
    ushort m_readLength = 0;
    kes::MultiGraphReadParams m_multiGraphParams;
    bool m_fast = false;
    CalibrationParam m_calibrationParam;

    QTimer *m_updateTimer = nullptr;
    QTimer *m_graphTimer = nullptr;
    QTimer *m_multiGraphTimer = nullptr;
    QTimer *m_agingTimer = nullptr;
    QTimer *m_multiAgingTimer = nullptr;
    QTimer *m_motionAgingTimer = nullptr;
    std::atomic<bool> m_testRunning{false};

    // the state of the timed test roads, a child that moves into the worker thread with this
    KesCommRoads &testRoads() { return *m_roads; }

    // Restarts the tick rule (a start of any periodic read does this).
    void restartTicks();

private slots:
    void onUpdateTimer();
    void onGraphTimer();
    void onMultiGraphTimer();
    void onAgingTimer();
    void onMultiAgingTimer();
    void onMotionAgingTimer();

private:
    QTimer *makeTimer(void (KesComm::*handler)());
    // The tick rule shared by the three periodic reads: true when this tick may read.
    bool acceptTick(const QTimer *timer, double lateFactor);

    struct CycleStatistic
    {
        qint64 previous = 0;
        QList<qint64> intervals;
    };
    static void addInterval(CycleStatistic &statistic, std::atomic<double> &mean, qint64 now);

    Clock m_clock;
    KesCommRoads *m_roads = nullptr;
    int m_controllerBridge = 0;
    Pause m_pause;
    CycleStatistic m_cycle;
    CycleStatistic m_agingCycle;
    std::atomic<double> m_meanCycleTime{0.0};
    std::atomic<double> m_meanAgingCycleTime{0.0};
    State m_state = Disconnected;
    bool m_busy = false;
    qint64 m_lastTick = 0;
    bool m_lateTick = false;
    std::atomic<bool> m_openFlag{false};
};

Q_DECLARE_METATYPE(KesComm::State)
Q_DECLARE_METATYPE(KesComm::CalibrationParam)
Q_DECLARE_METATYPE(KesComm::DumpType)
Q_DECLARE_METATYPE(KesComm::AgingData)
Q_DECLARE_METATYPE(KesComm::MultiAgingParam)
