/*
 * Tests the kes::Options settings record and its sub-records. It checks their default values, and
 * that a populated fixture differs from the defaults in every top-level member under operator==.
 * It also checks that copies are independent except for dump items held by shared pointer, that
 * the record types resolve by their plain names, and that they come back unchanged from a queued
 * round trip through a worker thread. populatedOptions builds the fixture used by the comparison,
 * copy and thread cases. initTestCase registers the meta types before any case runs a name lookup
 * or a queued connection.
 */
#include "devmodel/constants.h"
#include "devmodel/metatypes.h"
#include "devmodel/options.h"
#include "support/testthread.h"

#include <QSignalSpy>
#include <QTest>
#include <QThread>

namespace {

// A record in which every member differs from its initial value, so a copy or a queued
// delivery that drops a member shows up as a difference.
kes::Options populatedOptions()
{
    // Starts from the defaults so that only the assignments below change values; each one must
    // move its member away from its default, or the member-by-member comparison test fails.
    kes::Options o;
    o.scan.protocols = QVector<kes::Protocol>{kes::Protocol::Modbus};
    o.scan.ports = QStringList{"/dev/ttyUSB0", "/dev/ttyUSB1"};
    o.scan.baudrates = {57600, 1000000};
    o.scan.idStart = 3;
    o.scan.idEnd = 17;
    o.scan.bridges = {{"192.168.0.9", 4001}};
    o.scan.port = {7, 2, 2, 1};
    o.control.dec = false;
    o.control.voltage = false;
    o.control.hiddenItems = QStringList{"LED"};
    o.control.tableItems = QStringList{"ID", "LED"};
    o.control.ccw = 45;
    o.control.cw = -30;
    o.graph.items = {{QColor("#112233"), "Present Load", 1, 0.5, -3}};
    o.graph.interval = 33;
    // The chained assignment sets all three graph flags to true in one statement.
    o.graph.withAging = o.graph.speedMode = o.graph.printMode = true;
    o.graph.markerWidth = 1.5;
    o.graph.markerColor = QColor("#868482");
    o.graph.markerValue = 2.5;
    o.graph.itemNames = QStringList{"Goal PWM"};
    o.multiGraph.items = {{QColor("#445566"), 4, "Goal Current", 1}};
    o.multiGraph.interval = 12;
    o.multiGraph.withMultiAging = o.multiGraph.fast = true;
    // Aggregate initialisation fills members in declaration order, so reordering the fields of
    // these records would silently move these numbers to other members.
    o.aging = {1, 25, 3, {{10, 20, 30}}};
    o.multiAging = {2, 30, 4, 2, {1, 2}, {{5, 6, {7, 8}}}, true, 9};
    o.motionAging.motions = {{{100, 200}, {10, 20}, {1, 2}, 300}};
    o.motionAging.inPositionInterval = 11;
    o.motionAging.repeat = 2;
    o.motionAging.degreesOfFreedom = 2;
    o.motionAging.ids = {1, 2};
    o.motionAging.goalPositionAddress = 30;
    o.motionAging.profileVelocityAddress = 31;
    o.motionAging.profileAccelerationAddress = 32;
    o.motionAging.movingAddress = 33;
    o.packet = {{{"title", "FF FF"}}, true, true};
    o.packetMonitor.items = {{QColor("#010203"), 5, "LED", 1, "KX-20", 2100}};
    o.news = {"2024-03-29", "17"};
    o.shortcut.shortcuts = {{"Write", "Goal Position", 512, "Ctrl+1"}};
    o.shortcut.itemNames = QStringList{"Torque Enable"};
    o.trigger = {true, true, "Goal Position", 5, 1, "Present Load", 6, 2, {"LED"}};
    o.logging = {true, 250, true};
    o.group.groups.insert(2100, {{1, 4}, {7, 9}});
    o.backup = {true, true, true, "/tmp/a.ctd", true};
    o.dump.dumpTime = 1;
    o.dump.stepTime = 2;
    o.dump.intervalTime = 3;
    // dump.goal is a shared pointer; this changes the item it points to, not the pointer, and the
    // dump test shows that copies share that item.
    o.dump.goal->checked = true;
    o.gamepad.pollingRate = 20;
    o.language = "ko";
    o.develop = {50, 60, 70};
    o.appVersion = "2.1.5.7";
    o.appBuildDate = "Mar 29 2024, 09:28:12";
    o.recoveryPort = "/dev/ttyACM0";
    o.graphSummary = true;
    return o;
}

// Lives in a worker thread and sends back whatever reaches it, so a record crosses the
// thread boundary twice through the meta-type system.
class Echo : public QObject
{
    Q_OBJECT
public slots:
    // Each slot re-emits what it received; the queued connection back to the test thread copies
    // the value through the meta-type system a second time.
    void options(const kes::Options &o) { emit optionsBack(o); }
    void scan(const kes::ScanOption &o) { emit scanBack(o); }
    void multiAging(const kes::MultiAgingOption &o) { emit multiAgingBack(o); }
    void motionAging(const kes::MotionAgingOption &o) { emit motionAgingBack(o); }
signals:
    void optionsBack(const kes::Options &o);
    void scanBack(const kes::ScanOption &o);
    void multiAgingBack(const kes::MultiAgingOption &o);
    void motionAgingBack(const kes::MotionAgingOption &o);
};

// Holds signals only; one instance emits into Echo and a second one receives Echo's replies,
// because the replies are connected signal to signal.
class Sender : public QObject
{
    Q_OBJECT
signals:
    void options(const kes::Options &o);
    void scan(const kes::ScanOption &o);
    void multiAging(const kes::MultiAgingOption &o);
    void motionAging(const kes::MotionAgingOption &o);
};

} // namespace

