/*
 * Runs the self-diagnosis of one device over its own packet transport. setDevice comes first.
 * prepareTest then moves a Modbus device to packet protocol, saves the control table as the dump
 * and factory-resets the device, after which the LED, calibration, position and velocity tests
 * drive the device and read it back. Every sampling cycle of the motion tests also appends one
 * block of the model's log window, and a set stop request ends a test between cycles. saveResult
 * packs the dump, the log and the verdicts into a result file; finishTest switches the LEDs and
 * torque off, tries to put a switched device back on Modbus, and closes the port.
 */
#include "diagnosis/kesselfdiagnosis.h"

#include "comm/kesmodbus.h"
#include "comm/resultcodes.h"
#include "devmodel/constants.h"
#include "diagnosis/diagnosisresult.h"

#include <QElapsedTimer>
#include <QTimer>

#include <cmath>
#include <memory>

namespace {

// The protocol-type register value of a device that speaks packet protocol 2.0.
constexpr int packetProtocolValue = 2;

// Wheel-mode goals: full speed one way, full speed the other way (the direction bit 1024).
constexpr int wheelForward = 1023;
constexpr int wheelBackward = 2047;

// Pass counting: a pass over the window is a distance in position steps of 0.29296875 degrees.
constexpr double degreesPerStep = 0.29296875;

// Unparsable text counts as 0, so a model with no usable scale measures every speed as 0.
double numberOf(const QString &text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok ? value : 0.0;
}

} // namespace

// Models whose wheel-mode speed is measured by timing passes over the position window in
// countPasses, rather than by reading a speed register.
const QVector<quint16> KesSelfDiagnosis::passCountingModels = {1110, 1112, 1114, 1118};

KesSelfDiagnosis::KesSelfDiagnosis(QObject *parent)
    : KesPort(parent)
    , m_ledTimer(new QTimer(this))
{
    // The timer is a child of this object and goes with it; each timeout flips the LEDs.
    connect(m_ledTimer, &QTimer::timeout, this, &KesSelfDiagnosis::onLedTimer);
}

KesSelfDiagnosis::~KesSelfDiagnosis() = default;

void KesSelfDiagnosis::setDevice(kes::DeviceInfo *device, const kes::ModelInfo *model)
{
    m_device = device;
    m_model = model;
}

// This matches positionTest: one settle sample, then five swings of two moves and a final move to
// the centre, which makes eleven moves, each followed by a settle. With moveMs 2000 and settleMs
// 500 that is 500 + 11 × 2500 = 28000 ms.
int KesSelfDiagnosis::positionNominalMs() const
{
    const Durations &d = m_durations;
    return d.settleMs + 11 * (d.moveMs + d.settleMs);
}

// Matches the five phases of the velocity tests: three rests and two runs.
int KesSelfDiagnosis::velocityNominalMs() const
{
    return 3 * m_durations.velocityRestMs + 2 * m_durations.velocityRunMs;
}

const kes::Item *KesSelfDiagnosis::item(const char *name) const
{
    // Returns null when no model is set or the model has no item of that name; every caller in
    // this file tolerates null.
    return m_model ? m_model->itemsByName.value(QLatin1String(name), nullptr) : nullptr;
}

void KesSelfDiagnosis::writeItem(const kes::Item *item, int value)
{
    if (!item || !m_device)
        return;
    uchar error = 0;
    // The write width follows the item's length; any other length writes nothing, and the device's
    // error byte is not looked at.
    switch (item->length) {
    case 1:
        write1Byte(id(), item->address, value, error);
        break;
    case 2:
        write2Byte(id(), item->address, value, error);
        break;
    case 4:
        write4Byte(id(), item->address, value, error);
        break;
    default:
        break;
    }
}

void KesSelfDiagnosis::write1(const kes::Item *item, int value)
{
    if (!item || !m_device)
        return;
    uchar error = 0;
    // Always a one-byte write, whatever the item's length.
    write1Byte(id(), item->address, value, error);
}

