#pragma once

#include <QMessageBox>
#include <QPixmap>
#include <QString>

// Message boxes in the main window's style: modal, the shared style sheet, the translated
// title "Kestrix Quillon 2.0" unless another is given.
namespace kes {

extern const QString messageBoxStyle;

// The maker's picture as the icon of the product boxes (80 x 80).
QPixmap productPicture();

// Runs a box and returns the button that closed it.
int runMessageBox(QWidget *parent, QMessageBox::Icon icon, const QString &text,
                  QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                  QMessageBox::StandardButton defaultButton = QMessageBox::Ok);

// The same box with the product picture as its icon.
int runProductBox(QWidget *parent, const QString &title, const QString &text);

} // namespace kes
