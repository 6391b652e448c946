#pragma once

#include <QStringList>

namespace kes {

// The serial ports a port list offers, from the names the system lists: only names that hold a
// decimal digit, ascending by the number that the name's text from its first digit to its end
// reads as (0 when that text is not a plain number), so COM2 comes before COM10. Ports with
// equal numbers keep the system's order.
QStringList digitSortedPorts(const QStringList &names);

} // namespace kes
