#pragma once

#include "devmodel/deviceinfo.h"
#include "devmodel/options.h"

#include <QObject>
#include <QString>

#include <atomic>

class KesComm;

// Searches the configured serial ports for devices. For every port it first probes for a
// controller board at ID 200; then, for every baud rate, it opens a transport of its own and
// tries each selected packet protocol (pinging every ID of the range, or one broadcast ping
// per protocol behind a board and in broadcast mode) and finally Modbus RTU.
//
// The worker lives in a thread of its own (the scan dialog's): start() runs the whole scan
// there and returns when it is done or stopped; the transports it makes live and die in that
// thread. Every signal reaches the user-interface thread queued. stop() is the one call that
// comes straight from another thread: it only sets an atomic flag, read before each port,
// baud rate, protocol stage and ID, so the scan ends after the ping or broadcast ping that is
// running.
class ScanPort : public QObject
{
    Q_OBJECT

public:
    explicit ScanPort(QObject *parent = nullptr);
    ~ScanPort() override;

    // thread-safe control
    void stop() { m_stop.store(true); }
    bool isStopRequested() const { return m_stop.load(); }

    // How long a broadcast ping collects replies at a bus rate, in ms.
    static int broadcastTimeout(int baudrate);
    // Every broadcast ping collects this long instead, when above 0; tests whose devices
    // answer at once shorten the collection. Thread-safe; a ping already collecting keeps its
    // time.
    void setBroadcastCollectMs(int ms) { m_broadcastCollectMs.store(ms); }
    // Every ping of the scan (the board probe, each ID, each Modbus address) waits at least
    // this long for its reply when above 0, rather than about the time its packets take on the
    // line; tests whose simulated devices may be kept off a busy machine's cores lengthen it.
    // Set it before start().
    void setReplyWindowMs(int ms) { m_replyWindowMs = ms; }
    // The number of progress steps of a whole scan.
    static int progressTotal(const kes::ScanOption &option, bool broadcast);

public slots:
    void start(kes::ScanOption option, int network_delay, bool broadcast);

signals:
    void openFailed(QString port_name, int baudrate);
    void deviceFound(kes::DeviceInfo device_info);
    void progress(QString version, QString port_name, int baudrate, uchar id, int count);
    void finished();

private slots:
    // replies to a broadcast ping, called in this thread while the ping collects
    void onKesFound(uchar id, ushort model_number, uchar firmware_version);

private:
    struct Run
    {
        kes::ScanOption option;
        int networkDelay = 0;
        bool broadcast = false;
        int ids = 0; // IDs per stage
        int count = 0;
        QString version; // the protocol as the progress shows it
    };

    // The latency a packet transport of the scan allows for every reply.
    int replyLatency(int networkDelay) const;
    int probeController(const QString &port, int networkDelay);
    void scanPacketProtocols(Run &run, const QString &port, int baud, int board);
    void scanStage(Run &run, KesComm &transport, const QString &port, int baud, int board);
    void scanModbus(Run &run, const QString &port, int baud, int board);
    void report(int connectionType, const QString &port, int baud, int id, quint16 model,
                quint8 firmware, kes::Protocol version, int board);

    std::atomic<bool> m_stop{false};
    std::atomic<int> m_broadcastCollectMs{0};
    int m_replyWindowMs = 0;
    // what the replies of a broadcast ping belong to (worker thread only)
    QString m_portName;
    int m_baudrate = 0;
    kes::Protocol m_protocolVersion = kes::Protocol::Unknown;
    int m_bridgeModel = 0;
};
