/*
 * Drives the self-diagnosis engine KesSelfDiagnosis against a simulated servo through
 * DiagnosisRig. rig.sim runs a lambda on the simulated device and its motion model and returns the
 * lambda's value. rig.item reads a table item back, and rig.pty holds the requests seen on the
 * line. Every test starts with prepareTest, which dumps the device's table, resets it and settles
 * on packet protocol 2.0. The LED, calibration, position and velocity tests then run on that
 * prepared device, and finishTest or saveResult end the run. Preparation, finish and the position
 * and velocity tests emit their end signals before returning, so spies are checked right after the
 * call.
 */
#include "diagnosisrig.h"

#include "devmodel/constants.h"
#include "diagnosis/diagnosisresult.h"
#include "support/temphome.h"

#include <QSignalSpy>
#include <QTest>

using kestest::SimDevice;
using kestest::SimMotion;

class tst_KesSelfDiagnosis : public QObject
{
    Q_OBJECT

private slots:
    // preparation and finish
    void preparationDumpsTheTableBeforeTheFactoryReset();
    void deviceOnProtocolType1IsSwitchedToPacketProtocol2();
    void modbusDeviceSpeaksPacketsOnlyWhileEachRunLasts();
    void protocol1DeviceIsFoundAtId1AndItsDefaultRateAfterTheReset();
    void preparationFails_data();
    void preparationFails();
    void retriedPreparationKeepsOneDumpBlock();
    void finishWithResetLeavesTorqueOffAndClosesThePort();

    // LED and calibration
    void ledBlinksOnThenOffOnTheTicks();
    void calibrationMoveGoesToTheLowLimitThenToTheCentre();

    // motion tests
    void positionTestCountsMovesAgainstTheThreshold_data();
    void positionTestCountsMovesAgainstTheThreshold();
    void moveReachedEarlyReportsTheRestOfItsBudget();
    void velocityTestJudgesTheMeanSpeedAgainstTheBand_data();
    void velocityTestJudgesTheMeanSpeedAgainstTheBand();
    void stopRequestEndsTheTestAtItsNextCycle();

    // result file
    void savedFileHoldsThePreTestTableAndTheLogRecords();
};

namespace {

// Move budget in ms for rows where every move is expected to miss, so that the eleven missed moves
// end quickly.
constexpr int missedMoveMs = 100;

// Collects the first argument of each emission the spy recorded, in order, as ints.
QList<int> ints(const QSignalSpy &spy)
{
    QList<int> out;
    for (const QList<QVariant> &args : spy)
        out << args.at(0).toInt();
    return out;
}

} // namespace

void tst_KesSelfDiagnosis::preparationDumpsTheTableBeforeTheFactoryReset()
{
    DiagnosisRig rig;
    // A non-default value set before preparation shows when the dump was taken: the dump must hold
    // 7, while the device ends with 125.
    rig.sim(
        [](SimDevice &d, SimMotion &) { d.setItemValue(QStringLiteral("Return Delay Time"), 7); });
    // Captured before prepareTest, so it holds the table as it was before the reset.
    const QByteArray before = rig.sim([](SimDevice &d, SimMotion &) { return d.table().left(64); });
    QSignalSpy succeeded(&rig.engine, &KesSelfDiagnosis::prepare_succeed);
    QVERIFY(rig.engine.prepareTest());
    QCOMPARE(succeeded.count(), 1);
    QCOMPARE(rig.engine.dumpData(), before);
    QCOMPARE(rig.item("Return Delay Time"), 125u); // the reset put the description's value back
    // After preparation the engine's device info points at ID 1, 57600 bps and protocol 2.0.
    QCOMPARE(rig.info.id, 1);
    QCOMPARE(rig.info.baudRate, 57600);
    QCOMPARE(rig.info.protocolVersion, kes::Protocol::Version2);
}

