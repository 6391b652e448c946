/*
 * Runs BackupPort::restore against simulated servos on a pseudo-terminal bus and checks what it
 * reports and what it writes. Each test builds a RestoreRig, adds servos, opens the bus, writes a
 * .ctd file of members, and calls runRestore, which collects the msg lines, whether the worker
 * ended with finish or with stop and its code, and the IDs it found. The bus keeps the protocol
 * 2.0 write requests it saw, and writes() reduces them to "id:address" so a test can check which
 * items went out and in what order. The cases cover skip rules, comparison within the item width,
 * the last line of each failure, refused reads, torque before EEPROM, and the ID, protocol and
 * rate writes at the end.
 */
#include "comm/kescomm.h"
#include "diagnosis/backupport.h"
#include "diagnosis/ctdcipher.h"
#include "restorerig.h"
#include "support/hostilefiles.h"
#include "support/temphome.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

using restoretest::RestoreRig;

namespace {

// The ID that runRestore, ok and error use unless a test names another.
constexpr int servoId = 1;

// What a run told: its lines, and how it ended ("finish" or "stop N").
struct Run
{
    // The first argument of every msg signal, in the order the worker emitted them.
    QStringList lines;
    QString end;
    // The worker's foundIds after the run; every failure row expects it empty, and only the
    // unanswered-ping test expects IDs in it.
    QList<int> found;
};

// Defaults: protocol "2.0", ID 1, 57600 baud, none of the three include flags, and the rig's own
// port. The spies are read as soon as restore returns, so this helper relies on the run having
// emitted all its signals within that call.
Run runRestore(RestoreRig &rig, const QString &file, const QString &version = "2.0",
               int id = servoId, int baudrate = 57600, bool includeId = false,
               bool includeProtocol = false, bool includeBaud = false,
               const QString &port = QString())
{
    BackupPort worker(&rig.registry);
    QSignalSpy msg(&worker, &BackupPort::msg);
    QSignalSpy stop(&worker, &BackupPort::stop);
    QSignalSpy finish(&worker, &BackupPort::finish);
    QSignalSpy start(&worker, &BackupPort::start);
    kes::Options options;
    options.backup.filePath = file;
    options.backup.includeId = includeId;
    options.backup.includeProtocolType = includeProtocol;
    options.backup.includeBaudrate = includeBaud;
    // An empty port means the rig's pseudo-terminal; a test passes another path only to make
    // opening the port fail.
    worker.restore(options, port.isEmpty() ? rig.port() : port, baudrate, version, uchar(id));
    Run run;
    for (const QList<QVariant> &args : msg)
        run.lines << args.at(0).toString();
    // A missing start, or both or neither of finish and stop, becomes a readable end text, so a
    // QCOMPARE against "finish" or "stop N" shows what went wrong.
    if (start.count() != 1 || finish.count() + stop.count() != 1)
        run.end = QStringLiteral("not exactly one start and one end");
    else
        run.end = finish.count() ? QStringLiteral("finish")
                                 : QStringLiteral("stop %1").arg(stop.at(0).at(0).toInt());
    run.found = worker.foundIds();
    return run;
}

// Always starts from the rig's Model Number, so the file matches the model unless a test overrides
// it. insert replaces a key that is already there: members({{"ID", 5}}) gives {"ID": 5, "Model
// Number": 2150}.
QJsonObject members(std::initializer_list<QPair<QString, QJsonValue>> list)
{
    QJsonObject object{{"Model Number", restoretest::modelNumber}};
    for (const auto &m : list)
        object.insert(m.first, m.second);
    return object;
}

QString ok(const QString &item, int id = servoId)
{
    // The ID is zero-padded to three digits: ok("LED", 5) gives "[ID:005] LED .......... OK".
    return QStringLiteral("[ID:%1] %2 .......... OK").arg(id, 3, 10, QLatin1Char('0')).arg(item);
}

QString error(const QString &item, int id = servoId)
{
    // Same layout as ok, ending in ERROR instead.
    return QStringLiteral("[ID:%1] %2 .......... ERROR").arg(id, 3, 10, QLatin1Char('0')).arg(item);
}

// Protocol 2.0 writes the bus saw, as "id:address".
QStringList writes(RestoreRig &rig)
{
    QStringList out;
    // Keeps the first two ':'-separated fields of each recorded request and drops the rest, so
    // only the ID and address are compared.
    for (const QString &w : rig.pty.requests2(0x03))
        out << w.section(':', 0, 1);
    return out;
}

} // namespace

