/*
 * Owns at most one transport at a time and runs it in its own QThread. This object reaches the
 * transport only through signals: request signals go to the transport's slots, and the transport's
 * result signals come back to lambdas here. Because the transport lives in another thread, both
 * directions are queued. open builds a transport through the factory, moves it to a new thread,
 * wires it and asks it to connect. retire and shutDown detach it and stop the thread. m_generation
 * tags each wiring so that state reports from a retired transport are dropped. Update blocks are
 * decoded into the refresh target's items, and refreshedSinceConnected records whether one has
 * arrived since the connection came up.
 */
#include "connection/deviceconnection.h"

#include "comm/kesmodbus.h"
#include "comm/kesport.h"
#include "comm/kestcpclient.h"
#include "comm/workerthread.h"
#include "devmodel/constants.h"
#include "devmodel/options.h"
#include "devmodel/requesterror.h"
#include "devmodel/tableitemmodel.h"

#include <QEventLoop>
#include <QThread>
#include <QTimer>

namespace {

// How long retire and shutDown wait for the worker thread to finish after asking it to stop.
constexpr int threadQuitWaitMs = 2000;

} // namespace

KesComm *DeviceConnection::createTransport(const kes::DeviceInfo &device)
{
    KesComm *kes = nullptr;
    // A connection type not listed here gives no transport, which open reports as false.
    switch (device.connectionType) {
    case kes::SerialConnection:
        kes = new KesPort;
        // Only the serial transport takes the device's protocol here; the Modbus transport is
        // given none.
        kes->setProtocolVersion(device.protocolVersion);
        kes->setParameter(KesComm::PortName, device.portName);
        kes->setParameter(KesComm::BaudRate, device.baudRate);
        break;
    case kes::TcpBridgeConnection:
        // The TCP transport keeps the protocol it was built with.
        kes = new KesTcpClient;
        kes->setParameter(KesComm::IpAddress, device.ipAddress);
        kes->setParameter(KesComm::TcpPort, device.tcpPort);
        kes->setParameter(KesComm::BaudRate, device.baudRate);
        break;
    case kes::ModbusRtuConnection:
        kes = new KesModbus;
        kes->setParameter(KesComm::PortName, device.portName);
        kes->setParameter(KesComm::BaudRate, device.baudRate);
        break;
    default:
        return nullptr;
    }
    // The board itself is spoken to directly; devices behind it through its relay.
    kes->setControllerBridge(
        device.modelNumber == kes::boardModelNumber ? 0 : device.bridgeModelNumber);
    return kes;
}

DeviceConnection::DeviceConnection(QObject *parent)
    : QObject(parent)
    , m_factory(&DeviceConnection::createTransport)
    , m_refreshInterval(kes::DevelopOption().readInterval)
{
    KesComm::registerMetaTypes();
    m_clock.start();
}

DeviceConnection::~DeviceConnection()
{
    shutDown();
}

void DeviceConnection::setTransportFactory(TransportFactory factory)
{
    m_factory = factory ? std::move(factory) : TransportFactory(&DeviceConnection::createTransport);
}

// --- the transport and its thread -------------------------------------------------------------

bool DeviceConnection::open(const kes::DeviceInfo &device)
{
    // Any earlier transport is retired first, so only one is ever current.
    retire();
    setRefreshedSinceConnected(false);
    KesComm *kes = m_factory(device);
    if (!kes)
        return false;
    m_transport = kes;
    // Bumped before wire, so the new transport's state lambdas capture the new number.
    ++m_generation;
    m_thread = new QThread(this);
    // Moved before its thread starts and before wiring. The connections then cross threads and are
    // queued, and the transport's slots run in the worker thread.
    kes->moveToThread(m_thread);
    // Shared with the thread's finished handler. handOver stores true with release order before
    // stopping the thread, and the handler's acquire load pairs with that store. Writes made on
    // this side before the hand-over are therefore visible where the transport is deleted.
    auto handedOver = std::make_shared<std::atomic<bool>>(false);
    m_handedOver = handedOver;
    connect(
        m_thread, &QThread::finished, kes,
        [kes, handedOver] {
            static_cast<void>(handedOver->load(std::memory_order_acquire));
            // Connected directly, so this runs in the finishing thread after its event loop has
            // ended; no slot of the transport is running by then.
            kes->deleteLater();
        },
        Qt::DirectConnection);
    m_thread->start(QThread::InheritPriority);
    wire(kes);
    // Timestamps of refreshed() count from this open.
    m_clock.restart();
    // Queued to the worker; the result comes back later as a state change, or as openFailed or
    // connectFailed.
    connectDevice(uchar(device.id));
    return true;
}

