/*
 * Holds a protocol 1 and a protocol 2 object behind one connection, forwards their signals as its
 * own and routes each call to whichever one m_current selects. onProtocol switches that selection
 * for a single transaction, which lets the TxRx slots answer every request with a completion
 * signal. Values of 1, 2 or 4 bytes travel as little-endian buffers through readValue and
 * writeValue, and a refused read keeps the caller's value. Calibration is a chain of writes to the
 * response, address, data and command items of m_calibrationParam, each checked by reading the
 * response back, with reboots and pings in between.
 */
#include "comm/kesprotocolcomm.h"

#include "devmodel/constants.h"
#include "devmodel/requesterror.h"

#include "comm/kesprotocol1.h"
#include "comm/kesprotocol2.h"

#include <QTimer>

#include <algorithm>

namespace {

// Reads length bytes low byte first: {0x10, 0x27} with length 2 gives 0x2710, or 10000.
quint32 littleEndian(const uchar *bytes, int length)
{
    quint32 value = 0;
    for (int i = length - 1; i >= 0; --i)
        value = (value << 8) | bytes[i];
    return value;
}

// Writes the low length bytes of value, low byte first. 0x12345 with length 2 becomes {0x45,
// 0x23}, so 0x2345 is what gets written.
void toLittleEndian(quint32 value, uchar *bytes, int length)
{
    for (int i = 0; i < length; ++i)
        bytes[i] = uchar((value >> (8 * i)) & 0xFF);
}

// The ID at which a controller board keeps its dump blocks.
constexpr int kPingRetryMs = 100;

} // namespace

KesProtocolComm::KesProtocolComm(QObject *parent)
    : KesComm(parent)
{
    // Both protocol objects are children of this one and share its signals. Only protocol 2 also
    // forwards its clear, shuffle and backup signals.
    m_protocol1 = new KesProtocol1(this);
    connect(m_protocol1, &KesProtocol::resetCompleted, this, &KesComm::resetCompleted);
    connect(m_protocol1, &KesProtocol::rebootCompleted, this, &KesComm::rebootCompleted);
    connect(m_protocol1, &KesProtocol::updateRxStatus, this, &KesComm::updateRxStatus);
    connect(m_protocol1, &KesProtocol::updateTxStatus, this, &KesComm::updateTxStatus);
    connect(m_protocol1, &KesProtocol::outputPacket, this, &KesComm::outputPacket);
    connect(m_protocol1, &KesProtocol::kesFound, this, &KesComm::kesFound);

    m_protocol2 = new KesProtocol2(this);
    connect(m_protocol2, &KesProtocol::resetCompleted, this, &KesComm::resetCompleted);
    connect(m_protocol2, &KesProtocol::rebootCompleted, this, &KesComm::rebootCompleted);
    connect(m_protocol2, &KesProtocol::clearCompleted, this, &KesComm::clearCompleted);
    connect(m_protocol2, &KesProtocol::updateRxStatus, this, &KesComm::updateRxStatus);
    connect(m_protocol2, &KesProtocol::updateTxStatus, this, &KesComm::updateTxStatus);
    connect(m_protocol2, &KesProtocol::outputPacket, this, &KesComm::outputPacket);
    connect(m_protocol2, &KesProtocol::kesFound, this, &KesComm::kesFound);
    connect(m_protocol2, &KesProtocol::shufflePingStatus, this, &KesComm::shufflePingStatus);
    connect(m_protocol2, &KesProtocol::shuffleIdStatus, this, &KesComm::shuffleIdStatus);
    connect(m_protocol2, &KesProtocol::auxBackupCompleted, this, &KesComm::auxBackupCompleted);
    connect(m_protocol2, &KesProtocol::auxRestoreCompleted, this, &KesComm::auxRestoreCompleted);
}

KesProtocolComm::~KesProtocolComm() = default;

// --- protocol selection -----------------------------------------------------------------------

