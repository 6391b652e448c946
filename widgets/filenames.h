#pragma once

#include <QString>

#include <functional>

class QWidget;

// Asking the user for a file name, through one replaceable function so that tests can give
// the answer instead of racing a file dialog.
namespace kes {

struct FileNameQuestion
{
    enum Kind { Open, Save };
    Kind kind = Open;
    QWidget *parent = nullptr;
    QString caption;
    // where the dialog starts: a folder, or a proposed file path (relative to the working
    // folder when not absolute)
    QString start;
    QString filter;
};

// The chosen path; empty when the user cancels.
QString askOpenFileName(QWidget *parent, const QString &caption, const QString &start,
                        const QString &filter);
QString askSaveFileName(QWidget *parent, const QString &caption, const QString &start,
                        const QString &filter);

// Replaces the file dialogs with the given function; an empty function restores them. Returns
// the asker that was in place. Set it from the user-interface thread.
using FileNameAsker = std::function<QString(const FileNameQuestion &question)>;
FileNameAsker setFileNameAsker(FileNameAsker asker);

} // namespace kes
