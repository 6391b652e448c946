// The device panel: which results it takes (one per 100 ms, the shown device's, no refused
// requests), what it reports, the device state it derives and announces, and the writes that
// editor values, quick controls, modes and the joypad become.
#include "control/controlwidget.h"
#include "control/panelrules.h"
#include "control/tablewidget.h"
#include "devmodel/devicestore.h"
#include "tablerig.h"

#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

using kestest::item;
using kestest::TableDevice;

namespace {

QString panelItems()
{
    return item(0, 2, "Model Number", {}, 1, 1, 0) + item(11, 1, "Operating Mode") +
           item(20, 1, "Baud Rate (Bus)") + item(64, 1, "Torque Enable", {}, 2) +
           item(65, 1, "LED", {}, 2) + item(66, 1, "LED Red", {}, 2) +
           item(67, 1, "LED Green", {}, 2) + item(68, 1, "LED Blue", {}, 2) +
           item(70, 2, "Goal Velocity", "Min=\"-200\" Max=\"200\"", 2) +
           item(72, 2, "Moving Speed", "Direction=\"1024\" Max=\"2047\"", 2) +
           item(80, 2, "Gauge", {}, 2) + item(90, 2, "Indirect Address 1", {}, 2) +
           item(92, 2, "Indirect Address 2", {}, 2) + item(94, 1, "Indirect Data 1", {}, 2) +
           item(95, 1, "Indirect Data 2", {}, 2) + item(205, 1, "High Item", {}, 2);
}

// Set holds comma-separated addrN=value writes, and Condition holds addrN==value terms. "Anything"
// sets address 250, which no item has, and it only matches when address 11 holds 9.
const QString panelModes =
    "<Mode Name=\"Velocity\" Set=\"addr11=1\" Condition=\"addr11==1\"/>"
    "<Mode Name=\"Position\" Set=\"addr11=3,addr64=0\" Condition=\"addr11==3\"/>"
    "<Mode Name=\"Anything\" Set=\"addr250=1\" Condition=\"addr11==9\"/>";

// A panel showing one device of a model, with a clock the test steps.
struct Panel
{
    // control and groups are declared before panel, so they are built first, and the panel
    // receives live addresses.
    kes::ControlOption control;
    kes::GroupOption groups;
    ControlWidget panel{nullptr, &control, &groups, 100};
    kes::ModelInfo model;
    std::unique_ptr<TableDevice> d;
    // The fake clock starts at 10000 ms. refresh() and the tests move it forward by changing this
    // field.
    qint64 now = 10000;

    explicit Panel(const QString &protocol = QStringLiteral("2.0"),
                   const QString &items = panelItems(), const QString &modes = panelModes)
        : model(kestest::modelFrom(items, QString(), modes))
    {
        // The lambda captures this, so a Panel must stay at its address while the widget can still
        // ask for the time.
        panel.setClock([this] { return now; });
        d = std::make_unique<TableDevice>(&model, protocol);
        // The widget receives the model and the record that TableDevice filled, including its
        // table model.
        panel.setDevice(&model, &d->device);
    }
    kes::DeviceInfo &device() { return d->device; }
    // Returns null for a name the model does not have.
    kes::Item *at(const QString &name) { return model.itemsByName.value(name); }
    // A refresh block from address 0 with the given bytes set, `ms` after the last result.
    void refresh(const QMap<int, int> &bytes = {}, uchar error = 0, int result = 0, int id = 1,
                 int ms = 100, int size = 210)
    {
        // The block starts at address 0. 210 zeroed bytes reach past High Item at 205, and every
        // byte not given in `bytes` reads as 0.
        QByteArray block(size, '\0');
        for (auto it = bytes.begin(); it != bytes.end(); ++it)
            block[it.key()] = char(it.value());
        // The clock moves before delivery, so `ms` is the gap since the previous result. A gap of
        // 0 delivers at the current time.
        now += ms;
        // Arguments: result code, device id, block length, the data, the error byte, and 0.
        panel.onUpdateCompleted(result, uchar(id), ushort(block.size()), block, error, 0);
    }
};

} // namespace

