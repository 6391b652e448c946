#include "discovery/idrecoveryport.h"

#include "comm/kesport.h"
#include "devmodel/constants.h"

#include <QThread>
#include <QTimer>

#include <algorithm>

namespace {
constexpr int scanPasses = 5;
constexpr int shuffleAttempts = 5;
constexpr int exchangesPerAttempt = 3;
// The leading byte of every shuffle-ID parameter block; the accepted temporary IDs follow.
constexpr char shuffleBlockLead = char(0xC8);
constexpr int blinkPeriodMs = 200;
constexpr ushort idAddress = 7;
} // namespace

int IdRecoveryPort::passTimeFor(int baudrate)
{
    return baudrate == 9600 ? slowPassTimeMs : defaultPassTimeMs;
}

IdRecoveryPort::IdRecoveryPort(int dataBits, int parity, int stopBits, int flowControl,
                               QObject *parent, int passTimeMs)
    : QObject(parent)
    , m_transport(new KesPort(this))
    , m_blinkTimer(new QTimer(this))
    , m_dataBits(dataBits)
    , m_parity(parity)
    , m_stopBits(stopBits)
    , m_flowControl(flowControl)
    , m_passTimeMs(passTimeMs)
{
    connect(m_transport, &KesComm::shufflePingStatus, this, &IdRecoveryPort::onShufflePingStatus);
    connect(m_transport, &KesComm::shuffleIdStatus, this, &IdRecoveryPort::onShuffleIdStatus);
    connect(m_transport, &KesComm::openFailed, this, &IdRecoveryPort::openFailed);
    connect(m_blinkTimer, &QTimer::timeout, this, &IdRecoveryPort::onBlinkTimer);
}

IdRecoveryPort::~IdRecoveryPort()
{
    m_transport->close();
}

int IdRecoveryPort::passTimeMs(int baudrate) const
{
    return m_passTimeMs > 0 ? m_passTimeMs : passTimeFor(baudrate);
}

bool IdRecoveryPort::reopen(const QString &portName, int baudrate)
{
    m_transport->close();
    return m_transport->open(portName, baudrate);
}

void IdRecoveryPort::rebootAndSettle()
{
    m_transport->reboot(kes::broadcastId);
    QThread::msleep(ulong(m_rebootSettleMs));
}

void IdRecoveryPort::scan(QString port_name, int baudrate)
{
    if (!reopen(port_name, baudrate))
        return; // the transport's openFailed has been relayed
    deviceCount = 0;
    scanData = ScanData();
    // Devices left on temporary IDs by an earlier shuffle take their own IDs again.
    rebootAndSettle();
    stopRequested = false;
    const int passMs = passTimeMs(baudrate);
    for (int pass = 1; pass <= scanPasses; ++pass) {
        m_passReplies.clear();
        m_transport->shufflePing(passMs);
        countPass();
        emit updateScanState(scanData);
        if (pass == scanPasses) {
            emit scanFinished();
            return;
        }
        if (stopRequested)
            return;
    }
}

// Keeps the largest answer count per ID over the passes, so a device that missed one pass
// still counts.
void IdRecoveryPort::countPass()
{
    std::array<qint32, ScanData::idCount> counts{};
    for (const RecoveryDevice &d : qAsConst(m_passReplies))
        if (d.id < ScanData::idCount) // a reply from a reserved ID is not a device of the bus
            ++counts[d.id];
    int total = 0;
    for (int i = 0; i < ScanData::idCount; ++i) {
        if (counts[size_t(i)] > scanData.counts[size_t(i)]) {
            scanData.counts[size_t(i)] = counts[size_t(i)];
            if (counts[size_t(i)] > 1)
                emit log(QStringLiteral(" ID Crash Detected !!! : ID [%1], Count = %2")
                             .arg(i)
                             .arg(scanData.counts[size_t(i)]));
        }
        total += scanData.counts[size_t(i)];
    }
    deviceCount = total;
}

