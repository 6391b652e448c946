// Device operations of the main window and how their completions move the records, the tree
// and the connection with the device, end to end against the simulated bus.
#include "app/configfile.h"
#include "app/widgets/waitingspinnerwidget.h"
#include "comm/kesmodbus.h"
#include "connection/deviceconnection.h"
#include "connectionrig.h"
#include "control/controlwidget.h"
#include "freshhome.h"
#include "shortwaits.h"
#include "support/simbridgeserver.h"
#include "support/simmodbusserver.h"

#include <QAction>
#include <QPointer>
#include <QSignalSpy>
#include <QTreeView>
#include <QtTest>

using kestest::Answers;
using kestest::DeviceTreeRig;
using kestest::foundDevice;
using kestest::PtyBus;

namespace {
constexpr int waitMs =
    15000; // only a failure waits this long; a loaded machine needs more than 5 s

bool connectTo(MainWindow &w, kes::DeviceInfo *device)
{
    w.onDeviceSelectionChanged(device->modelNumber, device);
    return QTest::qWaitFor([&] { return w.isConnected(); }, waitMs);
}

QImage iconImage(const QIcon &icon)
{
    return icon.pixmap(16, 16).toImage();
}
} // namespace

class tst_MainWindowOperations : public QObject
{
    Q_OBJECT

private slots:
    void init();

    // identity and communication changes
    void idChangeSendsOneWriteAndTheRecordFollows();
    void baudrateChangeReconnectsAtTheNewRate_data();
    void baudrateChangeReconnectsAtTheNewRate();
    void protocolTypeTenMovesTheDeviceToModbus();
    void protocolVersionOneShadesRowsAndRelabelsTheButtons();
    void protocolVersionChangeIgnoresCurrentAndUnknownTargets_data();
    void protocolVersionChangeIgnoresCurrentAndUnknownTargets();
    void groupBaudrateChangeWritesOnlyWhatNoMateCovers_data();
    void groupBaudrateChangeWritesOnlyWhatNoMateCovers();
    void groupRecordFollowsItsMembersToTheNewBaudRateRow();
    void bridgeAddressChangeRenamesAndReconnects_data();
    void bridgeAddressChangeRenamesAndReconnects();
    void bridgeBusRateChangeMovesASerialLinkOnly_data();
    void bridgeBusRateChangeMovesASerialLinkOnly();

    // whole-device operations
    void resetAsksFirst_data();
    void resetAsksFirst();
    void boardIsNeverRebootedAndRescansAfterReset();
    void restoreNeedsTorqueOff_data();
    void restoreNeedsTorqueOff();
    void backupAndRestoreReportTheirResult_data();
    void backupAndRestoreReportTheirResult();
    void backupAndRestoreOnModbusShowTheProtocolNotice_data();
    void backupAndRestoreOnModbusShowTheProtocolNotice();
    void operationsWithoutACompletionAreNotStarted_data();
    void operationsWithoutACompletionAreNotStarted();
    void writeByNameFollowsTheItemLength_data();
    void writeByNameFollowsTheItemLength();
    void multiturnClearSendsClearOne();

    // scans
    void secondScanDuringTheFirstDoesNothing();

private:
    static QAction *action(MainWindow &w, const char *name)
    {
        return w.findChild<QAction *>(QLatin1String(name));
    }
    static kes::Item *panelItem(MainWindow &w, const QString &name)
    {
        return w.controlWidget()->currentModel()->itemsByName.value(name);
    }
};

void tst_MainWindowOperations::init()
{
    QFile::remove(ConfigFile::defaultPath());
}

// --- identity and communication changes -------------------------------------------------------

void tst_MainWindowOperations::idChangeSendsOneWriteAndTheRecordFollows()
{
    PtyBus bus;
    bus.add("brisk_b20.xml", 5);
    bus.open();
    MainWindow w;
    DeviceTreeRig tree(*w.deviceStore());
    kes::DeviceInfo *device = tree.add(foundDevice(0, bus.port(), 57600, 5, 2120, "2.0"));
    QVERIFY(connectTo(w, device));
    QSignalSpy updated(&w, &MainWindow::updateDevice);
    QSignalSpy changed(&w, &MainWindow::idChanged);
    QSignalSpy refresh(w.connection(), &DeviceConnection::startUpdateRequested);

    w.changeId(7);
    QTRY_COMPARE_WITH_TIMEOUT(device->id, 7, waitMs);
    QCOMPARE(bus.requests2(0x03), QStringList({"5:7:7"}));
    QCOMPARE(device->treeItem->data(DeviceListWidget::SortRole).toInt(), 7);
    QCOMPARE(updated.count(), 1);
    QCOMPARE(updated.at(0).at(0).value<kes::DeviceInfo *>(), device);
    QCOMPARE(changed.at(0).at(0).toInt(), 7);
    QCOMPARE(int(refresh.last().at(0).value<uchar>()), 7);
    bus.clearRequests();
    QTRY_VERIFY_WITH_TIMEOUT(bus.requests2(0x02).size() > 1, waitMs);
    QVERIFY(bus.requests2(0x02).first().startsWith("7:0:"));
}

