// Device operations as the window's user starts them, end to end against the simulated bus: what
// the panel, the actions, the tree, the status bar and the connection show of them. The
// operations' own rules are tested on DeviceOperations (tests/connection).
#include "app/configfile.h"
#include "comm/kesmodbus.h"
#include "connection/deviceconnection.h"
#include "connectionrig.h"
#include "control/controlwidget.h"
#include "control/stateeditor.h"
#include "control/tablewidget.h"
#include "freshhome.h"
#include "shortwaits.h"
#include "widgets/waitingspinnerwidget.h"

#include <QAction>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>

using kestest::action;
using kestest::Answers;
using kestest::foundDevice;
using kestest::PtyBus;

namespace {
// Every timed wait in this file uses the shared device wait as its bound. The protocol-version
// test also has one QTRY_COMPARE that uses QtTest's default timeout.
constexpr int waitMs = kestest::deviceWaitMs;

// QIcon has no equality operator, so icons are compared by rendering each to a 16×16 image. Two
// icons loaded from the same resource then give equal images.
QImage iconImage(const QIcon &icon)
{
    return icon.pixmap(16, 16).toImage();
}
} // namespace

// QtTest runs each private slot as a test and calls init before each one. A slot ending in _data
// feeds its same-named test one row at a time.
class tst_MainWindowOperations : public QObject
{
    Q_OBJECT

private slots:
    // Each test builds its own MainWindow and bus.
    void init();

    // identity and communication changes
    void idChangeSendsOneWriteAndTheRecordFollows();
    void protocolTypeTenMovesTheDeviceToModbus();
    void protocolVersionOneShadesRowsAndRelabelsTheButtons();
    void groupRecordFollowsItsMembersToTheNewBaudRateRow();

    // whole-device operations
    void resetAsksFirst_data();
    void resetAsksFirst();

    // scans
    void secondScanDuringTheFirstDoesNothing();

private:
    // Looks a name up in the panel's current model. value() gives a null pointer for a name the
    // model does not hold.
    static kes::Item *panelItem(MainWindow &w, const QString &name)
    {
        return w.controlWidget()->currentModel()->itemsByName.value(name);
    }
};

// Deletes the saved options before every test. Each new MainWindow then starts from defaults
// instead of whatever an earlier test wrote.
void tst_MainWindowOperations::init()
{
    QFile::remove(ConfigFile::defaultPath());
}

// --- identity and communication changes -------------------------------------------------------

// The ID page of the panel reaches the operations, and the tree and the refresh follow.
void tst_MainWindowOperations::idChangeSendsOneWriteAndTheRecordFollows()
{
    PtyBus bus;
    bus.add("brisk_b20.xml", 5);
    bus.open();
    MainWindow w;
    // Connects the window to the device at ID 5 with model number 2120 and returns its record. A
    // null result means the connection failed, and the QVERIFY stops the test there.
    kes::DeviceInfo *device = kestest::connectOnLine(w, bus, 5, 2120);
    QVERIFY(device);
    // The spies are made after connecting. Signals sent while connecting are therefore not
    // counted, and updated.count() can be checked against exactly 1.
    QSignalSpy updated(&w, &MainWindow::updateDevice);
    QSignalSpy changed(&w, &MainWindow::idChanged);
    QSignalSpy refresh(w.connection(), &DeviceConnection::startUpdateRequested);

    // The StateEditor lives inside the table widget. Emitting its changeId is what the ID page
    // does when the user applies a new ID.
    auto *page = w.controlWidget()->tableWidget()->findChild<StateEditor *>();
    QVERIFY(page);
    emit page->changeId(7);
    // The write goes over the pseudo-terminal, so the record's id changes only later; QTRY polls
    // until it reads 7.
    QTRY_COMPARE_WITH_TIMEOUT(device->id, 7, waitMs);
    // Exactly one request of this kind was recorded. The recorded text is compared whole, so a
    // retry or a second write would fail here.
    QCOMPARE(bus.requests2(0x03), QStringList({"5:7:7"}));
    // The tree row's sort key moves to the new ID, so the row sorts as device 7.
    QCOMPARE(device->treeItem->data(DeviceListWidget::SortRole).toInt(), 7);
    QCOMPARE(updated.count(), 1);
    QCOMPARE(updated.at(0).at(0).value<kes::DeviceInfo *>(), device);
    QCOMPARE(changed.at(0).at(0).toInt(), 7);
    // The refresh may be requested more than once. Only the last request has to name the new ID.
    QCOMPARE(int(refresh.last().at(0).value<uchar>()), 7);
    // Requests from before the change are dropped. The polling that arrives afterwards must be
    // addressed to ID 7.
    bus.clearRequests();
    QTRY_VERIFY_WITH_TIMEOUT(bus.requests2(0x02).size() > 1, waitMs);
    QVERIFY(bus.requests2(0x02).first().startsWith("7:0:"));
}

