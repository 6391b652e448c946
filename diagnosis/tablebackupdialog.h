#pragma once

#include "devmodel/modelinfo.h"
#include "devmodel/options.h"

#include <QDialog>
#include <QPointer>

#include <memory>

class BackupPort;
class QThread;
class WaitingSpinnerWidget;

namespace Ui {
class TableBackupDialog;
}

// The control-table restore assistant: the user picks a .ctd file, the port, rate, protocol
// and ID of the device and which of its ID, bus rate and protocol type to apply too; Go runs
// the restore in the worker's thread and lists its lines. It works on its own copy of the
// options; after exec the main window takes the restore settings back from that copy.
class TableBackupDialog : public QDialog
{
    Q_OBJECT

public:
    TableBackupDialog(kes::Options *options, const kes::ModelRegistry *registry,
                      QWidget *parent = nullptr);
    ~TableBackupDialog() override;

    const kes::Options &options() const { return m_options; }
    QString lastDir() const { return m_lastDir; }
    void setLastDir(const QString &dir) { m_lastDir = dir; }

signals:
    void restore(kes::Options options, QString port_name, int baudrate, QString version, uchar id);

public slots:
    void onStart();
    void onStop(int error);
    void onFinish();
    void showMsg(QString msg);
    void reject() override;

private slots:
    void on_nextButton_clicked();
    void on_selectButton_clicked();
    void on_idCheck_stateChanged(int state);
    void on_baudrateCheck_stateChanged(int state);
    void on_protocolCheck_stateChanged(int state);

private:
    void startWorker();
    void stopWorker();
    void requestRestore();
    void offerFoundIds(const QList<int> &ids);
    void idle();

    kes::Options m_options;
    QString m_lastDir;
    std::unique_ptr<Ui::TableBackupDialog> ui;
    WaitingSpinnerWidget *m_spinner = nullptr;
    // The worker belongs to its thread, which deletes it when it finishes; a thread still busy
    // when the dialog goes is left to finish on its own.
    BackupPort *m_worker = nullptr;
    QThread *m_thread = nullptr;
    const kes::ModelRegistry *m_registry;
};
