/*
 * Reads the small rule texts of a device model. Comma-separated "addrN==V" conditions pick the
 * operating mode, and "addrN=V" Set texts list a mode's writes, each looking items up by address.
 * It also maps a mode name to the item a joypad drives and scales a joypad position to that item's
 * value.
 */
#include "control/panelrules.h"

#include "devmodel/constants.h"
#include "devmodel/itemnames.h"
#include "devmodel/itemvalue.h"

#include <QStringList>

#include <cmath>

namespace kes {

namespace {

// "addr11" -> 11; -1 when the rest is not a decimal number.
int termAddress(QString text)
{
    bool ok = false;
    // Every "addr" is removed and the rest is trimmed, so " addr 11 " gives 11 and "addrX" gives
    // -1.
    const int address = text.remove(QStringLiteral("addr")).trimmed().toInt(&ok);
    return ok ? address : -1;
}

bool termHolds(const ModelInfo &model, const QString &term)
{
    const QStringList parts = term.split(QStringLiteral("=="));
    // A malformed term, or one naming no item, counts as holding; only a well-formed term on an
    // existing item can reject a mode.
    if (parts.size() != 2)
        return true;
    const Item *item = model.itemsByAddress.value(termAddress(parts[0]));
    if (!item)
        return true;
    bool ok = false;
    const int value = parts[1].trimmed().toInt(&ok);
    return ok && item->value == value;
}

} // namespace

QString matchingMode(const ModelInfo &model)
{
    QString found;
    for (const ModelMode &mode : model.modes) {
        bool holds = true;
        if (!mode.condition.isEmpty())
            for (const QString &term : mode.condition.split(QLatin1Char(',')))
                holds = holds && termHolds(model, term);
        // Later matches overwrite earlier ones, and a mode with an empty condition always matches.
        if (holds)
            found = mode.name;
    }
    return found;
}

QString joypadItemName(const QString &modeName)
{
    if (modeName == QLatin1String("Current"))
        return itemGoalCurrent;
    if (modeName == QLatin1String("Velocity"))
        return itemGoalVelocity;
    if (modeName == QLatin1String("PWM"))
        return itemGoalPwm;
    if (modeName == QLatin1String("Wheel"))
        return itemMovingSpeed;
    return QString();
}

qint32 joypadValue(const Item &item, const ModelInfo &model, double x)
{
    double value = 0.0;
    if (item.name == itemMovingSpeed) {
        const double d = item.direction();
        // Example: direction 1024 and x 0.5 give 1023 x 0.5 + 1024 = 1535.5, written 1535; x -0.5
        // gives 511.5, written 511.
        value = x > 0 ? (d - 1) * x + d : (d - 1) * -x;
    } else if (x > 0) {
        // Pushing right gives the negated maximum scaled by x; pushing left gives the negated
        // minimum scaled by |x|; x 0 gives 0.
        value = -(double(currentMaximum(&item, &model)) * x);
    } else if (x < 0) {
        value = -(double(currentMinimum(&item, &model)) * -x);
    }
    // Truncation goes toward zero for both signs.
    return qint32(std::trunc(value));
}

QVector<QPair<int, int>> modeWrites(const ModelInfo &model, const QString &setText)
{
    QVector<QPair<int, int>> writes;
    for (const QString &term : setText.split(QLatin1Char(','))) {
        const QStringList parts = term.split(QLatin1Char('='));
        // Splitting on '=' makes a "==" term three parts, so it is skipped here.
        if (parts.size() != 2)
            continue;
        const int address = termAddress(parts[0]);
        bool ok = false;
        const int value = parts[1].trimmed().toInt(&ok);
        if (!ok || !model.itemsByAddress.contains(address))
            continue;
        writes.append({address, value});
    }
    return writes;
}

} // namespace kes
