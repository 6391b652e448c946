/*
 * Feeds KesPacketMonitor scripted packets of protocol 1.0 and 2.0 and checks what it makes of
 * them. The helpers in the anonymous namespace build each packet the way its protocol frames it.
 * Each Watch row becomes a kes::Item held in m_items, and the monitor receives a GraphReadData
 * pointer to it. After every packet the test counts the outputMonitorData records emitted for that
 * packet alone. At the end it checks monitorData's slots, instruction, count, remaining and
 * requests, and the items' values. A second test swaps the watch list between two statuses of one
 * sync read.
 */
#include "comm/kesprotocol1.h"
#include "comm/kesprotocol2.h"
#include "dormant/kespacketmonitor.h"

#include <QSignalSpy>
#include <QTest>

#include <deque>
#include <initializer_list>

// The passive packet monitor follows exchanges of both protocols as the transports report them
// and writes the watched items' values. Every packet is framed by the protocols' own checksum,
// CRC and stuffing, as they would come off the line.
namespace {

// One watched item: the device id it belongs to, the control-table address and byte length it
// covers, its minimum text and the value it holds before any packet arrives.
struct Watch
{
    Watch() = default;
    Watch(int id_, int address_, int length_, const QString &min_ = {}, int start_ = 0)
        : id(id_)
        , address(address_)
        , length(length_)
        , min(min_)
        , start(start_)
    {
    }
    int id = 0;
    int address = 0;
    int length = 0;
    QString min;   // a negative minimum makes the item signed
    int start = 0; // the item's value before the script
};

// One packet as a transport hands it over. The version string is turned into a protocol by
// kes::protocolOf. A non-empty note such as "RX Corrupt" makes the monitor pass the packet by, as
// one data row shows.
struct Packet
{
    QString version;
    QByteArray bytes;
    QString note;
};

// Keeps only the low byte of each int, so negative values give their two's complement byte: -1
// becomes 0xFF and 300 becomes 0x2C.
QByteArray bytes(std::initializer_list<int> list)
{
    QByteArray b;
    for (int v : list)
        b.append(char(v & 0xFF));
    return b;
}

// Low byte first; le16(300) gives 0x2C, 0x01 because bytes() masks each part.
QByteArray le16(int v)
{
    return bytes({v, v >> 8});
}

// Four bytes low first; le32(-7) gives F9 FF FF FF.
QByteArray le32(qint64 v)
{
    return bytes({int(v), int(v >> 8), int(v >> 16), int(v >> 24)});
}

// Protocol 1.0 frame: FF FF, id, a length that counts the parameters plus the instruction and
// checksum bytes, the instruction, then the parameters. p1(1, 0x02, {36, 2}) gives FF FF 01 04 02
// 24 02 before the checksum.
Packet p1(int id, int code, const QByteArray &params)
{
    QByteArray p = bytes({0xFF, 0xFF, id, params.size() + 2, code}) + params;
    // The checksum is taken from index 2, the id, to the end of the frame and appended as one
    // byte.
    p.append(char(KesProtocol1::checksum(p, 2, p.size())));
    return {QStringLiteral("1.0"), p, {}};
}

// The CRC over bytes as given (a length field that lies stays as it is).
Packet withCrc(QByteArray p)
{
    // The CRC starts from 0, covers every byte given, and is appended low byte first.
    const ushort crc = KesProtocol2::crc16(0, p, ushort(p.size()));
    p.append(char(crc & 0xFF)).append(char(crc >> 8));
    return {QStringLiteral("2.0"), p, {}};
}

// Protocol 2.0 frame: FF FF FD 00, id, a two-byte LEN counting the parameters plus the instruction
// and both CRC bytes, the instruction, then the parameters.
Packet p2(int id, int code, const QByteArray &params)
{
    QByteArray p =
        bytes({0xFF, 0xFF, 0xFD, 0x00, id}) + le16(params.size() + 3) + bytes({code}) + params;
    // LEN is computed from the unstuffed parameter count; addStuffing then works on the whole
    // frame, and the CRC below covers its result.
    KesProtocol2::addStuffing(p);
    return withCrc(p);
}

// Status packet (instruction 0x55) whose first parameter is an error byte of 0, ahead of the data.
Packet status2(int id, const QByteArray &data)
{
    return p2(id, 0x55, bytes({0}) + data);
}

// Keeps the bytes exactly as framed; only the label and note change, so the frame itself would
// still verify.
Packet relabelled(Packet p, const QString &version, const QString &note)
{
    p.version = version;
    p.note = note;
    return p;
}

Packet corrupted(Packet p)
{
    p.bytes[p.bytes.size() - 1] = char(p.bytes.at(p.bytes.size() - 1) ^ 0x01);
    return p;
}

using Requests = QVector<kes::MonitorRequest>;

} // namespace

