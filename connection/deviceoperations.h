#pragma once

#include "devmodel/deviceinfo.h"
#include "devmodel/modelinfo.h"
#include "devmodel/options.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class DeviceConnection;
class DeviceStore;

// The operations on the selected device and what follows them: identity and communication
// changes (ID, bus rate, protocol, the Ethernet bridge's address) with the records, the tree and
// the connection following the device, group writes, factory reset, reboot, the backup kept
// inside the device, multi-turn clear, and the error status that every status byte feeds. It
// sends through the connection and files through the store; what the user sees of it goes out
// as signals, and questions go to the asker the window sets. GUI thread only.
class DeviceOperations : public QObject
{
    Q_OBJECT

public:
    enum class Notice { Information, Warning, Question };
    // Asks the user a yes/no question; true for yes.
    using Asker = std::function<bool(Notice kind, const QString &text, const QString &detail)>;

    DeviceOperations(DeviceConnection *connection, DeviceStore *store, QObject *parent = nullptr);

    void setAsker(Asker asker) { m_ask = std::move(asker); }

    // How long the operations wait for the device; tests shorten the waits.
    struct Timing
    {
        int settleMs = 500;           // after a reset, reboot, backup or restore
        int bridgeSettleMs = 2000;    // the same for an Ethernet bridge, which drops its link
        int bridgeReconnectMs = 2000; // the bridge comes up at its new address
        int switchDisconnectMs = 500; // at most, for the port to be let go on a protocol switch
        int mateReadMs = 500;         // at most, for a group member's mate ID
        int groupWriteGapMs = 50;     // between the writes to the members of a group
    };
    void setTiming(const Timing &timing) { m_timing = timing; }
    const Timing &timing() const { return m_timing; }

    // the device the operations act on and the model of its items, as the panel shows them
    void setDevice(kes::DeviceInfo *device) { m_device = device; }
    void setModel(kes::ModelInfo *model) { m_model = model; }
    // The model is asked for here each time instead (the one the control panel shows).
    void setModelSource(std::function<kes::ModelInfo *()> source) { m_modelSource = source; }
    kes::DeviceInfo *device() const { return m_device; }
    kes::ModelInfo *model() const { return m_modelSource ? m_modelSource() : m_model; }
    const kes::Item *item(const QString &name) const;

    // Set while an assistant drives the device through the connection: nothing here restarts
    // the refresh meanwhile.
    void setRefreshHold(bool hold) { m_refreshHold = hold; }
    bool isRefreshHeld() const { return m_refreshHold; }
    // The refresh of the current device at the connection's refresh interval.
    void resumeRefresh();

    // identity and communication
    void changeId(int id);
    void changeBaudrate(int code);
    void changeProtocolType(int value);
    void changeProtocolVersion(int value);
    void changeBridgeBaudrate(int code);
    void changeBridgePort(int port);
    // a write of the named item to the device, or to every member of a group
    void writeByName(const QString &name, int value);

    // whole-device operations; each runs only where a completion will end it
    bool canRunDeviceOperation() const;
    void reset();
    void reboot();
    void backup();
    void restore();
    void clearMultiturn();
    void readHardwareStatus();

    // error status
    bool isDeviceError(uchar error) const;
    void countError(int error, int id);
    void incrementErrorCounter(int index, int id);
    void clearErrorCounts();

    // protocol changes the device has acknowledged
    void applyProtocolVersion(kes::DeviceInfo *device, kes::Protocol version);
    void switchProtocol(kes::DeviceInfo *device, kes::Protocol version);

    // completions (connected to the connection; also callable directly)
    void onWriteCompleted(int result, uchar id, ushort address, int width, quint32 value,
                          uchar error);
    void onReadCompleted(int result, uchar id, ushort address, int width, quint32 value,
                         uchar error);
    void onResetCompleted(int result, uchar id, uchar error);
    void onRebootCompleted(int result, uchar id, uchar error);
    void onClearCompleted(int result, uchar id, uchar error);
    void onBackupCompleted(int result, uchar id, uchar error);
    void onRestoreCompleted(int result, uchar id, uchar error);
    // The start of every completion: count the status byte, then report a failed request.
    // True when the request failed (a device error counts as failed but is not reported).
    bool completionFailed(int result, uchar id, uchar error);

signals:
    // a record changed what the tree shows of it
    void deviceChanged(kes::DeviceInfo *device);
    void treeChanged();
    void idChanged(int id);
    void baudrateChanged(int code);
    void protocolChanged(int value);
    // The device speaks `version` now; `switched` when a new transport carries it.
    void protocolApplied(kes::Protocol version, bool switched);
    // the connection has to follow the device, let go of the port, or a scan has to run
    void reconnectRequested(kes::DeviceInfo *device);
    void releaseRequested();
    void rescanRequested();
    // what the user sees
    void busyChanged(bool busy);
    void requestFailed(const QString &text);
    void notice(DeviceOperations::Notice kind, const QString &text);
    void errorCounted(int index);
    void hardwareStatusRead(const kes::Item *item);

private:
    static QString text(const char *source);
    void groupWrite(const kes::Item *item, int value);
    void writeSetting(const kes::Item *item, int value);
    void followWrite1Byte(uchar id, ushort address, uchar value);
    void followBaudrateChange(kes::DeviceInfo *device, uchar value);
    void followGroupBaudrateChange(kes::DeviceInfo *group, uchar id, uchar value);
    void followProtocolChange(kes::DeviceInfo *device, uchar id, kes::Protocol version,
                              bool modbusSwitch);
    void followBridgeAddressChange(kes::DeviceInfo *device);
    void shadeUnrefreshedRows(kes::DeviceInfo *device, kes::Protocol version);
    // The device a reset or reboot completed for, with its status counted; nullptr, and no
    // longer busy, when it failed or the device has gone.
    kes::DeviceInfo *takeDeviceCompletion(int result, uchar id, uchar error);
    // A backup or restore completion: on failure the port is released with the warning
    // `failure`; on success the refresh resumes and `done` follows.
    void followAuxCompletion(int result, uchar id, uchar error, const char *failure,
                             const std::function<void()> &done);
    void settleThen(kes::DeviceInfo *device, const std::function<void()> &step);
    void resumeAfterDeviceOperation(kes::DeviceInfo *device, const std::function<void()> &then);
    bool ask(Notice kind, const QString &text, const QString &detail) const;
    bool followBaudCode(kes::DeviceInfo *record, uchar value);
    void askThenSendToTargets(kes::DeviceInfo *device, Notice kind, const QString &question,
                              void (DeviceConnection::*send)(uchar));
    QList<int> targetIds(const kes::DeviceInfo *device) const;

    DeviceConnection *m_connection;
    DeviceStore *m_store;
    Asker m_ask;
    kes::DeviceInfo *m_device = nullptr;
    kes::ModelInfo *m_model = nullptr;
    std::function<kes::ModelInfo *()> m_modelSource;
    Timing m_timing;
    int m_lastMateId = -1;      // the answer of the last mate-ID read, -1 for none
    bool m_refreshHold = false; // set while calibrating through the connection
};
