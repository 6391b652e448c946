// Calibration through the firmware engine, against a simulated calibratable device on the far
// end of a pseudo-terminal: its bootloader takes the self-calibration firmware, which then
// answers one command per step.
#include "firmware/kesfirmware.h"
#include "support/simbus.h"
#include "support/simptyendpoint.h"
#include "support/simselfcalibration.h"
#include "support/temphome.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using kestest::SimSelfCalibration;
using kestest::SimTextBootloader;
using Answer = SimTextBootloader::Answer;

// Registers the bootloader's answer enum so it can be used as a QTest data column type.
Q_DECLARE_METATYPE(SimTextBootloader::Answer)

namespace {

// Kind 1 uses only the short command words, "L" to load and "G" to go, as the load rows show.
const QString kShortWordModel = QStringLiteral("Corvan D30"); // bootloader kind 1 for calibration
// Kind 2 tries the long words "LOAD" and "GO" first and may fall back to "L".
const QString kLongWordModel = QStringLiteral("Brisk B20");   // kind 2

// A calibration engine with its pauses cut to nothing (its reads still wait for the device),
// and a device of the given model whose bootloader window is open.
struct CalibrationRig
{
    // Members are built in declaration order, so the temporary home and the bus exist before the
    // body runs. The simulated device is built for the calibration kind that the engine derives
    // from the same model name.
    explicit CalibrationRig(const QString &modelName)
        : model(modelName)
        , device(std::make_unique<SimSelfCalibration>(KesFirmware::calibrationKind(modelName)))
    {
        bus.setLineListener(device.get());
        engine = std::make_unique<KesFirmware>();
        KesFirmware::Timing fast;
        fast.commandPauseMs = 0;
        fast.catchPauseMs = 0;
        fast.textPauseMs = 0;
        fast.chunkPauseMs = 0;
        // With no pause between its ten reads, a text wait would last only half a second; a
        // loaded machine running the sanitizer build needs longer for the device to answer.
        fast.textReadMs = 200;
        engine->setTiming(fast);
        // The bootloader is given the image size only when the model has a calibration image. For
        // a model without one, such as Arvo A10, no size is set.
        QFile image(KesFirmware::calibrationFirmware(modelName));
        if (image.exists())
            device->bootloader().setImageSize(int(image.size()));
        // Power-cycled once the size and the listener are in place, so the bootloader window is
        // open when the engine connects.
        device->powerCycle();
        // The pseudo-terminal endpoint is created only after the device is ready, and the engine's
        // serial port is configured right after it.
        line = std::make_unique<kestest::SimPtyEndpoint>(&bus);
        // The far end learns the line's rate when it reads the bytes; a port that put the
        // terminal's old rate back as it closes would garble the last command before that.
        QT_WARNING_PUSH
        QT_WARNING_DISABLE_DEPRECATED
        engine->serialPort()->setSettingsRestoredOnClose(false);
        QT_WARNING_POP
    }
    // The engine is dropped before the endpoint so that its port closes while the far end still
    // exists. The device and bus are declared earlier and so outlive both.
    ~CalibrationRig()
    {
        engine.reset();
        line.reset();
    }

    // Runs f on the device inside the endpoint's withBus and returns its result. The test reaches
    // the simulated device only through the endpoint, never directly.
    template <typename F> auto sim(F f)
    {
        return line->withBus([&](kestest::SimBus &) { return f(*device); });
    }
    // Returns everything the device has heard so far, as raw bytes including the carriage returns.
    QByteArray received()
    {
        return sim([](SimSelfCalibration &d) { return d.received(); });
    }
    // Starts a calibration on the pseudo-terminal with the rig's model and returns the engine's
    // success flag.
    bool calibrate() { return engine->calibration(line->portName(), model); }

    kestest::TempHome home;
    QString model;
    kestest::SimBus bus;
    std::unique_ptr<SimSelfCalibration> device;
    std::unique_ptr<kestest::SimPtyEndpoint> line;
    std::unique_ptr<KesFirmware> engine;
};

// Collects the first argument of each captured emission as text, in order, so failure messages can
// be compared as one list.
QStringList texts(const QSignalSpy &spy)
{
    QStringList list;
    for (const QList<QVariant> &args : spy)
        list << args.at(0).toString();
    return list;
}

} // namespace

