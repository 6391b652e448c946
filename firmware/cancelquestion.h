#pragma once

class QWidget;

namespace kes {

// Asks "Do you want to cancel the process?" (Yes the default) in a modal warning box over
// parent; true when the user answers Yes.
bool askCancelProcess(QWidget *parent);

} // namespace kes