void tst_MainWindowOperations::protocolTypeTenMovesTheDeviceToModbus()
{
    PtyBus bus;
    // Setting Baud Rate (Bus) to 1 puts this drive on the line rate that connectOnLine connects
    // at.
    bus.add("corvan_d30.xml", 2)->setItemValue("Baud Rate (Bus)", 1);
    bus.open();
    MainWindow w;
    kes::DeviceInfo *device = kestest::connectOnLine(w, bus, 2, 3130);
    QVERIFY(device);
    // Reboot is enabled before the change. This shows it is the switch to Modbus that disables it
    // further down.
    QVERIFY(action(w, "actionReboot")->isEnabled());
    QSignalSpy changed(&w, &MainWindow::protocolChanged);

    w.changeProtocolType(10);
    // The record's protocol changes first and the signal follows it, so both checks wait on their
    // own.
    QTRY_COMPARE_WITH_TIMEOUT(device->protocolVersion, kes::Protocol::Modbus, waitMs);
    QTRY_COMPARE_WITH_TIMEOUT(changed.count(), 1, waitMs);
    QCOMPARE(changed.at(0).at(0).toInt(), 10);
    QCOMPARE(bus.requests2(0x03), QStringList({"2:13:10"}));
    QCOMPARE(device->connectionType, 2);
    // The window replaces its transport with a KesModbus object.
    QVERIFY(qobject_cast<KesModbus *>(w.transport()));
    QVERIFY(!action(w, "actionFactoryReset")->isEnabled());
    QVERIFY(!action(w, "actionReboot")->isEnabled());
    QCOMPARE(iconImage(device->treeItem->icon()), iconImage(QIcon(":image/image/ico_modbus.png")));
    // In Modbus the error buttons are relabelled: the first one reads Function and the last one is
    // shown.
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
    kes::DeviceInfo *device = kestest::connectOnLine(w, bus, 1, 2120);
    QVERIFY(device);
    w.updateErrorStatus(0x03, nullptr, nullptr, 1); // one "CRC" on the counters
    // Counter index 2 holds the one error seeded just above. Its return to 0 after the switch
    // proves the switch clears the counters.
    QCOMPARE(device->errorCounts[2], 1);

    w.changeProtocolVersion(1);
    QTRY_COMPARE_WITH_TIMEOUT(device->protocolVersion, kes::Protocol::Version1, waitMs);
    // The transport switches too, but only after the record does, so this check also has to poll.
    QTRY_COMPARE(w.transport()->protocolVersion(), kes::Protocol::Version1);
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
    // Counts the rows that are shaded dark. Items without a decimal cell are skipped. In both the
    // decimal and hex columns, a cell must be dark exactly when the item's address is above 199.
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
    // If no row were shaded, the loop would pass without testing anything. This check requires at
    // least one item above address 199.
    QVERIFY(shaded > 0);
    // The refresh goes on in protocol 1.0.
    bus.clearRequests();
    // Polling must go on after the clear, with more than one request, and none of those requests
    // may be of kind 0x02.
    QTRY_VERIFY_WITH_TIMEOUT(bus.requestCount() > 1 && bus.requests2(0x02).isEmpty(), waitMs);
    QVERIFY(w.isConnected());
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
    // Each emit acts as one scan hit at 57600 bps with firmware 40. The tree files both drives
    // under the port, then a rate row, then a group row.
    for (int id = 1; id <= 2; ++id) {
        kes::DeviceInfo found =
            foundDevice(0, bus.port(), 57600, id, 3130, kes::Protocol::Version2);
        found.firmwareVersion = 40;
        emit w.deviceFound(found);
    }
    const QStandardItemModel *tree = w.deviceList()->itemModel();
    QStandardItem *port = tree->item(0);
    // The first child of the first rate row is expected to be the group record, with both drives
    // as its children.
    QStandardItem *oldRow = port->child(0)->child(0);
    auto *group = oldRow->data(DeviceListWidget::DeviceRole).value<kes::DeviceInfo *>();
    QVERIFY(group && group->isGroup);
    QList<kes::DeviceInfo *> members;
    for (int i = 0; i < oldRow->rowCount(); ++i)
        members << oldRow->child(i)->data(DeviceListWidget::DeviceRole).value<kes::DeviceInfo *>();
    QTreeView *view = w.deviceList()->treeView();
    // Selecting the group row is what connects the window. It also makes the group the current
    // device.
    view->selectionModel()->select(oldRow->index(),
                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    QTRY_VERIFY_WITH_TIMEOUT(w.isConnected(), waitMs);
    QCOMPARE(w.currentDevice(), group);

    // Option 3 leaves each member at 1000000 bps, which is what the next loop waits for.
    w.changeBaudrate(3);
    for (kes::DeviceInfo *member : members)
        QTRY_COMPARE_WITH_TIMEOUT(member->baudRate, 1000000, waitMs);
    // Every counter is set to 3 first. clearErrorCount can then zero them only if it finds the
    // members under their new row.
    for (kes::DeviceInfo *member : members)
        member->errorCounts.fill(3);
    w.clearErrorCount(); // walks the group's member rows
    for (kes::DeviceInfo *member : members)
        QCOMPARE(member->errorCounts[0], 0);

    // The port keeps one rate row, because the old row was removed once its last device had left.
    QCOMPARE(port->rowCount(), 1); // the 57600 bps row went with its last device
    QCOMPARE(w.currentDevice(), group);
    QVERIFY(group->treeItem);
    // The group's tree item is re-parented under the new rate row. It keeps its two members, its
    // own record and the selection.
    QCOMPARE(group->treeItem->parent(), port->child(0));
    QCOMPARE(port->child(0)->text(), QStringLiteral("1000000 bps"));
    QCOMPARE(group->treeItem->data(DeviceListWidget::DeviceRole).value<kes::DeviceInfo *>(), group);
    QCOMPARE(group->treeItem->rowCount(), 2);
    QCOMPARE(group->baudRate, 1000000);
    QVERIFY(view->selectionModel()->isSelected(group->treeItem->index()));

    // The other readers of the group's rows: group writes, reboot and the Disconnect toast.
    QStringList written;
    // Records the target ID of each one-byte write. A write to the group must reach member 1 and
    // then member 2.
    connect(w.connection(), &DeviceConnection::write1ByteRequested, &w,
            [&](uchar id, ushort, uchar, kes::Protocol) { written << QString::number(id); });
    w.write(QStringLiteral("LED Red"), 1);
    QCOMPARE(written, QStringList({"1", "2"}));
    // Rebooting a group sends one reboot request for each member.
    QSignalSpy reboots(w.connection(), &DeviceConnection::rebootRequested);
    w.reboot();
    QCOMPARE(reboots.count(), 2);
    QTRY_VERIFY_WITH_TIMEOUT(!w.spinner()->isSpinning(), waitMs);
    // connectKes on a connected window disconnects it. The toast is built from the port, the new
    // rate and the group's tree text.
    w.connectKes(); // Disconnect
    const QString entry = group->treeItem->text();
    QTRY_VERIFY_WITH_TIMEOUT(
        kestest::toastTexts(w).contains(
            QStringLiteral("%1, 1000000bps, %2 Disconnected").arg(bus.port(), entry)),
        waitMs);
}

// --- whole-device operations ------------------------------------------------------------------

void tst_MainWindowOperations::resetAsksFirst_data()
{
    // One row for each answer to the confirmation box.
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
    kes::DeviceInfo *device = kestest::connectOnLine(w, bus, 1, 2120);
    QVERIFY(device);
    QSignalSpy refresh(w.connection(), &DeviceConnection::startUpdateRequested);
    QSignalSpy resets(w.connection(), &DeviceConnection::resetRequested);
    Answers answers(answer);

    // The box is modal, and Answers replies to it inside trigger(). By the time trigger returns,
    // the answer has already been acted on.
    action(w, "actionFactoryReset")->trigger();
    QCOMPARE(answers.boxes, QStringList({"All values except ID and baudrate are initialized | "
                                         "Do you want to continue?"}));
    if (answer == "No") {
        QVERIFY(!w.spinner()->isSpinning());
        QCOMPARE(resets.count(), 0); // a request would have left before the answer returned
        return;
    }
    // After Yes, one reset is requested and the spinner runs until it ends. The bus then sees one
    // 0x06 request, and the refresh restarts once with 100 as its third argument.
    QCOMPARE(resets.count(), 1);
    QVERIFY(w.spinner()->isSpinning());
    QTRY_VERIFY_WITH_TIMEOUT(!w.spinner()->isSpinning(), waitMs);
    QCOMPARE(bus.requests2(0x06).size(), 1);
    QCOMPARE(refresh.count(), 1);
    QCOMPARE(refresh.at(0).at(2).toInt(), 100);
}

// --- scans ------------------------------------------------------------------------------------

void tst_MainWindowOperations::secondScanDuringTheFirstDoesNothing()
{
    MainWindow w;
    kestest::shortenWaits(w);
    int scanDialogs = 0;
    bool nestedReturned = false;
    // Any modal other than the scan dialog, such as the options dialog, is closed. Inside the scan
    // dialog, a nested scan() must return without opening a second dialog.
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
    // Only the outer scan gives up the connection, so exactly one release is expected.
    QSignalSpy released(w.connection(), &DeviceConnection::disconnectRequested);
    w.scan();
    QVERIFY(nestedReturned);
    QCOMPARE(scanDialogs, 1);
    QCOMPARE(released.count(), 1);
    QVERIFY(!w.toolBarActions().at(1)->isEnabled());
    QVERIFY(!action(w, "actionConnect")->isEnabled());
    QVERIFY(w.deviceList()->isEnabled());

    // The running-scan guard is cleared when the first scan ends, so this call opens a new dialog.
    w.scan(); // the flag is cleared again afterwards
    QCOMPARE(scanDialogs, 2);
}

KES_QTEST_MAIN_IN_FRESH_HOME(tst_MainWindowOperations)
#include "tst_mainwindowoperations.moc"
