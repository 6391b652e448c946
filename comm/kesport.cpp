#include "comm/kesport.h"

#include "comm/kesprotocol2.h"
#include "devmodel/constants.h"

#include <QMutexLocker>
#include <QTimer>

#include <algorithm>

namespace {

// A freshly opened adapter gets this long to settle before the first packet.
constexpr int kSettleMs = 100;

} // namespace

KesPort::KesPort(QObject *parent)
    : KesProtocolComm(parent)
    , m_serialPort(new QSerialPort(this))
{
    connect(m_serialPort, &QSerialPort::readyRead, this, &KesPort::handleReadyRead);
    connect(m_serialPort, &QSerialPort::errorOccurred, this, &KesPort::handleError);
    KesProtocolComm::setProtocolVersion(kes::Protocol::Version2);
    bindProtocols(m_serialPort);

    m_playTimer = new QTimer(this);
    m_playTimer->setTimerType(Qt::PreciseTimer);
    connect(m_playTimer, &QTimer::timeout, this, &KesPort::onPlayTimer);
    m_modbusTimer = new QTimer(this);
    m_modbusTimer->setTimerType(Qt::PreciseTimer);
    m_modbusTimer->setSingleShot(true);
    connect(m_modbusTimer, &QTimer::timeout, this, &KesPort::onModbusTimeoutTimer);
}

KesPort::~KesPort()
{
    close();
}

// --- medium -----------------------------------------------------------------------------------

bool KesPort::isOpen()
{
    return openFlag();
}

kes::Protocol KesPort::protocolVersion()
{
    return m_version.load();
}

void KesPort::setProtocolVersion(kes::Protocol version)
{
    m_version.store(version);
    KesProtocolComm::setProtocolVersion(version);
}

bool KesPort::writeBoardBaudCode(int baud)
{
    // The board only understands protocol 2.0, whatever the devices behind it speak.
    const kes::Protocol previous = protocolVersion();
    setProtocolVersion(kes::Protocol::Version2);
    const uchar code = uchar(kes::baudCode2.value(baud, 0));
    uchar error = 0;
    const int result = write(uchar(kes::boardId), ushort(kes::boardBaudAddress), 1, &code, &error);
    setProtocolVersion(previous);
    return result == kes::ResultSuccess && error == 0;
}

bool KesPort::openPort(int baud, bool settle)
{
    const bool viaBoard = controllerBridge() != 0;
    m_serialPort->setBaudRate(viaBoard ? kes::hostBaudRate : baud);
    // The packet time-outs follow the bus rate, also when the board relays at it.
    configureCurrentProtocol(baud, viaBoard ? std::max(m_networkDelay, kes::boardMinLatencyMs)
                                            : m_networkDelay);
    if (!m_serialPort->open(QIODevice::ReadWrite))
        return false;
    setOpenFlag(true);
    m_lostPortClosing = false;
    // Stale input from before goes; what the line still carries out is not the program's to drop.
    m_serialPort->clear(QSerialPort::Input);
    if (viaBoard && !writeBoardBaudCode(baud))
        return false; // the port stays open at the host rate
    if (settle || viaBoard)
        pause(kSettleMs);
    return true;
}

bool KesPort::open(QString port_name, int baudrate)
{
    resetCycleTimes();
    close();
    m_serialPort->setPortName(port_name);
    m_openedPortName = port_name;
    if (!openPort(baudrate, true)) {
        emit openFailed(port_name, baudrate);
        return false;
    }
    emit openSucceed(port_name, baudrate);
    return true;
}

bool KesPort::setBaudrate(int baud)
{
    // The stored rate stays as it is: the next periodic read compares the port against it.
    close();
    return openPort(baud, false);
}

void KesPort::stopTimersAndReplay()
{
    stopGraph();
    stopUpdate();
    m_playTimer->stop();
    m_playing.store(false);
    emit playStopped();
}

void KesPort::close()
{
    stopTimersAndReplay();
    if (m_serialPort->isOpen()) {
        // Only what came in is dropped: a packet written just before (one that asks for no
        // reply, say) still goes out, as the line's driver sends it before the port closes.
        m_serialPort->clear(QSerialPort::Input);
        m_serialPort->close();
        setOpenFlag(false);
        emit closed();
    }
    clearCycleIntervals();
    m_modbusBuffer.clear();
    emitStateChanged(Disconnected);
}

bool KesPort::connectDevice(uchar id)
{
    if (!open(m_portName, m_baudrate)) {
        close();
        return false;
    }
    return connectAnswering(id);
}

void KesPort::disconnectDevice()
{
    close();
}

void KesPort::handleError(QSerialPort::SerialPortError error)
{
    // A removed adapter reports a resource error. A port whose far end vanished (a
    // pseudo-terminal whose master closed) reports read errors instead, on every poll of the
    // event loop; it is just as gone, and must be closed or it floods the worker thread.
    if (error != QSerialPort::ResourceError && error != QSerialPort::ReadError)
        return;
    if (error == QSerialPort::ReadError && m_lostPortClosing)
        return;
    stopAging();
    stopTimersAndReplay();
    clearCycleIntervals();
    m_modbusBuffer.clear();
    emitStateChanged(Disconnected);
    if (error == QSerialPort::ReadError) {
        // Closed from the event loop, not from inside the port's own error report.
        m_lostPortClosing = true;
        QMetaObject::invokeMethod(this, &KesPort::closeLostPort, Qt::QueuedConnection);
    }
}

void KesPort::closeLostPort()
{
    if (!m_lostPortClosing || !m_serialPort->isOpen())
        return;
    m_serialPort->close();
    setOpenFlag(false);
}

// --- periodic reads ---------------------------------------------------------------------------

bool KesPort::ensurePortReady()
{
    if (!m_serialPort->isOpen() && !open(m_portName, m_baudrate))
        return false;
    // The port reports a short name for a path under /dev, so the name given to open counts.
    if (m_openedPortName != m_portName && !open(m_portName, m_baudrate))
        return false;
    // Through the board the port always runs at the host rate, so only direct links compare.
    if (controllerBridge() == 0 &&
        (m_serialPort->baudRate(QSerialPort::Input) != m_baudrate ||
         m_serialPort->baudRate(QSerialPort::Output) != m_baudrate) &&
        !setBaudrate(m_baudrate))
        return false;
    return true;
}

int KesPort::updateRead(uchar id, ushort length)
{
    if (!ensurePortReady())
        return kes::ResultPortNotOpen;
    return readForUpdate(id, length);
}

int KesPort::graphRead(uchar id, ushort address, ushort length)
{
    if (!ensurePortReady())
        return kes::ResultPortNotOpen;
    return readForGraph(id, address, length);
}

int KesPort::multiGraphRead(kes::MultiGraphReadParams)
{
    if (!ensurePortReady())
        return kes::ResultPortNotOpen;
    return readForMultiGraph(m_fast);
}

int KesPort::readTxRx(uchar id, ushort address, ushort length, uchar *buffer, uchar &error)
{
    const int result = read(id, address, length, buffer, &error);
    emit readCompleted(result, id, address, length,
                       QByteArray(reinterpret_cast<const char *>(buffer), length), error);
    return result;
}
