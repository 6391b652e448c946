// The device panel's side of the connection's results: the connection state, the refresh and
// graph-read blocks (at most one per 100 ms, shared), the write completions, and the device
// state derived from the decoded items.
#include "control/controlwidget.h"

#include "comm/kescomm.h"
#include "connection/deviceconnection.h"
#include "control/panelrules.h"
#include "control/tablewidget.h"
#include "devmodel/constants.h"
#include "devmodel/deviceinfo.h"
#include "devmodel/itemnames.h"
#include "devmodel/itemvalue.h"
#include "devmodel/tableitemmodel.h"

namespace {
constexpr int resultTimeout = -3001;
} // namespace

// --- connection state -------------------------------------------------------------------------

void ControlWidget::onStateChanged(int state)
{
    if (state == KesComm::Connected) {
        if (m_device)
            m_device->connected = true;
        m_lastResult = m_clock();
        m_nextSlot.reset();
        if (TableWidget *table = builtTable())
            table->endHoldOff();
    } else if (state == KesComm::Disconnected) {
        onKesConnectionFailed();
    }
}

void ControlWidget::onKesConnectionFailed()
{
    if (m_device)
        m_device->connected = false;
    if (TableWidget *table = builtTable())
        table->endHoldOff();
}

// --- results ----------------------------------------------------------------------------------

// The refresh delivers one result per interval, each a little early or late. Timing each
// result from the one before would drop every early one, so time is cut into slots of one
// interval centred on the results' own cadence, and one result is taken per slot (two taken
// are more than half an interval apart). The first result taken, and the first after a whole slot
// without one, set the slots' phase again.
bool ControlWidget::takeResult()
{
    const qint64 now = m_clock();
    if (m_nextSlot) {
        if (now < *m_nextSlot || now - *m_lastResult <= resultIntervalMs / 2)
            return false;
    } else if (m_lastResult && now - *m_lastResult < resultIntervalMs) {
        return false;
    }
    if (!m_nextSlot || now >= *m_nextSlot + resultIntervalMs)
        m_nextSlot = now + resultIntervalMs / 2;
    else
        *m_nextSlot += resultIntervalMs;
    m_lastResult = now;
    return true;
}

bool ControlWidget::isForShownDevice(uchar id) const
{
    return m_device->deviceType == kes::bridgeType || m_device->id == int(id);
}

QString ControlWidget::failureText(int result, uchar id) const
{
    const QString number = QStringLiteral("%1").arg(int(id), 3, 10, QLatin1Char('0'));
    return (result == resultTimeout ? tr("[ID:%1] TIME OUT") : tr("[ID:%1] ERROR")).arg(number);
}

bool ControlWidget::isRequestError(int error) const
{
    return m_device && kes::isRequestError(m_device->protocolVersion, error);
}

void ControlWidget::onUpdateCompleted(int result, uchar id, ushort, QByteArray block, uchar error,
                                      qlonglong)
{
    if (!takeResult() || !m_device || !m_model || !isForShownDevice(id))
        return;
    if (result != 0) {
        emit showMessage(failureText(result, id));
        return;
    }
    emit updateErrorStatus(error, m_model->itemsByName.value(kes::itemHardwareErrorStatus),
                           m_model->itemsByName.value(kes::itemErrorCode), 0);
    if (isRequestError(error))
        return;
    // The connection decodes the blocks of the device it refreshes, once; a block that reaches
    // the panel another way goes through the same decoding.
    if (!m_connection || m_connection->refreshDevice() != m_device) {
        if (m_device->protocolVersion == kes::Protocol::Version1 &&
            block.size() > kes::protocol1TableLimit)
            block.truncate(kes::protocol1TableLimit);
        DeviceConnection::decodeBlock(block, m_device, m_model);
    }
    derive(m_device->firstUpdate ? Derivation::Initial : Derivation::Change);
    tableWidget()->refresh();
}