void tst_MainWindowOperations::baudrateChangeReconnectsAtTheNewRate_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("modelNumber");
    QTest::addColumn<QString>("protocol");
    QTest::addColumn<int>("startCode");
    QTest::addColumn<int>("startRate");
    QTest::addColumn<int>("newCode");
    QTest::addColumn<int>("newRate");
    QTest::addColumn<bool>("withMate");
    QTest::newRow("Kestrix2 code 3")
        << "brisk_b20.xml" << 2120 << "2.0" << 1 << 57600 << 3 << 1000000 << false;
    QTest::newRow("Kestrix2 with its mate")
        << "brisk_b20.xml" << 2120 << "2.0" << 1 << 57600 << 3 << 1000000 << true;
    QTest::newRow("Kestrix1 code 34")
        << "arvo_a10.xml" << 1110 << "1.0" << 1 << 1000000 << 34 << 57600 << false;
}

void tst_MainWindowOperations::baudrateChangeReconnectsAtTheNewRate()
{
    QFETCH(QString, file);
    QFETCH(int, modelNumber);
    QFETCH(QString, protocol);
    QFETCH(int, startCode);
    QFETCH(int, startRate);
    QFETCH(int, newCode);
    QFETCH(int, newRate);
    QFETCH(bool, withMate);
    PtyBus bus;
    kestest::SimDevice *servo = bus.add(qPrintable(file), 3);
    servo->setItemValue("Baud Rate (Bus)", quint32(startCode));
    if (withMate)
        servo->setItemValue("Mate ID", 4); // the refresh shows it on the panel
    bus.open();
    MainWindow w;
    DeviceTreeRig tree(*w.deviceStore());
    const quint16 number = quint16(modelNumber);
    kes::DeviceInfo *device = tree.add(foundDevice(0, bus.port(), startRate, 3, number, protocol));
    kes::DeviceInfo *mate = tree.add(foundDevice(0, bus.port(), startRate, 4, number, protocol));
    QVERIFY(connectTo(w, device));
    if (withMate)
        QTRY_COMPARE_WITH_TIMEOUT(panelItem(w, "Mate ID")->value, 4, waitMs);
    QPointer<KesComm> old = w.transport();
    QSignalSpy changed(&w, &MainWindow::baudrateChanged);

    w.changeBaudrate(newCode);
    QTRY_COMPARE_WITH_TIMEOUT(device->baudRate, newRate, waitMs);
    QCOMPARE(changed.at(0).at(0).toInt(), newCode);
    QCOMPARE(mate->baudRate, withMate ? newRate : startRate);
    QVERIFY(w.transport() != old.data());
    QTRY_VERIFY_WITH_TIMEOUT(w.isConnected() && w.transport()->baudrate() == newRate, waitMs);
    // The window may still count as connected from the old link while the new port opens.
    QTRY_COMPARE_WITH_TIMEOUT(bus.line->hostBaudrate(), newRate, waitMs);
}

void tst_MainWindowOperations::protocolTypeTenMovesTheDeviceToModbus()
{
    PtyBus bus;
    bus.add("corvan_d30.xml", 2)->setItemValue("Baud Rate (Bus)", 1);
    bus.open();
    MainWindow w;
    DeviceTreeRig tree(*w.deviceStore());
    kes::DeviceInfo *device = tree.add(foundDevice(0, bus.port(), 57600, 2, 3130, "2.0"));
    QVERIFY(connectTo(w, device));
    QVERIFY(action(w, "actionReboot")->isEnabled());
    QSignalSpy changed(&w, &MainWindow::protocolChanged);

    w.changeProtocolType(10);
    QTRY_COMPARE_WITH_TIMEOUT(device->protocolVersion, QStringLiteral("MODBUS"), waitMs);
    QTRY_COMPARE_WITH_TIMEOUT(changed.count(), 1, waitMs);
    QCOMPARE(changed.at(0).at(0).toInt(), 10);
    QCOMPARE(bus.requests2(0x03), QStringList({"2:13:10"}));
    QCOMPARE(device->connectionType, 2);
    QVERIFY(qobject_cast<KesModbus *>(w.transport()));
    QVERIFY(!action(w, "actionFactoryReset")->isEnabled());
    QVERIFY(!action(w, "actionReboot")->isEnabled());
    QCOMPARE(iconImage(device->treeItem->icon()), iconImage(QIcon(":image/image/ico_modbus.png")));
    const auto buttons = kestest::errorButtons(w);
    QCOMPARE(buttons.first()->text(), QStringLiteral("Function"));
    QVERIFY(!buttons.last()->isHidden());
}