class tst_Options : public QObject
{
    Q_OBJECT
private slots:
    // Runs before every other case, because the name lookups and the queued connections below need
    // the record types known to the meta-type system.
    void initTestCase() { kes::registerMetaTypes(); }
    void defaultRecordHasInitialValues();
    void populatedRecordDiffersInEveryMember();
    void copyIsIndependentOfOriginal();
    void dumpItemsAreCreatedOnceAndSharedByCopies();
    void recordsAreRegisteredUnderTheirQueuedNames_data();
    void recordsAreRegisteredUnderTheirQueuedNames();
    void recordsCrossThreadsUnchanged();
};

void tst_Options::defaultRecordHasInitialValues()
{
    const kes::Options o;
    QCOMPARE(int(o.scan.idStart), 0);
    QCOMPARE(int(o.scan.idEnd), 252);
    QCOMPARE(o.scan.port.dataBits, 8);
    QCOMPARE(o.scan.port.parity, 0);
    QCOMPARE(o.scan.port.stopBits, 1);
    QCOMPARE(o.scan.port.flowControl, 0);
    const kes::ControlOption &c = o.control;
    // Loops over a braced list of bool copies, so every display flag must default to true; a false
    // one fails without saying which flag it was.
    for (bool flag : {c.dec, c.hex, c.real, c.torque, c.led, c.position, c.velocity, c.current,
                      c.load, c.temperature, c.voltage})
        QVERIFY(flag);
    QCOMPARE(c.ccw, 90);
    QCOMPARE(c.cw, -90);
    QCOMPARE(o.graph.interval, 10);
    // The marker colour starts as a default QColor, which isValid reports as invalid.
    QVERIFY(!o.graph.markerColor.isValid());
    QCOMPARE(o.multiGraph.interval, 10);
    QCOMPARE(o.aging.interval, 20);
    QCOMPARE(o.multiAging.idCount, 1);
    QCOMPARE(o.motionAging.inPositionInterval, 10);
    QCOMPARE(o.motionAging.degreesOfFreedom, 6);
    QCOMPARE(o.motionAging.goalPositionAddress, 116);
    QCOMPARE(o.motionAging.profileVelocityAddress, 112);
    QCOMPARE(o.motionAging.profileAccelerationAddress, 108);
    QCOMPARE(o.motionAging.movingAddress, 123);
    QCOMPARE(o.logging.graphInterval, 1000);
    QCOMPARE(o.dump.dumpTime, 1000);
    QCOMPARE(o.dump.stepTime, 10);
    QCOMPARE(o.dump.intervalTime, 40);
    QCOMPARE(o.gamepad.pollingRate, 50);
    QCOMPARE(o.develop.readInterval, 100);
    QCOMPARE(o.develop.writeInterval, 100);
    QCOMPARE(o.develop.networkDelay, 0);
    QVERIFY(!o.graphSummary && !o.backup.restoreAfterUpdate && !o.logging.graphUse);
    // Every list starts empty.
    QVERIFY(o.scan.protocols.isEmpty() && o.scan.ports.isEmpty() && o.scan.baudrates.isEmpty());
    QVERIFY(o.scan.bridges.isEmpty() && c.hiddenItems.isEmpty() && c.tableItems.isEmpty());
    QVERIFY(o.graph.items.isEmpty() && o.graph.itemNames.isEmpty());
    QVERIFY(o.packet.presets.isEmpty() && o.packetMonitor.items.isEmpty());
    QVERIFY(o.shortcut.shortcuts.isEmpty() && o.shortcut.itemNames.isEmpty());
    QVERIFY(o.trigger.itemNames.isEmpty() && o.group.groups.isEmpty());
    QVERIFY(o.language.isEmpty() && o.appVersion.isEmpty() && o.news.date.isEmpty());
    // ShortcutItem is checked on its own, because the record's shortcut list starts empty and
    // offers no element to inspect.
    const kes::ShortcutItem shortcut;
    QVERIFY(shortcut.command.isEmpty() && shortcut.item.isEmpty() && shortcut.key.isEmpty());
    QCOMPARE(shortcut.value, 0);
}