// The restore worker against simulated servos: the lines of a run, which members it writes,
// how each failure ends, and the ID, protocol and rate writes at the end.
class tst_BackupPort : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void changedItemsAreWrittenReadBackAndToldInOrder();
    void memberSkipRules_data();
    void memberSkipRules();
    void memberValuesAreComparedWithinTheItemWidth_data();
    void memberValuesAreComparedWithinTheItemWidth();
    void failuresEndTheRunWithTheirLine_data();
    void failuresEndTheRunWithTheirLine();
    void refusedFirstReadCountsAsDifferentAndTheReadBackDecides_data();
    void refusedFirstReadCountsAsDifferentAndTheReadBackDecides();
    void torqueGoesOffBeforeEepromIsWritten();
    void idProtocolAndRateGoLastToTheNewId();
    void unansweredPingCollectsServosOfTheFileModel();
    void broadcastListensLongerOnSlowLines_data();
    void broadcastListensLongerOnSlowLines();

private:
    // Held for the lifetime of the test object, so every test runs under the same temporary home.
    kestest::TempHome m_home;
};

void tst_BackupPort::initTestCase()
{
    // Done once, before any rig or worker is built.
    KesComm::registerMetaTypes();
    // The simulated servos answer from a thread of their own: on a busy machine a reply can
    // come later than a real servo's, and one missed reply ends a restore.
    BackupPort::setReplyLatencyMs(1000);
}

void tst_BackupPort::changedItemsAreWrittenReadBackAndToldInOrder()
{
    RestoreRig rig;
    rig.add(servoId);
    rig.open();
    // "Temperature Limit" already holds 80: neither written nor told.
    const QString file = rig.file(members({{"Return Delay Time", 10},
                                           {"Homing Offset", -100},
                                           {"Temperature Limit", 80},
                                           {"Max Voltage Limit", 160}}));
    // Default run: protocol 2.0, ID 1, 57600 baud, with no ID, protocol or rate flags.
    const Run run = runRestore(rig, file);
    // The OK lines follow the JSON key order (Homing Offset, Max Voltage Limit, Return Delay
    // Time), not the addresses 20, 32 and 9.
    QCOMPARE(run.lines, QStringList({"Restore Start", ok("Homing Offset"), ok("Max Voltage Limit"),
                                     ok("Return Delay Time"), "Restore Finish"}));
    QCOMPARE(run.end, QStringLiteral("finish"));
    QCOMPARE(rig.value(servoId, "Return Delay Time"), 10u);
    QCOMPARE(qint32(rig.value(servoId, "Homing Offset")), -100);
    QCOMPARE(rig.value(servoId, "Max Voltage Limit"), 160u);
    // torque off first, then each changed member once, in key order
    QCOMPARE(writes(rig), QStringList({"1:64", "1:20", "1:32", "1:9"}));
}

