/*
 * Tests KesProtocolComm over an in-process SimPipe to a SimBus that holds a kx10 at ID 1 and a
 * kx20 at ID 2. PipeComm stubs every port operation to succeed, so only the protocol path runs.
 * Calls are checked through the bytes written, the completion signals and the values the simulated
 * devices end up holding. The calibration tests drive the sequence ready, steps 0 to 3, then
 * finish. Where they need a servo that answers, CalibratingLine acts as calibration firmware: it
 * answers commands with "ready" and goes silent for a while after each reboot.
 */
#include "comm/kesprotocol1.h"
#include "comm/kesprotocolcomm.h"
#include "support/simbus.h"
#include "support/simpipe.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

namespace {

// A protocol transport whose medium is the in-process pipe to a simulated bus.
class PipeComm : public KesProtocolComm
{
public:
    // Starts on protocol 2.0 and binds the protocol objects to the pipe, so every request goes
    // through the simulated bus.
    explicit PipeComm(kestest::SimPipe *pipe)
    {
        setProtocolVersion(kes::Protocol::Version2);
        bindProtocols(pipe);
    }
    // Fills the four stored positions directly, so calibration_finish can be tested without
    // running the steps that would store them.
    void setCalibrationPositions(int a, int b, int c, int d)
    {
        m_calibrationPositions[0] = a;
        m_calibrationPositions[1] = b;
        m_calibrationPositions[2] = c;
        m_calibrationPositions[3] = d;
    }
    void setCalibrationParam(const KesComm::CalibrationParam &param) { m_calibrationParam = param; }

    // Port handling is stubbed to succeed and the update and graph reads do nothing, which leaves
    // only the protocol calls in play.
    bool isOpen() override { return true; }
    bool setBaudrate(int) override { return true; }
    bool open(QString, int) override { return true; }
    void close() override {}
    bool connectDevice(uchar) override { return true; }
    void disconnectDevice() override {}
    int updateRead(uchar, ushort) override { return 0; }
    int graphRead(uchar, ushort, ushort) override { return 0; }
    int multiGraphRead(kes::MultiGraphReadParams) override { return 0; }
};

// Calibration items placed in free RAM of the simulated servo.
KesComm::CalibrationParam calibrationItems(quint16 id, quint16 responseLength = 1)
{
    KesComm::CalibrationParam p;
    p.id = id;
    // Entry i of both arrays forms item i: 132 takes 4 bytes, 154 takes 2, and responseLength
    // sizes the third item, the one the odd-length test makes three bytes long.
    const quint16 addresses[5] = {132, 150, 151, 152, 154};
    const quint16 lengths[5] = {4, 1, responseLength, 1, 2};
    for (int i = 0; i < 5; ++i) {
        p.address[i] = addresses[i];
        p.length[i] = lengths[i];
    }
    return p;
}

// The line to a servo that runs its calibration firmware, as far as the host can tell: a
// command written to the command item is answered "ready" (3) in the response item, and after
// a reboot (instruction 8, acknowledged first) the servo answers nothing until it has started
// again, startMs later (never when negative).
class CalibratingLine : public kestest::SimPipe
{
public:
    CalibratingLine(kestest::SimBus *bus, int id, const KesComm::CalibrationParam &items,
                    int startMs)
        : SimPipe(bus)
        , m_bus(bus)
        , m_id(id)
        , m_items(items)
        , m_startMs(startMs)
    {
    }
    int reboots() const { return m_reboots; }

protected:
    // Counts the packets the servo has received before forwarding, so react sees exactly the
    // packets this write delivered.
    qint64 writeData(const char *data, qint64 size) override
    {
        kestest::SimDevice *servo = m_bus->device(m_id);
        // Set before forwarding, so a packet written while the servo restarts gets no reply. It is
        // cleared again once the servo has started.
        servo->faults().dropReplies = starting() ? 1 : 0;
        const int seen = servo->received().size();
        const qint64 written = SimPipe::writeData(data, size);
        for (int i = seen; i < servo->received().size(); ++i)
            react(*servo, servo->received().at(i));
        return written;
    }

private:
    bool starting() const
    {
        // False before any reboot. After a reboot it stays true until startMs has passed, or for
        // good when startMs is negative.
        return m_rebooted.isValid() && (m_startMs < 0 || m_rebooted.elapsed() < m_startMs);
    }
    // A protocol 2.0 packet as received: header, ID, length, instruction, parameters, CRC.
    void react(kestest::SimDevice &servo, const QByteArray &packet)
    {
        // Byte 7 comes after the four header bytes, the ID and the two length bytes.
        const uchar instruction = uchar(packet.at(7));
        if (instruction == 0x08) {
            // The reboot packet itself is still answered, because dropReplies was decided for this
            // write before the reboot was seen.
            ++m_reboots;
            m_rebooted.start();
            return;
        }
        // The address is in bytes 8 and 9, low byte first; for example, 150 arrives as 96 00.
        // Shorter packets get -1, which matches no item.
        const int address =
            packet.size() > 10 ? uchar(packet.at(8)) | uchar(packet.at(9)) << 8 : -1;
        // A write to the command item by instruction 0x03 or 0x0D sets the response item to 3, the
        // "ready" answer.
        if ((instruction == 0x03 || instruction == 0x0D) &&
            address == m_items.address[KesComm::QcCommand])
            servo.setValue(m_items.address[KesComm::QcResponse],
                           m_items.length[KesComm::QcResponse], 3);
    }

