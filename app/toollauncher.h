#pragma once

#include "devmodel/deviceinfo.h"
#include "devmodel/modelinfo.h"
#include "devmodel/options.h"

#include <QObject>
#include <QString>

#include <functional>

class ControlWidget;
class DeviceConnection;
class DeviceOperations;
class DeviceStore;
class FirmwareOutcome;
class KesFirmware;
class QWidget;

// The assistants and viewers of the tool menus, started for the selected device. The
// assistants that open the serial port themselves get it released first and open once the
// connection has closed it; afterwards the user gets back what he had (a new scan or a
// reconnection to the same device), but only when the port had been open. Firmware updates
// are checked first, and the control-table save writes its file whole or not at all. GUI
// thread only.
class ToolLauncher : public QObject
{
    Q_OBJECT

public:
    ToolLauncher(QWidget *parent, kes::Options *options, kes::ModelRegistry *registry,
                 DeviceStore *store, DeviceConnection *connection, DeviceOperations *operations,
                 ControlWidget *control);

    // the launchers
    void firmwareRecovery();
    void firmwareUpdate();
    void firmwareUpdateAll();
    void selfDiagnosis();
    void idRecovery();
    void loadControlTable();
    void saveControlTable();
    void resultViewer();
    void tableViewer();
    void encoderBatteryChange();
    void calibration();

    // After ID recovery the renumbered devices come back from their reboots before the scan
    // looks for them; tests shorten the wait.
    void setRescanDelayMs(int ms) { m_rescanDelayMs = ms; }
    // After the calibration assistant has closed its port, the port settles before the
    // connection opens it again; tests shorten the wait.
    void setReopenDelayMs(int ms) { m_reopenDelayMs = ms; }
    // How long the window follows a firmware engine whose assistant has closed before it stops
    // it (0: the longest the engine's remaining steps can take, with room for a busy machine);
    // tests shorten it.
    void setEngineCeilingMs(int ms) { m_engineCeilingMs = ms; }
    // ID recovery's collection time of one pass (0: chosen by the baud rate) and the devices'
    // settle after a reboot (below 0: the worker's own); tests whose devices answer at once
    // shorten them.
    void setIdRecoveryTiming(int passMs, int rebootSettleMs)
    {
        m_idRecoveryPassMs = passMs;
        m_idRecoverySettleMs = rebootSettleMs;
    }

    // the folders last used, kept with the window state
    QString datDir() const { return m_datDir; }
    void setDatDir(const QString &dir) { m_datDir = dir; }
    QString ctdDir() const { return m_ctdDir; }
    void setCtdDir(const QString &dir) { m_ctdDir = dir; }

signals:
    void releaseRequested();
    void scanRequested();
    void reconnectRequested();
    void optionsChanged();
    void busyChanged(bool busy);
    void deviceChanged(kes::DeviceInfo *device);
    // A firmware update failed and left the device at another rate or protocol: the window
    // shows itself disconnected, with the failure.
    void firmwareUpdateFailed(const QString &failure);

private:
    kes::DeviceInfo *device() const;
    // Asked before the release, which closes the port: a direct read of the worker's atomic.
    bool wasPortOpen() const;
    // Every assistant that opens the port itself comes this way: asks whether the port is
    // open, has it released and runs `run` with that answer once the connection has closed
    // it (at once when it was not open). A device chosen before should be checked again in
    // `run`, as a scan or selection may have come in between.
    void handOverPort(std::function<void(bool wasOpen)> run);
    void runIdRecovery(bool wasOpen);
    void runRestore(bool wasOpen);
    bool firmwareUpdateAllowed(const kes::DeviceInfo *device, const kes::ModelInfo *model);
    void runFirmwareUpdate(kes::DeviceInfo *device, const kes::ModelInfo *model, bool wasOpen);
    void setEngineCeiling(FirmwareOutcome *outcome, const KesFirmware &engine) const;
    // Holds the window (busy) until the engine behind a closed firmware window has ended, or
    // was given up at its ceiling, and then runs `then`.
    void followFirmwareEngine(FirmwareOutcome *outcome, std::function<void()> then);
    // Once the engine behind a closed firmware window has ended: its unseen failure, then the
    // reconnection, unless the device may no longer be where its record says.
    void followFirmwareOutcome(FirmwareOutcome *outcome, bool wasOpen, bool resultShown);
    void afterFirmwareUpdate(const FirmwareOutcome &outcome, bool wasOpen, bool resultShown);
    void takeInstalledFirmware(kes::DeviceInfo *device, const kes::ModelInfo *model);
    void calibrateThroughPort();
    void calibrateThroughConnection();
    bool writeControlTable(const QString &fileName, const kes::ModelInfo &model, QString *error);

    QWidget *m_parent;
    kes::Options *m_options;
    kes::ModelRegistry *m_registry;
    DeviceStore *m_store;
    DeviceConnection *m_connection;
    DeviceOperations *m_ops;
    ControlWidget *m_control;
    QString m_datDir;
    QString m_ctdDir;
    int m_rescanDelayMs = 1000;
    int m_reopenDelayMs = 500;
    int m_engineCeilingMs = 0;
    int m_idRecoveryPassMs = 0;
    int m_idRecoverySettleMs = -1;
};
