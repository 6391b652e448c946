/*
 * Tests the simulated bus that later transport and assistant tests drive. XML descriptions become
 * devices with a register table, and simwire builds and parses 1.0 and 2.0 frames. SimBus::feed
 * buffers partial input and returns reply chunks, each with a delay. ProtocolRig and SimPipe put a
 * real KesProtocol in front of the simulated devices. Item values, faults and line settings
 * changed on a device or bus shape the replies of later feeds.
 */
#include "protocolrig.h"

#include <QSignalSpy>
#include <QTest>

using namespace kestest;

// The simulated bus itself: what later tests of transports and assistants rely on.
class tst_SimBus : public QObject
{
    Q_OBJECT
private slots:
    void descriptionGivesTheInitialTable();
    void ownFramingMatchesTheExamples_data();
    void ownFramingMatchesTheExamples();
    void requestsSplitOverSeveralFeedsAreAnswered();
    void baudChangeTakesEffectAfterTheAcknowledgement();
    void protocolSwitchChangesTheDialect();
    void factoryResetKeepsIdAndBaudRate();
    void repliesOfSeveralDevicesComeInTurn();
    void faultsShapeTheReply();
    void shippedDescriptionsPlayAsDevices_data();
    void shippedDescriptionsPlayAsDevices();
};

void tst_SimBus::descriptionGivesTheInitialTable()
{
    // The table size of 176 reaches past the item at address 174, so the whole description fits in
    // the table.
    const SimDescription d = SimDescription::fromFile(SimBus::fixture("sim-kx20.xml"));
    QVERIFY(d.isValid());
    QCOMPARE(d.modelNumber, 2100);
    QVERIFY(d.item("Indirect Address 4"));
    QCOMPARE(d.item("Indirect Address 4")->address, 174);
    QCOMPARE(d.tableSize(), 176);
    // The device takes the ID passed here, 5, and otherwise starts from the description's initial
    // values, baud rate and protocol.
    SimDevice dev(d, 5);
    QCOMPARE(dev.itemValue("ID"), 5u);
    QCOMPARE(dev.itemValue("Present Position"), 2048u);
    QCOMPARE(dev.baudrate(), 57600);
    QCOMPARE(dev.protocol(), SimDevice::Protocol2);
    // Malformed XML gives an invalid description, and a missing file makes addDevice return null
    // rather than an empty device.
    QVERIFY(!SimDescription::fromXml("<Device><Broken").isValid());
    SimBus bus;
    QVERIFY(!bus.addDevice("/nonexistent.xml", 1));
    // The kx10 fixture describes a 1.0 device, unlike kx20.
    QCOMPARE(bus.addDevice(SimBus::fixture("sim-kx10.xml"), 1)->protocol(), SimDevice::Protocol1);
}