kes::Protocol KesProtocolComm::protocolVersion()
{
    // Until a version has been selected, this reads as Unknown.
    KesProtocol *current = m_current.load();
    return current ? current->protocolVersion() : kes::Protocol::Unknown;
}

void KesProtocolComm::setProtocolVersion(kes::Protocol version)
{
    // Any other version, Unknown included, leaves the selection as it was.
    if (version == kes::Protocol::Version1)
        m_current.store(m_protocol1);
    else if (version == kes::Protocol::Version2)
        m_current.store(m_protocol2);
}

void KesProtocolComm::setNetworkDelay(int ms)
{
    // Both protocols get the delay, so switching between them keeps it.
    m_networkDelay = ms;
    m_protocol1->setLatency(ms);
    m_protocol2->setLatency(ms);
}

void KesProtocolComm::bindProtocols(QIODevice *device)
{
    m_protocol1->setDevice(device);
    m_protocol2->setDevice(device);
}

void KesProtocolComm::configureCurrentProtocol(int baud, int latency)
{
    // Only the current protocol is configured, and nothing happens while none is selected.
    if (KesProtocol *current = currentProtocol()) {
        current->setBaudrate(baud);
        current->setLatency(latency);
    }
}

template <typename Transaction>
int KesProtocolComm::onProtocol(kes::Protocol version, Transaction transaction)
{
    // Unknown means the transaction runs on whatever is selected, with no switch. Otherwise the
    // requested protocol is selected for the transaction and the previous one is stored back
    // afterwards. When the previous one was Unknown, storing it back changes nothing, so the
    // requested protocol stays selected.
    if (version == kes::Protocol::Unknown)
        return transaction();
    const kes::Protocol previous = protocolVersion();
    setProtocolVersion(version);
    const int result = transaction();
    setProtocolVersion(previous);
    return result;
}

// --- forwarders -------------------------------------------------------------------------------

int KesProtocolComm::ping(uchar id, ushort &model_number, uchar &firmware_version, uchar &error)
{
    // These forwarders act on the current protocol and never switch it; only the TxRx slots below
    // take a version.
    return currentProtocol()->ping(id, &model_number, &firmware_version, &error);
}

int KesProtocolComm::broadcastPing(int timeout)
{
    return currentProtocol()->broadcastPing(timeout);
}

int KesProtocolComm::shufflePing(int timeout)
{
    return currentProtocol()->shufflePing(timeout);
}

int KesProtocolComm::shuffleId(uchar id, QByteArray param, int timeout, int count)
{
    return currentProtocol()->shuffleId(id, param, timeout, count);
}

int KesProtocolComm::reset(uchar id)
{
    return currentProtocol()->reset(id);
}

int KesProtocolComm::reboot(uchar id)
{
    return currentProtocol()->reboot(id);
}

int KesProtocolComm::clear(uchar id, uchar param)
{
    return currentProtocol()->clear(id, param);
}

int KesProtocolComm::auxBackup(uchar id)
{
    return currentProtocol()->auxBackup(id);
}

int KesProtocolComm::auxRestore(uchar id)
{
    return currentProtocol()->auxRestore(id);
}

// The motion road and the multi-device aging road both send plain bulk writes.
int KesProtocolComm::bulkWrite(QByteArray param)
{
    return currentProtocol()->bulkWrite(param);
}

int KesProtocolComm::motionBulkWrite(QByteArray param)
{
    return currentProtocol()->bulkWrite(param);
}

int KesProtocolComm::read(uchar id, ushort address, ushort length, uchar *buffer, uchar *error)
{
    return currentProtocol()->read(id, address, length, buffer, error);
}

int KesProtocolComm::write(uchar id, ushort address, ushort length, const uchar *data, uchar *error)
{
    return currentProtocol()->write(id, address, length, data, error);
}

// --- single items -----------------------------------------------------------------------------

