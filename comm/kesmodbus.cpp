/*
 * Carries KesComm's register reads and writes over Qt Modbus, as an RTU serial client or a TCP
 * client chosen by the transport type. Each request is sent and then awaited in a local event
 * loop. While such a wait runs, open, close, connectDevice and setBaudrate queue themselves
 * instead of running inside it. Operation objects count calls in progress, and when the outermost
 * one ends the queue is drained in order. A timed-out request marks its device id, so the next
 * request to that id first waits out the rest of a grace period.
 */
#include "comm/kesmodbus.h"

#include "comm/resultcodes.h"
#include "devmodel/constants.h"

#include <QDataStream>
#include <QEventLoop>
#include <QModbusDataUnit>
#include <QModbusReply>
#include <QModbusRtuSerialMaster>
#include <QModbusTcpClient>
#include <QTimer>

namespace {

constexpr int connectRetryDelayMs = 100;

QModbusDataUnit holding(int start, int count)
{
    return QModbusDataUnit(QModbusDataUnit::HoldingRegisters, start, quint16(count));
}

} // namespace

KesModbus::Operation::Operation(KesModbus *owner)
    : m_owner(owner)
{
    ++m_owner->m_operations;
}

KesModbus::Operation::~Operation()
{
    // Queued calls run only when the outermost operation ends, never while an enclosing call is
    // still on the stack.
    if (--m_owner->m_operations == 0)
        m_owner->runDeferred();
}

KesModbus::KesModbus(QObject *parent)
    : KesComm(parent)
{
    createClient(2);
}

KesModbus::~KesModbus() = default;

// The reply's bytes come from the library's own serialiser: the client stores an exception's
// function code from a signed byte, so reading it through the inline accessors of the PDU would
// load a value outside its enumeration.
uchar KesModbus::protocolErrorByte(const QModbusResponse &raw)
{
    QByteArray pdu;
    QDataStream stream(&pdu, QIODevice::WriteOnly);
    stream << raw;
    // The serialised PDU starts with the function code, whose exception bit marks an exception
    // reply, followed by the exception code. An exception code of 2 gives 102; anything else gives
    // 99.
    if (pdu.size() >= 2 && (quint8(pdu.at(0)) & QModbusPdu::ExceptionByte))
        return uchar(100 + quint8(pdu.at(1)));
    return 99;
}

bool KesModbus::deferred(std::function<void()> later)
{
    // Outside a local wait the caller runs at once. Inside one, the call is queued and the caller
    // returns its failure value.
    if (m_waits == 0)
        return false;
    m_deferred.push_back(std::move(later));
    return true;
}

void KesModbus::runDeferred()
{
    // Each drained call makes its own Operation, whose end calls runDeferred again. The flag turns
    // that nested call away, so this loop alone drains the queue, including calls queued while it
    // runs.
    if (m_runningDeferred)
        return;
    m_runningDeferred = true;
    while (!m_deferred.empty()) {
        const std::function<void()> next = std::move(m_deferred.front());
        m_deferred.pop_front();
        next();
    }
    m_runningDeferred = false;
}

// --- client ---------------------------------------------------------------------------------

void KesModbus::createClient(int type)
{
    // Type 2 makes an RTU serial client and type 3 a TCP client. Any other type leaves no client
    // and m_hasClient false.
    if (m_client) {
        m_client->disconnectDevice();
        delete m_client;
    }
    m_client = nullptr;
    m_hasClient = false;
    m_transportType = type;
    if (type == 2)
        m_client = new QModbusRtuSerialMaster(this);
    else if (type == 3)
        m_client = new QModbusTcpClient(this);
    if (!m_client)
        return;
    connect(m_client, &QModbusClient::errorOccurred, this, &KesModbus::handleError);
    m_client->setTimeout(m_replyTimeoutMs);
    m_client->setNumberOfRetries(0);
    m_hasClient = true;
}

