/*
 * Runs the calibration assistant as a stack of pages that the Prev and Next buttons drive, in one
 * of two modes. In port mode the buttons send requests to a KesFirmware engine on its own thread,
 * and the engine's results come back across threads to move the pages on. In connection mode the
 * requests go out as signals to a transport that answers through the public slots. Each step
 * request disables both buttons until its answer re-enables them or shows the result. The
 * constructor starts the engine and the destructor stops it.
 */
#include "firmware/calibrationdialog.h"

#include "comm/workerthread.h"
#include "firmware/calibrationfinishwidget.h"
#include "firmware/calibrationportwidget.h"
#include "firmware/calibrationprogresswidget.h"
#include "firmware/calibrationselectwidget.h"
#include "firmware/calibrationstartwiget.h"
#include "firmware/calibrationstepwidget.h"
#include "firmware/cancelquestion.h"
#include "firmware/kesfirmware.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLocale>
#include <QPushButton>
#include <QStackedWidget>
#include <QThread>
#include <QVBoxLayout>

namespace {

// The destructor waits this long for the engine's thread before it leaves the thread to finish on
// its own.
constexpr int kStopWaitMs = 2000;

} // namespace

CalibrationDialog::CalibrationDialog(QWidget *parent)
    : QDialog(parent)
    , m_stack(new QStackedWidget(this))
    , m_prev(new QPushButton(this))
    , m_next(new QPushButton(this))
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("CalibrationDialog"));
    resize(650, 500);
    setWindowIcon(QIcon(QStringLiteral(":/image/image/ico_calibration.png")));
    setStyleSheet(QStringLiteral("QWidget { font: 14px; }"));
    setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    setWindowTitle(tr("Calibration"));

    m_stack->setObjectName(QStringLiteral("calibrationStack"));
    auto *line = new QFrame(this);
    line->setObjectName(QStringLiteral("line"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    m_prev->setObjectName(QStringLiteral("prevButton"));
    m_next->setObjectName(QStringLiteral("nextButton"));
    m_prev->setText(tr("Prev"));
    m_next->setText(tr("Next"));
    // With autoDefault off, neither button becomes the dialog's default, so Enter does not press
    // them.
    m_prev->setAutoDefault(false);
    m_next->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_prev);
    buttons->addWidget(m_next);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_stack);
    layout->addWidget(line);
    layout->addLayout(buttons);

    m_progressPage = new CalibrationProgressWidget(m_stack);
    m_finishPage = new CalibrationFinishWidget(m_stack);
    // The order must match the Page enum, because page() and showPage use the enum directly as the
    // stack index. Select and Port take indexes 1 and 2, though no path here shows them.
    for (QWidget *page : {static_cast<QWidget *>(new CalibrationStartWiget(m_stack)),
                          static_cast<QWidget *>(new CalibrationSelectWidget(m_stack)),
                          static_cast<QWidget *>(new CalibrationPortWidget(m_stack)),
                          static_cast<QWidget *>(m_progressPage),
                          static_cast<QWidget *>(new CalibrationStepWidget(1, m_stack)),
                          static_cast<QWidget *>(new CalibrationStepWidget(2, m_stack)),
                          static_cast<QWidget *>(new CalibrationStepWidget(3, m_stack)),
                          static_cast<QWidget *>(new CalibrationStepWidget(4, m_stack)),
                          static_cast<QWidget *>(m_finishPage)})
        m_stack->addWidget(page);
    // The buttons' object names must be set before this call, since it wires on_prevButton_clicked
    // and on_nextButton_clicked by those names.
    QMetaObject::connectSlotsByName(this);
    showPage(Start);
    m_prev->setEnabled(false);
    // Called after the pages exist, because startWorker connects engine signals to m_progressPage.
    startWorker();
}

CalibrationDialog::~CalibrationDialog()
{
    stopWorker();
}

