#pragma once

// Helpers for the option pages whose item tables are tree views: selecting rows, reading a
// row's colour swatch, and answering the colour dialog and the "FULL" warning.

#include "support/modalanswerer.h"

#include <QAbstractItemModel>
#include <QColorDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeView>

#include <memory>

namespace optiontablerig {

inline void select(QTreeView *view, int row)
{
    view->selectionModel()->select(view->model()->index(row, 0),
                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

inline int selectedRow(QTreeView *view)
{
    const QModelIndexList rows = view->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

// the style sheet of the swatch shown in (row, column), empty when there is none
inline QString swatch(QTreeView *view, int row, int column)
{
    auto *label = qobject_cast<QLabel *>(view->indexWidget(view->model()->index(row, column)));
    return label ? label->styleSheet() : QString();
}

// Answers the colour dialog with colour (or cancels it when colour is invalid) and
// remembers the colour the dialog was opened with.
struct ColourAnswer
{
    explicit ColourAnswer(const QColor &answer = QColor())
        : colour(answer)
    {
    }
    ColourAnswer(const ColourAnswer &) = delete;
    ColourAnswer &operator=(const ColourAnswer &) = delete;

    QColor colour;
    QColor offered;
    std::unique_ptr<kestest::ModalAnswerer> answerer{new kestest::ModalAnswerer([this](QWidget *m) {
        auto *dialog = qobject_cast<QColorDialog *>(m);
        if (!dialog)
            return;
        offered = dialog->currentColor();
        if (colour.isValid()) {
            dialog->setCurrentColor(colour);
            dialog->accept();
        } else {
            dialog->reject();
        }
    })};
};

// Answers a message box with its default button and remembers its title, text and icon.
struct WarningAnswer
{
    QString title;
    QString text;
    int icon = -1;
    std::unique_ptr<kestest::ModalAnswerer> answerer{new kestest::ModalAnswerer([this](QWidget *m) {
        auto *box = qobject_cast<QMessageBox *>(m);
        if (!box)
            return;
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        box->defaultButton()->click();
    })};
};

inline const QString fullWarning =
    QStringLiteral("Graph read item is FULL!!!\nThe maximum number of graph read items is "
                   "10.\nRetry after remove items.");

} // namespace optiontablerig
