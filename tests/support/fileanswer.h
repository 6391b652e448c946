#pragma once

#include "support/modalanswerer.h"

#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QString>

namespace kestest {

// Answers the file dialogs with a path (or cancels them when it is empty) and remembers what
// the last one showed; a message box is noted and closed.
struct FileAnswer
{
    explicit FileAnswer(const QString &choice)
        : answerer([this, choice](QWidget *modal) {
            if (auto *dialog = qobject_cast<QFileDialog *>(modal)) {
                ++dialogs;
                title = dialog->windowTitle();
                proposed = dialog->selectedFiles().value(0);
                folder = dialog->directory().absolutePath();
                if (choice.isEmpty()) {
                    dialog->reject();
                    return;
                }
                dialog->selectFile(choice);
                static_cast<QDialog *>(dialog)->done(QDialog::Accepted);
            } else if (auto *box = qobject_cast<QMessageBox *>(modal)) {
                warning = box->text();
                box->accept();
            }
        })
    {
    }

    QString title;
    QString proposed;
    QString folder;
    QString warning;
    int dialogs = 0;
    ModalAnswerer answerer;
};

} // namespace kestest