// The requests stop at once; the transport's own result signals stay connected until it is
// deleted by its finished thread, so a completion already on its way still arrives.
void DeviceConnection::retire()
{
    if (!m_transport)
        return;
    // Only the requests are cut. The transport's result signals stay connected until it is
    // deleted.
    disconnect(this, nullptr, m_transport, nullptr);
    QThread *thread = m_thread;
    m_transport = nullptr;
    m_thread = nullptr;
    // The connection ends here, not when the old thread gets round to closing its port: on a
    // busy machine that report can come after the next transport has connected.
    if (m_connected) {
        m_connected = false;
        setRefreshedSinceConnected(false);
        // Queued, so listeners hear of the end from the event loop, not from inside retire or
        // inside the open that retired the previous transport. m_connected is already false, so a
        // later Connected report from the new transport is not undone by this.
        QMetaObject::invokeMethod(
            this,
            [this] {
                emit stateChanged(KesComm::Disconnected);
                emit disconnected();
            },
            Qt::QueuedConnection);
    }
    // A thread that finished in time is deleted here. Otherwise it is detached from this object,
    // so that destroying this object cannot destroy a thread that is still running.
    if (handOver(thread, threadQuitWaitMs)) {
        delete thread;
        return;
    }
    // Destroying a running thread would end the program: it deletes itself when it is done.
    thread->setParent(nullptr);
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
}

void DeviceConnection::shutDown()
{
    if (!m_transport)
        return;
    // Nothing reads this object while the thread finishes.
    disconnect(m_transport, nullptr, this, nullptr);
    disconnect(this, nullptr, m_transport, nullptr);
    QThread *thread = m_thread;
    m_transport = nullptr;
    m_thread = nullptr;
    // The stop ends the worker's exchange or pause in progress, so the thread finishes well
    // within the wait. Should it not, nothing would be left at exit to delete it later, and
    // destroying a running thread aborts the program: it is waited for.
    if (!handOver(thread, threadQuitWaitMs))
        thread->wait();
    delete thread;
}

bool DeviceConnection::handOver(QThread *thread, int waitMs)
{
    // Called only after open has given a transport, since m_handedOver is used unchecked. It is
    // reset so that the next open makes a fresh flag.
    m_handedOver->store(true, std::memory_order_release);
    m_handedOver.reset();
    return kes::stopWorkerThread(thread, waitMs);
}

double DeviceConnection::meanAgingCycleTime() const
{
    // With no transport these report 0.0 and Unknown.
    return m_transport ? m_transport->meanAgingCycleTime() : 0.0;
}

kes::Protocol DeviceConnection::protocolVersion() const
{
    return m_transport ? m_transport->protocolVersion() : kes::Protocol::Unknown;
}