int KesProtocolComm::readValue(uchar id, ushort address, ushort length, uint &value, uchar &error)
{
    // Four zeroed bytes cover the 1, 2 and 4 byte sizes used here, and a read that brings no data
    // leaves them at zero.
    uchar bytes[4] = {};
    const int result = read(id, address, length, bytes, &error);
    // A refused read is answered without a value: the caller's stays as it was.
    if (result == kes::ResultSuccess && !refused(error))
        value = littleEndian(bytes, length);
    return result;
}

bool KesProtocolComm::refused(uchar error) const
{
    // Whether an error byte counts as a refusal is decided by the current protocol's version, so
    // the same byte may be judged differently under protocol 1 and 2.
    return kes::isRequestError(currentProtocol()->protocolVersion(), error);
}

int KesProtocolComm::writeValue(uchar id, ushort address, ushort length, uint value, uchar &error)
{
    uchar bytes[4] = {};
    toLittleEndian(value, bytes, length);
    return write(id, address, length, bytes, &error);
}

int KesProtocolComm::sysWriteValue(uchar id, ushort address, ushort length, uint value,
                                   uchar &error)
{
    uchar bytes[4] = {};
    toLittleEndian(value, bytes, length);
    return currentProtocol()->sysWrite(id, address, length, bytes, &error);
}

// value starts as the caller's data. A refused read leaves it untouched, so data comes back
// unchanged, and data is written back only on a successful exchange.
#define KES_BLOCKING_READ(name, size)                                                              \
    int KesProtocolComm::name(uchar id, ushort address, int &data, uchar &error)                   \
    {                                                                                              \
        uint value = uint(data);                                                                   \
        const int result = readValue(id, address, size, value, error);                             \
        if (result == kes::ResultSuccess)                                                          \
            data = int(value);                                                                     \
        return result;                                                                             \
    }
KES_BLOCKING_READ(read1Byte, 1)
KES_BLOCKING_READ(read2Byte, 2)
KES_BLOCKING_READ(read4Byte, 4)
#undef KES_BLOCKING_READ

int KesProtocolComm::write1Byte(uchar id, ushort address, int data, uchar &error)
{
    return writeValue(id, address, 1, uint(data), error);
}

int KesProtocolComm::write2Byte(uchar id, ushort address, int data, uchar &error)
{
    return writeValue(id, address, 2, uint(data), error);
}

int KesProtocolComm::write4Byte(uchar id, ushort address, int data, uchar &error)
{
    return writeValue(id, address, 4, uint(data), error);
}

// --- TxRx slots: one exchange, always answered by its completion signal ------------------------

#define KES_WRITE_TXRX(name, size, type, valueOf, signal)                                          \
    int KesProtocolComm::name(uchar id, ushort address, type data, kes::Protocol protocol_version) \
    {                                                                                              \
        return onProtocol(protocol_version, [&] {                                                  \
            uchar error = 0;                                                                       \
            const int result = valueOf(id, address, size, uint(data), error);                      \
            emit signal(result, id, address, data, error);                                         \
            return result;                                                                         \
        });                                                                                        \
    }
// Each slot runs its write on the requested protocol. It emits the completion signal with the
// result, the data as passed and the error byte, whether or not the write succeeded.
KES_WRITE_TXRX(write1ByteTxRx, 1, uchar, writeValue, write1ByteCompleted)
KES_WRITE_TXRX(write2ByteTxRx, 2, ushort, writeValue, write2ByteCompleted)
KES_WRITE_TXRX(write4ByteTxRx, 4, uint, writeValue, write4ByteCompleted)
KES_WRITE_TXRX(sysWrite1ByteTxRx, 1, uchar, sysWriteValue, sysWrite1ByteCompleted)
KES_WRITE_TXRX(sysWrite2ByteTxRx, 2, ushort, sysWriteValue, sysWrite2ByteCompleted)
KES_WRITE_TXRX(sysWrite4ByteTxRx, 4, uint, sysWriteValue, sysWrite4ByteCompleted)
#undef KES_WRITE_TXRX