    kestest::SimBus *m_bus;
    int m_id;
    KesComm::CalibrationParam m_items;
    int m_startMs;
    // Invalid until the first reboot, then restarted at each one.
    QElapsedTimer m_rebooted;
    int m_reboots = 0;
};

} // namespace

class tst_KesProtocolComm : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void perCallProtocolSwitchSendsThatProtocolAndRestores();
    void unknownPerCallVersionRunsOnCurrentProtocol();
    void writeCompletionCarriesRequestedData();
    void readReportsItsResultAndValue_data();
    void readReportsItsResultAndValue();
    void blockingReadLeavesDataUntouchedOnFailure();
    void calibrationStepOutOfRangeFailsWithoutTraffic_data();
    void calibrationStepOutOfRangeFailsWithoutTraffic();
    void calibrationItemOfOddLengthFails();
    void calibrationFinishWritesComplementOfPositionSum();
    void calibrationRoadSucceedsAndRestartsAfterReadyStepZeroAndFinish();
    void calibrationStepFailsWhenThePositionReadIsRefused();
    void calibrationRestartPingsOnlyOnceTheServoIsBack_data();
    void calibrationRestartPingsOnlyOnceTheServoIsBack();
    void movingBitTellsTheDeviceMoves_data();
    void movingBitTellsTheDeviceMoves();
    void dumpReadDataReportsTheReply();

private:
    std::unique_ptr<kestest::SimBus> m_bus;
    std::unique_ptr<kestest::SimPipe> m_pipe;
    std::unique_ptr<PipeComm> m_comm;
};

void tst_KesProtocolComm::init()
{
    m_bus = std::make_unique<kestest::SimBus>();
    // ID 9 is on no device and serves the no-reply cases below.
    QVERIFY(m_bus->addDevice(kestest::SimBus::fixture("sim-kx10.xml"), 1));
    QVERIFY(m_bus->addDevice(kestest::SimBus::fixture("sim-kx20.xml"), 2));
    m_pipe = std::make_unique<kestest::SimPipe>(m_bus.get());
    m_pipe->open(QIODevice::ReadWrite);
    m_comm = std::make_unique<PipeComm>(m_pipe.get());
}

void tst_KesProtocolComm::cleanup()
{
    // comm points into the pipe and the pipe into the bus, so they are dropped in the reverse
    // order of init.
    m_comm.reset();
    m_pipe.reset();
    m_bus.reset();
}

void tst_KesProtocolComm::perCallProtocolSwitchSendsThatProtocolAndRestores()
{
    QSignalSpy written(m_comm.get(), &KesComm::write1ByteCompleted);
    // The per-call version sends this one write as a protocol 1.0 packet, and the comm is back on
    // 2.0 afterwards.
    const int result = m_comm->write1ByteTxRx(1, 64, 1, kes::Protocol::Version1);
    QVERIFY(m_pipe->written().startsWith(QByteArray::fromHex("FFFF0104034001B6")));
    QCOMPARE(result, 0);
    QCOMPARE(written.count(), 1);
    QCOMPARE(m_comm->protocolVersion(), kes::Protocol::Version2);
}