// These declarations let the data table's columns hold the test's own types.
Q_DECLARE_METATYPE(QVector<Watch>)
Q_DECLARE_METATYPE(QVector<Packet>)
Q_DECLARE_METATYPE(Requests)

class tst_KesPacketMonitor : public QObject
{
    Q_OBJECT
private slots:
    void exchangesWriteTheWatchedValuesAndEmitWhenComplete_data();
    void exchangesWriteTheWatchedValuesAndEmitWhenComplete();
    void newWatchListMidExchangeZeroesValuesAndTheExchangeGoesOn();

private:
    // Items owned by the test, as the model registry owns them in the program.
    kes::GraphReadDatas watchList(const QVector<Watch> &watches)
    {
        // Each call starts a fresh set, so m_items[i] matches watch i, which the final value
        // checks rely on.
        m_items.clear();
        kes::GraphReadDatas list;
        for (const Watch &w : watches) {
            // A deque keeps earlier elements in place as new ones are added, so the item pointers
            // already put into list stay valid.
            m_items.emplace_back();
            kes::Item &item = m_items.back();
            item.address = quint16(w.address);
            item.length = quint16(w.length);
            item.min = w.min;
            // Starting from the row's value lets a row tell an item that was never written apart
            // from one written 0.
            item.value = w.start;
            kes::GraphReadData entry;
            entry.item = &item;
            entry.id = w.id;
            list.append(entry);
        }
        return list;
    }

    // Owns the items whose addresses the monitor holds; the test keeps it alive for the monitor's
    // whole life.
    std::deque<kes::Item> m_items;
};