void tst_BackupPort::memberSkipRules_data()
{
    // Each row names one item, the protocol of the run, whether the item is marked as written by
    // the system, and whether the restore should write it. ID, rate and protocol are skipped
    // without their include flags; an unknown name, a read-only item and a RAM item are skipped; a
    // hidden item is written unless it is a system item; under 1.0, address 200 is skipped but 199
    // is written.
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("version");
    QTest::addColumn<bool>("system"); // the model marks the item as written by the system
    QTest::addColumn<bool>("written");
    QTest::newRow("ID") << "ID"
                        << "2.0" << false << false;
    QTest::newRow("bus rate") << "Baud Rate (Bus)"
                              << "2.0" << false << false;
    QTest::newRow("protocol type") << "Protocol Type"
                                   << "2.0" << false << false;
    QTest::newRow("no such item") << "Gear Ratio"
                                  << "2.0" << false << false;
    QTest::newRow("read-only") << "Firmware Version"
                               << "2.0" << false << false;
    QTest::newRow("RAM") << "Goal Position"
                         << "2.0" << false << false;
    QTest::newRow("hidden, written by the system") << "Factory Word"
                                                   << "2.0" << true << false;
    QTest::newRow("hidden only") << "Factory Word"
                                 << "2.0" << false << true;
    QTest::newRow("address 200, protocol 2.0") << "Spare Limit"
                                               << "2.0" << false << true;
    QTest::newRow("address 200, protocol 1.0") << "Spare Limit"
                                               << "1.0" << false << false;
    QTest::newRow("address 199, protocol 1.0") << "Shadow Limit"
                                               << "1.0" << false << true;
}

void tst_BackupPort::memberSkipRules()
{
    QFETCH(QString, item);
    QFETCH(QString, version);
    QFETCH(bool, system);
    QFETCH(bool, written);
    RestoreRig rig;
    kestest::SimDevice *servo = rig.add(servoId);
    // For the 1.0 rows the servo switches protocol and sets its rate code, so it answers at the
    // 57600 baud runRestore uses.
    if (version == "1.0") {
        servo->setProtocol(kestest::SimDevice::Protocol1);
        servo->setItemValue("Baud Rate (Bus)", 34); // 57600 in the protocol 1.0 codes
    }
    // Edits the registry record before the run. An unknown item such as "Gear Ratio" has no
    // record, so nothing is changed for it.
    if (kes::Item *record = rig.model()->itemsByName.value(item))
        record->system = system ? 1 : 0;
    rig.open();
    // 7 differs from every item's initial value in the description, so any item that is written
    // always gives an OK line.
    const QString file = rig.file(members({{item, 7}}));
    // Snapshot of the whole table: for a skipped item, comparing it with the table after the run
    // shows nothing at all changed. The torque-off write of 0 to an item that already holds 0
    // leaves the table as it was.
    const QByteArray before = rig.sim([](kestest::SimBus &bus) { return bus.device(1)->table(); });
    const Run run = runRestore(rig, file, version);
    QCOMPARE(run.end, QStringLiteral("finish"));
    QStringList expected{"Restore Start"};
    if (written)
        expected << ok(item);
    expected << "Restore Finish";
    QCOMPARE(run.lines, expected);
    const QByteArray after = rig.sim([](kestest::SimBus &bus) { return bus.device(1)->table(); });
    if (written)
        QCOMPARE(rig.value(servoId, qPrintable(item)), 7u);
    else
        QCOMPARE(after, before);
}

void tst_BackupPort::memberValuesAreComparedWithinTheItemWidth_data()
{
    // held is what the servo must hold after the run. Return Delay Time starts at 250, so each row
    // is written and read back: -1 in 1 byte is 255, -2 in 2 bytes is 65534. A fraction or a text
    // member counts as 0.
    QTest::addColumn<QString>("item");
    QTest::addColumn<QJsonValue>("member");
    QTest::addColumn<quint32>("held");
    QTest::newRow("a 1-byte item given -1") << "Return Delay Time" << QJsonValue(-1) << 255u;
    QTest::newRow("a 2-byte item given -2") << "Max Voltage Limit" << QJsonValue(-2) << 65534u;
    QTest::newRow("a 4-byte item given -100")
        << "Homing Offset" << QJsonValue(-100) << quint32(-100);
    QTest::newRow("a fraction reads as 0") << "Return Delay Time" << QJsonValue(1.5) << 0u;
    QTest::newRow("text reads as 0") << "Return Delay Time" << QJsonValue("12") << 0u;
}

