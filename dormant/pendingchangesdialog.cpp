/*
 * Turns the dialog's close and key events into hiding, so the same instance survives to be shown
 * again.
 */
#include "dormant/pendingchangesdialog.h"

#include <QCloseEvent>
#include <QKeyEvent>

void PendingChangesDialog::closeEvent(QCloseEvent *event)
{
    hide();
    event->ignore();
    clearMarks();
}

void PendingChangesDialog::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Returning without the base handler keeps QDialog from accepting the dialog through its
        // default button.
        return;
    case Qt::Key_Escape:
        hide();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}
