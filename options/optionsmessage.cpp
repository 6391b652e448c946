/*
 * Shows a modal warning with one default OK button. It is titled with the program name from the
 * MainWindow translation context and styled with 14-pixel text and a right margin on the message
 * label.
 */
#include "options/optionsmessage.h"

#include <QCoreApplication>
#include <QMessageBox>

namespace kes {

void showOptionsWarning(QWidget *parent, const QString &text)
{
    QMessageBox box(QMessageBox::Warning,
                    QCoreApplication::translate("MainWindow", "Kestrix Quillon 2.0"), text,
                    QMessageBox::Ok, parent);
    box.setStyleSheet(
        QStringLiteral("QWidget { font: 14px; } QLabel#qt_msgbox_label { margin-right: 10px; }"));
    box.setDefaultButton(QMessageBox::Ok);
    box.exec();
}

} // namespace kes