void tst_KesSelfDiagnosis::deviceOnProtocolType1IsSwitchedToPacketProtocol2()
{
    DiagnosisRig rig;
    rig.sim([](SimDevice &d, SimMotion &) {
        d.setItemValue(QStringLiteral("Protocol Type"), 1);
        d.setProtocol(SimDevice::Protocol1);
    });
    // info starts out matching the simulated device on protocol 1.0, so the engine can reach it
    // before switching.
    rig.info.protocolVersion = kes::Protocol::Version1;
    rig.info.baudRate = 1000000; // baud code 1 on protocol 1.0
    rig.engine.prepareTest();
    // The protocol 1.0 write of 2 to "Protocol Type" (address 13), then packets of 2.0.
    const QByteArray write1 = QByteArray::fromHex("ffff0104030d02");
    // Scans every request the bus recorded for one that begins with the protocol 1.0 write;
    // matching only the prefix lets any trailing bytes differ.
    const bool written = rig.pty.line->withBus([&](kestest::SimBus &b) {
        for (const QByteArray &r : b.requests())
            if (r.startsWith(write1))
                return true;
        return false;
    });
    QVERIFY(written);
    QCOMPARE(rig.info.protocolVersion, kes::Protocol::Version2);
    QCOMPARE(rig.sim([](SimDevice &d, SimMotion &) { return int(d.protocol()); }),
             int(SimDevice::Protocol2));
    // At least one protocol 2.0 request of kind 0x02 shows that the engine talked the new protocol
    // afterwards.
    QVERIFY(!rig.pty.requests2(0x02).isEmpty());
}

// Two runs on one record, as two openings of the assistant make them: each switches the
// device to packet protocol 2.0 through Modbus and back at its finish.
void tst_KesSelfDiagnosis::modbusDeviceSpeaksPacketsOnlyWhileEachRunLasts()
{
    DiagnosisRig rig("corvan_d30.xml", 4);
    rig.sim([](SimDevice &d, SimMotion &) {
        d.setItemValue(QStringLiteral("Protocol Type"), SimDevice::ProtocolModbus);
        d.setProtocol(SimDevice::ProtocolModbus);
    });
    rig.info.protocolVersion = kes::Protocol::Modbus;
    rig.info.modbusProtocolTypeAddress = 13;
    auto protocol = [&rig] {
        return rig.sim([](SimDevice &d, SimMotion &) { return int(d.protocol()); });
    };
    // A fresh engine for each run on the same info and model, so the second run starts from
    // whatever the first run's finish left on the device and in info.
    for (const char *run : {"first run", "second run"}) {
        KesSelfDiagnosis engine;
        // Keeps the port from restoring its earlier line settings when a run closes it.
        QT_WARNING_PUSH
        QT_WARNING_DISABLE_DEPRECATED
        engine.serialPort()->setSettingsRestoredOnClose(false);
        QT_WARNING_POP
        engine.setDevice(&rig.info, &rig.model);
        engine.setDurations(SimServo::fast());
        QVERIFY2(engine.prepareTest(), run);
        QCOMPARE(protocol(), int(SimDevice::Protocol2));
        QCOMPARE(rig.info.protocolVersion, kes::Protocol::Version2);
        // This model's description gives a 96-byte dump.
        QCOMPARE(engine.dumpData().size(), 96);
        QSignalSpy finished(&engine, &KesSelfDiagnosis::finish_succeed);
        engine.finishTest(true);
        QCOMPARE(finished.count(), 1);
        QCOMPARE(protocol(), int(SimDevice::ProtocolModbus));
        // The finish writes the Modbus protocol type back into the table and puts info back on
        // Modbus, ready for the next run.
        QCOMPARE(rig.item("Protocol Type"), 10u);
        QCOMPARE(rig.info.protocolVersion, kes::Protocol::Modbus);
    }
}

