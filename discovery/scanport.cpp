#include "discovery/scanport.h"

#include "comm/kesmodbus.h"
#include "comm/kesport.h"
#include "comm/kesprotocol2.h"
#include "comm/workerthread.h"
#include "devmodel/constants.h"

#include <QThread>

#include <algorithm>
#include <memory>

namespace {

// A second try of the board probe follows after this pause.
constexpr int probeRetryMs = 50;
// IDs a broadcast ping covers (0 to 252).
constexpr int broadcastIds = 253;

} // namespace

ScanPort::ScanPort(QObject *parent)
    : QObject(parent)
{
}

ScanPort::~ScanPort() = default;

int ScanPort::broadcastTimeout(int baudrate)
{
    return baudrate <= 9600 ? 5000 : 3000;
}

int ScanPort::progressTotal(const kes::ScanOption &option, bool broadcast)
{
    const int ports = option.ports.size();
    const int protocols = option.protocols.size();
    if (broadcast)
        return ports * kes::baudRates.size() * broadcastIds * protocols;
    const int ids = std::max(0, int(option.idEnd) - int(option.idStart) + 1);
    return ports * option.baudrates.size() * ids * protocols;
}

void ScanPort::start(kes::ScanOption option, int network_delay, bool broadcast)
{
    Run run;
    run.option = option;
    run.networkDelay = network_delay;
    run.broadcast = broadcast;
    run.ids = broadcast ? broadcastIds : std::max(0, int(option.idEnd) - int(option.idStart) + 1);
    const QVector<int> baudrates = broadcast ? kes::baudRates : option.baudrates;
    // The scan is a row of waits with almost no work between them, so every late wake-up
    // lengthens it; hundreds of ping time-outs add up to seconds on a busy machine.
    const kes::PromptWakeups promptWakeups;

    for (const QString &port : qAsConst(option.ports)) {
        if (m_stop.load())
            break;
        const int board = probeController(port, network_delay);
        for (int baud : baudrates) {
            if (m_stop.load())
                break;
            scanPacketProtocols(run, port, baud, board);
            if (option.protocols.contains(kes::Protocol::Modbus) && !m_stop.load())
                scanModbus(run, port, baud, board);
        }
    }
    emit finished();
}

int ScanPort::replyLatency(int networkDelay) const
{
    // A packet's reply window is its line time and a fixed margin plus this latency, so it
    // lasts at least as long as the latency.
    return std::max(networkDelay, m_replyWindowMs);
}

int ScanPort::probeController(const QString &port, int networkDelay)
{
    KesPort transport(this);
    transport.setNetworkDelay(replyLatency(networkDelay));
    if (!transport.open(port, kes::hostBaudRate))
        return 0;
    transport.setProtocolVersion(kes::Protocol::Version2);
    // The pause before the retry is also the time a late answer to the first ping is waited
    // for; the transport's own grace for late answers would otherwise follow it.
    transport.protocol2()->setLateReplyGraceMs(probeRetryMs);
    ushort model = 0;
    uchar firmware = 0;
    uchar error = 0;
    int result = transport.ping(uchar(kes::boardId), model, firmware, error);
    if (result != 0 || error != 0) {
        QThread::msleep(probeRetryMs);
        result = transport.ping(uchar(kes::boardId), model, firmware, error);
        if (result != 0 || error != 0)
            return 0;
    }
    if (model == kes::boardModelNumber) {
        report(0, port, kes::hostBaudRate, uchar(kes::boardId), model, firmware,
               kes::Protocol::Version2, kes::boardModelNumber);
        return kes::boardModelNumber;
    }
    return model == kes::silentBoardModel ? kes::silentBoardModel : 0;
}

