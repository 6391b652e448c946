/*
 * Runs the firmware assistant as a stack of seven pages switched with Prev and Next; showPage sets
 * both buttons' enabled state on every page change. Next goes through nextInRecovery or
 * nextInUpdate, depending on whether setUpdateParam was called. Both paths reach the progress
 * page, which starts the engine, and then Finish, where Next accepts the dialog. The progress
 * page's result signals only fill the Finish page and re-enable Next, and they are dropped once
 * the user has cancelled. In recovery, an "E:" prefix on the Select page's name marks an external
 * image, which skips the List page and takes the file from Select.
 */
#include "firmware/firmwaredialog.h"

#include "firmware/cancelquestion.h"
#include "firmware/firmwarefinishwidget.h"
#include "firmware/firmwareinfowidget.h"
#include "firmware/firmwarelistwidget.h"
#include "firmware/firmwarepage.h"
#include "firmware/firmwareportwidget.h"
#include "firmware/firmwareprogresswidget.h"
#include "firmware/firmwareselectwidget.h"
#include "firmware/firmwarestartwidget.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {
const QString kExternalPrefix = QStringLiteral("E:");
} // namespace

FirmwareDialog::FirmwareDialog(const kes::ModelRegistry *registry, kes::Options *options,
                               bool restore, int firmwareVersion, QWidget *parent)
    : QDialog(parent)
    , m_options(options)
    , m_stack(new QStackedWidget(this))
    , m_restoreBox(new QGroupBox(this))
    , m_restoreCheck(new QCheckBox(tr("Retains ALL EEPROM after update"), m_restoreBox))
    , m_debugFrame(new QFrame(this))
    , m_debugLabel(new QLabel(tr("Good Luck!~"), m_debugFrame))
    , m_prev(new QPushButton(tr("Prev"), this))
    , m_next(new QPushButton(tr("Next"), this))
    , m_restore(restore)
    , m_firmwareVersion(firmwareVersion)
{
    setObjectName(QStringLiteral("FirmwareDialog"));
    setWindowTitle(tr("Firmware Management"));
    resize(650, 500);
    setWindowIcon(QIcon(QStringLiteral(":/image/image/ico_firmRe.png")));
    setStyleSheet(QStringLiteral("QWidget { font: 14px; }"));
    // A fixed US English locale, so this dialog's formatting does not follow the system locale.
    setLocale(QLocale(QLocale::English, QLocale::UnitedStates));

    m_stack->setObjectName(QStringLiteral("firmwareStack"));
    m_restoreBox->setObjectName(QStringLiteral("restoreBox"));
    m_restoreCheck->setObjectName(QStringLiteral("restoreCheck"));
    auto *restoreLayout = new QVBoxLayout(m_restoreBox);
    restoreLayout->addWidget(m_restoreCheck);
    auto *restoreLabel =
        new QLabel(tr("- ID, Baud Rate, Protocol Type are always retained."), m_restoreBox);
    restoreLabel->setObjectName(QStringLiteral("restoreLabel"));
    restoreLayout->addWidget(restoreLabel);
    m_debugFrame->setObjectName(QStringLiteral("debugFrame"));
    m_debugFrame->setFrameShape(QFrame::StyledPanel);
    m_debugFrame->setFrameShadow(QFrame::Raised);
    m_debugLabel->setObjectName(QStringLiteral("debugLabel"));
    m_debugLabel->setWordWrap(true);
    (new QVBoxLayout(m_debugFrame))->addWidget(m_debugLabel);
    auto *line = new QFrame(this);
    line->setObjectName(QStringLiteral("line"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    m_prev->setObjectName(QStringLiteral("prevButton"));
    m_next->setObjectName(QStringLiteral("nextButton"));
    m_prev->setAutoDefault(false);
    m_next->setAutoDefault(false);
    // Tab goes from Next to Prev; neither button is auto-default, so Enter inside a page presses
    // neither.
    setTabOrder(m_next, m_prev);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_prev);
    buttons->addWidget(m_next);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_stack);
    layout->addWidget(m_restoreBox);
    layout->addWidget(m_debugFrame);
    layout->addWidget(line);
    layout->addLayout(buttons);

    m_start = new FirmwareStartWidget(m_stack);
    m_info = new FirmwareInfoWidget(registry, m_stack);
    m_select = new FirmwareSelectWidget(m_stack);
    m_list = new FirmwareListWidget(registry, m_stack);
    m_port = new FirmwarePortWidget(m_stack);
    m_progress = new FirmwareProgressWidget(m_stack);
    m_finish = new FirmwareFinishWidget(m_stack);
    // Added in the order of the Page enum, so a Page value is its stack index for showPage and
    // page; a new page must go into both at the same place.
    for (QWidget *page : {static_cast<QWidget *>(m_start), static_cast<QWidget *>(m_info),
                          static_cast<QWidget *>(m_select), static_cast<QWidget *>(m_list),
                          static_cast<QWidget *>(m_port), static_cast<QWidget *>(m_progress),
                          static_cast<QWidget *>(m_finish)})
        m_stack->addWidget(page);
    // connectSlotsByName then wires the on_<object>_<signal> slots to the buttons and checkbox by
    // object name, so those names must not change.
    connect(m_progress, &FirmwareProgressWidget::firmwareSucceed, this,
            &FirmwareDialog::onFirmwareSucceed);
    connect(m_progress, &FirmwareProgressWidget::firmwareFailed, this,
            &FirmwareDialog::onFirmwareFailed);
    connect(m_progress, &FirmwareProgressWidget::outputDebug, this, &FirmwareDialog::onOutputDebug);
    QMetaObject::connectSlotsByName(this);

    // Starts on Start with only Next enabled; the restore box and debug frame start hidden.
    showPage(Start, false, true);
    m_restoreBox->hide();
    m_debugFrame->hide();
}