void tst_KesProtocolComm::unknownPerCallVersionRunsOnCurrentProtocol()
{
    // Unknown keeps the current protocol, so the packet carries the 2.0 header.
    QCOMPARE(m_comm->write1ByteTxRx(2, 64, 1, kes::Protocol::Unknown), 0);
    QVERIFY(m_pipe->written().startsWith(QByteArray::fromHex("FFFFFD00")));
    QCOMPARE(m_comm->protocolVersion(), kes::Protocol::Version2);
}

void tst_KesProtocolComm::writeCompletionCarriesRequestedData()
{
    QSignalSpy written(m_comm.get(), &KesComm::write4ByteCompleted);
    QCOMPARE(m_comm->write4ByteTxRx(2, 116, 3000), 0);
    QCOMPARE(written.count(), 1);
    const QList<QVariant> args = written.takeFirst();
    QCOMPARE(args.at(0).toInt(), 0);
    // The signal echoes the result, ID, address and requested value, and the device holds that
    // value afterwards.
    QCOMPARE(args.at(1).value<uchar>(), uchar(2));
    QCOMPARE(args.at(2).value<ushort>(), ushort(116));
    QCOMPARE(args.at(3).value<uint>(), 3000u);
    QCOMPARE(m_bus->device(2)->value(116, 4), 3000u);
}

void tst_KesProtocolComm::readReportsItsResultAndValue_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("data");
    QTest::newRow("present device") << 2 << 0 << 2100;
    // ID 9 answers nothing, yet the signal still fires once, carrying -3001 and a value of 0.
    QTest::newRow("no reply") << 9 << -3001 << 0;
}

void tst_KesProtocolComm::readReportsItsResultAndValue()
{
    QFETCH(int, id);
    QFETCH(int, result);
    QFETCH(int, data);
    QSignalSpy read(m_comm.get(), &KesComm::read2ByteCompleted);
    QCOMPARE(m_comm->read2ByteTxRx(uchar(id), 0), result);
    QCOMPARE(read.count(), 1);
    const QList<QVariant> args = read.takeFirst();
    QCOMPARE(args.at(0).toInt(), result);
    QCOMPARE(args.at(1).value<uchar>(), uchar(id));
    QCOMPARE(args.at(2).value<ushort>(), ushort(0));
    QCOMPARE(int(args.at(3).value<ushort>()), data);
    QCOMPARE(args.at(4).value<uchar>(), uchar(0));
}

void tst_KesProtocolComm::blockingReadLeavesDataUntouchedOnFailure()
{
    int data = 1234;
    uchar error = 0;
    // The failed read leaves data at 1234. The read of ID 2 then overwrites it with 2048 from the
    // fixture.
    QCOMPARE(m_comm->read4Byte(9, 116, data, error), -3001);
    QCOMPARE(data, 1234);
    QCOMPARE(m_comm->read4Byte(2, 116, data, error), 0);
    QCOMPARE(data, 2048);
}

void tst_KesProtocolComm::calibrationStepOutOfRangeFailsWithoutTraffic_data()
{
    QTest::addColumn<int>("step");
    // Valid steps are 0 to 3. Both 4 and -1 raise calibration_nextFailed with that step and send
    // no packet.
    QTest::newRow("above") << 4;
    QTest::newRow("negative") << -1;
}

void tst_KesProtocolComm::calibrationStepOutOfRangeFailsWithoutTraffic()
{
    QFETCH(int, step);
    m_comm->setCalibrationParam(calibrationItems(2));
    QSignalSpy failed(m_comm.get(), &KesComm::calibration_nextFailed);
    m_comm->calibration_next_step(step);
    QCOMPARE(failed.count(), 1);
    QCOMPARE(failed.at(0).at(0).toInt(), step);
    QVERIFY(m_pipe->written().isEmpty());
}

void tst_KesProtocolComm::calibrationItemOfOddLengthFails()
{
    // "QC Response" of three bytes cannot be written, so the first command fails at once.
    QSignalSpy failed(m_comm.get(), &KesComm::calibration_readyFaild);
    m_comm->calibration_ready(calibrationItems(2, 3));
    QCOMPARE(failed.count(), 1);
    QVERIFY(m_pipe->written().isEmpty());
}

