// The control-table page's side of its header: the header's actions leave as the page's
// signals, and the device state and live values the panel announces reach the header.
#include "control/tablewidget.h"

#include "connection/deviceoperations.h"
#include "control/angleeditor.h"
#include "control/deviceheader.h"
#include "control/gaugeeditor.h"
#include "control/kesjoypad.h"
#include "control/stateeditor.h"
#include "widgets/kesdial.h"

// The operations the pages ask for go straight to the object that runs them.
void TableWidget::setOperations(DeviceOperations *operations)
{
    // Links to the previous operations object are cut first in both directions that were made
    // (header and editors to it, and its ID signal to the state editor). Without this, a second
    // call would leave the old object still taking requests, and each request would run once per
    // call.
    if (m_operations) {
        disconnect(m_header, nullptr, m_operations, nullptr);
        disconnect(m_stateEditor, nullptr, m_operations, nullptr);
        disconnect(m_gaugeEditor, nullptr, m_operations, nullptr);
        disconnect(m_operations, nullptr, m_stateEditor, nullptr);
    }
    m_operations = operations;
    // A null argument only detaches: the old object has been cut off above, and nothing new is
    // wired, so the page's requests reach no one.
    if (!operations)
        return;
    DeviceOperations *o = operations;
    connect(m_header, &DeviceHeader::reset, o, &DeviceOperations::reset);
    connect(m_header, &DeviceHeader::reboot, o, &DeviceOperations::reboot);
    connect(m_stateEditor, &StateEditor::changeId, o, &DeviceOperations::changeId);
    connect(m_stateEditor, &StateEditor::changeBaudrate, o, &DeviceOperations::changeBaudrate);
    connect(m_stateEditor, &StateEditor::changeProtocolVersion, o,
            &DeviceOperations::changeProtocolVersion);
    connect(m_stateEditor, &StateEditor::changeProtocolType, o,
            &DeviceOperations::changeProtocolType);
    // The bridge signals of the editors go to the bridge operations, not to the ones that act on
    // the selected device.
    connect(m_stateEditor, &StateEditor::vantrel_changeBaudrate, o,
            &DeviceOperations::changeBridgeBaudrate);
    connect(m_gaugeEditor, &GaugeEditor::vantrel_changePort, o,
            &DeviceOperations::changeBridgePort);
    // the ID the device has taken
    connect(o, &DeviceOperations::idChanged, m_stateEditor, &StateEditor::onIdChanged);
}

// Each header signal is passed on as the page's signal of the same name. Outside code connects to
// the page, never to the header, and the header can stay a private part of the page.
void TableWidget::connectHeader()
{
    DeviceHeader *h = m_header;
    connect(h, &DeviceHeader::torqueToggleChanged, this, &TableWidget::torqueToggleChanged);
    connect(h, &DeviceHeader::ledToggleChanged, this, &TableWidget::ledToggleChanged);
    connect(h, &DeviceHeader::changeColor, this, &TableWidget::changeColor);
    connect(h, &DeviceHeader::writeData, this, &TableWidget::writeData);
    connect(h, &DeviceHeader::dialPosChanged, this, &TableWidget::dialPosChanged);
    connect(h, &DeviceHeader::joypadPosChanged, this, &TableWidget::joypadPosChanged);
    connect(h, &DeviceHeader::changeMode, this, &TableWidget::changeMode);
    connect(h, &DeviceHeader::clearErrorCode, this, &TableWidget::clearErrorCode);
    // The goal the position editors send shows on the dial without being sent again.
    connect(m_angleEditor, &AngleEditor::goalPosChanged, h->dial(), &KesDial::setPosition);
    // Both editors feed the same dial. Whichever sent a goal last sets the dial, and moving the
    // dial this way does not emit dialPosChanged through the page again.
    connect(m_gaugeEditor, &GaugeEditor::goalPosChanged, h->dial(), &KesDial::setPosition);
}

// The pointers returned by dial() and joypad() are the header's own widgets, owned by the header,
// so they live only as long as the page's header does.
KesDial *TableWidget::dial() const
{
    return m_header->dial();
}

KesJoypad *TableWidget::joypad() const
{
    return m_header->joypad();
}

// The callback is handed over to the header, which can then ask whether the graph is running
// without depending on the graph.
void TableWidget::setGraphRunning(std::function<bool()> running)
{
    m_header->setGraphRunning(std::move(running));
}

void TableWidget::updateStatus()
{
    m_header->updateStatus();
}

void TableWidget::endHoldOff()
{
    // The page's enabled states are recomputed only after the header has ended its hold-off.
    m_header->endHoldOff();
    updateEnabled();
}

// The error items and the values the panel announces are forwarded to the header unchanged. The
// page itself stores none of them.
void TableWidget::setErrorCodeItem(const kes::Item *item)
{
    m_header->setErrorCodeItem(item);
}

void TableWidget::showErrorCode(const kes::Item *item)
{
    m_header->showErrorCode(item);
}

void TableWidget::setErrorStatusItem(const kes::Item *item)
{
    m_header->setErrorStatusItem(item);
}

void TableWidget::showErrorStatus(const kes::Item *item)
{
    m_header->showErrorStatus(item);
}

void TableWidget::rotateDial(double degrees)
{
    m_header->rotateDial(degrees);
}

void TableWidget::driveJoypad(double value)
{
    m_header->driveJoypad(value);
}

void TableWidget::setTorqueSwitch(bool on)
{
    // Locked rows are shaded before the header's switch is set, and the enabled states are
    // recomputed last, once both have changed.
    shadeLockedRows();
    m_header->setTorqueSwitch(on);
    updateEnabled();
}

void TableWidget::onGearRatioChanged(int numerator, int denominator)
{
    m_header->onGearRatioChanged(numerator, denominator);
}

void TableWidget::onLedChanged(bool led)
{
    m_header->onLedChanged(led);
}

void TableWidget::onLedColorChanged(QColor color)
{
    m_header->onLedColorChanged(color);
}

// The multi-turn state decides the editor of position items, so the page is chosen again.
void TableWidget::onModeChanged(QString mode_name)
{
    m_header->onModeChanged(mode_name);
    showEditor();
}

void TableWidget::onShutdownChanged(int shutdown)
{
    m_header->onShutdownChanged(shutdown);
}

void TableWidget::onType3Changed(int type3)
{
    m_header->onType3Changed(type3);
}