void tst_BackupPort::memberValuesAreComparedWithinTheItemWidth()
{
    QFETCH(QString, item);
    QFETCH(QJsonValue, member);
    QFETCH(quint32, held);
    RestoreRig rig;
    rig.add(servoId);
    rig.open();
    const Run run = runRestore(rig, rig.file(members({{item, member}})));
    // Every row gives an OK line: the member, cut to the item's width, is compared both before the
    // write and on the read-back.
    QCOMPARE(run.lines, QStringList({"Restore Start", ok(item), "Restore Finish"}));
    QCOMPARE(rig.value(servoId, qPrintable(item)), held);
}

void tst_BackupPort::failuresEndTheRunWithTheirLine_data()
{
    // situation selects the setup in failuresEndTheRunWithTheirLine; only "nobody 1.0" ends with
    // stop 1, and every other row ends with stop 0.
    QTest::addColumn<QString>("situation");
    QTest::addColumn<QStringList>("tail"); // the last lines of the run
    QTest::addColumn<QString>("end");
    // An item failure ends with two lines: the item's ERROR line, then its Restore Fail line.
    const QStringList itemFails{error("Return Delay Time"),
                                "Error : Return Delay Time Restore Fail"};
    QTest::newRow("no file chosen")
        << "no file" << QStringList("Error : File Open Failed") << "stop 0";
    QTest::newRow("missing file") << "missing file" << QStringList("Error : File Open Failed")
                                  << "stop 0";
    // a FIFO would hold the restore for good
    QTest::newRow("a FIFO") << "fifo" << QStringList("Error : File Open Failed") << "stop 0";
    QTest::newRow("another header")
        << "bad header" << QStringList("Error : Not Valid File") << "stop 0";
    QTest::newRow("a damaged body")
        << "damaged body" << QStringList("Error : Not Valid File") << "stop 0";
    QTest::newRow("no object inside")
        << "json array" << QStringList("Error : Not Valid File") << "stop 0";
    QTest::newRow("port cannot open")
        << "bad port" << QStringList("Error : Port Open Failed") << "stop 0";
    QTest::newRow("nobody at the ID, 1.0")
        << "nobody 1.0" << QStringList("Error : Device Not Found") << "stop 1";
    QTest::newRow("another model")
        << "other model" << QStringList("Error : Model Number is not same.") << "stop 0";
    // With the registry emptied, the run fails at torque off rather than with a model error.
    QTest::newRow("model without a description")
        << "unknown model" << QStringList("Error : Torque Off Failed") << "stop 0";
    QTest::newRow("torque-off unanswered")
        << "torque silent" << QStringList("Error : Torque Off Failed") << "stop 0";
    QTest::newRow("value kept in range") << "clamped" << itemFails << "stop 0";
    QTest::newRow("error byte on every status") << "error byte" << itemFails << "stop 0";
    QTest::newRow("write unanswered") << "write silent" << itemFails << "stop 0";
    QTest::newRow("ID write unanswered")
        << "ID silent" << QStringList("Error : ID Change Failed") << "stop 0";
    QTest::newRow("protocol write unanswered")
        << "protocol silent" << QStringList("Error : Protocol Type Change Failed") << "stop 0";
    QTest::newRow("rate write unanswered")
        << "rate silent" << QStringList("Error : Baud Rate Change Failed") << "stop 0";
}