void tst_KesProtocolComm::calibrationFinishWritesComplementOfPositionSum()
{
    m_comm->setCalibrationParam(calibrationItems(2));
    m_comm->setCalibrationPositions(1000, 2000, 3000, 4000);
    QSignalSpy failed(m_comm.get(), &KesComm::calibration_finishFailed);
    m_comm->calibration_finish();
    // The simulated servo knows no calibration and never answers "ready" (3), so the finish
    // fails after its write; the written value is what matters here.
    QCOMPARE(failed.count(), 1);
    // Worked: 1000 + 2000 + 3000 + 4000 = 10000, and 65535 - 10000 = 55535 goes into the two-byte
    // item at 154. The one-byte command item at 150 holds 35 afterwards.
    QCOMPARE(m_bus->device(2)->value(154, 2), 55535u);
    QCOMPARE(m_bus->device(2)->value(150, 1), 35u);
}

void tst_KesProtocolComm::calibrationRoadSucceedsAndRestartsAfterReadyStepZeroAndFinish()
{
    const KesComm::CalibrationParam items = calibrationItems(2);
    // After each reboot the servo answers again once 300 has passed.
    CalibratingLine line(m_bus.get(), 2, items, 300);
    line.open(QIODevice::ReadWrite);
    PipeComm comm(&line);
    kestest::SimDevice *servo = m_bus->device(2);
    QSignalSpy readyFailed(&comm, &KesComm::calibration_readyFaild);
    QSignalSpy ready(&comm, &KesComm::calibration_readySucceed);
    QSignalSpy stepFailed(&comm, &KesComm::calibration_nextFailed);
    QSignalSpy step(&comm, &KesComm::calibration_nextSucceed);
    QSignalSpy finishFailed(&comm, &KesComm::calibration_finishFailed);
    QSignalSpy finished(&comm, &KesComm::calibration_finishSucceed);

    // calibration_ready gets the items as its argument, and the steps and the finish below run
    // without any other setCalibrationParam call.
    comm.calibration_ready(items);
    QCOMPARE(ready.count(), 1);
    // calibration_ready restarts the servo once.
    QCOMPARE(line.reboots(), 1);
    // Each step stores the raw position the servo stands at; only step 0 restarts it.
    for (int i = 0; i < 4; ++i) {
        // Each step copies the raw position it reads into the two-byte QcData item, here 1000 up
        // to 4000.
        servo->setValue(items.address[KesComm::PositionRaw], 4, quint32(1000 * (i + 1)));
        comm.calibration_next_step(i);
        QCOMPARE(step.count(), i + 1);
        QCOMPARE(step.last().at(0).toInt(), i);
        QCOMPARE(servo->value(items.address[KesComm::QcData], 2), quint32(1000 * (i + 1)));
        QCOMPARE(line.reboots(), 2);
    }
    comm.calibration_finish();
    QCOMPARE(finished.count(), 1);
    // The finish is the third restart, after ready and step 0.
    QCOMPARE(line.reboots(), 3);
    // The finish stores the complement of the sum of the four positions.
    QCOMPARE(servo->value(items.address[KesComm::QcData], 2), 55535u);
    QCOMPARE(readyFailed.count() + stepFailed.count() + finishFailed.count(), 0);
}

// A servo that refuses to read its raw position has given no position to store.
void tst_KesProtocolComm::calibrationStepFailsWhenThePositionReadIsRefused()
{
    const KesComm::CalibrationParam items = calibrationItems(2);
    CalibratingLine line(m_bus.get(), 2, items, 300);
    line.open(QIODevice::ReadWrite);
    PipeComm comm(&line);
    comm.setCalibrationParam(items);
    kestest::SimDevice *servo = m_bus->device(2);
    servo->setValue(items.address[KesComm::PositionRaw], 4, 1234);
    servo->setValue(items.address[KesComm::QcData], 2, 77);
    // The servo refuses the raw position read, so the step must fail and leave QcData at 77.
    servo->faults().refusedReadAddress = items.address[KesComm::PositionRaw];
    QSignalSpy stepFailed(&comm, &KesComm::calibration_nextFailed);
    QSignalSpy step(&comm, &KesComm::calibration_nextSucceed);
    comm.calibration_next_step(1);
    QCOMPARE(stepFailed.count(), 1);
    QCOMPARE(step.count(), 0);
    QCOMPARE(servo->value(items.address[KesComm::QcData], 2), 77u);
}

