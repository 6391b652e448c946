/*
 * Implements the parts of the bus connection that are common to every transport. These are the
 * timer-driven periodic reads with their tick rule, the mean cycle-time statistics, state-change
 * signalling and connection parameters. Each periodic read has a repeating precise timer, a child
 * of the object, whose tick goes through acceptTick(). That check drops a late tick (but never two
 * late ones in a row), and any tick while busy, before calling the transport's read. The clock and
 * the pause are replaceable functions that fall back to the monotonic clock and the stoppable
 * sleep.
 */
#include "comm/kescomm.h"

#include "comm/kescommroads.h"
#include "comm/workerthread.h"

#include <QTimer>

#include <chrono>

namespace {

// Late ticks are those that come more than this many intervals after the previous tick.
constexpr double kUpdateLateFactor = 1.1;
// Graph reads tolerate more lateness (1.5 intervals) than the refresh read (1.1) before a tick
// counts as late.
constexpr double kGraphLateFactor = 1.5;
// The mean cycle time is taken over at most the last 100 intervals.
constexpr int kCycleIntervals = 100;

qint64 steadyMilliseconds()
{
    using namespace std::chrono;
    // Offset by one so that the first reading is never the "none yet" value 0.
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count() + 1;
}

} // namespace

KesComm::KesComm(QObject *parent)
    : QObject(parent)
    , m_clock(steadyMilliseconds)
    , m_pause(kes::sleepUnlessStopped)
{
    // Type registration runs in the constructor, so the types are registered before any queued
    // signal carries them.
    registerMetaTypes();
    m_updateTimer = makeTimer(&KesComm::onUpdateTimer);
    m_graphTimer = makeTimer(&KesComm::onGraphTimer);
    m_agingTimer = makeTimer(&KesComm::onAgingTimer);
    m_multiAgingTimer = makeTimer(&KesComm::onMultiAgingTimer);
    m_motionAgingTimer = makeTimer(&KesComm::onMotionAgingTimer);
    m_multiGraphTimer = makeTimer(&KesComm::onMultiGraphTimer);
    // The roads object is a child too, so it moves into the worker thread with this object.
    m_roads = new KesCommRoads(this);
}

KesComm::~KesComm() = default;

// Each type is registered under both its qualified and its unqualified name, so queued signals and
// slots whose signatures spell the type either way can carry it.
void KesComm::registerMetaTypes()
{
    qRegisterMetaType<kes::Protocol>("kes::Protocol");
    qRegisterMetaType<KesComm::State>("KesCommState");
    qRegisterMetaType<KesComm::State>("KesComm::State");
    qRegisterMetaType<KesComm::CalibrationParam>("KesCommCalibrationParam");
    qRegisterMetaType<KesComm::CalibrationParam>("KesComm::CalibrationParam");
    qRegisterMetaType<KesComm::DumpType>("KesCommDumpType");
    qRegisterMetaType<KesComm::DumpType>("KesComm::DumpType");
    qRegisterMetaType<KesComm::AgingDatas>("KesCommAgingDatas");
    qRegisterMetaType<KesComm::AgingDatas>("KesComm::AgingDatas");
    qRegisterMetaType<KesComm::MultiAgingParams>("KesCommMultiAgingParams");
    qRegisterMetaType<KesComm::MultiAgingParams>("KesComm::MultiAgingParams");
    qRegisterMetaType<kes::MultiGraphReadParams>("MultiGraphReadParams");
    qRegisterMetaType<kes::MultiGraphReadParams>("kes::MultiGraphReadParams");
    qRegisterMetaType<kes::MultiGraphReadResults>("MultiGraphReadResults");
    qRegisterMetaType<kes::MultiGraphReadResults>("kes::MultiGraphReadResults");
    qRegisterMetaType<KesProtocol::PacketItem>("PacketItem");
    qRegisterMetaType<KesProtocol::PacketItem>("KesProtocol::PacketItem");
    qRegisterMetaType<kes::MultiAgingOption>("kes::MultiAgingOption");
    qRegisterMetaType<kes::MotionAgingOption>("kes::MotionAgingOption");
}

QTimer *KesComm::makeTimer(void (KesComm::*handler)())
{
    // A child timer moves into the worker thread together with this object.
    auto *timer = new QTimer(this);
    timer->setTimerType(Qt::PreciseTimer);
    timer->setSingleShot(false);
    connect(timer, &QTimer::timeout, this, handler);
    return timer;
}

// Unknown keys are ignored, and the result is true for every key. TcpPort keeps only the low 16
// bits: 70000 becomes 4464.
bool KesComm::setParameter(int key, const QVariant &value)
{
    switch (key) {
    case PortName:
        m_portName = value.toString();
        break;
    case BaudRate:
        m_baudrate = value.toInt();
        break;
    case DataBits:
        m_dataBits = value.toInt();
        break;
    case Parity:
        m_parity = value.toInt();
        break;
    case StopBits:
        m_stopBits = value.toInt();
        break;
    case FlowControl:
        m_flowControl = value.toInt();
        break;
    case TcpPort:
        m_tcpPort = static_cast<quint16>(value.toInt() & 0xFFFF);
        break;
    case IpAddress:
        m_ipAddress = value.toString();
        break;
    default:
        break;
    }
    return true;
}

bool KesComm::isModbus() const
{
    const int type = m_transportType.load();
    return type == ModbusRtu || type == ModbusTcp;
}

