// The main window's connection to a selected device, end to end: records as the scan hands
// them, the real main window headless, and the simulated bus behind a pseudo-terminal, a
// loopback TCP bridge or a Modbus RTU line.
#include "app/configfile.h"
#include "app/platformsettings.h"
#include "comm/kesmodbus.h"
#include "comm/kesport.h"
#include "comm/kestcpclient.h"
#include "connection/deviceconnection.h"
#include "connectionrig.h"
#include "control/controlwidget.h"
#include "freshhome.h"
#include "graph/graphwidget.h"
#include "support/simbridgeserver.h"

#include <QAction>
#include <QLabel>
#include <QPointer>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>

using kestest::action;
using kestest::DeviceTreeRig;
using kestest::foundDevice;
using kestest::PtyBus;

namespace {
constexpr int connectMs = 30000; // a ceiling: a loaded sanitizer run may need many seconds
constexpr int generousModbusReplyMs = 2000;
const QString b20 = QStringLiteral("brisk_b20.xml");
} // namespace

// Each private slot is one QTest case, and init runs before every case and every data row. Each
// case builds its own MainWindow, most over a simulated bus, and drives it through its public
// slots and signals.
class tst_Connection : public QObject
{
    Q_OBJECT

private slots:
    void init();

    // selection
    void modelWithoutDescriptionReleasesThePortAndSendsNothing();
    // The window is driven directly through onDeviceSelectionChanged, as the device tree would
    // drive it, and the panel is checked against a timer set just short of the wait.
    void selectionWaitsOneAndAHalfRefreshIntervalsBeforeThePanelSwitches();
    void entryWithoutIdNeverConnects();
    void firstDeviceOfTheTreeConnectsAndFollowsItsNewId();

    // transports
    void connectionTypeCreatesItsTransportAndPolls_data();
    void connectionTypeCreatesItsTransportAndPolls();
    void controllerBoardSetsTheBridgeFlag_data();
    void controllerBoardSetsTheBridgeFlag();
    void protocolDecidesFactoryResetAndReboot_data();
    void protocolDecidesFactoryResetAndReboot();
    void selectingAnotherDeviceReplacesTheTransport();
    void afterDisconnectASelectionOnlyShowsTheDevice();

    // failed attempts
    void silentDeviceIsReportedAsFailedConnection();
    void missingPortIsReportedAsFailedConnection();

    // polling and graph
    void cycleTimeLabelShowsTheMeanReadInterval();
    void graphStartAndStopSwitchTheReads_data();
    void graphStartAndStopSwitchTheReads();

    // the window's end
    void windowGoesWhileRepliesAreOnTheirWay_data();
    void windowGoesWhileRepliesAreOnTheirWay();
    void childReportingWhileDeletedReachesNoWindowSlot();

private:
    // The tests treat the second tool-bar action as the connect button; its text and tooltip are
    // compared for both the connected and the disconnected look.
    static QAction *toolBarConnect(MainWindow &w) { return w.toolBarActions().at(1); }
    // Used by the graph test to write the graph settings before it emits startGraph.
    static kes::Options &options(MainWindow &w)
    {
        // The graph window and the options dialog write the record; the test stands in.
        return const_cast<kes::Options &>(w.options());
    }
};

void tst_Connection::init()
{
    // Each test starts with no file at the configuration's default path; QFile::remove just
    // returns false when there is none.
    QFile::remove(ConfigFile::defaultPath());
    // The lists each window downloads at start are refused at once, with no name lookup that
    // could still run when the test ends.
    kes::openPlatformSettings()->setValue(QStringLiteral("Platform/ApplicationServer"),
                                          QStringLiteral("http://127.0.0.1:1"));
}

// --- selection --------------------------------------------------------------------------------