class tst_KesFirmwareCalibration : public QObject
{
    Q_OBJECT
private slots:
    void loadCommandFollowsTheCalibrationKind_data();
    void loadCommandFollowsTheCalibrationKind();
    void stepsAnswerTurnUntilTheLastCompletesAndClosesThePort();
    void textWithTurnAndCompleteCountsAsTurn();
    void silentStepFailsAndClosesThePort();
    void cancelTellsTheFirmwareAndClosesThePort();
    void cancelAndNextOnAClosedPortSendNothing();
    void modelWithoutCalibrationFirmwareFailsWithoutOpening();
    void portThatCannotOpenFails();
    void cancelBeforeTheRequestStillCounts();
};

// Each row holds the model, the bootloader's answer to a load, how many long and short load
// commands it must hear, and the expected failure text, which is empty for success.
void tst_KesFirmwareCalibration::loadCommandFollowsTheCalibrationKind_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<int>("longLoads");  // "LOAD 8009000"
    QTest::addColumn<int>("shortLoads"); // "L 8009000"
    QTest::addColumn<QString>("failure");
    const QString fine;
    const QString refused = QStringLiteral("Bootloader Error");
    const QString kind1 = kShortWordModel;
    const QString kind2 = kLongWordModel;
    QTest::newRow("kind 1: short word") << kind1 << Answer::Accept << 0 << 1 << fine;
    QTest::newRow("kind 1: ERROR, no second try") << kind1 << Answer::Error << 0 << 1 << refused;
    QTest::newRow("kind 1: silence, no second try") << kind1 << Answer::Silent << 0 << 1 << refused;
    QTest::newRow("kind 2: long word") << kind2 << Answer::Accept << 1 << 0 << fine;
    QTest::newRow("kind 2: falls back to the short word")
        << kind2 << Answer::ShortFormOnly << 1 << 1 << fine;
    // An explicit ERROR to the long word ends the attempt: one LOAD is heard and no short word
    // follows.
    QTest::newRow("kind 2: ERROR, no fallback") << kind2 << Answer::Error << 1 << 0 << refused;
    // With silence, kind 2 sends "LOAD", gets no answer, tries "L" once, gets none again, and
    // fails with Bootloader Error after one of each.
    QTest::newRow("kind 2: silence, fallback") << kind2 << Answer::Silent << 1 << 1 << refused;
}

void tst_KesFirmwareCalibration::loadCommandFollowsTheCalibrationKind()
{
    QFETCH(QString, model);
    QFETCH(Answer, answer);
    QFETCH(int, longLoads);
    QFETCH(int, shortLoads);
    QFETCH(QString, failure);
    CalibrationRig rig(model);
    // The answer is set before calibrate, so the very first load command meets it.
    rig.sim([answer](SimSelfCalibration &d) { d.bootloader().setLoadAnswer(answer); });
    QSignalSpy entered(rig.engine.get(), &KesFirmware::firmware_bootloaderEntry);
    QSignalSpy progress(rig.engine.get(), &KesFirmware::firmware_progress);
    QSignalSpy succeeded(rig.engine.get(), &KesFirmware::firmware_succeed);
    QSignalSpy failed(rig.engine.get(), &KesFirmware::firmware_failed);

    QCOMPARE(rig.calibrate(), failure.isEmpty());
    // Bootloader entry is signalled once, whether loading then succeeds or not.
    QCOMPARE(entered.count(), 1);
    const QByteArray heard = rig.received();
    // count returns occurrences, so a load word sent twice would read 2 and fail the row.
    QCOMPARE(heard.count("LOAD 8009000\r"), longLoads);
    QCOMPARE(heard.count("L 8009000\r"), shortLoads);
    if (failure.isEmpty()) {
        QCOMPARE(texts(failed), QStringList());
        QCOMPARE(succeeded.count(), 1);
        QCOMPARE(progress.last().at(0).toInt(), 100);
        QVERIFY(rig.sim([](SimSelfCalibration &d) {
            return d.bootloader().imageAccepted() && d.calibrating();
        }));
        // Go with the address; the firmware's "TURN" leaves the port open for the steps.
        QVERIFY(heard.endsWith((model == kShortWordModel ? "G 8009000\r" : "GO 8009000\r")));
        QVERIFY(rig.engine->isOpen());
    } else {
        QCOMPARE(texts(failed), QStringList(failure));
        QCOMPARE(succeeded.count(), 0);
        // The aborting go commands, sent blindly, then the port closes.
        QTRY_VERIFY2(rig.received().endsWith("GO 8009000\rG 8009000\r"),
                     rig.received().right(40).constData());
        QVERIFY(!rig.engine->isOpen());
    }
    // Bootloader mode is off afterwards in both outcomes.
    QVERIFY(!rig.engine->isBootloaderMode());
}

