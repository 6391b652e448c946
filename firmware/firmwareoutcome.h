#pragma once

#include "devmodel/constants.h"
#include "firmware/kesfirmware.h"

#include <QObject>
#include <QPointer>
#include <QString>

class QThread;
class QTimer;

// What became of a firmware update or recovery whose assistant (or update-all dialog) may close
// before the engine has ended: the engine's last result, where a failing update left the
// device, and the end of the engine's thread. A cancelled update still runs to its next check
// of the cancel flag (it may reboot the device on the way), or to its end once the image was
// sent, so whoever takes the port back waits for ended(). That wait has a ceiling: an engine
// that outruns the longest its remaining steps can take has its thread stopped, and one that
// does not end even then is given up, so that the window is never held for ever. GUI thread.
class FirmwareOutcome : public QObject
{
    Q_OBJECT

public:
    // Follows engine, which runs in thread; create it before the first request.
    FirmwareOutcome(KesFirmware *engine, QThread *thread, QObject *parent = nullptr);

    // How long the engine may still run once its owner has gone (0: no ceiling). Set it while
    // the owner lives, once the engine's timings are final.
    void setCeilingMs(int ms) { m_ceilingMs = ms; }
    int ceilingMs() const { return m_ceilingMs; }
    // The ceiling for an engine: the longest it can still run after a cancel, and room for a
    // busy machine.
    static int ceilingFor(const KesFirmware &engine);
    // How long a stopped engine's thread is given to end before it is given up.
    static constexpr int stopWaitMs = 2000;
    // The assistant and its page are gone: from now on the thread's end (or its having ended
    // already) completes the outcome. Results already on their way arrive first.
    void ownerGone();
    // The request the engine is given next: the device it concerns and where it was found. An
    // owner that updates many devices with one engine also has each failure name its device.
    void noteRequest(const KesFirmware::UpdateParam &param);
    void setNamesDevice(bool on) { m_namesDevice = on; }

    // the outcome, complete once ended() was emitted
    bool hasEnded() const { return m_ended; }
    bool failed() const { return !m_failure.isEmpty() || m_stopped; }
    // The failure text, after the device it concerns when a request named it, with where the
    // device was left when the update had moved it.
    QString failure() const;
    bool deviceMoved() const { return !deviceLeftText().isEmpty(); }
    // Whether the failure begins with the device it concerns.
    bool namesDevice() const { return m_namesDevice && !m_device.isEmpty(); }
    // Whether the last request was for the device at this port and ID.
    bool concerns(const QString &portName, int id) const;
    // The engine outran its ceiling and its thread was stopped.
    bool stopped() const { return m_stopped; }
    // It had not ended even then: its thread may still hold the port.
    bool stuck() const { return m_stuck; }

signals:
    void ended();

private:
    void threadFinished();
    void endWhenDone();
    void ceilingPassed();
    void stopWaitPassed();
    QString deviceLeftText() const;

    QPointer<QThread> m_thread;
    QTimer *m_timer;
    int m_ceilingMs = 0;
    QString m_failure;
    QString m_deviceLeft;
    QString m_device; // the device of the last request, by name
    QString m_port;
    int m_id = -1;
    // where the device of the last request was found, and where the update last said it is
    int m_foundRate = 0;
    kes::Protocol m_foundProtocol = kes::Protocol::Unknown;
    int m_placeRate = 0;
    kes::Protocol m_placeProtocol = kes::Protocol::Unknown;
    bool m_namesDevice = false;
    bool m_threadFinished = false;
    bool m_ownerGone = false;
    bool m_stopped = false;
    bool m_stuck = false;
    bool m_ended = false;
};
