/*
 * Carries protocol packets over a TCP socket to the bridge, with the socket standing in for a
 * serial port. The constructor wires the socket's signals and selects protocol 2.0, which hands
 * the socket to the current protocol with a latency of at least kBridgeMinLatency. open and close
 * run the socket synchronously: each blocks in a local event loop (waitFor) until the socket
 * reports or a short time runs out. Before each periodic read, ensureLink reopens the socket when
 * it is down or aimed at another peer. It also rewrites the bridge's bus rate whenever
 * m_bridgeBaudrate, which every connect, close and failed rate write sets to -1, differs from
 * m_baudrate.
 */
#include "comm/kestcpclient.h"

#include "devmodel/constants.h"

#include <QEventLoop>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <algorithm>

namespace {

// The network path adds at least this much to every packet time-out.
constexpr int kBridgeMinLatency = 50;
// How long open blocks for the connected signal, and close for the disconnected one, before giving
// up on the socket.
constexpr int kConnectMs = 100;
constexpr int kDisconnectMs = 500;

} // namespace

KesTcpClient::KesTcpClient(QObject *parent)
    : KesProtocolComm(parent)
{
    m_transportType = TcpBridge;
    m_socket = new QTcpSocket(this);
    connect(m_socket, &QTcpSocket::connected, this, &KesTcpClient::onConnected);
    connect(m_socket, &QTcpSocket::disconnected, this, &KesTcpClient::onDisconnected);
    connect(m_socket, &QTcpSocket::stateChanged, this, &KesTcpClient::onSocketStateChanged);
    // Runs after m_socket exists because this class's override hands the socket to the current
    // protocol; inside the constructor the call already resolves to that override.
    setProtocolVersion(kes::Protocol::Version2);
}

KesTcpClient::~KesTcpClient()
{
    // Stops the periodic work and takes the socket down while the socket, a child of this object,
    // still exists.
    close();
}

bool KesTcpClient::isOpen()
{
    return openFlag();
}

void KesTcpClient::onSocketStateChanged(QAbstractSocket::SocketState state)
{
    // Only ConnectedState counts as open, so a socket that is still connecting or already closing
    // reads as closed.
    setOpenFlag(state == QAbstractSocket::ConnectedState);
}

void KesTcpClient::setProtocolVersion(kes::Protocol version)
{
    KesProtocolComm::setProtocolVersion(version);
    if (KesProtocol *protocol = currentProtocol()) {
        protocol->setDevice(m_socket);
        // The network delay is raised to the bridge minimum, never lowered: a delay of 20 gives
        // 50, and a delay of 80 gives 80.
        protocol->setLatency(std::max(m_networkDelay, kBridgeMinLatency));
    }
}

template <typename Signal> bool KesTcpClient::waitFor(Signal signal, int ms)
{
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    connect(m_socket, signal, &loop, &QEventLoop::quit);
    // A refused or unreachable peer needs no further waiting.
    connect(m_socket, &QAbstractSocket::errorOccurred, &loop, &QEventLoop::quit);
    timer.start(ms);
    loop.exec();
    // An active timer means the loop quit before the time ran out, on the awaited signal or on an
    // error alike. The callers therefore look at the socket state rather than at this result.
    return timer.isActive();
}

bool KesTcpClient::open(QString ip_address, int port)
{
    resetCycleTimes();
    close();
    m_socket->connectToHost(ip_address, quint16(port), QIODevice::ReadWrite,
                            QAbstractSocket::AnyIPProtocol);
    // The socket can already be connected when connectToHost returns; then there is nothing to
    // wait for.
    if (m_socket->state() != QAbstractSocket::ConnectedState)
        waitFor(&QTcpSocket::connected, kConnectMs);
    if (m_socket->state() == QAbstractSocket::ConnectedState) {
        emit openSucceed(ip_address, port);
        return true;
    }
    // Drops the attempt still in progress, so the next open starts from an unconnected socket.
    m_socket->abort();
    emit openFailed(ip_address, port);
    return false;
}

