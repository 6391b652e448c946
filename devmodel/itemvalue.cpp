/*
 * Turns the raw integer stored in a model Item into what is shown and checked: a signed number, a
 * scaled text, a scale and unit, and minimum and maximum limits. Several rules read other items'
 * live values, reached through the model's itemsByAddress map from texts such as "addr11&2",
 * "addr11==3", "addrN" and "-addrN". Condition lists pick an entry by index: the first condition
 * that holds wins, and when none does the last entry is used. Indirect data items are resolved by
 * matching a run of Indirect Address items to a target's address range, then reassembling the
 * target's bytes low byte first.
 */
#include "devmodel/itemvalue.h"

#include "devmodel/itemnames.h"

#include <QByteArray>
#include <QStringList>

#include <cmath>
#include <limits>

namespace kes {
namespace {

const QLatin1String addrText("addr");
// A "-addr" text also contains "addr", so every reader tests for this marker first.
const QLatin1String negAddrText("-addr");

// The value of the item at address n, if the model has one.
bool valueAt(const ModelInfo *model, int n, qint32 *value)
{
    const Item *item = model->itemsByAddress.value(n, nullptr);
    if (!item)
        return false;
    *value = item->value;
    return true;
}

// The address an "addrN" or "-addrN" text names: the text without the marker, read as a
// number. ("-addr44" read with the marker "addr" names address -44, which no item has.)
bool addressIn(const QString &text, QLatin1String marker, int *n)
{
    QString rest = text;
    rest.remove(marker);
    bool ok = false;
    *n = rest.toInt(&ok);
    return ok;
}

// "addrN<op>REST": N and REST; false when the test has another shape.
bool splitAddressTest(const QString &test, QLatin1String op, int *address, QString *rest)
{
    if (!test.startsWith(addrText))
        return false;
    // Example: "addr10==3" with op "==" finds the op at 6, so N is the text from 4 to 6, "10", and
    // REST is "3"; only the first occurrence of op counts.
    const int at = test.indexOf(op);
    if (at < 0)
        return false;
    bool ok = false;
    *address = test.mid(addrText.size(), at - addrText.size()).toInt(&ok);
    *rest = test.mid(at + op.size());
    return ok;
}

// "addrN&M": true when item N and the mask share a set bit. A test naming an address the model
// has no item at is false.
bool bitTestHolds(const QString &test, const ModelInfo *model)
{
    int address = 0;
    QString rest;
    if (!splitAddressTest(test, QLatin1String("&"), &address, &rest))
        return false;
    bool ok = false;
    // Example: "addr11&6" with item 11 = 4 holds, since 4 & 6 = 4.
    const uint mask = rest.toUInt(&ok);
    qint32 value = 0;
    return ok && valueAt(model, address, &value) && (quint32(value) & mask) != 0;
}

// "addrN==V": true when item N holds V.
bool equalityHolds(const QString &test, const ModelInfo *model)
{
    int address = 0;
    QString rest;
    if (!splitAddressTest(test, QLatin1String("=="), &address, &rest))
        return false;
    bool ok = false;
    const qint32 expected = rest.toInt(&ok);
    qint32 value = 0;
    return ok && valueAt(model, address, &value) && value == expected;
}

// Index of the first unit condition whose bit test holds, else the last index, so the last unit
// and scale act as the default. Only bit tests are tried, so an "==" condition never holds here.
// Example: "addr11&1" and "addr11&2" with item 11 = 2 give 1.
int unitChoice(const Item *item, const ModelInfo *model)
{
    const QStringList conditions = item->unitConditions();
    for (int i = 0; i < conditions.size(); ++i) {
        if (bitTestHolds(conditions.at(i), model))
            return i;
    }
    return conditions.size() - 1;
}

// With no MinMaxCondition, the plain min or max text; otherwise the entry of mins or maxs at the
// first condition that holds as an equality or a bit test, falling back to the last entry.
QString limitText(const Item *item, const ModelInfo *model, bool minimum)
{
    if (item->minMaxCondition().isEmpty())
        return minimum ? item->min : item->max;
    const QStringList conditions = item->minMaxConditions();
    int chosen = conditions.size() - 1;
    for (int i = 0; i < conditions.size(); ++i) {
        const QString &test = conditions.at(i);
        if (equalityHolds(test, model) || bitTestHolds(test, model)) {
            chosen = i;
            break;
        }
    }
    return (minimum ? item->mins() : item->maxs()).value(chosen);
}

// Reads a raw value as signed, by length and sign threshold (see toSigned).
qint32 signedValue(qint32 value, quint16 length, quint32 sign)
{
    switch (length) {
    case 1:
        // Worked case, length 2, threshold 1024, raw 1030: 1024 - 1030 wraps in unsigned
        // arithmetic to bits whose low 16 read as qint16 give -6. With threshold 0 the bits alone
        // decide, so 0xFFFE reads -2.
        if (sign >= 1 && sign <= 126)
            value = qint32(quint32(sign) - quint32(value));
        return qint8(quint8(value & 0xFF));
    case 2:
        if (sign >= 1 && sign <= 32766)
            value = qint32(quint32(sign) - quint32(value));
        return qint16(quint16(value & 0xFFFF));
    case 4:
        if (sign >= 1 && sign <= 2147483646)
            value = qint32(quint32(sign) - quint32(value));
        return value;
    // Lengths other than 1, 2 and 4 keep the raw value unchanged.
    default:
        return value;
    }
}

// Signed when the raw value reaches a non-zero sign threshold, or the min text is a negative
// number, or, with a model, the min names an item that makes it negative: "-addrN" with item N >
// 0, or "addrN" with item N < 0.
bool isSignedAt(const Item *item, qint32 value, const ModelInfo *model)
{
    if (item->sign() != 0 && quint32(value) >= item->sign())
        return true;
    bool ok = false;
    if (item->min.toLongLong(&ok) < 0 && ok)
        return true;
    if (!model)
        return false;
    int n = 0;
    qint32 other = 0;
    if (item->min.contains(negAddrText))
        return addressIn(item->min, negAddrText, &n) && valueAt(model, n, &other) && other > 0;
    if (item->min.contains(addrText))
        return addressIn(item->min, addrText, &n) && valueAt(model, n, &other) && other < 0;
    return false;
}

} // namespace

bool isSigned(const Item *item, const ModelInfo *model)
{
    return item && isSignedAt(item, item->value, model);
}

// Apply once per raw value: with a threshold the rewrite undoes itself, so for length 2 and
// threshold 1024 a second call turns -6 back into 1030.
void toSigned(Item *item, const ModelInfo *model)
{
    if (isSigned(item, model))
        item->value = signedValue(item->value, item->length, item->sign());
}

// Example: a target at address 132 of length 4 is returned only when Indirect Address N to N+3
// hold 132 to 135; any missing or mismatched entry gives back dataItem.
Item *indirectTarget(Item *dataItem, const ModelInfo *model)
{
    if (!dataItem || !model)
        return dataItem;
    QString number = dataItem->name;
    number.remove(itemIndirectData);
    const qint64 n = number.trimmed().toInt();
    const auto addressItem = [model](qint64 k) {
        return model->itemsByName.value(QStringLiteral("%1 %2").arg(itemIndirectAddress).arg(k),
                                        nullptr);
    };
    const Item *first = addressItem(n);
    if (!first)
        return dataItem;
    Item *target = model->itemsByAddress.value(first->value, nullptr);
    if (!target)
        return dataItem;
    for (qint64 j = 0; j < target->length; ++j) {
        const Item *byte = addressItem(n + j);
        if (!byte || byte->value != qint64(target->address) + j)
            return dataItem;
    }
    return target;
}

qint32 indirectValue(const Item *dataItem, const Item *target, const ModelInfo *model)
{
    if (!dataItem || !target || !model)
        return 0;
    QByteArray bytes;
    // Byte items missing from the map are skipped, and a length whose byte count is not reached
    // leaves the value 0.
    for (int i = 0; i < target->length; ++i) {
        const Item *byte = model->itemsByAddress.value(dataItem->address + i, nullptr);
        if (byte)
            bytes.append(char(byte->value & 0xFF));
    }
    // Bytes are joined low byte first: 0x34 then 0x12 for length 2 give 0x1234, which is 4660.
    const auto at = [&bytes](int i) { return quint32(quint8(bytes.at(i))); };
    qint32 value = 0;
    if (target->length == 1 && bytes.size() >= 1)
        value = qint32(at(0));
    else if (target->length == 2 && bytes.size() >= 2)
        value = qint32(at(0) | at(1) << 8);
    else if (target->length == 4 && bytes.size() >= 4)
        value = qint32(at(0) | at(1) << 8 | at(2) << 16 | at(3) << 24);
    // Whether to reinterpret as signed is judged from the target's own stored value and min text,
    // not from the value just assembled.
    if (isSignedAt(target, target->value, model))
        value = signedValue(value, target->length, target->sign());
    return value;
}

double scaledValue(const Item *item, double scale)
{
    if (!item)
        return 0.0;
    // in real numbers, as value - direction leaves the 32-bit range for a negative direction
    const double value = double(item->value);
    // Example: direction 1024, value 1030, scale 0.1 give -(6 × 0.1) = -0.6.
    if (item->direction() != 0 && item->value >= item->direction())
        return -((value - double(item->direction())) * scale);
    return value * scale;
}

QString scaledValueText(const Item *item, qint32 decimals)
{
    if (!item)
        return QString();
    // With no scale the raw integer is printed. A scale with a decimal point prints fixed
    // decimals, so value 3 with scale "0.5" and 2 decimals gives "1.50"; otherwise "2" with value
    // 7 gives "14".
    if (item->scale().isEmpty())
        return QString::number(item->value);
    const double x = scaledValue(item, item->scale().toDouble());
    if (item->scale().contains(QLatin1Char('.')))
        return QString::asprintf("%.*f", int(decimals), x);
    // truncation toward zero, kept inside the 32-bit range it is printed in
    const double limited = std::fmax(std::fmin(std::trunc(x), 2147483647.0), -2147483648.0);
    return QString::asprintf("%d", std::isnan(limited) ? 0 : qint32(limited));
}

double currentScale(const Item *item, const ModelInfo *model)
{
    if (!item || item->scale().isEmpty())
        return 1.0;
    // Without a unit condition or a model the single scale text is used; otherwise the scale at
    // unitChoice's index.
    if (item->unitCondition().isEmpty() || !model)
        return item->scale().toDouble();
    return item->scales().value(unitChoice(item, model)).toDouble();
}

QString currentUnit(const Item *item, const ModelInfo *model)
{
    if (!item)
        return QString();
    if (item->unitCondition().isEmpty() || !model)
        return item->unit();
    return item->units().value(unitChoice(item, model));
}

namespace {

// The limit a text gives: a number, the value of the item "addrN" names or, where negated
// addresses are read, minus the value of the item "-addrN" names; 0 otherwise.
qint32 limitValue(const QString &t, const ModelInfo *model, bool negatedAddress)
{
    bool ok = false;
    const qint32 number = t.toInt(&ok);
    if (ok)
        return number;
    int n = 0;
    qint32 value = 0;
    if (negatedAddress && t.contains(negAddrText))
        return addressIn(t, negAddrText, &n) && valueAt(model, n, &value)
                   ? qint32(0u - quint32(value))
                   : 0;
    if (t.contains(addrText))
        return addressIn(t, addrText, &n) && valueAt(model, n, &value) ? value : 0;
    return 0;
}

} // namespace

qint32 currentMinimum(const Item *item, const ModelInfo *model)
{
    if (!item || !model)
        return 0;
    return limitValue(limitText(item, model, true), model, true);
}

qint32 currentMaximum(const Item *item, const ModelInfo *model)
{
    if (!item || !model)
        return 0;
    // Negated addresses are not read for the maximum, so a "-addrN" max falls to the "addr"
    // branch, which looks up address -N and yields 0.
    return limitValue(limitText(item, model, false), model, false);
}

} // namespace kes
