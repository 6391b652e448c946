/*
 * Rebuilds bus exchanges from observed packets. outputPacket drops noted, unknown-version and
 * badly framed packets and hands the rest to the protocol 1 or protocol 2 decoder. An instruction
 * packet opens an exchange through startExchange with its requests, an entry count and the number
 * of status replies still due. Write data is decoded at once by decodeWrites, while status replies
 * go to takeStatus or takeFastStatus, each lowering that number by one. Once it is 0, the
 * collected values are emitted with the packet's tick. Watched items map slot by slot onto
 * m_data.values, and readItemValue also stores each decoded value in its item.
 */
#include "dormant/kespacketmonitor.h"

#include "comm/instructions.h"
#include "comm/kesprotocol1.h"
#include "comm/kesprotocol2.h"
#include "devmodel/bytereader.h"
#include "devmodel/itemvalue.h"
#include "devmodel/modelinfo.h"

#include <algorithm>

namespace {

namespace inst = kes::instruction;

using kes::byteAt;
using kes::bytesAt;
using kes::le16At;

bool inside(qint64 k, const QByteArray &packet)
{
    return k >= 0 && k < packet.size();
}

} // namespace

namespace kes {

bool operator==(const MonitorRequest &a, const MonitorRequest &b)
{
    return a.id == b.id && a.address == b.address && a.length == b.length && a.data == b.data;
}

} // namespace kes

KesPacketMonitor::KesPacketMonitor(QObject *parent)
    : QObject(parent)
{
    qRegisterMetaType<kes::MonitorData>("kes::MonitorData");
}

void KesPacketMonitor::setGraphReadDatas(kes::GraphReadDatas datas)
{
    m_graphReadDatas = std::move(datas);
    // Zeroed so a slot does not keep the value of an item watched under the previous list.
    std::fill(std::begin(m_data.values), std::end(m_data.values), 0);
}

void KesPacketMonitor::outputPacket(KesProtocol::PacketItem packet_item)
{
    const bool protocol1 = packet_item.version == kes::Protocol::Version1;
    const bool protocol2 = packet_item.version == kes::Protocol::Version2;
    if (!packet_item.note.isEmpty() || !(protocol1 || protocol2))
        return;
    if (!framingIsSound(packet_item))
        return;
    // A copy, since protocol 2 decoding removes stuffing in place.
    QByteArray packet = packet_item.packet;
    if (protocol1)
        takeProtocol1(packet);
    else
        takeProtocol2(packet);
    // Writes expect no status and emit at once. A packet that opens no exchange leaves remaining
    // as it was, so at 0 the same data goes out again with this tick.
    if (m_data.remaining == 0)
        emit outputMonitorData(packet_item.tick, m_data);
}

bool KesPacketMonitor::framingIsSound(const KesProtocol::PacketItem &packet_item)
{
    const QByteArray &p = packet_item.packet;
    const int n = p.size();
    if (packet_item.version == kes::Protocol::Version1) {
        // FF FF, ID, LEN, instruction or error, checksum
        return n >= 6 && KesProtocol1::checksum(p, 2, n - 1) == uchar(p[n - 1]);
    }
    // FF FF FD 00, ID, two LEN bytes, instruction, two CRC bytes
    if (n < 10)
        return false;
    // The CRC covers all bytes but the last two, which hold it low byte first: 0x34 then 0x12
    // reads as 0x1234.
    const ushort crc = KesProtocol2::crc16(0, p, ushort(n - 2));
    return crc == (uchar(p[n - 2]) | (uchar(p[n - 1]) << 8));
}

void KesPacketMonitor::takeProtocol1(const QByteArray &packet)
{
    const int id = byteAt(packet, 2);
    const int len = byteAt(packet, 3);
    const int code = byteAt(packet, 4);
    // Read parameters are the start address at 5 and the length at 6, with one status due. A
    // write's data is LEN minus 3 bytes (instruction, address, checksum) from offset 6.
    if (code == inst::read && len == 4) {
        startExchange(inst::read, 1, 1);
        m_data.requests.append({id, byteAt(packet, 5), byteAt(packet, 6), {}});
    } else if (code == inst::write && len > 3) {
        startExchange(inst::write, 1, 0);
        m_data.requests.append({id, byteAt(packet, 5), len - 3, bytesAt(packet, 6, len - 3)});
        decodeWrites();
    } else if (code == inst::syncWrite) {
        const int address = byteAt(packet, 5);
        const int length = byteAt(packet, 6);
        // LEN is 4 plus one ID-and-data block per device: length 2 and LEN 13 give (13 - 4) / 3 =
        // 3 devices.
        const int count = (len - 4) / (length + 1);
        startExchange(inst::syncWrite, count, 0);
        // inside ends the walk at the packet's end when LEN promises more blocks than the bytes
        // hold.
        for (qint64 k = 0, at = 7; k < count && inside(at, packet); ++k, at += length + 1)
            m_data.requests.append(
                {byteAt(packet, at), address, length, bytesAt(packet, at + 1, length)});
        decodeWrites();
    } else if (code == inst::bulkRead) {
        // Each device takes three bytes (length, ID, address) after a leading byte: LEN 9 gives (9
        // - 3) / 3 = 2 devices, each due one status.
        const int count = (len - 3) / 3;
        startExchange(inst::bulkRead, count, count);
        for (qint64 k = 0, at = 6; k < count && inside(at, packet); ++k, at += 3)
            m_data.requests.append(
                {byteAt(packet, at + 1), byteAt(packet, at + 2), byteAt(packet, at), {}});
    } else if (code == 0x00) {
        // a status without error (the error byte takes the instruction's place)
        if (m_data.instruction == inst::read || m_data.instruction == inst::bulkRead)
            takeStatus(packet, id, 5);
    }
}

