// The velocity test of a servo that turns endlessly in wheel mode. For the listed 300-degree
// models the speed is the number of passes over the position window; any other wheel servo
// reads the speed it reports.
#include "diagnosisrig.h"

#include "support/simdevice.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <memory>

using kestest::SimDevice;
using kestest::SimMotion;

namespace {

constexpr quint16 wheelServo = 1112; // Arvo A12, the shipped description with a "Wheel" mode
constexpr double msPerTurn = 600.0;  // 100 rev/min

// Turns the simulated wheel: while torque is on, both angle limits are 0 and the moving speed
// is not 0, the present position runs round its 1024 steps at a fixed rate, backwards when the
// speed carries the direction bit.
void turnWheel(SimDevice &device)
{
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    auto last = std::make_shared<qint64>(0);
    auto position = std::make_shared<double>(0.0);
    device.beforeRead = [clock, last, position](SimDevice &d) {
        const qint64 now = clock->elapsed();
        const double dt = double(now - *last);
        *last = now;
        const quint32 speed = d.itemValue(QStringLiteral("Moving Speed"));
        const bool turning = d.itemValue(QStringLiteral("Torque Enable")) != 0 &&
                             d.itemValue(QStringLiteral("CW Angle Limit")) == 0 &&
                             d.itemValue(QStringLiteral("CCW Angle Limit")) == 0 &&
                             (speed & 1023) != 0;
        if (turning) {
            const double step = std::fmod(dt * 1024.0 / msPerTurn, 1024.0);
            *position = std::fmod(*position + ((speed & 1024) ? 1024.0 - step : step), 1024.0);
        }
        d.setItemValue(QStringLiteral("Present Position"), quint32(*position));
    };
}

} // namespace

class tst_WheelPassCounting : public QObject
{
    Q_OBJECT

private slots:
    void passCountingModelsAreFourAndHoldTheShippedWheelServo();
    void wheelServoSpeedIsCountedOrRead_data();
    void wheelServoSpeedIsCountedOrRead();
};

void tst_WheelPassCounting::passCountingModelsAreFourAndHoldTheShippedWheelServo()
{
    QCOMPARE(KesSelfDiagnosis::passCountingModels.size(), 4);
    QVERIFY(KesSelfDiagnosis::passCountingModels.contains(wheelServo));
    SimServo servo("arvo_a12.xml");
    QCOMPARE(servo.model.modelNumber, wheelServo);
    QCOMPARE(servo.model.angleRange, 300.0);
    QCOMPARE(servo.model.resolution, 1024);
    bool wheel = false;
    for (const kes::ModelMode &mode : servo.model.modes)
        wheel = wheel || mode.name == QLatin1String("Wheel");
    QVERIFY(wheel);
}

void tst_WheelPassCounting::wheelServoSpeedIsCountedOrRead_data()
{
    QTest::addColumn<int>("modelNumber");
    QTest::addColumn<bool>("counting");
    QTest::newRow("listed model counts passes") << int(wheelServo) << true;
    QTest::newRow("other model reads its speed") << 1113 << false;
}

void tst_WheelPassCounting::wheelServoSpeedIsCountedOrRead()
{
    QFETCH(int, modelNumber);
    QFETCH(bool, counting);
    DiagnosisRig rig("arvo_a12.xml");
    rig.model.modelNumber = quint16(modelNumber);
    rig.info.protocolVersion = kes::Protocol::Version1;
    KesSelfDiagnosis::Durations durations = SimServo::fast();
    // Counting needs three turns or more each way; a reported speed is read at every cycle.
    if (counting)
        durations.velocityRunMs = 2000;
    rig.engine.setDurations(durations);
    rig.sim([](SimDevice &d, SimMotion &) { turnWheel(d); });
    QVERIFY(rig.engine.prepareTest());
    const int logBefore = rig.engine.logData().size();

    QSignalSpy ended(&rig.engine, &KesSelfDiagnosis::velocityEnd);
    QSignalSpy samples(&rig.engine, &KesSelfDiagnosis::velocityData);
    rig.engine.velocityTest();
    QCOMPARE(ended.count(), 1);
    QVERIFY(!samples.isEmpty());
    // the wheel mode's set-up, and the wheel stopped with torque off at the end
    QCOMPARE(rig.item("CW Angle Limit"), 0u);
    QCOMPARE(rig.item("CCW Angle Limit"), 0u);
    QCOMPARE(rig.item("Moving Speed"), 0u);
    QCOMPARE(rig.item("Torque Enable"), 0u);

    const double expected = rig.model.diagnosis.velocityRpm;
    const double tolerance = std::min(expected * 0.1, 50.0);
    if (counting) {
        // each pass over the window is one speed sample timed from the passes, never the speed
        // the servo reports, and no log block is read between them. A late read on a busy
        // machine stretches or shortens one interval, so only the middle sample is held to
        // the wheel's 100 rev/min.
        QList<double> speeds;
        for (const QList<QVariant> &sample : samples) {
            const double speed = sample.at(0).toDouble();
            QVERIFY2(speed > 0.0 && std::fabs(speed - 1023 * 0.111) > 0.01,
                     qPrintable(QString::number(speed)));
            speeds.append(speed);
        }
        std::sort(speeds.begin(), speeds.end());
        const double middle = speeds.at(speeds.size() / 2);
        QVERIFY2(middle > 50.0 && middle < 200.0, qPrintable(QString::number(middle)));
        QCOMPARE(rig.engine.logData().size(), logBefore);
        // the verdict takes three times the number of passes as the speed
        const double measured = 3.0 * samples.count();
        QCOMPARE(ended.at(0).at(0).toBool(), !(measured < expected - tolerance));
        QCOMPARE(ended.at(0).at(1).toBool(), !(measured > expected + tolerance));
    } else {
        // the reported speed, 1023 steps of 0.111 rev/min either way, or 0 at rest
        for (const QList<QVariant> &sample : samples) {
            const double speed = sample.at(0).toDouble();
            QVERIFY2(speed == 0.0 || std::fabs(speed - 1023 * 0.111) < 0.01,
                     qPrintable(QString::number(speed)));
        }
        QVERIFY(rig.engine.logData().size() > logBefore);
        QCOMPARE(ended.at(0).at(0).toBool(), true); // 113.6 rev/min against 54
        QCOMPARE(ended.at(0).at(1).toBool(), false);
    }
}

QTEST_GUILESS_MAIN(tst_WheelPassCounting)
#include "tst_wheelpasscounting.moc"