class tst_ControlWidget : public QObject
{
    Q_OBJECT

private slots:
    void resultsCloserThan100msApartAreDropped();
    void resultsOnTheRefreshCadenceAreTakenOncePerInterval_data();
    void resultsOnTheRefreshCadenceAreTakenOncePerInterval();
    void failedRefreshesToastWithThePaddedId_data();
    void failedRefreshesToastWithThePaddedId();
    void refreshOfAnotherIdIsIgnoredExceptForABridge();
    void refusedRequestsAreNotDecoded_data();
    void refusedRequestsAreNotDecoded();
    void protocol1RefreshNeverChangesItemsFrom200Up();
    void firstRefreshAnnouncesTheWholeStateLaterOnlyChanges();
    void ledRedAloneAnnouncesAColourOnlyAfterTheFirstRefresh();
    void modelWithoutModesStillAnnouncesItsMode();
    void lastMatchingModeWinsAndATermOnAMissingAddressHolds_data();
    void lastMatchingModeWinsAndATermOnAMissingAddressHolds();
    void writesFollowTheItemWidth_data();
    void writesFollowTheItemWidth();
    void groupWriteGoesToEveryMemberInRowOrder();
    void quickControlsWriteTheirItems();
    void joypadPositionBecomesAGoal_data();
    void joypadPositionBecomesAGoal();
    void writeCompletionStoresTheValueAndIndirectDataItsTarget();
    void refusedWriteSetsTheControlsBackToTheDevice();
    void firstDeviceBringsTheTablePageForward();
    void viewFlagsSetBeforeTheFirstDeviceReachItsTablePage();
};

void tst_ControlWidget::resultsCloserThan100msApartAreDropped()
{
    Panel p;
    QSignalSpy toasts(&p.panel, &ControlWidget::showMessage);
    // Before the connection first comes up, a result is taken.
    p.refresh({}, 0, -3001, 1, 0);
    QCOMPARE(toasts.count(), 1);
    p.refresh({}, 0, -3001, 1, 40);
    QCOMPARE(toasts.count(), 1);
    p.refresh({}, 0, -3001, 1, 60);
    QCOMPARE(toasts.count(), 2);
    // a graph read 40 ms after a refresh is dropped as well
    p.now += 40;
    // The graph read gives 2 bytes at address 80. Gauge becoming 5 from "\x05\x00" shows the low
    // byte comes first.
    p.panel.onGraphReadCompleted(0, 1, 80, 2, QByteArray("\x05\x00", 2), 0, 0);
    QCOMPARE(p.at("Gauge")->value, 0);
    p.now += 100;
    p.panel.onGraphReadCompleted(0, 1, 80, 2, QByteArray("\x05\x00", 2), 0, 0);
    QCOMPARE(p.at("Gauge")->value, 5);
    // the connection coming up starts the interval again
    p.now += 500;
    // 500 ms have passed, which alone would let the next result through. The refresh 40 ms after
    // the state change is still dropped, so the interval counts from the change.
    p.panel.onStateChanged(1);
    p.refresh({}, 0, -3001, 1, 40);
    QCOMPARE(toasts.count(), 2);
}

// The refresh's results come about one interval apart, each a little early or late; every
// one of them is taken, while results that come faster than the interval are thinned to one
// per interval.
void tst_ControlWidget::resultsOnTheRefreshCadenceAreTakenOncePerInterval_data()
{
    QTest::addColumn<QList<int>>("gaps");
    QTest::addColumn<int>("taken");
    // Gaps of 96 and 97 ms are still taken, so a result that arrives a few ms early on the regular
    // cadence is not dropped.
    QTest::newRow("a few ms early or late") << QList<int>{100, 97, 104, 96, 103, 99} << 6;
    QTest::newRow("a pause sets the cadence again") << QList<int>{100, 250, 95, 100} << 4;
    // The 30 ms result is dropped. The next one comes 70 ms later, which is 100 ms after the last
    // taken result, so it is taken; 3 of 4 in all.
    QTest::newRow("a second result in one interval") << QList<int>{100, 30, 70, 100} << 3;
    // 20 results 50 ms apart: only every other one is taken, giving 10.
    QTest::newRow("twice as fast as the interval") << QVector<int>(20, 50).toList() << 10;
    // 2,610 ms from the first result to the last hold 27 intervals at most
    QTest::newRow("a little faster than the interval") << QVector<int>(30, 90).toList() << 27;
}

