// The status display of the simplified device panel: live values with a switchable fourth
// column (limits, decimal or hexadecimal raw value), the hardware-error strip and the
// error-code strip.

#include "app/widgets/kesdial.h"
#include "devmodel/constants.h"
#include "devmodel/itemvalue.h"
#include "devmodel/modelregistry.h"
#include "dormant/easywidget.h"
#include "dormant/easywidgetform.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

namespace {

using Row = EasyWidgetForm::Row;

// the item each status row shows; the velocity row also takes a "Present Speed"
const char *const rowItems[EasyWidgetForm::RowCount] = {
    "Present Position", "Present Velocity",    "Present Current",      "Present PWM",
    "Present Load",     "Present Temperature", "Present Input Voltage"};

// A Scale text worth multiplying by: "1" and none show the plain number.
bool hasScale(const kes::Item *item)
{
    return !item->scale.isEmpty() && item->scale != QLatin1String("1");
}

QString decimalText(const kes::Item *item, const kes::ModelInfo *model)
{
    if (item->length == 4 && !kes::isSigned(item, model))
        return QString::asprintf("%8lld", static_cast<long long>(quint32(item->value)));
    return QString::asprintf("%8d", item->value);
}

QString hexText(const kes::Item *item)
{
    const int digits = 2 * qBound(1, int(item->length), 4);
    const QString hex = QStringLiteral("%1")
                            .arg(quint64(qint64(item->value)), digits, 16, QLatin1Char('0'))
                            .right(digits)
                            .toUpper();
    return QStringLiteral("%1").arg(QStringLiteral("0x") + hex, 10);
}

} // namespace

void EasyWidget::applyRowVisibility()
{
    const bool flags[EasyWidgetForm::RowCount] = {
        m_options->position, m_options->velocity,    m_options->current, m_options->pwm,
        m_options->load,     m_options->temperature, m_options->voltage};
    for (int r = 0; r < EasyWidgetForm::RowCount; ++r) {
        bool present = modelItem(QLatin1String(rowItems[r]));
        if (r == Row::Velocity)
            present = present || modelItem(QStringLiteral("Present Speed"));
        const bool visible = present && flags[r];
        const EasyWidgetForm::StatusRow &row = m_ui->rows[size_t(r)];
        for (QLabel *label : {row.name, row.value, row.unit, row.fourth})
            label->setVisible(visible);
    }
}

void EasyWidget::updateValues()
{
    if (!m_model)
        return;
    const kes::Item *lower = modelItem(QStringLiteral("Min Position Limit"));
    if (!lower)
        lower = modelItem(QStringLiteral("CW Angle Limit"));
    const kes::Item *upper = modelItem(QStringLiteral("Max Position Limit"));
    if (!upper)
        upper = modelItem(QStringLiteral("CCW Angle Limit"));
    if (lower)
        m_dial->setMinLimit(lower->value);
    if (upper)
        m_dial->setMaxLimit(upper->value);
    if (const kes::Item *present = modelItem(QStringLiteral("Present Position")))
        m_dial->setPresentPosition(present->value);
    if (const kes::Item *mode = modelItem(QStringLiteral("Operating Mode")))
        m_dial->setUnlimited(mode->value == 4);
    m_dial->update();

    if (const kes::Item *goal = modelItem(QStringLiteral("Goal Position")); goal && !m_holdOff) {
        m_dial->setPosition(goal->value);
        if (!m_ui->downButton->isDown() && !m_ui->upButton->isDown() &&
            !m_ui->dataSlider->isSliderDown())
            m_ui->dataSlider->setValue(goal->value / m_sliderDivisor);
    }

    auto showRow = [this](int r, const kes::Item *item) {
        const EasyWidgetForm::StatusRow &row = m_ui->rows[size_t(r)];
        row.value->setText(kes::scaledValueText(item, 1));
        if (!item->unit.isEmpty())
            row.unit->setText(QStringLiteral("[%1]").arg(item->unit));
        showItemValue(r, item);
    };
    static const int order[] = {Row::Position, Row::Velocity,    Row::Current, Row::Load,
                                Row::Pwm,      Row::Temperature, Row::Voltage};
    for (int r : order) {
        if (const kes::Item *item = modelItem(QLatin1String(rowItems[r]))) {
            if (r == Row::Velocity)
                m_ui->rows[Row::Velocity].name->setText(tr("Velocity"));
            showRow(r, item);
        }
        if (r != Row::Velocity)
            continue;
        if (const kes::Item *speed = modelItem(QStringLiteral("Present Speed"))) {
            m_ui->rows[Row::Velocity].name->setText(tr("Speed"));
            showRow(r, speed);
        }
    }
    updateGoalEditor(m_goalItem);
}

