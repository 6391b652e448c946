// The header of the control-table page: which quick controls are usable when, the dial's
// 250 ms hold-off, the error code and error-status bits, the status rows and the dial range
// from the gear ratio.
#include "control/deviceheader.h"
#include "control/kesjoypad.h"
#include "control/tablewidget.h"
#include "devmodel/constants.h"
#include "devmodel/devicestore.h"
#include "resources/kesresources.h"
#include "tablerig.h"
#include "widgets/kesdial.h"
#include "widgets/togglebutton.h"

#include <QComboBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTreeView>

using kestest::item;
using kestest::TableDevice;

namespace {

const QString sixErrorBits = QStringLiteral(
    "Input voltage error:Something else:Overheating error:Motor encoder error:Electronical "
    "shock error:Overload error:Bus Watchdog error");

// Builds the item definitions every test model starts from. The first argument of item is the
// address, so Goal Position sits at 18, the address the dial test hands to onWriteCompleted4. Text
// in extra is appended so a test can add items such as Present Speed or LED Red. errorBits becomes
// the Label of Hardware Error Status.
QString headerItems(const QString &extra = QString(), const QString &errorBits = sixErrorBits)
{
    return item(0, 2, "Model Number", {}, 1, 1, 0) + item(6, 4, "Min Position Limit") +
           item(10, 4, "Max Position Limit") + item(14, 4, "Present Position", {}, 2, 1) +
           item(18, 4, "Goal Position", {}, 2) + item(22, 1, "Torque Enable", {}, 2) +
           item(23, 1, "LED", {}, 2) + item(24, 1, "Hybrid Save", {}, 2) +
           item(26, 2, "Error Code", {}, 2, 1) +
           item(28, 1, "Hardware Error Status", "Label=\"" + errorBits + "\"", 2, 1) +
           item(30, 2, "Present Temperature", "Unit=\"C\"", 2, 1) + extra;
}

// Fixture that owns one control-table page wired to a fake device. Members are built in
// declaration order, so control and groups exist before page takes pointers to them and are
// destroyed after it. model is filled in the constructor's initialiser list and is only handed to
// the page later, through setDevice.
struct Header
{
    kes::ControlOption control;
    kes::GroupOption groups;
    TableWidget page{&control, &groups, 100};
    kes::ModelInfo model;
    std::unique_ptr<TableDevice> d;
    // Read through the lambda set in the constructor every time the page asks, so a test can flip
    // it and then call updateEnabled without rebuilding the page.
    bool graphRunning = false;

    explicit Header(const QString &protocol = QStringLiteral("2.0"),
                    const QString &items = headerItems(), const QString &header = QString(),
                    const QString &modes = QString())
        : model(kestest::modelFrom(items, header, modes))
    {
        // The lambda captures this. That only works because the fixture stays where it is, which
        // the QWidget member already requires.
        page.setGraphRunning([this] { return graphRunning; });
        // Created after model is filled because TableDevice keeps a pointer to it.
        d = std::make_unique<TableDevice>(&model, protocol);
        // A pending first refresh disables the torque switch and the mode list, as
        // firstRefreshPendingAndTorqueLockTheModeControls shows. Clearing it here lets the other
        // tests start with those controls usable.
        d->device.firstUpdate = false;
        page.setDevice(&model, &d->device);
        page.updateView();
    }
    DeviceHeader *h() const { return page.header(); }
    // Looks a widget up by its object name. It yields null when no such name exists, and enabled()
    // would then dereference that null.
    template <class T> T *child(const char *name) const { return page.findChild<T *>(name); }
    bool enabled(const char *name) const { return child<QWidget>(name)->isEnabled(); }
    // A name the model does not define yields a null item.
    kes::Item *at(const QString &name) { return model.itemsByName.value(name); }
};

} // namespace

