#pragma once

#include <QMessageBox>
#include <QString>

class QWidget;

namespace kes {

// A question or notice of the main window: a modal box over `parent` with the main window's
// title and style sheet. The texts come translated; returns the button that closed it.
QMessageBox::StandardButton mainWindowBox(QWidget *parent, QMessageBox::Icon icon,
                                          const QString &text, const QString &informative,
                                          QMessageBox::StandardButtons buttons,
                                          QMessageBox::StandardButton defaultButton);

// The same box with one OK button and no informative text.
void mainWindowNotice(QWidget *parent, QMessageBox::Icon icon, const QString &text);

} // namespace kes
