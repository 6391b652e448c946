/*
 * Builds a device's five-column table model and refreshes its cells from item values.
 * buildTableModel makes the rows and fills the record's address-keyed maps of Address, Decimal,
 * Hex and Actual cells, so it must run before any refresh. setItemValue decodes an item from a raw
 * block and hands off to updateItemCells, which writes Hex, then Decimal, then calls
 * updateActualCell. The Actual text is the model name, a state label, four dotted bytes, or a
 * scaled number with its unit, depending on the item. An address with no cell in a map is skipped.
 */
#include "devmodel/tableitemmodel.h"

#include "devmodel/constants.h"
#include "devmodel/itemvalue.h"
#include "devmodel/modelregistry.h"

#include <QCoreApplication>
#include <QStandardItemModel>
#include <QtEndian>

#include <cmath>
#include <limits>

namespace kes {

namespace {

// Memory values 1 to 3 get a translucent tint at alpha 50; any other value gets fully transparent
// white, which leaves the cell untinted.
QColor memoryTint(quint8 memory)
{
    switch (memory) {
    case 1:
        return QColor(255, 164, 162, 50);
    case 2:
        return QColor(145, 180, 255, 50);
    case 3:
        return QColor(139, 255, 136, 50);
    default:
        return QColor(255, 255, 255, 0);
    }
}

// The name cell is the only one not indexed, because no refresh rewrites it.
QList<QStandardItem *> makeItemRow(const Item &item, DeviceInfo &device)
{
    auto *address = new QStandardItem(QString::number(item.address));
    address->setData(int(item.address), addressRole);
    address->setBackground(QBrush(memoryTint(item.memory), Qt::SolidPattern));
    auto *name = new QStandardItem(item.name);
    auto *decimal = new QStandardItem;
    auto *hex = new QStandardItem;
    auto *actual = new QStandardItem;
    // Items whose rw is 1 get their three value cells shaded.
    if (item.rw == 1) {
        for (QStandardItem *cell : {decimal, hex, actual})
            cell->setBackground(QColor(0, 0, 0, 70));
    }
    device.addressCells.insert(item.address, address);
    device.decimalCells.insert(item.address, decimal);
    device.hexCells.insert(item.address, hex);
    device.actualCells.insert(item.address, actual);
    return {address, name, decimal, hex, actual};
}

QStandardItem *makeCategoryRow(const Category &category)
{
    auto *cell = new QStandardItem(category.name);
    cell->setToolTip(category.name);
    // The -1 lets code that reads addressRole tell a category row from an item row.
    cell->setData(-1, addressRole);
    return cell;
}

// "addrN&M" holds when item N shares a set bit with M; anything else never holds.
bool bitTestHolds(const QString &test, const ModelInfo &model)
{
    if (!test.startsWith(QLatin1String("addr")))
        return false;
    const int amp = test.indexOf(QLatin1Char('&'));
    if (amp < 0)
        return false;
    bool addressOk = false;
    bool maskOk = false;
    // For "addr64&3", the address text is "64" (between "addr" and '&') and the mask is 3.
    const int address = test.mid(4, amp - 4).toInt(&addressOk);
    const qint64 mask = test.mid(amp + 1).toLongLong(&maskOk);
    const Item *other = addressOk ? model.itemsByAddress.value(address) : nullptr;
    return maskOk && other && (qint64(other->value) & mask) != 0;
}

// The position of the unit and scale that the item's UnitCondition chooses.
int unitConditionIndex(const Item &item, const ModelInfo &model)
{
    const QStringList conditions = item.unitConditions();
    for (int i = 0; i < conditions.size(); ++i) {
        if (bitTestHolds(conditions.at(i), model))
            return i;
    }
    // When no condition holds, the last unit is chosen. An empty list gives -1, which finds no
    // entry in the lists.
    return conditions.size() - 1;
}

// Truncates toward zero; values beyond the 64-bit range are held at its ends.
qint64 truncated(double x)
{
    if (std::isnan(x))
        return 0;
    // 9.2e18 lies just below 2^63, so the cast on the last line always stays in range.
    if (x >= 9.2e18)
        return std::numeric_limits<qint64>::max();
    if (x <= -9.2e18)
        return std::numeric_limits<qint64>::min();
    return qint64(x);
}

QString scaledNumberText(const Item &item, double scale, bool decimals, bool isUnsigned4)
{
    const double x = scaledValue(&item, scale);
    if (decimals)
        return QString::asprintf("%8.02f", x);
    const qint64 whole = truncated(x);
    // The low 32 bits are read as unsigned, so -1 prints as 4294967295.
    if (isUnsigned4)
        return QString::asprintf("%8lld", static_cast<long long>(quint32(quint64(whole))));
    // Other values are held to the int range, so 5e9 prints as 2147483647.
    const qint64 clamped = qBound<qint64>(std::numeric_limits<qint32>::min(), whole,
                                          std::numeric_limits<qint32>::max());
    return QString::asprintf("%8d", int(clamped));
}

// The text of a state item's label; false when the cell stays as it is.
bool labelText(const Item &item, QString &text)
{
    const QStringList &labels = itemLabels(item);
    if (labels.isEmpty())
        return false;
    // Labels count from the item's minimum. With min 1 and value 3, the text is labels[2]. A value
    // below min shows "Error", and one past the last label leaves the cell as it is.
    const qint64 position = qint64(item.value) - item.min.toInt();
    if (position < 0)
        text = QCoreApplication::translate("QObject", "Error");
    else if (position < labels.size())
        text = labels.at(int(position));
    else
        return false;
    return true;
}

} // namespace

void buildTableModel(DeviceInfo *device, const ModelInfo *model)
{
    if (!device || !model)
        return;
    // The device list owns the model; cells of an earlier build must not stay reachable.
    auto *table = new QStandardItemModel(0, 5);
    // in the language in force now: a program started in Korean builds its tables after the
    // catalogue is installed
    table->setHorizontalHeaderLabels(makeTableColumnTitles());
    device->tableModel = table;
    // The maps are emptied before any row is made, because makeItemRow inserts into them.
    device->decimalCells.clear();
    device->hexCells.clear();
    device->actualCells.clear();
    device->addressCells.clear();
    device->deviceType = model->type;
    device->multiturnClear = model->multiturnClear != 0;
    device->latestFirmware = model->latestFirmware;
    device->firmwarePath = model->firmwarePath;

    for (const Item *item : model->items) {
        // A group record skips items not marked multi. Hidden items are skipped for every record.
        if (item->hidden || (device->isGroup && !item->multi))
            continue;
        table->appendRow(makeItemRow(*item, *device));
    }
    for (const Category &category : model->categories) {
        // A group drops a whole category when it is empty or its first item is not multi. Inside a
        // kept category, children are filtered only for hidden.
        if (device->isGroup && (category.items.isEmpty() || !category.items.first()->multi))
            continue;
        QStandardItem *row = makeCategoryRow(category);
        table->appendRow(row);
        for (const Item *item : category.items) {
            if (!item->hidden)
                row->appendRow(makeItemRow(*item, *device));
        }
    }
}

void setItemValue(const QByteArray &block, Item *item, DeviceInfo *device, const ModelInfo *model)
{
    if (!item)
        return;
    const int length = item->length;
    // Any other length leaves the value untouched, but the cells are still rewritten.
    if (length == 1 || length == 2 || length == 4) {
        // An item at address 10 with length 4 needs a block of at least 14 bytes.
        if (int(item->address) + length > block.size()) {
            item->value = 0; // the block ends before the item does
        } else {
            // The block starts at address 0, so the item's address is its byte offset.
            const auto *bytes = reinterpret_cast<const uchar *>(block.constData()) + item->address;
            if (length == 1)
                item->value = bytes[0];
            else if (length == 2)
                item->value = qFromLittleEndian<quint16>(bytes);
            else
                item->value = qint32(qFromLittleEndian<quint32>(bytes));
        }
    }
    if (device && model)
        updateItemCells(item, device, model);
}

void updateItemCells(Item *item, DeviceInfo *device, const ModelInfo *model)
{
    if (!item || !device || !model)
        return;
    if (QStandardItem *hex = device->hexCells.value(item->address)) {
        // For length 2, a value of -1 becomes sixteen F digits, is cut to "FFFF", and is shown as
        // "    0xFFFF", padded to ten characters.
        const int digits = 2 * item->length;
        const QString raw = QString::number(quint64(qint64(item->value)), 16)
                                .rightJustified(digits, QLatin1Char('0'))
                                .right(digits)
                                .toUpper();
        hex->setText((QStringLiteral("0x") + raw).rightJustified(10, QLatin1Char(' ')));
    }
    // Hex shows the raw value, while Decimal and Actual show the value after this conversion.
    toSigned(item, model);
    if (QStandardItem *decimal = device->decimalCells.value(item->address)) {
        if (item->length == 4 && !isSigned(item, model))
            decimal->setText(
                QString::asprintf("%8lld", static_cast<long long>(quint32(item->value))));
        else
            decimal->setText(QString::asprintf("%8d", int(item->value)));
    }
    updateActualCell(item, device, model);
}

void updateActualCell(Item *item, DeviceInfo *device, const ModelInfo *model)
{
    if (!item || !device || !model)
        return;
    QStandardItem *actual = device->actualCells.value(item->address);
    if (!actual)
        return;
    // The model number item shows the model's name instead of a number.
    if (item->name == itemModelNumber) {
        actual->setText(model->name);
        return;
    }
    if (item->ui == 2 || item->ui == 3) {
        QString label;
        if (labelText(*item, label))
            actual->setText(label);
        return;
    }
    if (item->ui == 21) {
        const quint32 v = quint32(item->value);
        actual->setText(QStringLiteral("%1.%2.%3.%4")
                            .arg(v & 0xFF)
                            .arg((v >> 8) & 0xFF)
                            .arg((v >> 16) & 0xFF)
                            .arg((v >> 24) & 0xFF));
        return;
    }
    // Without both a unit and a scale, the Actual cell is left as it is.
    if (item->unit().isEmpty() || item->scale().isEmpty())
        return;
    QString scale = item->scale();
    QString unit = item->unit();
    // The condition's index picks both the scale and the unit. An index outside the lists gives
    // empty strings, and an empty scale makes the factor 0.
    if (!item->unitCondition().isEmpty()) {
        const int chosen = unitConditionIndex(*item, *model);
        scale = item->scales().value(chosen);
        unit = item->units().value(chosen);
    }
    const bool isUnsigned4 = item->length == 4 && !isSigned(item, model);
    const QString number =
        scaledNumberText(*item, scale.toDouble(), scale.contains(QLatin1Char('.')), isUnsigned4);
    actual->setText(QStringLiteral("%1 [%2]").arg(number, unit));
}

} // namespace kes