void DeviceConnection::wire(KesComm *kes)
{
    // requests
    connect(this, &DeviceConnection::connectRequested, kes, &KesComm::connectKes);
    connect(this, &DeviceConnection::disconnectRequested, kes, &KesComm::disconnectKes);
    connect(this, &DeviceConnection::resetRequested, kes, &KesComm::reset);
    connect(this, &DeviceConnection::rebootRequested, kes, &KesComm::reboot);
    connect(this, &DeviceConnection::clearRequested, kes, &KesComm::clear);
    connect(this, &DeviceConnection::startGraphRequested, kes, &KesComm::startGraph);
    connect(this, &DeviceConnection::stopGraphRequested, kes, &KesComm::stopGraph);
    connect(this, &DeviceConnection::startUpdateRequested, kes, &KesComm::startUpdate);
    connect(this, &DeviceConnection::stopUpdateRequested, kes, &KesComm::stopUpdate);
    connect(this, &DeviceConnection::setUpdateIntervalRequested, kes, &KesComm::setUpdateInterval);
    connect(this, &DeviceConnection::setVersionRequested, kes, &KesComm::setProtocolVersion);
    connect(this, &DeviceConnection::write1ByteRequested, kes, &KesComm::write1ByteTxRx);
    connect(this, &DeviceConnection::write2ByteRequested, kes, &KesComm::write2ByteTxRx);
    connect(this, &DeviceConnection::write4ByteRequested, kes, &KesComm::write4ByteTxRx);
    connect(this, &DeviceConnection::read1ByteRequested, kes, &KesComm::read1ByteTxRx);
    connect(this, &DeviceConnection::read2ByteRequested, kes, &KesComm::read2ByteTxRx);
    connect(this, &DeviceConnection::read4ByteRequested, kes, &KesComm::read4ByteTxRx);
    connect(this, &DeviceConnection::sysWrite1ByteRequested, kes, &KesComm::sysWrite1ByteTxRx);
    connect(this, &DeviceConnection::sysWrite2ByteRequested, kes, &KesComm::sysWrite2ByteTxRx);
    connect(this, &DeviceConnection::sysWrite4ByteRequested, kes, &KesComm::sysWrite4ByteTxRx);
    connect(this, &DeviceConnection::getErrorHistoryRequested, kes, &KesComm::getErrorHistory);
    connect(this, &DeviceConnection::auxBackupRequested, kes, &KesComm::auxBackup);
    connect(this, &DeviceConnection::auxRestoreRequested, kes, &KesComm::auxRestore);

    // Results: a retired transport's own signals stay connected until it is deleted, so a
    // completion already on its way still arrives.
    connect(kes, &KesComm::updateRxStatus, this, [this](bool on) {
        // Only the start of activity is passed on; the off edge is dropped.
        if (on)
            emit rxActivity();
    });
    connect(kes, &KesComm::updateTxStatus, this, [this](bool on) {
        if (on)
            emit txActivity();
    });
    // State reports count only while the transport is the current one; a retired transport
    // still reports its end, and its ping cut short reads as a failed attempt.
    const quint64 generation = m_generation;
    connect(kes, &KesComm::stateChanged, this, [this, generation](KesComm::State state) {
        // Two guards apply. A transport wired under generation 3 that reports after open has made
        // generation 4 is ignored. Between a retire and the next open, m_transport is null, so
        // every report is ignored.
        if (generation == m_generation && m_transport)
            onStateChanged(state);
    });
    auto failed = [this, generation] {
        if (generation == m_generation && m_transport)
            onConnectFailed();
    };
    connect(kes, &KesComm::openFailed, this, failed);
    // A port that opens on a silent device is a failed attempt as well.
    connect(kes, &KesComm::connectFailed, this, failed);
    connect(kes, &KesComm::updateCompleted, this,
            [this, kes](int result, uchar id, ushort length, QByteArray data, uchar error,
                        qlonglong tick) {
                // Whether the block comes from the current transport is decided when it arrives.
                // The raw completion is forwarded either way.
                onUpdateCompleted(result, id, data, error, kes == m_transport);
                emit updateCompleted(result, id, length, data, error, tick);
            });
    connect(kes, &KesComm::graphReadCompleted, this, &DeviceConnection::graphReadCompleted);

    connect(kes, &KesComm::write1ByteCompleted, this,
            [this](int result, uchar id, ushort address, uchar value, uchar error) {
                // Each write result goes out twice: once as the generic signal with its width, and
                // once as the width-specific signal.
                emit writeCompleted(result, id, address, 1, value, error);
                emit write1ByteCompleted(result, id, address, value, error);
            });
    connect(kes, &KesComm::write2ByteCompleted, this,
            [this](int result, uchar id, ushort address, ushort value, uchar error) {
                emit writeCompleted(result, id, address, 2, value, error);
                emit write2ByteCompleted(result, id, address, value, error);
            });
    connect(kes, &KesComm::write4ByteCompleted, this,
            [this](int result, uchar id, ushort address, uint value, uchar error) {
                emit writeCompleted(result, id, address, 4, value, error);
                emit write4ByteCompleted(result, id, address, value, error);
            });
    connect(kes, &KesComm::read1ByteCompleted, this,
            [this](int result, uchar id, ushort address, uchar value, uchar error) {
                emit readCompleted(result, id, address, 1, value, error);
            });
    connect(kes, &KesComm::read2ByteCompleted, this,
            [this](int result, uchar id, ushort address, ushort value, uchar error) {
                emit readCompleted(result, id, address, 2, value, error);
            });
    connect(kes, &KesComm::read4ByteCompleted, this,
            [this](int result, uchar id, ushort address, uint value, uchar error) {
                emit readCompleted(result, id, address, 4, value, error);
            });
    connect(kes, &KesComm::sysWrite1ByteCompleted, this,
            [this](int result, uchar id, ushort address, uchar value, uchar error) {
                emit sysWriteCompleted(result, id, address, 1, value, error);
            });
    connect(kes, &KesComm::sysWrite2ByteCompleted, this,
            [this](int result, uchar id, ushort address, ushort value, uchar error) {
                emit sysWriteCompleted(result, id, address, 2, value, error);
            });
    connect(kes, &KesComm::sysWrite4ByteCompleted, this,
            [this](int result, uchar id, ushort address, uint value, uchar error) {
                emit sysWriteCompleted(result, id, address, 4, value, error);
            });
    connect(kes, &KesComm::resetCompleted, this, &DeviceConnection::resetCompleted);
    connect(kes, &KesComm::rebootCompleted, this, &DeviceConnection::rebootCompleted);
    connect(kes, &KesComm::clearCompleted, this, &DeviceConnection::clearCompleted);
    connect(kes, &KesComm::auxBackupCompleted, this, &DeviceConnection::auxBackupCompleted);
    connect(kes, &KesComm::auxRestoreCompleted, this, &DeviceConnection::auxRestoreCompleted);
}