#define KES_READ_TXRX(name, size, type, signal)                                                    \
    int KesProtocolComm::name(uchar id, ushort address, kes::Protocol protocol_version)            \
    {                                                                                              \
        return onProtocol(protocol_version, [&] {                                                  \
            uchar error = 0;                                                                       \
            uint value = 0;                                                                        \
            const int result = readValue(id, address, size, value, error);                         \
            emit signal(result, id, address, result == kes::ResultSuccess ? type(value) : type(0), \
                        error);                                                                    \
            return result;                                                                         \
        });                                                                                        \
    }
KES_READ_TXRX(read1ByteTxRx, 1, uchar, read1ByteCompleted)
KES_READ_TXRX(read2ByteTxRx, 2, ushort, read2ByteCompleted)
KES_READ_TXRX(read4ByteTxRx, 4, uint, read4ByteCompleted)
#undef KES_READ_TXRX

int KesProtocolComm::syncWrite(ushort address, ushort data_length, QByteArray param,
                               kes::Protocol protocol_version)
{
    // Like the other broadcast writes, the sync write's result covers only the send.
    return onProtocol(protocol_version,
                      [&] { return currentProtocol()->syncWrite(address, data_length, param); });
}

// --- multi-device reads, moving check, dump ---------------------------------------------------

void KesProtocolComm::startMultiGraph(kes::MultiGraphReadParams params, int interval, bool fast)
{
    // The parameters are rebuilt into the bulk-read list that bulkReadGraph sends. The ticks
    // restart before the timer starts with interval milliseconds.
    m_multiGraphParams = params;
    m_fast = fast;
    m_bulkReadList.clear();
    for (const kes::MultiGraphReadParam &param : qAsConst(params)) {
        KesProtocol::BulkReadEntry entry;
        entry.id = param.id;
        entry.address = param.address;
        entry.length = param.length;
        m_bulkReadList.append(entry);
    }
    restartTicks();
    m_multiGraphTimer->start(interval);
}

int KesProtocolComm::bulkReadGraph(bool fast, kes::MultiGraphReadResults &results)
{
    QVector<KesProtocol::BulkReadResult> replies;
    // fast picks fastBulkRead's single combined reply over bulkRead's reply per entry.
    const int result = fast ? currentProtocol()->fastBulkRead(m_bulkReadList, &replies)
                            : currentProtocol()->bulkRead(m_bulkReadList, &replies);
    // Replies are appended even when the read failed part-way, so results may hold fewer items
    // than there are entries; results is not cleared first.
    for (const KesProtocol::BulkReadResult &reply : qAsConst(replies)) {
        kes::MultiGraphReadResult item;
        item.id = quint8(reply.id);
        item.address = quint16(reply.address);
        item.length = quint16(reply.length);
        item.data = reply.data;
        item.error = quint8(reply.error);
        results.append(item);
    }
    return result;
}

bool KesProtocolComm::isMoving(kes::MotionAgingOption option)
{
    QVector<KesProtocol::BulkReadEntry> entries;
    if (!option.motions.isEmpty()) {
        // The devices of the first step: one goal position per device, in the order of ids.
        const int count = std::min(option.ids.size(), option.motions.first().goalPositions.size());
        for (int i = 0; i < count; ++i) {
            KesProtocol::BulkReadEntry entry;
            entry.id = option.ids.at(i);
            entry.address = option.movingAddress;
            entry.length = 1;
            entries.append(entry);
        }
    }
    QVector<KesProtocol::BulkReadResult> replies;
    // A failed check counts as moving, so the road waits rather than racing ahead; so does a
    // device that refused to tell.
    if (currentProtocol()->bulkRead(entries, &replies) != kes::ResultSuccess)
        return true;
    for (const KesProtocol::BulkReadResult &reply : qAsConst(replies)) {
        // Bit 1 of the byte read at movingAddress marks a moving device; an empty data field does
        // not count as moving.
        if (refused(uchar(reply.error)) ||
            (!reply.data.isEmpty() && (uchar(reply.data.at(0)) & 0x02)))
            return true;
    }
    return false;
}

