// A scan as the user starts it, without the main window: the check of the scan options, the
// options shown when some are missing, the connection letting go of its port, and the first
// found device selected in the real store and tree once the scan dialog has closed.
#include "app/programmetatypes.h"
#include "app/scanflow.h"
#include "connection/deviceconnection.h"
#include "devmodel/devicestore.h"
#include "devmodel/modelregistry.h"
#include "discovery/devicelistwidget.h"
#include "freshhome.h"
#include "resources/kesresources.h"
#include "support/modalanswerer.h"
#include "support/ptybus.h"

#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

// Builds scan options that pass the check: one protocol, the given port and rates, and IDs 1 to 3.
// A test makes them incomplete either by clearing fields afterwards or, as with an empty rate
// list, through what it passes in.
kes::ScanOption completeScan(const QString &port, const QVector<qint32> &baudrates)
{
    kes::ScanOption scan;
    scan.protocols = QVector<kes::Protocol>{kes::Protocol::Version2};
    scan.ports = QStringList{port};
    scan.baudrates = baudrates;
    scan.idStart = 1;
    scan.idEnd = 3;
    return scan;
}

} // namespace

class tst_ScanFlow : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before all tests. Resources and meta types are set up, then the device definitions
    // from the embedded directory are loaded into m_registry, which every test's store reads.
    void initTestCase();

    void missingScanSettingsAreNamedOneLineEach_data();
    void missingScanSettingsAreNamedOneLineEach();
    void declinedOptionsScanNothingAndAScanInsideTheFirstIsIgnored();
    void scanAllFilesTheFoundDeviceAndSelectsIt();

private:
    kes::ModelRegistry m_registry;
};

void tst_ScanFlow::initTestCase()
{
    kes::initResources();
    kes::registerProgramMetaTypes();
    QStringList names;
    kes::loadDevices(m_registry, QStringLiteral(":/device/xml/"), names, false);
}

void tst_ScanFlow::missingScanSettingsAreNamedOneLineEach_data()
{
    QTest::addColumn<QStringList>("missing");
    QTest::addColumn<QString>("message");
    // Each missing setting adds its own line, in the order protocol, port, baud rate, joined by
    // newlines with no trailing one; a complete scan gives an empty message.
    QTest::newRow("complete") << QStringList() << QString();
    QTest::newRow("no port") << QStringList{"ports"} << "Port is not set.";
    QTest::newRow("no protocol, no rate") << QStringList{"protocols", "baudrates"}
                                          << "Protocol version is not set.\nBaudrate is not set.";
    QTest::newRow("nothing") << QStringList{"protocols", "ports", "baudrates"}
                             << "Protocol version is not set.\nPort is not set.\nBaudrate is "
                                "not set.";
}

void tst_ScanFlow::missingScanSettingsAreNamedOneLineEach()
{
    QFETCH(QStringList, missing);
    QFETCH(QString, message);
    kes::ScanOption scan = completeScan(QStringLiteral("port"), {57600});
    if (missing.contains("protocols"))
        scan.protocols.clear();
    if (missing.contains("ports"))
        scan.ports.clear();
    if (missing.contains("baudrates"))
        scan.baudrates.clear();
    QString seen;
    // The check returns true only when nothing is missing, and the lines go into seen, so the
    // complete row also expects seen to stay empty.
    QCOMPARE(ScanFlow::checkScanOptions(scan, seen), missing.isEmpty());
    QCOMPARE(seen, message);
}

void tst_ScanFlow::declinedOptionsScanNothingAndAScanInsideTheFirstIsIgnored()
{
    kes::Options options;
    // The empty rate list is the one missing setting, so the check fails with the single line
    // "Baudrate is not set."; the port name belongs to no device.
    options.scan = completeScan(QStringLiteral("kes-test-no-such-port"), {});
    DeviceConnection connection;
    DeviceStore store(&m_registry);
    QWidget window;
    DeviceListWidget list(&store, &window);
    ScanFlow flow(&options, &connection, &list, &window);
    int edits = 0;
    // The options dialog runs its own loop, in which the user may ask for a scan again.
    flow.setOptionsEditor([&] {
        ++edits;
        // A scan started from inside the editor must be ignored: edits staying at 1 shows the
        // editor was not opened a second time.
        flow.scan();
        return false;
    });
    QStringList boxes, dialogs;
    // Message boxes are recorded and answered with their first button; any other modal, such as a
    // scan dialog, is recorded by class name and closed, so an empty dialogs list means no scan
    // ran.
    kestest::ModalAnswerer answerer([&](QWidget *modal) {
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            boxes << box->text();
            box->buttons().first()->click();
            return;
        }
        dialogs << QLatin1String(modal->metaObject()->className());
        modal->close();
    });
    QSignalSpy released(&connection, &DeviceConnection::disconnectRequested);
    QSignalSpy cleared(&flow, &ScanFlow::devicesCleared);

    // Declining the options ends the scan: no port release is asked for and the device list is not
    // cleared.
    flow.scan();
    QCOMPARE(edits, 1);
    QCOMPARE(boxes, QStringList("Some of scan settings are missing. Please check scan "
                                "options.\nBaudrate is not set."));
    QVERIFY(dialogs.isEmpty());
    QCOMPARE(released.count(), 0);
    QCOMPARE(cleared.count(), 0);
}

void tst_ScanFlow::scanAllFilesTheFoundDeviceAndSelectsIt()
{
    kestest::PtyBus bus;
    // The servo runs at 9600; the scan options name 1 Mbps only, which Scan All goes past.
    bus.add("brisk_b20.xml", 1)->setItemValue("Baud Rate (Bus)", 0);
    bus.open();
    kes::Options options;
    options.scan = completeScan(bus.port(), {1000000});
    DeviceConnection connection;
    DeviceStore store(&m_registry);
    QWidget window;
    DeviceListWidget list(&store, &window);
    ScanFlow flow(&options, &connection, &list, &window);
    flow.setBroadcastCollectMs(500); // the servo answers at once
    // Wired as the window does it: found devices go to the list, and a clear empties the store.
    connect(&flow, &ScanFlow::deviceFound, &list, &DeviceListWidget::onDeviceFound);
    connect(&flow, &ScanFlow::devicesCleared, &store, &DeviceStore::clear);
    QSignalSpy found(&flow, &ScanFlow::deviceFound);
    QSignalSpy cleared(&flow, &ScanFlow::devicesCleared);
    QSignalSpy released(&connection, &DeviceConnection::disconnectRequested);
    QSignalSpy selected(&list, &DeviceListWidget::deviceSelectionChanged);
    // Closes each modal once a device has been found, which ends the scan dialog; until then
    // modals stay open.
    kestest::ModalAnswerer answerer([&](QWidget *modal) {
        if (!found.isEmpty())
            modal->close();
    });

    // Passing true runs Scan All; afterwards exactly one release request and one clear are
    // expected.
    flow.run(true);
    QCOMPARE(released.count(), 1);
    QCOMPARE(cleared.count(), 1);
    QVERIFY(!found.isEmpty());
    // the caller finds the first device selected and the tree usable again
    QVERIFY(!selected.isEmpty());
    // The selection signal's second argument carries the device record; its id and rate show the
    // servo was found at 9600 rather than at the 1 Mbps named in the options.
    const auto *device = selected.last().at(1).value<kes::DeviceInfo *>();
    QVERIFY(device);
    QCOMPARE(device->id, 1);
    QCOMPARE(device->baudRate, 9600);
    QVERIFY(list.isEnabled());
}

KES_QTEST_MAIN_IN_FRESH_HOME(tst_ScanFlow)
#include "tst_scanflow.moc"