void tst_KesProtocolComm::calibrationRestartPingsOnlyOnceTheServoIsBack_data()
{
    QTest::addColumn<int>("startMs");
    QTest::addColumn<bool>("succeeds");
    QTest::newRow("back within the wait") << 300 << true;
    QTest::newRow("never back") << -1 << false;
}

void tst_KesProtocolComm::calibrationRestartPingsOnlyOnceTheServoIsBack()
{
    QFETCH(int, startMs);
    QFETCH(bool, succeeds);
    const KesComm::CalibrationParam items = calibrationItems(2);
    // With 300 the servo comes back and finish succeeds, so finish keeps trying for longer than
    // that. With -1 the servo never answers again and finish fails, after rebooting exactly once.
    CalibratingLine line(m_bus.get(), 2, items, startMs);
    line.open(QIODevice::ReadWrite);
    PipeComm comm(&line);
    comm.setCalibrationParam(items);
    QSignalSpy failed(&comm, &KesComm::calibration_finishFailed);
    QSignalSpy finished(&comm, &KesComm::calibration_finishSucceed);
    comm.calibration_finish();
    QCOMPARE(line.reboots(), 1);
    QCOMPARE(finished.count(), succeeds ? 1 : 0);
    QCOMPARE(failed.count(), succeeds ? 0 : 1);
}

void tst_KesProtocolComm::movingBitTellsTheDeviceMoves_data()
{
    QTest::addColumn<int>("movingByte");
    QTest::addColumn<int>("deviceId");
    QTest::addColumn<bool>("moving");
    QTest::newRow("standing") << 0x00 << 2 << false;
    QTest::newRow("moving bit") << 0x02 << 2 << true;
    // 0x05 sets bits 0 and 2 but not bit 1, so the device counts as standing; 0x02 is bit 1 alone.
    QTest::newRow("other bits only") << 0x05 << 2 << false;
    // ID 9 answers nothing, and a read that gets no answer counts as moving.
    QTest::newRow("no answer counts as moving") << 0x00 << 9 << true;
}

void tst_KesProtocolComm::movingBitTellsTheDeviceMoves()
{
    QFETCH(int, movingByte);
    QFETCH(int, deviceId);
    QFETCH(bool, moving);
    kes::MotionAgingOption option;
    option.ids = {deviceId};
    kes::MotionStep step;
    step.goalPositions = {1000};
    option.motions = {step};
    // The byte always goes to device 2, so in the ID 9 row nothing reads it.
    m_bus->device(2)->setValue(option.movingAddress, 1, quint32(movingByte));
    QCOMPARE(m_comm->isMoving(option), moving);
}

void tst_KesProtocolComm::dumpReadDataReportsTheReply()
{
    // The dump board is a third device on this bus, at ID 200.
    kestest::SimDevice *board = m_bus->addDevice(kestest::SimBus::fixture("sim-kx20.xml"), 200);
    QVERIFY(board);
    board->setDumpBlock(1, QByteArray(64, '\x5A'));
    QSignalSpy done(m_comm.get(), &KesComm::dumpReadDataCompleted);
    QCOMPARE(m_comm->dumpReadData(1, 0, 16), 0);
    QCOMPARE(done.count(), 1);
    QCOMPARE(done.at(0).at(0).toInt(), 0);
    // Argument 2 echoes block 1, the block that was asked for.
    QCOMPARE(done.at(0).at(2).toInt(), 1);
    // The whole status packet: header, ID 200, ..., error byte, 16 data bytes, CRC.
    const QByteArray reply = done.at(0).at(3).toByteArray();
    QCOMPARE(uchar(reply.at(4)), uchar(200));
    // 11 framing bytes plus 16 data bytes make 27.
    QCOMPARE(reply.size(), 11 + 16);
}

QTEST_GUILESS_MAIN(tst_KesProtocolComm)
#include "tst_kesprotocolcomm.moc"
