#include "diagnosis/tablebackupdialog.h"

#include "comm/serialports.h"
#include "comm/workerthread.h"
#include "devmodel/constants.h"
#include "diagnosis/backupport.h"
#include "diagnosis/tablebackupiddialog.h"
#include "ui_tablebackupdialog.h"
#include "widgets/filenames.h"
#include "widgets/waitingspinnerwidget.h"

#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QThread>

namespace {

constexpr int threadWaitMs = 2000;
constexpr int checkedState = 2;

const QString messageStyle =
    QStringLiteral("QWidget { font: 14px; } QLabel#qt_msgbox_label { margin-right: 10px; }");

} // namespace

TableBackupDialog::TableBackupDialog(kes::Options *options, const kes::ModelRegistry *registry,
                                     QWidget *parent)
    : QDialog(parent)
    , m_options(*options)
    , ui(std::make_unique<Ui::TableBackupDialog>())
    , m_registry(registry)
{
    qRegisterMetaType<kes::Options>();
    ui->setupUi(this);
    ui->idCheck->setChecked(m_options.backup.includeId);
    ui->baudrateCheck->setChecked(m_options.backup.includeBaudrate);
    ui->protocolCheck->setChecked(m_options.backup.includeProtocolType);
    ui->pathEdit->setText(m_options.backup.filePath);

    m_spinner = new WaitingSpinnerWidget(this, true, true);
    m_spinner->useProgramLook();

    ui->portComboBox->addItems(kes::numberedPorts(kes::availableSerialPorts()));
    for (int rate : kes::baudRates)
        ui->baudComboBox->addItem(QString::number(rate));
    ui->baudComboBox->setCurrentText(QStringLiteral("57600"));
    ui->versionComboBox->addItems({kes::protocolVersion1, kes::protocolVersion2});
    ui->versionComboBox->setCurrentText(kes::protocolVersion2);

    startWorker();
}

TableBackupDialog::~TableBackupDialog()
{
    stopWorker();
}

void TableBackupDialog::startWorker()
{
    m_worker = new BackupPort(m_registry);
    m_thread = new QThread(this);
    m_worker->moveToThread(m_thread);
    connect(m_worker, &BackupPort::start, this, &TableBackupDialog::onStart);
    connect(m_worker, &BackupPort::stop, this, &TableBackupDialog::onStop);
    connect(m_worker, &BackupPort::finish, this, &TableBackupDialog::onFinish);
    connect(m_worker, &BackupPort::msg, this, &TableBackupDialog::showMsg);
    connect(this, &TableBackupDialog::restore, m_worker, &BackupPort::restore);
    connect(m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    m_thread->start(QThread::InheritPriority);
}

// A run in progress sees the stop request at its next step or wait and ends; one that still
// runs after the wait finishes on its own, and its thread then deletes itself and the worker,
// since a thread destroyed while it runs ends the program.
void TableBackupDialog::stopWorker()
{
    QThread *thread = m_thread;
    if (!thread)
        return;
    m_thread = nullptr;
    if (kes::stopWorkerThread(thread, threadWaitMs))
        return;
    m_worker->disconnect(this);
    disconnect(this, nullptr, m_worker, nullptr);
    thread->setParent(nullptr);
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
}

void TableBackupDialog::on_selectButton_clicked()
{
    if (m_lastDir.isEmpty()) {
        m_lastDir = kes::appDataPath;
        if (!QDir(m_lastDir).exists())
            QDir().mkpath(m_lastDir);
    }
    const QString fileName =
        kes::askOpenFileName(this, tr("Open File"), m_lastDir, tr("ctd (*.ctd)"));
    if (fileName.isEmpty())
        return;
    m_options.backup.filePath = fileName;
    m_lastDir = QFileInfo(fileName).dir().path();
    ui->pathEdit->setText(fileName);
}

void TableBackupDialog::on_idCheck_stateChanged(int state)
{
    m_options.backup.includeId = state == checkedState;
}

void TableBackupDialog::on_baudrateCheck_stateChanged(int state)
{
    m_options.backup.includeBaudrate = state == checkedState;
}

void TableBackupDialog::on_protocolCheck_stateChanged(int state)
{
    m_options.backup.includeProtocolType = state == checkedState;
}

void TableBackupDialog::on_nextButton_clicked()
{
    if (m_options.backup.filePath.isEmpty()) {
        QMessageBox box(QMessageBox::Warning, tr("Kestrix Quillon 2.0"),
                        tr("Please select control table data file."), QMessageBox::Ok, this);
        box.setStyleSheet(messageStyle);
        box.setDefaultButton(QMessageBox::Ok);
        box.exec();
        return;
    }
    requestRestore();
}

void TableBackupDialog::requestRestore()
{
    // Go goes off at once: the worker's start comes back only later, and a second click
    // meanwhile would queue a second run.
    ui->nextButton->setEnabled(false);
    emit restore(m_options, ui->portComboBox->currentText(),
                 ui->baudComboBox->currentText().toInt(), ui->versionComboBox->currentText(),
                 uchar(ui->idSpinBox->value()));
}

void TableBackupDialog::onStart()
{
    ui->nextButton->setEnabled(false);
    m_spinner->start();
}

void TableBackupDialog::idle()
{
    ui->nextButton->setEnabled(true);
    m_spinner->stop();
}

void TableBackupDialog::onFinish()
{
    idle();
}

void TableBackupDialog::onStop(int error)
{
    idle();
    // The worker filled its list before it sent the stop, and it starts no other run before
    // this dialog asks for one, so the list is read here undisturbed.
    if (error == 1 && m_worker && !m_worker->foundIds().isEmpty())
        offerFoundIds(m_worker->foundIds());
}

// The chooser is answered later; the restore then runs again on the chosen ID.
void TableBackupDialog::offerFoundIds(const QList<int> &ids)
{
    auto *chooser = new TableBackupIdDialog(ids, this);
    chooser->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<TableBackupIdDialog> guard(chooser);
    connect(chooser, &QDialog::finished, this, [this, guard](int result) {
        if (!guard || result != QDialog::Accepted || guard->selectedId() == -1)
            return;
        ui->idSpinBox->setValue(guard->selectedId());
        requestRestore();
    });
    chooser->open();
}

void TableBackupDialog::showMsg(QString msg)
{
    ui->listWidget->addItem(msg);
    ui->listWidget->scrollToBottom();
}

// Escape and the window's close button come here too; the question comes whether a restore
// runs or not.
void TableBackupDialog::reject()
{
    QMessageBox box(QMessageBox::Warning, tr("Kestrix Quillon 2.0"),
                    tr("Do you want to cancel the process?"), QMessageBox::Yes | QMessageBox::No,
                    this);
    box.setStyleSheet(messageStyle);
    box.setDefaultButton(QMessageBox::Yes);
    if (box.exec() == QMessageBox::Yes)
        QDialog::reject();
}