void KesPacketMonitor::takeProtocol2(QByteArray &packet)
{
    // LEN as received: stuffing removal below lowers the field but not the entry counts.
    const int id = byteAt(packet, 4);
    // Protocol 2 layout: ID at 4, LEN little-endian at 5 and 6, instruction at 7, parameters from
    // 8.
    const int len = le16At(packet, 5);
    switch (byteAt(packet, 7)) {
    case inst::read:
        removeStuffing(packet);
        startExchange(inst::read, 1, 1);
        m_data.requests.append({id, le16At(packet, 8), le16At(packet, 10), {}});
        break;
    case inst::write: {
        removeStuffing(packet);
        const int length = std::max(0, len - 5); // a shorter LEN carries no data
        startExchange(inst::write, 1, 0);
        m_data.requests.append({id, le16At(packet, 8), length, bytesAt(packet, 10, length)});
        decodeWrites();
        break;
    }
    case inst::bulkRead:
    case inst::fastBulkRead: {
        const int code = byteAt(packet, 7);
        if (code == inst::bulkRead)
            removeStuffing(packet);
        // Each entry is ID, address and length in five bytes: LEN 13 gives (13 - 3) / 5 = 2
        // entries. The fast form answers all of them in one status, so only one is due.
        const int count = (len - 3) / 5;
        startExchange(code, count, code == inst::bulkRead ? count : 1);
        for (qint64 k = 0, at = 8; k < count && inside(at, packet); ++k, at += 5)
            m_data.requests.append(
                {byteAt(packet, at), le16At(packet, at + 1), le16At(packet, at + 3), {}});
        break;
    }
    case inst::syncRead:
    case inst::fastSyncRead: {
        const int code = byteAt(packet, 7);
        if (code == inst::syncRead)
            removeStuffing(packet);
        // LEN is 7 plus one ID byte per device: LEN 10 gives 3 devices, all sharing the address
        // and length at 8 and 10.
        const int count = len - 7;
        startExchange(code, count, code == inst::syncRead ? count : 1);
        const int address = le16At(packet, 8);
        const int length = le16At(packet, 10);
        for (qint64 k = 0, at = 12; k < count && inside(at, packet); ++k, ++at)
            m_data.requests.append({byteAt(packet, at), address, length, {}});
        break;
    }
    case inst::syncWrite: {
        removeStuffing(packet);
        const int address = le16At(packet, 8);
        const int length = le16At(packet, 10);
        // LEN is 7 plus ID and data per device: length 4 and LEN 17 give (17 - 7) / 5 = 2 devices.
        const int count = (len - 7) / (length + 1);
        startExchange(inst::syncWrite, count, 0);
        for (qint64 k = 0, at = 12; k < count && inside(at, packet); ++k, at += length + 1)
            m_data.requests.append(
                {byteAt(packet, at), address, length, bytesAt(packet, at + 1, length)});
        decodeWrites();
        break;
    }
    case inst::bulkWrite:
        removeStuffing(packet);
        startExchange(inst::bulkWrite, 0, 0);
        // Entries vary in size, 5 header bytes plus their own length, so the walk advances by each
        // one until it has covered LEN minus 3 bytes.
        for (qint64 from = 0; from < len - 3 && inside(8 + from, packet);) {
            const qint64 at = 8 + from;
            const int length = le16At(packet, at + 3);
            m_data.requests.append({byteAt(packet, at), le16At(packet, at + 1), length,
                                    bytesAt(packet, at + 5, length)});
            from += 5 + length;
        }
        decodeWrites();
        break;
    case inst::status:
        if (m_data.instruction == inst::read || m_data.instruction == inst::syncRead ||
            m_data.instruction == inst::bulkRead) {
            removeStuffing(packet);
            // A status's parameters start at 9, after the instruction at 7 and the error byte at
            // 8.
            takeStatus(packet, id, 9);
        } else if (m_data.instruction == inst::fastSyncRead ||
                   m_data.instruction == inst::fastBulkRead) {
            takeFastStatus(packet);
        }
        break;
    default:
        break;
    }
}

