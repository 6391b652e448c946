#include "diagnosis/backupport.h"

#include "comm/kesport.h"
#include "comm/workerthread.h"
#include "devmodel/boundedinput.h"
#include "devmodel/constants.h"
#include "devmodel/itemnames.h"
#include "devmodel/requesterror.h"
#include "diagnosis/ctdfile.h"

#include <QJsonObject>
#include <QJsonValue>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <memory>

namespace {

std::atomic<int> replyLatencyMs{0};
constexpr int slowLineBaudrate = 9600;
constexpr int slowLineBroadcastMs = 5000;
constexpr int broadcastMs = 3000;
constexpr quint8 memoryRam = 2;
constexpr quint8 accessReadOnly = 1;

// A member's value as a signed 32-bit integer; 0 when it is not an integral number in range.
int memberValue(const QJsonValue &value)
{
    if (!value.isDouble())
        return 0;
    const double d = value.toDouble();
    if (!std::isfinite(d) || d != std::floor(d) || d < std::numeric_limits<qint32>::min() ||
        d > std::numeric_limits<qint32>::max())
        return 0;
    return int(d);
}

// The bits of a value that an item of this length holds; the file keeps signed 32-bit numbers
// while a 1- or 2-byte read gives the unsigned bytes.
quint32 widthMask(int length)
{
    return length == 1 ? 0xFFu : length == 2 ? 0xFFFFu : 0xFFFFFFFFu;
}

int readItem(KesComm *kes, uchar id, const kes::Item *item, int *value, uchar *error)
{
    switch (item->length) {
    case 1:
        return kes->read1Byte(id, item->address, *value, *error);
    case 2:
        return kes->read2Byte(id, item->address, *value, *error);
    default:
        return kes->read4Byte(id, item->address, *value, *error);
    }
}

int writeValue(KesComm *kes, uchar id, const kes::Item *item, int value)
{
    uchar error = 0;
    switch (item->length) {
    case 1:
        return kes->write1Byte(id, item->address, int(quint32(value) & 0xFFu), error);
    case 2:
        return kes->write2Byte(id, item->address, int(quint32(value) & 0xFFFFu), error);
    case 4:
        return kes->write4Byte(id, item->address, value, error);
    default:
        return 0;
    }
}

bool knownLength(const kes::Item *item)
{
    return item->length == 1 || item->length == 2 || item->length == 4;
}

QString itemLine(uchar id, const QString &name, bool ok)
{
    return QStringLiteral("[ID:%1] %2 .......... %3")
        .arg(int(id), 3, 10, QLatin1Char('0'))
        .arg(name, ok ? QStringLiteral("OK") : QStringLiteral("ERROR"));
}

int memberOr(const QJsonObject &object, const QString &key, int absent)
{
    return object.contains(key) ? memberValue(object.value(key)) : absent;
}

} // namespace

BackupPort::BackupPort(const kes::ModelRegistry *registry, QObject *parent)
    : QObject(parent)
    , m_registry(registry)
{
}

void BackupPort::setReplyLatencyMs(int ms)
{
    replyLatencyMs.store(ms);
}

int BackupPort::broadcastTimeoutMs(int baudrate)
{
    return baudrate <= slowLineBaudrate ? slowLineBroadcastMs : broadcastMs;
}

void BackupPort::fail(const QString &line, int error)
{
    emit msg(line);
    emit stop(error);
}

void BackupPort::restore(kes::Options options, QString port_name, int baudrate, QString version,
                         uchar id)
{
    emit msg(tr("Restore Start"));
    emit start();
    m_fileModelNumber = 0;
    m_foundIds.clear();

    QByteArray bytes;
    if (options.backup.filePath.isEmpty() ||
        !kes::readBoundedFile(options.backup.filePath, kes::maxCtdFileBytes, &bytes)) {
        fail(tr("Error : File Open Failed"));
        return;
    }
    QJsonObject object;
    // A file that does not decipher, or holds no object, is no table to restore: taken as an
    // empty one it would end as a model mismatch, or restore nothing and report success.
    if (kes::readCtdFile(bytes, &object) != kes::CtdRead::Valid) {
        fail(tr("Error : Not Valid File"));
        return;
    }
    if (object.contains(kes::itemModelNumber))
        m_fileModelNumber = quint16(memberValue(object.value(kes::itemModelNumber)));

    // The transport lives for this run only, in this thread.
    auto kes = std::make_unique<KesPort>();
    kes->setNetworkDelay(replyLatencyMs.load());
    connect(kes.get(), &KesComm::kesFound, this, &BackupPort::onKesFound, Qt::DirectConnection);
    if (!kes->open(port_name, baudrate)) {
        fail(tr("Error : Port Open Failed"));
        kes->close();
        return;
    }
    // The dialog names the protocol by its text.
    const kes::Protocol protocol = kes::protocolOf(version);
    kes->setProtocolVersion(protocol);
    if (restoreOnDevice(kes.get(), options, object, baudrate, protocol, id)) {
        emit msg(tr("Restore Finish"));
        emit finish();
    }
    kes->close();
}

