// KesModbus: control-table accesses mapped onto holding registers, and the operations that
// have no Modbus counterpart.
#include "comm/kesmodbus.h"

#include "comm/resultcodes.h"

#include <QModbusDataUnit>

#include <algorithm>

namespace {

// Block reads wait 5 ms per register or the plain reply time-out, whichever is longer: 8 registers
// give 40 ms, so the default 50 ms wins; 125 registers give 625 ms.
constexpr int blockTimeoutPerRegisterMs = 5;
// The Modbus limit for one read of holding registers; blockRead splits longer blocks into pieces
// of this size, and readRegisters refuses anything larger.
constexpr int maxBlockRegisters = 125;

QModbusDataUnit holding(int start, int count)
{
    // The count is cut to 16 bits; no caller here asks for more than 125 registers.
    return QModbusDataUnit(QModbusDataUnit::HoldingRegisters, start, quint16(count));
}

QModbusDataUnit holding(int start, const QVector<quint16> &values)
{
    return QModbusDataUnit(QModbusDataUnit::HoldingRegisters, start, values);
}

// The byte of a register that a control-table address names: odd addresses the high-order byte.
int byteOf(quint16 reg, ushort address)
{
    // Example: register 0x1234 gives 0x12 at address 5 and 0x34 at address 4.
    return address & 1 ? reg >> 8 : reg & 0xFF;
}

quint16 withByte(quint16 reg, ushort address, int data)
{
    // Only the addressed byte changes and data is cut to 8 bits: register 0x1234 with data 0xAB
    // gives 0xAB34 at address 7 and 0x12AB at address 6.
    return address & 1 ? quint16(((data & 0xFF) << 8) | (reg & 0x00FF))
                       : quint16((reg & 0xFF00) | (data & 0xFF));
}

int longOf(const QVector<quint16> &values)
{
    // The first register is the low half, matching writeLong: {0x5678, 0x1234} gives 0x12345678.
    // value() yields 0 for a missing index, so a single register comes back zero-extended.
    return int(uint(values.value(0)) | (uint(values.value(1)) << 16));
}

} // namespace

// --- single accesses ------------------------------------------------------------------------

// A read answered with another number of registers than asked for is not the answer to it:
// fewer is a short reply, more a malformed one. Neither passes on a value.
KesModbus::Outcome KesModbus::withAskedCount(Outcome out, int registers)
{
    // Only a reply that succeeded is checked; an exception keeps its own result and error. Asking
    // 2 and getting 1 gives ResultShortReply, getting 3 gives ResultRxFailed.
    if (out.result == 0 && !out.exception && out.values.size() != registers) {
        out.result = out.values.size() < registers ? kes::ResultShortReply : kes::ResultRxFailed;
        out.values.clear();
    }
    return out;
}

KesModbus::Outcome KesModbus::readOne(uchar id, ushort address, int registers)
{
    // The register is address / 2, so addresses 4 and 5 both read register 2; a 4-byte read at
    // address 5 reads registers 2 and 3.
    return withAskedCount(request(id, holding(address / 2, registers), false, m_replyTimeoutMs),
                          registers);
}

// Read, modify, write back: the other byte of the register keeps the value just read.
KesModbus::Outcome KesModbus::writeByte(uchar id, ushort address, int data)
{
    const Outcome read = readOne(id, address, 1);
    // A send that failed or a closed port passes through unchanged, so the caller sees why nothing
    // was written.
    if (read.result == kes::ResultTxFailed || read.result == kes::ResultPortNotOpen)
        return read;
    // Any other failed read, an exception included, becomes ResultRxFailed with error 0 and
    // exception unset, so the write step is never sent and callers set no error byte.
    if (read.result != 0 || read.exception || read.values.size() != 1) {
        Outcome failed;
        failed.result = kes::ResultRxFailed;
        return failed;
    }
    const quint16 reg = withByte(read.values.at(0), address, data);
    Outcome out = request(id, holding(address / 2, QVector<quint16>{reg}), true, m_replyTimeoutMs);
    // Sticky across requests: updateRead clears it before its block read and drops the block if a
    // write was acknowledged meanwhile.
    m_written = m_written || (out.result == 0 && !out.exception);
    return out;
}

KesModbus::Outcome KesModbus::writeWord(uchar id, ushort address, int data)
{
    // One register at address / 2 carries the low 16 bits of data.
    Outcome out = request(id, holding(address / 2, QVector<quint16>{quint16(data & 0xFFFF)}), true,
                          m_replyTimeoutMs);
    m_written = m_written || (out.result == 0 && !out.exception);
    return out;
}