void DeviceConnection::onStateChanged(int state)
{
    if (state == KesComm::Connected)
        m_connected = true;
    else if (state == KesComm::Disconnected)
        m_connected = false;
    // Every state change clears the flag, so it becomes true again only once a block has been
    // decoded after reaching Connected.
    setRefreshedSinceConnected(false);
    emit stateChanged(state);
    if (state == KesComm::Connected)
        emit connected();
    else if (state == KesComm::Disconnected)
        emit disconnected();
}

void DeviceConnection::onConnectFailed()
{
    m_connected = false;
    setRefreshedSinceConnected(false);
    emit connectFailed();
}

// --- refresh ----------------------------------------------------------------------------------

void DeviceConnection::setRefreshTarget(kes::DeviceInfo *device, kes::ModelInfo *model)
{
    // A new target has not been refreshed yet, so the flag is cleared when either pointer changes.
    if (device != m_refreshDevice || model != m_refreshModel)
        setRefreshedSinceConnected(false);
    m_refreshDevice = device;
    m_refreshModel = model;
}

void DeviceConnection::setRefreshedSinceConnected(bool refreshed)
{
    // Emits only on an actual change.
    if (refreshed == m_refreshedSinceConnected)
        return;
    m_refreshedSinceConnected = refreshed;
    emit refreshedSinceConnectedChanged(refreshed);
}

void DeviceConnection::decodeBlock(const QByteArray &block, kes::DeviceInfo *device,
                                   kes::ModelInfo *model)
{
    if (!device || !model)
        return;
    for (kes::Item *item : qAsConst(model->itemsByAddress)) {
        // An item is decoded only when the whole item lies inside the block. An item at address 10
        // with length 4 needs a block of at least 14 bytes.
        if (item && int(item->address) + int(item->length) <= block.size())
            kes::setItemValue(block, item, device, model);
    }
}

// `current`: the block comes from the transport in use, not from one retired before it.
void DeviceConnection::onUpdateCompleted(int result, uchar id, const QByteArray &data, uchar error,
                                         bool current)
{
    kes::DeviceInfo *device = m_refreshDevice;
    // Failed reads, blocks with no target, and blocks from another device ID are all ignored.
    if (result != 0 || !device || !m_refreshModel || device->id != int(id))
        return;
    // A status that reports a refused request comes with a block that holds no values.
    if (kes::isRequestError(device->protocolVersion, error))
        return;
    decodeBlock(data, device, m_refreshModel);
    // refreshed is emitted even for a block from a retired transport; only the flag waits for a
    // current, connected one.
    if (current && m_connected)
        setRefreshedSinceConnected(true);
    emit refreshed(device, error, m_clock.elapsed());
}

// --- requests ---------------------------------------------------------------------------------

void DeviceConnection::connectDevice(uchar id)
{
    emit connectRequested(id);
}

void DeviceConnection::disconnectDevice()
{
    emit disconnectRequested();
}

void DeviceConnection::disconnectAndWait(int ms)
{
    // Blocks in a local event loop until any state change arrives or ms runs out, whichever comes
    // first.
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    // With no transport there is nothing to report, so the wait lasts the whole ms.
    if (m_transport)
        connect(this, &DeviceConnection::stateChanged, &loop, &QEventLoop::quit);
    // The request is queued, so the state change it causes can only arrive once loop.exec runs.
    disconnectDevice();
    timer.start(ms);
    loop.exec();
}

void DeviceConnection::startUpdate(uchar id, ushort length, int interval)
{
    emit startUpdateRequested(id, length, interval);
}

void DeviceConnection::startRefresh(const kes::DeviceInfo *device)
{
    startRefresh(device, m_refreshInterval);
}

