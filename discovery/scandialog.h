#pragma once

#include "devmodel/deviceinfo.h"
#include "devmodel/options.h"

#include <QDialog>

#include <memory>

class QThread;
class QTimer;
class ScanPort;

namespace Ui {
class ScanDialog;
}

// The frameless progress window of a scan. It owns the scan worker and the worker's thread,
// starts the scan as soon as it is built, shows the stage being scanned, the progress and a
// line per found device or failed port, relays every found device, and closes three seconds
// after the scan has finished, or as soon as Skip has stopped it.
//
// The dialog never lets a running thread be destroyed: Skip, the end of the countdown, a close
// and the destructor all set the worker's stop flag first and wait for the thread, which ends
// after the ping or broadcast ping in progress.
class ScanDialog : public QDialog
{
    Q_OBJECT

public:
    // replyWindowMs above 0: every ping of the scan waits at least this long for its reply
    // (see ScanPort::setReplyWindowMs); 0 leaves the windows to the bus rate.
    ScanDialog(const kes::ScanOption &option, int network_delay, bool broadcast,
               QWidget *parent = nullptr, int replyWindowMs = 0);
    ~ScanDialog() override;

    // The pace of the countdown after the scan, one tick a second; tests shorten it. Set it
    // before the scan ends.
    static constexpr int defaultCountdownTickMs = 1000;
    void setCountdownTickMs(int ms);
    // How long each broadcast ping of the scan collects replies (0: by the bus rate); tests
    // whose devices answer at once shorten it, right after building the dialog.
    void setBroadcastCollectMs(int ms);

signals:
    // connected to the worker (queued: it runs in the worker's thread)
    void startScan(kes::ScanOption option, int network_delay, bool broadcast);
    // every device the worker finds
    void deviceFound(kes::DeviceInfo device_info);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private slots:
    void on_skipButton_clicked();
    void onProgress(QString version, QString port_name, int baudrate, uchar id, int count);
    void onFinishied();
    void onFinishTimer();
    void onOpenFailed(QString port_name, int baudrate);
    void onDeviceFound(kes::DeviceInfo device_info);

private:
    void appendMessage(const QString &text);
    // Stops the worker, ends the thread and closes once it has ended; waits at most waitMs.
    void stopAndClose(int waitMs);
    void setCompletedText();

    std::unique_ptr<Ui::ScanDialog> ui;
    QThread *m_thread = nullptr;
    // Deleted after its thread has ended (see the destructor), so the stop flag can be set
    // from this thread at any time without racing the worker's deletion.
    std::unique_ptr<ScanPort> m_worker;
    QTimer *m_finishTimer = nullptr;
    int m_countdown = 3;
    bool m_finished = false;
};
