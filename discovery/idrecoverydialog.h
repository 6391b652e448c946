#pragma once

#include "devmodel/modelinfo.h"

#include <QDialog>

// The ID-recovery assistant: gives devices that share one ID unique IDs again. It opens the
// serial ports itself with the given line settings.
class IdRecoveryDialog : public QDialog
{
    Q_OBJECT

public:
    IdRecoveryDialog(const kes::ModelRegistry *registry, int dataBits, int parity, int stopBits,
                     int flowControl, QWidget *parent = nullptr);

private:
    const kes::ModelRegistry *m_registry;
    int m_dataBits;
    int m_parity;
    int m_stopBits;
    int m_flowControl;
};