void tst_Connection::modelWithoutDescriptionReleasesThePortAndSendsNothing()
{
    // One simulated brisk_b20 answers at id 5 behind the pseudo-terminal, so any request the
    // window sent would be counted.
    PtyBus bus;
    bus.add("brisk_b20.xml", 5);
    bus.open();
    MainWindow w;
    DeviceTreeRig tree(*w.deviceStore());
    // The record carries model 9999, for which the window has no description.
    kes::DeviceInfo *unknown =
        tree.add(foundDevice(0, bus.port(), 57600, 5, 9999, kes::Protocol::Version2));
    QSignalSpy released(w.connection(), &DeviceConnection::disconnectRequested);
    QSignalSpy stopped(w.connection(), &DeviceConnection::stopUpdateRequested);

    // The selection must release the port and stop the refresh, once each, and still show the
    // device on the panel without a model.
    w.onDeviceSelectionChanged(9999, unknown);
    QCOMPARE(released.count(), 1);
    QCOMPARE(stopped.count(), 1);
    QCOMPARE(w.controlWidget()->currentDevice(), unknown);
    QVERIFY(!w.controlWidget()->currentModel());
    // Whatever the selection queued has run, and still no transport: nothing can reach the bus.
    QCoreApplication::processEvents();
    // No transport exists, so zero requests at the bus confirms that nothing was sent.
    QVERIFY(!w.transport());
    QCOMPARE(bus.requestCount(), 0);
}

void tst_Connection::selectionWaitsOneAndAHalfRefreshIntervalsBeforeThePanelSwitches()
{
    MainWindow w;
    // Port "none" and type 7 keep the window from building a transport.
    DeviceTreeRig tree(*w.deviceStore());
    // A type outside 0 to 2 builds no transport, so only the selection's wait is seen.
    kes::DeviceInfo *device =
        tree.add(foundDevice(7, "none", 57600, 5, 2120, kes::Protocol::Version2));
    // A timer due just before the wait's end fires first, however late both fire: timers of
    // one thread fire in the order they are due.
    kes::DeviceInfo *seenJustBefore = device;
    // The refresh interval is 100 ms here, so the wait is 1.5 × 100 = 150 ms and this timer fires
    // at 140 ms. It must still see no device. The variable starts as the device, not null, so a
    // timer that never fired would fail the check below.
    QTimer::singleShot(140, &w, [&] { seenJustBefore = w.controlWidget()->currentDevice(); });
    // When this returns, the 140 ms timer has already fired, so the call waits in an event loop
    // until the panel switches.
    w.onDeviceSelectionChanged(2120, device);
    QCOMPARE(seenJustBefore, nullptr);
    QCOMPARE(w.controlWidget()->currentDevice(), device);
    // The panel has looked the model up by number, 2120.
    QCOMPARE(w.controlWidget()->currentModel()->modelNumber, quint16(2120));
    QVERIFY(!w.transport());
}

void tst_Connection::entryWithoutIdNeverConnects()
{
    MainWindow w;
    DeviceTreeRig tree(*w.deviceStore());
    // An id of -1 marks an entry the window must not connect to, whichever path asks.
    kes::DeviceInfo *row =
        tree.add(foundDevice(0, "/dev/null", 57600, -1, 2120, kes::Protocol::Version2));
    QSignalSpy connecting(w.connection(), &DeviceConnection::connectRequested);
    w.onDeviceSelectionChanged(2120, row);
    // Both a direct request with that row and one with no row at all must stay silent.
    w.openConnection(row);
    w.openConnection(nullptr);
    QCOMPARE(connecting.count(), 0);
    QVERIFY(!w.transport());
}

void tst_Connection::firstDeviceOfTheTreeConnectsAndFollowsItsNewId()
{
    PtyBus bus;
    bus.add("brisk_b20.xml", 5);
    bus.open();
    MainWindow w;
    // The record is shaped as the scan would hand it to deviceFound, with a real port on the
    // simulated line.
    kes::DeviceInfo found = foundDevice(0, bus.port(), 57600, 5, 2120, kes::Protocol::Version2);
    found.firmwareVersion = 40; // as the ping answered
    emit w.deviceFound(found);
    // Selecting the first tree row is what starts the connection here; no direct slot call is
    // made.
    QVERIFY(w.deviceList()->selectFirstDevice());
    QTRY_VERIFY_WITH_TIMEOUT(w.isConnected(), connectMs);
    kes::DeviceInfo *device = w.currentDevice();
    QVERIFY(device && device->treeItem);
    QCOMPARE(device->id, 5);

    // The id is only changed once the device has taken it, so the test waits for the record to
    // show 9.
    w.changeId(9);
    QTRY_COMPARE_WITH_TIMEOUT(device->id, 9, connectMs);
    // The tree row follows the new id in two places: its sort key and its text. The text shows the
    // id as three digits, so 9 appears as "009".
    QCOMPARE(device->treeItem->data(DeviceListWidget::SortRole).toInt(), 9);
    QVERIFY(device->treeItem->text().contains("009"));
}

