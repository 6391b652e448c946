#include "firmware/firmwareoutcome.h"

#include "firmware/firmwarepage.h"
#include "firmware/kesfirmware.h"

#include <QStringList>
#include <QThread>
#include <QTimer>

FirmwareOutcome::FirmwareOutcome(KesFirmware *engine, QThread *thread, QObject *parent)
    : QObject(parent)
    , m_thread(thread)
{
    // Queued into this thread: the engine reports from its own.
    connect(engine, &KesFirmware::firmware_deviceLeft, this,
            [this](int baudRate, kes::Protocol protocol) {
                m_deviceLeft = kes::firmwarepage::deviceLeftText(baudRate, protocol);
            });
    connect(engine, &KesFirmware::firmware_failed, this,
            [this](const QString &error) { m_failure = error; });
    connect(engine, &KesFirmware::firmware_succeed, this, [this] {
        m_failure.clear();
        m_deviceLeft.clear();
    });
    if (thread)
        connect(thread, &QThread::finished, this, &FirmwareOutcome::threadFinished);
}

QString FirmwareOutcome::failure() const
{
    QStringList lines{m_device, m_failure, m_deviceLeft};
    lines.removeAll(QString());
    return lines.join(QLatin1Char('\n'));
}

void FirmwareOutcome::noteRequest(const KesFirmware::UpdateParam &param)
{
    m_device = tr("%1, ID %2 on %3").arg(param.modelName).arg(int(param.id)).arg(param.portName);
}

void FirmwareOutcome::ownerGone()
{
    m_ownerGone = true;
    // A thread that ended within its owner's wait was deleted with the owner.
    if (!m_thread || m_thread->isFinished())
        m_threadFinished = true;
    // Behind the results and the thread's end that are already queued for this object.
    QTimer::singleShot(0, this, &FirmwareOutcome::endWhenDone);
}

void FirmwareOutcome::threadFinished()
{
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
