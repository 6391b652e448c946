#pragma once

#include "devmodel/constants.h"
#include "firmware/kesfirmware.h"

#include <QObject>
#include <QPointer>
#include <QString>

class QThread;

// What became of a firmware update whose assistant (or update-all dialog) may close before the
// engine has ended: the engine's last result, where a failing update left the device, and the
// end of the engine's thread. A cancelled update still runs to its next check of the cancel
// flag (it may reboot the device on the way), or to its end once the image was sent, so whoever
// takes the port back waits for ended(). GUI thread.
class FirmwareOutcome : public QObject
{
    Q_OBJECT

public:
    // Follows engine, which runs in thread; create it before the first request.
    FirmwareOutcome(KesFirmware *engine, QThread *thread, QObject *parent = nullptr);

    // The assistant and its page are gone: from now on the thread's end (or its having ended
    // already) completes the outcome. Results already on their way arrive first.
    void ownerGone();
    // An owner that updates many devices with the engine names the one each request is for, so
    // that a failure says which device it concerns.
    void noteRequest(const KesFirmware::UpdateParam &param);

    // the outcome, complete once ended() was emitted
    bool hasEnded() const { return m_ended; }
    bool failed() const { return !m_failure.isEmpty(); }
    // The failure text, after the device it concerns when a request named it, with where the
    // device was left when the update had moved it.
    QString failure() const;
    bool deviceMoved() const { return !m_deviceLeft.isEmpty(); }
    // Whether the failure begins with the device it concerns.
    bool namesDevice() const { return !m_device.isEmpty(); }

signals:
    void ended();

private:
    void threadFinished();
    void endWhenDone();

    QPointer<QThread> m_thread;
    QString m_failure;
    QString m_deviceLeft;
    QString m_device; // the device of the last request, when named
    bool m_threadFinished = false;
    bool m_ownerGone = false;
    bool m_ended = false;
};