KesModbus::Outcome KesModbus::writeLong(uchar id, ushort address, int data)
{
    // Going through uint keeps the bit pattern: -1 gives {0xFFFF, 0xFFFF}, 0x12345678 gives
    // {0x5678, 0x1234}, low word first.
    const uint value = uint(data);
    const QVector<quint16> regs{quint16(value & 0xFFFF), quint16(value >> 16)};
    Outcome out = request(id, holding(address / 2, regs), true, m_replyTimeoutMs);
    m_written = m_written || (out.result == 0 && !out.exception);
    return out;
}

KesModbus::Outcome KesModbus::readWidth(uchar id, ushort address, int width)
{
    // Widths 1 and 2 both read one register; only width 4 reads two.
    return readOne(id, address, width == 4 ? 2 : 1);
}

KesModbus::Outcome KesModbus::writeWidth(uchar id, ushort address, int width, int data)
{
    if (width == 1)
        return writeByte(id, address, data);
    if (width == 2)
        return writeWord(id, address, data);
    // Any width other than 1 or 2 is taken as 4.
    return writeLong(id, address, data);
}

// The value a successful read brings, 0 when it brought none.
int KesModbus::valueOf(const Outcome &out, ushort address, int width)
{
    if (out.result != 0 || out.exception || out.values.isEmpty())
        return 0;
    if (width == 1)
        return byteOf(out.values.at(0), address);
    if (width == 2)
        return out.values.at(0);
    // Widths other than 1 and 2 combine two registers, a missing second one counting as 0.
    return longOf(out.values);
}

// A read whose value the caller waits for: `data` is cleared once a reply was awaited and
// set when it succeeded; `error` is set only by a protocol error of the device.
int KesModbus::blockingRead(uchar id, ushort address, int width, int &data, uchar &error)
{
    // Checked before an Operation is marked, so a closed port leaves no operation on the stack.
    if (!m_client)
        return kes::ResultPortNotOpen;
    // Unlike the TxRx slots these accesses are not kept for later: they run at once, also inside
    // another request's wait.
    Operation operation(this);
    const Outcome out = readWidth(id, address, width);
    // When no reply was awaited (not sent, no client), data keeps whatever the caller passed in.
    if (out.awaited)
        data = 0;
    if (out.exception)
        error = out.error;
    else if (out.result == 0 && !out.values.isEmpty())
        data = valueOf(out, address, width);
    return out.result;
}

int KesModbus::blockingWrite(uchar id, ushort address, int width, int data, uchar &error)
{
    if (!m_client)
        return kes::ResultPortNotOpen;
    Operation operation(this);
    const Outcome out = writeWidth(id, address, width, data);
    // For a 1-byte write whose read step failed, no exception is reported, so error is left
    // untouched.
    if (out.exception)
        error = out.error;
    return out.result;
}

int KesModbus::read1Byte(uchar id, ushort address, int &data, uchar &error)
{
    return blockingRead(id, address, 1, data, error);
}

int KesModbus::read2Byte(uchar id, ushort address, int &data, uchar &error)
{
    return blockingRead(id, address, 2, data, error);
}

int KesModbus::read4Byte(uchar id, ushort address, int &data, uchar &error)
{
    return blockingRead(id, address, 4, data, error);
}

int KesModbus::write1Byte(uchar id, ushort address, int data, uchar &error)
{
    return blockingWrite(id, address, 1, data, error);
}

int KesModbus::write2Byte(uchar id, ushort address, int data, uchar &error)
{
    return blockingWrite(id, address, 2, data, error);
}

int KesModbus::write4Byte(uchar id, ushort address, int data, uchar &error)
{
    return blockingWrite(id, address, 4, data, error);
}

// --- requests with a completion signal ------------------------------------------------------
// A request that arrives while another one waits for its reply runs after that one; its
// completion signal tells the outcome, the 0 returned then means only "accepted".

int KesModbus::write1ByteTxRx(uchar id, ushort address, uchar data, kes::Protocol protocol_version)
{
    // Checked before deferral, so a closed port is reported at once rather than after the current
    // operation.
    if (!m_client)
        return kes::ResultPortNotOpen;
    // The lambda copies the arguments and re-enters this method later, where the port is checked
    // again; the 0 returned here only means the request was kept.
    if (deferred([=] { write1ByteTxRx(id, address, data, protocol_version); }))
        return 0;
    Operation operation(this);
    const Outcome out = writeByte(id, address, data);
    // The signal carries data as asked, not as written back; out.error is 0 unless the write step
    // got an exception.
    emit write1ByteCompleted(out.result, id, address, data, out.error);
    return out.result;
}