// A lost port keeps reporting errors, so its client is disconnected (after this signal has
// been delivered) to keep the worker thread from spinning on them; `closed` is not emitted.
void KesModbus::handleError(QModbusDevice::Error error)
{
    if (error != QModbusDevice::ConnectionError)
        return;
    stopAging();
    stopGraph();
    stopUpdate();
    resetLink();
    emitStateChanged(KesComm::Disconnected);
    // QPointer is used because createClient may delete this client before the queued call runs.
    QPointer<QModbusClient> client = m_client;
    QMetaObject::invokeMethod(
        this,
        [client] {
            if (client && client->state() != QModbusDevice::UnconnectedState)
                client->disconnectDevice();
        },
        Qt::QueuedConnection);
}

void KesModbus::resetLink()
{
    m_readBuffer.clear();
    clearCycleIntervals();
    setOpenFlag(false);
}

void KesModbus::settleAfterLateReply(uchar id)
{
    if (m_lateId != int(id))
        return;
    m_lateId = -1;
    // Suppose id 1 times out with a 50 ms grace. A request to id 1 20 ms later first waits 30 ms;
    // one 60 ms later waits nothing. Requests to other ids neither wait nor clear the mark.
    const qint64 left = m_lateDeadline.remainingTime();
    if (left <= 0)
        return;
    QEventLoop loop;
    QTimer::singleShot(int(left), Qt::PreciseTimer, &loop, &QEventLoop::quit);
    ++m_waits;
    loop.exec();
    --m_waits;
}

KesModbus::Outcome KesModbus::request(uchar id, const QModbusDataUnit &unit, bool write,
                                      int timeout)
{
    Outcome out;
    if (!m_client) {
        out.result = kes::ResultPortNotOpen;
        return out;
    }
    settleAfterLateReply(id);
    // The client is checked again because the wait above ran the event loop.
    if (!m_client) {
        out.result = kes::ResultPortNotOpen;
        return out;
    }
    m_client->setTimeout(timeout);
    QModbusReply *reply =
        write ? m_client->sendWriteRequest(unit, id) : m_client->sendReadRequest(unit, id);
    if (!reply) {
        out.result = kes::ResultTxFailed;
        return out;
    }
    // A reply already finished on return is never awaited; it is deleted and counted as a receive
    // failure.
    if (reply->isFinished()) {
        delete reply;
        out.result = kes::ResultRxFailed;
        return out;
    }
    QPointer<QModbusReply> guard(reply);
    QEventLoop loop;
    connect(reply, &QModbusReply::finished, &loop, &QEventLoop::quit);
    // destroyed also ends the wait, so a reply deleted along with its client cannot leave the loop
    // running.
    connect(reply, &QObject::destroyed, &loop, &QEventLoop::quit);
    ++m_waits;
    loop.exec();
    --m_waits;
    out.awaited = true;
    if (!guard) {
        // the client went away with its replies (the object is being torn down)
        out.result = kes::ResultRxFailed;
        return out;
    }
    if (!reply->isFinished()) {
        // The thread was asked to stop, which ends its local loops at once: a wait cut short
        // is a time-out, as on the other transports, never an answer.
        out.result = kes::ResultTimeout;
        reply->deleteLater();
        return out;
    }
    // A Modbus exception keeps result 0 and sets exception and error, so callers must check both,
    // as ping and connectDevice do. A time-out marks this id for settleAfterLateReply.
    switch (reply->error()) {
    case QModbusDevice::NoError:
        out.values = reply->result().values();
        break;
    case QModbusDevice::ProtocolError:
        out.exception = true;
        out.error = protocolErrorByte(reply->rawResult());
        break;
    case QModbusDevice::TimeoutError:
        out.result = kes::ResultTimeout;
        m_lateId = id;
        m_lateDeadline.setRemainingTime(m_lateReplyGraceMs, Qt::PreciseTimer);
        break;
    default:
        out.result = kes::ResultRxFailed;
        break;
    }
    reply->deleteLater();
    return out;
}

// --- connection -----------------------------------------------------------------------------

