// The settings column of the simplified device panel: the slots through which the owner
// reports the device's settings and confirms each change of the Save sequence, and the
// sequence's changes leaving the panel as its signals.

#include "dormant/easysettingspage.h"
#include "dormant/easywidget.h"
#include "dormant/easywidgetform.h"

#include <QSpinBox>

#include <utility>

// Passes the save sequence's signals on as the panel's own signals, and ties each completion
// signal of the panel to a confirmation of the matching step.
void EasyWidget::connectSave()
{
    EasySaveSequence *save = m_settings->sequence();
    connect(save, &EasySaveSequence::changeId, this, &EasyWidget::changeId);
    connect(save, &EasySaveSequence::changeBaudrate, this, &EasyWidget::changeBaudrate);
    connect(save, &EasySaveSequence::changeProtocolVersion, this,
            &EasyWidget::changeProtocolVersion);
    connect(save, &EasySaveSequence::changeProtocolType, this, &EasyWidget::changeProtocolType);
    connect(save, &EasySaveSequence::writeData, this, &EasyWidget::writeData);
    connect(save, &EasySaveSequence::started, this, &EasyWidget::startSpinner);
    connect(save, &EasySaveSequence::finished, this, &EasyWidget::onSaveFinished);
    // the completion each change waits for
    using Step = EasySaveSequence::Step;
    // Each completion signal is paired with the step it confirms; a completion missing from this
    // table would leave its step never confirmed.
    const std::pair<void (EasyWidget::*)(), Step> completions[] = {
        {&EasyWidget::changeIdCompleted, Step::Id},
        {&EasyWidget::changeBaudrateCompleted, Step::Baud},
        {&EasyWidget::changeProtocolCompleted, Step::Protocol},
        {&EasyWidget::changeDriveModeCompleted, Step::DriveMode},
        {&EasyWidget::changeStartupCompleted, Step::Startup},
        {&EasyWidget::changeReturnDelayCompleted, Step::ReturnDelay}};
    for (const auto &[completed, step] : completions)
        connect(this, completed, save, [save, step = step] { save->confirm(step); });
}

bool EasyWidget::isSaving() const
{
    return m_settings->sequence()->isRunning();
}

void EasyWidget::onIdChanged(int /*new_id*/)
{
    // Only confirms the Id step; the new id is not shown on the settings page here.
    emit changeIdCompleted();
}

void EasyWidget::onBaudrateChanged(int new_baudrate)
{
    // Shows the value on the settings page first, then emits the completion that connectSave turns
    // into the sequence's confirm of that step.
    m_settings->showBaudRate(new_baudrate);
    emit changeBaudrateCompleted();
}

void EasyWidget::onProtocolChanged(int new_protocol)
{
    m_settings->showProtocol(new_protocol);
    emit changeProtocolCompleted();
}

void EasyWidget::onDriveModeChanged(int drive)
{
    m_settings->showDriveMode(drive);
    emit changeDriveModeCompleted();
}

void EasyWidget::onStartupChanged(int startup)
{
    m_settings->showStartup(startup);
    emit changeStartupCompleted();
}

void EasyWidget::onReturnDelayChanged(int return_delay)
{
    m_settings->showReturnDelay(return_delay);
    emit changeReturnDelayCompleted();
}

void EasyWidget::refreshSettings()
{
    // Needs both a model and a device; without either, the device fields and the page are left as
    // they are.
    if (!m_model || !m_device)
        return;
    // Each item is looked up by name, and a missing item leaves its device field unchanged.
    // Because the on...Changed calls also emit the completion signals, the sequence's confirm runs
    // for each item found, even when no save is under way.
    if (const kes::Item *item = modelItem(QStringLiteral("Baud Rate (Bus)"))) {
        m_device->baudRateValue = item->value;
        onBaudrateChanged(item->value);
    }
    if (const kes::Item *item = modelItem(QStringLiteral("Protocol Type"))) {
        m_device->protocolTypeValue = item->value;
        onProtocolChanged(item->value);
    }
    if (const kes::Item *item = modelItem(QStringLiteral("Drive Mode"))) {
        m_device->driveMode = item->value;
        onDriveModeChanged(item->value);
    }
    if (const kes::Item *item = modelItem(QStringLiteral("Startup Configuration"))) {
        m_device->startupConfiguration = item->value;
        onStartupChanged(item->value);
    }
    if (const kes::Item *item = modelItem(QStringLiteral("Return Delay Time"))) {
        m_device->returnDelayTime = item->value;
        onReturnDelayChanged(item->value);
    }
    // The enabled state and the control options are refreshed once, after all five values are in.
    updateEnabledState();
    applyControlOptions();
}

void EasyWidget::on_saveButton_clicked()
{
    // Without both a device and a model, the click does nothing.
    if (m_device && m_model)
        m_settings->sequence()->start(m_model, m_device);
}

// The spinner stops before any message about why the sequence ended.
void EasyWidget::onSaveFinished(const QString &message)
{
    // A slot connected to stopSpinner may destroy this panel. The guard turns null in that case,
    // so the message is skipped rather than shown through a dead object.
    const QPointer<EasyWidget> self(this);
    emit stopSpinner();
    if (self && !message.isEmpty())
        m_settings->showMessage(message);
}