class tst_DeviceHeader : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before all tests. The fixed colour chooser returns QColor(1, 2, 3) without opening
    // a dialog, so the LED colour test can click the button and compare the exact colour.
    void initTestCase()
    {
        kes::initResources();
        DeviceHeader::setColorChooser([](const QColor &) { return QColor(1, 2, 3); });
    }
    void resetAndRebootFollowProtocolAndGraph_data();
    void resetAndRebootFollowProtocolAndGraph();
    void groupWithAProtocol1MemberCannotBeResetOrRebooted();
    void controllerBoardKeepsOnlyFactoryReset();
    void firstRefreshPendingAndTorqueLockTheModeControls();
    void dialHoldsOffRefreshesUntilAWriteCompletes();
    void errorCodeShowsPaddedHexAndTheNameOfItsCode_data();
    void errorCodeShowsPaddedHexAndTheNameOfItsCode();
    void errorBitsShowShortFormsAndShutdownBitsLookDarker();
    void everyErrorBitTextFitsItsButton_data();
    void everyErrorBitTextFitsItsButton();
    void statusRowsShowTheItemsTheModelHas();
    void presentSpeedNamesTheSecondRowSpeed();
    void gearRatioSetsTheDialRange_data();
    void gearRatioSetsTheDialRange();
    void modeChoosesDialOrJoypadWithoutWriting();
    void colourButtonWritesTheChosenColour();
    void widgetsCreatedInCodeCarryObjectNames();
};

// Reset and reboot are usable only with protocol 2.0 and while no graph runs. Protocol 1.0 and
// Modbus disable them even with the graph stopped.
void tst_DeviceHeader::resetAndRebootFollowProtocolAndGraph_data()
{
    QTest::addColumn<QString>("protocol");
    QTest::addColumn<bool>("graph");
    QTest::addColumn<bool>("usable");
    QTest::newRow("2.0") << "2.0" << false << true;
    QTest::newRow("2.0 while the graph runs") << "2.0" << true << false;
    QTest::newRow("1.0") << "1.0" << false << false;
    QTest::newRow("Modbus") << "MODBUS" << false << false;
}

void tst_DeviceHeader::resetAndRebootFollowProtocolAndGraph()
{
    QFETCH(QString, protocol);
    QFETCH(bool, graph);
    QFETCH(bool, usable);
    Header h(protocol);
    h.graphRunning = graph;
    h.page.updateEnabled();
    QCOMPARE(h.enabled("factoryResetButton"), usable);
    QCOMPARE(h.enabled("rebootButton"), usable);
    // after the graph stops they come back
    h.graphRunning = false;
    // With the graph stopped, reboot follows only the protocol. The row that was disabled by the
    // graph alone is enabled again.
    h.page.updateEnabled();
    QCOMPARE(h.enabled("rebootButton"), protocol == QLatin1String("2.0"));
    // without a connection nothing is usable
    h.d->device.connected = false;
    // Dropping the connection must disable factory reset, and the torque switch as well.
    h.page.updateEnabled();
    QVERIFY(!h.enabled("factoryResetButton"));
    QVERIFY(!h.enabled("torqueSwitch"));
}

// Builds a real two-device group in a DeviceStore and checks that a single protocol 1 member
// disables reset and reboot for the whole group.
void tst_DeviceHeader::groupWithAProtocol1MemberCannotBeResetOrRebooted()
{
    // the tree files a model's devices only when it knows the model's bus-rate item
    Header h(QStringLiteral("2.0"), headerItems(item(40, 1, "Baud Rate (Bus)")));
    kes::ModelRegistry registry;
    registry.insert(h.model.modelNumber, h.model);
    DeviceStore store(&registry);
    kes::DeviceInfo *first = nullptr;
    // Runs twice. The first pass gets id 1 because first is still null; the second gets id 2.
    for (const QString &protocol : {QStringLiteral("2.0"), QStringLiteral("2.0")}) {
        kes::DeviceInfo found;
        found.portName = QStringLiteral("/dev/ttyUSB0");
        found.baudRate = 57600;
        found.id = first ? 2 : 1;
        found.modelNumber = h.model.modelNumber;
        found.firmwareVersion = 40;
        found.protocolVersion = kes::protocolOf(protocol);
        // Both records share port, baud rate and model number, and the checks below expect the
        // store to file them as one group of two members.
        kes::DeviceInfo *record = store.addFound(found);
        if (!first)
            first = record;
    }
    QVERIFY(first);
    kes::DeviceInfo *group = DeviceStore::groupOf(first);
    QVERIFY(group);
    QCOMPARE(DeviceStore::membersOf(group).size(), 2);
    h.page.setDevice(&h.model, group);
    group->connected = true;
    h.page.updateEnabled();
    QVERIFY(h.enabled("rebootButton"));
    // Only the member is downgraded; the group record itself still says protocol 2.
    DeviceStore::membersOf(group).last()->protocolVersion = kes::Protocol::Version1;
    group->protocolVersion = kes::Protocol::Version2;
    group->connected = true;
    // No updateEnabled call follows, so setDevice itself must re-evaluate which buttons are
    // usable.
    h.page.setDevice(&h.model, group);
    QVERIFY(!h.enabled("factoryResetButton"));
    QVERIFY(!h.enabled("rebootButton"));
}

