#pragma once

#include "devmodel/options.h"

#include <QDialog>

// Viewer of self-diagnosis result files, reached only from the hidden Labs menu.
class ResultViewDialog : public QDialog
{
    Q_OBJECT

public:
    explicit ResultViewDialog(kes::Options *options, QWidget *parent = nullptr);

private:
    kes::Options *m_options;
};
