#pragma once

#include "connection/deviceoperations.h"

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

// A question or notice of the main window: a modal box over `parent` with the main window's
// title and style sheet. The texts come translated; returns the button that closed it.
QMessageBox::StandardButton mainWindowBox(QWidget *parent, QMessageBox::Icon icon,
                                          const QString &text, const QString &informative,
                                          QMessageBox::StandardButtons buttons,
                                          QMessageBox::StandardButton defaultButton);

// The same box with one OK button and no informative text.
void mainWindowNotice(QWidget *parent, QMessageBox::Icon icon, const QString &text);

// The offer of a newer program version from the update list; true for "Install Now".
bool askToInstallUpdate(QWidget *parent, const QString &version);
// The maintenance tool that installs updates could not be started.
void reportUpdaterNotStarted(QWidget *parent, const QString &program);

// A question of the device operations (true unless answered No) and their notices.
bool askForOperation(QWidget *parent, DeviceOperations::Notice kind, const QString &text,
                     const QString &detail);
void operationNotice(QWidget *parent, DeviceOperations::Notice kind, const QString &text);

// config.xml could not be read (the unreadable file kept as `kept`, or not kept when empty),
// or could not be written.
void reportOptionsUnreadable(QWidget *parent, const QString &path, const QString &kept);
void reportOptionsNotSaved(QWidget *parent, const QString &path);

} // namespace kes