// A controller board keeps factory reset, while reboot, dial, joypad, LED and mode list are
// disabled, and the pad stack and mode list are hidden.
void tst_DeviceHeader::controllerBoardKeepsOnlyFactoryReset()
{
    Header h(QStringLiteral("2.0"), headerItems(), QString(),
             "<Mode Name=\"Position\" Set=\"\" Condition=\"\"/>");
    // Set after construction; the updateEnabled call that follows reads the new model number.
    h.model.modelNumber = kes::boardModelNumber;
    h.page.updateEnabled();
    QVERIFY(h.enabled("factoryResetButton"));
    for (const char *name : {"rebootButton", "kesDial", "kesJoypad", "ledSwitch", "modeComboBox"})
        QVERIFY2(!h.enabled(name), name);
    QVERIFY(h.h()->padStack()->isHidden());
    QVERIFY(h.h()->modeList()->isHidden());
}

void tst_DeviceHeader::firstRefreshPendingAndTorqueLockTheModeControls()
{
    const QString mode = "<Mode Name=\"Position\" Set=\"\" Condition=\"\"/>";
    Header h(QStringLiteral("2.0"), headerItems(), QString(), mode);
    h.d->device.firstUpdate = true;
    h.page.updateEnabled();
    QVERIFY(!h.enabled("torqueSwitch"));
    QVERIFY(!h.enabled("modeComboBox"));
    // While the first refresh is pending, the dial stays usable even though torque and mode are
    // locked.
    QVERIFY(h.enabled("kesDial"));
    h.d->device.firstUpdate = false;
    // With torque on, the switch is enabled and checked, and the mode list locks.
    h.page.onTorqueChanged(true);
    QVERIFY(h.enabled("torqueSwitch"));
    QVERIFY(h.child<ToggleButton>("torqueSwitch")->toggle());
    QVERIFY(!h.enabled("modeComboBox")); // modes are EEPROM writes
    h.page.onTorqueChanged(false);
    QVERIFY(h.enabled("modeComboBox"));
}

// Moving the dial starts a hold-off during which refreshes must not pull the dial back to the
// device's old goal. A write completion at the goal's address, or the timer, ends it.
void tst_DeviceHeader::dialHoldsOffRefreshesUntilAWriteCompletes()
{
    Header h;
    QSignalSpy moved(&h.page, &TableWidget::dialPosChanged);
    KesDial *dial = h.page.dial();
    h.at("Goal Position")->value = 1000;
    h.page.refresh();
    QCOMPARE(dial->value(), 1000);
    // The signal is emitted by hand, which does not move the dial. setValue below stands in for
    // the position the user's drag leaves.
    emit dial->positionChanged(2000);
    QCOMPARE(moved.count(), 1);
    QVERIFY(h.h()->isHoldingOff());
    dial->setValue(2000);
    h.page.refresh(); // the device still holds the old goal
    QCOMPARE(dial->value(), 2000);
    // Address 18 together with the Goal Position item ends the hold-off at once, so the next
    // refresh shows the goal 1000 again.
    h.page.onWriteCompleted4(18, h.at("Goal Position"));
    QVERIFY(!h.h()->isHoldingOff());
    h.page.refresh();
    QCOMPARE(dial->value(), 1000);
    // the timer ends the hold-off by itself
    emit dial->positionChanged(1500);
    // QTRY_VERIFY keeps running the event loop until the condition holds or it times out, so the
    // hold-off timer can fire and end the state.
    QTRY_VERIFY(!h.h()->isHoldingOff());
}