void tst_MainWindowOperations::protocolVersionOneShadesRowsAndRelabelsTheButtons()
{
    PtyBus bus;
    bus.add("brisk_b20.xml", 1);
    bus.open();
    MainWindow w;
    DeviceTreeRig tree(*w.deviceStore());
    kes::DeviceInfo *device = tree.add(foundDevice(0, bus.port(), 57600, 1, 2120, "2.0"));
    QVERIFY(connectTo(w, device));
    w.updateErrorStatus(0x03, nullptr, nullptr, 1); // one "CRC" on the counters
    QCOMPARE(device->errorCounts[2], 1);

    w.changeProtocolVersion(1);
    QTRY_COMPARE_WITH_TIMEOUT(device->protocolVersion, QStringLiteral("1.0"), waitMs);
    QTRY_COMPARE(w.transport()->protocolVersion(), QStringLiteral("1.0"));
    QCOMPARE(bus.requests2(0x03), QStringList({"1:13:1"}));
    const auto buttons = kestest::errorButtons(w);
    QCOMPARE(buttons.first()->text(), QStringLiteral("Input Voltage"));
    for (ErrorButton *button : buttons)
        QCOMPARE(button->count(), 0);
    QCOMPARE(device->errorCounts[2], 0);
    QVERIFY(!action(w, "actionFactoryReset")->isEnabled());
    QVERIFY(!action(w, "actionReboot")->isEnabled());
    QCOMPARE(iconImage(device->treeItem->icon()),
             iconImage(QIcon(":image/image/ico_protocol1.png")));
    int shaded = 0;
    for (kes::Item *item : w.controlWidget()->currentModel()->itemsByAddress) {
        QStandardItem *cell = device->decimalCells.value(item->address);
        if (!cell)
            continue;
        const bool dark = cell->background().color() == QColor(0, 0, 0, 200);
        QCOMPARE(dark, item->address > 199);
        QCOMPARE(device->hexCells.value(item->address)->background().color() ==
                     QColor(0, 0, 0, 200),
                 item->address > 199);
        shaded += dark ? 1 : 0;
    }
    QVERIFY(shaded > 0);
    // The refresh goes on in protocol 1.0.
    bus.clearRequests();
    QTRY_VERIFY_WITH_TIMEOUT(bus.requestCount() > 1 && bus.requests2(0x02).isEmpty(), waitMs);
    QVERIFY(w.isConnected());
}

void tst_MainWindowOperations::protocolVersionChangeIgnoresCurrentAndUnknownTargets_data()
{
    QTest::addColumn<int>("data");
    QTest::newRow("already 2.0") << 2;
    QTest::newRow("no such version") << 3;
}

void tst_MainWindowOperations::protocolVersionChangeIgnoresCurrentAndUnknownTargets()
{
    QFETCH(int, data);
    PtyBus bus;
    bus.add("brisk_b20.xml", 1);
    bus.open();
    MainWindow w;
    DeviceTreeRig tree(*w.deviceStore());
    kes::DeviceInfo *device = tree.add(foundDevice(0, bus.port(), 57600, 1, 2120, "2.0"));
    QVERIFY(connectTo(w, device));
    QSignalSpy stopped(w.connection(), &DeviceConnection::stopUpdateRequested);
    QSignalSpy writes(w.connection(), &DeviceConnection::write1ByteRequested);
    w.changeProtocolVersion(data);
    QCOMPARE(stopped.count(), 0);
    QCOMPARE(writes.count(), 0);
}

void tst_MainWindowOperations::groupBaudrateChangeWritesOnlyWhatNoMateCovers_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("modelNumber");
    QTest::addColumn<QStringList>("reads");
    QTest::addColumn<QStringList>("writes");
    // IDs 1..4; on the two-axis model 1 and 2, and 3 and 4, are each other's mates.
    QTest::newRow("with mates") << "brisk_b20.xml" << 2120 << QStringList({"1:61:1", "3:61:1"})
                                << QStringList({"1:8:3", "3:8:3"});
    QTest::newRow("model without mates") << "corvan_d30.xml" << 3130 << QStringList()
                                         << QStringList({"1:8:3", "2:8:3", "3:8:3", "4:8:3"});
}