bool KesSelfDiagnosis::readValue(ushort address, int length, qint32 &value)
{
    uchar buffer[4] = {0, 0, 0, 0};
    uchar error = 0;
    // A failed transfer, or an error the device reports, leaves value untouched and returns false.
    if (length < 1 || length > 4 || readTxRx(id(), address, ushort(length), buffer, error) != 0 ||
        refused(error))
        return false;
    // Bytes arrive little endian. 2- and 4-byte values are sign-extended and 1-byte values are
    // not: FE FF read as 2 bytes gives -2, while a single FF gives 255.
    const quint32 raw = quint32(buffer[0]) | (quint32(buffer[1]) << 8) |
                        (quint32(buffer[2]) << 16) | (quint32(buffer[3]) << 24);
    if (length == 2)
        value = qint16(raw & 0xFFFF);
    else if (length == 4)
        value = qint32(raw);
    else
        value = qint32(raw & 0xFF);
    return true;
}

void KesSelfDiagnosis::readLogBlock()
{
    const kes::Diagnosis &d = m_model->diagnosis;
    QByteArray block(d.logLength, '\0');
    uchar error = 0;
    if (d.logLength == 0)
        return;
    // Only a complete, accepted read is appended, so the log holds whole blocks of logLength
    // bytes.
    if (readTxRx(id(), d.logAddress, d.logLength, reinterpret_cast<uchar *>(block.data()), error) ==
            0 &&
        !refused(error))
        m_logData.append(block);
}

// --- preparation and finish ------------------------------------------------------------------

bool KesSelfDiagnosis::switchModbusToPacket()
{
    // A temporary Modbus transport writes the protocol register; the device answers packets
    // from then on, on the same port and rate.
    auto modbus = std::make_unique<KesModbus>(this);
    modbus->setReplyTimeoutMs(m_durations.modbusReplyMs);
    if (!modbus->open(m_device->portName, m_device->baudRate)) {
        modbus->close();
        return false;
    }
    uchar error = 0;
    const int result =
        modbus->write1Byte(id(), m_device->modbusProtocolTypeAddress, packetProtocolValue, error);
    // The temporary transport is closed before returning, so the main transport can then open the
    // same port.
    modbus->close();
    if (result != kes::ResultSuccess)
        return false;
    // Remembered so that finishTest can put the device back on Modbus.
    m_modbusSwitched = true;
    m_device->protocolVersion = kes::Protocol::Version2;
    return true;
}

bool KesSelfDiagnosis::prepareTest()
{
    auto fail = [this] {
        emit prepare_failed();
        return false;
    };
    if (!m_model || !m_device)
        return fail();
    if (m_device->protocolVersion == kes::Protocol::Modbus && !switchModbusToPacket())
        return fail();
    if (!open(m_device->portName, m_device->baudRate))
        return fail();
    setProtocolVersion(m_device->protocolVersion);

    // When the low byte reads 1, both the device and this transport move to packetProtocolValue
    // and Version2. The value starts at 2, so a failed read changes nothing.
    if (const kes::Item *type = item("Protocol Type")) {
        qint32 value = 2;
        if (readValue(type->address, type->length, value) && (value & 0xFF) == 1) {
            write1(type, packetProtocolValue);
            setProtocolVersion(kes::Protocol::Version2);
            m_device->protocolVersion = kes::Protocol::Version2;
        }
    }

    // The dump is the only copy of the table from before the reset; a retry replaces it, so
    // the file always carries exactly the bytes its header announces.
    const kes::Diagnosis &d = m_model->diagnosis;
    QByteArray dump(d.dumpLength, '\0');
    uchar error = 0;
    if (readTxRx(id(), d.dumpAddress, d.dumpLength, reinterpret_cast<uchar *>(dump.data()),
                 error) != 0 ||
        refused(error))
        return fail();
    m_dumpData = dump;

    const kes::Item *baudItem = item("Baud Rate (Bus)");
    // The rate code is the low byte of the item's init value, mapped through the rate table of the
    // device's protocol. A missing item, a code of 0 or any other protocol ends the preparation.
    const int code = baudItem ? (baudItem->init & 0xFF) : 0;
    if (code == 0)
        return fail();
    int baud = 0;
    if (m_device->protocolVersion == kes::Protocol::Version1)
        baud = kes::baudRegister1.value(code, 0);
    else if (m_device->protocolVersion == kes::Protocol::Version2)
        baud = kes::baudRegister2.value(code, 0);
    else
        return fail();

    reset(id());

    if (m_device->protocolVersion == kes::Protocol::Version1) {
        // Protocol 1.0 devices come back from the reset with ID 1 at their default rate.
        if (!open(m_device->portName, baud))
            return fail();
        // The record follows the device, so later steps and finishTest reopen at ID 1 and at the
        // new rate.
        m_device->id = 1;
        m_device->baudRate = baud;
    }
    emit prepare_succeed();
    return true;
}

