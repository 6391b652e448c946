#pragma once

#include "comm/kescomm.h"
#include "devmodel/deviceinfo.h"
#include "devmodel/modelinfo.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

class QThread;
namespace kes {
struct GraphOption;
}

// The connection to the selected device: at most one transport (KesPort, KesTcpClient or
// KesModbus) in a worker thread of its own, created by the device's connection type. The
// features send their requests here and observe the completions, the refresh and the
// connection state here; nothing talks to a transport past this object. The refresh block of
// the device being refreshed is decoded here, once, into the model's item values and the
// record's cells. Lives in the user-interface thread; see docs/threading.md.
class DeviceConnection : public QObject
{
    Q_OBJECT

public:
    // Makes the transport for a device, configured but not yet moved to a thread; none for a
    // connection type without a transport.
    using TransportFactory = std::function<KesComm *(const kes::DeviceInfo &device)>;
    static KesComm *createTransport(const kes::DeviceInfo &device);

    explicit DeviceConnection(QObject *parent = nullptr);
    ~DeviceConnection() override;

    void setTransportFactory(TransportFactory factory);

    // the transport and its thread
    // Retires the current transport and builds one for the device; false when its connection
    // type has none. The transport connects in its thread and reports through stateChanged.
    bool open(const kes::DeviceInfo &device);
    // Forgets the transport: its thread is asked to quit and waited for a while; a thread still
    // inside a long exchange then deletes itself (and the transport) when it finishes.
    void retire();
    // At exit: like retire, but waits for the worker's current exchange, which is bounded.
    void shutDown();
    KesComm *transport() const { return m_transport; }
    bool hasTransport() const { return m_transport != nullptr; }
    bool isModbus() const { return m_transport && m_transport->isModbus(); }
    // read directly from the worker's atomics
    bool isOpen() const { return m_transport && m_transport->isOpen(); }
    double meanCycleTime() const { return m_transport ? m_transport->meanCycleTime() : 0.0; }
    double meanAgingCycleTime() const;
    bool isTestRunning() const { return m_transport && m_transport->isTestRunning(); }
    kes::Protocol protocolVersion() const;

    // state: true between the transport's reports of Connected and Disconnected
    bool isConnected() const { return m_connected; }
    // True once a refresh block of the refresh target has been decoded since the transport
    // last connected. Item records are shared by every device of a model, so before that they
    // may still hold another device's values.
    bool refreshedSinceConnected() const { return m_refreshedSinceConnected; }
    int refreshInterval() const { return m_refreshInterval; }

    // the device whose refresh blocks are decoded, with the model its items belong to
    void setRefreshTarget(kes::DeviceInfo *device, kes::ModelInfo *model);
    kes::DeviceInfo *refreshDevice() const { return m_refreshDevice; }
    // Decodes a block read from address 0 into the items it holds whole; the items behind the
    // block keep their values. Any other place that gets a block calls this too.
    static void decodeBlock(const QByteArray &block, kes::DeviceInfo *device,
                            kes::ModelInfo *model);

public slots:
    // requests (each travels to the transport as a queued call)
    void connectDevice(uchar id);
    void disconnectDevice();
    // Asks the transport to let go of its port and waits, with the event loop running, until it
    // reports its state or `ms` have passed (the scan and a protocol switch need the port).
    void disconnectAndWait(int ms);
    void startUpdate(uchar id, ushort length, int interval);
    // the refresh of a record: its whole table, protocol 1.0 at most 200 bytes, every refresh
    // interval, or every `interval` ms (the graph's own rate)
    void startRefresh(const kes::DeviceInfo *device);
    void startRefresh(const kes::DeviceInfo *device, int interval);
    void stopUpdate();
    // The refresh interval of the options (ms); a running refresh takes it at once.
    void setRefreshInterval(int interval);
    void startGraph(uchar id, ushort address, ushort length, int interval);
    void stopGraph();
    // The graph's reads: in speed mode, with a block to read, only that block; otherwise the
    // refresh, which the graph samples; both at the graph's interval.
    void startGraphReads(const kes::DeviceInfo *device, const kes::GraphOption &graph);
    // The graph's reads end and the refresh goes on at the refresh interval.
    void stopGraphReads(const kes::DeviceInfo *device);
    void write(uchar id, ushort address, int width, quint32 value,
               kes::Protocol protocolVersion = kes::Protocol::Unknown);
    void read(uchar id, ushort address, int width,
              kes::Protocol protocolVersion = kes::Protocol::Unknown);
    void sysWrite(uchar id, ushort address, int width, quint32 value,
                  kes::Protocol protocolVersion = kes::Protocol::Unknown);
    void reset(uchar id);
    void reboot(uchar id);
    void clear(uchar id, uchar param);
    void auxBackup(uchar id);
    void auxRestore(uchar id);
    void setProtocolVersion(kes::Protocol version);
    void getErrorHistory(uchar id, ushort countAddress, ushort indexAddress, ushort dataAddress);

signals:
    // requests as they leave for the transport
    void connectRequested(uchar id);
    void disconnectRequested();
    void startUpdateRequested(uchar id, ushort length, int interval);
    void stopUpdateRequested();
    void setUpdateIntervalRequested(int interval);
    void startGraphRequested(uchar id, ushort address, ushort length, int interval);
    void stopGraphRequested();
    void write1ByteRequested(uchar id, ushort address, uchar value, kes::Protocol protocolVersion);
    void write2ByteRequested(uchar id, ushort address, ushort value, kes::Protocol protocolVersion);
    void write4ByteRequested(uchar id, ushort address, uint value, kes::Protocol protocolVersion);
    void read1ByteRequested(uchar id, ushort address, kes::Protocol protocolVersion);
    void read2ByteRequested(uchar id, ushort address, kes::Protocol protocolVersion);
    void read4ByteRequested(uchar id, ushort address, kes::Protocol protocolVersion);
    void sysWrite1ByteRequested(uchar id, ushort address, uchar value,
                                kes::Protocol protocolVersion);
    void sysWrite2ByteRequested(uchar id, ushort address, ushort value,
                                kes::Protocol protocolVersion);
    void sysWrite4ByteRequested(uchar id, ushort address, uint value,
                                kes::Protocol protocolVersion);
    void resetRequested(uchar id);
    void rebootRequested(uchar id);
    void clearRequested(uchar id, uchar param);
    void auxBackupRequested(uchar id);
    void auxRestoreRequested(uchar id);
    void setVersionRequested(kes::Protocol version);
    void getErrorHistoryRequested(uchar id, ushort countAddress, ushort indexAddress,
                                  ushort dataAddress);

