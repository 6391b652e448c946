#pragma once

// Helpers of the aging sequence editor tests: finding the form's controls, giving the step
// table the keyboard focus, and answering the file questions.

#include "support/fileanswer.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDir>
#include <QItemSelectionModel>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include <memory>

namespace agingtest {

template <typename T> T *child(QWidget *page, const char *name)
{
    T *widget = page->findChild<T *>(QString::fromLatin1(name));
    if (!widget)
        qFatal("no control %s", name);
    return widget;
}

inline void click(QWidget *page, const char *name)
{
    child<QPushButton>(page, name)->click();
}

inline QTableView *table(QWidget *page, const char *name = "tableView")
{
    return child<QTableView>(page, name);
}

// the display texts of a table, row by row
inline QVector<QStringList> texts(QTableView *view)
{
    QVector<QStringList> rows;
    const QAbstractItemModel *model = view->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < model->columnCount(); ++column)
            cells << model->index(row, column).data().toString();
        rows << cells;
    }
    return rows;
}

inline QStringList titles(QTableView *view)
{
    QStringList list;
    for (int column = 0; column < view->model()->columnCount(); ++column)
        list << view->model()->headerData(column, Qt::Horizontal).toString();
    return list;
}

// selects the block of cells from (top, left) to (bottom, right)
inline void selectBlock(QTableView *view, int top, int left, int bottom, int right)
{
    const QAbstractItemModel *model = view->model();
    view->selectionModel()->select(
        QItemSelection(model->index(top, left), model->index(bottom, right)),
        QItemSelectionModel::ClearAndSelect);
}

inline void setCell(QTableView *view, int row, int column, const QString &text)
{
    view->model()->setData(view->model()->index(row, column), text);
}

// Shows the page and gives the keyboard focus to one of its tables.
inline bool focusTable(QWidget *page, QTableView *view)
{
    page->show();
    QApplication::setActiveWindow(page);
    if (!QTest::qWaitForWindowActive(page))
        return false;
    view->setFocus();
    return view->hasFocus();
}

// What a file dialog proposed, and how it was answered.
struct FileDialogSeen
{
    QString title;
    QString directory;
    QString file;
    QStringList filters;
    QString warning; // text of a warning box met afterwards
};

// Answers the next file question with fileName (empty: cancel), remembering its proposal; a
// message box is closed with its text remembered. What was seen is filled in when the answer
// is dropped.
class FileDialogAnswer
{
public:
    FileDialogAnswer(const QString &fileName, FileDialogSeen *seen)
        : m_seen(seen)
        , m_answer(fileName)
    {
    }
    ~FileDialogAnswer()
    {
        if (m_answer.dialogs > 0) {
            m_seen->title = m_answer.title;
            m_seen->directory = m_answer.folder;
            m_seen->file = m_answer.proposed;
            m_seen->filters = m_answer.filters;
        }
        if (!m_answer.warning.isEmpty())
            m_seen->warning = m_answer.warning;
    }
    FileDialogAnswer(const FileDialogAnswer &) = delete;
    FileDialogAnswer &operator=(const FileDialogAnswer &) = delete;

private:
    FileDialogSeen *m_seen;
    kestest::FileAnswer m_answer;
};

inline std::unique_ptr<FileDialogAnswer> answerFileDialog(const QString &fileName,
                                                          FileDialogSeen *seen)
{
    return std::make_unique<FileDialogAnswer>(fileName, seen);
}

} // namespace agingtest
