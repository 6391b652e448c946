#include "control/gaugeeditor.h"

#include "control/editorstyles.h"
#include "devmodel/itemnames.h"
#include "devmodel/modelinfo.h"

#include "ui_gaugeeditor.h"

#include <QEvent>
#include <QSignalBlocker>
#include <QTimer>

namespace {
// Beyond this a slider's pixel steps get too coarse to land on a value, so it shows halves.
constexpr int sliderLimit = 1000000000;
} // namespace

GaugeEditor::GaugeEditor(QWidget *parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::GaugeEditor>())
    , m_liveTimer(new QTimer(this))
{
    ui->setupUi(this);
    for (QWidget *button : {ui->downButton, ui->upButton, ui->saveButton})
        button->setStyleSheet(kes::greyButtonStyle);
    ui->applyButton->setStyleSheet(kes::greenButtonStyle);
    ui->min->setStyleSheet(kes::limitLabelStyle);
    ui->max->setStyleSheet(kes::limitLabelStyle);
    m_liveTimer->setObjectName(QStringLiteral("liveWriteTimer"));
    m_liveTimer->setSingleShot(true);
    connect(m_liveTimer, &QTimer::timeout, this, &GaugeEditor::on_saveButton_clicked);
    connect(ui->dataSlider, &QSlider::valueChanged, this, &GaugeEditor::onSliderValueChanged);
}

GaugeEditor::~GaugeEditor() = default;

void GaugeEditor::setItem(kes::DeviceInfo *device, int interval, const kes::Item *item, int minimum,
                          int maximum, bool readOnly, bool live)
{
    if (!device || !item)
        return;
    m_device = device;
    m_item = item;
    ui->applyButton->setVisible(item->memory == 3);
    m_live = live;
    m_interval = interval;

    // setting the ranges moves the slider; that is no user change
    disconnect(ui->dataSlider, &QSlider::valueChanged, this, &GaugeEditor::onSliderValueChanged);
    ui->dataSpinBox->setRange(minimum, maximum);
    if (minimum < -sliderLimit || maximum > sliderLimit) {
        m_scale = 2;
        ui->dataSlider->setRange(minimum / 2, maximum / 2);
    } else {
        m_scale = 1;
        ui->dataSlider->setRange(minimum, maximum);
    }
    showValue(item->value);
    ui->min->setText(QString::number(minimum));
    ui->max->setText(QString::number(maximum));
    for (QWidget *w :
         {static_cast<QWidget *>(ui->upButton), static_cast<QWidget *>(ui->downButton),
          static_cast<QWidget *>(ui->dataSpinBox), static_cast<QWidget *>(ui->dataSlider),
          static_cast<QWidget *>(ui->min), static_cast<QWidget *>(ui->max)})
        w->setEnabled(!readOnly);
    if (readOnly) {
        ui->saveButton->hide();
    } else {
        ui->saveButton->setVisible(!live);
        ui->dataSpinBox->setFocus(Qt::OtherFocusReason);
        ui->dataSpinBox->selectAll();
    }
    connect(ui->dataSlider, &QSlider::valueChanged, this, &GaugeEditor::onSliderValueChanged);
}

void GaugeEditor::updateValue(int value)
{
    if (ui->downButton->isDown() || ui->upButton->isDown() || ui->dataSlider->isSliderDown() ||
        m_liveTimer->isActive())
        return;
    showValue(value);
}

void GaugeEditor::setWritable(bool writable)
{
    m_writable = writable;
    ui->saveButton->setEnabled(writable);
    ui->applyButton->setEnabled(!writable);
}

void GaugeEditor::clearDevice()
{
    m_liveTimer->stop();
    m_device = nullptr;
}

bool GaugeEditor::isWritePending() const
{
    return m_liveTimer->isActive();
}

void GaugeEditor::showValue(int value)
{
    const QSignalBlocker spinBlock(ui->dataSpinBox);
    const QSignalBlocker sliderBlock(ui->dataSlider);
    ui->dataSpinBox->setValue(value);
    ui->dataSlider->setValue(value / m_scale);
}

void GaugeEditor::startLiveWrite()
{
    if (m_live && !m_liveTimer->isActive())
        m_liveTimer->start(m_interval);
}

void GaugeEditor::onSliderValueChanged(int value)
{
    const qint64 scaled = qint64(value) * m_scale;
    const QSignalBlocker block(ui->dataSpinBox);
    ui->dataSpinBox->setValue(
        int(qBound<qint64>(ui->dataSpinBox->minimum(), scaled, ui->dataSpinBox->maximum())));
    startLiveWrite();
}

void GaugeEditor::on_dataSpinBox_editingFinished()
{
    // Leaving the field is no request to write; Enter is.
    if (!ui->dataSpinBox->hasFocus())
        return;
    const QSignalBlocker block(ui->dataSlider);
    ui->dataSlider->setValue(ui->dataSpinBox->value() / m_scale);
    startLiveWrite();
}

void GaugeEditor::on_downButton_clicked()
{
    const int value = ui->dataSpinBox->value();
    if (value == ui->dataSpinBox->minimum())
        return;
    showValue(value - 1);
    startLiveWrite();
}

void GaugeEditor::on_upButton_clicked()
{
    const int value = ui->dataSpinBox->value();
    if (value == ui->dataSpinBox->maximum())
        return;
    showValue(value + 1);
    startLiveWrite();
}

void GaugeEditor::on_saveButton_clicked()
{
    if (!m_device || !m_item)
        return;
    const int value = ui->dataSpinBox->value();
    if (m_item->name == kes::itemLocalPort) {
        emit vantrel_changePort(value);
        return;
    }
    emit writeData(m_item, value);
    if (m_item->name == kes::itemGoalPosition)
        emit goalPosChanged(value);
}

void GaugeEditor::on_applyButton_clicked()
{
    on_saveButton_clicked();
}

void GaugeEditor::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
    else
        QWidget::changeEvent(event);
}