void tst_ControlWidget::resultsOnTheRefreshCadenceAreTakenOncePerInterval()
{
    QFETCH(QList<int>, gaps);
    QFETCH(int, taken);
    Panel p;
    // Each taken refresh emits updateErrorStatus once, so this spy counts the results the panel
    // takes.
    QSignalSpy shown(&p.panel, &ControlWidget::updateErrorStatus);
    for (const int gap : gaps)
        p.refresh({}, 0, 0, 1, gap);
    QCOMPARE(shown.count(), taken);
}

void tst_ControlWidget::failedRefreshesToastWithThePaddedId_data()
{
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("toast");
    // -3001 reads as a time-out and any other failure as ERROR. The id is padded to three digits,
    // and a failed refresh reaches no error indicator.
    QTest::newRow("time-out") << -3001 << "[ID:001] TIME OUT";
    QTest::newRow("other failure") << -1001 << "[ID:001] ERROR";
}

void tst_ControlWidget::failedRefreshesToastWithThePaddedId()
{
    QFETCH(int, result);
    QFETCH(QString, toast);
    Panel p;
    QSignalSpy toasts(&p.panel, &ControlWidget::showMessage);
    QSignalSpy status(&p.panel, &ControlWidget::updateErrorStatus);
    p.refresh({}, 0, result);
    QCOMPARE(toasts.count(), 1);
    QCOMPARE(toasts.first().first().toString(), toast);
    QCOMPARE(status.count(), 0);
}

void tst_ControlWidget::refreshOfAnotherIdIsIgnoredExceptForABridge()
{
    Panel p;
    QSignalSpy status(&p.panel, &ControlWidget::updateErrorStatus);
    // The result carries id 7, but the shown device is 1, so it is neither decoded nor reported.
    p.refresh({{64, 1}}, 0, 0, 7);
    QCOMPARE(status.count(), 0);
    QCOMPARE(p.at("Torque Enable")->value, 0);
    // With the device type set to "Vantrel", the same id-7 result is taken and the torque byte is
    // stored.
    p.device().deviceType = QStringLiteral("Vantrel");
    p.refresh({{64, 1}}, 0, 0, 7);
    QCOMPARE(status.count(), 1);
    QCOMPARE(p.at("Torque Enable")->value, 1);
}

void tst_ControlWidget::refusedRequestsAreNotDecoded_data()
{
    QTest::addColumn<QString>("protocol");
    QTest::addColumn<int>("error");
    QTest::addColumn<bool>("decoded");
    // Each row gives the error byte for its protocol. The rows marked false expect the refresh to
    // still count, but its data must not reach the items or the announced state.
    QTest::newRow("1.0 overload") << "1.0" << 0x20 << true;
    QTest::newRow("1.0 range") << "1.0" << 0x08 << false;
    QTest::newRow("1.0 checksum") << "1.0" << 0x10 << false;
    QTest::newRow("1.0 instruction") << "1.0" << 0x40 << false;
    QTest::newRow("2.0 hardware alert") << "2.0" << 0x80 << true;
    QTest::newRow("2.0 error number") << "2.0" << 0x01 << false;
    QTest::newRow("Modbus") << "MODBUS" << 0xFF << true;
}

