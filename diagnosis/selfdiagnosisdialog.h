#pragma once

#include "devmodel/modelinfo.h"

#include <QDialog>

namespace kes {
struct DeviceInfo;
}

// The self-diagnosis assistant of one device; it saves its results to files in a folder the
// main window sets before exec and reads back after it.
class SelfDiagnosisDialog : public QDialog
{
    Q_OBJECT

public:
    explicit SelfDiagnosisDialog(QWidget *parent = nullptr);

    void setDevice(kes::DeviceInfo *device, kes::ModelInfo *model, const QString &protocolVersion);

    QString lastDir() const { return m_lastDir; }
    void setLastDir(const QString &dir) { m_lastDir = dir; }

private:
    kes::DeviceInfo *m_device = nullptr;
    kes::ModelInfo *m_model = nullptr;
    QString m_protocolVersion;
    QString m_lastDir;
};
