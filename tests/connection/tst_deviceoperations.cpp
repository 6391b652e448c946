// The device operations on their own, without a window: the store, the connection and the
// operations on a simulated bus, with the questions answered by a stand-in asker.
#include "connection/deviceconnection.h"
#include "connection/deviceoperations.h"
#include "devmodel/constants.h"
#include "devmodel/devicestore.h"
#include "devmodel/metatypes.h"
#include "devmodel/modelregistry.h"
#include "support/ptybus.h"

#include <QSignalSpy>
#include <QStandardItem>
#include <QtTest>

#include <memory>

namespace {

constexpr int waitMs = 5000;
constexpr quint16 brisk = 2120;

} // namespace

class tst_DeviceOperations : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void idChangeMovesTheRecordAndResumesTheRefreshAtTheNewId();
    void resetRunsOnlyWhenTheUserAgrees_data();
    void resetRunsOnlyWhenTheUserAgrees();
    void failedRequestsAreReportedWithTheThreeDigitId_data();
    void failedRequestsAreReportedWithTheThreeDigitId();
    void operationsWithoutATransportAreNotStarted();

private:
    kes::DeviceInfo *fileServo();
    bool connectTo(kes::DeviceInfo *device);

    kes::ModelRegistry m_registry;
    std::unique_ptr<kestest::PtyBus> m_bus;
    std::unique_ptr<DeviceStore> m_store;
    std::unique_ptr<DeviceConnection> m_connection;
    std::unique_ptr<DeviceOperations> m_ops;
    QStringList m_questions;
    bool m_answer = true;
};

void tst_DeviceOperations::initTestCase()
{
    kes::registerMetaTypes();
    QStringList names;
    kes::loadDevices(m_registry, QStringLiteral(KES_TEST_SOURCE_DIR "/resources/devices/"), names,
                     false);
    QVERIFY(m_registry.contains(brisk));
}

void tst_DeviceOperations::init()
{
    m_bus = std::make_unique<kestest::PtyBus>();
    m_bus->add("brisk_b20.xml", 5);
    m_bus->open();
    m_store = std::make_unique<DeviceStore>(&m_registry);
    m_connection = std::make_unique<DeviceConnection>();
    m_ops = std::make_unique<DeviceOperations>(m_connection.get(), m_store.get());
    m_connection->setRefreshInterval(20);
    m_questions.clear();
    m_ops->setAsker([this](DeviceOperations::Notice, const QString &text, const QString &) {
        m_questions << text;
        return m_answer;
    });
}

void tst_DeviceOperations::cleanup()
{
    m_ops.reset();
    m_connection.reset();
    m_store.reset();
    m_bus.reset();
}

// The servo at ID 5 on the simulated bus, filed in the store as the scan finds it.
kes::DeviceInfo *tst_DeviceOperations::fileServo()
{
    kes::DeviceInfo found;
    found.portName = m_bus->port();
    found.baudRate = kes::hostBaudRate;
    found.id = 5;
    found.modelNumber = brisk;
    found.firmwareVersion = 40;
    found.protocolVersion = kes::protocolVersion2;
    return m_store->addFound(found);
}

bool tst_DeviceOperations::connectTo(kes::DeviceInfo *device)
{
    QSignalSpy connected(m_connection.get(), &DeviceConnection::connected);
    m_ops->setDevice(device);
    m_ops->setModel(&m_registry[brisk]);
    m_connection->setRefreshTarget(device, &m_registry[brisk]);
    return m_connection->open(*device) && connected.wait(waitMs);
}

void tst_DeviceOperations::idChangeMovesTheRecordAndResumesTheRefreshAtTheNewId()
{
    kes::DeviceInfo *device = fileServo();
    QVERIFY(device);
    QVERIFY(connectTo(device));
    QSignalSpy changed(m_ops.get(), &DeviceOperations::deviceChanged);
    QSignalSpy idChanged(m_ops.get(), &DeviceOperations::idChanged);
    QSignalSpy refresh(m_connection.get(), &DeviceConnection::startUpdateRequested);

    m_ops->changeId(7);
    QTRY_COMPARE_WITH_TIMEOUT(device->id, 7, waitMs);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.first().first().value<kes::DeviceInfo *>(), device);
    QCOMPARE(idChanged.first().first().toInt(), 7);
    QCOMPARE(int(refresh.last().at(0).value<uchar>()), 7);
    QCOMPARE(device->treeItem->data(DeviceStore::SortRole).toInt(), 7);
    QCOMPARE(m_bus->requests2(0x03), QStringList({"5:7:7"}));
}