void tst_KesPacketMonitor::exchangesWriteTheWatchedValuesAndEmitWhenComplete_data()
{
    QTest::addColumn<QVector<Watch>>("watches");
    QTest::addColumn<QVector<Packet>>("script");
    QTest::addColumn<QVector<int>>("emitted"); // records emitted after each packet
    QTest::addColumn<QVector<int>>("values");  // slots of the last record (missing ones 0)
    QTest::addColumn<QVector<int>>("itemValues");
    // The instruction code of the last exchange recorded; rows that record nothing expect -1.
    QTest::addColumn<int>("instruction");
    // The number of device entries in the exchange; the value given to each row below is the
    // monitor's, traced from the packet's layout.
    QTest::addColumn<int>("count");
    // Statuses still awaited; the surplus-status row expects -1.
    QTest::addColumn<int>("remaining");
    QTest::addColumn<Requests>("requests");

    // An empty payload: reads record no data in their requests.
    const QByteArray none;
    // A read emits nothing on its own; the record goes out when the status for id 1 brings 123456.
    QTest::newRow("2.0 read then its status")
        << QVector<Watch>{{1, 132, 4}}
        << QVector<Packet>{p2(1, 0x02, le16(132) + le16(4)), status2(1, le32(123456))}
        << QVector<int>{0, 1} << QVector<int>{123456} << QVector<int>{123456} << 2 << 1 << 0
        << Requests{{1, 132, 4, none}};
    // The write packet carries the value, so it is decoded and emitted on arrival; the request's
    // length 2 is the two bytes after the address, 42 and 1.
    QTest::newRow("2.0 write decodes at once; its status repeats the record")
        << QVector<Watch>{{3, 64, 1}}
        << QVector<Packet>{p2(3, 0x03, le16(64) + bytes({42, 1})), status2(3, none)}
        << QVector<int>{1, 1} << QVector<int>{42} << QVector<int>{42} << 3 << 1 << 0
        << Requests{{3, 64, 2, bytes({42, 1})}};
    // Sync read 0x82 to broadcast id 0xFE: address 132, length 4, then ids 1, 2 and 3. One status
    // per id is awaited and the record goes out after the third.
    QTest::newRow("2.0 sync read emits after its third status")
        << QVector<Watch>{{1, 132, 4}, {2, 132, 4}, {3, 132, 4}}
        << QVector<Packet>{p2(0xFE, 0x82, le16(132) + le16(4) + bytes({1, 2, 3})),
                           status2(1, le32(10)), status2(2, le32(20)), status2(3, le32(30))}
        << QVector<int>{0, 0, 0, 1} << QVector<int>{10, 20, 30} << QVector<int>{10, 20, 30} << 0x82
        << 3 << 0 << Requests{{1, 132, 4, none}, {2, 132, 4, none}, {3, 132, 4, none}};
    // One status holds a block per device: error byte, id, four data bytes, two more bytes. The
    // first block's error byte is the 0 that status2 prepends; the second begins with 0 and id 2.
    QTest::newRow("fast sync read serves both devices from its one status")
        << QVector<Watch>{{1, 132, 4}, {2, 132, 4}}
        << QVector<Packet>{p2(0xFE, 0x8A, le16(132) + le16(4) + bytes({1, 2})),
                           status2(1, bytes({1}) + le32(-7) + bytes({0xAA, 0xBB, 0, 2}) +
                                          le32(70000) + bytes({0xCC, 0xDD}))}
        << QVector<int>{0, 1} << QVector<int>{-7, 70000} << QVector<int>{-7, 70000} << 0x8A << 2
        << 0 << Requests{{1, 132, 4, none}, {2, 132, 4, none}};
    // Each device names its own address and length, so the second block holds two bytes, 300, for
    // the item at 126.
    QTest::newRow("fast bulk read: each block at its own offset")
        << QVector<Watch>{{1, 132, 4}, {2, 126, 2}}
        << QVector<Packet>{p2(0xFE, 0x9A,
                              bytes({1}) + le16(132) + le16(4) + bytes({2}) + le16(126) + le16(2)),
                           status2(1, bytes({1}) + le32(5) + bytes({0xAA, 0xBB, 0, 2}) + le16(300) +
                                          bytes({0xCC, 0xDD}))}
        << QVector<int>{0, 1} << QVector<int>{5, 300} << QVector<int>{5, 300} << 0x9A << 2 << 0
        << Requests{{1, 132, 4, none}, {2, 126, 2, none}};
    // The data FF FF FD 01 travels as FF FF FD FD 01; after unstuffing it reads 0x01FDFFFF.
    QTest::newRow("stuffed data of a read status is decoded unstuffed")
        << QVector<Watch>{{1, 132, 4}}
        << QVector<Packet>{p2(1, 0x02, le16(132) + le16(4)),
                           status2(1, bytes({0xFF, 0xFF, 0xFD, 0x01}))}
        << QVector<int>{0, 1} << QVector<int>{0x01FDFFFF} << QVector<int>{0x01FDFFFF} << 2 << 1 << 0
        << Requests{{1, 132, 4, none}};
    // The fast status keeps its stuffing: the inserted byte shifts the second block, whose ID
    // then reads as the error byte 0.
    QTest::newRow("stuffed data of a fast status stays stuffed")
        << QVector<Watch>{{1, 132, 4}, {2, 132, 4}}
        << QVector<Packet>{p2(0xFE, 0x8A, le16(132) + le16(4) + bytes({1, 2})),
                           status2(1, bytes({1, 0xFF, 0xFF, 0xFD, 0x01, 0xAA, 0xBB, 0, 2}) +
                                          le32(9) + bytes({0xCC, 0xDD}))}
        << QVector<int>{0, 1} << QVector<int>{int(0xFDFDFFFFu), 0}
        << QVector<int>{int(0xFDFDFFFFu), 0} << 0x8A << 2 << 0
        << Requests{{1, 132, 4, none}, {2, 132, 4, none}};
    {
        // Sync write 0x83 to address 64, length 1, with ids 1 to 12 each followed by id × 10. The
        // record has 11 value slots, so item 12 keeps its start 99 though its request is still
        // recorded.
        QVector<Watch> twelve;
        QByteArray params = le16(64) + le16(1);
        for (int id = 1; id <= 12; ++id) {
            twelve.append({id, 64, 1, {}, 99});
            params += bytes({id, id * 10});
        }
        Requests entries;
        for (int id = 1; id <= 12; ++id)
            entries.append({id, 64, 1, bytes({id * 10})});
        QTest::newRow("twelfth watched item has no slot and is never served")
            << twelve << QVector<Packet>{p2(0xFE, 0x83, params)} << QVector<int>{1}
            << QVector<int>{10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110}
            << QVector<int>{10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 99} << 0x83 << 12 << 0
            << entries;
    }
    // In 1.0 a status carries its error in the instruction byte; 0x20 is not 0, so the read stays
    // open with one status remaining and nothing is emitted.
    QTest::newRow("1.0 status with an error byte is no status")
        << QVector<Watch>{{1, 36, 2}}
        << QVector<Packet>{p1(1, 0x02, bytes({36, 2})), p1(1, 0x20, le16(500))}
        << QVector<int>{0, 0} << QVector<int>{} << QVector<int>{0} << 2 << 1 << 1
        << Requests{{1, 36, 2, none}};
    // A version the monitor does not follow, an empty version, or any note: nothing is recorded,
    // instruction stays -1 and the item keeps 5.
    QTest::newRow("other protocols and noted packets leave no trace")
        << QVector<Watch>{{3, 64, 1, {}, 5}}
        << QVector<Packet>{relabelled(p2(3, 0x03, le16(64) + bytes({42})), "MODBUS", {}),
                           relabelled(p2(3, 0x03, le16(64) + bytes({42})), {}, {}),
                           relabelled(p2(3, 0x03, le16(64) + bytes({42})), "2.0", "RX Corrupt")}
        << QVector<int>{0, 0, 0} << QVector<int>{} << QVector<int>{5} << -1 << 0 << 0 << Requests{};
    // Neither frame verifies, so neither the 2.0 write nor the 1.0 write reaches its item.
    QTest::newRow("corrupt checksum or CRC is ignored")
        << QVector<Watch>{{3, 64, 1, {}, 5}, {1, 36, 2, {}, 6}}
        << QVector<Packet>{corrupted(p2(3, 0x03, le16(64) + bytes({42}))),
                           corrupted(p1(1, 0x03, bytes({36, 1, 2})))}
        << QVector<int>{0, 0} << QVector<int>{} << QVector<int>{5, 6} << -1 << 0 << 0 << Requests{};
    // The 1.0 status has 0 in the instruction position, so its two data bytes 0x1234 serve the
    // read.
    QTest::newRow("1.0 read and its status")
        << QVector<Watch>{{1, 36, 2}}
        << QVector<Packet>{p1(1, 0x02, bytes({36, 2})), p1(1, 0x00, le16(0x1234))}
        << QVector<int>{0, 1} << QVector<int>{0x1234} << QVector<int>{0x1234} << 2 << 1 << 0
        << Requests{{1, 36, 2, none}};
    // Bulk read 0x92: after a leading 0, one triple per device of length, id and address. Device 2
    // reads 36..39, so the watch at 40 gets no data and its slot stays 0.
    QTest::newRow("1.0 bulk read over two devices")
        << QVector<Watch>{{1, 36, 2}, {2, 36, 4}, {2, 40, 1}}
        << QVector<Packet>{p1(0xFE, 0x92, bytes({0, 2, 1, 36, 4, 2, 36})), p1(1, 0x00, le16(700)),
                           p1(2, 0x00, le32(-1))}
        << QVector<int>{0, 0, 1} << QVector<int>{700, -1, 0} << QVector<int>{700, -1, 0} << 0x92
        << 2 << 0 << Requests{{1, 36, 2, none}, {2, 36, 4, none}};
    // The write to id 1 emits at once. The later sync write (address 30, length 2, then id and two
    // bytes each) replaces the recorded requests, leaving 11 and 22.
    QTest::newRow("1.0 write and sync write")
        << QVector<Watch>{{1, 30, 2}, {2, 30, 2}}
        << QVector<Packet>{p1(1, 0x03, bytes({30}) + le16(512)),
                           p1(0xFE, 0x83, bytes({30, 2, 1}) + le16(11) + bytes({2}) + le16(22))}
        << QVector<int>{1, 1} << QVector<int>{11, 22} << QVector<int>{11, 22} << 0x83 << 2 << 0
        << Requests{{1, 30, 2, le16(11)}, {2, 30, 2, le16(22)}};
    // Each bulk write entry is id, address, two-byte length and data, so the second entry carries
    // four bytes of -5.
    QTest::newRow("2.0 bulk write with two entries")
        << QVector<Watch>{{1, 64, 1}, {2, 100, 4}}
        << QVector<Packet>{p2(0xFE, 0x93,
                              bytes({1}) + le16(64) + le16(1) + bytes({7, 2}) + le16(100) +
                                  le16(4) + le32(-5))}
        << QVector<int>{1} << QVector<int>{7, -5} << QVector<int>{7, -5} << 0x93 << 0 << 0
        << Requests{{1, 64, 1, bytes({7})}, {2, 100, 4, le32(-5)}};
    // The watch at 118 falls two bytes into id 2's four-byte entry and reads its upper half,
    // 0x0003.
    QTest::newRow("2.0 sync write; an item inside an entry reads its own bytes")
        << QVector<Watch>{{1, 116, 4}, {2, 116, 4}, {2, 118, 2}}
        << QVector<Packet>{p2(0xFE, 0x83,
                              le16(116) + le16(4) + bytes({1}) + le32(1000) + bytes({2}) +
                                  le32(0x00030002))}
        << QVector<int>{1} << QVector<int>{1000, 0x00030002, 3} << QVector<int>{1000, 0x00030002, 3}
        << 0x83 << 2 << 0 << Requests{{1, 116, 4, le32(1000)}, {2, 116, 4, le32(0x00030002)}};
    // With the minimum "-1000" the two bytes FE FF read as -2, not 65534.
    QTest::newRow("2-byte item with a negative minimum reads signed")
        << QVector<Watch>{{1, 100, 2, QStringLiteral("-1000")}}
        << QVector<Packet>{p2(1, 0x03, le16(100) + le16(0xFFFE))} << QVector<int>{1}
        << QVector<int>{-2} << QVector<int>{-2} << 3 << 1 << 0
        << Requests{{1, 100, 2, le16(0xFFFE)}};
    // one data byte and the CRC: three bytes where the item needs four
    QTest::newRow("status too short for the item decodes 0")
        << QVector<Watch>{{1, 132, 4, {}, 77}}
        << QVector<Packet>{p2(1, 0x02, le16(132) + le16(4)), status2(1, bytes({5}))}
        << QVector<int>{0, 1} << QVector<int>{0} << QVector<int>{0} << 2 << 1 << 0
        << Requests{{1, 132, 4, none}};
    // LEN 3 counts only the instruction and CRC, so the parameters 64 and 0 give a request of
    // length 0 with no data; the item keeps 5 though the record is emitted.
    QTest::newRow("2.0 write with LEN below 5 carries no data")
        << QVector<Watch>{{3, 64, 1, {}, 5}}
        << QVector<Packet>{withCrc(bytes({0xFF, 0xFF, 0xFD, 0x00, 3, 3, 0, 0x03, 64, 0}))}
        << QVector<int>{1} << QVector<int>{} << QVector<int>{5} << 3 << 1 << 0
        << Requests{{3, 64, 0, none}};
    {
        // LEN announces 65528 IDs; only the bytes the packet holds become entries.
        const Packet huge = withCrc(bytes({0xFF, 0xFF, 0xFD, 0x00, 0xFE, 0xFF, 0xFF, 0x82}) +
                                    le16(132) + le16(4) + bytes({1, 2}));
        // LEN 0xFFFF less instruction, address, length and CRC (7 bytes) leaves 65528 ids. Only
        // bytes up to the end are read as ids, so the CRC at indices 14 and 15 becomes the last
        // two entries; one status leaves 65527.
        const QByteArray &b = huge.bytes;
        QTest::newRow("huge LEN never reads past the packet")
            << QVector<Watch>{{1, 132, 4}} << QVector<Packet>{huge, status2(1, le32(8))}
            << QVector<int>{0, 0} << QVector<int>{8} << QVector<int>{8} << 0x82 << 65528 << 65527
            << Requests{{1, 132, 4, none},
                        {2, 132, 4, none},
                        {uchar(b[14]), 132, 4, none},
                        {uchar(b[15]), 132, 4, none}};
    }
    // the surplus status still serves the item; it only ends the emissions
    QTest::newRow("surplus status stops emission until the next instruction")
        << QVector<Watch>{{1, 132, 4}}
        << QVector<Packet>{p2(1, 0x02, le16(132) + le16(4)), status2(1, le32(1)),
                           status2(1, le32(2)), p2(1, 0x01, none)}
        << QVector<int>{0, 1, 0, 0} << QVector<int>{2} << QVector<int>{2} << 2 << 1 << -1
        << Requests{{1, 132, 4, none}};
    // Instruction 0x01 is not taken up by the monitor, yet after a completed write it emits the
    // same record a second time.
    QTest::newRow("unrecognised packet after a write emits the record again")
        << QVector<Watch>{{3, 64, 1}}
        << QVector<Packet>{p2(3, 0x03, le16(64) + bytes({42})), p2(3, 0x01, none)}
        << QVector<int>{1, 1} << QVector<int>{42} << QVector<int>{42} << 3 << 1 << 0
        << Requests{{3, 64, 1, bytes({42})}};
}