// Guards the fixture the other cases rely on, and with it the comparison operators: each
// member changed alone must make the records differ.
void tst_Options::populatedRecordDiffersInEveryMember()
{
    const kes::Options d;
    const kes::Options p = populatedOptions();
    // Takes a pointer to member, copies the defaults, overwrites just that member from the fixture
    // and reports whether operator== notices. For example, &Options::language puts "ko" onto a
    // record whose language is empty. The case fails if operator== skips a member or if the
    // fixture leaves one at its default.
    auto differsOnlyIn = [&](auto member) {
        kes::Options o = d;
        o.*member = p.*member;
        return !(o == d);
    };
    QVERIFY(differsOnlyIn(&kes::Options::scan));
    QVERIFY(differsOnlyIn(&kes::Options::control));
    QVERIFY(differsOnlyIn(&kes::Options::graph));
    QVERIFY(differsOnlyIn(&kes::Options::multiGraph));
    QVERIFY(differsOnlyIn(&kes::Options::aging));
    QVERIFY(differsOnlyIn(&kes::Options::multiAging));
    QVERIFY(differsOnlyIn(&kes::Options::motionAging));
    QVERIFY(differsOnlyIn(&kes::Options::packet));
    QVERIFY(differsOnlyIn(&kes::Options::packetMonitor));
    QVERIFY(differsOnlyIn(&kes::Options::news));
    QVERIFY(differsOnlyIn(&kes::Options::shortcut));
    QVERIFY(differsOnlyIn(&kes::Options::trigger));
    QVERIFY(differsOnlyIn(&kes::Options::logging));
    QVERIFY(differsOnlyIn(&kes::Options::group));
    QVERIFY(differsOnlyIn(&kes::Options::backup));
    QVERIFY(differsOnlyIn(&kes::Options::dump));
    QVERIFY(differsOnlyIn(&kes::Options::gamepad));
    QVERIFY(differsOnlyIn(&kes::Options::language));
    QVERIFY(differsOnlyIn(&kes::Options::develop));
    QVERIFY(differsOnlyIn(&kes::Options::appVersion));
    QVERIFY(differsOnlyIn(&kes::Options::appBuildDate));
    QVERIFY(differsOnlyIn(&kes::Options::recoveryPort));
    QVERIFY(differsOnlyIn(&kes::Options::graphSummary));
}

