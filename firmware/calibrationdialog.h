#pragma once

#include "comm/kescomm.h"

#include <QDialog>

// The calibration assistant, through its own port (setDevice) or the main connection
// (setCalibrationParam).
class CalibrationDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CalibrationDialog(QWidget *parent = nullptr);

    void setDevice(const QString &portName, const QString &modelName);
    void setCalibrationParam(const KesComm::CalibrationParam &param);

public slots:
    void onCalibrationReadyFaild();
    void onCalibrationReadySucceed();
    void onCalibrationNextFailed(int step);
    void onCalibrationNextSucceed(int step);
    void onCalibrationFinishFailed();
    void onCalibrationFinishSucceed();

signals:
    void calibration_ready(KesComm::CalibrationParam param);
    void calibration_next_step(int step);
    void calibration_finish();

private:
    QString m_portName;
    QString m_modelName;
    KesComm::CalibrationParam m_param;
    bool m_mainConnection = false;
};
