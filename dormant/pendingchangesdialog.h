#pragma once

#include <QDialog>

// A dialog of marked, not yet written item changes that its owner shows again and again: Return
// and Enter never close it (they end a typed value), Escape hides it with the marks kept, and
// closing it hides it and drops the marks.
class PendingChangesDialog : public QDialog
{
    Q_OBJECT

protected:
    using QDialog::QDialog;

    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    // drops the marks of pending changes
    virtual void clearMarks() = 0;
};
