#pragma once

#include "firmware/kesfirmware.h"

#include <QDialog>
#include <QList>

namespace kes {
struct DeviceInfo;
}
class QCheckBox;
class QLabel;
class QPushButton;
class QStandardItem;
class QStandardItemModel;
class QThread;
class QTreeView;

// Updates the firmware of every listed device that the user ticks, one row at a time: each
// ticked row is checked (special or current firmware, a second device of the same ID where the
// bootloader or the default rate would meet it) and handed to the dialog's own firmware
// engine; the next row starts when the engine has answered. A failure ends the run.
class FirmwareUpdateDialog : public QDialog
{
    Q_OBJECT

public:
    // the table's columns
    enum Column { PortColumn, BaudrateColumn, IdColumn, NameColumn, ProgressColumn };
    // the device record on a row's Port cell
    static constexpr int DeviceRole = Qt::UserRole + 5;

    FirmwareUpdateDialog(QList<kes::DeviceInfo *> *devices, bool restore,
                         QWidget *parent = nullptr);
    ~FirmwareUpdateDialog() override;

    // read by the caller after exec()
    bool restoreChecked() const { return m_restore; }
    // Whether the engine's last result reached the dialog before it closed: no update was
    // left running.
    bool resultShown() const { return !m_updating; }
    // The engine, living in the dialog's thread; its settings may be changed only before the
    // first request. The caller may follow it beyond the dialog (FirmwareOutcome); both are
    // valid until the dialog is destroyed.
    KesFirmware *engine() const { return m_engine; }
    QThread *engineThread() const { return m_thread; }

    // Asks whether to give up; a device that finishes meanwhile waits with the next one for
    // the answer. On Yes the engine is retired, no further device starts and what the engine
    // reports afterwards is no longer taken.
    void reject() override;

signals:
    void port_update(KesFirmware::UpdateParam param);
    // a device record was changed (its firmware version, its rate)
    void updateDevice(kes::DeviceInfo *device_info_);

public slots:
    void onOpenFailed();
    void onOpenSucceed();
    void onFirmwareFailed(const QString &error);
    void onFirmwareSucceed();
    void onFirmwareProgress(int progress);
    void onFirmwareBootloaderEntry();
    void onFirmwareDeviceLeft(int baudRate, kes::Protocol protocol);
    void onItemChanged(QStandardItem *item);

private slots:
    void on_nextButton_clicked();
    void on_allButton_clicked();
    void on_restoreCheck_stateChanged(int state);

private:
    void listDevices();
    void updateSelectButton();
    // Goes down the table from row, skipping and checking rows, until one is handed to the
    // engine, a check stops the run, or the table ends.
    void updateRow(int row);
    // false when the run stops at the device (its ERR text shown, or an unknown type)
    bool clearOfClashes(const kes::DeviceInfo *device);
    kes::DeviceInfo *deviceAt(int row) const;
    void setProgress(int row, const QString &text);
    // A protocol 1.0 device comes back from its bootloader at its model's default rate.
    void takeDefaultRate(kes::DeviceInfo *device, int row);
    void finishRun();

    QList<kes::DeviceInfo *> *m_devices;
    QLabel *m_header;
    QTreeView *m_tree;
    QCheckBox *m_restoreCheck;
    QPushButton *m_allButton;
    QPushButton *m_nextButton;
    QStandardItemModel *m_model;
    QThread *m_thread = nullptr;
    KesFirmware *m_engine = nullptr;
    int m_currentRow = 0;
    bool m_updating = false; // a request is with the engine
    QString m_deviceLeft;    // where a failing update left the device, for the failure text
    bool m_finished = false;
    bool m_allSelected = false;
    bool m_restore;
    bool m_asking = false;    // the cancel question is open
    int m_waitingRow = -1;    // the row to go on with once the user has answered it
    bool m_cancelled = false; // the user gave the run up: nothing more starts
};