void IdRecoveryPort::shuffle(QString port_name, int baudrate)
{
    if (!reopen(port_name, baudrate))
        return;
    stopRequested = false;
    const int passMs = passTimeMs(baudrate);
    bool stopped = false;
    for (int attempt = 0; attempt < shuffleAttempts; ++attempt) {
        if (shuffleAttempt(passMs, stopped) || stopped)
            break;
    }
    if (stopped) {
        rebootAndSettle();
        return;
    }
    std::stable_sort(
        shuffledDevices.begin(), shuffledDevices.end(),
        [](const RecoveryDevice &a, const RecoveryDevice &b) { return a.orgId < b.orgId; });
    if (stopRequested) {
        rebootAndSettle();
        return;
    }
    emit shuffleFinished();
}

// Devices not yet listed in the parameter block pick a temporary ID and answer with it. Two
// devices that picked the same ID both lose it, and that ID is taken by nobody for the rest
// of the exchange; they pick again in the next one.
bool IdRecoveryPort::shuffleAttempt(int passMs, bool &stopped)
{
    const int expected = deviceCount;
    int remaining = expected;
    QByteArray block(1, shuffleBlockLead);
    shuffledDevices.clear();
    for (int exchange = 0; exchange < exchangesPerAttempt; ++exchange) {
        if (stopRequested) {
            stopped = true;
            return false;
        }
        m_shuffleReplies.clear();
        QList<quint8> clashes;
        m_transport->shuffleId(kes::broadcastId, block, passMs, remaining);
        for (const RecoveryDevice &reply : qAsConst(m_shuffleReplies)) {
            const quint8 t = reply.id;
            // The lead byte is not a temporary ID, even when a device picked the same value.
            const int listed = block.indexOf(char(t), 1);
            if (listed >= 0) {
                shuffledDevices.erase(
                    std::remove_if(shuffledDevices.begin(), shuffledDevices.end(),
                                   [t](const RecoveryDevice &d) { return d.id == t; }),
                    shuffledDevices.end());
                block.remove(listed, 1);
                clashes.append(t);
            } else if (!clashes.contains(t)) {
                shuffledDevices.append(reply);
                block.append(char(t));
            }
        }
        remaining = expected - shuffledDevices.size();
        if (remaining <= 0)
            return true;
    }
    return false;
}

void IdRecoveryPort::blink(int old_id, int new_id, int led_addr, int led_on)
{
    if (!m_transport->isOpen())
        return;
    m_ledAddress = led_addr;
    m_ledValue = led_on;
    if (old_id != -1)
        m_transport->write1ByteTxRx(uchar(old_id), ushort(led_addr), 0);
    m_transport->write1ByteTxRx(uchar(new_id), ushort(led_addr), uchar(led_on & 0xFF));
    m_ledLit = true;
    m_blinkId = new_id;
    m_blinkTimer->start(blinkPeriodMs);
}

void IdRecoveryPort::onBlinkTimer()
{
    if (!m_transport->isOpen())
        return;
    m_transport->write1ByteTxRx(uchar(m_blinkId), ushort(m_ledAddress),
                                m_ledLit ? 0 : uchar(m_ledValue & 0xFF));
    m_ledLit = !m_ledLit;
}

void IdRecoveryPort::changeIds(QByteArray param)
{
    if (!m_transport->isOpen())
        return;
    m_blinkTimer->stop();
    // EEPROM items such as the ID can be written only with torque off.
    for (const RecoveryDevice &d : qAsConst(shuffledDevices))
        if (d.torqueEnableAddress != -1)
            m_transport->write1ByteTxRx(d.id, ushort(d.torqueEnableAddress), 0);
    m_transport->syncWrite(idAddress, 1, param);
    QThread::msleep(ulong(m_rebootSettleMs));
    rebootAndSettle();
    emit changeIdsCompleted();
}

void IdRecoveryPort::rebootAll()
{
    if (m_transport->isOpen())
        rebootAndSettle();
}

void IdRecoveryPort::onShufflePingStatus(uchar id, uchar org_id, ushort model_number,
                                         uchar firmware_version)
{
    RecoveryDevice d;
    d.id = id;
    d.orgId = org_id;
    d.modelNumber = model_number;
    d.firmwareVersion = firmware_version;
    m_passReplies.append(d);
}

void IdRecoveryPort::onShuffleIdStatus(uchar temp_id, uchar org_id, ushort model_number,
                                       uchar firmware_version)
{
    RecoveryDevice d;
    d.id = temp_id;
    d.orgId = org_id;
    d.modelNumber = model_number;
    d.firmwareVersion = firmware_version;
    m_shuffleReplies.append(d);
}