int KesModbus::write2ByteTxRx(uchar id, ushort address, ushort data, kes::Protocol protocol_version)
{
    if (!m_client)
        return kes::ResultPortNotOpen;
    if (deferred([=] { write2ByteTxRx(id, address, data, protocol_version); }))
        return 0;
    Operation operation(this);
    const Outcome out = writeWord(id, address, data);
    emit write2ByteCompleted(out.result, id, address, data, out.error);
    return out.result;
}

int KesModbus::write4ByteTxRx(uchar id, ushort address, uint data, kes::Protocol protocol_version)
{
    if (!m_client)
        return kes::ResultPortNotOpen;
    if (deferred([=] { write4ByteTxRx(id, address, data, protocol_version); }))
        return 0;
    Operation operation(this);
    // int(data) keeps the bit pattern; writeLong turns it back into uint before splitting.
    const Outcome out = writeLong(id, address, int(data));
    emit write4ByteCompleted(out.result, id, address, data, out.error);
    return out.result;
}

int KesModbus::read1ByteTxRx(uchar id, ushort address, kes::Protocol protocol_version)
{
    if (!m_client)
        return kes::ResultPortNotOpen;
    if (deferred([=] { read1ByteTxRx(id, address, protocol_version); }))
        return 0;
    Operation operation(this);
    const Outcome out = readWidth(id, address, 1);
    // valueOf gives 0 for a failed read, so the signal's value means something only when the
    // result is 0.
    emit read1ByteCompleted(out.result, id, address, uchar(valueOf(out, address, 1)), out.error);
    return out.result;
}

int KesModbus::read2ByteTxRx(uchar id, ushort address, kes::Protocol protocol_version)
{
    if (!m_client)
        return kes::ResultPortNotOpen;
    if (deferred([=] { read2ByteTxRx(id, address, protocol_version); }))
        return 0;
    Operation operation(this);
    const Outcome out = readWidth(id, address, 2);
    emit read2ByteCompleted(out.result, id, address, ushort(valueOf(out, address, 2)), out.error);
    return out.result;
}

int KesModbus::read4ByteTxRx(uchar id, ushort address, kes::Protocol protocol_version)
{
    if (!m_client)
        return kes::ResultPortNotOpen;
    if (deferred([=] { read4ByteTxRx(id, address, protocol_version); }))
        return 0;
    Operation operation(this);
    const Outcome out = readWidth(id, address, 4);
    emit read4ByteCompleted(out.result, id, address, uint(valueOf(out, address, 4)), out.error);
    return out.result;
}

// --- block reads ----------------------------------------------------------------------------

int KesModbus::readRegisters(uchar id, int start_register, int count, uchar &error)
{
    if (!m_client)
        return kes::ResultPortNotOpen;
    if (count > maxBlockRegisters)
        return kes::ResultNotSupported;
    // Cleared first, so a caller sees 0 unless this piece brings an exception.
    error = 0;
    const int timeout = std::max(blockTimeoutPerRegisterMs * count, m_replyTimeoutMs);
    emit updateTxStatus(true);
    const Outcome out =
        withAskedCount(request(id, holding(start_register, count), false, timeout), count);
    // Nothing is appended on failure, so the buffer holds only whole pieces that succeeded.
    if (out.result == 0 && !out.exception) {
        emit updateRxStatus(true);
        for (quint16 reg : out.values) {
            // Low byte first keeps buffer offsets equal to table offsets from the block's start:
            // register r fills bytes 2r and 2r+1.
            m_readBuffer.append(char(reg & 0xFF));
            m_readBuffer.append(char(reg >> 8));
        }
    }
    // After a failed send the Rx indicator is left as it was; otherwise it is switched off, after
    // the switch-on above when the read succeeded.
    if (out.result != kes::ResultTxFailed)
        emit updateRxStatus(false);
    error = out.error;
    return out.result;
}

// Reads `length` bytes from `address` into the read buffer in pieces of at most 125 registers;
// stops at the first piece that fails or brings an exception.
int KesModbus::blockRead(uchar id, ushort address, ushort length, uchar &error)
{
    error = 0;
    // Halving drops an odd last byte and rounds an odd start down: address 0 with length 7 reads 3
    // registers, 6 bytes; length 300 gives pieces of 125 and 25 registers.
    int start = address / 2;
    int remaining = length / 2;
    while (remaining > 0) {
        const int count = std::min(remaining, maxBlockRegisters);
        const int result = readRegisters(id, start, count, error);
        // Pieces read before the failure stay in the read buffer, and error carries the failing
        // piece's exception.
        if (result != 0 || error != 0)
            return result;
        start += count;
        remaining -= count;
    }
    return 0;
}

