#include "firmware/calibrationdialog.h"

CalibrationDialog::CalibrationDialog(QWidget *parent)
    : QDialog(parent)
{
}

void CalibrationDialog::setDevice(const QString &portName, const QString &modelName)
{
    m_portName = portName;
    m_modelName = modelName;
    m_mainConnection = false;
}

void CalibrationDialog::setCalibrationParam(const KesComm::CalibrationParam &param)
{
    m_param = param;
    m_mainConnection = true;
}

void CalibrationDialog::onCalibrationReadyFaild() {}
void CalibrationDialog::onCalibrationReadySucceed() {}
void CalibrationDialog::onCalibrationNextFailed(int) {}
void CalibrationDialog::onCalibrationNextSucceed(int) {}
void CalibrationDialog::onCalibrationFinishFailed() {}
void CalibrationDialog::onCalibrationFinishSucceed() {}