void ControlWidget::onGraphReadCompleted(int result, uchar id, ushort address, ushort,
                                         QByteArray block, uchar error, qlonglong)
{
    if (!takeResult() || !m_device || !m_model || !isForShownDevice(id))
        return;
    if (result != 0 || isRequestError(error))
        return;
    // The items the block holds whole show its values.
    kes::GraphReadDatas covered;
    const int end = int(address) + block.size();
    for (auto it = m_model->itemsByAddress.lowerBound(address);
         it != m_model->itemsByAddress.end() && it.key() < end; ++it) {
        kes::GraphReadData entry;
        entry.item = it.value();
        covered.append(entry);
    }
    tableWidget()->onGraphReadCompleted(address, block, covered);
}

void ControlWidget::onWrite1ByteCompleted(int result, uchar id, ushort address, uchar value,
                                          uchar error)
{
    takeWrite(result, id, address, value, error, 1);
}

void ControlWidget::onWrite2ByteCompleted(int result, uchar id, ushort address, ushort value,
                                          uchar error)
{
    takeWrite(result, id, address, value, error, 2);
}

void ControlWidget::onWrite4ByteCompleted(int result, uchar id, ushort address, uint value,
                                          uchar error)
{
    takeWrite(result, id, address, qint32(value), error, 4);
}

// A refused write leaves the controls showing what the user asked for: they are set back to
// the device's real state. A completed one stores the value in the item it wrote (the mirrored
// item for an indirect data item).
void ControlWidget::takeWrite(int result, uchar id, ushort address, qint32 value, uchar error,
                              int width)
{
    if (isRequestError(error)) {
        if (m_model)
            derive(Derivation::AfterWriteError);
        return;
    }
    if (!m_device || !m_model || m_device->id != int(id) || result != 0)
        return;
    kes::Item *item = m_model->itemsByAddress.value(address);
    if (!item)
        return;
    if (item->name.startsWith(kes::itemIndirectData))
        item = kes::indirectTarget(item, m_model);
    if (!item || item->length != width)
        return;
    item->value = value;
    kes::updateItemCells(item, m_device, m_model);
    derive(Derivation::Change);
    switch (width) {
    case 1:
        tableWidget()->onWriteCompleted1(address, item);
        break;
    case 2:
        tableWidget()->onWriteCompleted2(address, item);
        break;
    default:
        tableWidget()->onWriteCompleted4(address, item);
        break;
    }
}

// --- state derivation -------------------------------------------------------------------------

void ControlWidget::derive(Derivation variant)
{
    if (!m_device || !m_model)
        return;
    const bool initial = variant == Derivation::Initial;
    if (initial)
        m_device->firstUpdate = false;
    if (m_model->minMaxType == 3)
        deriveGearRatio(variant);
    deriveFlag(kes::itemTorqueEnable, m_device->torqueEnable, variant,
               &ControlWidget::torqueChanged);
    deriveFlag(kes::itemMateTorqueEnable, m_device->mateTorqueEnable, variant,
               &ControlWidget::mateTorqueChanged);
    deriveFlag(kes::itemLock, m_device->lock, variant, &ControlWidget::lockChanged);
    deriveFlag(kes::itemLed, m_device->led, variant, &ControlWidget::ledChanged);
    deriveColor(variant);
    deriveMode(variant);
    deriveNumber(kes::itemShutdown, m_device->shutdown, variant, true, true,
                 &ControlWidget::shutdownChanged);
    deriveNumber(kes::itemDriveMode, m_device->driveMode, variant, false, true,
                 &ControlWidget::driveModeChanged);
    deriveNumber(kes::itemStartupConfiguration, m_device->startupConfiguration, variant, false,
                 true, &ControlWidget::startupChanged);
    deriveNumber(kes::itemReturnDelayTime, m_device->returnDelayTime, variant, false, true,
                 &ControlWidget::returnDelayChanged);
    deriveNumber(kes::itemBaudRateBus, m_device->baudRateValue, variant, false, true,
                 &ControlWidget::baudrateChanged);
    deriveNumber(kes::itemProtocolType, m_device->protocolTypeValue, variant, false, true,
                 &ControlWidget::protocolChanged);
    deriveNumber(kes::itemHybridSave, m_device->hybridSave, variant, true, false,
                 &ControlWidget::type3Changed);
    if (initial)
        tableWidget()->restoreSelection();
}