bool KesModbus::open(QString port_name, int baudrate)
{
    if (deferred([this, port_name, baudrate] { open(port_name, baudrate); }))
        return false;
    Operation operation(this);
    if (!m_client)
        return false;
    resetCycleTimes();
    // close runs nested inside this operation. A new client of the transport type then replaces
    // the current one before its parameters are set.
    close();
    m_portName = port_name;
    m_baudrate = baudrate;
    const int type = transportType();
    if (type == 2) {
        createClient(2);
        m_client->setConnectionParameter(QModbusDevice::SerialPortNameParameter, portName());
        m_client->setConnectionParameter(QModbusDevice::SerialBaudRateParameter, baudrate);
        m_client->setConnectionParameter(QModbusDevice::SerialParityParameter, parity());
        m_client->setConnectionParameter(QModbusDevice::SerialDataBitsParameter, dataBits());
        m_client->setConnectionParameter(QModbusDevice::SerialStopBitsParameter, stopBits());
    } else if (type == 3) {
        createClient(3);
        m_client->setConnectionParameter(QModbusDevice::NetworkPortParameter, int(tcpPort()));
        m_client->setConnectionParameter(QModbusDevice::NetworkAddressParameter, ipAddress());
    } else {
        return false;
    }
    // The signals report connectDevice's result only; the open flag is set later by connectDevice
    // after a ping.
    const bool ok = m_client->connectDevice();
    if (ok)
        emit openSucceed(port_name, baudrate);
    else
        emit openFailed(port_name, baudrate);
    return ok;
}

void KesModbus::close()
{
    if (deferred([this] { close(); }))
        return;
    Operation operation(this);
    stopAging();
    stopGraph();
    stopUpdate();
    if (m_client) {
        m_client->disconnectDevice();
        emit closed();
    }
    resetLink();
    emitStateChanged(KesComm::Disconnected);
}

bool KesModbus::connectDevice(uchar id)
{
    if (deferred([this, id] { connectDevice(id); }))
        return false;
    Operation operation(this);
    m_deviceId = id;
    if (!open(portName(), baudrate())) {
        close();
        return false;
    }
    ushort model = 0;
    uchar firmware = 0;
    uchar error = 0;
    // A failed ping, including a nonzero error byte, is retried once after 100 ms. A second
    // failure closes the port and emits connectFailed.
    if (ping(id, model, firmware, error) != 0 || error != 0) {
        pause(connectRetryDelayMs);
        if (ping(id, model, firmware, error) != 0 || error != 0) {
            close();
            emit connectFailed(id);
            return false;
        }
    }
    // isOpen needs both this flag and a client, so a port opened without a successful ping does
    // not count as open.
    setOpenFlag(true);
    emitStateChanged(KesComm::Connected);
    return true;
}

void KesModbus::disconnectDevice()
{
    close();
}

bool KesModbus::isOpen()
{
    return m_hasClient && openFlag();
}

bool KesModbus::setBaudrate(int baudrate)
{
    if (deferred([this, baudrate] { setBaudrate(baudrate); }))
        return false;
    Operation operation(this);
    close();
    m_baudrate = baudrate;
    return connectKes(m_deviceId);
}

kes::Protocol KesModbus::protocolVersion()
{
    return kes::Protocol::Modbus;
}

// Modbus has a single protocol; these setters ignore their values.
void KesModbus::setProtocolVersion(kes::Protocol) {}

void KesModbus::setNetworkDelay(int) {}

int KesModbus::ping(uchar id, ushort &model_number, uchar &firmware_version, uchar &error)
{
    if (!m_client)
        return kes::ResultPortNotOpen;
    Operation operation(this);
    error = 0;
    const Outcome out = request(id, holding(0, 4), false, m_replyTimeoutMs);
    error = out.error;
    if (out.result == 0 && !out.exception) {
        model_number = out.values.value(0);
        // Register 0 is the model number and the low byte of register 3 the firmware version. A
        // short answer leaves the firmware at 0, and a missing register 0 gives model 0.
        firmware_version = out.values.size() >= 4 ? uchar(out.values.at(3) & 0xFF) : 0;
    }
    return out.result;
}
