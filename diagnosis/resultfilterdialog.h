#pragma once

#include <QDialog>

class QListWidget;
class QListWidgetItem;
class QTableWidget;

// Chooses which columns of the result viewer's log table are shown: one checkable entry per
// column under a "Select All" entry. Only OK changes the table.
class ResultFilterDialog : public QDialog
{
    Q_OBJECT

public:
    explicit ResultFilterDialog(QTableWidget *table, QWidget *parent = nullptr);

    QListWidget *list() const { return m_list; }

private slots:
    void on_okButton_clicked();
    void on_cancelButton_clicked();
    void onItemClicked(QListWidgetItem *item);
    void onItemChanged(QListWidgetItem *item);

private:
    void updateSelectAll();
    void sync(QListWidgetItem *changed);
    // true when this report of an enabled entry is the first of its pair (see m_handled)
    bool takeReport(QListWidgetItem *item);

    QListWidget *m_list;
    QTableWidget *m_table; // not owned
    // A click on an entry's text toggles it, which the list then reports as a change; a click
    // on its check box is reported as a change, then as a click. Whichever comes first acts
    // and sets this, so the other is passed over.
    bool m_handled = false;
};
