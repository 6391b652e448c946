/*
 * Turns host bytes into framed requests and schedules the replies of the devices that hear them.
 * feed() first offers the bytes to an optional line listener, then appends what it leaves to the
 * buffered input and takes whole frames from it; each frame is logged and handed to
 * SimBusPrivate::process. SimBusPrivate is a friend holding static helpers over the bus's private
 * members. For each reply it applies the device's faults, applies the device's deferred ID, baud
 * and protocol changes right after, and times replies one after another. Protocol 2.0 frames to ID
 * 254 go through broadcast2 instead of the per-device loop.
 */
#include "support/simbus.h"

#include "support/simhandlers.h"
#include "support/simmodbusframe.h"
#include "support/simwire.h"

#include <algorithm>
#include <utility>

namespace kestest {

using simwire::Frame;

class SimBusPrivate
{
public:
    static void process(SimBus &bus, const Frame &frame, QVector<SimChunk> &out);
    static QVector<SimReply> broadcast2(SimBus &bus, const Frame &frame);
    static QByteArray finish(SimReply &reply);
    static bool hears(const SimBus &bus, const SimDevice &d, Frame::Kind kind);
    static bool modbusSpoken(const SimBus &bus);
};

SimBus::SimBus(QObject *parent)
    : QObject(parent)
{
}

SimBus::~SimBus() = default;

SimDevice *SimBus::addDevice(const QString &descriptionPath, int id)
{
    const SimDescription d = SimDescription::fromFile(descriptionPath);
    return d.isValid() ? addDevice(d, id) : nullptr;
}

// An odd-sized table gets a zero pad byte so the last register has both bytes: 5 bytes become 6,
// three registers. The description has no items, so hearsRate accepts every line rate.
SimDevice *SimBus::addRegisterDevice(const QByteArray &table, int id)
{
    SimDescription bare;
    bare.name = QStringLiteral("SIM-REGISTERS");
    SimDevice *d = addDevice(bare, id);
    d->table() = table;
    if (table.size() % 2)
        d->table().append('\0');
    d->setProtocol(SimDevice::ProtocolModbus);
    return d;
}

// Frames starting with 0xFF are skipped, as protocol 1.0 packets do (ff ff). Only entries whose
// length equals simModbusRequestLength and whose CRC matches are decoded.
QVector<SimModbusRequest> SimBus::modbusRequests() const
{
    QVector<SimModbusRequest> out;
    for (const QByteArray &r : m_requests)
        if (!r.startsWith(char(0xFF)) && simModbusRequestLength(r) == r.size() &&
            simModbusCrcMatches(r))
            out.append(simModbusDecodeRequest(r));
    return out;
}

// % binds before +, so shuffle IDs run 101, 102, … up to 249, then wrap to 100; they stay distinct
// for the first 150 devices. The pick seed is the device count, so each device draws a different
// sequence.
SimDevice *SimBus::addDevice(const SimDescription &description, int id)
{
    m_devices.push_back(std::make_unique<SimDevice>(description, id));
    SimDevice *d = m_devices.back().get();
    // Temporary shuffle IDs unique on this bus.
    d->setShuffleId(100 + int(m_devices.size()) % 150);
    d->setPickSeed(quint32(m_devices.size()));
    return d;
}

// The unique_ptr is destroyed here, so the caller's pointer is dangling afterwards.
void SimBus::removeDevice(SimDevice *device)
{
    m_devices.erase(std::remove_if(m_devices.begin(), m_devices.end(),
                                   [device](const auto &d) { return d.get() == device; }),
                    m_devices.end());
}

QList<SimDevice *> SimBus::devices() const
{
    QList<SimDevice *> list;
    for (const auto &d : m_devices)
        list.append(d.get());
    return list;
}

// Linear search in insertion order, so with duplicate IDs the earliest added device wins.
SimDevice *SimBus::device(int id) const
{
    for (const auto &d : m_devices)
        if (d->id() == id)
            return d.get();
    return nullptr;
}

QString SimBus::fixture(const QString &fileName)
{
    return QStringLiteral(KES_TEST_SOURCE_DIR "/tests/support/data/") + fileName;
}

// The state starts at seed + scrambleKey and wraps modulo 2^32. Each output byte is the plain byte
// XOR bits 8–15 of the state. The state then advances with the scrambled byte, not the plain one,
// so an unscrambler can advance from the bytes it receives.
QByteArray SimBus::scramble(const kes::DeviceConstants &c, uchar seed, const QByteArray &plain)
{
    QByteArray out(plain.size(), '\0');
    quint32 x = quint32(seed) + c.scrambleKey;
    for (int i = 0; i < plain.size(); ++i) {
        const quint8 s = quint8(plain[i]) ^ quint8(x >> 8);
        out[i] = char(s);
        x = (x + s) * c.scrambleMultiplier + c.scrambleAddend;
    }
    return out;
}

QVector<SimChunk> SimBus::feed(const QByteArray &bytes)
{
    QVector<SimChunk> out;
    QByteArray packets = bytes;
    // A listener that takes the bytes may pass some on via unheard(); only when it leaves nothing
    // does feed return the listener's chunks alone.
    if (m_lineListener && m_lineListener->take(bytes, m_lineBaudrate, out)) {
        packets = m_lineListener->unheard();
        if (packets.isEmpty()) {
            for (const SimChunk &c : qAsConst(out))
                emit replyReady(c.bytes, c.delayUs);
            return out;
        }
    }
    // A partial frame stays in m_input, and takeFrame completes it on a later feed.
    m_input.append(packets);
    for (;;) {
        const Frame f = simwire::takeFrame(m_input, SimBusPrivate::modbusSpoken(*this));
        if (f.kind == Frame::None)
            break;
        m_requests.append(f.raw);
        // Once past the limit the oldest entries go: at 10001 entries one is removed.
        if (m_requests.size() > requestLogLimit)
            m_requests.remove(0, m_requests.size() - requestLogLimit);
        SimBusPrivate::process(*this, f, out);
    }
    // Replies are emitted only after every frame in this feed has been processed, in the order
    // they were appended.
    for (const SimChunk &c : out)
        emit replyReady(c.bytes, c.delayUs);
    return out;
}

// The rate check comes first. A device in the bootloader hears only boot frames, and boot frames
// reach only such devices. The default case covers protocol 2.0.
bool SimBusPrivate::hears(const SimBus &bus, const SimDevice &d, Frame::Kind kind)
{
    if (!d.hearsRate(bus.m_lineBaudrate))
        return false;
    if (kind == Frame::Boot)
        return d.inBootloader();
    if (d.inBootloader())
        return false;
    switch (kind) {
    case Frame::Protocol1:
        return d.protocol() == SimDevice::Protocol1;
    case Frame::Modbus:
        return d.protocol() == SimDevice::ProtocolModbus;
    default:
        return d.protocol() == SimDevice::Protocol2;
    }
}

// Modbus frames are looked for only while a device speaks Modbus, so that noise on a packet
// line never passes for a request.
bool SimBusPrivate::modbusSpoken(const SimBus &bus)
{
    return std::any_of(bus.m_devices.begin(), bus.m_devices.end(),
                       [](const auto &d) { return d->protocol() == SimDevice::ProtocolModbus; });
}

// A dropped reply consumes one count and returns empty, which process skips. A prebuilt reply
// bypasses the ID, error and data faults but still gets corruption and noise. With noErrorByte,
// protocol 1.0 builds ff ff ID 01 plus a checksum over bytes from index 2; protocol 2.0 sends no
// parameters.
QByteArray SimBusPrivate::finish(SimReply &r)
{
    SimFaults &f = r.device->faults();
    if (f.dropReplies > 0) {
        --f.dropReplies;
        return {};
    }
    QByteArray bytes = r.prebuilt;
    if (bytes.isEmpty()) {
        const int id = f.replyAsId >= 0 ? f.replyAsId : r.id;
        const quint8 error = f.forcedError >= 0 ? quint8(f.forcedError) : r.error;
        QByteArray data = f.errorWithoutData ? QByteArray() : r.data;
        if (f.shortReplyData >= 0)
            data.truncate(f.shortReplyData);
        if (f.noErrorByte && r.kind == Frame::Protocol1) {
            bytes = QByteArray::fromHex("ffff");
            bytes.append(char(id)).append(char(1));
            bytes.append(char(simwire::checksum1(bytes, 2, bytes.size())));
        } else if (f.noErrorByte) {
            bytes = simwire::packet2(simwire::header2(), id, 0x55, QByteArray());
        } else if (r.kind == Frame::Protocol1) {
            bytes = simwire::packet1(id, error, data);
        } else {
            const QByteArray header =
                r.kind == Frame::Boot ? simwire::bootHeader() : simwire::header2();
            bytes = simwire::packet2(header, id, 0x55, QByteArray(1, char(error)) + data);
        }
    }
    // XOR 0x5A changes the last byte, the packet's check byte. Noise is prepended afterwards, so
    // it is never altered.
    if (f.corruptReplies > 0) {
        --f.corruptReplies;
        bytes[bytes.size() - 1] = char(bytes[bytes.size() - 1] ^ 0x5A);
    }
    return f.noiseBefore + bytes;
}

// The echo goes first with delay 0. t is the earliest start for the next reply. Example: a 10-byte
// reply at 1,000,000 bps with return delay 0 starts at 0, and t becomes 100 + 50 turn gap = 150. A
// second device with return delay 20 then starts at 170.
void SimBusPrivate::process(SimBus &bus, const Frame &frame, QVector<SimChunk> &out)
{
    if (bus.m_echo)
        out.append({frame.raw, 0});
    QVector<SimReply> replies;
    if (frame.kind == Frame::Protocol2 && frame.id == 254 && frame.valid) {
        replies = broadcast2(bus, frame);
    } else {
        for (const auto &d : bus.m_devices) {
            if (!hears(bus, *d, frame.kind))
                continue;
            SimReply r;
            r.device = d.get();
            r.kind = frame.kind;
            bool answer = false;
            // The hook runs before the handler, so the device answers with values it has just
            // updated.
            if (d->beforeRequest)
                d->beforeRequest(*d);
            if (frame.kind == Frame::Protocol1)
                answer = handle1(*d, frame, r);
            else if (frame.kind == Frame::Protocol2)
                answer = handle2(*d, frame, bus.m_constants, r);
            else if (frame.kind == Frame::Modbus)
                answer = handleModbus(*d, frame, r);
            else
                answer = handleBoot(*d, frame, r);
            if (answer)
                replies.append(r);
        }
    }
    qint64 t = 0;
    for (SimReply &r : replies) {
        const QByteArray bytes = finish(r);
        // Pending changes apply right after this reply is built, so the acknowledgement carries
        // the old ID. A dropped reply also applies them but does not advance t.
        r.device->applyPending();
        if (bytes.isEmpty())
            continue;
        // lateReplyUs is one-shot: exchange resets it so only this reply is late.
        const qint64 late = std::exchange(r.device->faults().lateReplyUs, 0);
        const qint64 start = t + r.device->returnDelayUs() + r.device->faults().extraDelayUs + late;
        out.append({bytes, start});
        // Rate fallback for the transmission time: the line rate, else the device's own, else 1
        // Mbps; 10 bits per byte.
        const int rate = bus.m_lineBaudrate     ? bus.m_lineBaudrate
                         : r.device->baudrate() ? r.device->baudrate()
                                                : 1000000;
        t = start + qint64(bytes.size()) * 10 * 1000000 / rate + bus.m_turnGapUs;
    }
    // Devices that did not answer still take their new settings.
    for (const auto &d : bus.m_devices)
        d->applyPending();
}

// Only devices hearing protocol 2.0 at the line rate take part. word reads a little-endian 16-bit
// value from the params and gives 0 past their end.
QVector<SimReply> SimBusPrivate::broadcast2(SimBus &bus, const Frame &f)
{
    QVector<SimReply> replies;
    const QByteArray &p = f.params;
    QList<SimDevice *> hearing;
    for (const auto &d : bus.m_devices)
        if (hears(bus, *d, Frame::Protocol2))
            hearing.append(d.get());
    auto word = [&p](int at) {
        return at + 1 < p.size() ? quint8(p[at]) | quint8(p[at + 1]) << 8 : 0;
    };
    auto deviceFor = [&hearing](int id) -> SimDevice * {
        for (SimDevice *d : hearing)
            if (d->id() == id)
                return d;
        return nullptr;
    };
    // A trailing incomplete block is ignored, and length 0 writes nothing. Matching uses
    // answersTo, so a temporary ID also matches.
    if (f.instruction == 0x83) { // sync write: address, length, then (ID, data) blocks
        const int address = word(0), length = word(2);
        for (int at = 4; length > 0 && at + 1 + length <= p.size(); at += 1 + length)
            for (SimDevice *d : hearing)
                if (d->answersTo(quint8(p[at])))
                    d->applyWrite(address, p.mid(at + 1, length));
        return replies;
    }
    // Blocks are matched by stored ID only. A block whose data runs past the params gets what
    // mid() still finds.
    if (f.instruction == 0x93) { // bulk write: (ID, address, length, data) blocks
        for (int at = 0; at + 5 <= p.size();) {
            const int length = word(at + 3);
            for (SimDevice *d : hearing)
                if (d->id() == quint8(p[at]))
                    d->applyWrite(word(at + 1), p.mid(at + 5, length));
            at += 5 + length;
        }
        return replies;
    }
    // Blocks are 5 bytes (ID, address, length). 0x92 gives one reply per block in block order.
    // 0x9A builds a single ID-254 packet attached to the first reply, so that device's faults and
    // delay apply to it.
    if (f.instruction == 0x92 || f.instruction == 0x9A) {
        QByteArray combined;
        for (int at = 0; at + 5 <= p.size(); at += 5) {
            SimDevice *d = deviceFor(quint8(p[at]));
            if (!d)
                return {}; // a missing member breaks the chain of replies
            SimReply r;
            r.device = d;
            readReply2(*d, word(at + 1), word(at + 3), r);
            if (f.instruction == 0x92) {
                replies.append(r);
                continue;
            }
            QByteArray segment(1, char(r.error));
            segment.append(char(d->id())).append(r.data);
            combined.append(segment);
            // With 10 params bytes, block 0 has 0+10 ≤ 10 and gets a CRC, while block 5 has 15 >
            // 10 and does not.
            if (at + 10 <= p.size()) { // every segment but the last carries its own check bytes
                const quint16 crc = simwire::crc16(segment);
                combined.append(char(crc & 0xFF)).append(char(crc >> 8));
            }
            if (replies.isEmpty())
                replies.append(r);
        }
        if (f.instruction == 0x9A && !replies.isEmpty())
            replies[0].prebuilt = simwire::packet2(simwire::header2(), 254, 0x55, combined);
        return replies;
    }
    // Ping and shuffle ping: every device answers, in ID order; others act without a reply.
    std::stable_sort(hearing.begin(), hearing.end(),
                     [](SimDevice *a, SimDevice *b) { return a->id() < b->id(); });
    for (SimDevice *d : hearing) {
        SimReply r;
        r.device = d;
        if (handle2(*d, f, bus.m_constants, r))
            replies.append(r);
    }
    return replies;
}

} // namespace kestest