void tst_DeviceOperations::resetRunsOnlyWhenTheUserAgrees_data()
{
    QTest::addColumn<bool>("answer");
    QTest::newRow("yes") << true;
    QTest::newRow("no") << false;
}

void tst_DeviceOperations::resetRunsOnlyWhenTheUserAgrees()
{
    QFETCH(bool, answer);
    m_answer = answer;
    kes::DeviceInfo *device = fileServo();
    QVERIFY(connectTo(device));
    QSignalSpy resets(m_connection.get(), &DeviceConnection::resetRequested);
    QSignalSpy busy(m_ops.get(), &DeviceOperations::busyChanged);
    QSignalSpy refresh(m_connection.get(), &DeviceConnection::startUpdateRequested);

    m_ops->reset();
    QCOMPARE(m_questions, QStringList("All values except ID and baudrate are initialized"));
    QCOMPARE(resets.count(), answer ? 1 : 0);
    if (!answer) {
        QVERIFY(busy.isEmpty());
        return;
    }
    QCOMPARE(busy.first().first().toBool(), true);
    // the device answers, settles, and the refresh goes on
    QTRY_VERIFY_WITH_TIMEOUT(!busy.last().first().toBool(), waitMs);
    QCOMPARE(refresh.count(), 1);
    QVERIFY(m_bus->instructions2().contains(0x06));
}

void tst_DeviceOperations::failedRequestsAreReportedWithTheThreeDigitId_data()
{
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("error");
    QTest::addColumn<bool>("failed");
    QTest::addColumn<QString>("report");
    QTest::addColumn<int>("counted"); // index of the counted error, -1 for none
    QTest::newRow("time-out") << -3001 << 0 << true << "[ID:005] TIME OUT" << -1;
    QTest::newRow("transmit failed") << -1001 << 0 << true << "[ID:005] ERROR" << -1;
    QTest::newRow("CRC error from the device") << 0 << 0x83 << true << "" << 2;
    QTest::newRow("hardware alert only") << 0 << 0x80 << false << "" << -1;
    QTest::newRow("success") << 0 << 0 << false << "" << -1;
}

void tst_DeviceOperations::failedRequestsAreReportedWithTheThreeDigitId()
{
    QFETCH(int, result);
    QFETCH(int, error);
    QFETCH(bool, failed);
    QFETCH(QString, report);
    QFETCH(int, counted);
    kes::DeviceInfo device;
    device.id = 5;
    device.protocolVersion = kes::protocolVersion2;
    m_ops->setDevice(&device);
    QSignalSpy reported(m_ops.get(), &DeviceOperations::requestFailed);
    QSignalSpy countedSpy(m_ops.get(), &DeviceOperations::errorCounted);
    QCOMPARE(m_ops->completionFailed(result, 5, uchar(error)), failed);
    QCOMPARE(reported.isEmpty(), report.isEmpty());
    if (!report.isEmpty())
        QCOMPARE(reported.first().first().toString(), report);
    QCOMPARE(countedSpy.isEmpty(), counted < 0);
    if (counted >= 0) {
        QCOMPARE(countedSpy.first().first().toInt(), counted);
        QCOMPARE(device.errorCounts[size_t(counted)], 1);
    }
    m_ops->setDevice(nullptr);
}

void tst_DeviceOperations::operationsWithoutATransportAreNotStarted()
{
    kes::DeviceInfo device;
    device.id = 5;
    device.protocolVersion = kes::protocolVersion2;
    m_ops->setDevice(&device);
    m_ops->setModel(&m_registry[brisk]);
    QSignalSpy resets(m_connection.get(), &DeviceConnection::resetRequested);
    QSignalSpy reboots(m_connection.get(), &DeviceConnection::rebootRequested);
    QSignalSpy busy(m_ops.get(), &DeviceOperations::busyChanged);
    QVERIFY(!m_ops->canRunDeviceOperation());
    m_ops->reset();
    m_ops->reboot();
    m_ops->backup();
    QVERIFY(m_questions.isEmpty());
    QVERIFY(resets.isEmpty() && reboots.isEmpty() && busy.isEmpty());
    m_ops->setDevice(nullptr);
}

QTEST_MAIN(tst_DeviceOperations)
#include "tst_deviceoperations.moc"
