// The update-all dialog over the real device store: which devices it lists, its select button,
// the rows it skips or stops at before sending anything, and runs of its own firmware engine
// against a failing port and a simulated device on a pseudo-terminal.
#include "updaterig.h"

#include "devmodel/constants.h"
#include "devmodel/devicestore.h"
#include "devmodel/modelregistry.h"
#include "firmware/firmwareupdatedialog.h"
#include "support/modalanswerer.h"

#include <QCheckBox>
#include <QDeadlineTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>
#include <QTreeView>

#include <memory>

namespace {

// Bounds every QTRY wait in these runs and the patience deadline that lets the answering callback
// give up waiting for its condition.
constexpr int kRunMs = 30000; // generous: the suite runs in parallel
// Passed to UpdateRig::image to build the firmware image file that the simulated runs send to the
// device.
constexpr int kImageSize = 300;
constexpr quint16 kServo2 = 2120;   // protocol 2.0, latest release 45
constexpr quint16 kServo1 = 1110;   // protocol 1.0, latest 31, factory rate 1 Mbps
constexpr quint16 kSimServo = 2100; // the simulated device's own description

// Builds a record as a serial scan would report it. The firmware number is cut to quint8, and the
// protocol text (2.0 unless given) is turned into the stored protocol value by kes::protocolOf.
kes::DeviceInfo found(const QString &port, int baud, int id, quint16 model, int firmware,
                      const QString &protocol = kes::protocolVersion2)
{
    kes::DeviceInfo d;
    d.connectionType = kes::SerialConnection;
    d.portName = port;
    d.baudRate = baud;
    d.id = id;
    d.modelNumber = model;
    d.firmwareVersion = quint8(firmware);
    d.protocolVersion = kes::protocolOf(protocol);
    return d;
}

// The dialog over the store's records, as the main window opens it.
struct Table
{
    // The dialog gets a pointer to the devices list. That list is declared before the dialog, so
    // it is built first and outlives the dialog when a Table is destroyed.
    Table(DeviceStore &store)
        : devices(store.records())
        , dialog(std::make_unique<FirmwareUpdateDialog>(&devices, false))
    {
        // The model is reached through the tree view named treeView. qobject_cast yields null if
        // the view's model is not a QStandardItemModel.
        model =
            qobject_cast<QStandardItemModel *>(dialog->findChild<QTreeView *>("treeView")->model());
    }
    QPushButton *next() const { return dialog->findChild<QPushButton *>("nextButton"); }
    QPushButton *all() const { return dialog->findChild<QPushButton *>("allButton"); }
    QString cell(int row, int column) const { return model->item(row, column)->text(); }
    // Reads the progress cell of every row in table order, so a whole run can be compared at once,
    // with empty strings for rows never reached.
    QStringList progress() const
    {
        QStringList out;
        for (int row = 0; row < model->rowCount(); ++row)
            out << cell(row, FirmwareUpdateDialog::ProgressColumn);
        return out;
    }
    // Ticking lives on the port column's check state, and that is what the dialog reads to pick
    // the rows to run.
    void tick(int row, bool on)
    {
        model->item(row, FirmwareUpdateDialog::PortColumn)
            ->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }
    QList<kes::DeviceInfo *> devices;
    std::unique_ptr<FirmwareUpdateDialog> dialog;
    QStandardItemModel *model = nullptr;
};

} // namespace

class tst_FirmwareUpdateDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void listsOnlyDevicesThatCanBeUpdatedOverTheirPort();
    void selectButtonFollowsTheTicks();
    void emptyTableFinishesAtOnce();
    void skippedRowsAreMarkedAndNothingIsSent();
    void idClashStopsTheRunBeforeAnyTraffic_data();
    void idClashStopsTheRunBeforeAnyTraffic();
    void failedRowEndsTheRunAndLeavesTheRestUntouched();
    void updatesTheSimulatedDeviceAndItsRecord();
    void closingAsksFirst();
    void deviceFinishingWhileTheUserIsAskedWaitsForTheAnswer_data();
    void deviceFinishingWhileTheUserIsAskedWaitsForTheAnswer();

private:
    // Filled once in initTestCase and shared by the DeviceStore of every test, which looks up
    // names and release numbers in it.
    kes::ModelRegistry m_registry;
};

