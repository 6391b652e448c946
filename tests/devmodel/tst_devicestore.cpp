// The device store's answers about the records it files: group members, mates, devices with
// the same ID at another rate, and the changes that the tree shows.
#include "devmodel/constants.h"
#include "devmodel/devicestore.h"
#include "devmodel/metatypes.h"
#include "devmodel/modelregistry.h"

#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>

namespace {

// initTestCase checks that this model number is in the loaded registry. Every record built by
// found() uses it.
constexpr quint16 brisk = 2120; // protocol 2.0 servo

kes::DeviceInfo found(const QString &port, int baud, int id, int type = kes::SerialConnection)
{
    kes::DeviceInfo d;
    d.connectionType = type;
    d.portName = port;
    d.baudRate = baud;
    d.id = id;
    d.modelNumber = brisk;
    d.firmwareVersion = 40;
    d.protocolVersion = kes::Protocol::Version2;
    d.ipAddress = QStringLiteral("127.0.0.5");
    d.tcpPort = 5000;
    return d;
}

} // namespace

class tst_DeviceStore : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void groupStandsForItsFirstMemberAndFindsMembersById();
    void mateIsLookedUpUnderTheSameBaudRateOnly_data();
    void mateIsLookedUpUnderTheSameBaudRateOnly();
    void sameIdIsFoundAtAnotherRateOfThePortOnly_data();
    void sameIdIsFoundAtAnotherRateOfThePortOnly();
    void newIdResortsTheRow();
    void bridgeAddressReachesEveryDeviceBehindIt();
    void clearDropsRowsAndRecordsAndWarnsFirst();

private:
    // Loaded once in initTestCase and shared by every test. Each store only receives a pointer to
    // it, so the registry must outlive the stores.
    kes::ModelRegistry m_registry;
};

void tst_DeviceStore::initTestCase()
{
    kes::registerMetaTypes();
    QStringList names;
    kes::loadDevices(m_registry, QStringLiteral(KES_TEST_SOURCE_DIR "/resources/devices/"), names,
                     false);
    QVERIFY(m_registry.contains(brisk));
}

// Two devices on the same port and rate are filed under one group record, so records() counts
// three. The rows sort by ID, so the group and the first row take ID 1 even though ID 3 was added
// first.
void tst_DeviceStore::groupStandsForItsFirstMemberAndFindsMembersById()
{
    DeviceStore store(&m_registry);
    kes::DeviceInfo *three = store.addFound(found("COM1", 57600, 3));
    kes::DeviceInfo *one = store.addFound(found("COM1", 57600, 1));
    QVERIFY(three && one);
    QCOMPARE(store.records().size(), 3); // group, 3, 1
    kes::DeviceInfo *group = DeviceStore::groupOf(three);
    QVERIFY(group && group->isGroup);
    QCOMPARE(group->id, 1); // the rows sort by ID
    QCOMPARE(DeviceStore::membersOf(group), (QList<kes::DeviceInfo *>{one, three}));
    QCOMPARE(DeviceStore::memberWithId(group, 3), three);
    QCOMPARE(DeviceStore::memberWithId(group, 9), nullptr);
    QCOMPARE(DeviceStore::recordOf(store.firstDeviceRow()), one);
}

void tst_DeviceStore::mateIsLookedUpUnderTheSameBaudRateOnly_data()
{
    QTest::addColumn<QString>("matePort");
    QTest::addColumn<int>("mateRate");
    QTest::addColumn<bool>("isMate");
    QTest::newRow("same port and rate") << "COM1" << 57600 << true;
    QTest::newRow("other rate") << "COM1" << 1000000 << false;
    QTest::newRow("other port") << "COM2" << 57600 << false;
}

// Only a device on the same port at the same baud rate counts as a mate. A device at another rate
// or on another port does not.
void tst_DeviceStore::mateIsLookedUpUnderTheSameBaudRateOnly()
{
    QFETCH(QString, matePort);
    QFETCH(int, mateRate);
    QFETCH(bool, isMate);
    DeviceStore store(&m_registry);
    kes::DeviceInfo *device = store.addFound(found("COM1", 57600, 3));
    kes::DeviceInfo *mate = store.addFound(found(matePort, mateRate, 4));
    QCOMPARE(DeviceStore::mateOf(device, 4), isMate ? mate : nullptr);
    QCOMPARE(DeviceStore::mateOf(device, 3), nullptr); // never the device itself
}

