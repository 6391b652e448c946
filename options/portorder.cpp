/*
 * Keeps the port names that contain a digit and stable-sorts them by the number their text reads
 * as from the first digit onward.
 */
#include "options/portorder.h"

#include <QVector>

#include <algorithm>

namespace kes {

namespace {

// Only the characters 0 to 9 count, and the result is -1 when the name has none.
int firstDigit(const QString &name)
{
    for (int i = 0; i < name.size(); ++i)
        if (name.at(i) >= QLatin1Char('0') && name.at(i) <= QLatin1Char('9'))
            return i;
    return -1;
}

} // namespace

QStringList digitSortedPorts(const QStringList &names)
{
    struct Port
    {
        int number;
        QString name;
    };
    QVector<Port> ports;
    for (const QString &name : names) {
        const int digit = firstDigit(name);
        if (digit < 0)
            continue;
        bool plain = false;
        // "COM10" gives 10. "tty1a" fails toInt, so plain is false and it sorts as 0, alongside
        // names such as "ttyS0".
        const int number = name.mid(digit).toInt(&plain);
        ports.append({plain ? number : 0, name});
    }
    std::stable_sort(ports.begin(), ports.end(),
                     [](const Port &a, const Port &b) { return a.number < b.number; });
    QStringList sorted;
    for (const Port &port : qAsConst(ports))
        sorted.append(port.name);
    return sorted;
}

} // namespace kes