// --- transports -------------------------------------------------------------------------------

void tst_Connection::connectionTypeCreatesItsTransportAndPolls_data()
{
    // Error buttons shown after connecting: 7 for the two protocol transports, 8 for Modbus.
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("visibleErrorButtons");
    QTest::newRow("serial") << 0 << 7;
    QTest::newRow("TCP bridge") << 1 << 7;
    QTest::newRow("Modbus RTU") << 2 << 8;
}

void tst_Connection::connectionTypeCreatesItsTransportAndPolls()
{
    QFETCH(int, type);
    QFETCH(int, visibleErrorButtons);
    PtyBus bus;
    std::unique_ptr<kestest::SimBridgeServer> bridge;
    kes::DeviceInfo found;
    // Type 0: one b20 at id 5 on the pseudo-terminal, reached by its port name.
    if (type == 0) {
        bus.add("brisk_b20.xml", 5);
        bus.open();
        found = foundDevice(0, bus.port(), 57600, 5, 2120, kes::Protocol::Version2);
    } else if (type == 1) {
        // Type 1: the vantrel_e1 at id 252 serves as the bridge device in front of the b20. The
        // record carries no port name, only the bridge server's address and TCP port.
        kestest::SimDevice *vantrel = bus.add("vantrel_e1.xml", 252);
        vantrel->setItemValue("Baud Rate (Bus)", 1);
        bus.add("brisk_b20.xml", 5);
        bridge = std::make_unique<kestest::SimBridgeServer>(bus.bus.get(), vantrel);
        found = foundDevice(1, QString(), 57600, 5, 2120, kes::Protocol::Version2);
        found.ipAddress = bridge->address();
        found.tcpPort = bridge->port();
    } else {
        // Type 2: the line is opened with no simulated protocol device; the register device is
        // added once the window's registry is known.
        bus.open();
        found = foundDevice(2, bus.port(), 57600, 4, 3130, kes::Protocol::Modbus);
    }
    MainWindow w;
    DeviceTreeRig tree(*w.deviceStore());
    if (type == 2) {
        // A loaded machine may answer later than the product's Modbus time-out.
        w.connection()->setTransportFactory([](const kes::DeviceInfo &d) {
            // The product's own factory still picks the transport; only a Modbus one gets the
            // longer reply time-out.
            KesComm *kes = DeviceConnection::createTransport(d);
            if (auto *modbus = qobject_cast<KesModbus *>(kes))
                modbus->setReplyTimeoutMs(generousModbusReplyMs);
            return kes;
        });
        // The table is the model's table size plus two bytes, all zero except the model number,
        // low byte first. 3130 is 0x0C3A, so the table starts 0x3A, 0x0C.
        QByteArray table(w.registry().value(3130).tableSize + 2, '\0');
        table[0] = char(3130 & 0xFF);
        table[1] = char(3130 >> 8);
        // The register device sits at id 4, the id the Modbus record above carries.
        bus.line->withBus([&table](kestest::SimBus &b) { b.addRegisterDevice(table, 4); });
    }
    kes::DeviceInfo *device = tree.add(found);
    // The spy is connected before the selection so that it sees the single refresh start.
    QSignalSpy refresh(w.connection(), &DeviceConnection::startUpdateRequested);
    w.onDeviceSelectionChanged(found.modelNumber, device);
    // The transport exists as soon as the selection call returns, before any reply.
    QVERIFY(w.transport());
    switch (type) {
    case 0:
        QVERIFY(qobject_cast<KesPort *>(w.transport()));
        break;
    case 1:
        QVERIFY(qobject_cast<KesTcpClient *>(w.transport()));
        break;
    default:
        QVERIFY(qobject_cast<KesModbus *>(w.transport()));
    }
    // The transport runs on a thread of its own, not the window's.
    QVERIFY(w.transport()->thread() != w.thread());
    QTRY_VERIFY_WITH_TIMEOUT(w.isConnected(), connectMs);
    // For the TCP row the port name is empty, so the toast begins ", 57600bps, ".
    const QString expected =
        QStringLiteral("%1, 57600bps, %2 Connected").arg(found.portName, device->treeItem->text());
    QVERIFY2(kestest::toastTexts(w).contains(expected),
             qPrintable(kestest::toastTexts(w).join('|')));
    QCOMPARE(toolBarConnect(w)->text(), QStringLiteral("Disconnect"));
    QCOMPARE(toolBarConnect(w)->toolTip(), QStringLiteral("Disconnect Kestrix"));
    QCOMPARE(action(w, "actionConnect")->text(), QStringLiteral("Disconnect"));
    QCOMPARE(refresh.count(), 1);
    // The third argument of startUpdateRequested is the refresh interval; 100 ms outside graph
    // mode.
    QCOMPARE(refresh.at(0).at(2).toInt(), 100);

    int shown = 0;
    for (ErrorButton *button : kestest::errorButtons(w))
        shown += button->isHidden() ? 0 : 1;
    QCOMPARE(shown, visibleErrorButtons);

    auto *label = w.findChild<QLabel *>("readCycleLabel");
    // Waits until a mean read interval has been measured. A label beginning "0.0" would mean no
    // time measured yet.
    QTRY_VERIFY_WITH_TIMEOUT(label->text().endsWith(" [ms]") && !label->text().startsWith("0.0"),
                             connectMs);
}