void KesPacketMonitor::takeStatus(const QByteArray &packet, int statusId, int valueBase)
{
    const int n = watchedCount();
    // Only entries that were both announced by the count and actually parsed are searched.
    const int entries = std::min(m_data.count, int(m_data.requests.size()));
    for (int i = 0; i < n; ++i) {
        if (m_graphReadDatas[i].id != statusId)
            continue;
        if (m_data.instruction == inst::read) {
            if (m_data.requests.isEmpty())
                continue;
            const kes::MonitorRequest &entry = m_data.requests.first();
            // The value sits as far into the status data as the item lies past the entry's
            // address: an entry at 100, an item at 104 and base 9 give offset 13.
            if (lies(i, entry))
                readItemValue(i, packet,
                              valueBase + m_graphReadDatas[i].item->address - entry.address);
            continue;
        }
        // sync or bulk read: the first entry of this device serves it
        for (int j = 0; j < entries; ++j) {
            const kes::MonitorRequest &entry = m_data.requests[j];
            if (entry.id != statusId)
                continue;
            if (lies(i, entry))
                readItemValue(i, packet,
                              valueBase + m_graphReadDatas[i].item->address - entry.address);
            break;
        }
    }
    // Each status counts once toward completion, whether or not it held a watched value.
    --m_data.remaining;
}

void KesPacketMonitor::takeFastStatus(const QByteArray &packet)
{
    // One status carries a block per entry: ID, data, a CRC of its own and the next error byte.
    const int n = watchedCount();
    qint64 offset = 0;
    for (const kes::MonitorRequest &entry : qAsConst(m_data.requests)) {
        // Stops once the next block's ID would lie past the packet's end.
        if (!inside(9 + offset, packet))
            break;
        const int blockId = byteAt(packet, 9 + offset);
        for (int i = 0; i < n; ++i) {
            if (m_graphReadDatas[i].id == blockId && lies(i, entry))
                readItemValue(i, packet,
                              int(10 + offset + m_graphReadDatas[i].item->address - entry.address));
        }
        // A block is ID, data, two CRC bytes and an error byte, so length plus 4: two entries of
        // length 4 put IDs at 9 and 17 and data at 10 and 18.
        offset += entry.length + 4;
    }
    --m_data.remaining;
}

void KesPacketMonitor::decodeWrites()
{
    const int n = watchedCount();
    // Offsets here are counted from the start of the entry's own data, not from the packet.
    for (const kes::MonitorRequest &entry : qAsConst(m_data.requests)) {
        for (int i = 0; i < n; ++i) {
            if (m_graphReadDatas[i].id == entry.id && lies(i, entry))
                readItemValue(i, entry.data, m_graphReadDatas[i].item->address - entry.address);
        }
    }
}

void KesPacketMonitor::startExchange(int instruction, int count, int remaining)
{
    m_data.instruction = instruction;
    m_data.count = count;
    m_data.remaining = remaining;
    // The previous exchange's requests are dropped, so later replies are matched only against this
    // one.
    m_data.requests.clear();
}

void KesPacketMonitor::removeStuffing(QByteArray &packet)
{
    KesProtocol2::removeStuffing(packet);
}

void KesPacketMonitor::readItemValue(int slot, const QByteArray &source, int offset)
{
    kes::Item *item = m_graphReadDatas[slot].item;
    const int length = item->length;
    // Other lengths leave the item's value untouched before the signed conversion.
    if (length == 1 || length == 2 || length == 4) {
        qint32 value = 0;
        // A value that would run past the source's end, or a negative offset, reads as 0.
        if (offset >= 0 && source.size() - offset >= length) {
            quint32 raw = 0;
            // Bytes are little-endian: 0x34 0x12 with length 2 give 0x1234.
            for (int b = length - 1; b >= 0; --b)
                raw = (raw << 8) | uchar(source[offset + b]);
            value = qint32(raw);
        }
        item->value = value;
    }
    kes::toSigned(item, nullptr);
    m_data.values[slot] = item->value;
}

int KesPacketMonitor::watchedCount() const
{
    return std::min(int(m_graphReadDatas.size()), int(kes::MonitorData::valueSlots));
}

bool KesPacketMonitor::lies(int slot, const kes::MonitorRequest &entry) const
{
    const kes::Item *item = m_graphReadDatas[slot].item;
    // The item's bytes must lie wholly within the entry's range, summed in 64 bits: an entry at
    // 100 of length 10 covers 100..109, so an item at 108 of length 4 does not lie there.
    return item && item->address >= entry.address &&
           qint64(item->address) + item->length <= qint64(entry.address) + entry.length;
}