// Loads the built-in descriptions from resources, then the test data directory, into one registry.
// Every later test needs all three models used here, so a missing one fails the suite at once.
void tst_FirmwareUpdateDialog::initTestCase()
{
    QStringList names;
    kes::loadDevices(m_registry, QStringLiteral(":/device/xml/"), names, false);
    kes::loadDevices(m_registry, QStringLiteral(KES_TEST_SOURCE_DIR "/tests/support/data"), names,
                     false);
    QVERIFY(m_registry.contains(kServo2) && m_registry.contains(kServo1) &&
            m_registry.contains(kSimServo));
}

// The store holds a 2.0 servo, two boards and a 1.0 servo. A portless record and a bridge are
// appended only to the dialog's list. Only the two servos become rows, in store order, so boards,
// a record without a port and a bridge are all left out.
void tst_FirmwareUpdateDialog::listsOnlyDevicesThatCanBeUpdatedOverTheirPort()
{
    DeviceStore store(&m_registry);
    QVERIFY(store.addFound(found("COM1", 1000000, 1, kServo2, 44)));
    QVERIFY(store.addFound(found("COM1", 1000000, 200, kes::boardModelNumber, 8)));
    QVERIFY(store.addFound(found("COM1", 1000000, 201, kes::miniBoardModelNumber, 8)));
    QVERIFY(store.addFound(found("COM2", 115200, 7, kServo1, 30, kes::protocolVersion1)));
    kes::DeviceInfo noPort = found(QString(), 57600, 3, kServo2, 44);
    kes::DeviceInfo bridge = found("COM3", 57600, 4, 3300, 5);
    bridge.deviceType = kes::bridgeType;
    QList<kes::DeviceInfo *> devices = store.records();
    devices << &noPort << &bridge;
    FirmwareUpdateDialog dialog(&devices, false);
    auto *model =
        qobject_cast<QStandardItemModel *>(dialog.findChild<QTreeView *>("treeView")->model());

    // Both rows start ticked, with an empty progress cell. The port item carries its record under
    // Qt::UserRole + 5, and that record's id matches the ID cell.
    QCOMPARE(model->rowCount(), 2);
    QStringList headers;
    for (int c = 0; c < model->columnCount(); ++c)
        headers << model->headerData(c, Qt::Horizontal).toString();
    QCOMPARE(headers, (QStringList{"Port", "Baudrate", "ID", "Name", "Progress"}));
    const QStringList rows = {
        QStringLiteral("COM1|1000000|1|Brisk B20|"),
        QStringLiteral("COM2|115200|7|Arvo A10|"),
    };
    for (int row = 0; row < 2; ++row) {
        QStringList cells;
        for (int c = 0; c < 5; ++c)
            cells << model->item(row, c)->text();
        QCOMPARE(cells.join('|'), rows.at(row));
        QStandardItem *port = model->item(row, FirmwareUpdateDialog::PortColumn);
        QCOMPARE(port->checkState(), Qt::Checked);
        auto *record = port->data(Qt::UserRole + 5).value<kes::DeviceInfo *>();
        QVERIFY(record && !record->isGroup);
        QCOMPARE(record->id, model->item(row, FirmwareUpdateDialog::IdColumn)->text().toInt());
    }
    // Fixed widths for the first four columns. The restore checkbox is hidden in this mode, which
    // is opened with false.
    auto *view = dialog.findChild<QTreeView *>("treeView");
    QCOMPARE(QList<int>({view->columnWidth(0), view->columnWidth(1), view->columnWidth(2),
                         view->columnWidth(3)}),
             QList<int>({80, 80, 50, 150}));
    QVERIFY(!dialog.findChild<QCheckBox *>("restoreCheck")->isVisibleTo(&dialog));
}

// Both rows start ticked, so the button offers Deselect All. Unticking one row flips it to Select
// All, and a click then ticks every row. A second click unticks them all.
void tst_FirmwareUpdateDialog::selectButtonFollowsTheTicks()
{
    DeviceStore store(&m_registry);
    store.addFound(found("COM1", 1000000, 1, kServo2, 44));
    store.addFound(found("COM1", 1000000, 2, kServo2, 44));
    Table t(store);
    QCOMPARE(t.all()->text(), QStringLiteral("Deselect All"));
    t.tick(1, false);
    QCOMPARE(t.all()->text(), QStringLiteral("Select All"));
    t.all()->click();
    QCOMPARE(t.model->item(1, 0)->checkState(), Qt::Checked);
    QCOMPARE(t.all()->text(), QStringLiteral("Deselect All"));
    t.all()->click();
    QCOMPARE(t.model->item(0, 0)->checkState(), Qt::Unchecked);
    QCOMPARE(t.model->item(1, 0)->checkState(), Qt::Unchecked);
    QCOMPARE(t.all()->text(), QStringLiteral("Select All"));
}