void tst_ControlWidget::refusedRequestsAreNotDecoded()
{
    QFETCH(QString, protocol);
    QFETCH(int, error);
    QFETCH(bool, decoded);
    Panel p(protocol);
    QSignalSpy status(&p.panel, &ControlWidget::updateErrorStatus);
    QSignalSpy torque(&p.panel, &ControlWidget::torqueChanged);
    p.refresh({{64, 1}}, uchar(error));
    QCOMPARE(status.count(), 1); // the error indicators hear of every taken refresh
    QCOMPARE(p.at("Torque Enable")->value, decoded ? 1 : 0);
    QCOMPARE(torque.count(), decoded ? 1 : 0);
    // An undecoded refresh leaves firstUpdate set, so the first full announcement still waits for
    // a decoded one.
    QCOMPARE(p.device().firstUpdate, !decoded);
}

void tst_ControlWidget::protocol1RefreshNeverChangesItemsFrom200Up()
{
    Panel p(QStringLiteral("1.0"));
    // Under protocol 1.0, the byte at 64 is stored but the byte at 205 is not. The protocol 2.0
    // panel below stores 9 at 205.
    p.refresh({{64, 1}, {205, 9}});
    QCOMPARE(p.at("Torque Enable")->value, 1);
    QCOMPARE(p.at("High Item")->value, 0);
    Panel two;
    two.refresh({{205, 9}});
    QCOMPARE(two.at("High Item")->value, 9);
}

void tst_ControlWidget::firstRefreshAnnouncesTheWholeStateLaterOnlyChanges()
{
    Panel p;
    QSignalSpy torque(&p.panel, &ControlWidget::torqueChanged);
    QSignalSpy led(&p.panel, &ControlWidget::ledChanged);
    QSignalSpy color(&p.panel, &ControlWidget::ledColorChanged);
    QSignalSpy baud(&p.panel, &ControlWidget::baudrateChanged);
    QSignalSpy mode(&p.panel, &ControlWidget::modeChanged);
    // Address 11 holds 1, which meets Velocity's condition. The first decoded refresh announces
    // torque, LED, colour (red 255, green 128, blue 0) and mode, but not the baud rate.
    p.refresh({{11, 1}, {20, 3}, {66, 255}, {67, 128}});
    QVERIFY(!p.device().firstUpdate);
    QCOMPARE(torque.count(), 1);
    QCOMPARE(led.count(), 1);
    QCOMPARE(color.count(), 1);
    QCOMPARE(color.first().first().value<QColor>(), QColor(255, 128, 0));
    QCOMPARE(baud.count(), 0); // not part of the first announcement
    QCOMPARE(mode.count(), 1);
    QCOMPARE(mode.first().first().toString(), QStringLiteral("Velocity"));

    p.refresh({{11, 1}, {20, 3}, {66, 255}, {67, 128}});
    QCOMPARE(torque.count(), 1);
    QCOMPARE(color.count(), 1);
    QCOMPARE(baud.count(), 1); // 0 became 3
    QCOMPARE(mode.count(), 1);
    // Address 11 at 3 switches the match to Position, and torque going to 1 is a change. Both are
    // announced, and the record's torqueEnable follows.
    p.refresh({{11, 3}, {20, 3}, {64, 1}, {66, 255}, {67, 128}});
    QCOMPARE(torque.count(), 2);
    QCOMPARE(mode.count(), 2);
    QCOMPARE(mode.last().first().toString(), QStringLiteral("Position"));
    QVERIFY(p.device().torqueEnable);
}

void tst_ControlWidget::ledRedAloneAnnouncesAColourOnlyAfterTheFirstRefresh()
{
    // The model has only LED Red and no modes. The first refresh announces no colour at all; the
    // second announces one, and an unchanged third does not.
    Panel p(QStringLiteral("2.0"),
            item(0, 2, "Model Number", {}, 1, 1, 0) + item(66, 1, "LED Red", {}, 2), QString());
    QSignalSpy color(&p.panel, &ControlWidget::ledColorChanged);
    p.refresh({{66, 10}});
    QCOMPARE(color.count(), 0);
    p.refresh({{66, 10}});
    QCOMPARE(color.count(), 1); // 10 differs from what the record held
    QCOMPARE(color.last().first().value<QColor>(), QColor(10, 0, 0));
    p.refresh({{66, 10}});
    QCOMPARE(color.count(), 1);
}