void EasyWidget::showItemValue(int row, const kes::Item *item)
{
    QLabel *label = m_ui->rows[size_t(row)].fourth;
    if (m_displayMode == 1) {
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setText(decimalText(item, m_model));
        return;
    }
    if (m_displayMode == 2) {
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setText(hexText(item));
        return;
    }
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    if (row == Row::Position) {
        label->clear();
    } else if (row == Row::Voltage) {
        showVoltageRange(item);
    } else {
        const qint32 maximum = kes::currentMaximum(item, m_model);
        label->setText(QStringLiteral("max ") +
                       (hasScale(item)
                            ? QString::asprintf("%.1f", maximum * kes::currentScale(item, m_model))
                            : QString::number(maximum)));
    }
}

void EasyWidget::showVoltageRange(const kes::Item *item)
{
    const qint32 minimum = kes::currentMinimum(item, m_model);
    const qint32 maximum = kes::currentMaximum(item, m_model);
    QString text;
    if (hasScale(item)) {
        const double scale = kes::currentScale(item, m_model);
        text = QString::asprintf("%.1f", minimum * scale) + QStringLiteral(" ~ ") +
               QString::asprintf("%.1f", maximum * scale);
    } else {
        text = QString::number(minimum) + QStringLiteral(" ~ ") + QString::number(maximum);
    }
    m_ui->rows[Row::Voltage].fourth->setText(text);
}

void EasyWidget::on_modeButton_clicked()
{
    static const char *const modes[] = {QT_TR_NOOP("Limit"), QT_TR_NOOP("Dec"), QT_TR_NOOP("Hex")};
    m_displayMode = (m_displayMode + 1) % 3;
    m_ui->modeButton->setText(tr(modes[m_displayMode]));
    updateValues();
}

void EasyWidget::on_actualCheck_toggled(bool checked)
{
    m_actual = checked;
    updateValues();
}

void EasyWidget::onWrite1ByteCompleted()
{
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
    if (!item) {
        m_ui->errorFrame->hide();
        updatePicture();
        return;
    }
    m_ui->errorFrame->show();
    updatePicture();
    const QStringList &names = kes::itemLabels(*item);
    for (int i = 0; i < 8; ++i) {
        const QString name = names.value(i);
        const QString shortName = kes::hardwareErrorShortNames.value(name);
        QPushButton *button = m_errorButtons[size_t(i)];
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
        m_errorButtons[size_t(i)]->setStyleSheet(shutdown & (1 << i) ? kes::buttonStyleDark
                                                                     : kes::buttonStyleLight);
    }
}

void EasyWidget::showErrorCode(const kes::Item *item)
{
    if (!item)
        return;
    const quint16 code = quint16(item->value & 0xFFFF);
    const int digits = 2 * qBound(1, int(item->length), 4);
    const QString text = QStringLiteral("%1").arg(code, digits, 16, QLatin1Char('0')).toUpper();
    m_ui->ecButton_2->setChecked(code != 0);
    m_ui->ecButton_2->setText(text);
    m_ui->ecButton_2->setToolTip(QString());
    if (!m_model)
        return;
    for (const kes::ErrorCode &entry : m_model->errorCodes) {
        if (entry.code == text) {
            m_ui->ecButton_2->setText(entry.code);
            m_ui->ecButton_2->setToolTip(entry.name);
            break;
        }
    }
}

void EasyWidget::setErrorCodeVisible(bool visible)
{
    m_ui->errorCodeFrame->setVisible(visible);
    updatePicture();
}