void tst_BackupPort::failuresEndTheRunWithTheirLine()
{
    QFETCH(QString, situation);
    QFETCH(QStringList, tail);
    QFETCH(QString, end);
    RestoreRig rig;
    // "other model" puts a 2160 servo on the bus, while the file names 2150.
    kestest::SimDevice *servo = rig.add(servoId, situation == "other model" ? 2160 : 2150);
    // Each situation sets at most one setting on this guard before it is installed on the servo.
    kestest::SimWriteGuard guard;
    if (situation == "clamped")
        guard.clampAbove.insert("Return Delay Time", 5);
    if (situation == "write silent")
        guard.unanswered = "Return Delay Time";
    if (situation == "torque silent")
        guard.unanswered = "Torque Enable";
    if (situation == "ID silent")
        guard.unanswered = "ID";
    if (situation == "protocol silent")
        guard.unanswered = "Protocol Type";
    if (situation == "rate silent")
        guard.unanswered = "Baud Rate (Bus)";
    kestest::installWriteGuard(*servo, guard);
    if (situation == "error byte")
        servo->faults().forcedError = 0x80;
    // The servo at ID 1 speaks 1.0, and the run asks for ID 9 under 1.0, where nobody answers.
    if (situation == "nobody 1.0") {
        servo->setProtocol(kestest::SimDevice::Protocol1);
        servo->setItemValue("Baud Rate (Bus)", 34);
    }
    if (situation == "unknown model")
        rig.registry.clear();
    rig.open();

    // Without the include flags only Return Delay Time (250 to 10) is written; the ID, protocol
    // and rate members matter only in the "silent" setting rows.
    QString file = rig.file(members(
        {{"Return Delay Time", 10}, {"ID", 1}, {"Protocol Type", 2}, {"Baud Rate (Bus)", 1}}));
    if (situation == "no file")
        file.clear();
    if (situation == "missing file")
        file = rig.dir.filePath("gone.ctd");
    if (situation == "fifo") {
        file = rig.dir.filePath("fifo.ctd");
        QVERIFY(kestest::makeHostile(file, kestest::Hostile::Fifo, 0));
    }
    if (situation == "bad header") {
        QFile f(file);
        f.open(QIODevice::ReadOnly);
        // Replaces the 9-byte header with one of another version and keeps the cipher text after
        // it.
        file = rig.bytes("CTDVER002" + f.readAll().mid(9), "other.ctd");
    }
    if (situation == "damaged body") {
        QFile f(file);
        f.open(QIODevice::ReadOnly);
        QByteArray bytes = f.readAll();
        // Flips bits in a byte near the end of the cipher body, so the file no longer decodes.
        bytes[bytes.size() - 3] = char(bytes[bytes.size() - 3] ^ 0x21);
        file = rig.bytes(bytes, "damaged.ctd");
    }
    if (situation == "json array") {
        CtdCipher cipher(kes::ctdFileKey());
        // A valid header and cipher text whose JSON is an array, not an object.
        file = rig.bytes(kes::ctdHeader + cipher.encrypt(QJsonDocument(QJsonArray{1, 2}).toJson()),
                         "array.ctd");
    }
    // The include flags are set only for the ID, protocol and rate rows, so each reaches the
    // setting write its guard leaves unanswered.
    const bool withSettings =
        situation.endsWith("silent") && situation != "write silent" && situation != "torque silent";
    // "bad port" passes a path in the temporary directory where no port exists.
    const Run run =
        runRestore(rig, file, situation == "nobody 1.0" ? "1.0" : "2.0",
                   situation == "nobody 1.0" ? 9 : servoId, 57600, withSettings, withSettings,
                   withSettings, situation == "bad port" ? rig.dir.filePath("no-port") : QString());
    QCOMPARE(run.lines.first(), QStringLiteral("Restore Start"));
    // Compares only the last tail.size() lines; the lines before them differ from row to row.
    QCOMPARE(run.lines.mid(run.lines.size() - tail.size()), tail);
    QVERIFY(!run.lines.contains("Restore Finish"));
    QCOMPARE(run.end, end);
    // A failed run reports no IDs found, including the "nobody 1.0" run.
    QVERIFY(run.found.isEmpty());
}