void tst_ControlWidget::modelWithoutModesStillAnnouncesItsMode()
{
    Panel p(QStringLiteral("2.0"), panelItems(), QString());
    QSignalSpy mode(&p.panel, &ControlWidget::modeChanged);
    p.refresh({{11, 1}});
    QCOMPARE(mode.count(), 1); // the first refresh announces the (empty) name
    QCOMPARE(mode.first().first().toString(), QString());
    p.refresh({{11, 3}});
    QCOMPARE(mode.count(), 1); // still no mode: no change to announce
    // Error byte 0x07 on the write completion counts as refused, and the mode name is announced
    // again even though it is still empty.
    p.panel.onWrite1ByteCompleted(0, 1, 64, 1, 0x07);
    QCOMPARE(mode.count(), 2); // a refused write sets every control back
    QCOMPARE(mode.last().first().toString(), QString());
}

void tst_ControlWidget::lastMatchingModeWinsAndATermOnAMissingAddressHolds_data()
{
    QTest::addColumn<QString>("modes");
    QTest::addColumn<int>("mode11");
    QTest::addColumn<QString>("match");
    // Every mode has an empty Set. Only the conditions matter, and conditions list terms separated
    // by commas.
    const QString a = "<Mode Name=\"A\" Set=\"\" Condition=\"addr11==3\"/>";
    const QString b = "<Mode Name=\"B\" Set=\"\" Condition=\"addr11==3,addr65==0\"/>";
    const QString missing = "<Mode Name=\"M\" Set=\"\" Condition=\"addr250==3\"/>";
    const QString empty = "<Mode Name=\"E\" Set=\"\" Condition=\"\"/>";
    QTest::newRow("one holds") << a << 3 << "A";
    QTest::newRow("none holds") << a << 1 << "";
    QTest::newRow("the last of two wins") << a + b << 3 << "B";
    // Address 11 holds 1, so A fails. M's only term names address 250, which has no item, and M
    // still matches.
    QTest::newRow("missing address holds") << a + missing << 1 << "M";
    // The empty condition matches with address 11 at 1. A does not match, so E stays the result
    // even though it comes first.
    QTest::newRow("empty condition holds") << empty + a << 1 << "E";
}

void tst_ControlWidget::lastMatchingModeWinsAndATermOnAMissingAddressHolds()
{
    QFETCH(QString, modes);
    QFETCH(int, mode11);
    QFETCH(QString, match);
    kes::ModelInfo model = kestest::modelFrom(panelItems(), QString(), modes);
    // Sets the item's value directly, without a refresh. matchingMode reads the model's item
    // values only.
    model.itemsByAddress.value(11)->value = mode11;
    QCOMPARE(kes::matchingMode(model), match);
}

void tst_ControlWidget::writesFollowTheItemWidth_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("width");
    QTest::newRow("1 byte") << "LED" << 1;
    QTest::newRow("2 bytes") << "Gauge" << 2;
    QTest::newRow("4 bytes") << "Wide" << 4;
    // The 3-byte item is expected to produce no write on any of the three signals.
    QTest::newRow("3 bytes: nothing") << "Odd" << 0;
}