void KesSelfDiagnosis::finishTest(bool is_reset)
{
    if (!m_device) {
        emit finish_failed();
        return;
    }
    // The port is reopened when it is closed, for instance when prepareTest failed before opening
    // it.
    if (!isOpen() && !open(m_device->portName, m_device->baudRate)) {
        emit finish_failed();
        return;
    }
    stopLedTest();
    if (is_reset)
        reset(id());
    // Torque goes off after the optional reset, so it ends up off either way.
    writeItem(item("Torque Enable"), 0);
    if (m_modbusSwitched) {
        uchar error = 0;
        // Once the device is back on Modbus, so is its record: the reconnection and the next
        // run find a Modbus device, and the next preparation switches it to packets again.
        if (write1Byte(id(), m_device->modbusProtocolTypeAddress, kes::modbusProtocolType, error) ==
            kes::ResultSuccess) {
            m_modbusSwitched = false;
            m_device->protocolVersion = kes::Protocol::Modbus;
        }
    }
    close();
    // finish_succeed is emitted even when the Modbus write failed; only a missing device or port
    // gives finish_failed.
    emit finish_succeed();
}

// --- LED and calibration ---------------------------------------------------------------------

void KesSelfDiagnosis::startLedTest()
{
    m_ledState = true;
    // The first tick comes one period after the start and switches the LEDs on; each later tick
    // flips them.
    m_ledTimer->start(m_durations.ledPeriodMs);
}

void KesSelfDiagnosis::onLedTimer()
{
    // Both LED items are written; write1 skips whichever one the model lacks.
    write1(item("LED"), m_ledState ? 1 : 0);
    write1(item("LED Red"), m_ledState ? 255 : 0);
    m_ledState = !m_ledState;
}

void KesSelfDiagnosis::stopLedTest()
{
    m_ledState = false;
    // The timer stops before the off-writes, so no pending tick can switch the LEDs back on after
    // them.
    m_ledTimer->stop();
    if (!m_model)
        return;
    write1(item("LED"), 0);
    write1(item("LED Red"), 0);
}

void KesSelfDiagnosis::startCalibrationTest()
{
    if (!m_model)
        return;
    write1(item("Torque Enable"), 1);
    const kes::Item *low = item("Min Position Limit");
    if (!low)
        low = item("CW Angle Limit");
    // The lower limit's init value is kept for moveToCenter; it is 0 when the model has neither
    // limit item.
    m_calibrationLow = low ? low->init : 0;
    const kes::Item *goal = item("Goal Position");
    if (goal && (goal->length == 2 || goal->length == 4))
        writeItem(goal, m_calibrationLow);
    // moveToCenter runs once, centreDelayMs later, on this object's thread.
    QTimer::singleShot(m_durations.centreDelayMs, this, &KesSelfDiagnosis::moveToCenter);
}

void KesSelfDiagnosis::moveToCenter()
{
    const kes::Item *high = item("Max Position Limit");
    if (!high)
        high = item("CCW Angle Limit");
    // Integer midpoint of the two init limits: 0 and 4095 give 2047.
    const int center = (m_calibrationLow + (high ? high->init : 0)) / 2;
    const kes::Item *goal = item("Goal Position");
    if (goal && (goal->length == 2 || goal->length == 4))
        writeItem(goal, center);
}

// --- position test ---------------------------------------------------------------------------

void KesSelfDiagnosis::positionTest(int center, int cw, int ccw)
{
    stopLedTest();
    if (!m_model)
        return;
    const kes::Item *torque = item("Torque Enable");
    const kes::Item *goal = item("Goal Position");
    // Without torque or goal items the test ends at once with the stored verdict.
    if (!torque || !goal) {
        emit positionEnd(m_positionOk);
        return;
    }
    const Durations &d = m_durations;
    auto moveTo = [&](int target) {
        writeItem(goal, target);
        emit positionGoal(target);
        // A move ends with a settle sample; either step returns false only on a stop request, and
        // that ends the sequence.
        return moveAndWait(d.moveMs, target) && samplePosition(d.settleMs);
    };
    emit positionProgress(0);
    writeItem(torque, 1);
    bool running = samplePosition(d.settleMs);
    for (int swing = 0; running && swing < 5; ++swing)
        running = moveTo(cw) && moveTo(ccw);
    if (running && moveTo(center))
        emit positionProgress(positionNominalMs());
    emit positionEnd(m_positionOk);
}

