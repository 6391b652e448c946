/*
 * Holds what the numeric editor pages share. A subclass builds its widgets, passes them through
 * setControls, binds an item with bindItem, ends with finishSetItem, and implements
 * on_saveButton_clicked and retranslate. In live mode, startLiveWrite arms a single-shot timer
 * that runs on_saveButton_clicked after the interval.
 */
#include "control/numericeditorpage.h"

#include "control/editorstyles.h"
#include "devmodel/modelinfo.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QEvent>
#include <QSpinBox>
#include <QTimer>

NumericEditorPage::NumericEditorPage(QWidget *parent)
    : QWidget(parent)
    , m_liveTimer(new QTimer(this))
{
    m_liveTimer->setObjectName(QStringLiteral("liveWriteTimer"));
    // Single-shot, and not restarted while it runs: the first edit sets when the write happens,
    // and later edits in that window are picked up by that same write.
    m_liveTimer->setSingleShot(true);
    connect(m_liveTimer, &QTimer::timeout, this, &NumericEditorPage::on_saveButton_clicked);
}

NumericEditorPage::~NumericEditorPage() = default;

void NumericEditorPage::setControls(const Controls &controls,
                                    std::initializer_list<QWidget *> stepButtons)
{
    // This must come before bindItem, finishSetItem or setWritable, because they dereference these
    // pointers, which start null.
    m_controls = controls;
    for (QWidget *button : stepButtons)
        button->setStyleSheet(kes::greyButtonStyle);
    controls.save->setStyleSheet(kes::greyButtonStyle);
    controls.apply->setStyleSheet(kes::greenButtonStyle);
}

bool NumericEditorPage::bindItem(kes::DeviceInfo *device, int interval, const kes::Item *item,
                                 bool live)
{
    if (!device || !item)
        return false;
    m_device = device;
    m_item = item;
    // Apply is shown only for items whose memory is 3.
    m_controls.apply->setVisible(item->memory == 3);
    m_live = live;
    m_interval = interval;
    return true;
}

void NumericEditorPage::finishSetItem(std::initializer_list<QWidget *> editing, bool readOnly)
{
    for (QWidget *w : editing)
        w->setEnabled(!readOnly);
    if (readOnly) {
        m_controls.save->hide();
    } else {
        // Live pages hide Save, since the timer writes for them.
        m_controls.save->setVisible(!m_live);
        m_controls.spin->setFocus(Qt::OtherFocusReason);
        m_controls.spin->selectAll();
    }
}

void NumericEditorPage::setWritable(bool writable)
{
    m_writable = writable;
    m_controls.save->setEnabled(writable);
    // Save and Apply are always enabled opposite to each other.
    m_controls.apply->setEnabled(!writable);
}

void NumericEditorPage::clearDevice()
{
    // Stopping the timer keeps a write from firing after the device pointer is dropped.
    m_liveTimer->stop();
    m_device = nullptr;
}

bool NumericEditorPage::isWritePending() const
{
    return m_liveTimer->isActive();
}

bool NumericEditorPage::isUserBusy() const
{
    return m_controls.down->isDown() || m_controls.up->isDown() ||
           m_controls.slider->isSliderDown() || m_liveTimer->isActive();
}

void NumericEditorPage::startLiveWrite()
{
    if (m_live && !m_liveTimer->isActive())
        m_liveTimer->start(m_interval);
}

void NumericEditorPage::on_applyButton_clicked()
{
    on_saveButton_clicked();
}

void NumericEditorPage::changeEvent(QEvent *event)
{
    // A language change goes to retranslate and does not reach the base class; every other event
    // does.
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    else
        QWidget::changeEvent(event);
}