void tst_ControlWidget::writesFollowTheItemWidth()
{
    QFETCH(QString, name);
    QFETCH(int, width);
    Panel p(QStringLiteral("2.0"),
            panelItems() + item(100, 4, "Wide", {}, 2) + item(104, 3, "Odd", {}, 2));
    QSignalSpy w1(&p.panel, &ControlWidget::write1Byte);
    QSignalSpy w2(&p.panel, &ControlWidget::write2Byte);
    QSignalSpy w4(&p.panel, &ControlWidget::write4Byte);
    const kes::Item *target = p.at(name);
    // The value 300 goes through the table page's signal. The spy arguments are device id, item
    // address, value and protocol text. A 1-byte write carries 300 & 0xFF, which is 44.
    emit p.panel.tableWidget()->writeData(target, 300);
    QCOMPARE(w1.count(), width == 1 ? 1 : 0);
    QCOMPARE(w2.count(), width == 2 ? 1 : 0);
    QCOMPARE(w4.count(), width == 4 ? 1 : 0);
    QSignalSpy *spy = width == 1 ? &w1 : width == 2 ? &w2 : width == 4 ? &w4 : nullptr;
    if (!spy)
        return;
    const QList<QVariant> args = spy->first();
    QCOMPARE(args.at(0).toInt(), 1);
    QCOMPARE(args.at(1).toInt(), int(target->address));
    QCOMPARE(args.at(2).toUInt(), width == 1 ? 300u & 0xFF : 300u);
    QCOMPARE(args.at(3).toString(), QStringLiteral("2.0"));
}

void tst_ControlWidget::groupWriteGoesToEveryMemberInRowOrder()
{
    Panel p;
    // The registry holds the panel's model under its model number, so the store can match the
    // found devices to it.
    kes::ModelRegistry registry;
    registry.insert(p.model.modelNumber, p.model);
    DeviceStore store(&registry);
    kes::DeviceInfo *first = nullptr;
    // Three devices that differ only in id, on the same port, baud rate and model. The test
    // expects groupOf on the first to return a group record for them.
    for (int id : {1, 2, 3}) {
        kes::DeviceInfo found;
        found.portName = QStringLiteral("/dev/ttyUSB0");
        found.baudRate = 57600;
        found.id = id;
        found.modelNumber = p.model.modelNumber;
        found.firmwareVersion = 40;
        found.protocolVersion = kes::Protocol::Version2;
        kes::DeviceInfo *record = store.addFound(found);
        QVERIFY(record);
        if (!first)
            first = record;
    }
    kes::DeviceInfo *group = DeviceStore::groupOf(first);
    QVERIFY(group && group->isGroup);
    p.panel.setDevice(&p.model, group);
    QSignalSpy w2(&p.panel, &ControlWidget::write2Byte);
    // One call on the group is expected to become one 2-byte write per member, with ids 1, 2 and 3
    // in that order.
    p.panel.writeData(p.at("Gauge"), 300);
    QCOMPARE(w2.count(), 3);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(w2.at(i).at(0).toInt(), i + 1);
        QCOMPARE(w2.at(i).at(2).toUInt(), 300u);
        QCOMPARE(w2.at(i).at(3).toString(), QStringLiteral("2.0"));
    }
}

void tst_ControlWidget::quickControlsWriteTheirItems()
{
    Panel p;
    TableWidget *page = p.panel.tableWidget();
    QSignalSpy w1(&p.panel, &ControlWidget::write1Byte);
    QSignalSpy clear(&p.panel, &ControlWidget::kes_clear);
    // Renders each 1-byte write as address=value and empties the spy, so each check sees only the
    // writes of one control.
    auto writes = [&w1] {
        QStringList list;
        for (const QList<QVariant> &args : w1)
            list << QStringLiteral("%1=%2").arg(args.at(1).toInt()).arg(args.at(2).toInt());
        w1.clear();
        return list.join(QLatin1Char(' '));
    };
    emit page->torqueToggleChanged(true);
    QCOMPARE(writes(), QStringLiteral("64=1"));
    emit page->ledToggleChanged(false);
    QCOMPARE(writes(), QStringLiteral("65=0"));
    emit page->changeColor(QColor(10, 20, 30));
    // One colour becomes three 1-byte writes, red to 66, green to 67 and blue to 68, in that
    // order.
    QCOMPARE(writes(), QStringLiteral("66=10 67=20 68=30"));
    // the Set text, term by term; an address without an item is skipped
    emit page->changeMode(QStringLiteral("Position"));
    QCOMPARE(writes(), QStringLiteral("11=3 64=0"));
    emit page->changeMode(QStringLiteral("Anything"));
    QCOMPARE(writes(), QString());
    emit page->clearErrorCode();
    QCOMPARE(clear.count(), 1);
    // The clear request carries device id 1 and a second argument of 2.
    QCOMPARE(clear.first().at(0).toInt(), 1);
    QCOMPARE(clear.first().at(1).toInt(), 2);
}