// The reset of a protocol 1.0 device brings back its ID 1 and default rate (code 1, 1 Mbps):
// the engine follows it there and talks to it at the finish.
void tst_KesSelfDiagnosis::protocol1DeviceIsFoundAtId1AndItsDefaultRateAfterTheReset()
{
    DiagnosisRig rig("arvo_a10.xml", 5);
    rig.sim([](SimDevice &d, SimMotion &) {
        // With this flag set, the test expects the device at ID 1 and 1 Mbps after the reset,
        // although it started at ID 5 and 57600 bps.
        d.protocol1ResetClearsLine = true;
        d.setItemValue(QStringLiteral("Baud Rate (Bus)"), 34); // 57600 bps
    });
    rig.info.protocolVersion = kes::Protocol::Version1;
    rig.info.baudRate = 57600;
    rig.model.diagnosis.dumpLength = 24; // the description names no dump block
    const QByteArray before = rig.sim([](SimDevice &d, SimMotion &) { return d.table().left(24); });
    QVERIFY(rig.engine.prepareTest());
    QCOMPARE(rig.engine.dumpData(), before);
    QCOMPARE(rig.info.id, 1);
    QCOMPARE(rig.info.baudRate, 1000000);
    QCOMPARE(rig.info.protocolVersion, kes::Protocol::Version1);
    QCOMPARE(rig.sim([](SimDevice &d, SimMotion &) { return d.id(); }), 1);
    QCOMPARE(rig.sim([](SimDevice &d, SimMotion &) { return d.baudrate(); }), 1000000);

    // Torque is turned on again after preparation. finishTest(false) must reach the device at its
    // new ID and rate to turn it off.
    rig.sim([](SimDevice &d, SimMotion &) { d.setItemValue(QStringLiteral("Torque Enable"), 1); });
    QSignalSpy finished(&rig.engine, &KesSelfDiagnosis::finish_succeed);
    rig.engine.finishTest(false);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(rig.item("Torque Enable"), 0u);
}

void tst_KesSelfDiagnosis::preparationFails_data()
{
    QTest::addColumn<QString>("fault");
    QTest::newRow("no model") << "model";
    QTest::newRow("device does not answer the dump") << "silent";
    QTest::newRow("device refuses the reads") << "refused";
    QTest::newRow("baud default 0") << "baud";
    QTest::newRow("port does not open") << "port";
}

void tst_KesSelfDiagnosis::preparationFails()
{
    QFETCH(QString, fault);
    DiagnosisRig rig;
    // Each row breaks one thing preparation needs, and every row must fail with exactly one
    // prepare_failed. ID 9 gets no answer. A default baud of 0 fails only after the dump has been
    // taken, as the retry test shows, so that row covers a failure past the dump that still leaves
    // the table unreset.
    if (fault == QLatin1String("model"))
        rig.engine.setDevice(&rig.info, nullptr);
    else if (fault == QLatin1String("silent"))
        rig.info.id = 9;
    else if (fault == QLatin1String("baud"))
        rig.model.itemsByName.value(QStringLiteral("Baud Rate (Bus)"))->init = 0;
    else if (fault == QLatin1String("port"))
        rig.info.portName = QStringLiteral("/dev/no-such-port");
    rig.sim([&fault](SimDevice &d, SimMotion &) {
        d.setItemValue(QStringLiteral("Return Delay Time"), 7);
        // In this row every request is answered with an error that carries no data.
        if (fault == QLatin1String("refused")) {
            d.faults().forcedError = 0x04;
            d.faults().errorWithoutData = true;
        }
    });
    QSignalSpy failed(&rig.engine, &KesSelfDiagnosis::prepare_failed);
    QVERIFY(!rig.engine.prepareTest());
    QCOMPARE(failed.count(), 1);
    // Without the dump the table is not reset: nothing of the device's settings is lost.
    rig.sim([](SimDevice &d, SimMotion &) { d.faults() = kestest::SimFaults(); });
    // The faults are cleared just before this read so rig.item can reach the table in the refused
    // row; 7 shows the table was never reset.
    QCOMPARE(rig.item("Return Delay Time"), 7u);
}

