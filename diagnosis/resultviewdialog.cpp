#include "diagnosis/resultviewdialog.h"

ResultViewDialog::ResultViewDialog(kes::Options *options, QWidget *parent)
    : QDialog(parent)
    , m_options(options)
{
}
