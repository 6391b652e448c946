/*
 * Builds the main window's modal message boxes: one style sheet for the font and label margin, a
 * translated window title, informative text only when it is given, and the button that closed the
 * box as the result; the notice is that box with a single OK.
 */
#include "app/mainwindowmessage.h"

#include <QCoreApplication>

namespace kes {

QMessageBox::StandardButton mainWindowBox(QWidget *parent, QMessageBox::Icon icon,
                                          const QString &text, const QString &informative,
                                          QMessageBox::StandardButtons buttons,
                                          QMessageBox::StandardButton defaultButton)
{
    QMessageBox box(parent);
    box.setStyleSheet(
        QStringLiteral("QWidget { font: 14px; } QLabel#qt_msgbox_label { margin-right: 10px; }"));
    box.setWindowTitle(QCoreApplication::translate("MainWindow", "Kestrix Quillon 2.0"));
    box.setIcon(icon);
    box.setText(text);
    if (!informative.isEmpty())
        box.setInformativeText(informative);
    box.setStandardButtons(buttons);
    box.setDefaultButton(defaultButton);
    // exec returns the clicked standard button as an int, which is cast back.
    return QMessageBox::StandardButton(box.exec());
}

void mainWindowNotice(QWidget *parent, QMessageBox::Icon icon, const QString &text)
{
    mainWindowBox(parent, icon, text, QString(), QMessageBox::Ok, QMessageBox::Ok);
}

} // namespace kes