void tst_KesSelfDiagnosis::retriedPreparationKeepsOneDumpBlock()
{
    DiagnosisRig rig;
    kes::Item *baud = rig.model.itemsByName.value(QStringLiteral("Baud Rate (Bus)"));
    baud->init = 0; // fails after the dump
    QVERIFY(!rig.engine.prepareTest());
    // The failed attempt already holds one 64-byte dump.
    QCOMPARE(rig.engine.dumpData().size(), 64);
    baud->init = 1;
    QVERIFY(rig.engine.prepareTest());
    // The retry replaces the dump rather than appending a second block, so the size stays 64.
    QCOMPARE(rig.engine.dumpData().size(), 64);
}

void tst_KesSelfDiagnosis::finishWithResetLeavesTorqueOffAndClosesThePort()
{
    DiagnosisRig rig;
    QVERIFY(rig.engine.prepareTest());
    rig.sim([](SimDevice &d, SimMotion &) {
        d.setItemValue(QStringLiteral("Torque Enable"), 1);
        d.setItemValue(QStringLiteral("Return Delay Time"), 7);
    });
    QSignalSpy finished(&rig.engine, &KesSelfDiagnosis::finish_succeed);
    // true makes the finish reset the table again, so torque ends off and Return Delay Time is
    // back at 125. After that the port is closed.
    rig.engine.finishTest(true);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(rig.item("Torque Enable"), 0u);
    QCOMPARE(rig.item("Return Delay Time"), 125u);
    QVERIFY(!rig.engine.isOpen());
}

void tst_KesSelfDiagnosis::ledBlinksOnThenOffOnTheTicks()
{
    DiagnosisRig rig;
    QVERIFY(rig.engine.prepareTest());
    // Drops the preparation traffic, so the writes list starts with the LED test's own writes.
    rig.pty.clearRequests();
    rig.engine.startLedTest();
    // The blinking runs on ticks, so the test waits until at least two writes have gone out.
    QTRY_VERIFY(rig.pty.requests2(0x03).size() >= 2);
    rig.engine.stopLedTest();
    const QStringList writes = rig.pty.requests2(0x03);
    QCOMPARE(writes.mid(0, 2), QStringList({"1:65:1", "1:65:0"}));
    // Stopping sends one more write that leaves the LED off, whichever phase the blink was in.
    QCOMPARE(writes.last(), QStringLiteral("1:65:0"));
    QCOMPARE(rig.item("LED"), 0u);
}

void tst_KesSelfDiagnosis::calibrationMoveGoesToTheLowLimitThenToTheCentre()
{
    DiagnosisRig rig;
    QVERIFY(rig.engine.prepareTest());
    rig.pty.clearRequests();
    rig.engine.startCalibrationTest();
    // Both writes go out before startCalibrationTest returns. The move to the centre comes later,
    // so it is waited for.
    QCOMPARE(rig.pty.requests2(0x03), QStringList({"1:64:1", "1:116:0"}));
    QTRY_COMPARE(rig.item("Goal Position"), 2047u); // (0 + 4095) / 2
}

void tst_KesSelfDiagnosis::positionTestCountsMovesAgainstTheThreshold_data()
{
    QTest::addColumn<double>("speed"); // position units per ms; < 0: the device does not answer
    QTest::addColumn<bool>("ok");
    QTest::newRow("fast servo reaches every goal") << 100.0 << true;
    QTest::newRow("frozen servo misses") << 0.0 << false;
    QTest::newRow("silent servo misses") << -1.0 << false;
}