void tst_MainWindowOperations::groupBaudrateChangeWritesOnlyWhatNoMateCovers()
{
    QFETCH(QString, file);
    QFETCH(int, modelNumber);
    QFETCH(QStringList, reads);
    QFETCH(QStringList, writes);
    const bool mates = modelNumber == 2120;
    PtyBus bus;
    for (int id = 1; id <= 4; ++id) {
        kestest::SimDevice *sim = bus.add(qPrintable(file), id);
        sim->setItemValue("Baud Rate (Bus)", 1);
        if (mates)
            sim->setItemValue("Mate ID", quint32(id % 2 ? id + 1 : id - 1));
    }
    bus.open();
    MainWindow w;
    DeviceTreeRig tree(*w.deviceStore());
    QList<kes::DeviceInfo *> members;
    for (int id = 1; id <= 4; ++id)
        members << tree.add(foundDevice(0, bus.port(), 57600, id, quint16(modelNumber), "2.0"));
    kes::DeviceInfo *group = tree.groupOf(members.first());
    QVERIFY(connectTo(w, group));
    QPointer<KesComm> transport = w.transport();
    bus.clearRequests();

    w.changeBaudrate(3);
    QCOMPARE(bus.requests2(0x03), writes);
    QStringList mateReads;
    for (const QString &read : bus.requests2(0x02))
        if (read.section(':', 1, 1) == "61")
            mateReads << read;
    QCOMPARE(mateReads, reads);
    // the members get their writes one after another, a pause apart
    QCOMPARE(w.operations()->timing().groupWriteGapMs, 50);
    for (kes::DeviceInfo *member : members)
        QTRY_COMPARE_WITH_TIMEOUT(member->baudRate, 1000000, waitMs);
    if (mates)
        QCOMPARE(members.at(0)->reserved, 2);
    QCOMPARE(w.transport(), transport.data()); // a group change keeps the connection
}