// The code shows as four upper-case hex digits and the button is checked for any non-zero code.
// For example, 27 is 0x1B and shows as "001B". A tooltip appears only for a code the model lists,
// so 0x21, shown as "0021", gets "Overload".
void tst_DeviceHeader::errorCodeShowsPaddedHexAndTheNameOfItsCode_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("tip");
    QTest::addColumn<bool>("checked");
    QTest::newRow("none") << 0 << "0000"
                          << "" << false;
    QTest::newRow("27") << 27 << "001B"
                        << "" << true;
    QTest::newRow("a listed code") << 0x21 << "0021"
                                   << "Overload" << true;
}

void tst_DeviceHeader::errorCodeShowsPaddedHexAndTheNameOfItsCode()
{
    QFETCH(int, value);
    QFETCH(QString, text);
    QFETCH(QString, tip);
    QFETCH(bool, checked);
    Header h;
    // The key is the padded hex text, so it must match the button text exactly, "0021" rather than
    // "21".
    h.model.errorCodes.append({QStringLiteral("0021"), QStringLiteral("Overload")});
    kes::Item *code = h.at("Error Code");
    h.page.setErrorCodeItem(code);
    code->value = value;
    h.page.showErrorCode(code);
    auto *button = h.child<QPushButton>("ecButton_2");
    QCOMPARE(button->text(), text);
    QCOMPARE(button->toolTip(), tip);
    QCOMPARE(button->isChecked(), checked);
    QVERIFY(!h.child<QWidget>("errorCodeFrame")->isHidden());
    // A null item hides the whole error code frame.
    h.page.setErrorCodeItem(nullptr);
    QVERIFY(h.child<QWidget>("errorCodeFrame")->isHidden());
}

void tst_DeviceHeader::errorBitsShowShortFormsAndShutdownBitsLookDarker()
{
    Header h;
    kes::Item *status = h.at("Hardware Error Status");
    h.page.setErrorStatusItem(status);
    // Expected short form for each bit. An empty entry means that button stays hidden: bit 1
    // carries the "Something else" label, and bit 7 has no label at all.
    const QStringList shown = {"VOLT", "", "OT", "ENC", "ES", "OL", "WDOG", ""};
    for (int bit = 0; bit < 8; ++bit) {
        QPushButton *b = h.h()->errorBitButton(bit);
        QCOMPARE(b->isHidden(), shown[bit].isEmpty());
        if (!shown[bit].isEmpty())
            QCOMPARE(b->text(), shown[bit]);
    }
    QCOMPARE(h.h()->errorBitButton(0)->toolTip(), QStringLiteral("Input voltage error"));
    // 0x05 sets bits 0 and 2, so buttons 0 and 2 are checked and button 1 is not.
    status->value = 0x05;
    h.page.showErrorStatus(status);
    QVERIFY(h.h()->errorBitButton(0)->isChecked());
    QVERIFY(!h.h()->errorBitButton(1)->isChecked());
    QVERIFY(h.h()->errorBitButton(2)->isChecked());
    // 0x04 marks only bit 2 as a shutdown bit, so bit 2 gets the dark style and bit 0 keeps the
    // light one.
    h.page.onShutdownChanged(0x04);
    QCOMPARE(h.h()->errorBitButton(2)->styleSheet(), kes::buttonStyleDark);
    QCOMPARE(h.h()->errorBitButton(0)->styleSheet(), kes::buttonStyleLight);
    h.page.setErrorStatusItem(nullptr);
    QVERIFY(h.child<QWidget>("errorFrame")->isHidden());
}

void tst_DeviceHeader::everyErrorBitTextFitsItsButton_data()
{
    QTest::addColumn<int>("shutdown");
    // -1 skips onShutdownChanged, leaving the styles from before any shutdown mask. 0x34 marks
    // bits 2, 4 and 5.
    QTest::newRow("before the shutdown bits are known") << -1;
    QTest::newRow("a drive's shutdown bits") << 0x34;
    QTest::newRow("every bit shuts down") << 0xFF;
}