// The progress page stops the engine's thread as it goes with the stack.
FirmwareDialog::~FirmwareDialog() = default;

void FirmwareDialog::setUpdateParam(const KesFirmware::UpdateParam &param)
{
    m_request = param;
    m_updateMode = true;
}

KesFirmware *FirmwareDialog::engine() const
{
    return m_progress->engine();
}

QThread *FirmwareDialog::engineThread() const
{
    return m_progress->engineThread();
}

FirmwareDialog::Page FirmwareDialog::page() const
{
    return Page(m_stack->currentIndex());
}

void FirmwareDialog::showPage(Page page, bool prevOn, bool nextOn)
{
    m_stack->setCurrentIndex(page);
    m_prev->setEnabled(prevOn);
    m_next->setEnabled(nextOn);
}

// "E:Foo" gives "Foo"; a name without the prefix comes back unchanged.
QString FirmwareDialog::bareName() const
{
    QString name = m_select->deviceName();
    if (name.startsWith(kExternalPrefix))
        name.remove(0, kExternalPrefix.size());
    return name;
}

bool FirmwareDialog::externalImage() const
{
    return m_select->deviceName().startsWith(kExternalPrefix);
}

// An external image is no release of the catalogue; a release chosen earlier on the List page
// says nothing about it.
int FirmwareDialog::recoveryVersion() const
{
    return externalImage() ? 0 : m_list->version();
}

// --- buttons ----------------------------------------------------------------------------------

void FirmwareDialog::on_nextButton_clicked()
{
    // On Finish the button reads Finish and accepts the dialog, in either mode.
    if (page() == Finish) {
        accept();
        return;
    }
    if (m_updateMode)
        nextInUpdate();
    else
        nextInRecovery();
}

