/*
 * Turns the values the owner stored in the model's items into the status panel's texts. Each row,
 * the dial and the error button look up their items by name on every call, so the results always
 * follow the latest stored values. The fourth-column mode set by nextColumn() applies from the
 * next rows() call.
 */
#include "dormant/easyreadings.h"

#include "devmodel/itemvalue.h"
#include "devmodel/modelinfo.h"
#include "devmodel/modelregistry.h"

namespace {

// the item each status row shows; the velocity row also takes a "Present Speed"
const char *const rowItems[EasyReadings::RowCount] = {
    "Present Position", "Present Velocity",    "Present Current",      "Present PWM",
    "Present Load",     "Present Temperature", "Present Input Voltage"};

// A Scale text worth multiplying by: "1" and none show the plain number.
bool hasScale(const kes::Item *item)
{
    // A Scale that is empty or exactly "1" counts as no scale, so limits print as plain integers
    // instead of one-decimal products.
    return !item->scale().isEmpty() && item->scale() != QLatin1String("1");
}

QString decimalText(const kes::Item *item, const kes::ModelInfo *model)
{
    // Four-byte unsigned items are widened through quint32, so a stored -1 prints as 4294967295.
    // Everything else prints as a signed int, right-aligned in eight characters.
    if (item->length == 4 && !kes::isSigned(item, model))
        return QString::asprintf("%8lld", static_cast<long long>(quint32(item->value)));
    return QString::asprintf("%8d", item->value);
}

QString hexText(const kes::Item *item)
{
    // Two digits per byte, with the length clamped to 1..4. A 2-byte item holding -1 becomes the
    // 64-bit all-ones pattern, right(4) cuts it to "FFFF", and it shows as "0xFFFF" right-aligned
    // in ten characters.
    const int digits = 2 * qBound(1, int(item->length), 4);
    const QString hex = QStringLiteral("%1")
                            .arg(quint64(qint64(item->value)), digits, 16, QLatin1Char('0'))
                            .right(digits)
                            .toUpper();
    return QStringLiteral("%1").arg(QStringLiteral("0x") + hex, 10);
}

} // namespace

void EasyReadings::nextColumn()
{
    m_column = Column((int(m_column) + 1) % 3);
}

const kes::Item *EasyReadings::modelItem(const QString &name) const
{
    return m_model ? m_model->itemsByName.value(name, nullptr) : nullptr;
}

bool EasyReadings::hasRow(int row) const
{
    bool present = modelItem(QLatin1String(rowItems[row]));
    if (row == Velocity)
        present = present || modelItem(QStringLiteral("Present Speed"));
    return present;
}

QVector<EasyReadings::RowText> EasyReadings::rows() const
{
    QVector<RowText> texts;
    if (!m_model)
        return texts;
    // Load is written before Pwm here, although the enum lists Pwm first; each text's row field,
    // not its place in the vector, says which row it belongs to.
    static const int order[] = {Position, Velocity, Current, Load, Pwm, Temperature, Voltage};
    for (int r : order) {
        if (const kes::Item *item = modelItem(QLatin1String(rowItems[r])))
            texts.append(rowText(r, item));
        if (r != Velocity)
            continue;
        // This comes after Present Velocity, so a model with both items gets two texts for the
        // velocity row, and the speed text, written last, is the one left showing.
        if (const kes::Item *speed = modelItem(QStringLiteral("Present Speed"))) {
            texts.append(rowText(r, speed));
            texts.last().speed = true;
        }
    }
    return texts;
}

EasyReadings::RowText EasyReadings::rowText(int row, const kes::Item *item) const
{
    RowText t;
    t.row = row;
    t.value = kes::scaledValueText(item, 1);
    if (!item->unit().isEmpty())
        t.unit = QStringLiteral("[%1]").arg(item->unit());
    // Decimal and Hex apply to every row, the position row included. Only in Limits mode does the
    // row decide, and the position row then leaves its fourth text empty.
    if (m_column == Column::Decimal) {
        t.fourthAlignment = Qt::AlignRight | Qt::AlignVCenter;
        t.fourth = decimalText(item, m_model);
    } else if (m_column == Column::Hex) {
        t.fourthAlignment = Qt::AlignRight | Qt::AlignVCenter;
        t.fourth = hexText(item);
    } else if (row == Voltage) {
        t.fourth = voltageRange(item);
    } else if (row != Position) {
        const qint32 maximum = kes::currentMaximum(item, m_model);
        t.fourth =
            QStringLiteral("max ") +
            (hasScale(item) ? QString::asprintf("%.1f", maximum * kes::currentScale(item, m_model))
                            : QString::number(maximum));
    }
    return t;
}

QString EasyReadings::voltageRange(const kes::Item *item) const
{
    const qint32 minimum = kes::currentMinimum(item, m_model);
    const qint32 maximum = kes::currentMaximum(item, m_model);
    if (hasScale(item)) {
        const double scale = kes::currentScale(item, m_model);
        return QString::asprintf("%.1f", minimum * scale) + QStringLiteral(" ~ ") +
               QString::asprintf("%.1f", maximum * scale);
    }
    return QString::number(minimum) + QStringLiteral(" ~ ") + QString::number(maximum);
}

EasyReadings::DialValues EasyReadings::dial() const
{
    DialValues d;
    // The position-limit names are tried first and the angle-limit names second; a model with
    // neither leaves both limits unset, so the dial keeps its range.
    const kes::Item *lower = modelItem(QStringLiteral("Min Position Limit"));
    if (!lower)
        lower = modelItem(QStringLiteral("CW Angle Limit"));
    const kes::Item *upper = modelItem(QStringLiteral("Max Position Limit"));
    if (!upper)
        upper = modelItem(QStringLiteral("CCW Angle Limit"));
    if (lower)
        d.minLimit = lower->value;
    if (upper)
        d.maxLimit = upper->value;
    if (const kes::Item *present = modelItem(QStringLiteral("Present Position")))
        d.present = present->value;
    if (const kes::Item *mode = modelItem(QStringLiteral("Operating Mode")))
        d.unlimited = mode->value == 4;
    if (const kes::Item *goal = modelItem(QStringLiteral("Goal Position")))
        d.goal = goal->value;
    return d;
}

EasyReadings::ErrorCode EasyReadings::errorCode(const kes::Item *item) const
{
    ErrorCode e;
    // Only the low 16 bits count. A 1-byte item holding 0x0A gives "0A" with set true; a zero code
    // still gives a text but leaves set false.
    const quint16 code = quint16(item->value & 0xFFFF);
    const int digits = 2 * qBound(1, int(item->length), 4);
    e.text = QStringLiteral("%1").arg(code, digits, 16, QLatin1Char('0')).toUpper();
    e.set = code != 0;
    if (!m_model)
        return e;
    for (const kes::ErrorCode &entry : m_model->errorCodes) {
        // The match is on the exact text, so an entry matches only if its code is written
        // upper-case and zero-padded to the same width.
        if (entry.code == e.text) {
            e.text = entry.code;
            e.toolTip = entry.name;
            break;
        }
    }
    return e;
}
