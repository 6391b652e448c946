#include "firmware/firmwareoutcome.h"

#include "comm/workerthread.h"
#include "firmware/firmwarepage.h"
#include "firmware/kesfirmware.h"

#include <QStringList>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <limits>

namespace {
// Timers and threads run late on a loaded machine; the engine's own waits are no longer than
// their lengths, but its thread may be kept off the cores between them.
constexpr qint64 busyMachineMs = 10000;
} // namespace

FirmwareOutcome::FirmwareOutcome(KesFirmware *engine, QThread *thread, QObject *parent)
    : QObject(parent)
    , m_thread(thread)
    , m_timer(new QTimer(this))
{
    m_timer->setSingleShot(true);
    // Queued into this thread: the engine reports from its own.
    connect(engine, &KesFirmware::firmware_deviceLeft, this,
            [this](int baudRate, kes::Protocol protocol) {
                m_deviceLeft = kes::firmwarepage::deviceLeftText(baudRate, protocol);
            });
    connect(engine, &KesFirmware::firmware_devicePlace, this,
            [this](int baudRate, kes::Protocol protocol) {
                m_placeRate = baudRate;
                m_placeProtocol = protocol;
            });
    connect(engine, &KesFirmware::firmware_failed, this,
            [this](const QString &error) { m_failure = error; });
    connect(engine, &KesFirmware::firmware_succeed, this, [this] {
        m_failure.clear();
        m_deviceLeft.clear();
        m_placeRate = m_foundRate;
        m_placeProtocol = m_foundProtocol;
    });
    if (thread)
        connect(thread, &QThread::finished, this, &FirmwareOutcome::threadFinished);
}

int FirmwareOutcome::ceilingFor(const KesFirmware &engine)
{
    const qint64 ms = engine.longestRunAfterCancelMs() + busyMachineMs;
    return int(std::min<qint64>(ms, std::numeric_limits<int>::max()));
}

QString FirmwareOutcome::deviceLeftText() const
{
    if (!m_deviceLeft.isEmpty())
        return m_deviceLeft;
    // An engine that never reported has only said where it took the device.
    if (m_stuck && (m_placeRate != m_foundRate || m_placeProtocol != m_foundProtocol))
        return kes::firmwarepage::deviceLeftText(m_placeRate, m_placeProtocol);
    return {};
}

QString FirmwareOutcome::failure() const
{
    QStringList lines{namesDevice() ? m_device : QString()};
    if (m_stopped)
        lines << tr("The firmware installation did not end in time and was stopped.");
    lines << m_failure << deviceLeftText();
    if (m_stuck)
        lines << tr("Its port stays in use until it has ended.");
    lines.removeAll(QString());
    return lines.join(QLatin1Char('\n'));
}

void FirmwareOutcome::noteRequest(const KesFirmware::UpdateParam &param)
{
    m_device = tr("%1, ID %2 on %3").arg(param.modelName).arg(int(param.id)).arg(param.portName);
    m_port = param.portName;
    m_id = param.id;
    m_foundRate = m_placeRate = param.baudRate;
    m_foundProtocol = m_placeProtocol = param.protocolVersion;
}

bool FirmwareOutcome::concerns(const QString &portName, int id) const
{
    return m_id >= 0 && m_port == portName && m_id == id;
}

void FirmwareOutcome::ownerGone()
{
    m_ownerGone = true;
    // A thread that ended within its owner's wait was deleted with the owner.
    if (!m_thread || m_thread->isFinished())
        m_threadFinished = true;
    if (!m_threadFinished && m_ceilingMs > 0) {
        connect(m_timer, &QTimer::timeout, this, &FirmwareOutcome::ceilingPassed);
        m_timer->start(m_ceilingMs);
    }
    // Behind the results and the thread's end that are already queued for this object.
    QTimer::singleShot(0, this, &FirmwareOutcome::endWhenDone);
}

void FirmwareOutcome::threadFinished()
{
    m_threadFinished = true;
    m_timer->stop();
    // Its last results are queued before the thread's end; this runs after them.
    endWhenDone();
}

// Every wait of the engine ends as soon as its thread is asked to stop, and the exchanges left
// then fail at once: the engine reports where it left the device and ends.
void FirmwareOutcome::ceilingPassed()
{
    if (m_threadFinished)
        return;
    m_stopped = true;
    kes::stopWorkerThread(m_thread, 0);
    m_timer->disconnect(this);
    connect(m_timer, &QTimer::timeout, this, &FirmwareOutcome::stopWaitPassed);
    m_timer->start(stopWaitMs);
}

// Not even a stopped engine has ended: its thread deletes itself and the engine whenever it
// does, and the window gets on without it.
void FirmwareOutcome::stopWaitPassed()
{
    if (m_threadFinished)
        return;
    m_stuck = true;
    m_threadFinished = true;
    endWhenDone();
}

void FirmwareOutcome::endWhenDone()
{
    if (m_ended || !m_ownerGone || !m_threadFinished)
        return;
    m_ended = true;
    emit ended();
}