    // connection state
    void stateChanged(int state);
    void connected();
    void disconnected();
    // the port did not open, or the device did not answer the connect's pings
    void connectFailed();
    void rxActivity();
    void txActivity();

    // completions, by width (value as sent or read)
    void writeCompleted(int result, uchar id, ushort address, int width, quint32 value,
                        uchar error);
    void readCompleted(int result, uchar id, ushort address, int width, quint32 value, uchar error);
    void sysWriteCompleted(int result, uchar id, ushort address, int width, quint32 value,
                           uchar error);
    // the same completions in the transport's own form
    void write1ByteCompleted(int result, uchar id, ushort address, uchar value, uchar error);
    void write2ByteCompleted(int result, uchar id, ushort address, ushort value, uchar error);
    void write4ByteCompleted(int result, uchar id, ushort address, uint value, uchar error);
    void resetCompleted(int result, uchar id, uchar error);
    void rebootCompleted(int result, uchar id, uchar error);
    void clearCompleted(int result, uchar id, uchar error);
    void auxBackupCompleted(int result, uchar id, uchar error);
    void auxRestoreCompleted(int result, uchar id, uchar error);

    // refresh and graph reads
    void updateCompleted(int result, uchar id, ushort length, QByteArray data, uchar error,
                         qlonglong tick);
    void graphReadCompleted(int result, uchar id, ushort address, ushort length, QByteArray data,
                            uchar error, qlonglong tick);
    // The refresh target's items and cells hold a new block; `elapsedMs` counts on a monotonic
    // clock from the connection's start, for time axes.
    void refreshed(kes::DeviceInfo *device, uchar error, qint64 elapsedMs);
    void refreshedSinceConnectedChanged(bool refreshed);

private:
    void wire(KesComm *transport);
    void onUpdateCompleted(int result, uchar id, const QByteArray &data, uchar error, bool current);
    void setRefreshedSinceConnected(bool refreshed);
    void onStateChanged(int state);
    void onConnectFailed();
    // Hands the transport over, asks its thread to stop and waits up to waitMs; true when the
    // thread has finished.
    bool handOver(QThread *thread, int waitMs);

    TransportFactory m_factory;
    KesComm *m_transport = nullptr;
    QThread *m_thread = nullptr;
    // Set by this thread before it asks the worker thread to quit; the worker reads it before
    // it deletes the transport. The toolkit's own hand-over is invisible to ThreadSanitizer;
    // this one shows that everything done here with the transport comes before its end.
    std::shared_ptr<std::atomic<bool>> m_handedOver;
    // Counts the transports opened; a report carries the count of its transport.
    quint64 m_generation = 0;
    bool m_connected = false;
    bool m_refreshedSinceConnected = false;
    int m_refreshInterval;
    kes::DeviceInfo *m_refreshDevice = nullptr;
    kes::ModelInfo *m_refreshModel = nullptr;
    QElapsedTimer m_clock;
};
