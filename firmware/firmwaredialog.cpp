#include "firmware/firmwaredialog.h"

FirmwareDialog::FirmwareDialog(const kes::ModelRegistry *registry, kes::Options *options,
                               bool restore, int firmwareVersion, QWidget *parent)
    : QDialog(parent)
    , m_registry(registry)
    , m_options(options)
    , m_restore(restore)
    , m_firmwareVersion(firmwareVersion)
{
}

void FirmwareDialog::setDeviceInfo(const KesFirmware::UpdateParam &param)
{
    m_param = param;
    m_update = true;
}