void KesTcpClient::close()
{
    stopAging();
    stopGraph();
    stopUpdate();
    // A connected socket reports its disconnection at once (onDisconnected).
    m_socket->abort();
    m_socket->close();
    // Only a socket that is still going down is waited for; a closed one has nothing to say.
    if (m_socket->state() != QAbstractSocket::UnconnectedState)
        waitFor(&QTcpSocket::disconnected, kDisconnectMs);
    clearCycleIntervals();
    // After a close, the bridge's rate is unknown to this side, so the next link check writes it
    // again.
    m_bridgeBaudrate = -1;
}

void KesTcpClient::onConnected()
{
    // A fresh connection does not know the bridge's rate until setBaudrate has written it.
    m_bridgeBaudrate = -1;
}

void KesTcpClient::onDisconnected()
{
    stopAging();
    stopGraph();
    stopUpdate();
    emit closed();
    emitStateChanged(Disconnected);
}

bool KesTcpClient::setBaudrate(int baud)
{
    // A rate that baudCode2 does not list is sent as code 0.
    const uchar code = uchar(kes::baudCode2.value(baud, 0));
    uchar error = 0;
    const int result = write(kes::bridgeId, kes::kBridgeBaudAddress, 1, &code, &error);
    // A transport failure and a non-zero error byte from the bridge both count as failure. The
    // rate is then unknown, so the next ensureLink tries again.
    if (result != kes::ResultSuccess || error != 0) {
        m_bridgeBaudrate = -1;
        return false;
    }
    m_bridgeBaudrate = baud;
    // Packet time-outs of the current protocol follow the new bus rate.
    currentProtocol()->setBaudrate(baud);
    return true;
}

bool KesTcpClient::connectDevice(uchar id)
{
    if (!open(m_ipAddress, m_tcpPort)) {
        close();
        return false;
    }
    // A connect to the bridge itself skips the rate write; any other ID needs the bus rate set
    // before connectAnswering pings it.
    if (id != kes::bridgeId && !setBaudrate(m_baudrate)) {
        close();
        emit connectFailed(id);
        return false;
    }
    return connectAnswering(id);
}

void KesTcpClient::disconnectDevice()
{
    close();
}

// --- periodic reads ---------------------------------------------------------------------------

bool KesTcpClient::ensureLink(uchar id, bool checkBaudrate)
{
    if (m_socket->state() != QAbstractSocket::ConnectedState && !open(m_ipAddress, m_tcpPort))
        return false;
    // The link is reopened when the settings now name another peer. For example, a socket still
    // connected to the old address after m_ipAddress has changed is reconnected to the new one.
    if ((m_socket->peerName() != m_ipAddress || m_socket->peerPort() != m_tcpPort) &&
        !open(m_ipAddress, m_tcpPort))
        return false;
    // The bridge itself answers at any bus rate.
    if (checkBaudrate && id != kes::bridgeId && m_bridgeBaudrate != m_baudrate &&
        !setBaudrate(m_baudrate))
        return false;
    return true;
}

int KesTcpClient::updateRead(uchar id, ushort length)
{
    if (!ensureLink(id, true))
        return kes::ResultPortNotOpen;
    return readForUpdate(id, length);
}

int KesTcpClient::graphRead(uchar id, ushort address, ushort length)
{
    if (!ensureLink(id, true))
        return kes::ResultPortNotOpen;
    return readForGraph(id, address, length);
}

// Multi-graph reads check only the link: with checkBaudrate false, the ID passed here is never
// looked at and the bridge's rate is left as it is.
int KesTcpClient::multiGraphRead(kes::MultiGraphReadParams)
{
    if (!ensureLink(0, false))
        return kes::ResultPortNotOpen;
    // Over the network the plain bulk read is used whatever the fast flag says.
    return readForMultiGraph(false);
}
