#pragma once

#include "devmodel/modelinfo.h"
#include "devmodel/options.h"
#include "firmware/kesfirmware.h"

#include <QDialog>

// The firmware recovery assistant, or the update assistant once setDeviceInfo was called.
class FirmwareDialog : public QDialog
{
    Q_OBJECT

public:
    FirmwareDialog(const kes::ModelRegistry *registry, kes::Options *options, bool restore,
                   int firmwareVersion, QWidget *parent = nullptr);

    void setDeviceInfo(const KesFirmware::UpdateParam &param);
    bool isUpdate() const { return m_update; }

    // read by the main window after exec
    bool restoreChecked() const { return m_restore; }
    bool succeeded() const { return m_succeeded; }

private:
    const kes::ModelRegistry *m_registry;
    kes::Options *m_options;
    bool m_restore;
    int m_firmwareVersion;
    bool m_update = false;
    bool m_succeeded = false;
    KesFirmware::UpdateParam m_param;
};