void tst_KesSelfDiagnosis::positionTestCountsMovesAgainstTheThreshold()
{
    QFETCH(double, speed);
    QFETCH(bool, ok);
    DiagnosisRig rig;
    if (!ok) {
        // Every move runs out its budget: a short one misses as surely.
        KesSelfDiagnosis::Durations durations = SimServo::fast();
        durations.moveMs = missedMoveMs;
        rig.engine.setDurations(durations);
    }
    // A negative speed only marks the silent row, so the motion model gets 0. Silence is injected
    // only after preparation, which needs the device's answers.
    rig.sim([speed](SimDevice &, SimMotion &m) { m.setPositionSpeed(std::max(speed, 0.0)); });
    QVERIFY(rig.engine.prepareTest());
    if (speed < 0)
        rig.sim([](SimDevice &d, SimMotion &) { d.faults().dropReplies = 1000000; });
    QSignalSpy goals(&rig.engine, &KesSelfDiagnosis::positionGoal);
    QSignalSpy ended(&rig.engine, &KesSelfDiagnosis::positionEnd);
    // Centre 2047, low 1023 and high 3071 give five low-high round trips and then the centre:
    // eleven goals in all, each announced by positionGoal.
    rig.engine.positionTest(2047, 1023, 3071);
    QCOMPARE(ended.count(), 1);
    QCOMPARE(ended.at(0).at(0).toBool(), ok);
    QCOMPARE(ints(goals),
             QList<int>({1023, 3071, 1023, 3071, 1023, 3071, 1023, 3071, 1023, 3071, 2047}));
    if (speed >= 0) {
        // The position test leaves torque on.
        QCOMPARE(rig.item("Torque Enable"), 1u);
        QVERIFY(!rig.engine.logData().isEmpty());
        // The log is made of whole 32-byte records; a device that never answers leaves it empty.
        QCOMPARE(rig.engine.logData().size() % 32, 0);
    } else {
        QVERIFY(rig.engine.logData().isEmpty());
    }
}

void tst_KesSelfDiagnosis::moveReachedEarlyReportsTheRestOfItsBudget()
{
    DiagnosisRig rig;
    // Starts from the rig's durations and only widens the move budget, to 5000 ms.
    KesSelfDiagnosis::Durations d = rig.engine.durations();
    d.moveMs = 5000;
    rig.engine.setDurations(d);
    rig.sim([](SimDevice &, SimMotion &m) { m.setPositionSpeed(1000.0); });
    QVERIFY(rig.engine.prepareTest());
    QSignalSpy progress(&rig.engine, &KesSelfDiagnosis::positionProgress);
    rig.engine.positionTest(2047, 1023, 3071);
    const QList<int> reports = ints(progress);
    // The final report equals the test's nominal duration, so the total stays fixed even when
    // moves end early.
    QCOMPARE(reports.last(), rig.engine.positionNominalMs());
    // Eleven moves, each reached within a few cycles: the rest of each budget comes as one
    // large report.
    QCOMPARE(std::count_if(reports.begin(), reports.end() - 1, [](int ms) { return ms > 2500; }),
             11);
}

void tst_KesSelfDiagnosis::velocityTestJudgesTheMeanSpeedAgainstTheBand_data()
{
    // Brisk B20 runs the PWM mode: 885 × factor raw units of 0.229 rev/min against 60 ± 6.
    QTest::addColumn<double>("factor");
    QTest::addColumn<bool>("silent");
    QTest::addColumn<bool>("minOk");
    QTest::addColumn<bool>("maxOk");
    // 885 × 0.296 ≈ 262 raw units, about 60.0 rev/min at 0.229 each, which is inside 54 to 66.
    QTest::newRow("on speed") << 0.296 << false << true << true;
    // 885 × 0.2 = 177 raw units, about 40.5 rev/min and under 54, so only the low bound fails.
    QTest::newRow("too slow") << 0.2 << false << false << true;
    // 885 × 0.4 = 354 raw units, about 81.1 rev/min and over 66, so only the high bound fails.
    QTest::newRow("too fast") << 0.4 << false << true << false;
    // With no reply after preparation, both bounds count as failed and no sample is reported.
    QTest::newRow("no speed ever read") << 0.296 << true << false << false;
}

