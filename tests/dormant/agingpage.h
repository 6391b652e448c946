#pragma once

// Helpers of the aging sequence editor tests: finding the form's controls, giving the step
// table the keyboard focus, and answering the file dialogs.

#include "support/modalanswerer.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QItemSelectionModel>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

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

// Answers the next file dialog with fileName (empty: cancel), remembering its proposal; a
// message box is closed with its text remembered.
inline std::unique_ptr<kestest::ModalAnswerer> answerFileDialog(const QString &fileName,
                                                                FileDialogSeen *seen)
{
    return std::make_unique<kestest::ModalAnswerer>([fileName, seen](QWidget *modal) {
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            seen->warning = box->text();
            box->accept();
            return;
        }
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        if (!dialog) {
            modal->close();
            return;
        }
        seen->title = dialog->windowTitle();
        seen->directory = dialog->directory().absolutePath();
        seen->file = dialog->selectedFiles().value(0);
        seen->filters = dialog->nameFilters();
        if (fileName.isEmpty()) {
            dialog->reject();
            return;
        }
        dialog->selectFile(fileName);
        static_cast<QDialog *>(dialog)->accept();
    });
}

} // namespace agingtest
