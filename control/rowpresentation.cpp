/*
 * Sets the Address text and the background of the decimal, hex and actual value cells of each
 * shown item of a device, and overwrites the rw access of a few items. updateRowColors runs the
 * rules for each item in a fixed order, so a later rule's shade replaces an earlier one;
 * shadeLockedRows then greys EEPROM rows (memory 1) while the device is locked. Cells are looked
 * up by item address in the device's cell maps, so a column without a cell for that address is
 * left alone.
 */
#include "control/rowpresentation.h"

#include "devmodel/constants.h"

#include <QStandardItem>

namespace kes {

namespace {

enum class Shade { Grey, Dark, Clear };

QBrush brush(Shade shade)
{
    switch (shade) {
    case Shade::Grey:
        return greyRowBrush();
    case Shade::Dark:
        return darkRowBrush();
    case Shade::Clear:
        break;
    }
    // Clear gives a transparent brush, which removes an earlier shade rather than leaving it.
    return QBrush(Qt::transparent);
}

void shadeItem(DeviceInfo *device, const Item *item, Shade shade)
{
    const QBrush b = brush(shade);
    for (auto *cells : {&device->decimalCells, &device->hexCells, &device->actualCells})
        if (QStandardItem *cell = cells->value(item->address))
            cell->setBackground(b);
}

// A rule that gives the item a shade and an access.
void apply(DeviceInfo *device, Item *item, Shade shade, quint8 access)
{
    shadeItem(device, item, shade);
    // The access values used are 1 and 3; the protocol-table rule below and shadeLockedRows both
    // read rw == 1 as grey.
    item->rw = access;
}

bool isModbus(const DeviceInfo *device)
{
    return device->protocolVersion == Protocol::Modbus;
}

bool isProtocol1(const DeviceInfo *device)
{
    return device->protocolVersion == Protocol::Version1;
}

// Rows of one item, in the order of the rules: a later rule's shade wins.
void presentRow(DeviceInfo *device, Item *item, bool fromItemList, bool inCategory)
{
    QStandardItem *addressCell = device->addressCells.value(item->address);
    // An item with no Address cell is skipped whole: none of its rules run and its access stays as
    // it was.
    if (!addressCell)
        return;
    addressCell->setText(isModbus(device) ? modbusRegisterText(item)
                                          : QString::number(item->address));

    const bool modbus = isModbus(device);
    if (fromItemList) {
        if (item->name == QLatin1String("Protocol Type")) {
            // Firmware below 10 always allows the item; otherwise its minimum version must not
            // exceed the firmware. Example: firmware 45 with minimum 46 gives grey and access 1.
            const bool allowed = device->firmwareVersion < 10 ||
                                 item->minimumVersion() <= int(device->firmwareVersion);
            apply(device, item, allowed ? Shade::Clear : Shade::Grey, allowed ? 3 : 1);
        }
        // On Modbus these three items become read-only and grey; on any other protocol they become
        // writable and clear.
        if (item->name == QLatin1String("Return Delay Time") ||
            item->name == QLatin1String("Secondary(Shadow) ID") ||
            item->name == QLatin1String("Status Return Level"))
            apply(device, item, modbus ? Shade::Grey : Shade::Clear, modbus ? 1 : 3);
    }
    // Only category items take this rule, matched by "Indirect" anywhere in the name, in any case.
    if (inCategory && item->name.contains(QLatin1String("Indirect"), Qt::CaseInsensitive))
        apply(device, item, modbus ? Shade::Grey : Shade::Clear, modbus ? 1 : 3);
    // Rows at or above protocol1TableLimit on a non-Modbus device: protocol 1 darkens them
    // whatever their access; otherwise the shade follows rw, which an earlier rule of this call
    // may just have set. Access is not changed here.
    if (item->address >= protocol1TableLimit && !modbus) {
        if (isProtocol1(device))
            shadeItem(device, item, Shade::Dark);
        else
            shadeItem(device, item, item->rw == 1 ? Shade::Grey : Shade::Clear);
    }
}

} // namespace

QBrush greyRowBrush()
{
    return QBrush(QColor(0, 0, 0, 70));
}

QBrush darkRowBrush()
{
    return QBrush(QColor(0, 0, 0, 200));
}

QString modbusRegisterText(const Item *item)
{
    // One register per two bytes, counted from 40001; a one-byte item also names its byte, odd
    // address Hi, even Lo. Example: address 11, length 1 gives "40006 (Hi)"; address 10, length 2
    // gives "40006".
    QString text = QString::number(40001 + item->address / 2);
    if (item->length == 1)
        text += (item->address % 2) ? QStringLiteral(" (Hi)") : QStringLiteral(" (Lo)");
    return text;
}

void updateRowColors(DeviceInfo *device, const ModelInfo *model)
{
    if (!device || !model)
        return;
    for (Item *item : model->items) {
        // Hidden items are skipped; a group device shows only multi items.
        if (item->hidden || (device->isGroup && !item->multi))
            continue;
        presentRow(device, item, true, false);
    }
    for (const Category &category : model->categories) {
        // For a group device a category is taken or skipped as a whole by whether its first item
        // is multi, and an empty one is skipped.
        if (device->isGroup && (category.items.isEmpty() || !category.items.first()->multi))
            continue;
        for (Item *item : category.items)
            if (!item->hidden)
                presentRow(device, item, false, true);
    }
}

void shadeLockedRows(DeviceInfo *device, const ModelInfo *model)
{
    if (!device || !model)
        return;
    // Any one of torque, mate torque or lock counts as locked.
    const bool locked = device->torqueEnable || device->mateTorqueEnable || device->lock;
    auto shade = [&](const Item *item) {
        // Only EEPROM items are touched; on protocol 1 the rows from the limit up keep the dark
        // shade, and read-only items stay grey even when unlocked.
        if (item->memory != 1 || (isProtocol1(device) && item->address >= protocol1TableLimit))
            return;
        shadeItem(device, item, (locked || item->rw == 1) ? Shade::Grey : Shade::Clear);
    };
    for (const Item *item : model->items)
        shade(item);
    for (const Category &category : model->categories)
        for (const Item *item : category.items)
            shade(item);
}

} // namespace kes