void tst_KesSelfDiagnosis::velocityTestJudgesTheMeanSpeedAgainstTheBand()
{
    QFETCH(double, factor);
    QFETCH(bool, silent);
    QFETCH(bool, minOk);
    QFETCH(bool, maxOk);
    DiagnosisRig rig;
    rig.sim([factor](SimDevice &, SimMotion &m) { m.setVelocityPerPwm(factor); });
    QVERIFY(rig.engine.prepareTest());
    if (silent)
        rig.sim([](SimDevice &d, SimMotion &) { d.faults().dropReplies = 1000000; });
    QSignalSpy ended(&rig.engine, &KesSelfDiagnosis::velocityEnd);
    QSignalSpy samples(&rig.engine, &KesSelfDiagnosis::velocityData);
    rig.engine.velocityTest();
    QCOMPARE(ended.count(), 1);
    // velocityEnd carries the low bound's verdict first and the high bound's second.
    QCOMPARE(ended.at(0).at(0).toBool(), minOk);
    QCOMPARE(ended.at(0).at(1).toBool(), maxOk);
    QCOMPARE(samples.isEmpty(), silent);
    if (!silent) {
        QCOMPARE(rig.item("Operating Mode"), 16u); // the PWM mode's "addr11=16"
        // The velocity test ends with torque off and the PWM goal back at 0.
        QCOMPARE(rig.item("Torque Enable"), 0u);
        QCOMPARE(rig.item("Goal PWM"), 0u);
    }
}

void tst_KesSelfDiagnosis::stopRequestEndsTheTestAtItsNextCycle()
{
    DiagnosisRig rig;
    QVERIFY(rig.engine.prepareTest());
    // The stop is requested before the test starts, so the test ends at its first cycle check.
    rig.engine.requestStop();
    QSignalSpy progress(&rig.engine, &KesSelfDiagnosis::positionProgress);
    QSignalSpy ended(&rig.engine, &KesSelfDiagnosis::positionEnd);
    rig.engine.positionTest(2047, 1023, 3071);
    QCOMPARE(ended.count(), 1);
    QCOMPARE(ints(progress), QList<int>({0})); // no cycle ran, no final report
    // A stopped run can still be finished, and the finish turns torque off.
    rig.engine.finishTest(false);
    QCOMPARE(rig.item("Torque Enable"), 0u);
}

void tst_KesSelfDiagnosis::savedFileHoldsThePreTestTableAndTheLogRecords()
{
    kestest::TempHome home;
    DiagnosisRig rig;
    rig.sim([](SimDevice &, SimMotion &m) { m.setPositionSpeed(100.0); });
    const QByteArray before = rig.sim([](SimDevice &d, SimMotion &) { return d.table().left(64); });
    QVERIFY(rig.engine.prepareTest());
    // Marks the LED failed. The saved verdict bytes 17 to 20 must then read 0, 1, 1, 0 for LED,
    // calibration, position and velocity.
    rig.engine.setLedOk(false);
    rig.engine.positionTest(2047, 1023, 3071);
    const QString path = home.path() + QStringLiteral("/run.dat");
    QSignalSpy saved(&rig.engine, &KesSelfDiagnosis::resultSaved);
    rig.engine.saveResult(path);
    QCOMPARE(saved.count(), 1);
    // The second argument of resultSaved tells whether the file was written.
    QVERIFY(saved.at(0).at(1).toBool());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QCOMPARE(bytes.left(6), QByteArray("VER001"));
    QCOMPARE(bytes.mid(17, 4), QByteArray::fromHex("00010100"));
    // The saved dump is the table from before the reset, not the reset table.
    QCOMPARE(bytes.mid(kes::diagnosisHeaderSize, 64), before);
    QCOMPARE(bytes.mid(kes::diagnosisHeaderSize + 64), rig.engine.logData());

    // Saving into a missing folder still emits resultSaved, this time with false.
    rig.engine.saveResult(home.path() + QStringLiteral("/no-folder/run.dat"));
    QCOMPARE(saved.count(), 2);
    QVERIFY(!saved.at(1).at(1).toBool());
}

QTEST_GUILESS_MAIN(tst_KesSelfDiagnosis)
#include "tst_kesselfdiagnosis.moc"