void tst_SimBus::ownFramingMatchesTheExamples_data()
{
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("instruction");
    QTest::addColumn<QByteArray>("params");
    QTest::addColumn<QByteArray>("bytes");
    // An empty header column selects 1.0 framing through packet1; header2 and bootHeader are the
    // two headers passed to packet2.
    const QByteArray h = simwire::header2(), b = simwire::bootHeader();
    QTest::newRow("ping") << h << 1 << 0x01 << QByteArray() << hex("FF FF FD 00 01 03 00 01 19 4E");
    QTest::newRow("broadcast ping")
        << h << 254 << 0x01 << QByteArray() << hex("FF FF FD 00 FE 03 00 01 31 42");
    QTest::newRow("write") << h << 1 << 0x03 << hex("40 00 01")
                           << hex("FF FF FD 00 01 06 00 03 40 00 01 DB 66");
    // The parameters contain the header's own byte sequence, so packet2 must stuff it and
    // takeFrame must remove the stuffing to give the parameters back.
    QTest::newRow("stuffed write") << h << 1 << 0x03 << hex("90 00 FF FF FD")
                                   << hex("FF FF FD 00 01 09 00 03 90 00 FF FF FD FD 2F E5");
    QTest::newRow("status") << h << 1 << 0x55 << hex("00 23 01 2A")
                            << hex("FF FF FD 00 01 07 00 55 00 23 01 2A 8A C1");
    QTest::newRow("action") << h << 1 << 0x05 << QByteArray()
                            << hex("FF FF FD 00 01 03 00 05 02 CE");
    QTest::newRow("bulk read")
        << h << 254 << 0x92 << hex("01 84 00 04 00 02 84 00 04 00")
        << hex("FF FF FD 00 FE 0D 00 92 01 84 00 04 00 02 84 00 04 00 FC 5A");
    QTest::newRow("dump read") << h << 200 << 0x02 << hex("03 80 40 00 01")
                               << hex("FF FF FD 00 C8 08 00 02 03 80 40 00 01 32 48");
    QTest::newRow("bulk write") << h << 254 << 0x93 << hex("01 40 00 01 00 01")
                                << hex("FF FF FD 00 FE 09 00 93 01 40 00 01 00 01 4E 3A");
    QTest::newRow("enter bootloader")
        << h << 1 << 0xF9 << QByteArray() << hex("FF FF FD 00 01 03 00 F9 0A CC");
    QTest::newRow("boot restart") << b << 254 << 0xF8 << QByteArray()
                                  << hex("FF FF FD 0A FE 03 00 F8 17 43");
    QTest::newRow("boot factory reset")
        << b << 254 << 0x06 << QByteArray() << hex("FF FF FD 0A FE 03 00 06 10 C1");
    QTest::newRow("boot transfer start") << b << 254 << 0xF7 << hex("01 E8 03 00 00")
                                         << hex("FF FF FD 0A FE 08 00 F7 01 E8 03 00 00 D1 8A");
    QTest::newRow("1.0 write") << QByteArray() << 1 << 0x03 << hex("1E 00 02")
                               << hex("FF FF 01 05 03 1E 00 02 D6");
    QTest::newRow("1.0 ping") << QByteArray() << 1 << 0x01 << QByteArray()
                              << hex("FF FF 01 02 01 FB");
    QTest::newRow("1.0 read") << QByteArray() << 1 << 0x02 << hex("00 07")
                              << hex("FF FF 01 04 02 00 07 F1");
    QTest::newRow("1.0 reset to all")
        << QByteArray() << 254 << 0x06 << QByteArray() << hex("FF FF FE 02 06 F9");
}

void tst_SimBus::ownFramingMatchesTheExamples()
{
    QFETCH(QByteArray, header);
    QFETCH(int, id);
    QFETCH(int, instruction);
    QFETCH(QByteArray, params);
    QFETCH(QByteArray, bytes);
    // Each row is checked both ways: building must reproduce the expected bytes exactly, and
    // parsing them back must recover ID, instruction and parameters.
    const QByteArray built = header.isEmpty()
                                 ? simwire::packet1(id, quint8(instruction), params)
                                 : simwire::packet2(header, id, quint8(instruction), params);
    QCOMPARE(built, bytes);
    // Junk before the frame and a byte after it show that takeFrame skips leading noise, consumes
    // the frame and everything before it, and leaves the trailing byte in the buffer.
    QByteArray line = hex("00 FF") + bytes + hex("FF");
    const simwire::Frame f = simwire::takeFrame(line);
    QVERIFY(f.valid);
    QCOMPARE(f.id, id);
    QCOMPARE(int(f.instruction), instruction);
    QCOMPARE(f.params, params);
    QCOMPARE(line, hex("FF"));
}

