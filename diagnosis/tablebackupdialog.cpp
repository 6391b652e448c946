#include "diagnosis/tablebackupdialog.h"

TableBackupDialog::TableBackupDialog(kes::Options *options, const kes::ModelRegistry *registry,
                                     QWidget *parent)
    : QDialog(parent)
    , m_options(*options)
    , m_registry(registry)
{
}