bool BackupPort::restoreOnDevice(KesComm *kes, const kes::Options &options,
                                 const QJsonObject &object, int baudrate, kes::Protocol version,
                                 uchar id)
{
    ushort modelNumber = 0;
    uchar firmware = 0;
    uchar error = 0;
    if (kes->ping(id, modelNumber, firmware, error) != 0) {
        // The devices of the file's model that answer are offered instead (protocol 2.0 only).
        kes->broadcastPing(broadcastTimeoutMs(baudrate));
        fail(tr("Error : Device Not Found"), 1);
        return false;
    }
    if (modelNumber != m_fileModelNumber) {
        fail(tr("Error : Model Number is not same."));
        return false;
    }
    auto found = m_registry->constFind(m_fileModelNumber);
    const kes::ModelInfo *model = found == m_registry->constEnd() ? nullptr : &found.value();
    if (writeItem(kes, id, model, kes::itemTorqueEnable, 0) != 0) {
        fail(tr("Error : Torque Off Failed"));
        return false;
    }
    if (!restoreItems(kes, object, model, version, id))
        return false;
    return restoreSettings(kes, options, object, model, id);
}

bool BackupPort::restoreItems(KesComm *kes, const QJsonObject &object, const kes::ModelInfo *model,
                              kes::Protocol version, uchar id)
{
    QStringList keys = object.keys();
    std::sort(keys.begin(), keys.end()); // code unit by code unit
    for (const QString &key : qAsConst(keys)) {
        // A closing dialog leaves the rest of the table unwritten; nobody reads a line now.
        if (kes::workerStopRequested()) {
            emit stop(0);
            return false;
        }
        if (key == kes::itemId || key == kes::itemBaudRateBus || key == kes::itemProtocolType)
            continue;
        const kes::Item *item = model ? model->itemsByName.value(key) : nullptr;
        if (!item)
            continue;
        if (version == kes::Protocol::Version1 && item->address >= kes::protocol1TableLimit)
            continue;
        if ((item->hidden && item->system != 0) || item->rw == accessReadOnly ||
            item->memory == memoryRam)
            continue;
        if (!restoreItem(kes, id, model, key, memberValue(object.value(key)))) {
            fail(tr("Error : %1 Restore Fail").arg(key));
            return false;
        }
    }
    return true;
}

// The file's ID, protocol type and bus rate go last and in this order: each takes effect on
// the device right after its reply, so the later writes address the new ID and protocol.
bool BackupPort::restoreSettings(KesComm *kes, const kes::Options &options,
                                 const QJsonObject &object, const kes::ModelInfo *model, uchar id)
{
    const int newId = memberOr(object, kes::itemId, -1);
    const int newBaud = memberOr(object, kes::itemBaudRateBus, -1);
    const int newProtocol = memberOr(object, kes::itemProtocolType, -1);
    uchar target = id;
    if (options.backup.includeId && newId != -1) {
        if (writeItem(kes, target, model, kes::itemId, newId) != 0) {
            fail(tr("Error : ID Change Failed"));
            return false;
        }
        target = uchar(newId);
    }
    if (options.backup.includeProtocolType && newProtocol != -1) {
        if (writeItem(kes, target, model, kes::itemProtocolType, newProtocol) != 0) {
            fail(tr("Error : Protocol Type Change Failed"));
            return false;
        }
        if (newProtocol == 1)
            kes->setProtocolVersion(kes::Protocol::Version1);
        else if (newProtocol == 2)
            kes->setProtocolVersion(kes::Protocol::Version2);
    }
    // The port keeps its rate: the device moves to the new one after this reply.
    if (options.backup.includeBaudrate && newBaud != -1 &&
        writeItem(kes, target, model, kes::itemBaudRateBus, newBaud) != 0) {
        fail(tr("Error : Baud Rate Change Failed"));
        return false;
    }
    return true;
}

bool BackupPort::restoreItem(KesComm *kes, uchar id, const kes::ModelInfo *model,
                             const QString &name, int value)
{
    const kes::Item *item = model ? model->itemsByName.value(name) : nullptr;
    if (!item || !kes) {
        emit msg(itemLine(id, name, false));
        return false;
    }
    if (!knownLength(item)) {
        if (value == 0)
            return true;
        emit msg(itemLine(id, name, false));
        return false;
    }
    const quint32 mask = widthMask(item->length);
    const quint32 wanted = quint32(value) & mask;
    int held = 0;
    uchar error = 0;
    if (readItem(kes, id, item, &held, &error) != 0) {
        emit msg(itemLine(id, name, false));
        return false;
    }
    // A refused read tells nothing of the value held: it counts as different, and the
    // read-back after the write decides.
    const bool refused = kes::isRequestError(kes->protocolVersion(), error);
    if (!refused && (quint32(held) & mask) == wanted)
        return true;
    if (writeValue(kes, id, item, value) != 0) {
        emit msg(itemLine(id, name, false));
        return false;
    }
    error = 0;
    if (readItem(kes, id, item, &held, &error) != 0 || (quint32(held) & mask) != wanted ||
        error != 0) {
        emit msg(itemLine(id, name, false));
        return false;
    }
    emit msg(itemLine(id, name, true));
    return true;
}

int BackupPort::writeItem(KesComm *kes, uchar id, const kes::ModelInfo *model, const QString &name,
                          int value)
{
    const kes::Item *item = model ? model->itemsByName.value(name) : nullptr;
    if (!kes || !item)
        return -1;
    return writeValue(kes, id, item, value);
}

void BackupPort::onKesFound(uchar id, ushort model_number, uchar)
{
    if (model_number == m_fileModelNumber)
        m_foundIds.append(id);
}
