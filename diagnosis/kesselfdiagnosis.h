#pragma once

#include "comm/kesmodbus.h"
#include "comm/kesport.h"
#include "devmodel/deviceinfo.h"
#include "devmodel/modelinfo.h"

#include <QByteArray>
#include <QVector>

#include <atomic>

class QTimer;

// The worker of a device's self-diagnosis: it prepares the device (a Modbus device switched to
// packet protocol 2.0, the control table dumped, a factory reset), blinks the LED for the
// user's verdict, moves to the calibration centre, runs the position and velocity tests against
// the model's diagnosis limits while it samples a log block of the control table, switches the
// device back at the finish and writes the result file. It lives in a thread of its owner and
// answers by queued signals; a motion test blocks that thread for its whole length.
class KesSelfDiagnosis : public KesPort
{
    Q_OBJECT
public:
    // How long the steps of the tests last, in ms. The defaults are the real procedure; tests
    // run it with shorter ones.
    struct Durations
    {
        int settleMs = 1000;       // sampling before the first move and after every move
        int moveMs = 3000;         // time a position move has to reach its goal
        int velocityRestMs = 1000; // each standstill phase of the velocity test
        int velocityRunMs = 10000; // each running phase of the velocity test
        int centreDelayMs = 1000;  // from the low limit to the centre in the calibration move
        int ledPeriodMs = 500;     // one blink step
        int positionCycleMs = 20;  // shortest position sampling cycle
        // a reply to the Modbus write that switches a Modbus device to packets
        int modbusReplyMs = KesModbus::defaultReplyTimeoutMs;
    };

    // Models whose position covers 300 degrees in 1024 steps and run in wheel mode: their
    // speed is measured by timing passes over the position window instead of reading it.
    static const QVector<quint16> passCountingModels;

    explicit KesSelfDiagnosis(QObject *parent = nullptr);
    ~KesSelfDiagnosis() override;

    // Before the first request (the engine is idle then): the device under test, whose ID,
    // rate and protocol text the preparation may change, and its model.
    void setDevice(kes::DeviceInfo *device, const kes::ModelInfo *model);
    void setDurations(const Durations &durations) { m_durations = durations; }
    const Durations &durations() const { return m_durations; }
    // The nominal lengths of the two motion tests, which their final progress reports carry.
    int positionNominalMs() const;
    int velocityNominalMs() const;

    // flags shared with the owner's thread
    void requestStop() { m_stopRequested.store(true); }
    bool isStopRequested() const { return m_stopRequested.load(); }
    void setLedOk(bool ok) { m_ledOk.store(ok); }
    void setCalibrationOk(bool ok) { m_calibrationOk.store(ok); }

    // results, read by tests after the test signals
    bool positionOk() const { return m_positionOk; }
    bool velocityMinOk() const { return m_velocityMinOk; }
    bool velocityMaxOk() const { return m_velocityMaxOk; }
    QByteArray dumpData() const { return m_dumpData; }
    QByteArray logData() const { return m_logData; }

public slots:
    bool prepareTest();
    void finishTest(bool is_reset);
    void startLedTest();
    void stopLedTest();
    void startCalibrationTest();
    void positionTest(int center, int cw, int ccw);
    void velocityTest();
    void saveResult(QString path);

signals:
    void prepare_failed();
    void prepare_succeed();
    void finish_failed();
    void finish_succeed();
    void positionGoal(int goal);
    void positionData(int data);
    void velocityData(double data);
    void positionProgress(int progress);
    void velocityProgress(int progress);
    void positionEnd(bool result);
    void velocityEnd(bool min_result, bool max_result);
    // The result file holds the only copy of the control table from before the reset, so its
    // owner hears whether it was written; error is empty on success.
    void resultSaved(QString path, bool ok, QString error);

private:
    const kes::Item *item(const char *name) const;
    uchar id() const { return uchar(m_device->id); }
    void writeItem(const kes::Item *item, int value);
    void write1(const kes::Item *item, int value);
    // A read of 1, 2 or 4 bytes, 2 and 4 taken as signed; false when it failed.
    bool readValue(ushort address, int length, qint32 &value);
    void readLogBlock();
    bool switchModbusToPacket();
    void onLedTimer();
    void moveToCenter();
    bool samplePosition(int ms);
    bool moveAndWait(int ms, int goal);
    // The sampling cycles of both: with a goal, the cycles also end when a read finds the
    // position within the threshold of it, and a budget used up misses the goal.
    bool positionCycles(int ms, bool towardsGoal, int goal);
    void applyMode(const QString &name);
    bool sampleVelocity(int ms, bool accumulate);
    bool countPasses(int ms, bool upward);
    void velocityVerdict(double measured);
    void runWheelPhases(const kes::Item *goal);
    bool runGoalPhases(const kes::Item *goal, int limit);

    kes::DeviceInfo *m_device = nullptr;
    const kes::ModelInfo *m_model = nullptr;
    Durations m_durations;
    std::atomic<bool> m_stopRequested{false};
    std::atomic<bool> m_ledOk{true};
    std::atomic<bool> m_calibrationOk{true};
    bool m_modbusSwitched = false;
    QByteArray m_dumpData;
    QByteArray m_logData;
    QTimer *m_ledTimer;
    bool m_ledState = false;
    bool m_positionOk = true;
    bool m_velocityMinOk = false;
    bool m_velocityMaxOk = false;
    double m_speedSum = 0.0;
    int m_speedCount = 0;
    int m_calibrationLow = 0;
};