void tst_Connection::controllerBoardSetsTheBridgeFlag_data()
{
    QTest::addColumn<int>("modelNumber");
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("flag");
    // Behind the board the transport's bridge flag is 400, the board's model number. The board
    // itself, at id 200, gets 0, although both records carry bridgeModelNumber 400.
    QTest::newRow("device behind the board") << 2120 << 7 << 400;
    QTest::newRow("the board itself") << 400 << 200 << 0;
}

void tst_Connection::controllerBoardSetsTheBridgeFlag()
{
    QFETCH(int, modelNumber);
    QFETCH(int, id);
    QFETCH(int, flag);
    PtyBus bus;
    // The nivero at id 200 is registered on the line as the controller board; the b20 at id 7 sits
    // behind it.
    kestest::SimDevice *board = bus.add("nivero.xml", 200);
    bus.add("brisk_b20.xml", 7);
    bus.open();
    bus.line->setControllerBoard(board);
    MainWindow w;
    DeviceTreeRig tree(*w.deviceStore());
    kes::DeviceInfo found =
        foundDevice(0, bus.port(), 57600, id, quint16(modelNumber), kes::Protocol::Version2);
    found.bridgeModelNumber = 400;
    kes::DeviceInfo *device = tree.add(found);
    w.onDeviceSelectionChanged(quint16(modelNumber), device);
    QVERIFY(w.transport());
    QCOMPARE(w.transport()->controllerBridge(), flag);
    QTRY_VERIFY_WITH_TIMEOUT(w.isConnected(), connectMs);
    // Only the board's own row checks which actions it permits.
    if (modelNumber != 400)
        return;
    for (const char *name : {"actionFactoryReset", "actionAuxBackup", "actionAuxRestore"})
        QVERIFY2(action(w, name)->isEnabled(), name);
    // Save waits for the board's first refresh.
    QTRY_VERIFY_WITH_TIMEOUT(action(w, "actionSaveControlTable")->isEnabled(), connectMs);
    // The board's connection leaves these actions off.
    for (const char *name : {"actionStart", "actionReboot", "actionFirmwareUpdate",
                             "actionSelfDiagnosis", "actionCalibration"})
        QVERIFY2(!action(w, name)->isEnabled(), name);
}

void tst_Connection::protocolDecidesFactoryResetAndReboot_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("modelNumber");
    QTest::addColumn<QString>("protocol");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("firstButton");
    // The first error button's text differs by protocol; factory reset and reboot are on only for
    // 2.0.
    QTest::newRow("1.0") << "arvo_a10.xml" << 1110 << "1.0" << false << "Input Voltage";
    QTest::newRow("2.0") << "brisk_b20.xml" << 2120 << "2.0" << true << "Result Fail";
}