void ScanPort::scanPacketProtocols(Run &run, const QString &port, int baud, int board)
{
    auto transport = std::make_unique<KesPort>(this);
    transport->setNetworkDelay(replyLatency(run.networkDelay));
    run.version = tr("Protocol %1").arg(kes::protocolText(transport->protocolVersion()));
    connect(transport.get(), &KesComm::openFailed, this, &ScanPort::openFailed);
    connect(transport.get(), &KesComm::kesFound, this, &ScanPort::onKesFound);

    const QVector<kes::Protocol> &protocols = run.option.protocols;
    QVector<kes::Protocol> stages;
    if (protocols.contains(kes::Protocol::Version1))
        stages << kes::Protocol::Version1;
    if (protocols.contains(kes::Protocol::Version2))
        stages << kes::Protocol::Version2;
    if (board != 0) {
        // Behind a board only broadcast pings of protocol 2.0 reach the bus.
        transport->setControllerBridge(board);
        stages = {kes::Protocol::Version2};
        if (protocols.contains(kes::Protocol::Version1))
            run.count += run.ids;
    }

    if (!transport->open(port, baud)) {
        run.count += stages.size() * run.ids;
        emit progress(run.version, port, baud, run.option.idStart, run.count);
        return;
    }
    for (const kes::Protocol stage : qAsConst(stages)) {
        if (m_stop.load())
            break;
        if (!protocols.contains(stage))
            continue;
        transport->setProtocolVersion(stage);
        run.version = tr("Protocol %1").arg(kes::protocolText(transport->protocolVersion()));
        scanStage(run, *transport, port, baud, board);
    }
    transport->close();
}

void ScanPort::scanStage(Run &run, KesComm &transport, const QString &port, int baud, int board)
{
    const uchar first = run.option.idStart;
    const uchar last = run.option.idEnd;
    if (run.broadcast || board != 0) {
        m_portName = port;
        m_baudrate = baud;
        m_protocolVersion = transport.protocolVersion();
        m_bridgeModel = board;
        emit progress(run.version, port, baud, run.broadcast ? 0 : first, run.count);
        const int collectMs = m_broadcastCollectMs.load();
        transport.broadcastPing(collectMs > 0 ? collectMs : broadcastTimeout(baud));
        run.count += run.ids;
        emit progress(run.version, port, baud, run.broadcast ? broadcastIds : last, run.count);
        return;
    }
    for (int id = first; id <= last; ++id) {
        if (m_stop.load())
            break;
        ushort model = 0;
        uchar firmware = 0;
        uchar error = 0;
        // A device that answers is listed whatever its status error byte says.
        if (transport.ping(uchar(id), model, firmware, error) == 0)
            report(0, port, baud, id, model, firmware, transport.protocolVersion(), 0);
        ++run.count;
        emit progress(run.version, port, baud, uchar(id), run.count);
    }
}

void ScanPort::scanModbus(Run &run, const QString &port, int baud, int board)
{
    const uchar first = run.option.idStart;
    const uchar last = run.option.idEnd;
    if (board != 0) {
        // A controller board relays packet protocols only.
        run.count += run.ids;
        emit progress(run.version, port, baud, last, run.count);
        return;
    }
    auto transport = std::make_unique<KesModbus>(this);
    transport->setReplyTimeoutMs(std::max(transport->replyTimeoutMs(), m_replyWindowMs));
    run.version = kes::protocolText(kes::Protocol::Modbus);
    connect(transport.get(), &KesComm::openFailed, this, &ScanPort::openFailed);
    if (!transport->open(port, baud)) {
        run.count += run.ids;
        emit progress(run.version, port, baud, first, run.count);
        return;
    }
    for (int id = first; id <= last; ++id) {
        if (id != 0) {
            // Address 0 is the Modbus broadcast address: nothing answers there.
            if (m_stop.load())
                break;
            ushort model = 0;
            uchar firmware = 0;
            uchar error = 0;
            if (transport->ping(uchar(id), model, firmware, error) == 0 && error == 0)
                report(2, port, baud, id, model, firmware, kes::Protocol::Modbus, 0);
        }
        ++run.count;
        emit progress(run.version, port, baud, uchar(id), run.count);
    }
    transport->close();
}

void ScanPort::onKesFound(uchar id, ushort model_number, uchar firmware_version)
{
    if (id == uchar(kes::boardId))
        return; // the board itself was listed by the probe
    report(0, m_portName, m_baudrate, id, model_number, firmware_version, m_protocolVersion,
           m_bridgeModel);
}

void ScanPort::report(int connectionType, const QString &port, int baud, int id, quint16 model,
                      quint8 firmware, kes::Protocol version, int board)
{
    kes::DeviceInfo d;
    d.connectionType = connectionType;
    d.portName = port;
    d.baudRate = baud;
    d.id = id;
    d.modelNumber = model;
    d.firmwareVersion = firmware;
    d.protocolVersion = version;
    d.bridgeModelNumber = board;
    emit deviceFound(d);
}