int KesModbus::updateRead(uchar id, ushort length)
{
    if (!m_client)
        return kes::ResultPortNotOpen;
    if (deferred([=] { updateRead(id, length); }))
        return 0;
    Operation operation(this);
    setBusy(true);
    // Cleared here because readRegisters only appends.
    m_readBuffer.clear();
    updateCycleTime();
    // Only writes acknowledged during this block read count against it.
    m_written = false;
    uchar error = 0;
    const int result = blockRead(id, 0, length, error);
    if (result != 0 || error != 0) {
        // The failure signal carries the bytes gathered so far and the error byte.
        emit updateCompleted(result, id, ushort(m_readBuffer.size()), m_readBuffer, error, now());
        setBusy(false);
        return result;
    }
    if (m_written) {
        // a write was acknowledged while this block was on its way: it may predate the write
        setBusy(false);
        // No updateCompleted is emitted in this case, so the block never reaches listeners.
        return kes::ResultNotSupported;
    }
    emit updateCompleted(0, id, ushort(m_readBuffer.size()), m_readBuffer, 0, now());
    setBusy(false);
    return 0;
}

int KesModbus::graphRead(uchar id, ushort address, ushort length)
{
    if (!m_client)
        return kes::ResultPortNotOpen;
    if (deferred([=] { graphRead(id, address, length); }))
        return 0;
    Operation operation(this);
    setBusy(true);
    m_readBuffer.clear();
    updateCycleTime();
    uchar error = 0;
    const int result = blockRead(id, address, length, error);
    // Emitted on success and on failure alike; unlike updateRead, a write acknowledged meanwhile
    // does not drop the block.
    emit graphReadCompleted(result, id, address, ushort(m_readBuffer.size()), m_readBuffer, error,
                            now());
    setBusy(false);
    return result;
}

// --- no Modbus counterpart ------------------------------------------------------------------

int KesModbus::broadcastPing(int)
{
    // No request is sent, so no Tx or Rx status changes either.
    return kes::ResultNotSupported;
}

int KesModbus::shufflePing(int)
{
    return kes::ResultNotSupported;
}

int KesModbus::shuffleId(uchar, QByteArray, int, int)
{
    return kes::ResultNotSupported;
}

int KesModbus::sysWrite1ByteTxRx(uchar, ushort, uchar, kes::Protocol)
{
    return kes::ResultNotSupported;
}

int KesModbus::sysWrite2ByteTxRx(uchar, ushort, ushort, kes::Protocol)
{
    return kes::ResultNotSupported;
}

int KesModbus::sysWrite4ByteTxRx(uchar, ushort, uint, kes::Protocol)
{
    return kes::ResultNotSupported;
}

int KesModbus::reset(uchar)
{
    return kes::ResultNotSupported;
}

int KesModbus::reboot(uchar)
{
    return kes::ResultNotSupported;
}

int KesModbus::clear(uchar, uchar)
{
    return kes::ResultNotSupported;
}

int KesModbus::syncWrite(ushort, ushort, QByteArray, kes::Protocol)
{
    return kes::ResultNotSupported;
}

int KesModbus::auxBackup(uchar)
{
    return kes::ResultNotSupported;
}

int KesModbus::auxRestore(uchar)
{
    return kes::ResultNotSupported;
}

// Starts no timer, so no multi-graph reads are ever driven from here; multiGraphRead below refuses
// anyway.
void KesModbus::startMultiGraph(kes::MultiGraphReadParams, int, bool) {}

int KesModbus::multiGraphRead(kes::MultiGraphReadParams)
{
    return kes::ResultNotSupported;
}

int KesModbus::bulkWrite(QByteArray)
{
    return kes::ResultNotSupported;
}

int KesModbus::motionBulkWrite(QByteArray)
{
    return kes::ResultNotSupported;
}

bool KesModbus::isMoving(kes::MotionAgingOption)
{
    // Always false, so callers waiting for motion to end see it ended at once.
    return false;
}

// The calibration steps do nothing and emit nothing, whatever the step or parameters.
void KesModbus::calibration_ready(KesComm::CalibrationParam) {}

void KesModbus::calibration_next_step(int) {}

void KesModbus::calibration_finish() {}

int KesModbus::dumpReadData(uchar, ushort, ushort)
{
    // Dumps are refused for every type, index and size.
    return kes::ResultNotSupported;
}
