// The status display of the simplified device panel: live values with a switchable fourth
// column (limits, decimal or hexadecimal raw value), the hardware-error strip and the
// error-code strip.

#include "devmodel/constants.h"
#include "devmodel/modelregistry.h"
#include "dormant/easygoaleditor.h"
#include "dormant/easywidget.h"
#include "dormant/easywidgetform.h"
#include "widgets/kesdial.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

// applyRowVisibility and updateValues use a row number from the readings as an index into
// m_ui->rows, so both must count the same rows.
static_assert(int(EasyReadings::RowCount) == int(EasyWidgetForm::RowCount),
              "the readings and the form have the same status rows");

void EasyWidget::applyRowVisibility()
{
    // This order must follow the Row enum: Position, Velocity, Current, Pwm, Load, Temperature,
    // Voltage.
    const bool flags[EasyWidgetForm::RowCount] = {
        m_options->position, m_options->velocity,    m_options->current, m_options->pwm,
        m_options->load,     m_options->temperature, m_options->voltage};
    for (int r = 0; r < EasyWidgetForm::RowCount; ++r) {
        // A row shows only when the current readings have it and the user's options enable it.
        const bool visible = m_readings.hasRow(r) && flags[r];
        const EasyWidgetForm::StatusRow &row = m_ui->rows[size_t(r)];
        for (QLabel *label : {row.name, row.value, row.unit, row.fourth})
            label->setVisible(visible);
    }
}

void EasyWidget::updateValues()
{
    // Without a model, nothing is read, not even the dial.
    if (!m_model)
        return;
    // Each dial value is optional, and only those present are pushed, so an absent limit keeps the
    // dial's previous one.
    const EasyReadings::DialValues dial = m_readings.dial();
    if (dial.minLimit)
        m_dial->setMinLimit(*dial.minLimit);
    if (dial.maxLimit)
        m_dial->setMaxLimit(*dial.maxLimit);
    if (dial.present)
        m_dial->setPresentPosition(*dial.present);
    if (dial.unlimited)
        m_dial->setUnlimited(*dial.unlimited);
    m_dial->update();

    if (dial.goal)
        m_goalEditor->showGoal(*dial.goal);

    for (const EasyReadings::RowText &text : m_readings.rows()) {
        const EasyWidgetForm::StatusRow &row = m_ui->rows[size_t(text.row)];
        // The velocity row's name switches between Speed and Velocity, as the readings ask.
        if (text.row == EasyReadings::Velocity)
            row.name->setText(text.speed ? tr("Speed") : tr("Velocity"));
        row.value->setText(text.value);
        // An empty unit keeps the label's previous unit text.
        if (!text.unit.isEmpty())
            row.unit->setText(text.unit);
        row.fourth->setAlignment(text.fourthAlignment);
        row.fourth->setText(text.fourth);
    }
    // Updates the goal editor from the goal's item after every refresh, so it follows the new
    // values.
    updateGoalEditor(m_goalEditor->goal().goalItem());
}

void EasyWidget::on_modeButton_clicked()
{
    // QT_TR_NOOP only marks the texts for translation; tr translates them when they are used. The
    // order must match the readings' column values: Limit, Dec, Hex.
    static const char *const modes[] = {QT_TR_NOOP("Limit"), QT_TR_NOOP("Dec"), QT_TR_NOOP("Hex")};
    m_readings.nextColumn();
    // After nextColumn, the button names the column now being shown.
    m_ui->modeButton->setText(tr(modes[int(m_readings.column())]));
    updateValues();
}

void EasyWidget::on_actualCheck_toggled(bool checked)
{
    m_goalEditor->goal().setActual(checked);
    updateValues();
}

void EasyWidget::onWrite1ByteCompleted()
{
    // A write's completion ends the hold-off that a dial move started, then shows the new values.
    stopHoldOff();
    updateValues();
}

void EasyWidget::onWrite2ByteCompleted()
{
    stopHoldOff();
    updateValues();
}

void EasyWidget::onWrite4ByteCompleted()
{
    stopHoldOff();
    updateValues();
}

void EasyWidget::onUpdateCompleted()
{
    updateValues();
}

void EasyWidget::onGraphReadCompleted()
{
    updateValues();
}

void EasyWidget::setHardwareErrorItem(const kes::Item *item)
{
    // With no item, the error strip is hidden and the picture is redrawn for the changed layout.
    if (!item) {
        m_ui->errorFrame->hide();
        updatePicture();
        return;
    }
    m_ui->errorFrame->show();
    updatePicture();
    const QStringList &names = kes::itemLabels(*item);
    for (int i = 0; i < 8; ++i) {
        // QStringList::value gives an empty string past the end of the list instead of failing.
        const QString name = names.value(i);
        const QString shortName = kes::hardwareErrorShortNames.value(name);
        QPushButton *button = m_errorButtons[size_t(i)];
        // A bit whose label has no short name gets no button.
        if (shortName.isEmpty()) {
            button->hide();
            continue;
        }
        button->setText(shortName);
        button->setToolTip(name);
        button->show();
    }
}

void EasyWidget::showHardwareError(const kes::Item *item)
{
    if (!item)
        return;
    for (int i = 0; i < 8; ++i)
        m_errorButtons[size_t(i)]->setChecked(item->value & (1 << i));
}

void EasyWidget::onShutdownChanged(int shutdown)
{
    for (int i = 0; i < 8; ++i) {
        // Bit i of the shutdown value selects the dark style for button i, and the light style
        // when the bit is clear.
        m_errorButtons[size_t(i)]->setStyleSheet(shutdown & (1 << i) ? kes::buttonStyleDark
                                                                     : kes::buttonStyleLight);
    }
}

void EasyWidget::showErrorCode(const kes::Item *item)
{
    if (!item)
        return;
    const EasyReadings::ErrorCode code = m_readings.errorCode(item);
    // Only ecButton_2 reflects the code; ecButton_1 is left untouched here.
    m_ui->ecButton_2->setChecked(code.set);
    m_ui->ecButton_2->setText(code.text);
    m_ui->ecButton_2->setToolTip(code.toolTip);
}

void EasyWidget::setErrorCodeVisible(bool visible)
{
    m_ui->errorCodeFrame->setVisible(visible);
    // The picture is redrawn after every change in the strip's visibility.
    updatePicture();
}