// A drive reports seven error bits in a row as wide as the header; each short form shows
// whole, also once the shutdown colours are applied ("WDOG" and "VOLT" were cut off when
// those styles dropped the row's small font).
void tst_DeviceHeader::everyErrorBitTextFitsItsButton()
{
    QFETCH(int, shutdown);
    // Seven labels, with one at bit 1, so seven buttons must show, as the final count checks.
    Header h(QStringLiteral("2.0"),
             headerItems({}, QStringLiteral("Input voltage error:Motor hall sensor "
                                            "error:Overheating error:Motor encoder "
                                            "error:Electronical shock error:Overload "
                                            "error:Bus Watchdog error")));
    // The page is shown at a fixed size and the test waits for exposure, so the layout assigns
    // real geometry and fonts before anything is measured.
    h.page.resize(1100, 800);
    h.page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&h.page));
    h.page.setErrorStatusItem(h.at("Hardware Error Status"));
    if (shutdown >= 0)
        h.page.onShutdownChanged(shutdown);
    QWidget *row = h.child<QWidget>("errorFrame");
    QTRY_VERIFY(row->isVisible());
    int shown = 0;
    for (int bit = 0; bit < 8; ++bit) {
        QPushButton *b = h.h()->errorBitButton(bit);
        if (b->isHidden())
            continue;
        ++shown;
        // Asks the button's own style for its contents rectangle and measures the text with the
        // button's current font, the one left after any style sheet. Both numbers therefore
        // reflect what is actually drawn.
        QStyleOptionButton option;
        option.initFrom(b);
        option.text = b->text();
        const int room =
            b->style()->subElementRect(QStyle::SE_PushButtonContents, &option, b).width();
        const int needed = b->fontMetrics().horizontalAdvance(b->text());
        QVERIFY2(
            needed <= room,
            qPrintable(
                QStringLiteral("%1 needs %2 px, has %3").arg(b->text()).arg(needed).arg(room)));
        // The button must also end inside the row's contents, not run past its right edge.
        QVERIFY(b->geometry().right() <= row->contentsRect().right());
    }
    QCOMPARE(shown, 7);
}

void tst_DeviceHeader::statusRowsShowTheItemsTheModelHas()
{
    Header h;
    QTreeView *view = h.h()->statusView();
    QStandardItemModel *rows = h.h()->statusModel();
    // Row 0 is position, row 1 velocity or speed, and row 4 temperature. Row 1 stays hidden
    // because these items have neither a velocity nor a speed.
    QCOMPARE(rows->rowCount(), 6);
    QVERIFY(!view->isRowHidden(0, QModelIndex())); // Position
    QVERIFY(view->isRowHidden(1, QModelIndex()));  // no velocity or speed
    QVERIFY(!view->isRowHidden(4, QModelIndex())); // Temperature
    h.at("Present Temperature")->value = 36;
    h.at("Present Position")->value = 2048;
    h.page.refresh();
    // Column 1 holds the value and column 2 holds the unit from Unit="C" in brackets.
    QCOMPARE(rows->item(4, 1)->text(), QStringLiteral("36"));
    QCOMPARE(rows->item(4, 2)->text(), QStringLiteral("[C]"));
    QCOMPARE(rows->item(0, 1)->text(), QStringLiteral("2048"));
    // The dial's present position follows the same Present Position item.
    QCOMPARE(h.page.dial()->presentPosition(), 2048);
    // The row hides only after updateView; a refresh alone does not re-read this option.
    h.control.temperature = false;
    h.page.updateView();
    QVERIFY(view->isRowHidden(4, QModelIndex()));
}

// With protocol 1.0 and a Present Speed item, row 1 is titled "Speed", shows the item's value and
// is visible.
void tst_DeviceHeader::presentSpeedNamesTheSecondRowSpeed()
{
    Header h(QStringLiteral("1.0"), headerItems(item(40, 2, "Present Speed", {}, 2, 1)));
    h.at("Present Speed")->value = 77;
    h.page.refresh();
    QStandardItemModel *rows = h.h()->statusModel();
    QCOMPARE(rows->item(1, 0)->text(), QStringLiteral("Speed"));
    QCOMPARE(rows->item(1, 1)->text(), QStringLiteral("77"));
    QVERIFY(!h.h()->statusView()->isRowHidden(1, QModelIndex()));
}