// The tree drops the model row that the last member has left; the selected group's record
// moves to its members' new row, so what reads the group's rows afterwards finds them there.
void tst_MainWindowOperations::groupRecordFollowsItsMembersToTheNewBaudRateRow()
{
    PtyBus bus;
    for (int id = 1; id <= 2; ++id)
        bus.add("corvan_d30.xml", id)->setItemValue("Baud Rate (Bus)", 1);
    bus.open();
    MainWindow w;
    kestest::shortenWaits(w);
    for (int id = 1; id <= 2; ++id) {
        kes::DeviceInfo found = foundDevice(0, bus.port(), 57600, id, 3130, "2.0");
        found.firmwareVersion = 40;
        emit w.deviceFound(found);
    }
    const QStandardItemModel *tree = w.deviceList()->itemModel();
    QStandardItem *port = tree->item(0);
    QStandardItem *oldRow = port->child(0)->child(0);
    auto *group = oldRow->data(DeviceListWidget::DeviceRole).value<kes::DeviceInfo *>();
    QVERIFY(group && group->isGroup);
    QList<kes::DeviceInfo *> members;
    for (int i = 0; i < oldRow->rowCount(); ++i)
        members << oldRow->child(i)->data(DeviceListWidget::DeviceRole).value<kes::DeviceInfo *>();
    QTreeView *view = w.deviceList()->treeView();
    view->selectionModel()->select(oldRow->index(),
                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    QTRY_VERIFY_WITH_TIMEOUT(w.isConnected(), waitMs);
    QCOMPARE(w.currentDevice(), group);

    w.changeBaudrate(3);
    for (kes::DeviceInfo *member : members)
        QTRY_COMPARE_WITH_TIMEOUT(member->baudRate, 1000000, waitMs);
    for (kes::DeviceInfo *member : members)
        member->errorCounts.fill(3);
    w.clearErrorCount(); // walks the group's member rows
    for (kes::DeviceInfo *member : members)
        QCOMPARE(member->errorCounts[0], 0);

    QCOMPARE(port->rowCount(), 1); // the 57600 bps row went with its last device
    QCOMPARE(w.currentDevice(), group);
    QVERIFY(group->treeItem);
    QCOMPARE(group->treeItem->parent(), port->child(0));
    QCOMPARE(port->child(0)->text(), QStringLiteral("1000000 bps"));
    QCOMPARE(group->treeItem->data(DeviceListWidget::DeviceRole).value<kes::DeviceInfo *>(), group);
    QCOMPARE(group->treeItem->rowCount(), 2);
    QCOMPARE(group->baudRate, 1000000);
    QVERIFY(view->selectionModel()->isSelected(group->treeItem->index()));

    // The other readers of the group's rows: group writes, reboot and the Disconnect toast.
    QStringList written;
    connect(w.connection(), &DeviceConnection::write1ByteRequested, &w,
            [&](uchar id, ushort, uchar, QString) { written << QString::number(id); });
    w.write(QStringLiteral("LED Red"), 1);
    QCOMPARE(written, QStringList({"1", "2"}));
    QSignalSpy reboots(w.connection(), &DeviceConnection::rebootRequested);
    w.reboot();
    QCOMPARE(reboots.count(), 2);
    QTRY_VERIFY_WITH_TIMEOUT(!w.spinner()->isSpinning(), waitMs);
    w.connectKes(); // Disconnect
    const QString entry = group->treeItem->text();
    QTRY_VERIFY_WITH_TIMEOUT(
        kestest::toastTexts(w).contains(
            QStringLiteral("%1, 1000000bps, %2 Disconnected").arg(bus.port(), entry)),
        waitMs);
}

void tst_MainWindowOperations::bridgeAddressChangeRenamesAndReconnects_data()
{
    QTest::addColumn<bool>("port");
    QTest::newRow("local port") << true;
    QTest::newRow("local IP") << false;
}

void tst_MainWindowOperations::bridgeAddressChangeRenamesAndReconnects()
{
    QFETCH(bool, port);
    MainWindow w;
    kestest::shortenWaits(w);
    DeviceTreeRig tree(*w.deviceStore());
    kes::DeviceInfo found = foundDevice(1, QString(), 57600, 252, 3300, "2.0");
    found.ipAddress = "127.0.0.1";
    found.tcpPort = 1; // nothing listens: the attempts fail quietly for the test
    kes::DeviceInfo *bridge = w.deviceStore()->addBridge(found);
    kes::DeviceInfo behindFound = foundDevice(1, QString(), 57600, 3, 2120, "2.0");
    behindFound.ipAddress = found.ipAddress;
    behindFound.tcpPort = found.tcpPort;
    kes::DeviceInfo *behind = w.deviceStore()->addFound(behindFound);
    QVERIFY(bridge && behind);
    w.onDeviceSelectionChanged(3300, bridge);
    QSignalSpy released(w.connection(), &DeviceConnection::disconnectRequested);
    QSignalSpy connecting(w.connection(), &DeviceConnection::connectRequested);

    if (port)
        w.onWrite2ByteCompleted(0, 252, 24, 9000, 0);
    else
        w.onWrite4ByteCompleted(0, 252, 20, 0x0200007F,
                                0);     // 127.0.0.2: the reconnect stays on this machine
    QVERIFY(w.spinner()->isSpinning()); // throughout the wait for the bridge
    QCOMPARE(connecting.count(), 0);
    const QString address = port ? "127.0.0.1:9000" : "127.0.0.2:1";
    QCOMPARE(bridge->treeItem->text(), QStringLiteral("Vantrel E1 (%1)").arg(address));
    QCOMPARE(QStringLiteral("%1:%2").arg(behind->ipAddress).arg(behind->tcpPort), address);
    QCOMPARE(released.count(), 1);
    // the bridge restarts its network side: reached anew after the wait
    QTRY_COMPARE_WITH_TIMEOUT(connecting.count(), 1, waitMs);
    QVERIFY(!w.spinner()->isSpinning());
    QCOMPARE(w.transport()->tcpPort(), quint16(port ? 9000 : 1));
    QCOMPARE(w.transport()->ipAddress(), port ? QStringLiteral("127.0.0.1") : "127.0.0.2");
}

void tst_MainWindowOperations::bridgeBusRateChangeMovesASerialLinkOnly_data()
{
    QTest::addColumn<int>("connectionType");
    QTest::addColumn<int>("rateAfter");
    QTest::newRow("on a serial line the port follows") << 0 << 1000000;
    QTest::newRow("over TCP the link stays") << 1 << 57600;
}

void tst_MainWindowOperations::bridgeBusRateChangeMovesASerialLinkOnly()
{
    QFETCH(int, connectionType);
    QFETCH(int, rateAfter);
    PtyBus bus;
    kestest::SimDevice *vantrel = bus.add("vantrel_e1.xml", 252);
    vantrel->setItemValue("Baud Rate (Bus)", 1);
    std::unique_ptr<kestest::SimBridgeServer> server;
    kes::DeviceInfo found = foundDevice(connectionType, QString(), 57600, 252, 3300, "2.0");
    if (connectionType == 0) {
        bus.open();
        found.portName = bus.port();
    } else {
        server = std::make_unique<kestest::SimBridgeServer>(bus.bus.get(), vantrel);
        found.ipAddress = server->address();
        found.tcpPort = server->port();
    }
    auto busRate = [&] {
        auto code = [&](kestest::SimBus &b) { return b.device(252)->itemValue("Baud Rate (Bus)"); };
        return server ? server->withBus(code) : bus.line->withBus(code);
    };
    MainWindow w;
    DeviceTreeRig tree(*w.deviceStore());
    kes::DeviceInfo *bridge = tree.add(found);
    QVERIFY(connectTo(w, bridge));
    QPointer<KesComm> transport = w.transport();
    // Queued after the window's own completion slot, so it runs once that slot has run.
    bool completed = false;
    connect(transport, &KesComm::write1ByteCompleted, &w, [&] { completed = true; });

    w.vantrel_changeBaudrate(3);
    QTRY_VERIFY_WITH_TIMEOUT(completed, waitMs);
    QCOMPARE(busRate(), 3u);
    QCOMPARE(bridge->baudRate, rateAfter);
    if (connectionType == 0) {
        QVERIFY(w.transport() != transport.data());
        QTRY_VERIFY_WITH_TIMEOUT(w.isConnected() && w.transport()->baudrate() == rateAfter, waitMs);
        QTRY_COMPARE_WITH_TIMEOUT(bus.line->hostBaudrate(), rateAfter, waitMs);
    } else {
        QCOMPARE(w.transport(), transport.data());
        QVERIFY(w.isConnected());
    }
}

// --- whole-device operations ------------------------------------------------------------------

void tst_MainWindowOperations::resetAsksFirst_data()
{
    QTest::addColumn<QString>("answer");
    QTest::newRow("No sends nothing") << "No";
    QTest::newRow("Yes resets and resumes") << "Yes";
}

void tst_MainWindowOperations::resetAsksFirst()
{
    QFETCH(QString, answer);
    PtyBus bus;
    bus.add("brisk_b20.xml", 1);
    bus.open();
    MainWindow w;
    kestest::shortenWaits(w);
    DeviceTreeRig tree(*w.deviceStore());
    kes::DeviceInfo *device = tree.add(foundDevice(0, bus.port(), 57600, 1, 2120, "2.0"));
    QVERIFY(connectTo(w, device));
    QSignalSpy refresh(w.connection(), &DeviceConnection::startUpdateRequested);
    QSignalSpy resets(w.connection(), &DeviceConnection::resetRequested);
    Answers answers(answer);

    action(w, "actionFactoryReset")->trigger();
    QCOMPARE(answers.boxes, QStringList({"All values except ID and baudrate are initialized | "
                                         "Do you want to continue?"}));
    if (answer == "No") {
        QVERIFY(!w.spinner()->isSpinning());
        QCOMPARE(resets.count(), 0); // a request would have left before the answer returned
        return;
    }
    QCOMPARE(resets.count(), 1);
    QVERIFY(w.spinner()->isSpinning());
    QTRY_VERIFY_WITH_TIMEOUT(!w.spinner()->isSpinning(), waitMs);
    QCOMPARE(bus.requests2(0x06).size(), 1);
    QCOMPARE(refresh.count(), 1);
    QCOMPARE(refresh.at(0).at(2).toInt(), 100);
}

void tst_MainWindowOperations::boardIsNeverRebootedAndRescansAfterReset()
{
    PtyBus bus;
    kestest::SimDevice *board = bus.add("nivero.xml", 200);
    bus.open();
    bus.line->setControllerBoard(board);
    MainWindow w;
    kestest::shortenWaits(w);
    DeviceTreeRig tree(*w.deviceStore());
    kes::DeviceInfo *device = tree.add(foundDevice(0, bus.port(), 57600, 200, 400, "2.0"));
    QVERIFY(connectTo(w, device));
    QSignalSpy reboots(w.connection(), &DeviceConnection::rebootRequested);
    w.reboot();
    QCOMPARE(reboots.count(), 0);
    QVERIFY(!w.spinner()->isSpinning());

    Answers answers("Yes");
    w.reset();
    QTRY_VERIFY_WITH_TIMEOUT(answers.dialogs.contains("ScanDialog"), waitMs);
    QVERIFY(!w.currentDevice()); // the scan dropped the device list
    QTRY_VERIFY(!w.spinner()->isSpinning());
}

void tst_MainWindowOperations::restoreNeedsTorqueOff_data()
{
    QTest::addColumn<QString>("item");
    QTest::newRow("torque") << "Torque Enable";
    QTest::newRow("mate torque") << "Mate Torque Enable";
}

void tst_MainWindowOperations::restoreNeedsTorqueOff()
{
    QFETCH(QString, item);
    MainWindow w;
    DeviceTreeRig tree(*w.deviceStore());
    kes::DeviceInfo *device = tree.add(foundDevice(7, "none", 57600, 1, 2120, "2.0"));
    w.onDeviceSelectionChanged(2120, device);
    // A transport that would answer: a serial one that is not connected.
    kes::DeviceInfo reachable = *device;
    reachable.connectionType = 0;
    reachable.portName = "/dev/kes-no-such-port";
    w.openConnection(&reachable);
    QSignalSpy restores(w.connection(), &DeviceConnection::auxRestoreRequested);
    panelItem(w, item)->value = 1;
    Answers answers;
    QMetaObject::invokeMethod(&w, "on_actionAuxRestore_triggered");
    panelItem(w, item)->value = 0;
    QCOMPARE(answers.boxes, QStringList({"This function works only in Torque Off state."}));
    QCOMPARE(restores.count(), 0);
    QVERIFY(!w.spinner()->isSpinning());
}

void tst_MainWindowOperations::backupAndRestoreReportTheirResult_data()
{
    QTest::addColumn<bool>("restore");
    QTest::addColumn<bool>("fail");
    QTest::addColumn<QStringList>("boxes");
    const QString ask = "Previously saved data will be deleted. | Do you want to continue?";
    QTest::newRow("backup") << false << false
                            << QStringList({ask, "Backup is completed successfully."});
    QTest::newRow("backup fails") << false << true << QStringList({ask, "Backup is failed."});
    QTest::newRow("restore") << true << false
                             << QStringList({"Restore EEPROM is completed successfully."});
    QTest::newRow("restore fails") << true << true << QStringList({"Restore EEPROM is failed."});
}

void tst_MainWindowOperations::backupAndRestoreReportTheirResult()
{
    QFETCH(bool, restore);
    QFETCH(bool, fail);
    QFETCH(QStringList, boxes);
    PtyBus bus;
    kestest::SimDevice *sim = bus.add("brisk_b20.xml", 1);
    bus.open();
    MainWindow w;
    kestest::shortenWaits(w);
    DeviceTreeRig tree(*w.deviceStore());
    kes::DeviceInfo *device = tree.add(foundDevice(0, bus.port(), 57600, 1, 2120, "2.0"));
    QVERIFY(connectTo(w, device));
    bus.line->withBus([sim, fail](kestest::SimBus &) {
        sim->m_backup = sim->table(); // a backup made earlier
        if (fail)
            sim->faults().forcedError = 0x01;
    });
    Answers answers("Yes");

    action(w, restore ? "actionAuxRestore" : "actionAuxBackup")->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(answers.boxes, boxes, waitMs);
    QVERIFY(!w.spinner()->isSpinning());
    QCOMPARE(bus.requests2(0x20).size(), 1);
    if (fail) // the port is let go after a failure
        QTRY_VERIFY_WITH_TIMEOUT(!w.isConnected(), waitMs);
    else if (restore) // a restored table may carry another ID or rate: scan again
        QTRY_VERIFY_WITH_TIMEOUT(answers.dialogs.contains("ScanDialog"), waitMs);
    else
        QVERIFY(w.isConnected());
}

void tst_MainWindowOperations::backupAndRestoreOnModbusShowTheProtocolNotice_data()
{
    QTest::addColumn<QString>("slot");
    QTest::newRow("backup") << "on_actionAuxBackup_triggered";
    QTest::newRow("restore") << "on_actionAuxRestore_triggered";
}

void tst_MainWindowOperations::backupAndRestoreOnModbusShowTheProtocolNotice()
{
    QFETCH(QString, slot);
    kestest::SimModbusServer line;
    MainWindow w;
    QByteArray table(w.registry().value(3130).tableSize + 2, '\0');
    table[0] = char(3130 & 0xFF);
    table[1] = char(3130 >> 8);
    line.addDevice(4, table);
    DeviceTreeRig tree(*w.deviceStore());
    kes::DeviceInfo *device =
        tree.add(foundDevice(2, line.portName(), 57600, 4, 3130, kes::protocolModbus));
    QVERIFY(connectTo(w, device));
    QVERIFY(w.transport()->isModbus());
    Answers answers;
    QSignalSpy backups(w.connection(), &DeviceConnection::auxBackupRequested);
    QSignalSpy restores(w.connection(), &DeviceConnection::auxRestoreRequested);
    QVERIFY(QMetaObject::invokeMethod(&w, qPrintable(slot)));
    QCOMPARE(answers.boxes, QStringList({"This function works only in Protocol 2.0."}));
    QCOMPARE(backups.count() + restores.count(), 0);
    QVERIFY(!w.spinner()->isSpinning());
}

void tst_MainWindowOperations::operationsWithoutACompletionAreNotStarted_data()
{
    QTest::addColumn<bool>("modbus");
    QTest::newRow("no transport") << false;
    QTest::newRow("Modbus transport") << true;
}

void tst_MainWindowOperations::operationsWithoutACompletionAreNotStarted()
{
    QFETCH(bool, modbus);
    MainWindow w;
    DeviceTreeRig tree(*w.deviceStore());
    const int type = modbus ? 2 : 7;
    kes::DeviceInfo *device =
        tree.add(foundDevice(type, "/dev/kes-no-such-port", 57600, 1, 2120, "2.0"));
    w.onDeviceSelectionChanged(2120, device);
    QCOMPARE(w.transport() != nullptr, modbus);
    Answers answers("Yes");
    QSignalSpy resets(w.connection(), &DeviceConnection::resetRequested);
    QSignalSpy reboots(w.connection(), &DeviceConnection::rebootRequested);
    QSignalSpy backups(w.connection(), &DeviceConnection::auxBackupRequested);
    QSignalSpy restores(w.connection(), &DeviceConnection::auxRestoreRequested);
    w.reset();
    w.reboot();
    QMetaObject::invokeMethod(&w, "on_actionAuxBackup_triggered");
    QMetaObject::invokeMethod(&w, "on_actionAuxRestore_triggered");
    QVERIFY(answers.boxes.isEmpty());
    QCOMPARE(resets.count() + reboots.count() + backups.count() + restores.count(), 0);
    QVERIFY(!w.spinner()->isSpinning());
    QVERIFY(w.isEnabled());
}

void tst_MainWindowOperations::writeByNameFollowsTheItemLength_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("group");
    QTest::addColumn<QStringList>("sent");
    QTest::newRow("1 byte") << "LED" << false << QStringList({"1:1:65:1"});
    QTest::newRow("4 bytes") << "Goal Position" << false << QStringList({"4:1:116:1"});
    QTest::newRow("group") << "LED" << true << QStringList({"1:1:65:1", "1:2:65:1"});
    QTest::newRow("unknown item") << "No Such Item" << false << QStringList();
}