void DeviceConnection::startRefresh(const kes::DeviceInfo *device, int interval)
{
    // A device without an ID, or with an empty table, starts no refresh.
    if (!device || device->id == -1 || device->tableSize == 0)
        return;
    ushort length = device->tableSize;
    // Protocol 1.0 reads are cut to protocol1TableLimit; a table at or above that limit is read
    // only up to it.
    if (device->protocolVersion == kes::Protocol::Version1 && length >= kes::protocol1TableLimit)
        length = kes::protocol1TableLimit;
    startUpdate(uchar(device->id), length, interval);
}

void DeviceConnection::stopUpdate()
{
    emit stopUpdateRequested();
}

void DeviceConnection::setRefreshInterval(int interval)
{
    // Stored for later startRefresh calls without an interval, and sent to the running transport
    // as well.
    m_refreshInterval = interval;
    emit setUpdateIntervalRequested(interval);
}

void DeviceConnection::startGraph(uchar id, ushort address, ushort length, int interval)
{
    emit startGraphRequested(id, address, length, interval);
}

void DeviceConnection::stopGraph()
{
    emit stopGraphRequested();
}

void DeviceConnection::startGraphReads(const kes::DeviceInfo *device, const kes::GraphOption &graph)
{
    // With no graphed item in the device's model the graph window leaves no block to read
    // (length 0 or below): the graph then samples the refresh, as outside speed mode.
    if (!graph.speedMode || graph.readLength <= 0) {
        startRefresh(device, graph.interval);
        return;
    }
    // The refresh stops before the graph starts, so only graph reads run. With no device or no ID,
    // the refresh stays stopped and no graph starts.
    stopUpdate();
    if (device && device->id != -1)
        startGraph(uchar(device->id), ushort(graph.readAddress), ushort(graph.readLength),
                   graph.interval);
}

void DeviceConnection::stopGraphReads(const kes::DeviceInfo *device)
{
    stopGraph();
    // The refresh resumes at the stored interval, not at the graph's.
    startRefresh(device);
}

void DeviceConnection::write(uchar id, ushort address, int width, quint32 value,
                             kes::Protocol protocolVersion)
{
    // The value is cut to the width, so 0x1234 at width 1 sends 0x34. Widths other than 1, 2 and 4
    // send nothing, and the same holds for read and sysWrite below.
    switch (width) {
    case 1:
        emit write1ByteRequested(id, address, uchar(value), protocolVersion);
        break;
    case 2:
        emit write2ByteRequested(id, address, ushort(value), protocolVersion);
        break;
    case 4:
        emit write4ByteRequested(id, address, uint(value), protocolVersion);
        break;
    default:
        break;
    }
}

void DeviceConnection::read(uchar id, ushort address, int width, kes::Protocol protocolVersion)
{
    switch (width) {
    case 1:
        emit read1ByteRequested(id, address, protocolVersion);
        break;
    case 2:
        emit read2ByteRequested(id, address, protocolVersion);
        break;
    case 4:
        emit read4ByteRequested(id, address, protocolVersion);
        break;
    default:
        break;
    }
}

void DeviceConnection::sysWrite(uchar id, ushort address, int width, quint32 value,
                                kes::Protocol protocolVersion)
{
    switch (width) {
    case 1:
        emit sysWrite1ByteRequested(id, address, uchar(value), protocolVersion);
        break;
    case 2:
        emit sysWrite2ByteRequested(id, address, ushort(value), protocolVersion);
        break;
    case 4:
        emit sysWrite4ByteRequested(id, address, uint(value), protocolVersion);
        break;
    default:
        break;
    }
}

// These requests are queued to the transport's slots, and their outcome returns through the
// completion signals connected in wire.
void DeviceConnection::reset(uchar id)
{
    emit resetRequested(id);
}

void DeviceConnection::reboot(uchar id)
{
    emit rebootRequested(id);
}

void DeviceConnection::clear(uchar id, uchar param)
{
    emit clearRequested(id, param);
}

void DeviceConnection::auxBackup(uchar id)
{
    emit auxBackupRequested(id);
}

void DeviceConnection::auxRestore(uchar id)
{
    emit auxRestoreRequested(id);
}

void DeviceConnection::setProtocolVersion(kes::Protocol version)
{
    // Goes to the transport's setProtocolVersion, whose TCP override also hands its socket to the
    // newly current protocol.
    emit setVersionRequested(version);
}

void DeviceConnection::getErrorHistory(uchar id, ushort countAddress, ushort indexAddress,
                                       ushort dataAddress)
{
    emit getErrorHistoryRequested(id, countAddress, indexAddress, dataAddress);
}