void tst_KesPacketMonitor::exchangesWriteTheWatchedValuesAndEmitWhenComplete()
{
    QFETCH(QVector<Watch>, watches);
    QFETCH(QVector<Packet>, script);
    QFETCH(QVector<int>, emitted);
    QFETCH(QVector<int>, values);
    QFETCH(QVector<int>, itemValues);
    QFETCH(int, instruction);
    QFETCH(int, count);
    QFETCH(int, remaining);
    QFETCH(Requests, requests);

    // Each packet's tick is 1000 plus its index, which the emitted record's first argument must
    // echo.
    KesPacketMonitor monitor;
    monitor.setGraphReadDatas(watchList(watches));
    QSignalSpy spy(&monitor, &KesPacketMonitor::outputMonitorData);
    for (int k = 0; k < script.size(); ++k) {
        KesProtocol::PacketItem item;
        item.tick = 1000 + k;
        item.version = kes::protocolOf(script[k].version);
        item.packet = script[k].bytes;
        item.note = script[k].note;
        monitor.outputPacket(item);
        // Compares the emissions caused by this packet alone, as the spy is cleared after each
        // one.
        QCOMPARE(spy.count(), emitted[k]);
        if (!spy.isEmpty()) {
            QCOMPARE(spy.first().at(0).toLongLong(), qint64(1000 + k));
            const auto record = spy.first().at(1).value<kes::MonitorData>();
            // Every emitted record has no statuses left to wait for, and its requests equal the
            // monitor's current ones.
            QCOMPARE(record.remaining, 0);
            QCOMPARE(record.requests, monitor.monitorData().requests);
        }
        spy.clear();
    }

    const kes::MonitorData &data = monitor.monitorData();
    for (int i = 0; i < kes::MonitorData::valueSlots; ++i)
        QCOMPARE(data.values[i], values.value(i, 0));
    for (int i = 0; i < itemValues.size(); ++i)
        QCOMPARE(m_items[size_t(i)].value, itemValues[i]);
    QCOMPARE(data.instruction, instruction);
    QCOMPARE(data.count, count);
    QCOMPARE(data.remaining, remaining);
    QCOMPARE(data.requests, requests);
}