int KesProtocolComm::dumpReadData(uchar type, ushort index, ushort size)
{
    QByteArray data;
    // The dump always comes from the board's ID, and the completion signal's second argument is 0,
    // not that ID.
    const int result = currentProtocol()->readDump(uchar(kes::boardId), index, size, type, &data);
    emit dumpReadDataCompleted(result, 0, type, data);
    return result;
}

// --- calibration through the connection -------------------------------------------------------

int KesProtocolComm::calibrationWrite(int item, uint value)
{
    // Only items sized 1, 2 or 4 bytes can be written, and any other length is refused before
    // anything is sent. The device's error byte is not checked here.
    const ushort length = m_calibrationParam.length[item];
    if (length != 1 && length != 2 && length != 4)
        return kes::ResultNotSupported;
    uchar error = 0;
    return sysWriteValue(uchar(m_calibrationParam.id), m_calibrationParam.address[item], length,
                         value, error);
}

bool KesProtocolComm::calibrationRead(int item, uint &value)
{
    // The same size rule as calibrationWrite applies; on any failure value is left as it was.
    const ushort length = m_calibrationParam.length[item];
    if (length != 1 && length != 2 && length != 4)
        return false;
    uchar error = 0;
    // A refused read brings no value to calibrate with.
    return readValue(uchar(m_calibrationParam.id), m_calibrationParam.address[item], length, value,
                     error) == kes::ResultSuccess &&
           !refused(error);
}

bool KesProtocolComm::calibrationResponseIsReady()
{
    uint response = 0;
    // Ready means the response item reads exactly 3; a failed or refused read counts as not ready.
    return calibrationRead(QcResponse, response) && response == 3;
}

bool KesProtocolComm::calibrationCommand(uint code, int waitMs)
{
    // The response item is cleared first, so a 3 left by an earlier command cannot pass for this
    // one's answer. The address is zeroed, the command is written last, and the device then gets
    // waitMs before the response is checked.
    if (calibrationWrite(QcResponse, 0) != kes::ResultSuccess ||
        calibrationWrite(QcAddress, 0) != kes::ResultSuccess ||
        calibrationWrite(QcCommand, code) != kes::ResultSuccess)
        return false;
    pause(waitMs);
    return calibrationResponseIsReady();
}

bool KesProtocolComm::calibrationStore(uint address, uint value, uint command)
{
    // This is the same sequence as calibrationCommand, with the address and data filled in and a
    // fixed 100 ms wait.
    if (calibrationWrite(QcResponse, 0) != kes::ResultSuccess ||
        calibrationWrite(QcAddress, address) != kes::ResultSuccess ||
        calibrationWrite(QcData, value) != kes::ResultSuccess ||
        calibrationWrite(QcCommand, command) != kes::ResultSuccess)
        return false;
    pause(100);
    return calibrationResponseIsReady();
}

bool KesProtocolComm::calibrationRestart()
{
    const uchar id = uchar(m_calibrationParam.id);
    // The reboot goes straight to the protocol, whose rebootCompleted is still forwarded. After
    // 500 ms a single ping must answer for the restart to count.
    if (currentProtocol()->reboot(id) != kes::ResultSuccess)
        return false;
    pause(500);
    ushort model = 0;
    uchar firmware = 0;
    uchar error = 0;
    return ping(id, model, firmware, error) == kes::ResultSuccess;
}