// Only a board is found, so there are no rows. Next still runs an empty pass: it turns straight
// into an enabled Close button, and Close accepts the dialog.
void tst_FirmwareUpdateDialog::emptyTableFinishesAtOnce()
{
    DeviceStore store(&m_registry);
    store.addFound(found("COM1", 1000000, 200, kes::boardModelNumber, 8));
    Table t(store);
    QCOMPARE(t.model->rowCount(), 0);
    QCOMPARE(t.all()->text(), QStringLiteral("Deselect All"));
    t.next()->click();
    QCOMPARE(t.next()->text(), QStringLiteral("Close"));
    QVERIFY(t.next()->isEnabled());
    t.next()->click();
    QCOMPARE(t.dialog->result(), int(QDialog::Accepted));
}

// Per the kServo2 release of 45, the rows are 44 (unticked, so PASS), 5 (Special Firmware), and 45
// and 46 (nothing newer). No row qualifies, so no port_update is emitted and the run ends with
// Close enabled and the select button disabled.
void tst_FirmwareUpdateDialog::skippedRowsAreMarkedAndNothingIsSent()
{
    DeviceStore store(&m_registry);
    store.addFound(found("COM1", 1000000, 1, kServo2, 44));
    store.addFound(found("COM1", 1000000, 2, kServo2, 5));
    store.addFound(found("COM1", 1000000, 3, kServo2, 45));
    store.addFound(found("COM1", 1000000, 4, kServo2, 46));
    Table t(store);
    QSignalSpy sent(t.dialog.get(), &FirmwareUpdateDialog::port_update);
    t.tick(0, false);
    t.next()->click();
    QCOMPARE(t.progress(), (QStringList{"PASS", "Special Firmware is installed",
                                        "No update available", "No update available"}));
    QCOMPARE(sent.count(), 0);
    QCOMPARE(t.next()->text(), QStringLiteral("Close"));
    QVERIFY(t.next()->isEnabled());
    QVERIFY(!t.all()->isEnabled());
}

// Each row gives the devices to store, the text expected in the first row's progress cell, and
// whether one port_update is emitted. The 1 Mbps second device in the 1.0 rows sits at the factory
// rate named on kServo1, which is why its message adds the default baudrate.
void tst_FirmwareUpdateDialog::idClashStopsTheRunBeforeAnyTraffic_data()
{
    QTest::addColumn<QVector<kes::DeviceInfo>>("devices");
    QTest::addColumn<QString>("first");
    QTest::addColumn<bool>("sends");
    const QString at57600 = QStringLiteral("ERR: At update, there should be NO same ID at 57600 "
                                           "bps.");
    const QString atDefault = QStringLiteral("ERR: At update, there should be NO same ID at "
                                             "57600 bps and default baudrate.");
    QTest::newRow("2.0 device at 1 Mbps, same ID at 57600 on its port")
        << QVector<kes::DeviceInfo>{found("COM1", 1000000, 1, kServo2, 44),
                                    found("COM1", 57600, 1, kServo2, 44)}
        << at57600 << false;
    QTest::newRow("1.0 device, same ID at its default rate")
        << QVector<kes::DeviceInfo>{found("COM1", 115200, 1, kServo1, 30, kes::protocolVersion1),
                                    found("COM1", 1000000, 1, kServo1, 30, kes::protocolVersion1)}
        << atDefault << false;
    QTest::newRow("1.0 device, same ID at 57600")
        << QVector<kes::DeviceInfo>{found("COM1", 115200, 1, kServo1, 30, kes::protocolVersion1),
                                    found("COM1", 57600, 1, kServo1, 30, kes::protocolVersion1)}
        << at57600 << false;
    QTest::newRow("same ID at 57600 on another port is no clash")
        << QVector<kes::DeviceInfo>{found("COM1", 1000000, 1, kServo2, 44),
                                    found("COM2", 57600, 1, kServo2, 45)}
        << "Ready..." << true;
    QTest::newRow("a device at 57600 does not meet itself")
        << QVector<kes::DeviceInfo>{found("COM1", 57600, 1, kServo2, 44)} << "Ready..." << true;
}