void tst_Connection::protocolDecidesFactoryResetAndReboot()
{
    QFETCH(QString, file);
    QFETCH(int, modelNumber);
    QFETCH(QString, protocol);
    QFETCH(bool, enabled);
    QFETCH(QString, firstButton);
    PtyBus bus;
    kestest::SimDevice *sim = bus.add(qPrintable(file), 3);
    if (protocol == "1.0")
        sim->setItemValue("Baud Rate (Bus)", 34); // 57600 for a protocol 1.0 device
    bus.open();
    MainWindow w;
    // The helper connects the window to the device at id 3 on the line and returns its record, or
    // null if the connection failed.
    kes::DeviceInfo *device = kestest::connectOnLine(w, bus, 3, quint16(modelNumber),
                                                     kes::protocolOf(protocol), connectMs);
    QVERIFY(device);
    QCOMPARE(action(w, "actionFactoryReset")->isEnabled(), enabled);
    QCOMPARE(action(w, "actionReboot")->isEnabled(), enabled);
    QVERIFY(action(w, "actionStart")->isEnabled());
    QVERIFY(action(w, "actionAuxBackup")->isEnabled());
    QCOMPARE(kestest::errorButtons(w).first()->text(), firstButton);
    // The last error button stays hidden for both protocols.
    QVERIFY(kestest::errorButtons(w).last()->isHidden());
}

void tst_Connection::selectingAnotherDeviceReplacesTheTransport()
{
    // Two separate lines, so the requests each transport makes can be told apart.
    PtyBus first;
    first.add("brisk_b20.xml", 1);
    first.open();
    PtyBus second;
    second.add("brisk_b20.xml", 2);
    second.open();
    MainWindow w;
    DeviceTreeRig tree(*w.deviceStore());
    kes::DeviceInfo *a =
        tree.add(foundDevice(0, first.port(), 57600, 1, 2120, kes::Protocol::Version2));
    kes::DeviceInfo *b =
        tree.add(foundDevice(0, second.port(), 57600, 2, 2120, kes::Protocol::Version2));
    w.onDeviceSelectionChanged(2120, a);
    QTRY_VERIFY_WITH_TIMEOUT(w.isConnected(), connectMs);
    // A QPointer turns null when the old transport is deleted, so the wait below can see it go.
    QPointer<KesComm> old = w.transport();

    w.onDeviceSelectionChanged(2120, b);
    QVERIFY(w.transport() && w.transport() != old.data());
    QTRY_VERIFY_WITH_TIMEOUT(old.isNull(), connectMs); // deleted by its finished thread
    // More than two requests on the second line confirm that polling has moved to the new port.
    QTRY_VERIFY_WITH_TIMEOUT(w.isConnected() && second.requestCount() > 2, connectMs);
    QCOMPARE(w.transport()->portName(), second.port());
}

void tst_Connection::afterDisconnectASelectionOnlyShowsTheDevice()
{
    PtyBus bus;
    bus.add("brisk_b20.xml", 1);
    // Both devices share one line, so the second connection reuses the same port.
    bus.add("brisk_b20.xml", 2);
    bus.open();
    MainWindow w;
    DeviceTreeRig tree(*w.deviceStore());
    kes::DeviceInfo *a =
        tree.add(foundDevice(0, bus.port(), 57600, 1, 2120, kes::Protocol::Version2));
    kes::DeviceInfo *b =
        tree.add(foundDevice(0, bus.port(), 57600, 2, 2120, kes::Protocol::Version2));
    w.onDeviceSelectionChanged(2120, a);
    QTRY_VERIFY_WITH_TIMEOUT(w.isConnected(), connectMs);

    action(w, "actionConnect")->trigger(); // reads "Disconnect" now
    QTRY_VERIFY(!w.isConnected());
    QTRY_VERIFY(kestest::toastTexts(w).last().endsWith(" Disconnected"));
    QCOMPARE(toolBarConnect(w)->text(), QStringLiteral("Connect"));
    QCOMPARE(toolBarConnect(w)->toolTip(), QStringLiteral("Connect to selected Kestrix"));
    QVERIFY(!action(w, "actionAuxBackup")->isEnabled());

    // After a disconnect, selecting another device only shows it; the spy confirms no connect
    // request is made.
    QSignalSpy connecting(w.connection(), &DeviceConnection::connectRequested);
    w.onDeviceSelectionChanged(2120, b);
    QCOMPARE(w.controlWidget()->currentDevice(), b);
    QCOMPARE(connecting.count(), 0);

    toolBarConnect(w)->trigger();
    QCOMPARE(connecting.count(), 1);
    // The first argument of connectRequested is the device id: 2, that of b.
    QCOMPARE(int(connecting.at(0).at(0).value<uchar>()), 2);
    QTRY_VERIFY_WITH_TIMEOUT(w.isConnected(), connectMs);
}

// --- failed attempts --------------------------------------------------------------------------

