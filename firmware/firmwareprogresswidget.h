#pragma once

#include "firmware/firmwarepage.h"
#include "firmware/kesfirmware.h"

#include <QWidget>

class QLabel;
class QProgressBar;
class QThread;

// The firmware assistant's progress page. It owns the firmware engine in a thread of its own
// from the moment it is built, starts the recovery or the update, and shows what the engine
// reports: instructions, progress and the outcome, which it passes on to the assistant.
class FirmwareProgressWidget : public QWidget
{
    Q_OBJECT

public:
    explicit FirmwareProgressWidget(QWidget *parent = nullptr);
    ~FirmwareProgressWidget() override;

    void setInfo(const QString &deviceName, int version, const QString &portName);
    void startUpdate(const KesFirmware::UpdateParam &param);
    // An empty file path has the engine take its external image of the device name.
    void startRecovery(const QString &portName, const QString &deviceName,
                       const QString &filePath = QString());
    // The engine gives up at its next check, or refuses the request if it has not begun it;
    // for good: the page starts nothing more.
    void cancel();
    // The engine, living in the page's thread; its settings may be changed only before the
    // first request.
    KesFirmware *engine() const { return m_engine; }
    QThread *engineThread() const { return m_thread; }

signals:
    // requests to the engine
    void port_recovery(QString port_name, QString device_name, QString file_path = QString());
    void port_update(KesFirmware::UpdateParam param);
    // the outcome, to the assistant
    void firmwareSucceed();
    void firmwareFailed();
    void outputDebug(QString msg);

public slots:
    void onOpenFailed();
    void onOpenSucceed();
    void onFirmwareFailed(const QString &error);
    void onFirmwareSucceed();
    void onFirmwareProgress(int progress);
    void onFirmwareBootloaderEntry();
    void onFirmwareDeviceLeft(int baudRate, kes::Protocol protocol);

private:
    kes::firmwarepage::InstallBadges m_badges;
    QLabel *m_info;
    QLabel *m_status;
    QProgressBar *m_progress;
    QString m_deviceLeft; // where a failing update left the device, for the failure text
    QThread *m_thread = nullptr;
    KesFirmware *m_engine = nullptr;
};
