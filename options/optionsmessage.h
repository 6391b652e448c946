#pragma once

class QString;
class QWidget;

namespace kes {

// The option pages' warning: a modal box over the page in the program's message style, with
// one OK button.
void showOptionsWarning(QWidget *parent, const QString &text);

} // namespace kes