bool KesSelfDiagnosis::samplePosition(int ms)
{
    return positionCycles(ms, false, 0);
}

bool KesSelfDiagnosis::moveAndWait(int ms, int goal)
{
    return positionCycles(ms, true, goal);
}

// Runs cycles of at least positionCycleMs until ms is spent or, when towardsGoal is set, until a
// position read back lies within positionThreshold of goal. It returns false only on a stop
// request. A move that runs out of time clears m_positionOk yet returns true, so the remaining
// moves still run.
bool KesSelfDiagnosis::positionCycles(int ms, bool towardsGoal, int goal)
{
    const kes::Item *present = item("Present Position");
    const bool readable = present && (present->length == 2 || present->length == 4);
    // A goal counts as reached only on a position actually read: a device that never answers
    // must not pass.
    bool haveRead = false;
    qint64 distance = 0;
    forever
    {
        if (m_stopRequested.load())
            return false;
        QElapsedTimer cycle;
        cycle.start();
        qint32 position = 0;
        if (readable && readValue(present->address, present->length, position)) {
            haveRead = true;
            // The distance is absolute: goal 2000 and position 1990 give 10.
            distance = std::llabs(qint64(goal) - position);
            emit positionData(position);
        }
        readLogBlock();
        int elapsed = int(cycle.elapsed());
        if (elapsed < m_durations.positionCycleMs) {
            // Short cycles are padded with pause, and the padded length is what gets counted.
            pause(m_durations.positionCycleMs - elapsed);
            elapsed = m_durations.positionCycleMs;
        }
        emit positionProgress(elapsed);
        ms -= elapsed;
        if (towardsGoal) {
            if (ms < 0) {
                m_positionOk = false;
                return true;
            }
            if (haveRead && distance <= m_model->diagnosis.positionThreshold) {
                // When the goal is reached early, the time left over from ms is reported as
                // progress.
                emit positionProgress(ms);
                return true;
            }
        } else if (ms < 0) {
            return true;
        }
    }
}

// --- velocity test ---------------------------------------------------------------------------

void KesSelfDiagnosis::velocityTest()
{
    stopLedTest();
    const kes::Item *torque = item("Torque Enable");
    if (!m_model || !torque) {
        emit velocityEnd(m_velocityMinOk, m_velocityMaxOk);
        return;
    }
    emit velocityProgress(0);
    m_speedSum = 0.0;
    m_speedCount = 0;

    QString mode;
    // Names are tried in the order PWM, Wheel, Velocity, and the first one the model has wins. A
    // model with none of them leaves mode empty, applies nothing and ends with finished true.
    for (const char *name : {"PWM", "Wheel", "Velocity"}) {
        for (const kes::ModelMode &m : m_model->modes)
            if (mode.isEmpty() && m.name == QLatin1String(name))
                mode = m.name;
    }
    // The mode is applied with torque off, and torque is enabled afterwards for the run.
    writeItem(torque, 0);
    applyMode(mode);
    writeItem(torque, 1);

    bool finished = true;
    if (mode == QLatin1String("PWM")) {
        const kes::Item *limitItem = item("PWM Limit");
        // The PWM run goes to the limit item's maximum, the velocity run to the limit item's init
        // value; a missing limit item makes the run go to 0.
        finished = runGoalPhases(item("Goal PWM"), limitItem ? limitItem->max.toInt() : 0);
    } else if (mode == QLatin1String("Velocity")) {
        const kes::Item *limitItem = item("Velocity Limit");
        finished = runGoalPhases(item("Goal Velocity"), limitItem ? limitItem->init : 0);
    } else if (mode == QLatin1String("Wheel")) {
        // The wheel path emits its own end signals, so this returns at once.
        runWheelPhases(item("Moving Speed"));
        return;
    }
    if (finished) {
        writeItem(torque, 0);
        emit velocityProgress(velocityNominalMs());
    }
    emit velocityEnd(m_velocityMinOk, m_velocityMaxOk);
}