void tst_Connection::silentDeviceIsReportedAsFailedConnection()
{
    PtyBus bus;
    bus.add("brisk_b20.xml", 1);
    bus.open();
    MainWindow w;
    DeviceTreeRig tree(*w.deviceStore());
    // Nothing on the line answers at id 9, so the connection attempt runs out without a reply.
    kes::DeviceInfo *absent =
        tree.add(foundDevice(0, bus.port(), 57600, 9, 2120, kes::Protocol::Version2));
    w.onDeviceSelectionChanged(2120, absent);
    QVERIFY(w.transport());
    int stateReports = 0;
    // Connected after the transport exists and before it could connect, so any state change would
    // be counted.
    connect(w.transport(), &KesComm::stateChanged, &w, [&] { ++stateReports; });
    const QString expected = QStringLiteral("%1, 57600bps, %2 Connection failed")
                                 .arg(bus.port(), absent->treeItem->text());
    QTRY_VERIFY_WITH_TIMEOUT(kestest::toastTexts(w).contains(expected), connectMs);
    QVERIFY(!w.isConnected());
    QCOMPARE(stateReports, 0); // never connected, so no state change
    // After the failure the button offers Connect again, but the device actions stay off.
    QVERIFY(toolBarConnect(w)->isEnabled());
    QCOMPARE(toolBarConnect(w)->text(), QStringLiteral("Connect"));
    QVERIFY(!action(w, "actionStart")->isEnabled());
    QVERIFY(!action(w, "actionAuxBackup")->isEnabled());
}

void tst_Connection::missingPortIsReportedAsFailedConnection()
{
    MainWindow w;
    DeviceTreeRig tree(*w.deviceStore());
    kes::DeviceInfo *device =
        tree.add(foundDevice(0, "/dev/kes-no-such-port", 57600, 1, 2120, kes::Protocol::Version2));
    w.onDeviceSelectionChanged(2120, device);
    // Waits for any toast, then checks its port prefix and its failure suffix.
    QTRY_VERIFY_WITH_TIMEOUT(!kestest::toastTexts(w).isEmpty(), connectMs);
    QVERIFY(kestest::toastTexts(w).last().startsWith("/dev/kes-no-such-port, 57600bps, "));
    QVERIFY(kestest::toastTexts(w).last().endsWith(" Connection failed"));
    QVERIFY(toolBarConnect(w)->isEnabled());
}

// --- polling and graph ------------------------------------------------------------------------

void tst_Connection::cycleTimeLabelShowsTheMeanReadInterval()
{
    PtyBus bus;
    bus.add("brisk_b20.xml", 1);
    bus.open();
    MainWindow w;
    DeviceTreeRig tree(*w.deviceStore());
    kes::DeviceInfo *device =
        tree.add(foundDevice(0, bus.port(), 57600, 1, 2120, kes::Protocol::Version2));
    auto *label = w.findChild<QLabel *>("readCycleLabel");
    w.onUpdateTimer(); // no transport yet: nothing shown
    QVERIFY(label->text().isEmpty());
    w.onDeviceSelectionChanged(2120, device);
    QTRY_VERIFY_WITH_TIMEOUT(w.isConnected(), connectMs);
    // One decimal and the unit: "12.3 [ms]" matches, and its first word parses to 12.3, which must
    // be above zero.
    const QRegularExpression shape(QStringLiteral("^\\d+\\.\\d \\[ms\\]$"));
    QTRY_VERIFY_WITH_TIMEOUT(shape.match(label->text()).hasMatch() &&
                                 label->text().split(' ').first().toDouble() > 0,
                             connectMs);
    // Nothing is written during plain polling, so the write cycle label stays hidden.
    QVERIFY(w.findChild<QLabel *>("writeCycleLabel")->isHidden());
}

void tst_Connection::graphStartAndStopSwitchTheReads_data()
{
    QTest::addColumn<bool>("speedMode");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("protocol");
    QTest::addColumn<int>("readLength"); // of the block the graph window asks for
    QTest::newRow("refresh at the graph interval") << false << "brisk_b20.xml"
                                                   << "2.0" << 24;
    QTest::newRow("speed mode reads the block") << true << "brisk_b20.xml"
                                                << "2.0" << 24;
    QTest::newRow("protocol 1.0 keeps reset and reboot off") << false << "arvo_a10.xml"
                                                             << "1.0" << 24;
    // Without a graphed item of the model there is no block to read: the refresh goes on.
    QTest::newRow("speed mode with an empty block refreshes") << true << "brisk_b20.xml"
                                                              << "2.0" << 0;
    // A negative length is handled like zero: the refresh goes on.
    QTest::newRow("speed mode with a negative block refreshes") << true << "brisk_b20.xml"
                                                                << "2.0" << -9998;
}