void tst_MainWindowOperations::writeByNameFollowsTheItemLength()
{
    QFETCH(QString, name);
    QFETCH(bool, group);
    QFETCH(QStringList, sent);
    MainWindow w;
    DeviceTreeRig tree(*w.deviceStore());
    kes::DeviceInfo *first = tree.add(foundDevice(7, "none", 57600, 1, 2120, "2.0"));
    tree.add(foundDevice(7, "none", 57600, 2, 2120, "2.0"));
    kes::DeviceInfo *device = group ? tree.groupOf(first) : first;
    w.onDeviceSelectionChanged(2120, device);
    QStringList seen;
    connect(w.connection(), &DeviceConnection::write1ByteRequested, &w,
            [&](uchar id, ushort a, uchar d, QString) {
                seen << QStringLiteral("1:%1:%2:%3").arg(id).arg(a).arg(d);
            });
    connect(w.connection(), &DeviceConnection::write4ByteRequested, &w,
            [&](uchar id, ushort a, uint d, QString) {
                seen << QStringLiteral("4:%1:%2:%3").arg(id).arg(a).arg(d);
            });
    QSignalSpy stopped(w.connection(), &DeviceConnection::stopUpdateRequested);
    w.write(name, 1);
    QCOMPARE(seen, sent);
    QCOMPARE(stopped.count(), 0); // the refresh goes on
}