bool KesSelfDiagnosis::runGoalPhases(const kes::Item *goal, int limit)
{
    const Durations &d = m_durations;
    const struct
    {
        int goal;
        int ms;
        bool accumulate;
    } phases[] = {{0, d.velocityRestMs, false},
                  {limit, d.velocityRunMs, true},
                  {0, d.velocityRestMs, false},
                  {-limit, d.velocityRunMs, true},
                  {0, d.velocityRestMs, false}};
    // Speed is summed only in the two run phases, so the rests do not lower the average; each
    // phase recomputes the verdict from the average so far.
    for (const auto &phase : phases) {
        writeItem(goal, phase.goal);
        if (!sampleVelocity(phase.ms, phase.accumulate))
            return false;
    }
    return true;
}

void KesSelfDiagnosis::runWheelPhases(const kes::Item *goal)
{
    const Durations &d = m_durations;
    const bool counting = passCountingModels.contains(m_model->modelNumber);
    const struct
    {
        int goal;
        int ms;
        bool running;
    } phases[] = {{0, d.velocityRestMs, false},
                  {wheelForward, d.velocityRunMs, true},
                  {0, d.velocityRestMs, false},
                  {wheelBackward, d.velocityRunMs, true},
                  {0, d.velocityRestMs, false}};
    bool finished = true;
    for (const auto &phase : phases) {
        writeItem(goal, phase.goal);
        // Counting models time passes, counting upward only in the forward phase; the others read
        // the speed register as runGoalPhases does.
        finished = counting ? countPasses(phase.ms, phase.goal == wheelForward)
                            : sampleVelocity(phase.ms, phase.running);
        if (!finished)
            break;
    }
    // Torque goes off whether or not the phases finished.
    writeItem(item("Torque Enable"), 0);
    if (finished)
        emit velocityProgress(velocityNominalMs());
    emit velocityEnd(m_velocityMinOk, m_velocityMaxOk);
}

void KesSelfDiagnosis::applyMode(const QString &name)
{
    for (const kes::ModelMode &mode : m_model->modes) {
        if (mode.name != name)
            continue;
        // mode.set holds comma-separated "addrN=V" pairs, so "addr11=1" writes 1 to the item at
        // address 11. Parts without exactly one '=' are skipped, and an address that no item has
        // gives null, which writeItem ignores.
        for (const QString &part : mode.set.split(QLatin1Char(','))) {
            const QStringList pieces = part.split(QLatin1Char('='));
            if (pieces.size() != 2)
                continue;
            QString address = pieces[0];
            address.remove(QLatin1String("addr"));
            writeItem(m_model->itemsByAddress.value(address.toInt(), nullptr), pieces[1].toInt());
        }
        // Only the first mode with this name is applied.
        return;
    }
}

void KesSelfDiagnosis::velocityVerdict(double measured)
{
    const double expected = m_model->diagnosis.velocityRpm;
    // The tolerance is a tenth of the expected speed, at most 50: 60 rpm accepts 54 to 66, and
    // 1000 rpm accepts 950 to 1050.
    const double tolerance = std::min(expected * 0.1, 50.0);
    if (m_speedCount == 0) {
        // No speed was ever measured: the device cannot have run at its speed.
        m_velocityMinOk = false;
        m_velocityMaxOk = false;
        return;
    }
    // A speed exactly on a bound passes.
    m_velocityMinOk = !(measured < expected - tolerance);
    m_velocityMaxOk = !(measured > expected + tolerance);
}