// The prefix keeps the ports apart (kes-none-COM1 against kes-none-COM2), so the same-port and
// other-port cases still differ.
void tst_FirmwareUpdateDialog::idClashStopsTheRunBeforeAnyTraffic()
{
    QFETCH(QVector<kes::DeviceInfo>, devices);
    QFETCH(QString, first);
    QFETCH(bool, sends);
    DeviceStore store(&m_registry);
    for (kes::DeviceInfo &d : devices) {
        d.portName.prepend(QStringLiteral("/dev/kes-none-"));
        QVERIFY(store.addFound(d));
    }
    Table t(store);
    QSignalSpy sent(t.dialog.get(), &FirmwareUpdateDialog::port_update);
    // the clashing device itself waits in the second row and is not ticked
    if (t.model->rowCount() > 1)
        t.tick(1, false);
    // On a clash, the first row shows the error and nothing is sent. Without a clash, the first
    // row shows Ready... and one port_update goes out. In both cases Next stays disabled with its
    // text unchanged, and the second row is never touched.
    t.next()->click();
    QCOMPARE(t.cell(0, FirmwareUpdateDialog::ProgressColumn), first);
    QCOMPARE(sent.count(), sends ? 1 : 0);
    QVERIFY(!t.next()->isEnabled());
    QCOMPARE(t.next()->text(), QStringLiteral("Next"));
    if (t.model->rowCount() > 1)
        QVERIFY(t.cell(1, FirmwareUpdateDialog::ProgressColumn).isEmpty());
}

// All five devices share a port that does not open. Row 0 is already at release 45, so it is
// skipped. Row 1 (1.0, 30 against 31) is sent, and rows 2 to 4 (44, updatable) are never reached
// because the failure ends the run.
void tst_FirmwareUpdateDialog::failedRowEndsTheRunAndLeavesTheRestUntouched()
{
    DeviceStore store(&m_registry);
    store.addFound(found("/dev/kes-none-1", 1000000, 1, kServo2, 45));
    kes::DeviceInfo *failing =
        store.addFound(found("/dev/kes-none-1", 115200, 2, kServo1, 30, kes::protocolVersion1));
    store.addFound(found("/dev/kes-none-1", 1000000, 3, kServo2, 44));
    store.addFound(found("/dev/kes-none-1", 1000000, 4, kServo2, 44));
    store.addFound(found("/dev/kes-none-1", 1000000, 5, kServo2, 44));
    Table t(store);
    QCOMPARE(t.model->rowCount(), 5);
    QCOMPARE(t.cell(1, FirmwareUpdateDialog::IdColumn), QStringLiteral("2"));
    QSignalSpy changed(t.dialog.get(), &FirmwareUpdateDialog::updateDevice);
    t.next()->click();
    // Ready... appears as soon as the row is sent. The port failure arrives later, on the event
    // loop.
    QCOMPARE(t.cell(1, FirmwareUpdateDialog::ProgressColumn), QStringLiteral("Ready..."));
    QTRY_COMPARE_WITH_TIMEOUT(t.next()->text(), QStringLiteral("Close"), kRunMs);
    QStringList progress = t.progress();
    QCOMPARE(progress.at(0), QStringLiteral("No update available"));
    QCOMPARE(progress.at(1), KesFirmware::failureText(KesFirmware::Failure::PortOpen));
    QCOMPARE(progress.mid(2), (QStringList{"", "", ""}));
    // a protocol 1.0 device comes back at its factory rate, and its record says so
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).value<kes::DeviceInfo *>(), failing);
    // After the failure the record moves to 1000000, the factory rate for kServo1, and the table's
    // baudrate cell is refreshed. The firmware stays at 30.
    QCOMPARE(failing->baudRate, 1000000);
    QCOMPARE(t.cell(1, FirmwareUpdateDialog::BaudrateColumn), QStringLiteral("1000000"));
    QCOMPARE(int(failing->firmwareVersion), 30);
}