void CalibrationDialog::startWorker()
{
    m_thread = new QThread(this);
    // The engine has no parent because Qt cannot move an object that has a parent to another
    // thread. The thread's finished signal deletes it instead.
    m_worker = new KesFirmware;
    m_worker->moveToThread(m_thread);
    connect(m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    m_thread->start(QThread::InheritPriority);

    KesFirmware *worker = m_worker;
    connect(this, &CalibrationDialog::port_calibration, worker, &KesFirmware::calibration);
    connect(this, &CalibrationDialog::port_next, worker, &KesFirmware::calibration_next);
    connect(this, &CalibrationDialog::port_cancel, worker, &KesFirmware::calibration_cancel);
    connect(worker, &KesFirmware::firmware_failed, this, &CalibrationDialog::onFirmwareFailed);
    connect(worker, &KesFirmware::firmware_succeed, this, &CalibrationDialog::onFirmwareSucceed);
    // The engine's step results carry no step; the transport's namesakes do.
    connect(worker, QOverload<>::of(&KesFirmware::calibration_nextFailed), this,
            &CalibrationDialog::onNextFailed);
    connect(worker, QOverload<>::of(&KesFirmware::calibration_nextSucceed), this,
            &CalibrationDialog::onNextSucceed);
    connect(worker, &KesFirmware::firmware_failed, m_progressPage,
            &CalibrationProgressWidget::onFirmwareFailed);
    connect(worker, &KesFirmware::firmware_succeed, m_progressPage,
            &CalibrationProgressWidget::onFirmwareSucceed);
    connect(worker, &KesFirmware::firmware_progress, m_progressPage,
            &CalibrationProgressWidget::onFirmwareProgress);
    connect(worker, &KesFirmware::firmware_bootloaderEntry, m_progressPage,
            &CalibrationProgressWidget::onFirmwareBootloaderEntry);
}

// A running exchange with a silent device can outlast the wait; the thread then finishes on its
// own and takes the engine with it, since a thread destroyed while it runs ends the program.
void CalibrationDialog::stopWorker()
{
    // The queued lambda captures this raw thread pointer rather than the dialog, because it runs
    // on the engine's thread, possibly after the destructor has moved on.
    QThread *thread = m_thread;
    if (!thread)
        return;
    // A catch or a transfer in progress gives up; a cancel request still queued for the engine
    // goes to the device before the thread ends.
    if (m_worker) {
        m_worker->requestCancel();
        QMetaObject::invokeMethod(
            m_worker, [thread] { thread->quit(); }, Qt::QueuedConnection);
    }
    // When neither the two-second wait nor kes::stopWorkerThread with a zero argument reports the
    // thread ended, the dialog detaches from the thread rather than destroying one that is still
    // running.
    if (thread->wait(kStopWaitMs) || kes::stopWorkerThread(thread, 0))
        return;
    // Disconnecting keeps the engine's late results from reaching a dialog that is being
    // destroyed.
    if (m_worker)
        m_worker->disconnect(this);
    // With no parent, the thread is not deleted along with the dialog; it deletes itself once it
    // finishes.
    thread->setParent(nullptr);
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
}

void CalibrationDialog::setDevice(const QString &portName, const QString &modelName)
{
    m_portName = portName;
    m_deviceName = modelName;
}

void CalibrationDialog::setCalibrationParam(const KesComm::CalibrationParam &param)
{
    m_param = param;
    // Storing a parameter is what selects connection mode. Nothing clears the flag, so a later
    // setDevice leaves the dialog in connection mode.
    m_connectionMode = true;
}

CalibrationDialog::Page CalibrationDialog::page() const
{
    return Page(m_stack->currentIndex());
}

void CalibrationDialog::showPage(Page page)
{
    m_stack->setCurrentIndex(page);
}

void CalibrationDialog::setButtons(bool enabled)
{
    m_prev->setEnabled(enabled);
    m_next->setEnabled(enabled);
}

void CalibrationDialog::showResult(const QString &text)
{
    m_finishPage->setTitle(tr("Finish"));
    m_finishPage->setText(text);
    // Going back has no meaning after the transport's calibration has ended.
    if (m_connectionMode)
        m_prev->hide();
    // In port mode Prev stays visible but disabled. Next, relabelled Finish, accepts the dialog.
    m_prev->setEnabled(false);
    m_next->setEnabled(true);
    m_next->setText(tr("Finish"));
    showPage(Finish);
}

// --- buttons ----------------------------------------------------------------------------------

void CalibrationDialog::on_nextButton_clicked()
{
    const Page shown = page();
    if (shown == Finish) {
        accept();
        return;
    }
    // In connection mode Next acts only on Start and the step pages.
    if (m_connectionMode) {
        if (shown == Start) {
            setButtons(false);
            emit calibration_ready(m_param);
        } else if (shown >= Step1 && shown <= Step4) {
            setButtons(false);
            // The step is sent zero-based: Step1 sends 0 and Step4 sends 3, the numbering
            // onCalibrationNextSucceed expects back.
            emit calibration_next_step(shown - Step1);
        }
        return;
    }
    switch (shown) {
    case Start:
        // Port mode goes from Start straight to Progress. Both buttons stay off until
        // onFirmwareSucceed enables Next.
        showPage(Progress);
        setButtons(false);
        emit port_calibration(m_portName, m_deviceName);
        break;
    case Progress:
        showPage(Step1);
        setButtons(true);
        // From here Prev reads Cancel; on a step page it goes to reject, which asks before giving
        // up.
        m_prev->setText(tr("Cancel"));
        m_next->setText(tr("OK"));
        break;
    case Step1:
    case Step2:
    case Step3:
    case Step4:
        setButtons(false);
        emit port_next();
        break;
    default:
        break;
    }
}

void CalibrationDialog::on_prevButton_clicked()
{
    const Page shown = page();
    if (shown == Finish) {
        accept();
    } else if (m_connectionMode && shown == Step1) {
        showPage(Start);
        m_prev->setEnabled(false);
        m_next->setEnabled(true);
    } else if (shown >= Step1 && shown <= Step4) {
        reject();
    }
}

// --- port mode results ------------------------------------------------------------------------

void CalibrationDialog::onFirmwareFailed(const QString &error)
{
    showResult(tr("Calibration %1").arg(error));
}

void CalibrationDialog::onFirmwareSucceed()
{
    // Only Next is enabled, so from Progress the user can go on to Step1 but not back.
    m_next->setEnabled(true);
}

void CalibrationDialog::onNextFailed()
{
    showResult(tr("Calibration Failed."));
}

void CalibrationDialog::onNextSucceed()
{
    const Page shown = page();
    // An answer on Step4 ends the run. Step1 to Step3 rely on consecutive enum values to show the
    // next page and re-enable both buttons.
    if (shown == Step4) {
        showResult(tr("Calibration is successfully completed."));
    } else if (shown >= Step1 && shown < Step4) {
        showPage(Page(shown + 1));
        setButtons(true);
    }
}

// --- connection mode results ------------------------------------------------------------------

void CalibrationDialog::onCalibrationReadyFaild()
{
    showResult(tr("Calibration Failed."));
}

void CalibrationDialog::onCalibrationReadySucceed()
{
    setButtons(true);
    showPage(Step1);
}

void CalibrationDialog::onCalibrationNextFailed(int)
{
    showResult(tr("Calibration Failed."));
}

void CalibrationDialog::onCalibrationNextSucceed(int step)
{
    // The answered step is zero-based, so Step2 + step is the following page: step 0 from Step1
    // shows Step2, and step 2 shows Step4. Step 3 asks the transport to finish instead, and the
    // result waits for onCalibrationFinishSucceed or onCalibrationFinishFailed. Any other value is
    // ignored.
    if (step >= 0 && step <= 2) {
        showPage(Page(Step2 + step));
        setButtons(true);
    } else if (step == 3) {
        emit calibration_finish();
    }
}

void CalibrationDialog::onCalibrationFinishFailed()
{
    showResult(tr("Calibration Failed."));
}

void CalibrationDialog::onCalibrationFinishSucceed()
{
    showResult(tr("Calibration is successfully completed."));
}

// --- cancel -----------------------------------------------------------------------------------

void CalibrationDialog::reject()
{
    // On No the dialog stays open and nothing is sent.
    if (!kes::askCancelProcess(this))
        return;
    if (m_connectionMode)
        emit calibration_ready(m_param);
    else
        emit port_cancel();
    // A wait of the engine in progress ends early rather than after its full time.
    if (m_worker)
        m_worker->requestCancel();
    QDialog::reject();
}
