#pragma once

#include "comm/kescomm.h"

#include <QDialog>
#include <QPointer>

class CalibrationFinishWidget;
class CalibrationProgressWidget;
class KesFirmware;
class QPushButton;
class QStackedWidget;
class QThread;

// The calibration assistant: precautions, then four positions of the output that the user turns
// to and confirms, then the result. In port mode (setDevice) its own firmware engine installs
// the self-calibration firmware through the device's port and records each step; in connection
// mode (setCalibrationParam) the caller's transport does the steps through the device's
// calibration items. Either way a step request disables both buttons until its answer, so a
// second click cannot record a position the user has not turned to.
class CalibrationDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CalibrationDialog(QWidget *parent = nullptr);
    ~CalibrationDialog() override;

    // the mode, chosen before exec()
    void setDevice(const QString &portName, const QString &modelName);
    void setCalibrationParam(const KesComm::CalibrationParam &param);

    // Asks whether to give up; on Yes stops the device's calibration and closes as rejected.
    void reject() override;

signals:
    // port mode, to the engine
    void port_calibration(QString port_name, QString device_name);
    void port_next();
    void port_cancel();
    // connection mode, to the transport
    void calibration_ready(KesComm::CalibrationParam param);
    void calibration_next_step(int step);
    void calibration_finish();

public slots:
    // connection mode, from the transport
    void onCalibrationReadyFaild();
    void onCalibrationReadySucceed();
    void onCalibrationNextFailed(int step);
    void onCalibrationNextSucceed(int step);
    void onCalibrationFinishFailed();
    void onCalibrationFinishSucceed();

private slots:
    void on_prevButton_clicked();
    void on_nextButton_clicked();
    // port mode, from the engine
    void onFirmwareFailed(const QString &error);
    void onFirmwareSucceed();
    void onNextFailed();
    void onNextSucceed();

private:
    enum Page { Start, Select, Port, Progress, Step1, Step2, Step3, Step4, Finish };
    Page page() const;
    void showPage(Page page);
    void setButtons(bool enabled);
    void showResult(const QString &text);
    void startWorker();
    void stopWorker();

    QStackedWidget *m_stack;
    QPushButton *m_prev;
    QPushButton *m_next;
    CalibrationProgressWidget *m_progressPage;
    CalibrationFinishWidget *m_finishPage;
    // The engine deletes itself when its thread finishes; the thread may outlive the dialog
    // when the engine is still talking to the device as the dialog goes.
    QPointer<KesFirmware> m_worker;
    QPointer<QThread> m_thread;
    KesComm::CalibrationParam m_param;
    bool m_connectionMode = false;
    QString m_deviceName;
    QString m_portName;
};