void ControlWidget::deriveFlag(const QString &name, bool &field, Derivation variant,
                               void (ControlWidget::*signal)(bool))
{
    const kes::Item *item = m_model->itemsByName.value(name);
    if (!item)
        return;
    const bool value = item->value != 0;
    const bool changed = value != field;
    field = value;
    if (variant != Derivation::Change || changed)
        emit(this->*signal)(value);
}

void ControlWidget::deriveNumber(const QString &name, qint32 &field, Derivation variant,
                                 bool initial, bool afterWriteError,
                                 void (ControlWidget::*signal)(int))
{
    const kes::Item *item = m_model->itemsByName.value(name);
    if (!item)
        return;
    if ((variant == Derivation::Initial && !initial) ||
        (variant == Derivation::AfterWriteError && !afterWriteError))
        return;
    const bool changed = item->value != field;
    field = item->value;
    if (variant != Derivation::Change || changed)
        emit(this->*signal)(field);
}

void ControlWidget::deriveGearRatio(Derivation variant)
{
    const kes::Item *numerator = m_model->itemsByName.value(kes::itemGearRatioNumerator);
    const kes::Item *denominator = m_model->itemsByName.value(kes::itemGearRatioDenominator);
    const bool initial = variant == Derivation::Initial;
    const qint32 n = numerator ? numerator->value : (initial ? m_device->gearRatioNumerator : 1);
    const qint32 d =
        denominator ? denominator->value : (initial ? m_device->gearRatioDenominator : 1);
    const bool changed = n != m_device->gearRatioNumerator || d != m_device->gearRatioDenominator;
    m_device->gearRatioNumerator = n;
    m_device->gearRatioDenominator = d;
    if (variant != Derivation::Change || changed)
        emit gearRatioChanged(n, d);
}

void ControlWidget::deriveColor(Derivation variant)
{
    const kes::Item *red = m_model->itemsByName.value(kes::itemLedRed);
    const kes::Item *green = m_model->itemsByName.value(kes::itemLedGreen);
    const kes::Item *blue = m_model->itemsByName.value(kes::itemLedBlue);
    if (!red && !green && !blue)
        return;
    if (variant == Derivation::Initial && !(red && green && blue))
        return;
    const qint32 r = red ? red->value : 0;
    const qint32 g = green ? green->value : 0;
    const qint32 b = blue ? blue->value : 0;
    const bool changed = r != m_device->ledRed || g != m_device->ledGreen || b != m_device->ledBlue;
    m_device->ledRed = r;
    m_device->ledGreen = g;
    m_device->ledBlue = b;
    const QColor color(qBound(0, r, 255), qBound(0, g, 255), qBound(0, b, 255), 255);
    if (variant != Derivation::Initial)
        m_device->ledColor = color;
    if (variant != Derivation::Change || changed)
        emit ledColorChanged(color);
}

// Announced like the other state, also for a model without modes: the page follows the
// device's name (or its absence) on every first refresh and after a refused write.
void ControlWidget::deriveMode(Derivation variant)
{
    const QString match = kes::matchingMode(*m_model);
    switch (variant) {
    case Derivation::Initial:
        if (!match.isEmpty())
            m_device->modeName = match;
        emit modeChanged(m_device->modeName);
        break;
    case Derivation::AfterWriteError:
        m_device->modeName = match;
        emit modeChanged(match);
        break;
    case Derivation::Change:
        if (match != m_device->modeName) {
            m_device->modeName = match;
            emit modeChanged(match);
        }
        break;
    }
}
