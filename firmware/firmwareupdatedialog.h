#pragma once

#include <QDialog>
#include <QList>

namespace kes {
struct DeviceInfo;
}

// Updates every found device at once.
class FirmwareUpdateDialog : public QDialog
{
    Q_OBJECT

public:
    FirmwareUpdateDialog(QList<kes::DeviceInfo *> *devices, bool restore,
                         QWidget *parent = nullptr);

    bool restoreChecked() const { return m_restore; }

signals:
    void updateDevice(kes::DeviceInfo *device_info);

private:
    QList<kes::DeviceInfo *> *m_devices;
    bool m_restore;
};