void tst_ControlWidget::joypadPositionBecomesAGoal_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<double>("x");
    QTest::addColumn<int>("address");
    QTest::addColumn<int>("value");
    // Velocity writes to Goal Velocity (Max 200). Half right gives -100, half left gives 100, so
    // the sign is flipped.
    QTest::newRow("velocity right") << "Velocity" << 0.5 << 70 << -100;
    QTest::newRow("velocity left") << "Velocity" << -0.5 << 70 << 100;
    QTest::newRow("velocity centre") << "Velocity" << 0.0 << 70 << 0;
    // Wheel writes to Moving Speed (Direction 1024, Max 2047). Half right gives 1535, which is
    // 1024 plus 511; half left gives 511 alone.
    QTest::newRow("wheel right") << "Wheel" << 0.5 << 72 << 1535;
    QTest::newRow("wheel left") << "Wheel" << -0.5 << 72 << 511;
    QTest::newRow("position mode: nothing") << "Position" << 0.5 << -1 << 0;
}

void tst_ControlWidget::joypadPositionBecomesAGoal()
{
    QFETCH(QString, mode);
    QFETCH(double, x);
    QFETCH(int, address);
    QFETCH(int, value);
    Panel p;
    QSignalSpy w2(&p.panel, &ControlWidget::write2Byte);
    emit p.panel.tableWidget()->joypadPosChanged(mode, float(x));
    QCOMPARE(w2.count(), address < 0 ? 0 : 1);
    if (address < 0)
        return;
    QCOMPARE(w2.first().at(1).toInt(), address);
    // The write carries an unsigned value, so it is compared as 16-bit signed. -100 arrives as its
    // 16-bit two's-complement form.
    QCOMPARE(qint16(w2.first().at(2).toUInt()), qint16(value));
}

void tst_ControlWidget::writeCompletionStoresTheValueAndIndirectDataItsTarget()
{
    Panel p;
    // Indirect Address 1 and 2 point at 80 and 81, the two bytes of Gauge, so Indirect Data 1 at
    // 94 stands in for Gauge.
    p.at("Indirect Address 1")->value = 80;
    p.at("Indirect Address 2")->value = 81;
    p.panel.onWrite1ByteCompleted(0, 1, 94, 7, 0);
    QCOMPARE(p.at("Gauge")->value, 0); // a 1-byte completion does not fill a 2-byte item
    // A 2-byte completion at 94 stores 700 in Gauge and updates Gauge's decimal cell in the table.
    p.panel.onWrite2ByteCompleted(0, 1, 94, 700, 0);
    QCOMPARE(p.at("Gauge")->value, 700);
    QCOMPARE(p.device().decimalCells.value(80)->text().trimmed(), QStringLiteral("700"));
    // another device's or a failed completion changes nothing
    p.panel.onWrite1ByteCompleted(0, 2, 65, 1, 0);
    p.panel.onWrite1ByteCompleted(-3001, 1, 65, 1, 0);
    QCOMPARE(p.at("LED")->value, 0);
    QSignalSpy led(&p.panel, &ControlWidget::ledChanged);
    p.panel.onWrite1ByteCompleted(0, 1, 65, 1, 0);
    QCOMPARE(p.at("LED")->value, 1);
    QCOMPARE(led.count(), 1);
}