void FirmwareDialog::nextInRecovery()
{
    switch (page()) {
    case Start:
        showPage(Select, true, true);
        break;
    case Select:
        // With nothing selected, the user stays on Select and sees a message.
        if (m_select->deviceName().isEmpty()) {
            kes::firmwarepage::showMessage(this, tr("Please select Kestrix."));
            return;
        }
        // An external image has no releases to list, so Select leads straight to Port; the last
        // recovery port is offered when options exist.
        if (externalImage()) {
            m_port->setInfo(bareName(), m_options ? m_options->recoveryPort : QString(),
                            recoveryVersion());
            showPage(Port, true, true);
        } else {
            m_list->setDeviceName(m_select->deviceName());
            showPage(List, true, true);
        }
        break;
    case List:
        // The full Select name is passed here rather than bareName; the two are equal, because
        // List is only reached for a catalogue model.
        m_port->setInfo(m_select->deviceName(), m_options ? m_options->recoveryPort : QString(),
                        recoveryVersion());
        showPage(Port, true, true);
        break;
    case Port: {
        // Both buttons are off while the engine runs; only a result slot turns Next back on.
        showPage(Progress, false, false);
        const QString port = m_port->portName();
        // The chosen port is saved before the run starts, whatever its outcome.
        if (m_options)
            m_options->recoveryPort = port;
        m_progress->setInfo(bareName(), recoveryVersion(), port);
        // An external entry names its own file: two files of one name stay two choices.
        m_progress->startRecovery(port, bareName(),
                                  externalImage() ? m_select->filePath() : m_list->filePath());
        break;
    }
    case Progress:
        // Reached only after a result slot has re-enabled Next.
        toFinish(bareName(), recoveryVersion(), m_port->portName());
        break;
    default:
        break;
    }
}

void FirmwareDialog::nextInUpdate()
{
    switch (page()) {
    case Start:
        showPage(Info, true, true);
        m_info->setFirmwareInfo(m_request.modelName, m_firmwareVersion, m_request.latestFirmware);
        break;
    case Info:
        showPage(Progress, false, false);
        // The restore choice is frozen once the update starts; m_request already carries it,
        // because the checkbox slot copies it there.
        m_restoreCheck->setEnabled(false);
        m_progress->setInfo(m_request.modelName, m_request.latestFirmware, m_request.portName);
        m_progress->startUpdate(m_request);
        break;
    case Progress:
        m_restoreCheck->setEnabled(false);
        toFinish(m_request.modelName, m_request.latestFirmware, m_request.portName);
        break;
    default:
        break;
    }
}

// Fills the Finish badges and renames Next; Prev stays off, so there is no way back from Finish.
void FirmwareDialog::toFinish(const QString &deviceName, int version, const QString &portName)
{
    m_finish->setInfo(deviceName, version, portName);
    showPage(Finish, false, true);
    m_next->setText(tr("Finish"));
}

// Prev only steps back through the set-up pages; on Start, Progress and Finish it does nothing.
// From Port it returns to Select or List, the same way Next came.
void FirmwareDialog::on_prevButton_clicked()
{
    switch (page()) {
    case Info:
        if (m_updateMode)
            showPage(Start, false, true);
        break;
    case Select:
        showPage(Start, false, true);
        break;
    case List:
        showPage(Select, true, true);
        break;
    case Port:
        showPage(externalImage() ? Select : List, true, true);
        break;
    default:
        break;
    }
}

void FirmwareDialog::on_restoreCheck_stateChanged(int state)
{
    // Kept both for restoreChecked and in the request, so startUpdate gets the latest choice.
    m_restore = state == Qt::Checked;
    m_request.restore = m_restore;
}

// --- results ----------------------------------------------------------------------------------

// The user moves on to the Finish page; the result only readies it.
void FirmwareDialog::onFirmwareSucceed()
{
    // After a cancel, a late result changes neither the Finish page nor the flags the caller
    // reads.
    if (m_cancelled)
        return;
    m_next->setEnabled(true);
    m_finish->setTitle(tr("Congratulations!"));
    m_finish->setText(tr("Succeed to install Firmware!"));
    m_succeeded = true;
    m_resultShown = true;
}

void FirmwareDialog::onFirmwareFailed()
{
    if (m_cancelled)
        return;
    m_next->setEnabled(true);
    m_finish->setTitle(tr("Oops!"));
    m_finish->setText(tr("Failed to install Firmware!"));
    // m_succeeded stays false; only m_resultShown records that an outcome arrived.
    m_resultShown = true;
}

void FirmwareDialog::onOutputDebug(const QString &msg)
{
    m_debugLabel->setText(msg);
}

void FirmwareDialog::reject()
{
    // No keeps the dialog open and any run going.
    if (!kes::askCancelProcess(this))
        return;
    // Outside Progress nothing is running, so closing the dialog is enough.
    if (page() == Progress) {
        m_progress->cancel();
        // A result from now on comes after the assistant has closed, where nobody sees it: the
        // caller follows the engine to its end and tells what it did.
        m_cancelled = true;
    }
    QDialog::reject();
}
