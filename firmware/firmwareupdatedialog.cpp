#include "firmware/firmwareupdatedialog.h"

FirmwareUpdateDialog::FirmwareUpdateDialog(QList<kes::DeviceInfo *> *devices, bool restore,
                                           QWidget *parent)
    : QDialog(parent)
    , m_devices(devices)
    , m_restore(restore)
{
}