// Setting latestFirmware above the scanned 40 and giving an image path makes the dialog treat the
// simulated device as updatable over the pseudo-terminal's port.
void tst_FirmwareUpdateDialog::updatesTheSimulatedDeviceAndItsRecord()
{
    UpdateRig rig("sim-kx20.xml", 1, 2);
    rig.device->setItemValue("Baud Rate (Bus)", 3);
    const QString image = rig.image(kImageSize);
    QVERIFY(rig.open());
    DeviceStore store(&m_registry);
    kes::DeviceInfo *record =
        store.addFound(found(rig.line->portName(), 1000000, 1, kSimServo, 40));
    QVERIFY(record);
    record->latestFirmware = quint8(UpdateRig::newVersion);
    record->firmwarePath = image;
    Table t(store);
    QCOMPARE(t.model->rowCount(), 1);
    kestest::makeFirmwareFast(t.dialog->engine());

    QStringList shown;
    // Records each distinct progress text as it changes, dropping repeats, so the order of states
    // can be checked after the run.
    connect(t.model, &QStandardItemModel::itemChanged, t.dialog.get(), [&](QStandardItem *item) {
        if (item->column() == FirmwareUpdateDialog::ProgressColumn &&
            (shown.isEmpty() || shown.last() != item->text()))
            shown << item->text();
    });
    QSignalSpy changed(t.dialog.get(), &FirmwareUpdateDialog::updateDevice);
    t.next()->click();
    QTRY_COMPARE_WITH_TIMEOUT(t.next()->text(), QStringLiteral("Close"), kRunMs);
    QCOMPARE(t.progress(), QStringList{"Completed"});
    // The run goes from Ready... through 100% to Completed. The record, the updateDevice signal
    // and the simulator's installed version all agree on the new release. Close then accepts the
    // dialog.
    QCOMPARE(shown.first(), QStringLiteral("Ready..."));
    QVERIFY2(shown.contains(QStringLiteral("100%")), qPrintable(shown.join(' ')));
    QVERIFY(shown.indexOf(QStringLiteral("100%")) < shown.indexOf(QStringLiteral("Completed")));
    QCOMPARE(int(record->firmwareVersion), UpdateRig::newVersion);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(rig.sim([](kestest::SimFirmwareDevice &d) { return d.installedVersion(); }),
             UpdateRig::newVersion);
    t.next()->click();
    QCOMPARE(t.dialog->result(), int(QDialog::Accepted));
}

// The store is empty, so no run exists. Closing still asks first: answering No keeps the dialog
// open, and Yes closes it as rejected. Both answers show the same title and question, and Yes asks
// the engine to cancel.
void tst_FirmwareUpdateDialog::closingAsksFirst()
{
    DeviceStore store(&m_registry);
    Table t(store);
    t.dialog->show();
    QMessageBox::StandardButton answer = QMessageBox::No;
    QStringList texts;
    kestest::ModalAnswerer answerer([&](QWidget *modal) {
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            texts << box->windowTitle() + QLatin1Char('/') + box->text();
            box->button(answer)->click();
        }
    });
    t.dialog->reject();
    QVERIFY(t.dialog->isVisible());
    answer = QMessageBox::Yes;
    t.dialog->reject();
    QVERIFY(!t.dialog->isVisible());
    QCOMPARE(t.dialog->result(), int(QDialog::Rejected));
    QCOMPARE(texts, (QStringList{"Kestrix Quillon 2.0/Do you want to cancel the process?",
                                 "Kestrix Quillon 2.0/Do you want to cancel the process?"}));
    QVERIFY(t.dialog->engine()->isCancelRequested());
}

void tst_FirmwareUpdateDialog::deviceFinishingWhileTheUserIsAskedWaitsForTheAnswer_data()
{
    // With yes true the run is given up; with false it goes on.
    QTest::addColumn<bool>("yes");         // the user's answer to "Do you want to cancel…"
    QTest::addColumn<bool>("finishFirst"); // the first device finishes while the user is asked,
                                           // else only after the answer
    QTest::newRow("finished while asked, No: the next device follows the answer") << false << true;
    QTest::newRow("finished while asked, Yes: no next device") << true << true;
    QTest::newRow("finished after Yes: no next device") << true << false;
}

