#include "discovery/idrecoverydialog.h"

IdRecoveryDialog::IdRecoveryDialog(const kes::ModelRegistry *registry, int dataBits, int parity,
                                   int stopBits, int flowControl, QWidget *parent)
    : QDialog(parent)
    , m_registry(registry)
    , m_dataBits(dataBits)
    , m_parity(parity)
    , m_stopBits(stopBits)
    , m_flowControl(flowControl)
{
}
