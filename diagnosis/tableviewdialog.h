#pragma once

#include "devmodel/options.h"

#include <QDialog>

// Viewer of control-table files (.ctd), reached only from the hidden Labs menu.
class TableViewDialog : public QDialog
{
    Q_OBJECT

public:
    explicit TableViewDialog(kes::Options *options, QWidget *parent = nullptr);

private:
    kes::Options *m_options;
};
