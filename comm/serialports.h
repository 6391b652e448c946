#pragma once

#include <QStringList>

#include <functional>

namespace kes {

// The names of the serial ports the system offers, as the port selectors and the first-run
// defaults list them. Every place that asks the system for its ports goes through here, so a
// test can put pseudo-terminals in the list (the system's own list leaves them out).
QStringList availableSerialPorts();

// Replaces where availableSerialPorts() takes its list from; an empty function restores the
// system's list. Returns the lister that was in place. Set it before the ports are listed, from
// the user-interface thread.
// The port selectors' order: names without a decimal digit are left out, the rest sorted by
// the number that starts at the first digit ("COM3" before "COM10"; a text from there that is
// not a number counts as 0).
QStringList numberedPorts(const QStringList &names);

using SerialPortLister = std::function<QStringList()>;
SerialPortLister setSerialPortLister(SerialPortLister lister);

} // namespace kes
