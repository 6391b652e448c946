#pragma once

#include "devmodel/options.h"

#include <QDialog>

#include <memory>

namespace Ui {
class OptionsDialog;
}
class QListWidgetItem;

// The options dialog: the pages Scan, Control, Graph, Shortcuts and Logging over the dialog's
// own copy of the options. Each page edits its part of the copy in place; the caller's record
// is never touched, and after an accepted run the caller takes the whole copy. The dialog
// itself checks nothing.
class OptionsDialog : public QDialog
{
    Q_OBJECT

public:
    // page numbers, as the settings store keeps the page shown last
    enum Page { Scan = 0, Control = 1, Graph = 2, Shortcuts = 5, Logging = 7 };

    OptionsDialog(const kes::Options &options, int page, QWidget *parent = nullptr);
    ~OptionsDialog() override;

    // the edited copy
    const kes::Options &options() const { return m_options; }
    kes::Options &options() { return m_options; }

    // the page shown now (0, 1, 2, 5 or 7); any other number shows the Scan page
    int page() const { return m_page; }
    void setPage(int page);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private slots:
    void on_okButton_clicked();
    void on_cancelButton_clicked();
    void on_listWidget_currentItemChanged(QListWidgetItem *current, QListWidgetItem *previous);

private:
    struct Entry
    {
        int number;
        QWidget *page;
        QListWidgetItem *item;
    };

    void addPage(int number, const QString &text, const QString &icon, QWidget *page);

    std::unique_ptr<Ui::OptionsDialog> ui;
    kes::Options m_options;
    QVector<Entry> m_entries;
    int m_page = Scan;
};
