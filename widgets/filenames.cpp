/*
 * Sends every file-name question through ask. ask calls the installed asker when one is set;
 * otherwise it opens the open or save dialog with the question's caption, start and filter. The
 * asker is a function-local static, so it exists from the first call.
 */
#include "widgets/filenames.h"

#include <QFileDialog>

#include <utility>

namespace kes {

namespace {

FileNameAsker &asker()
{
    static FileNameAsker current;
    return current;
}

QString ask(const FileNameQuestion &question)
{
    if (asker())
        return asker()(question);
    if (question.kind == FileNameQuestion::Save)
        return QFileDialog::getSaveFileName(question.parent, question.caption, question.start,
                                            question.filter);
    return QFileDialog::getOpenFileName(question.parent, question.caption, question.start,
                                        question.filter);
}

} // namespace

QString askOpenFileName(QWidget *parent, const QString &caption, const QString &start,
                        const QString &filter)
{
    return ask({FileNameQuestion::Open, parent, caption, start, filter});
}

QString askSaveFileName(QWidget *parent, const QString &caption, const QString &start,
                        const QString &filter)
{
    return ask({FileNameQuestion::Save, parent, caption, start, filter});
}

FileNameAsker setFileNameAsker(FileNameAsker replacement)
{
    // std::exchange hands back the previous asker, which a test can pass in again to restore it.
    return std::exchange(asker(), std::move(replacement));
}

} // namespace kes