void tst_KesPacketMonitor::newWatchListMidExchangeZeroesValuesAndTheExchangeGoesOn()
{
    KesPacketMonitor monitor;
    const QVector<Watch> watches{{1, 132, 4}, {2, 132, 4}};
    monitor.setGraphReadDatas(watchList(watches));
    QSignalSpy spy(&monitor, &KesPacketMonitor::outputMonitorData);
    const auto send = [&monitor](const Packet &p) {
        KesProtocol::PacketItem item;
        item.version = kes::protocolOf(p.version);
        item.packet = p.bytes;
        monitor.outputPacket(item);
    };
    // Sync read of four bytes at 132 for ids 1 and 2; the first status fills slot 0 with 10.
    send(p2(0xFE, 0x82, le16(132) + le16(4) + bytes({1, 2})));
    send(status2(1, le32(10)));
    QCOMPARE(monitor.monitorData().values[0], 10);

    // Built from the existing items rather than through watchList, which would clear m_items and
    // free the items the monitor points to.
    kes::GraphReadDatas list;
    for (int i = 0; i < 2; ++i) {
        kes::GraphReadData entry;
        entry.item = &m_items[size_t(i)];
        entry.id = watches[i].id;
        list.append(entry);
    }
    // The new list zeroes the values but leaves the open exchange with one status remaining, and
    // emits nothing.
    monitor.setGraphReadDatas(list);
    QCOMPARE(monitor.monitorData().values[0], 0);
    QCOMPARE(monitor.monitorData().remaining, 1);
    QCOMPARE(spy.count(), 0);

    // The second status completes the exchange: slot 0 stays 0 after the reset, slot 1 gets 20,
    // and the instruction is still 0x82.
    send(status2(2, le32(20)));
    QCOMPARE(spy.count(), 1);
    const auto record = spy.first().at(1).value<kes::MonitorData>();
    QCOMPARE(record.values[0], 0);
    QCOMPARE(record.values[1], 20);
    QCOMPARE(record.instruction, 0x82);
}

QTEST_GUILESS_MAIN(tst_KesPacketMonitor)
#include "tst_kespacketmonitor.moc"