void tst_SimBus::requestsSplitOverSeveralFeedsAreAnswered()
{
    SimBus bus;
    bus.addDevice(SimBus::fixture("sim-kx20.xml"), 1);
    const QByteArray ping = hex("FF FF FD 00 01 03 00 01 19 4E");
    // Six bytes are not a whole frame, so the bus keeps them and answers nothing; the rest
    // completes the ping and yields exactly one status reply from device 1.
    QVERIFY(bus.feed(ping.left(6)).isEmpty());
    const QVector<SimChunk> out = bus.feed(ping.mid(6));
    QCOMPARE(out.size(), 1);
    QCOMPARE(out[0].bytes, simwire::packet2(simwire::header2(), 1, 0x55, hex("00 34 08 2D")));
}

void tst_SimBus::baudChangeTakesEffectAfterTheAcknowledgement()
{
    ProtocolRig<KesProtocol2> rig;
    SimDevice *d = rig.add("sim-kx20.xml", 1);
    // The line runs at the device's starting 57600, so the write's reply still travels at the old
    // rate.
    rig.bus.setLineBaudrate(57600);
    const uchar code = 3; // 1 Mbps
    uchar error = 0xEE;
    // The write succeeds and its reply is read, yet afterwards the device already reports 1000000:
    // the change applies once the acknowledgement has gone out.
    QCOMPARE(rig.protocol.write(1, 8, 1, &code, &error), 0);
    QCOMPARE(error, uchar(0));
    QCOMPARE(d->baudrate(), 1000000);
    ushort model = 0;
    uchar version = 0;
    // While the line stays at 57600 the device no longer answers and ping returns -3001; once the
    // line follows to 1000000 the same ping succeeds.
    QCOMPARE(rig.protocol.ping(1, &model, &version, &error), -3001);
    rig.bus.setLineBaudrate(1000000);
    QCOMPARE(rig.protocol.ping(1, &model, &version, &error), 0);
}

void tst_SimBus::protocolSwitchChangesTheDialect()
{
    ProtocolRig<KesProtocol2> two;
    SimDevice *d = two.add("sim-kx20.xml", 1);
    const uchar one = 1;
    uchar error = 0;
    // Writing 1 at address 13 over 2.0 switches the device to Protocol1, after which a
    // KesProtocol1 on the same pipe can read from it.
    QCOMPARE(two.protocol.write(1, 13, 1, &one, &error), 0);
    QCOMPARE(d->protocol(), SimDevice::Protocol1);
    KesProtocol1 p1;
    p1.setDevice(&two.pipe);
    uchar led = 0;
    QCOMPARE(p1.read(1, 65, 1, &led, &error), 0);
}

void tst_SimBus::factoryResetKeepsIdAndBaudRate()
{
    ProtocolRig<KesProtocol2> rig;
    SimDevice *d = rig.add("sim-kx20.xml", 9);
    // Both items are moved off their defaults before the reset so that the checks can tell them
    // apart: Velocity Limit returns to 200 while ID 9 and bus baud value 4 stay.
    d->setItemValue("Baud Rate (Bus)", 4);
    d->setItemValue("Velocity Limit", 7);
    QCOMPARE(rig.protocol.reset(9), 0);
    QCOMPARE(d->itemValue("Velocity Limit"), 200u);
    QCOMPARE(d->itemValue("ID"), 9u);
    QCOMPARE(d->itemValue("Baud Rate (Bus)"), 4u);
}

void tst_SimBus::repliesOfSeveralDevicesComeInTurn()
{
    SimBus bus;
    // Device 2 is added first and given a 100 µs return delay. Device 1 has none and still replies
    // first, as the checks on byte 4 of each chunk show.
    bus.addDevice(SimBus::fixture("sim-kx20.xml"), 2)->setReturnDelayUs(100);
    bus.addDevice(SimBus::fixture("sim-kx20.xml"), 1);
    // With echo on, the request itself comes back as the first chunk.
    bus.setEchoRequests(true);
    const QVector<SimChunk> out = bus.feed(hex("FF FF FD 00 FE 03 00 01 31 42"));
    QCOMPARE(out.size(), 3);
    QCOMPARE(out[0].bytes, hex("FF FF FD 00 FE 03 00 01 31 42"));
    QCOMPARE(quint8(out[1].bytes[4]), quint8(1));
    QCOMPARE(quint8(out[2].bytes[4]), quint8(2));
    // Device 2's reply starts no earlier than device 1's plus its 100 µs delay plus 14 bytes of 10
    // bits at 57600 baud: 14 * 10 * 1000000 / 57600 = 2430 µs in integer arithmetic.
    QVERIFY(out[2].delayUs >= out[1].delayUs + 100 + 14 * 10 * 1000000 / 57600);
}