void tst_DeviceStore::sameIdIsFoundAtAnotherRateOfThePortOnly_data()
{
    QTest::addColumn<QString>("otherPort");
    QTest::addColumn<int>("otherId");
    QTest::addColumn<bool>("listed");
    QTest::newRow("same ID at 57600") << "COM1" << 3 << true;
    QTest::newRow("other ID at 57600") << "COM1" << 4 << false;
    QTest::newRow("same ID on another port") << "COM2" << 3 << false;
}

// sameIdListed must report a device with the same ID on the same port at the rate asked for.
// Neither another ID nor another port counts, and 115200 has no device at all.
void tst_DeviceStore::sameIdIsFoundAtAnotherRateOfThePortOnly()
{
    QFETCH(QString, otherPort);
    QFETCH(int, otherId);
    QFETCH(bool, listed);
    DeviceStore store(&m_registry);
    kes::DeviceInfo *device = store.addFound(found("COM1", 1000000, 3));
    store.addFound(found(otherPort, kes::hostBaudRate, otherId));
    QCOMPARE(DeviceStore::sameIdListed(device, kes::hostBaudRate), listed);
    QVERIFY(!DeviceStore::sameIdListed(device, 115200));
}

// setId alone does not move the row; refile re-sorts it. Afterwards the label shows the ID padded
// to three digits (9 gives "[ID:009]"), and ID 2 now comes first.
void tst_DeviceStore::newIdResortsTheRow()
{
    DeviceStore store(&m_registry);
    kes::DeviceInfo *first = store.addFound(found("COM1", 57600, 1));
    kes::DeviceInfo *second = store.addFound(found("COM1", 57600, 2));
    store.setId(first, 9);
    store.refile(first);
    QCOMPARE(first->id, 9);
    QVERIFY(first->treeItem->text().contains(QLatin1String("[ID:009]")));
    QCOMPARE(DeviceStore::recordOf(store.firstDeviceRow()), second);
}

void tst_DeviceStore::bridgeAddressReachesEveryDeviceBehindIt()
{
    DeviceStore store(&m_registry);
    kes::DeviceInfo bridgeFound = found(QString(), kes::hostBaudRate, kes::bridgeId);
    kes::DeviceInfo *bridge = store.addBridge(bridgeFound);
    kes::DeviceInfo *behind = store.addFound(found(QString(), 57600, 5, kes::TcpBridgeConnection));
    QVERIFY(bridge && behind);
    QCOMPARE(bridge->id, kes::bridgeId);
    // Changing the bridge address must reach each device already filed behind it. It also rewrites
    // the bridge's label to end in "(address:port)".
    store.setBridgeAddress(bridge, QStringLiteral("127.0.0.9"), 6000);
    QCOMPARE(behind->ipAddress, QStringLiteral("127.0.0.9"));
    QCOMPARE(behind->tcpPort, quint16(6000));
    QVERIFY(bridge->treeItem->text().endsWith(QLatin1String("(127.0.0.9:6000)")));
    // Devices found later are filed by the new address; the old one leads nowhere.
    kes::DeviceInfo atNew = found(QString(), 57600, 6, kes::TcpBridgeConnection);
    atNew.ipAddress = QStringLiteral("127.0.0.9");
    atNew.tcpPort = 6000;
    QVERIFY(store.addFound(atNew));
    QCOMPARE(store.addFound(found(QString(), 57600, 7, kes::TcpBridgeConnection)), nullptr);
}

void tst_DeviceStore::clearDropsRowsAndRecordsAndWarnsFirst()
{
    DeviceStore store(&m_registry);
    store.addFound(found("COM1", 57600, 1));
    // Stays -1 if aboutToClear is never emitted. That makes a missing signal fail the comparison
    // with 2, which counts the group plus its device.
    int recordsSeen = -1;
    connect(&store, &DeviceStore::aboutToClear, this,
            [&] { recordsSeen = store.records().size(); });
    store.clear();
    QCOMPARE(recordsSeen, 2);
    QCOMPARE(store.records().size(), 0);
    QCOMPARE(store.treeModel()->rowCount(), 0);
}

QTEST_MAIN(tst_DeviceStore)
#include "tst_devicestore.moc"
