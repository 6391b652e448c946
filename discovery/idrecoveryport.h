#pragma once

#include "discovery/recoverydata.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <atomic>

class KesPort;
class QTimer;

// The bus work of ID recovery: counts how many devices answer under each ID (shuffle pings),
// gives every device a unique temporary ID (shuffle-ID exchanges), blinks the LED of the
// device the user picks, and finally switches torque off, writes the new IDs with one sync
// write and reboots the bus. Everything goes to the broadcast ID with packet protocol 2.0.
//
// The worker owns its serial transport and lives in a thread of its own; its owner drives it
// through queued calls of the slots. The owner may touch the public members directly only as
// follows: stopRequested at any time; deviceCount, scanData and shuffledDevices (model names
// and torque-enable addresses included) only after scanFinished or shuffleFinished has
// arrived and before the next queued request, while the worker is idle.
class IdRecoveryPort : public QObject
{
    Q_OBJECT

public:
    // How long one shuffle ping or shuffle-ID exchange collects replies: the slowest devices
    // need 17 s at 9600 bps.
    static constexpr int defaultPassTimeMs = 4000;
    static constexpr int slowPassTimeMs = 17000;
    static int passTimeFor(int baudrate);

    // The line settings are kept, not applied: the transport uses its own. passTimeMs 0 takes
    // the pass time from the baud rate (passTimeFor); tests give a shorter one.
    IdRecoveryPort(int dataBits, int parity, int stopBits, int flowControl,
                   QObject *parent = nullptr, int passTimeMs = 0);
    ~IdRecoveryPort() override;

    // results, read by the owner while the worker is idle (see above)
    QList<RecoveryDevice> shuffledDevices; // the last shuffle's devices, by own ID
    ScanData scanData;
    std::atomic<int> deviceCount{0};
    // set by the owner to end a scan after its pass or a shuffle at its next exchange
    std::atomic<bool> stopRequested{false};

    int passTimeMs(int baudrate) const;
    // How long the devices get after a reboot, and after their new IDs, before they are spoken
    // to again; tests shorten it. Set before the worker starts.
    void setRebootSettleMs(int ms) { m_rebootSettleMs = ms; }

public slots:
    void scan(QString port_name, int baudrate);
    void shuffle(QString port_name, int baudrate);
    void blink(int old_id, int new_id, int led_addr, int led_on);
    // param: pairs of (temporary ID, new ID)
    void changeIds(QByteArray param);
    void rebootAll();

signals:
    void openFailed(QString port_name, int baudrate);
    void scanFinished();
    void shuffleFinished();
    void changeIdsCompleted();
    void log(QString log_text);
    void updateScanState(ScanData scan_data);

private slots:
    void onShufflePingStatus(uchar id, uchar org_id, ushort model_number, uchar firmware_version);
    void onShuffleIdStatus(uchar temp_id, uchar org_id, ushort model_number,
                           uchar firmware_version);
    void onBlinkTimer();

private:
    bool reopen(const QString &portName, int baudrate);
    void countPass();
    // One attempt of at most three exchanges; true when every counted device got an ID.
    bool shuffleAttempt(int passMs, bool &stopped);
    void rebootAndSettle();

    KesPort *m_transport = nullptr;
    QTimer *m_blinkTimer = nullptr;
    int m_blinkId = -1;
    bool m_ledLit = false;
    QList<RecoveryDevice> m_passReplies;
    QList<RecoveryDevice> m_shuffleReplies;
    int m_ledAddress = 0;
    int m_ledValue = 0;
    int m_dataBits;
    int m_parity;
    int m_stopBits;
    int m_flowControl;
    int m_passTimeMs;
    int m_rebootSettleMs = 500;
};