// The device refuses EEPROM writes while its torque is on, as real servos do.
// The device refuses to read the item back: its value is unknown, so the item is not taken as
// already restored, even when the file's value is what an empty buffer would hold.
void tst_BackupPort::refusedFirstReadCountsAsDifferentAndTheReadBackDecides_data()
{
    // Each row sets how many reads of the item the servo refuses; -1 refuses them all.
    QTest::addColumn<int>("refusals"); // reads of the item the servo refuses, -1: all
    QTest::addColumn<bool>("restored");
    QTest::newRow("only the first read refused") << 1 << true;
    QTest::newRow("the read-back refused too") << -1 << false;
}

// A refused read says nothing of the value the servo holds, not even that it is the file's:
// the item is written, even where the file's value happens to be what the caller's buffer
// held, and the read-back tells whether it took.
void tst_BackupPort::refusedFirstReadCountsAsDifferentAndTheReadBackDecides()
{
    QFETCH(int, refusals);
    QFETCH(bool, restored);
    RestoreRig rig;
    kestest::SimDevice *servo = rig.add(servoId);
    // The servo holds 250 and the file asks for 0.
    servo->setItemValue("Return Delay Time", 250);
    const kes::Item *item = rig.model()->itemsByName.value("Return Delay Time");
    QVERIFY(item);
    // The servo refuses reads at this item's address only.
    servo->faults().refusedReadAddress = item->address;
    servo->faults().refusedReadCount = refusals;
    rig.open();
    const Run run = runRestore(rig, rig.file(members({{"Return Delay Time", 0}})));
    // The item is written in both rows, even though the first read gave no value.
    QVERIFY(writes(rig).contains(QStringLiteral("%1:%2").arg(servoId).arg(item->address)));
    // The servo holds 0 in both rows: with every read refused, the write took but the read-back
    // cannot confirm it, so the run ends with the item's ERROR.
    QCOMPARE(rig.value(servoId, "Return Delay Time"), 0u);
    if (restored) {
        QCOMPARE(run.lines,
                 QStringList({"Restore Start", ok("Return Delay Time"), "Restore Finish"}));
        QCOMPARE(run.end, QStringLiteral("finish"));
    } else {
        QCOMPARE(
            run.lines.mid(run.lines.size() - 2),
            QStringList({error("Return Delay Time"), "Error : Return Delay Time Restore Fail"}));
        QCOMPARE(run.end, QStringLiteral("stop 0"));
    }
}

void tst_BackupPort::torqueGoesOffBeforeEepromIsWritten()
{
    RestoreRig rig;
    kestest::SimDevice *servo = rig.add(servoId);
    // Torque starts on; the run turns it off and the EEPROM write then takes.
    servo->setItemValue("Torque Enable", 1);
    rig.open();
    const Run run = runRestore(rig, rig.file(members({{"Return Delay Time", 10}})));
    QCOMPARE(run.end, QStringLiteral("finish"));
    QCOMPARE(rig.value(servoId, "Torque Enable"), 0u);
    QCOMPARE(rig.value(servoId, "Return Delay Time"), 10u);

    // A device whose torque stays on refuses the value: the read-back tells.
    RestoreRig stuck;
    kestest::SimDevice *other = stuck.add(servoId);
    other->setItemValue("Torque Enable", 1);
    kestest::SimWriteGuard guard;
    // Writes to Torque Enable are ignored, so torque stays 1 and the servo refuses the EEPROM
    // write.
    guard.ignored = "Torque Enable";
    kestest::installWriteGuard(*other, guard);
    stuck.open();
    const Run refused = runRestore(stuck, stuck.file(members({{"Return Delay Time", 10}})));
    QCOMPARE(refused.lines.mid(1),
             QStringList({error("Return Delay Time"), "Error : Return Delay Time Restore Fail"}));
    QCOMPARE(refused.end, QStringLiteral("stop 0"));
    // The item keeps its initial 250.
    QCOMPARE(stuck.value(servoId, "Return Delay Time"), 250u);
}