void tst_Connection::graphStartAndStopSwitchTheReads()
{
    QFETCH(bool, speedMode);
    QFETCH(QString, file);
    QFETCH(QString, protocol);
    QFETCH(int, readLength);
    // The arvo_a10 rows use model 1110 and a 57600 line setting; the b20 rows use 2120.
    const quint16 modelNumber = protocol == "1.0" ? 1110 : 2120;
    PtyBus bus;
    kestest::SimDevice *sim = bus.add(qPrintable(file), 1);
    if (protocol == "1.0")
        sim->setItemValue("Baud Rate (Bus)", 34);
    bus.open();
    MainWindow w;
    kes::DeviceInfo *device =
        kestest::connectOnLine(w, bus, 1, modelNumber, kes::protocolOf(protocol), connectMs);
    QVERIFY(device);

    // The graph settings are written straight into the options record: a 20 ms interval, address
    // 116, and the row's block length.
    options(w).graph.speedMode = speedMode;
    options(w).graph.interval = 20;
    options(w).graph.readAddress = 116;
    options(w).graph.readLength = readLength;
    QList<QString> order;
    QList<QVariantList> graphReads;
    QList<int> refreshIntervals;
    // Each handler appends to one list, so the order of the requests can be checked as well as
    // their arguments.
    connect(w.connection(), &DeviceConnection::stopUpdateRequested, &w,
            [&] { order << "stopUpdate"; });
    connect(w.connection(), &DeviceConnection::stopGraphRequested, &w,
            [&] { order << "stopGraph"; });
    connect(w.connection(), &DeviceConnection::startUpdateRequested, &w,
            [&](uchar, ushort, int interval) {
                order << "startUpdate";
                refreshIntervals << interval;
            });
    connect(w.connection(), &DeviceConnection::startGraphRequested, &w,
            [&](uchar id, ushort address, ushort length, int interval) {
                order << "startGraph";
                graphReads << QVariantList{int(id), int(address), int(length), interval};
            });
    // Emitting startGraph stands for the graph window's start button.
    emit w.graphWidget()->startGraph();
    // While the graph runs, Start reads Stop and the tree, tool bar, scan, connect and factory
    // reset are off.
    QCOMPARE(action(w, "actionStart")->text(), QStringLiteral("Stop"));
    QVERIFY(!w.deviceList()->isEnabled());
    QVERIFY(!w.findChild<QToolBar *>("mainToolBar")->isEnabled());
    QVERIFY(!action(w, "actionScan")->isEnabled());
    QVERIFY(!action(w, "actionConnect")->isEnabled());
    QVERIFY(!action(w, "actionFactoryReset")->isEnabled());
    // Only speed mode with a positive block stops the refresh for a block read. Every other row
    // restarts the refresh at the 20 ms graph interval.
    if (speedMode && readLength > 0) {
        QCOMPARE(order, QList<QString>({"stopUpdate", "startGraph"}));
        // The arguments are id, address, length and interval: 1, 116, 24, 20.
        QCOMPARE(graphReads.first(), QVariantList({1, 116, 24, 20}));
        // the transport reads the graphed block only
        QTRY_VERIFY_WITH_TIMEOUT(bus.line->withBus([](kestest::SimBus &b) {
            // While no request has been seen the array is empty, so the size check fails and the
            // wait retries. Bytes 8 and 10 must equal the asked 116 and 24.
            const QByteArray last = b.requests().isEmpty() ? QByteArray() : b.requests().last();
            return last.size() > 11 && uchar(last[8]) == 116 && uchar(last[10]) == 24;
        }),
                                 connectMs);
    } else {
        QCOMPARE(order, QList<QString>({"startUpdate"}));
        QCOMPARE(refreshIntervals.first(), 20);
    }

    order.clear();
    refreshIntervals.clear();
    emit w.graphWidget()->stopGraph();
    // Stopping always ends the graph first, then restarts the refresh at the normal 100 ms.
    QCOMPARE(order, QList<QString>({"stopGraph", "startUpdate"}));
    QCOMPARE(refreshIntervals.first(), 100);
    QCOMPARE(action(w, "actionStart")->text(), QStringLiteral("Start"));
    QVERIFY(w.deviceList()->isEnabled());
    QVERIFY(action(w, "actionConnect")->isEnabled());
    // Factory reset and reboot return only for protocol 2.0.
    QCOMPARE(action(w, "actionFactoryReset")->isEnabled(), protocol == "2.0");
    QCOMPARE(action(w, "actionReboot")->isEnabled(), protocol == "2.0");
}