void tst_ControlWidget::refusedWriteSetsTheControlsBackToTheDevice()
{
    Panel p;
    // The refresh fills the record first, so the refused write has device values to go back to.
    p.refresh({{11, 1}, {20, 3}});
    QSignalSpy torque(&p.panel, &ControlWidget::torqueChanged);
    QSignalSpy baud(&p.panel, &ControlWidget::baudrateChanged);
    QSignalSpy mode(&p.panel, &ControlWidget::modeChanged);
    QSignalSpy hybrid(&p.panel, &ControlWidget::type3Changed);
    // Error byte 0x07 marks the write refused. Torque is announced as off, together with baud rate
    // and mode. type3Changed is not emitted, and the item keeps 0.
    p.panel.onWrite1ByteCompleted(0, 1, 64, 1, 0x07);
    QCOMPARE(torque.count(), 1);
    QCOMPARE(torque.first().first().toBool(), false);
    QCOMPARE(baud.count(), 1);
    QCOMPARE(mode.count(), 1);
    QCOMPARE(hybrid.count(), 0);
    QCOMPARE(p.at("Torque Enable")->value, 0);
}

void tst_ControlWidget::firstDeviceBringsTheTablePageForward()
{
    kes::ControlOption control;
    kes::GroupOption groups;
    ControlWidget panel(nullptr, &control, &groups, 100);
    auto *tabs = panel.findChild<QTabWidget *>("tabWidget");
    QVERIFY(tabs);
    // Before any device, the tab bar is hidden and the start tab is the only page.
    QVERIFY(tabs->tabBar()->isHidden());
    QCOMPARE(tabs->currentWidget()->objectName(), QStringLiteral("startTab"));
    QVERIFY(!tabs->isTabEnabled(1));
    // nothing shows the pages behind the start page before a device is selected
    QCOMPARE(tabs->count(), 1);
    QVERIFY(!panel.findChild<QWidget *>("tableTab"));
    kes::ModelInfo model = kestest::modelFrom(panelItems());
    TableDevice a(&model);
    panel.setDevice(&model, &a.device);
    QCOMPARE(tabs->currentWidget()->objectName(), QStringLiteral("tableTab"));
    // The first device adds two pages, with easyTab at index 2, and brings tableTab to the front.
    // The table widget sits inside tableContents.
    QCOMPARE(tabs->count(), 3);
    QCOMPARE(tabs->widget(2)->objectName(), QStringLiteral("easyTab"));
    QVERIFY(tabs->isTabEnabled(1));
    QCOMPARE(panel.tableWidget()->parentWidget()->objectName(), QStringLiteral("tableContents"));
    // later devices and clearing keep the page in front
    TableDevice b(&model);
    panel.setDevice(&model, &b.device);
    QCOMPARE(tabs->currentWidget()->objectName(), QStringLiteral("tableTab"));
    panel.clearDevice();
    QCOMPARE(tabs->currentWidget()->objectName(), QStringLiteral("tableTab"));
}

// The table page is built with the first device; what the View menu turned off before then
// stays off on it.
void tst_ControlWidget::viewFlagsSetBeforeTheFirstDeviceReachItsTablePage()
{
    kes::ControlOption control;
    control.torque = false;
    control.led = false;
    kes::GroupOption groups;
    ControlWidget panel(nullptr, &control, &groups, 100);
    // Applying the view options before any device finds no table page to change. The flags must
    // still reach the page once the first device builds it.
    panel.updateView();
    QVERIFY(!panel.findChild<TableWidget *>());
    kes::ModelInfo model = kestest::modelFrom(panelItems());
    TableDevice a(&model);
    panel.setDevice(&model, &a.device);
    for (const char *name : {"torqueLabel", "torqueSwitch", "ledLabel"}) {
        auto *widget = panel.findChild<QWidget *>(QLatin1String(name));
        QVERIFY2(widget && widget->isHidden(), name);
    }
}

QTEST_MAIN(tst_ControlWidget)
#include "tst_controlwidget.moc"