// The first of two devices finishes its update while the user is asked whether to give up, or
// after the user said Yes (past its image, where a cancel no longer stops it). The second
// device waits for the answer: after No it is updated, after Yes never started, where the
// engine would take its request afresh and move it to 57600 before anything stopped it.
void tst_FirmwareUpdateDialog::deviceFinishingWhileTheUserIsAskedWaitsForTheAnswer()
{
    QFETCH(bool, yes);
    QFETCH(bool, finishFirst);
    UpdateRig rig("sim-kx20.xml", 1, 2);
    rig.device->setItemValue("Baud Rate (Bus)", 3);
    const QString image = rig.image(kImageSize);
    QVERIFY(rig.open());
    DeviceStore store(&m_registry);
    kes::DeviceInfo *first = store.addFound(found(rig.line->portName(), 1000000, 1, kSimServo, 40));
    QVERIFY(first);
    first->latestFirmware = quint8(UpdateRig::newVersion);
    first->firmwarePath = image;
    // The second device's port does not open: once it is sent, its row says so at once.
    QVERIFY(store.addFound(found("/dev/kes-none-2", 1000000, 2, kServo2, 44)));
    Table t(store);
    QCOMPARE(t.model->rowCount(), 2);
    KesFirmware *engine = t.dialog->engine();
    kestest::makeFirmwareFast(engine);
    // Past the image the engine waits in the restart pause until the user has answered.
    const auto hold = std::make_shared<kestest::HeldRestartPause>();
    // Without finishFirst the first device is held in the restart pause past its image. It stays
    // there until released just after reject returns, so it cannot finish before the answer.
    if (!finishFirst)
        kestest::holdRestartPause(engine, hold, false, kRunMs);
    SignalLog results(engine);
    QSignalSpy sent(t.dialog.get(), &FirmwareUpdateDialog::port_update);

    int sentWhenAnswered = -1;
    const QDeadlineTimer patience(kRunMs);
    // The message box is left unanswered until the first row shows Completed, or the engine
    // reports it is holding. Once the patience deadline has passed it is answered regardless. The
    // send count at that moment shows whether the second device was started while the user was
    // being asked.
    kestest::ModalAnswerer user([&](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        if (!box)
            return;
        const bool ready = finishFirst ? t.cell(0, FirmwareUpdateDialog::ProgressColumn) ==
                                             QLatin1String("Completed")
                                       : hold->holding.load();
        if (!ready && !patience.hasExpired())
            return;
        sentWhenAnswered = sent.count();
        box->button(yes ? QMessageBox::Yes : QMessageBox::No)->click();
    });
    // Only the first device is sent on Next. reject then asks the question and returns only after
    // the answer, so the hold is released after the user has answered.
    t.next()->click();
    QCOMPARE(sent.count(), 1);
    t.dialog->reject();
    hold->released = true;
    QCOMPARE(sentWhenAnswered, 1);
    QCOMPARE(t.dialog->isVisible(), false);
    QCOMPARE(t.dialog->result(), yes ? int(QDialog::Rejected) : 0);
    // Whatever the answer, the first device completes, because a cancel past its image no longer
    // stops it, and the simulator holds the new release.
    QTRY_COMPARE_WITH_TIMEOUT(results.results().value(0), QStringLiteral("succeed"), kRunMs);
    QCOMPARE(rig.sim([](kestest::SimFirmwareDevice &d) { return d.installedVersion(); }),
             UpdateRig::newVersion);
    if (yes) {
        // The dialog, connected to the engine before the log, has had the result by now.
        QCOMPARE(sent.count(), 1);
        QVERIFY(t.cell(1, FirmwareUpdateDialog::ProgressColumn).isEmpty());
        QVERIFY(engine->isRetired());
    } else {
        // After No, the second device is sent once the first has finished, and it fails at once on
        // its port that does not open. That makes two sends, and the dialog ends on Close.
        QTRY_COMPARE_WITH_TIMEOUT(
            t.progress(),
            (QStringList{QStringLiteral("Completed"),
                         KesFirmware::failureText(KesFirmware::Failure::PortOpen)}),
            kRunMs);
        QCOMPARE(sent.count(), 2);
        QCOMPARE(t.next()->text(), QStringLiteral("Close"));
    }
}

QTEST_MAIN(tst_FirmwareUpdateDialog)
#include "tst_firmwareupdatedialog.moc"