// Each of the three takes effect right after its reply, so the order matters: the protocol
// and rate writes address the new ID, and the rate write speaks the new protocol.
void tst_BackupPort::idProtocolAndRateGoLastToTheNewId()
{
    RestoreRig rig;
    rig.add(servoId);
    rig.open();
    const QString file = rig.file(members(
        {{"ID", 5}, {"Protocol Type", 1}, {"Baud Rate (Bus)", 16}, {"Return Delay Time", 10}}));
    // All three include flags are set, and the file carries all three members.
    const Run run = runRestore(rig, file, "2.0", servoId, 57600, true, true, true);
    QCOMPARE(run.lines, QStringList({"Restore Start", ok("Return Delay Time"), "Restore Finish"}));
    QCOMPARE(run.end, QStringLiteral("finish"));
    // Torque off and Return Delay Time go to ID 1, then ID (address 7) to ID 1, then Protocol Type
    // (13) to the new ID 5. The rate write goes out in protocol 1.0, so it is missing from this
    // list of protocol 2.0 writes.
    QCOMPARE(writes(rig), QStringList({"1:64", "1:9", "1:7", "5:13"}));
    // the rate write went out as a protocol 1.0 packet to ID 5, address 8, value 16
    const QByteArray last = rig.sim([](kestest::SimBus &bus) { return bus.requests().last(); });
    QCOMPARE(last.toHex(' '), QByteArray("ff ff 05 04 03 08 10 db"));
    const QString state = rig.sim([](kestest::SimBus &bus) {
        const kestest::SimDevice *d = bus.devices().first();
        return QStringLiteral("id %1, protocol %2, rate code %3")
            .arg(d->id())
            .arg(int(d->protocol()))
            .arg(d->itemValue("Baud Rate (Bus)"));
    });
    QCOMPARE(state, QStringLiteral("id 5, protocol 1, rate code 16"));

    // A set flag without its member skips the step without a line.
    RestoreRig without;
    without.add(servoId);
    without.open();
    const Run plain = runRestore(without, without.file(members({{"Return Delay Time", 10}})), "2.0",
                                 servoId, 57600, true, true, true);
    QCOMPARE(plain.end, QStringLiteral("finish"));
    QCOMPARE(writes(without), QStringList({"1:64", "1:9"}));
}

void tst_BackupPort::unansweredPingCollectsServosOfTheFileModel()
{
    RestoreRig rig;
    rig.add(3);
    rig.add(4);
    rig.add(6, 2160); // another model answers too, but is not offered
    rig.open();
    // The run asks for ID 9, where nobody answers, so the worker then looks for servos on the bus.
    const Run run = runRestore(rig, rig.file(members({{"Return Delay Time", 10}})), "2.0", 9);
    QCOMPARE(run.lines, QStringList({"Restore Start", "Error : Device Not Found"}));
    QCOMPARE(run.end, QStringLiteral("stop 1"));
    // Servos 3 and 4 are listed; 6 answers but is a 2160 and is left out.
    QCOMPARE(run.found, QList<int>({3, 4}));
}

void tst_BackupPort::broadcastListensLongerOnSlowLines_data()
{
    // 9600 baud gives 5000 ms; 57600 and 4.5 Mbps both give 3000, so the faster rates share the
    // same floor.
    QTest::addColumn<int>("baudrate");
    QTest::addColumn<int>("ms");
    QTest::newRow("9600") << 9600 << 5000;
    QTest::newRow("57600") << 57600 << 3000;
    QTest::newRow("4.5 Mbps") << 4500000 << 3000;
}

void tst_BackupPort::broadcastListensLongerOnSlowLines()
{
    QFETCH(int, baudrate);
    QFETCH(int, ms);
    QCOMPARE(BackupPort::broadcastTimeoutMs(baudrate), ms);
}

QTEST_GUILESS_MAIN(tst_BackupPort)
#include "tst_backupport.moc"
