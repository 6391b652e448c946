#pragma once

#include "devmodel/deviceinfo.h"
#include "devmodel/modelinfo.h"
#include "diagnosis/kesselfdiagnosis.h"

#include <QDialog>
#include <QPointF>
#include <QVector>

#include <memory>

class KesDial;
class QThread;
class QTimer;
class QwtPlot;
class QwtPlotCurve;
class QwtPlotZoneItem;
class SpeedoMeter;
class WaitingSpinnerWidget;

namespace Ui {
class SelfDiagnosisDialog;
}

// The self-diagnosis assistant of one device: ten pages from the precautions over the
// hardware-error, temperature and voltage checks, the LED and calibration questions and the
// two motion tests to a summary from which the results are saved. The engine works in a
// thread of the assistant and is driven by queued signals; every wait of the assistant is a
// step that goes on from the engine's answer or a timer.
class SelfDiagnosisDialog : public QDialog
{
    Q_OBJECT

public:
    explicit SelfDiagnosisDialog(QWidget *parent = nullptr);
    ~SelfDiagnosisDialog() override;

    // before exec, while the engine is idle
    void setDevice(kes::DeviceInfo *device, const kes::ModelInfo *model);
    void setDurations(const KesSelfDiagnosis::Durations &durations);

    // the folder the save dialog offers; the main window keeps it between runs
    QString lastDir() const { return m_saveFolder; }
    void setLastDir(const QString &dir) { m_saveFolder = dir; }

    // The engine waits this long for the finish after OK, and after a cancel, which must not
    // leave the device with torque on or in a switched protocol.
    static constexpr int finishAfterOkMs = 500;
    static constexpr int finishAfterCancelMs = 15000;

public slots:
    void accept() override;
    void reject() override;

signals:
    void port_saveResult(QString path);
    void port_prepareTest();
    void port_finishTest(bool is_reset);
    void port_startLedTest();
    void port_stopLedTest();
    void port_startCalibrationTest();
    void port_positionTest(int center, int cw, int ccw);
    void port_velocityTest();

private slots:
    void on_yesButton_clicked();
    void on_noButton_clicked();
    void onPrepareFailed();
    void onPrepareSucced();
    void onPositionGoal(int goal);
    void onPositionData(int data);
    void onVelocityData(double data);
    void onPositionProgress(int progress);
    void onVelocityProgress(int progress);
    void onPositionEnd(bool result);
    void onVelocityEnd(bool min_result, bool max_result);
    void onResultSaved(const QString &path, bool ok, const QString &error);
    void onFinished();

private:
    // construction
    void connectEngine();
    QwtPlot *buildPlot(QWidget *frame, const QColor &curveColor, QwtPlotCurve **curve);
    QwtPlotZoneItem *addZone(QwtPlot *plot, const QColor &color);
    void showPicture(class QGraphicsView *view, const QString &path);
    void prepareDial();

    // page steps
    void enterPositionPage();
    void startPositionTest();
    void startVelocityTest();
    void showHardwareErrorPage();
    void showTemperaturePage();
    void showVoltagePage();
    void startLedCheck();
    void startCalibrationCheck();
    void showSummary();
    void saveResultFile();
    // Asks the engine to finish and closes the assistant (accepted or not) once it has, or
    // after boundMs, under the spinner.
    void finishThenClose(bool isReset, bool accepted, int boundMs);

    const kes::Item *item(const char *name) const;
    bool hasLed() const { return item("LED") || item("LED Red"); }
    void appendSample(QwtPlot *plot, QwtPlotCurve *curve, QVector<QPointF> &samples, int &count,
                      double value);
    void showTestButtons();

    std::unique_ptr<Ui::SelfDiagnosisDialog> m_ui;
    QString m_saveFolder;
    kes::DeviceInfo *m_device = nullptr;
    const kes::ModelInfo *m_model = nullptr;
    bool m_velocityMinResult = false;
    bool m_velocityMaxResult = true;
    bool m_positionResult = true;
    bool m_ledResult = false;
    bool m_calibrationResult = false;
    int m_temperature = 0;
    double m_voltage = 0.0;
    bool m_preparing = false;

    KesSelfDiagnosis *m_engine;
    QThread *m_engineThread;
    KesDial *m_positionDial;
    SpeedoMeter *m_velocityGauge;
    QwtPlot *m_positionPlot = nullptr;
    QwtPlotCurve *m_positionCurve = nullptr;
    QwtPlotZoneItem *m_cwZone = nullptr;
    QwtPlotZoneItem *m_ccwZone = nullptr;
    QVector<QPointF> m_positionSamples;
    int m_positionSampleCount = 0;
    QwtPlot *m_velocityPlot = nullptr;
    QwtPlotCurve *m_velocityCurve = nullptr;
    QwtPlotZoneItem *m_velocityZone = nullptr;
    QVector<QPointF> m_velocitySamples;
    int m_velocitySampleCount = 0;

    // the finish step
    WaitingSpinnerWidget *m_spinner;
    QTimer *m_finishTimer;
    bool m_finishing = false;
    bool m_closeAccepted = false;
};