void tst_DeviceHeader::gearRatioSetsTheDialRange_data()
{
    QTest::addColumn<int>("numerator");
    QTest::addColumn<int>("denominator");
    QTest::addColumn<int>("resolution");
    QTest::addColumn<int>("half");
    // Resolution 4096 at 1:1 gives a range of ±2048, and a zero numerator gives ±4096. A ratio of
    // 1 to 1000000 at resolution 1000000 must end at ±1073741823.
    QTest::newRow("1:1") << 1 << 1 << 4096 << 2048;
    QTest::newRow("numerator 0: undivided") << 0 << 2 << 4096 << 4096;
    QTest::newRow("too many steps") << 1 << 1000000 << 1000000 << 1073741823;
}

void tst_DeviceHeader::gearRatioSetsTheDialRange()
{
    QFETCH(int, numerator);
    QFETCH(int, denominator);
    QFETCH(int, resolution);
    QFETCH(int, half);
    Header h;
    // Set before onGearRatioChanged, which uses the model's resolution to size the dial.
    h.model.resolution = resolution;
    h.page.onGearRatioChanged(numerator, denominator);
    QCOMPARE(h.page.dial()->minimum(), -half);
    QCOMPARE(h.page.dial()->maximum(), half);
}

void tst_DeviceHeader::modeChoosesDialOrJoypadWithoutWriting()
{
    const QString modes = "<Mode Name=\"Velocity\" Set=\"addr11=1\" Condition=\"\"/>"
                          "<Mode Name=\"Extended Position\" Set=\"addr11=4\" Condition=\"\"/>";
    Header h(QStringLiteral("2.0"), headerItems(), QString(), modes);
    // Velocity puts the joypad in front and Extended Position the dial. Showing a mode through
    // onModeChanged must not emit changeMode; only a change of the combo box's index does.
    QSignalSpy change(&h.page, &TableWidget::changeMode);
    h.page.onModeChanged(QStringLiteral("Velocity"));
    QCOMPARE(h.h()->padStack()->currentWidget(), static_cast<QWidget *>(h.page.joypad()));
    QCOMPARE(h.h()->modeList()->currentText(), QStringLiteral("Velocity"));
    h.page.onModeChanged(QStringLiteral("Extended Position"));
    QCOMPARE(h.h()->padStack()->currentWidget(), static_cast<QWidget *>(h.page.dial()));
    QCOMPARE(change.count(), 0);
    // Moves the combo box away from the shown mode, which emits changeMode once.
    h.h()->modeList()->setCurrentIndex(0);
    QCOMPARE(change.count(), 1);
}

void tst_DeviceHeader::colourButtonWritesTheChosenColour()
{
    // An LED Red item makes the colour button appear. Its click goes through the chooser set in
    // initTestCase, emits changeColor with that colour and stores it on the device.
    Header h(QStringLiteral("2.0"), headerItems(item(25, 1, "LED Red", {}, 2)));
    QSignalSpy color(&h.page, &TableWidget::changeColor);
    QVERIFY(!h.child<QWidget>("ledColorButton")->isHidden());
    h.child<QPushButton>("ledColorButton")->click();
    QCOMPARE(color.count(), 1);
    QCOMPARE(color.first().first().value<QColor>(), QColor(1, 2, 3));
    QCOMPARE(h.d->device.ledColor, QColor(1, 2, 3));
    // without "LED Red" the button is hidden and the LED switch stays
    Header plain;
    QVERIFY(plain.child<QWidget>("ledColorButton")->isHidden());
    QVERIFY(!plain.child<QWidget>("ledSwitch")->isHidden());
}

void tst_DeviceHeader::widgetsCreatedInCodeCarryObjectNames()
{
    Header h;
    // Each name is looked up below the header, so every listed widget must exist there with its
    // object name set.
    for (const char *name : {"factoryResetButton", "rebootButton", "torqueSwitch", "ledSwitch",
                             "modeComboBox", "kesDial", "kesJoypad", "ledColorButton"})
        QVERIFY2(h.h()->findChild<QWidget *>(name), name);
}

// Creates the application object that the widgets need and runs every slot of the test class.
QTEST_MAIN(tst_DeviceHeader)
#include "tst_deviceheader.moc"