void KesComm::emitStateChanged(KesComm::State state)
{
    // Repeating the current state emits nothing, so stateChanged fires only on a real change.
    if (state == m_state)
        return;
    m_state = state;
    emit stateChanged(state);
}

void KesComm::setClock(Clock clock)
{
    // Passing an empty function restores the default monotonic clock rather than leaving no clock.
    m_clock = clock ? std::move(clock) : Clock(steadyMilliseconds);
}

void KesComm::setPause(Pause pause)
{
    m_pause = pause ? std::move(pause) : Pause(kes::sleepUnlessStopped);
}

bool KesComm::connectKes(uchar id)
{
    // A failed connect reports Disconnected, which emits only if the state was Connected before.
    const bool ok = connectDevice(id);
    if (!ok)
        emitStateChanged(Disconnected);
    return ok;
}

void KesComm::disconnectKes()
{
    disconnectDevice();
}

// --- cycle-time statistic ---------------------------------------------------------------------

void KesComm::addInterval(CycleStatistic &statistic, std::atomic<double> &mean, qint64 now)
{
    // previous == 0 means no earlier sample. The first call only records the time, and each later
    // call adds one interval. With previous 1000 and now 1020, the list becomes [20] and the mean
    // becomes 20. The list is then trimmed to its newest 100 entries.
    if (statistic.previous != 0) {
        statistic.intervals.append(now - statistic.previous);
        while (statistic.intervals.size() > kCycleIntervals)
            statistic.intervals.removeFirst();
        qint64 sum = 0;
        for (qint64 interval : qAsConst(statistic.intervals))
            sum += interval;
        mean.store(double(sum) / statistic.intervals.size());
    }
    statistic.previous = now;
}

void KesComm::updateCycleTime()
{
    addInterval(m_cycle, m_meanCycleTime, now());
}

void KesComm::updateAgingCycleTime()
{
    addInterval(m_agingCycle, m_meanAgingCycleTime, now());
}

void KesComm::resetAgingCycleTime()
{
    // Unlike resetCycleTimes(), this also clears the aging intervals, so a new aging run's mean
    // starts with no older samples.
    m_agingCycle.previous = 0;
    m_agingCycle.intervals.clear();
    m_meanAgingCycleTime.store(0.0);
}

void KesComm::resetCycleTimes()
{
    // The intervals are kept here; clearCycleIntervals() drops them separately on close.
    m_cycle.previous = 0;
    m_agingCycle.previous = 0;
    m_meanCycleTime.store(0.0);
    m_meanAgingCycleTime.store(0.0);
}

void KesComm::clearCycleIntervals()
{
    m_cycle.intervals.clear();
    m_agingCycle.intervals.clear();
}

// --- periodic reads ---------------------------------------------------------------------------

void KesComm::restartTicks()
{
    // Setting m_lastTick to 0 makes the first tick after a start count as not late, whatever its
    // delay.
    m_lastTick = 0;
    m_cycle.previous = 0;
    m_lateTick = false;
}

void KesComm::startUpdate(uchar id, ushort length, int interval)
{
    m_deviceId = id;
    m_readLength = length;
    restartTicks();
    m_updateTimer->start(interval);
}

void KesComm::stopUpdate()
{
    m_updateTimer->stop();
}

void KesComm::setUpdateInterval(int interval)
{
    // start() on a running timer restarts it with the new interval. A stopped timer only stores
    // the interval for its next start.
    if (m_updateTimer->isActive())
        m_updateTimer->start(interval);
    else
        m_updateTimer->setInterval(interval);
}

void KesComm::startGraph(uchar id, ushort address, ushort length, int interval)
{
    m_deviceId = id;
    m_graphAddress = address;
    m_readLength = length;
    restartTicks();
    m_graphTimer->start(interval);
}

void KesComm::stopGraph()
{
    m_graphTimer->stop();
}

void KesComm::stopMultiGraph()
{
    m_multiGraphTimer->stop();
}

// Every tick stores its time, even a dropped one. For a 100 ms interval and factor 1.1, a tick 115
// ms after the previous one is dropped and m_lateTick is set. The next tick is then accepted
// however late it is. A busy transport rejects the tick but leaves m_lateTick unchanged.
bool KesComm::acceptTick(const QTimer *timer, double lateFactor)
{
    const qint64 current = now();
    const qint64 previous = m_lastTick;
    m_lastTick = current;
    // A tick that comes late is dropped, but never two in a row: ticks queued behind a slow
    // read are thinned out without starving the reads.
    if (previous != 0 && !m_lateTick &&
        double(current - previous) > double(timer->interval()) * lateFactor) {
        m_lateTick = true;
        return false;
    }
    if (m_busy)
        return false;
    m_lateTick = false;
    return true;
}

void KesComm::onUpdateTimer()
{
    // The refresh read reuses m_deviceId and m_readLength as startUpdate() last stored them.
    // startGraph() also writes both, so the two reads share these fields.
    if (acceptTick(m_updateTimer, kUpdateLateFactor))
        updateRead(m_deviceId, m_readLength);
}

void KesComm::onGraphTimer()
{
    if (acceptTick(m_graphTimer, kGraphLateFactor))
        graphRead(m_deviceId, m_graphAddress, m_readLength);
}

void KesComm::onMultiGraphTimer()
{
    if (acceptTick(m_multiGraphTimer, kGraphLateFactor))
        multiGraphRead(m_multiGraphParams);
}