void tst_SimBus::faultsShapeTheReply()
{
    SimBus bus;
    SimDevice *d = bus.addDevice(SimBus::fixture("sim-kx20.xml"), 1);
    const QByteArray ping = hex("FF FF FD 00 01 03 00 01 19 4E");
    const QByteArray good = bus.feed(ping).value(0).bytes;
    // With dropReplies at 1 the next ping gets no reply chunk at all.
    d->faults().dropReplies = 1;
    QVERIFY(bus.feed(ping).isEmpty());
    d->faults().corruptReplies = 1;
    QByteArray bad = bus.feed(ping).value(0).bytes;
    // A corrupted reply keeps its first 12 bytes but differs from the good one, so the damage lies
    // after them.
    QVERIFY(bad != good && bad.left(12) == good.left(12));
    d->faults().noiseBefore = hex("00 FF");
    d->faults().extraDelayUs = 5000;
    const SimChunk late = bus.feed(ping).value(0);
    // The noise precedes an otherwise good reply, and the extra delay shows in delayUs. The
    // earlier corruption no longer appears, so it applied to one reply only.
    QCOMPARE(late.bytes, hex("00 FF") + good);
    QVERIFY(late.delayUs >= 5000);
    // A request with a wrong CRC gets the CRC error.
    QByteArray broken = ping;
    // Zeroing byte 9 breaks the request's CRC.
    broken[9] = 0;
    // All faults are cleared first so that only the broken CRC shapes the reply.
    d->faults() = SimFaults();
    QCOMPARE(bus.feed(broken).value(0).bytes,
             simwire::packet2(simwire::header2(), 1, 0x55, hex("03")));
}

void tst_SimBus::shippedDescriptionsPlayAsDevices_data()
{
    QTest::addColumn<QString>("path");
    // Every XML description under resources/devices becomes one row, named after its file.
    const QDir dir(QStringLiteral(KES_TEST_SOURCE_DIR "/resources/devices"));
    for (const QFileInfo &f : dir.entryInfoList({"*.xml"}, QDir::Files))
        QTest::newRow(qPrintable(f.fileName())) << f.filePath();
}

void tst_SimBus::shippedDescriptionsPlayAsDevices()
{
    QFETCH(QString, path);
    SimBus bus;
    SimDevice *d = bus.addDevice(path, 1);
    QVERIFY(d);
    SimPipe pipe(&bus);
    KesProtocol1 p1;
    KesProtocol2 p2;
    // Each description is driven by the protocol class of the device's own dialect.
    KesProtocol *p = d->protocol() == SimDevice::Protocol1 ? static_cast<KesProtocol *>(&p1) : &p2;
    p->setDevice(&pipe);
    ushort model = 0;
    uchar version = 0, error = 0xEE;
    QCOMPARE(p->ping(1, &model, &version, &error), 0);
    QCOMPARE(int(model), d->description().modelNumber);
    QCOMPARE(error, uchar(0));
    // The read covers the whole table, capped at 200 bytes for 1.0 and 4096 for 2.0, and must
    // equal the start of the device's table byte for byte.
    const int size = qMin(d->table().size(), d->protocol() == SimDevice::Protocol1 ? 200 : 4096);
    QByteArray table(size, '\0');
    QCOMPARE(p->read(1, 0, ushort(size), reinterpret_cast<uchar *>(table.data()), &error), 0);
    QCOMPARE(table, d->table().left(size));
}

QTEST_GUILESS_MAIN(tst_SimBus)
#include "tst_simbus.moc"