bool KesSelfDiagnosis::sampleVelocity(int ms, bool accumulate)
{
    const kes::Item *speedItem = item("Present Speed");
    const kes::Item *velocityItem = item("Present Velocity");
    const kes::Item *source = nullptr;
    // When the model has Present Speed, it is the only source and is used only at 2 bytes;
    // otherwise Present Velocity is used at 4 bytes.
    if (speedItem)
        source = speedItem->length == 2 ? speedItem : nullptr;
    else if (velocityItem && velocityItem->length == 4)
        source = velocityItem;
    forever
    {
        if (m_stopRequested.load())
            return false;
        QElapsedTimer cycle;
        cycle.start();
        qint32 r = 0;
        if (source && readValue(source->address, source->length, r)) {
            const qint32 dir = source->direction();
            const double scale = numberOf(source->scale());
            // A raw value at or above the direction value counts as the other direction with
            // magnitude r − dir: with direction 1024, a raw 1124 gives 100 × scale. Only the
            // magnitude is kept.
            double speed = (dir != 0 && dir <= r) ? -(double(r) - dir) * scale : r * scale;
            speed = std::fabs(speed);
            emit velocityData(speed);
            if (accumulate) {
                m_speedSum += speed;
                ++m_speedCount;
            }
        }
        readLogBlock();
        const int elapsed = int(cycle.elapsed());
        emit velocityProgress(elapsed);
        ms -= elapsed;
        if (ms < 0) {
            // The verdict uses the running average, or 0 when nothing has been summed, and
            // velocityVerdict fails that case.
            velocityVerdict(m_speedCount ? m_speedSum / m_speedCount : 0.0);
            return true;
        }
    }
}

bool KesSelfDiagnosis::countPasses(int ms, bool upward)
{
    const kes::Item *window = item("Min Position Limit");
    if (!window)
        window = item("CW Angle Limit");
    int lower = 102;
    int upper = 922;
    int bound = 1844;
    if (window) {
        const int a = window->min.toInt();
        const int b = window->max.toInt();
        // The window is the limit item's range with a tenth cut off each end: 0 and 1023 give step
        // 102, lower 102, upper 921 and bound 1842.
        const int step = (b - a) / 10;
        lower = a + step;
        upper = b - step;
        bound = 2 * upper;
    }
    const kes::Item *present = item("Present Position");
    qint32 p = 0;
    bool started = false;
    qint64 startTime = 0;
    int startPosition = 0;
    QElapsedTimer clock;
    clock.start();
    forever
    {
        if (m_stopRequested.load())
            return false;
        const qint64 cycleStart = clock.elapsed();
        if (present && present->length == 2)
            readValue(present->address, 2, p);
        const bool before = upward ? p < lower : p > upper;
        const bool beyond = upward ? p > upper : p < lower;
        if (before) {
            // Each reading before the window restarts the pass, so timing begins at the last such
            // reading.
            started = true;
            startTime = clock.elapsed();
            startPosition = p;
        } else if (started && beyond) {
            const qint64 passMs = clock.elapsed() - startTime;
            const int distance = upward ? p - startPosition : startPosition - p;
            started = false;
            if (passMs > 0 && distance > 0) {
                // The rpm comes from the angle covered and the time taken: 1024 steps are 300
                // degrees, and covering them in 250 ms means a full turn takes 300 ms, which gives
                // 200 rpm.
                const double rpm = 60000.0 / (passMs * 360.0 / (distance * degreesPerStep));
                // Readings at or above bound are not counted.
                if (rpm < bound) {
                    emit velocityData(rpm);
                    m_speedSum += rpm;
                    ++m_speedCount;
                }
            }
        }
        const int elapsed = int(clock.elapsed() - cycleStart);
        emit velocityProgress(elapsed);
        ms -= elapsed;
        if (ms < 0) {
            velocityVerdict(3.0 * m_speedCount);
            return true;
        }
    }
}

// --- result file -----------------------------------------------------------------------------

void KesSelfDiagnosis::saveResult(QString path)
{
    kes::DiagnosisResult result;
    if (m_model) {
        result.modelNumber = m_model->modelNumber;
        result.limits = m_model->diagnosis;
    }
    if (m_device)
        result.firmwareVersion = m_device->firmwareVersion;
    // The LED and calibration verdicts are read from atomics; the velocity verdict needs both the
    // lower and the upper check to pass.
    result.led = m_ledOk.load();
    result.calibration = m_calibrationOk.load();
    result.position = m_positionOk;
    result.velocity = m_velocityMinOk && m_velocityMaxOk;
    result.dump = m_dumpData;
    result.log = m_logData;
    QString error;
    const bool ok = kes::writeDiagnosisResult(path, result, &error);
    // The outcome goes out as a signal, carrying the reason when writing failed.
    emit resultSaved(path, ok, error);
}