void tst_Options::copyIsIndependentOfOriginal()
{
    const kes::Options original = populatedOptions();
    // The copy must compare equal first, so that the later mismatches come only from the writes to
    // the copy.
    kes::Options copy = original;
    QVERIFY(copy == original);
    copy.scan.ports.append("/dev/ttyS9");
    copy.graph.items[0].name = "Goal PWM";
    // These writes reach into nested containers (a map entry's vector element, a list element's
    // vector), and every one must leave the original as it was.
    copy.group.groups[2100][0].last = 99;
    copy.multiAging.items[0].values[0] = -1;
    QCOMPARE(original.scan.ports.size(), 2);
    QCOMPARE(original.graph.items[0].name, QString("Present Load"));
    // The first range under key 2100 was {1, 4} in the fixture, so its last value stays 4 even
    // though the copy now holds 99.
    QCOMPARE(original.group.groups[2100][0].last, 4);
    // 7 is the first value of the fixture's multi-aging item {5, 6, {7, 8}}.
    QCOMPARE(original.multiAging.items[0].values[0], 7);
}

void tst_Options::dumpItemsAreCreatedOnceAndSharedByCopies()
{
    kes::Options original;
    const kes::DumpOption &dump = original.dump;
    // Lists the five named item pointers in a fixed order; dump.items must hold the same pointers
    // in that order.
    const QVector<QSharedPointer<kes::DumpItem>> kinds = {dump.pwm, dump.current, dump.velocity,
                                                          dump.position, dump.goal};
    QCOMPARE(dump.items, kinds);
    for (int i = 0; i < kinds.size(); ++i) {
        // The item at index i must take its name from dumpItemNames and its colour from
        // curveColors at index i, and store i as its order.
        QCOMPARE(kinds.at(i)->name, kes::dumpItemNames.at(i));
        QCOMPARE(kinds.at(i)->order, i);
        QCOMPARE(kinds.at(i)->color, QColor(kes::curveColors.at(i)));
        QCOMPARE(kinds.at(i)->yAxis, 0);
        QVERIFY(!kinds.at(i)->checked);
    }
    // Watches the goal item without keeping it alive, so the check after the scope shows who still
    // owns it.
    QWeakPointer<kes::DumpItem> goal;
    {
        kes::Options copy = original;
        // Copying the record copies the pointer, not the item, so this flag change shows up
        // through the original.
        copy.dump.goal->checked = true; // the same item the original holds
        QVERIFY(original.dump.goal->checked);
        QVERIFY(copy == original);
        // Taken from the copy, which is destroyed at the end of this block.
        goal = copy.dump.goal;
    }
    QVERIFY(!goal.isNull()); // the copy went, the original still holds the item
    // A fresh record's dump must not equal the original's; at the least, its goal item is
    // unchecked while the shared one was set checked above.
    QVERIFY(!(kes::Options().dump == original.dump)); // a fresh record has items of its own
}

void tst_Options::recordsAreRegisteredUnderTheirQueuedNames_data()
{
    // Each row pairs a record's plain class name with the type id the compiler assigns to it.
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<int>("typeId");
    QTest::newRow("Options") << QByteArray("Options") << qMetaTypeId<kes::Options>();
    QTest::newRow("ScanOption") << QByteArray("ScanOption") << qMetaTypeId<kes::ScanOption>();
    QTest::newRow("MultiAgingOption")
        << QByteArray("MultiAgingOption") << qMetaTypeId<kes::MultiAgingOption>();
    QTest::newRow("MotionAgingOption")
        << QByteArray("MotionAgingOption") << qMetaTypeId<kes::MotionAgingOption>();
}

