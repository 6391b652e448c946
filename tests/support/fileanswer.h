#pragma once

#include "support/modalanswerer.h"
#include "widgets/filenames.h"

#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <functional>

namespace kestest {

// Answers the program's file-name questions in place of the file dialogs, with a path (or as a
// cancel when it is empty), and remembers what the last one proposed. No dialog opens, so
// nothing races it. The dialogs come back when it is destroyed.
struct FileNameAnswer
{
    using Choose = std::function<QString(const kes::FileNameQuestion &question)>;

    explicit FileNameAnswer(const QString &choice)
        : FileNameAnswer(Choose([choice](const kes::FileNameQuestion &) { return choice; }))
    {
    }
    explicit FileNameAnswer(Choose choose)
    {
        previous = kes::setFileNameAsker([this, choose](const kes::FileNameQuestion &question) {
            ++dialogs;
            kind = question.kind;
            title = question.caption;
            filters = question.filter.split(QStringLiteral(";;"), Qt::SkipEmptyParts);
            // where a file dialog would start: the folder itself, or the proposed file in its
            // folder (a relative name in the working folder)
            const QFileInfo start(QDir::current(), question.start);
            if (question.start.isEmpty() || start.isDir()) {
                folder = start.absoluteFilePath();
                proposed = QString();
            } else {
                folder = start.absolutePath();
                proposed = start.absoluteFilePath();
            }
            return choose(question);
        });
    }
    ~FileNameAnswer() { kes::setFileNameAsker(previous); }
    FileNameAnswer(const FileNameAnswer &) = delete;
    FileNameAnswer &operator=(const FileNameAnswer &) = delete;

    kes::FileNameQuestion::Kind kind = kes::FileNameQuestion::Open;
    QString title;
    QString proposed; // the file the question proposed, absolute; empty when it named a folder
    QString folder;   // the folder it started in, absolute
    QStringList filters;
    int dialogs = 0; // questions asked
    kes::FileNameAsker previous;
};

// The same, and a message box met meanwhile is noted and closed.
struct FileAnswer : FileNameAnswer
{
    explicit FileAnswer(const QString &choice)
        : FileNameAnswer(choice)
    {
    }
    explicit FileAnswer(Choose choose)
        : FileNameAnswer(std::move(choose))
    {
    }

    QString warning;
    ModalAnswerer answerer{[this](QWidget *modal) {
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            warning = box->text();
            box->accept();
        }
    }};
};

} // namespace kestest