void tst_KesFirmwareCalibration::stepsAnswerTurnUntilTheLastCompletesAndClosesThePort()
{
    CalibrationRig rig(kLongWordModel);
    QVERIFY(rig.calibrate());
    QSignalSpy next(rig.engine.get(), QOverload<>::of(&KesFirmware::calibration_nextSucceed));
    QSignalSpy nextFailed(rig.engine.get(), QOverload<>::of(&KesFirmware::calibration_nextFailed));
    // Every step except the last sends a command and gets TURN back, which keeps the port open for
    // the next one.
    for (int step = 1; step < SimSelfCalibration::stepCount; ++step) {
        QVERIFY(rig.engine->calibration_next());
        QVERIFY2(rig.engine->isOpen(), qPrintable(QStringLiteral("after step %1").arg(step)));
        QVERIFY(rig.engine->rxText().contains("TURN"));
    }
    QVERIFY(rig.engine->calibration_next());
    QVERIFY(rig.engine->rxText().contains("COMPLETE"));
    QVERIFY(!rig.engine->isOpen());
    QVERIFY(!rig.engine->isBootloaderMode());
    // One success signal is counted per step, the last one included.
    QCOMPARE(next.count(), SimSelfCalibration::stepCount);
    QCOMPARE(nextFailed.count(), 0);
    QVERIFY(rig.sim([](SimSelfCalibration &d) { return d.completed() && d.steps() == 4; }));
    // Four steps produce four N commands, each with its carriage return, and nothing is heard
    // after them.
    QVERIFY(rig.received().endsWith("N\rN\rN\rN\r"));

    // The port closed with the last step: another step fails at once and sends nothing.
    const QByteArray before = rig.received();
    QVERIFY(!rig.engine->calibration_next());
    QCOMPARE(nextFailed.count(), 1);
    QCOMPARE(rig.received(), before);
}

// A reply holding both words is taken as TURN, so the engine keeps the port open instead of
// finishing.
void tst_KesFirmwareCalibration::textWithTurnAndCompleteCountsAsTurn()
{
    CalibrationRig rig(kShortWordModel);
    QVERIFY(rig.calibrate());
    rig.sim([](SimSelfCalibration &d) {
        d.setStepAnswer(SimSelfCalibration::StepAnswer::TurnAndComplete);
    });
    QSignalSpy next(rig.engine.get(), QOverload<>::of(&KesFirmware::calibration_nextSucceed));
    QVERIFY(rig.engine->calibration_next());
    QCOMPARE(next.count(), 1);
    QVERIFY(rig.engine->isOpen());
}

void tst_KesFirmwareCalibration::silentStepFailsAndClosesThePort()
{
    CalibrationRig rig(kShortWordModel);
    QVERIFY(rig.calibrate());
    rig.sim([](SimSelfCalibration &d) { d.setStepAnswer(SimSelfCalibration::StepAnswer::Silent); });
    QSignalSpy next(rig.engine.get(), QOverload<>::of(&KesFirmware::calibration_nextSucceed));
    QSignalSpy nextFailed(rig.engine.get(), QOverload<>::of(&KesFirmware::calibration_nextFailed));
    // A step with no reply returns false, emits the failure signal rather than the success one,
    // and closes the port.
    QVERIFY(!rig.engine->calibration_next());
    QCOMPARE(next.count(), 0);
    QCOMPARE(nextFailed.count(), 1);
    QVERIFY(!rig.engine->isOpen());
    QVERIFY(!rig.engine->isBootloaderMode());
}