void tst_MainWindowOperations::multiturnClearSendsClearOne()
{
    MainWindow w;
    QSignalSpy clears(w.connection(), &DeviceConnection::clearRequested);
    QMetaObject::invokeMethod(&w, "on_actionMultiturnClear_triggered"); // no device
    DeviceTreeRig tree(*w.deviceStore());
    kes::DeviceInfo *device = tree.add(foundDevice(7, "none", 57600, 9, 2120, "2.0"));
    w.onDeviceSelectionChanged(2120, device);
    QMetaObject::invokeMethod(&w, "on_actionMultiturnClear_triggered");
    QCOMPARE(clears.count(), 1);
    QCOMPARE(int(clears.at(0).at(0).value<uchar>()), 9);
    QCOMPARE(int(clears.at(0).at(1).value<uchar>()), 1);
}

// --- scans ------------------------------------------------------------------------------------

void tst_MainWindowOperations::secondScanDuringTheFirstDoesNothing()
{
    MainWindow w;
    kestest::shortenWaits(w);
    int scanDialogs = 0;
    bool nestedReturned = false;
    kestest::ModalAnswerer answerer([&](QWidget *modal) {
        if (QLatin1String(modal->metaObject()->className()) != QLatin1String("ScanDialog")) {
            modal->close(); // the options dialog, when the scan settings are incomplete
            return;
        }
        ++scanDialogs;
        w.scan(); // returns at once while the first scan runs
        nestedReturned = true;
        modal->close();
    });
    QSignalSpy released(w.connection(), &DeviceConnection::disconnectRequested);
    w.scan();
    QVERIFY(nestedReturned);
    QCOMPARE(scanDialogs, 1);
    QCOMPARE(released.count(), 1);
    QVERIFY(!w.toolBarActions().at(1)->isEnabled());
    QVERIFY(!action(w, "actionConnect")->isEnabled());
    QVERIFY(w.deviceList()->isEnabled());

    w.scan(); // the flag is cleared again afterwards
    QCOMPARE(scanDialogs, 2);
}

KES_QTEST_MAIN_IN_FRESH_HOME(tst_MainWindowOperations)
#include "tst_mainwindowoperations.moc"
