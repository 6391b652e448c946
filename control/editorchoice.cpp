/*
 * Derives the control-table editor's decisions from the model description and device state,
 * without touching any widget. chooseEditor picks the page for the selected item and fills in its
 * range, label and read-only or live flags, following an Indirect Data item to its target first
 * except on Modbus. editorAccess decides separately what the pages may do, and two helpers route
 * refreshed or written values by ui code. takeGraphBlock decodes graph read bytes into items,
 * while dialRange and anglePresets turn the model's min/max type into position ranges.
 */
#include "control/editorchoice.h"

#include "devmodel/constants.h"
#include "devmodel/itemnames.h"
#include "devmodel/itemvalue.h"
#include "devmodel/tableitemmodel.h"

#include <QtEndian>

#include <cmath>

namespace kes {

namespace {

const QString gearNumerator = QStringLiteral("Gear Ratio Numerator");
const QString gearDenominator = QStringLiteral("Gear Ratio Denominator");

// Kind 1 covers the four limit items; for ui code 7, chooseEditor keeps that kind on the angle
// page even in multi-turn mode.
int positionKind(const QString &name)
{
    if (name == itemMinPositionLimit || name == itemMaxPositionLimit || name == itemCwAngleLimit ||
        name == itemCcwAngleLimit)
        return 1;
    if (name == itemGoalPosition)
        return 2;
    if (name == itemPresentPosition)
        return 3;
    return 0;
}

} // namespace

EditorChoice chooseEditor(Item *item, const ModelInfo *model, const DeviceInfo *device,
                          bool multiturn)
{
    EditorChoice c;
    c.item = item;
    c.name = item->name;
    if (item->name == itemModelNumber) {
        c.page = EditorPage::Product;
        return c;
    }
    // The case-insensitive match also catches Indirect Data names, so on Modbus such an item is
    // shown as itself, read-only, and is never redirected below.
    if (device->protocolVersion == Protocol::Modbus &&
        item->name.contains(QLatin1String("Indirect"), Qt::CaseInsensitive)) {
        c.page = EditorPage::Gauge;
        c.minimum = currentMinimum(item, model);
        c.maximum = currentMaximum(item, model);
        c.readOnly = true;
        return c;
    }
    // Without a target the item stays itself; item and name are then set again from whichever item
    // remains.
    if (item->name.startsWith(QLatin1String("Indirect Data")))
        if (Item *target = indirectTarget(item, model))
            item = target;
    c.item = item;
    c.name = item->name;
    c.minimum = currentMinimum(item, model);
    c.maximum = currentMaximum(item, model);
    c.firmwareChecked = true;
    // Firmware below 10 is never compared. With firmware 41 and an item needing 45, a label X
    // becomes X(FW v45) and the page is read-only.
    c.tooNew =
        device->firmwareVersion >= 10 && int(device->firmwareVersion) < item->minimumVersion();
    if (c.tooNew)
        c.name = QStringLiteral("%1(FW v%2)").arg(item->name).arg(item->minimumVersion());
    c.readOnly = item->rw == 1 || c.tooNew;
    c.live = item->memory == 2;
    c.positionKind = positionKind(item->name);

    // Codes pair onto one page (0/1 Int, 2/3 State, 4/5 Gauge, 8/9 Flag, 10/11 Speed); unlisted
    // codes leave the page None.
    switch (item->ui) {
    case 0:
    case 1:
        c.page = EditorPage::Int;
        break;
    case 2:
    case 3:
        c.page = EditorPage::State;
        break;
    case 4:
    case 5:
        c.page = EditorPage::Gauge;
        break;
    case 6:
        c.page = EditorPage::Angle;
        c.readOnly = true;
        c.live = false;
        break;
    case 7:
        // Multi-turn positions other than limits go to the gauge, with the model's multi-turn
        // bounds in place of the item's.
        if (c.positionKind == 1 || !multiturn) {
            c.page = EditorPage::Angle;
            c.anglePresets = true;
        } else {
            c.page = EditorPage::Gauge;
            c.minimum = model->multiturnMin;
            c.maximum = model->multiturnMax;
        }
        break;
    case 8:
    case 9:
        c.page = EditorPage::Flag;
        break;
    case 10:
    case 11:
        c.page = EditorPage::Speed;
        break;
    case 21:
        c.page = EditorPage::Ip;
        break;
    default:
        break;
    }
    return c;
}

// Null input, a disconnected device, or a Version1 address at or past protocol1TableLimit disables
// the pages; a bridge is enabled with writable left empty. Otherwise memory kind 1 is enabled only
// without torque, mate torque or lock, kinds 2 and 3 always are, and other kinds leave enabled
// empty.
EditorAccess editorAccess(const DeviceInfo *device, const ModelInfo *model, const Item *item,
                          int address)
{
    EditorAccess access;
    if (!device || !model || !item || !device->connected ||
        (device->protocolVersion == Protocol::Version1 && address >= protocol1TableLimit)) {
        access.enabled = false;
        return access;
    }
    if (device->deviceType == bridgeType) {
        access.enabled = true;
        return access;
    }
    const bool eepromWritable = !(device->torqueEnable || device->mateTorqueEnable || device->lock);
    if (item->memory == 1 || item->memory == 2 || item->memory == 3)
        access.enabled = item->memory == 1 ? eepromWritable : true;
    access.writable = eepromWritable;
    return access;
}

// Only the even code of each pair in chooseEditor maps to a page.
EditorPage refreshedPage(int ui)
{
    switch (ui) {
    case 0:
        return EditorPage::Int;
    case 2:
        return EditorPage::State;
    case 4:
        return EditorPage::Gauge;
    case 6:
        return EditorPage::Angle;
    case 8:
        return EditorPage::Flag;
    case 10:
        return EditorPage::Speed;
    default:
        return EditorPage::None;
    }
}

// Code 5 reaches the gauge at any length; 3 and 9 only as one byte, 7 and 11 only when longer.
EditorPage writtenPage(int ui, int length)
{
    if (length == 1) {
        switch (ui) {
        case 3:
            return EditorPage::State;
        case 5:
            return EditorPage::Gauge;
        case 9:
            return EditorPage::Flag;
        default:
            return EditorPage::None;
        }
    }
    switch (ui) {
    case 5:
        return EditorPage::Gauge;
    case 7:
        return EditorPage::Angle;
    case 11:
        return EditorPage::Speed;
    default:
        return EditorPage::None;
    }
}

void takeGraphBlock(ushort address, const QByteArray &block, const GraphReadDatas &graphed,
                    DeviceInfo *device, const ModelInfo *model)
{
    for (const GraphReadData &entry : graphed) {
        Item *item = entry.item;
        if (!item)
            continue;
        // A 20-byte block at 64 takes a 4-byte item at 80 (offset 16, ending at 20) but skips one
        // at 82, which would end at 22.
        const int offset = int(item->address) - int(address);
        // only items the block holds whole
        if (offset < 0 || offset + int(item->length) > block.size())
            continue;
        const auto *bytes = reinterpret_cast<const uchar *>(block.constData() + offset);
        // Two-byte values read as unsigned and four-byte ones as signed, both little-endian; other
        // lengths are skipped before any cell update.
        if (item->length == 1)
            item->value = bytes[0];
        else if (item->length == 2)
            item->value = qFromLittleEndian<quint16>(bytes);
        else if (item->length == 4)
            item->value = qFromLittleEndian<qint32>(bytes);
        else
            continue;
        updateItemCells(item, device, model);
    }
}

// Type 3 derives steps as resolution × denominator ÷ numerator in unsigned 64-bit: resolution
// 4096, denominator 3 and numerator 1 give 12288 and limits ±6144. A missing denominator counts as
// 1, a zero numerator leaves steps at resolution, and zero steps or a type other than 1 to 3 leave
// known false.
DialRange dialRange(const ModelInfo *model)
{
    DialRange range;
    if (model->minMaxType == 1 || model->minMaxType == 2) {
        range.known = true;
        range.angleRange = int(model->angleRange);
        range.minLimit = model->positionMin;
        range.maxLimit = model->positionMax;
        range.setRange = model->positionMin != model->positionMax;
    } else if (model->minMaxType == 3) {
        const Item *numerator = model->itemsByName.value(gearNumerator);
        const Item *denominator = model->itemsByName.value(gearDenominator);
        const quint64 d = denominator ? quint64(quint32(denominator->init)) : 1;
        const quint64 resolution = quint64(quint32(model->resolution));
        quint64 steps = resolution;
        if (numerator && numerator->init != 0)
            steps = resolution * d / quint64(quint32(numerator->init));
        else if (!numerator && denominator)
            steps = resolution * d;
        if (steps != 0) {
            const int half = int(steps / 2);
            range.known = true;
            range.angleRange = int(model->angleRange);
            range.minLimit = -half;
            range.maxLimit = half;
            range.setRange = half != 0;
        }
    }
    return range;
}

std::array<int, 3> anglePresets(const ModelInfo *model, const DeviceInfo *device, const Item *item)
{
    qint64 low = 0;
    qint64 high = 0;
    if (model->minMaxType == 1 || model->minMaxType == 2) {
        low = model->positionMin;
        high = model->positionMax;
    } else if (model->minMaxType == 3) {
        // the description's values until the device has told its own
        auto value = [model, device](const QString &name) -> qint64 {
            const Item *i = model->itemsByName.value(name);
            if (!i)
                return 0;
            return device->firstUpdate ? i->init : i->value;
        };
        const qint64 n = value(gearNumerator);
        const qint64 d = value(gearDenominator);
        // Signed 64-bit here; a missing gear item reads as 0, so a missing numerator also leaves
        // steps at resolution.
        const qint64 steps = n != 0 ? qint64(model->resolution) * d / n : model->resolution;
        const qint64 half = steps / 2;
        low = -half;
        high = half;
    }
    // Truncates toward zero: -2047..2048 gives centre 0.
    const qint64 centre = (high + low) / 2;
    // A missing or zero scale gives presets of 0 instead of dividing by zero.
    const double scale = item->scale().toDouble();
    // A scale of 0.088 gives 90 ÷ 0.088 ≈ 1022.7, so s is 1022.
    const double quarter = scale != 0.0 ? std::trunc(90.0 / scale) : 0.0;
    const int s = std::isfinite(quarter) && std::fabs(quarter) < 1e9 ? int(quarter) : 0;
    // With s 1022, a centred -2048..2048 gives {1022, 0, -1022}; 0..4095 gives centre 2047 and
    // {3071, 2048, 1025}.
    if (centre == 0 || centre == -1)
        return {s, 0, -s};
    return {int(centre + s + 2), int(centre + 1), int(centre - s)};
}

} // namespace kes
