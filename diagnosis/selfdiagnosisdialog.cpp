#include "diagnosis/selfdiagnosisdialog.h"

SelfDiagnosisDialog::SelfDiagnosisDialog(QWidget *parent)
    : QDialog(parent)
{
}

void SelfDiagnosisDialog::setDevice(kes::DeviceInfo *device, kes::ModelInfo *model,
                                    const QString &protocolVersion)
{
    m_device = device;
    m_model = model;
    m_protocolVersion = protocolVersion;
}