void tst_Options::recordsAreRegisteredUnderTheirQueuedNames()
{
    QFETCH(QByteArray, name);
    QFETCH(int, typeId);
    // QMetaType::type returns the id registered under exactly this name, or 0 (unknown type) if
    // there is none, so equality proves that each record resolves by its unqualified name.
    QCOMPARE(QMetaType::type(name.constData()), typeId);
}

void tst_Options::recordsCrossThreadsUnchanged()
{
    Echo echo;
    kestest::TestThread thread;
    // Moved before the thread starts, so the queued calls to echo run in the worker thread rather
    // than here.
    echo.moveToThread(&thread);
    thread.start();
    Sender sender;
    Sender back; // lives here, so the spies are filled in this thread
    connect(&echo, &Echo::optionsBack, &back, &Sender::options, Qt::QueuedConnection);
    connect(&echo, &Echo::scanBack, &back, &Sender::scan, Qt::QueuedConnection);
    connect(&echo, &Echo::multiAgingBack, &back, &Sender::multiAging, Qt::QueuedConnection);
    connect(&echo, &Echo::motionAgingBack, &back, &Sender::motionAging, Qt::QueuedConnection);
    connect(&sender, &Sender::options, &echo, &Echo::options, Qt::QueuedConnection);
    connect(&sender, &Sender::scan, &echo, &Echo::scan, Qt::QueuedConnection);
    connect(&sender, &Sender::multiAging, &echo, &Echo::multiAging, Qt::QueuedConnection);
    connect(&sender, &Sender::motionAging, &echo, &Echo::motionAging, Qt::QueuedConnection);
    // Spies on the reply object; each one stores the arguments of every arrival as QVariants,
    // which value<T>() reads back below.
    QSignalSpy options(&back, &Sender::options);
    QSignalSpy scan(&back, &Sender::scan);
    QSignalSpy multiAging(&back, &Sender::multiAging);
    QSignalSpy motionAging(&back, &Sender::motionAging);

    const kes::Options sent = populatedOptions();
    emit sender.options(sent);
    emit sender.scan(sent.scan);
    emit sender.multiAging(sent.multiAging);
    emit sender.motionAging(sent.motionAging);
    // Waits for the signal emitted last and relies on queued events keeping their posting order,
    // so the other three have already arrived and are counted without waiting.
    QTRY_COMPARE(motionAging.count(), 1);
    QCOMPARE(options.count(), 1);
    QCOMPARE(scan.count(), 1);
    QCOMPARE(multiAging.count(), 1);
    // Compares with the record's operator==, so a member lost in either of the two copies across
    // threads fails here; the fixture makes every member differ from its default.
    QVERIFY(options.at(0).at(0).value<kes::Options>() == sent);
    QVERIFY(scan.at(0).at(0).value<kes::ScanOption>() == sent.scan);
    QVERIFY(multiAging.at(0).at(0).value<kes::MultiAgingOption>() == sent.multiAging);
    QVERIFY(motionAging.at(0).at(0).value<kes::MotionAgingOption>() == sent.motionAging);

    // Stops the worker before the locals are destroyed; thread is destroyed before echo, and
    // destroying a running QThread aborts. wait(5000) returns false if the thread has not finished
    // within five seconds.
    thread.quit();
    QVERIFY(thread.wait(5000));
}

// QTEST_GUILESS_MAIN provides a QCoreApplication, whose event loop QTRY_COMPARE spins to deliver
// the queued replies; the moc include is needed because these Q_OBJECT classes live in the .cpp.
QTEST_GUILESS_MAIN(tst_Options)
#include "tst_options.moc"
