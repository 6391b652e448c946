/*
 * Shows a modal Yes/No warning with its own font style sheet and Yes as the default button, so
 * Enter answers Yes; any other outcome, such as No, gives false.
 */
#include "firmware/cancelquestion.h"

#include <QCoreApplication>
#include <QMessageBox>

namespace kes {

bool askCancelProcess(QWidget *parent)
{
    QMessageBox box(
        QMessageBox::Warning, QCoreApplication::translate("MainWindow", "Kestrix Quillon 2.0"),
        QCoreApplication::translate("CalibrationDialog", "Do you want to cancel the process?"),
        QMessageBox::Yes | QMessageBox::No, parent);
    box.setStyleSheet(
        QStringLiteral("QWidget { font: 14px; } QLabel#qt_msgbox_label { margin-right: 10px; }"));
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes;
}

} // namespace kes
