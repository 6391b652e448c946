#pragma once

#include "devmodel/modelinfo.h"
#include "discovery/recoverydata.h"

#include <QDialog>
#include <QItemSelection>
#include <QList>

#include <memory>

class IdRecoveryPort;
class QLabel;
class QStandardItemModel;
class QThread;
class QTimer;
class WaitingSpinnerWidget;

namespace Ui {
class IdRecoveryDialog;
}

// The ID inspection assistant: gives devices that share one ID unique IDs again, in three
// steps. 1: the user picks a port and baud rate. 2: a scan counts the devices answering under
// each ID and shows them as chips (pink where IDs clash). 3: every device gets a unique
// temporary ID; the user picks a device (its LED blinks), sets a new ID for it, and Apply
// writes all IDs at once and reboots the bus.
//
// The bus work runs in a worker (IdRecoveryPort) in a thread of this dialog. A running thread
// is never destroyed: cancelling and finishing stop the worker, keep the dialog disabled and
// close it only once the thread has ended; the destructor waits for it without a limit.
class IdRecoveryDialog : public QDialog
{
    Q_OBJECT

public:
    // The line settings are handed to the worker. passTimeMs 0 lets the worker choose its pass
    // time from the baud rate (see IdRecoveryPort).
    IdRecoveryDialog(const kes::ModelRegistry *registry, int dataBits, int parity, int stopBits,
                     int flowControl, QWidget *parent = nullptr, int passTimeMs = 0);
    ~IdRecoveryDialog() override;

    // How long a cancel leaves the reboot of every device to reach the bus before the worker is
    // told to stop, and how long the worker lets the devices settle after a reboot; tests
    // shorten them, before the first step.
    void setCancelRebootMs(int ms) { m_cancelRebootMs = ms; }
    void setRebootSettleMs(int ms);

public slots:
    void accept() override;
    void reject() override;

signals:
    // requests to the worker (queued)
    void scan(QString port_name, int baudrate);
    void shuffle(QString port_name, int baudrate);
    void blink(int old_id, int new_id, int led_addr, int led_on);
    void changeIds(QByteArray param);
    void rebootAll();

protected:
    void changeEvent(QEvent *event) override;

private slots:
    void on_scanButton_clicked();
    void on_nextButton_clicked();
    void onScanFinished();
    void onShuffleIdFinished();
    void onSelectionChanged(const QItemSelection &selected, const QItemSelection &deselected);
    void onIdSelectionChanged(const QItemSelection &selected, const QItemSelection &deselected);
    void on_saveButton_clicked();
    void onChangeIdsCompleted();
    void onOpenFailed(QString port_name, int baudrate);
    void onProgressTimer();
    void onUpdateScanState(ScanData scan_data);

private:
    enum class Step { Setting, Scan, List, Finish };

    void showStep(Step step);
    void startScan();
    void startIdSetting();
    void applyIds();
    void resetChips();
    void rebuildIdList();
    void fillPortList();
    void setTitle();
    int baudrate() const;
    // Stops the worker's thread and ends the dialog with result once it has finished.
    void finishWith(int result);
    void warn(const QString &text);
    QString notFoundText() const;
    QStringList headerLabels() const;

    std::unique_ptr<Ui::IdRecoveryDialog> ui;
    QStandardItemModel *m_deviceModel = nullptr;
    QStandardItemModel *m_idModel = nullptr;
    QTimer *m_progressTimer = nullptr;
    int m_cancelRebootMs = 500;
    const kes::ModelRegistry *m_registry;
    int m_dataBits;
    int m_parity;
    int m_stopBits;
    int m_flowControl;
    WaitingSpinnerWidget *m_spinner = nullptr;
    QThread *m_thread = nullptr;
    // Lives in m_thread and is deleted there when the thread finishes; touched from here only
    // while the thread runs and has not been asked to quit.
    IdRecoveryPort *m_worker = nullptr;
    QList<QLabel *> m_chips;
    Step m_step = Step::Setting;
    int m_found = -1;       // devices counted by the last finished scan
    bool m_closing = false; // the thread has been asked to quit; the worker is off limits
};
