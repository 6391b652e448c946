#pragma once

#include "devmodel/modelinfo.h"
#include "devmodel/options.h"

#include <QDialog>

class QListWidget;
class QStackedWidget;

// The options dialog: pages Scan, Control, Graph, Shortcuts and Logging over the dialog's own
// copy of the options. The caller's record is never touched; after an accepted run the caller
// takes the edited copy.
class OptionsDialog : public QDialog
{
    Q_OBJECT

public:
    // page numbers
    enum Page { Scan = 0, Control = 1, Graph = 2, Shortcuts = 5, Logging = 7 };

    OptionsDialog(const kes::Options &options, const kes::ModelRegistry &registry, int page,
                  QWidget *parent = nullptr);
    ~OptionsDialog() override;

    const kes::Options &options() const { return m_options; }
    kes::Options &options() { return m_options; }
    // the page shown now (0, 1, 2, 5 or 7)
    int page() const { return m_page; }
    void setPage(int page);

private:
    kes::Options m_options;
    const kes::ModelRegistry &m_registry;
    int m_page = Scan;
    QListWidget *m_pageList = nullptr;
    QStackedWidget *m_pages = nullptr;
};
