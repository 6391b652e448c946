#include "control/speededitor.h"

#include "control/editorstyles.h"
#include "devmodel/modelinfo.h"

#include "ui_speededitor.h"

#include <QEvent>
#include <QSignalBlocker>
#include <QTimer>

#include <climits>

SpeedEditor::SpeedEditor(QWidget *parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::SpeedEditor>())
    , m_liveTimer(new QTimer(this))
{
    ui->setupUi(this);
    for (QWidget *button : {ui->downButton, ui->upButton, ui->saveButton})
        button->setStyleSheet(kes::greyButtonStyle);
    ui->applyButton->setStyleSheet(kes::greenButtonStyle);
    ui->cwButton->setStyleSheet(kes::directionButtonStyle);
    ui->ccwButton->setStyleSheet(kes::directionButtonStyle);
    m_liveTimer->setObjectName(QStringLiteral("liveWriteTimer"));
    m_liveTimer->setSingleShot(true);
    connect(m_liveTimer, &QTimer::timeout, this, &SpeedEditor::on_saveButton_clicked);
    connect(ui->dataSlider, &QSlider::valueChanged, this, &SpeedEditor::onSliderValueChanged);
}

SpeedEditor::~SpeedEditor() = default;

void SpeedEditor::setItem(kes::DeviceInfo *device, int interval, const kes::Item *item, int minimum,
                          int maximum, bool readOnly, bool live)
{
    if (!device || !item)
        return;
    m_device = device;
    m_item = item;
    ui->applyButton->setVisible(item->memory == 3);
    m_live = live;
    m_interval = interval;
    setDirection(false);
    {
        const QSignalBlocker spinBlock(ui->dataSpinBox);
        const QSignalBlocker sliderBlock(ui->dataSlider);
        ui->dataSpinBox->setRange(minimum, maximum - item->direction);
        ui->dataSlider->setRange(minimum, maximum - item->direction);
    }
    showValue(item->value);
    for (QWidget *w :
         {static_cast<QWidget *>(ui->cwButton), static_cast<QWidget *>(ui->ccwButton),
          static_cast<QWidget *>(ui->dataSpinBox), static_cast<QWidget *>(ui->dataSlider),
          static_cast<QWidget *>(ui->upButton), static_cast<QWidget *>(ui->downButton)})
        w->setEnabled(!readOnly);
    if (readOnly) {
        ui->saveButton->hide();
    } else {
        ui->saveButton->setVisible(!live);
        ui->dataSpinBox->setFocus(Qt::OtherFocusReason);
        ui->dataSpinBox->selectAll();
    }
}

void SpeedEditor::updateValue(int value)
{
    if (ui->downButton->isDown() || ui->upButton->isDown() || ui->dataSlider->isSliderDown() ||
        m_liveTimer->isActive())
        return;
    showValue(value);
}

void SpeedEditor::setWritable(bool writable)
{
    m_writable = writable;
    ui->saveButton->setEnabled(writable);
    ui->applyButton->setEnabled(!writable);
}

void SpeedEditor::clearDevice()
{
    m_liveTimer->stop();
    m_device = nullptr;
}

bool SpeedEditor::isWritePending() const
{
    return m_liveTimer->isActive();
}

void SpeedEditor::setDirection(bool cw)
{
    ui->cwButton->setChecked(cw);
    ui->ccwButton->setChecked(!cw);
}

void SpeedEditor::showValue(qint64 value)
{
    if (value < 0)
        setDirection(true);
    else if (value > 0)
        setDirection(false);
    const QSignalBlocker spinBlock(ui->dataSpinBox);
    const QSignalBlocker sliderBlock(ui->dataSlider);
    const int magnitude = int(qMin<qint64>(qAbs(value), INT_MAX));
    ui->dataSpinBox->setValue(magnitude);
    ui->dataSlider->setValue(magnitude);
}

qint64 SpeedEditor::signedValue() const
{
    const qint64 magnitude = ui->dataSpinBox->value();
    return ui->cwButton->isChecked() ? -magnitude : magnitude;
}

void SpeedEditor::startLiveWrite()
{
    if (m_live && !m_liveTimer->isActive())
        m_liveTimer->start(m_interval);
}

void SpeedEditor::on_cwButton_clicked()
{
    setDirection(true);
    if (m_live && !m_liveTimer->isActive())
        on_saveButton_clicked();
}

void SpeedEditor::on_ccwButton_clicked()
{
    setDirection(false);
    if (m_live && !m_liveTimer->isActive())
        on_saveButton_clicked();
}

void SpeedEditor::onSliderValueChanged(int value)
{
    const QSignalBlocker block(ui->dataSpinBox);
    ui->dataSpinBox->setValue(value);
    startLiveWrite();
}

void SpeedEditor::on_dataSpinBox_editingFinished()
{
    // Leaving the field is no request to write; Enter is.
    if (!ui->dataSpinBox->hasFocus())
        return;
    const QSignalBlocker block(ui->dataSlider);
    ui->dataSlider->setValue(ui->dataSpinBox->value());
    startLiveWrite();
}

// The step buttons step the signed value, so that one click moves towards or away from
// standstill and never flips a turning motor to the other direction: CW 5 ◀ gives CW 6.
void SpeedEditor::on_downButton_clicked()
{
    showValue(signedValue() - 1);
    startLiveWrite();
}

void SpeedEditor::on_upButton_clicked()
{
    showValue(signedValue() + 1);
    startLiveWrite();
}

void SpeedEditor::on_saveButton_clicked()
{
    if (!m_device || !m_item)
        return;
    const int magnitude = ui->dataSpinBox->value();
    int value = magnitude;
    // An item without a direction bit holds a plain signed value: clockwise is negative there,
    // or Save would turn the motor the other way.
    if (ui->cwButton->isChecked())
        value = m_item->direction ? magnitude + m_item->direction : -magnitude;
    emit writeData(m_item, value);
}

void SpeedEditor::on_applyButton_clicked()
{
    on_saveButton_clicked();
}

void SpeedEditor::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
    else
        QWidget::changeEvent(event);
}