// --- the window's end -------------------------------------------------------------------------

void tst_Connection::windowGoesWhileRepliesAreOnTheirWay_data()
{
    QTest::addColumn<QString>("burst");
    QTest::newRow("writes and reads") << "writes";
    QTest::newRow("backup, then its settling") << "backup";
    QTest::newRow("another device selected, the old transport retiring") << "reselect";
}

// The window goes while the transport's completions are still on their way to the connection,
// the operations and the window. A report that reached the window's slots or lambdas after its
// own destructor had run would be a call on a destroyed object (the sanitizers stop the test).
void tst_Connection::windowGoesWhileRepliesAreOnTheirWay()
{
    QFETCH(QString, burst);
    PtyBus bus;
    bus.add("brisk_b20.xml", 1);
    bus.add("brisk_b20.xml", 2);
    bus.open();
    constexpr ushort led = 65;
    // Three rounds, each with a new window on the same line, give the timing more chances to catch
    // a late report.
    for (int round = 0; round < 3; ++round) {
        auto w = std::make_unique<MainWindow>();
        kes::DeviceInfo *device =
            kestest::connectOnLine(*w, bus, 1, 2120, kes::Protocol::Version2, connectMs);
        QVERIFY(device);
        DeviceConnection *connection = w->connection();
        // Held so the test can wait for this transport's deletion once the window is gone.
        QPointer<KesComm> transport = w->transport();
        QSignalSpy writes(connection, &DeviceConnection::writeCompleted);
        QSignalSpy backups(connection, &DeviceConnection::auxBackupCompleted);
        if (burst == "writes") {
            // Forty write-and-read pairs, writing 0 and 1 in turn (i & 1), keep replies queued
            // when the window is destroyed.
            for (int i = 0; i < 40; ++i) {
                connection->write(1, led, 1, quint32(i & 1));
                connection->read(1, led, 1);
            }
            // one answer is in, the others are still on their way
            QVERIFY(writes.wait(connectMs));
        } else if (burst == "backup") {
            // A backup followed by a write leaves the write and the backup's settling pending.
            connection->auxBackup(1);
            connection->write(1, led, 1, 1);
            QVERIFY(backups.wait(connectMs));
        } else {
            connection->write(1, led, 1, 1);
            // The temporary rig adds the record for id 2 to the window's store and is gone at the
            // end of the statement.
            kes::DeviceInfo *other =
                DeviceTreeRig(*w->deviceStore())
                    .add(foundDevice(0, bus.port(), 57600, 2, 2120, kes::Protocol::Version2));
            w->onDeviceSelectionChanged(2120, other);
            QVERIFY(w->transport() && w->transport() != transport.data());
            // The new transport is the one the wait below must see deleted.
            transport = w->transport();
        }
        // Destroys the window while its transport still has replies under way.
        w.reset();
        // What was queued for the window's objects finds nothing, and the transport goes with
        // its thread.
        QCoreApplication::processEvents();
        QTRY_VERIFY_WITH_TIMEOUT(transport.isNull(), connectMs);
    }
}

// The window's children (connection, operations, tools, tree, panel) are deleted only after its
// destructor has run, when it is no longer a MainWindow: one that reports to the window while
// it goes, as a worker's last completion would, must find no slot of it connected.
void tst_Connection::childReportingWhileDeletedReachesNoWindowSlot()
{
    auto w = std::make_unique<MainWindow>();
    auto *child = new QObject(w.get());
    int reached = 0;
    // w is the connection's context object. QObject's destructor drops the connections to w before
    // it deletes w's children, so the child's destroyed signal finds no receiver.
    connect(child, &QObject::destroyed, w.get(), [&reached] { ++reached; });
    w.reset();
    QCOMPARE(reached, 0);
}

// Entry point that runs every case of tst_Connection.
KES_QTEST_MAIN_IN_FRESH_HOME(tst_Connection)
#include "tst_connection.moc"