void KesProtocolComm::calibration_ready(KesComm::CalibrationParam param)
{
    m_calibrationParam = param;
    // Commands 100 and then 1 run, each checked, and then the device restarts. The stored
    // positions are zeroed only when all three succeed.
    if (calibrationCommand(100, 100) && calibrationCommand(1, 1000) && calibrationRestart()) {
        for (int &position : m_calibrationPositions)
            position = 0;
        emit calibration_readySucceed();
    } else {
        emit calibration_readyFaild();
    }
}

void KesProtocolComm::calibration_next_step(int step)
{
    uint position = 0;
    // Casting to uint turns a negative step into a large value, so only steps 0 to 3 pass. Each
    // step runs command 100, reads the raw position and stores it under the step's number with
    // command 31.
    bool ok = uint(step) <= 3 && calibrationCommand(100, 100) &&
              calibrationRead(PositionRaw, position) && calibrationStore(uint(step), position, 31);
    // Only step 0 is followed by a restart.
    if (ok && step == 0)
        ok = calibrationRestart();
    if (!ok) {
        emit calibration_nextFailed(step);
        return;
    }
    // The position is recorded only when every stage succeeded, so a failed step keeps the value
    // it had.
    m_calibrationPositions[step] = int(position);
    emit calibration_nextSucceed(step);
}

void KesProtocolComm::calibration_finish()
{
    // The checksum is the 16-bit complement of the positions' sum, wrapped to 16 bits. For
    // example, 1000, 2000, 3000 and 4000 sum to 10000 (0x2710), which gives 0xD8EF, or 55535.
    quint16 sum = 0;
    for (int position : m_calibrationPositions)
        sum = quint16(sum + position);
    const uint value = quint16(~sum);
    // The checksum is stored at address 0 with command 35, then command 101 runs and the device
    // restarts.
    if (calibrationStore(0, value, 35) && calibrationCommand(101, 100) && calibrationRestart())
        emit calibration_finishSucceed();
    else
        emit calibration_finishFailed();
}

bool KesProtocolComm::pingWithRetry(uchar id)
{
    ushort model = 0;
    uchar firmware = 0;
    uchar error = 0;
    // A failed ping gets one retry after kPingRetryMs, 100 ms; the model, firmware and error
    // values are discarded.
    if (ping(id, model, firmware, error) == kes::ResultSuccess)
        return true;
    pause(kPingRetryMs);
    return ping(id, model, firmware, error) == kes::ResultSuccess;
}

bool KesProtocolComm::connectAnswering(uchar id)
{
    // On failure the connection is closed before connectFailed is emitted.
    if (!pingWithRetry(id)) {
        close();
        emit connectFailed(id);
        return false;
    }
    emitStateChanged(Connected);
    return true;
}

int KesProtocolComm::readForUpdate(uchar id, ushort length)
{
    // The cycle time is updated before the read. The zero-filled buffer reports zeros for a
    // refused or unanswered read, and the data bytes otherwise.
    updateCycleTime();
    // Sized per request: a description may describe a table of any length.
    QByteArray data(length, '\0');
    uchar error = 0;
    const int result = read(id, 0, length, reinterpret_cast<uchar *>(data.data()), &error);
    emit updateCompleted(result, id, length, data, error, now());
    return result;
}

int KesProtocolComm::readForGraph(uchar id, ushort address, ushort length)
{
    updateCycleTime();
    // This works as readForUpdate does, but from address, so a refused read reports zeros here
    // too.
    QByteArray data(length, '\0');
    uchar error = 0;
    const int result = read(id, address, length, reinterpret_cast<uchar *>(data.data()), &error);
    emit graphReadCompleted(result, id, address, length, data, error, now());
    return result;
}

int KesProtocolComm::readForMultiGraph(bool fast)
{
    updateCycleTime();
    kes::MultiGraphReadResults results;
    // The results go out even when the bulk read failed part-way, holding only the entries taken.
    const int result = bulkReadGraph(fast, results);
    emit multiGraphReadCompleted(result, results, now());
    return result;
}
