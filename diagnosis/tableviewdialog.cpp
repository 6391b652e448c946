#include "diagnosis/tableviewdialog.h"

TableViewDialog::TableViewDialog(kes::Options *options, QWidget *parent)
    : QDialog(parent)
    , m_options(options)
{
}