void tst_KesFirmwareCalibration::cancelTellsTheFirmwareAndClosesThePort()
{
    CalibrationRig rig(kLongWordModel);
    QVERIFY(rig.calibrate());
    QVERIFY(rig.engine->calibration_next());
    rig.engine->calibration_cancel();
    // After one step, cancel sends "C" right behind the step's "N". The firmware answers CANCEL
    // and stops without completing, and the port closes.
    QVERIFY(rig.received().endsWith("N\rC\r"));
    QVERIFY(rig.engine->rxText().contains("CANCEL"));
    QVERIFY(rig.sim([](SimSelfCalibration &d) { return d.cancelled() && !d.completed(); }));
    QVERIFY(!rig.engine->isOpen());
    QVERIFY(!rig.engine->isBootloaderMode());
}

void tst_KesFirmwareCalibration::cancelAndNextOnAClosedPortSendNothing()
{
    CalibrationRig rig(kLongWordModel);
    QSignalSpy nextFailed(rig.engine.get(), QOverload<>::of(&KesFirmware::calibration_nextFailed));
    // Nothing was opened here, so cancel sends nothing, and a following step fails with the
    // failure signal.
    rig.engine->calibration_cancel();
    QVERIFY(!rig.engine->calibration_next());
    QCOMPARE(nextFailed.count(), 1);
    QVERIFY(rig.received().isEmpty());
}

// Arvo A10 has no calibration image, so the failure comes before any open attempt. Neither open
// signal of the KesComm base fires and the device hears nothing.
void tst_KesFirmwareCalibration::modelWithoutCalibrationFirmwareFailsWithoutOpening()
{
    CalibrationRig rig(QStringLiteral("Arvo A10"));
    QSignalSpy failed(rig.engine.get(), &KesFirmware::firmware_failed);
    QSignalSpy opened(rig.engine.get(), &KesComm::openSucceed);
    QSignalSpy openFailed(rig.engine.get(), &KesComm::openFailed);
    QVERIFY(!rig.calibrate());
    QCOMPARE(texts(failed), QStringList(QStringLiteral("Firmware Not Found")));
    QCOMPARE(opened.count() + openFailed.count(), 0);
    QVERIFY(!rig.engine->isOpen());
    QVERIFY(!rig.engine->isBootloaderMode());
    QVERIFY(rig.received().isEmpty());
}

void tst_KesFirmwareCalibration::portThatCannotOpenFails()
{
    CalibrationRig rig(kLongWordModel);
    QSignalSpy failed(rig.engine.get(), &KesFirmware::firmware_failed);
    // A path inside the temporary home that names no device, so opening it fails.
    QVERIFY(!rig.engine->calibration(rig.home.path() + QStringLiteral("/no-such-port"), rig.model));
    QCOMPARE(texts(failed), QStringList(QStringLiteral("Port Open Failed")));
    QVERIFY(!rig.engine->isBootloaderMode());
}

// An assistant cancelled before its request reached the engine: the engine does not clear the
// flag, so it gives up at the bootloader instead of waiting for a power cycle.
void tst_KesFirmwareCalibration::cancelBeforeTheRequestStillCounts()
{
    CalibrationRig rig(kLongWordModel);
    QSignalSpy failed(rig.engine.get(), &KesFirmware::firmware_failed);
    rig.engine->requestCancel();
    // The failure is at bootloader entry rather than at the port or the image. That shows the
    // engine got past opening and acted on the earlier cancel request while it waited for the
    // bootloader.
    QVERIFY(!rig.calibrate());
    QCOMPARE(texts(failed), QStringList(QStringLiteral("Bootloader Entry Failed")));
    QVERIFY(!rig.engine->isOpen());
}

QTEST_GUILESS_MAIN(tst_KesFirmwareCalibration)
#include "tst_kesfirmwarecalibration.moc"
