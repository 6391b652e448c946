// The control-table page: which editor page a selected item opens and how, the item name with
// its firmware check, which pages may be used, the angle presets, the title and the dial.
#include "control/angleeditor.h"
#include "control/defaultview.h"
#include "control/flageditor.h"
#include "control/gaugeeditor.h"
#include "control/intview.h"
#include "control/ipeditor.h"
#include "control/itemdetail.h"
#include "control/productview.h"
#include "control/speededitor.h"
#include "control/stateeditor.h"
#include "control/tablewidget.h"
#include "editorrig.h"
#include "resources/kesresources.h"
#include "tablerig.h"
#include "widgets/kesdial.h"
#include "widgets/togglebutton.h"

#include <QLabel>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTest>
#include <QTreeView>

using kestest::item;
using kestest::TableDevice;

namespace {

// Each item call adds one control-table entry. Going by the rows of the tests below, the last
// number is the kind that picks the editor page (3 opens the StateEditor, for example). The fifth
// marks the area: 1 for EEPROM, 2 for RAM and 3 for hybrid. Kind 12 at address 36 opens no page.
// The indirect address sits in a category of its own at the end.
QString servoItems()
{
    return item(0, 2, "Model Number", {}, 1, 1, 0) + item(2, 2, "Plain Number", {}, 1, 3, 1) +
           item(4, 1, "State", "Label=\"Off:On\"", 1, 3, 3) + item(5, 1, "Gauge", {}, 1, 3, 5) +
           item(6, 4, "Present Position", "Unit=\"deg\" Scale=\"0.088\"", 2, 1, 6) +
           item(10, 4, "Goal Position", "Unit=\"deg\" Scale=\"0.088\"", 2, 3, 7) +
           item(14, 4, "Max Position Limit", "Unit=\"deg\" Scale=\"0.088\"", 1, 3, 7) +
           item(18, 1, "Flags", "Label=\"A:B\"", 1, 3, 9) + item(19, 1, "Operating Mode") +
           item(20, 2, "Speed", "Direction=\"1024\"", 2, 3, 11) +
           item(24, 4, "Address", {}, 1, 3, 21) +
           item(28, 1, "Too New", "MinimumVersion=\"41\"", 1, 3, 3) +
           item(29, 1, "Eeprom State", "Label=\"Off:On\"", 1, 3, 3) +
           item(30, 1, "Hybrid State", "Label=\"Off:On\"", 3, 3, 3) +
           item(32, 4, "Unscaled Goal", {}, 2, 3, 7) + item(36, 1, "Odd Kind", {}, 1, 3, 12) +
           item(210, 1, "High State", "Label=\"Off:On\"", 2, 3, 3) +
           "<Category Name=\"Indirect Address\"><Item Address=\"168\" Memory=\"2\" Length=\"2\" "
           "Name=\"Indirect Address 1\" RW=\"3\" Min=\"0\" Max=\"661\" Init=\"0\" Multi=\"1\" "
           "UI=\"1\"/></Category>";
}

// Bundles what one table page needs. The control and group options are declared before the widget
// that takes their addresses. The model is read from servoItems with an optional header, and the
// device record is handed to the widget after construction.
struct Page
{
    kes::ControlOption control;
    kes::GroupOption groups;
    TableWidget page{&control, &groups, 100};
    kes::ModelInfo model;
    std::unique_ptr<TableDevice> d;

    // The defaults give a 2.0 device on firmware 40, which is below the version 41 that the Too
    // New item asks for.
    explicit Page(const QString &protocol = QStringLiteral("2.0"), int firmware = 40,
                  const QString &header = QString())
        : model(kestest::modelFrom(servoItems(), header))
    {
        d = std::make_unique<TableDevice>(&model, protocol, firmware);
        page.setDevice(&model, &d->device);
    }
    template <class T> T *find() const { return page.findChild<T *>(); }
    // The page shown on the editor stack, which changes when an item is selected.
    QWidget *current() const { return page.editorStack()->currentWidget(); }
    // The tests require true for every address they select.
    bool select(int address) { return page.selectAddress(address); }
    int spinValue() const { return find<AngleEditor>()->findChild<QSpinBox *>("spinBox")->value(); }
};

// These are the five editor pages whose enabled state the lock test checks; the view pages are not
// among them.
QList<QWidget *> editablePages(const Page &p)
{
    return {p.find<StateEditor>(), p.find<GaugeEditor>(), p.find<AngleEditor>(),
            p.find<FlagEditor>(), p.find<SpeedEditor>()};
}

} // namespace

class tst_TableWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        kestest::registerEditorTypes();
        kes::initResources();
    }
    void selectedItemOpensThePageOfItsKind_data();
    void selectedItemOpensThePageOfItsKind();
    void multiturnGoalOpensTheGaugeWithTheMultiturnRange();
    void modbusIndirectItemsOpenReadOnlyInTheGauge();
    void firmwareCheckMarksNewerItemsReadOnly_data();
    void firmwareCheckMarksNewerItemsReadOnly();
    void editablePagesFollowConnectionAreaAndLocks_data();
    void editablePagesFollowConnectionAreaAndLocks();
    void anglePresetsCentreOnThePositionRange_data();
    void anglePresetsCentreOnThePositionRange();
    void titleShrinksForLongModelNames_data();
    void titleShrinksForLongModelNames();
    void dialRangeFollowsTheMinMaxType_data();
    void dialRangeFollowsTheMinMaxType();
    void torqueSwitchFollowsTheHoldingItemsOnSetDevice_data();
    void torqueSwitchFollowsTheHoldingItemsOnSetDevice();
    void categoryRowClearsTheItemPanel();
    void refreshMovesReadOnlyPagesAndWritesMoveWritablePages();
    void selectionIsRestoredForTheModel();
};

void tst_TableWidget::selectedItemOpensThePageOfItsKind_data()
{
    // Each address maps to the class name of the page it must open.
    QTest::addColumn<int>("address");
    QTest::addColumn<QString>("page");
    QTest::newRow("Model Number") << 0 << "ProductView";
    QTest::newRow("1 IntOperation") << 2 << "IntView";
    QTest::newRow("3 StateOperation") << 4 << "StateEditor";
    QTest::newRow("5 GaugeController") << 5 << "GaugeEditor";
    QTest::newRow("6 AngleView") << 6 << "AngleEditor";
    QTest::newRow("7 AngleOperation") << 10 << "AngleEditor";
    QTest::newRow("9 FlagOperation") << 18 << "FlagEditor";
    QTest::newRow("11 SpeedOperation") << 20 << "SpeedEditor";
    QTest::newRow("21 IPv4 address") << 24 << "IpEditor";
}

void tst_TableWidget::selectedItemOpensThePageOfItsKind()
{
    QFETCH(int, address);
    QFETCH(QString, page);
    Page p;
    QVERIFY(p.select(address));
    QCOMPARE(p.page.selectedAddress(), address);
    // The page is compared by the class name taken from Qt's meta-object.
    QCOMPARE(QString::fromLatin1(p.current()->metaObject()->className()), page);
    // The name label shows the item's name from the model.
    QCOMPARE(p.page.nameLabel()->text(), p.model.itemsByAddress.value(address)->name);
    // a kind without a page keeps the page that was shown
    QVERIFY(p.select(36));
    QCOMPARE(QString::fromLatin1(p.current()->metaObject()->className()), page);
}

void tst_TableWidget::multiturnGoalOpensTheGaugeWithTheMultiturnRange()
{
    Page p;
    // Operating Mode 4 sends the goal position at address 10 to the gauge instead of the angle
    // editor.
    p.model.itemsByName.value("Operating Mode")->value = 4;
    QVERIFY(p.select(10));
    QCOMPARE(p.current(), p.find<GaugeEditor>());
    QVERIFY(p.select(14)); // a limit always opens in the angle editor
    QCOMPARE(p.current(), p.find<AngleEditor>());
}

void tst_TableWidget::modbusIndirectItemsOpenReadOnlyInTheGauge()
{
    // Under MODBUS, the indirect address at 168 opens in the gauge with its save button hidden.
    Page p(QStringLiteral("MODBUS"));
    QVERIFY(p.select(168));
    QCOMPARE(p.current(), p.find<GaugeEditor>());
    QVERIFY(!kestest::shown(kestest::button(p.find<GaugeEditor>(), "saveButton")));
}

void tst_TableWidget::firmwareCheckMarksNewerItemsReadOnly_data()
{
    QTest::addColumn<int>("firmware");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("tip");
    QTest::addColumn<bool>("readOnly");
    // Firmware 40 is below the item's MinimumVersion 41. The name therefore gains "(FW v41)", the
    // tooltip explains why, and the state page hides its save button. None of this happens at
    // firmware 41 or with firmware below 10.
    QTest::newRow("older firmware") << 40 << "Too New(FW v41)"
                                    << "Supported by Firmware version 41 or higher." << true;
    QTest::newRow("as new as the item") << 41 << "Too New"
                                        << "" << false;
    QTest::newRow("firmware below 10 is not checked") << 9 << "Too New"
                                                      << "" << false;
}

void tst_TableWidget::firmwareCheckMarksNewerItemsReadOnly()
{
    QFETCH(int, firmware);
    QFETCH(QString, name);
    QFETCH(QString, tip);
    QFETCH(bool, readOnly);
    Page p(QStringLiteral("2.0"), firmware);
    QVERIFY(p.select(28));
    QCOMPARE(p.page.nameLabel()->text(), name);
    QCOMPARE(p.page.nameLabel()->toolTip(), tip);
    // Read-only here means the save button is not shown.
    QCOMPARE(!kestest::shown(kestest::button(p.find<StateEditor>(), "saveButton")), readOnly);
}

void tst_TableWidget::editablePagesFollowConnectionAreaAndLocks_data()
{
    QTest::addColumn<QString>("protocol");
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("connected");
    QTest::addColumn<bool>("torque");
    QTest::addColumn<int>("address");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("saveEnabled"); // else Apply
    // A disconnected device, and 1.0 items at address 200 and above, disable every editable page.
    // With torque on, the EEPROM item is locked, while RAM and hybrid items stay enabled with
    // Apply instead of Save. A bridge stays enabled whatever the torque.
    QTest::newRow("disconnected") << "2.0"
                                  << "Kestrix2" << false << false << 29 << false << true;
    QTest::newRow("1.0 at 200 and above") << "1.0"
                                          << "Kestrix1" << true << false << 210 << false << true;
    QTest::newRow("EEPROM, torque off") << "2.0"
                                        << "Kestrix2" << true << false << 29 << true << true;
    QTest::newRow("EEPROM, torque on") << "2.0"
                                       << "Kestrix2" << true << true << 29 << false << false;
    QTest::newRow("RAM, torque on") << "2.0"
                                    << "Kestrix2" << true << true << 210 << true << false;
    QTest::newRow("hybrid, torque on") << "2.0"
                                       << "Kestrix2" << true << true << 30 << true << false;
    QTest::newRow("bridge") << "2.0"
                            << "Vantrel" << true << true << 29 << true << true;
}

void tst_TableWidget::editablePagesFollowConnectionAreaAndLocks()
{
    QFETCH(QString, protocol);
    QFETCH(QString, type);
    QFETCH(bool, connected);
    QFETCH(bool, torque);
    QFETCH(int, address);
    QFETCH(bool, enabled);
    QFETCH(bool, saveEnabled);
    Page p(protocol);
    p.d->device.deviceType = type;
    p.d->device.connected = connected;
    QVERIFY(p.select(address));
    // The torque state is applied after the selection, so the lock acts on the page that is
    // already open.
    p.page.onTorqueChanged(torque);
    for (QWidget *page : editablePages(p))
        QVERIFY2(page->isEnabled() == enabled, page->metaObject()->className());
    // Disabled pages and the bridge row have no button expectation.
    if (!enabled || type == QLatin1String("Vantrel"))
        return;
    auto *state = p.find<StateEditor>();
    QCOMPARE(kestest::button(state, "saveButton")->isEnabled(), saveEnabled);
    // In every row that is checked, Save and Apply are enabled opposite each other.
    QCOMPARE(kestest::button(state, "applyButton")->isEnabled(), !saveEnabled);
}

void tst_TableWidget::anglePresetsCentreOnThePositionRange_data()
{
    QTest::addColumn<QString>("header");
    QTest::addColumn<int>("address");
    QTest::addColumn<QList<int>>("presets"); // ccw, centre, cw
    const QString zeroBased = "MinMaxType=\"2\" PositionMin=\"0\" PositionMax=\"4095\"";
    const QString centred = "MinMaxType=\"1\" PositionMin=\"-2048\" PositionMax=\"2047\"";
    // s = trunc(90 / 0.088) = 1022
    QTest::newRow("range 0..4095") << zeroBased << 10 << QList<int>{3071, 2048, 1025};
    // For the centred range the presets sit 1022 on either side of 0, while the zero-based rows
    // sit 1023 on either side of 2048.
    QTest::newRow("centre 0") << centred << 10 << QList<int>{1022, 0, -1022};
    // Without a scale the presets collapse: all 0 for the centred range, and 2048 plus or minus 1
    // for the zero-based one.
    QTest::newRow("no scale gives presets of 0") << centred << 32 << QList<int>{0, 0, 0};
    QTest::newRow("no scale off centre") << zeroBased << 32 << QList<int>{2049, 2048, 2047};
}

void tst_TableWidget::anglePresetsCentreOnThePositionRange()
{
    QFETCH(QString, header);
    QFETCH(int, address);
    QFETCH(QList<int>, presets);
    kes::ControlOption control;
    kes::GroupOption groups;
    TableWidget page(&control, &groups, 100);
    // The row's header attributes fill %1 and the shared items fill %2, so only the position range
    // differs between rows.
    QString text = QStringLiteral("<?xml version=\"1.0\"?><Device Name=\"Test Servo\" "
                                  "ModelNumber=\"3000\" AngleRange=\"360.0\" Type=\"Kestrix2\" "
                                  "Resolution=\"4096\" %1><ControlItems>%2</ControlItems></Device>")
                       .arg(header, servoItems());
    kes::DescriptionRead read = kes::readDescription(text.toUtf8(), false);
    QCOMPARE(int(read.result), int(kes::DescriptionResult::Loaded));
    TableDevice d(&read.model);
    page.setDevice(&read.model, &d.device);
    QVERIFY(page.selectAddress(address));
    auto *angle = page.findChild<AngleEditor *>();
    auto *spin = angle->findChild<QSpinBox *>("spinBox");
    const char *buttons[] = {"ccwButton", "centerButton", "cwButton"};
    for (int i = 0; i < 3; ++i) {
        // The spin box starts at 1, or at 2 when the preset is 1. It never already holds the
        // expected preset, so each click must move it.
        spin->setValue(presets[i] == 1 ? 2 : 1);
        kestest::button(angle, buttons[i])->click();
        QCOMPARE(spin->value(), presets[i]);
    }
    angle->clearDevice();
}

void tst_TableWidget::titleShrinksForLongModelNames_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("size");
    // Names of up to 25 characters keep the 18px bold title; from 26 characters it drops to 14px.
    QTest::newRow("25 characters") << 25 << "bold 18px";
    QTest::newRow("26 characters") << 26 << "bold 14px";
}

void tst_TableWidget::titleShrinksForLongModelNames()
{
    QFETCH(int, length);
    QFETCH(QString, size);
    Page p;
    p.model.name = QString(length, QLatin1Char('x'));
    // setDevice is called again so that the title is rebuilt from the renamed model.
    p.page.setDevice(&p.model, &p.d->device);
    QCOMPARE(p.page.titleLabel()->text(), p.model.name);
    QVERIFY(p.page.titleLabel()->styleSheet().contains(size));
}

void tst_TableWidget::dialRangeFollowsTheMinMaxType_data()
{
    QTest::addColumn<QString>("header");
    QTest::addColumn<int>("resolution");
    QTest::addColumn<QString>("gear");
    QTest::addColumn<QList<int>>("dial"); // minimum, maximum, min limit, max limit, angle
    // Type 2 takes the limits from PositionMin and PositionMax and shows the angle range as the
    // whole number 300.
    QTest::newRow("type 2") << "MinMaxType=\"2\" PositionMin=\"0\" PositionMax=\"4095\" "
                               "AngleRange=\"300.7\""
                            << 0 << "" << QList<int>{0, 4095, 0, 4095, 300};
    // The type 3 rows fit half the resolution times denominator over numerator: 2048 * 3 / 2 =
    // 3072. A zero numerator leaves plain 2048, and a lone denominator 5 with resolution 100 gives
    // 50 * 5 = 250.
    QTest::newRow("type 3 with a gear ratio")
        << "MinMaxType=\"3\" Resolution=\"4096\" AngleRange=\"360\"" << 4096
        << item(40, 2, "Gear Ratio Numerator", "Init=\"2\"") +
               item(42, 2, "Gear Ratio Denominator", "Init=\"3\"")
        << QList<int>{-3072, 3072, -3072, 3072, 360};
    QTest::newRow("type 3 with a zero numerator")
        << "MinMaxType=\"3\" Resolution=\"4096\" AngleRange=\"360\"" << 4096
        << item(40, 2, "Gear Ratio Numerator", "Init=\"0\"")
        << QList<int>{-2048, 2048, -2048, 2048, 360};
    QTest::newRow("type 3 with the denominator only")
        << "MinMaxType=\"3\" Resolution=\"100\" AngleRange=\"360\"" << 100
        << item(42, 2, "Gear Ratio Denominator", "Init=\"5\"")
        << QList<int>{-250, 250, -250, 250, 360};
}

void tst_TableWidget::dialRangeFollowsTheMinMaxType()
{
    QFETCH(QString, header);
    QFETCH(int, resolution);
    QFETCH(QString, gear);
    QFETCH(QList<int>, dial);
    // Every model has a plain number item plus the row's gear items, if there are any.
    const QString text = QStringLiteral("<?xml version=\"1.0\"?><Device Name=\"Geared\" "
                                        "ModelNumber=\"3001\" Type=\"Kestrix2\" %1><ControlItems>"
                                        "%2</ControlItems></Device>")
                             .arg(header, item(2, 2, "Plain Number") + gear);
    kes::DescriptionRead read = kes::readDescription(text.toUtf8(), false);
    QCOMPARE(int(read.result), int(kes::DescriptionResult::Loaded));
    // the resolution as the model record holds it, whatever the reader derives
    if (read.model.minMaxType == 3)
        read.model.resolution = resolution;
    kes::ControlOption control;
    kes::GroupOption groups;
    TableWidget page(&control, &groups, 100);
    TableDevice d(&read.model);
    page.setDevice(&read.model, &d.device);
    // In every row, the minimum and maximum match the two limits.
    const KesDial *k = page.dial();
    QCOMPARE(
        (QList<int>{k->minimum(), k->maximum(), k->minLimit(), k->maxLimit(), k->angleRange()}),
        dial);
}

void tst_TableWidget::torqueSwitchFollowsTheHoldingItemsOnSetDevice_data()
{
    // values of "Torque Enable", "Mate Torque Enable" and "Lock"; -1 leaves the item out
    QTest::addColumn<QList<int>>("holding");
    QTest::addColumn<bool>("torqueFlag"); // what the device record last stored
    QTest::addColumn<bool>("on");
    // Only the row with Lock at 1 turns the switch on, even though its stored flag is clear. In
    // the other rows a set torque item or stored flag leaves the switch off.
    QTest::newRow("lock set, flag clear") << QList<int>{0, 0, 1} << false << true;
    QTest::newRow("torque set, lock clear") << QList<int>{1, 0, 0} << true << false;
    QTest::newRow("torque set, no lock item") << QList<int>{1, -1, -1} << true << false;
    QTest::newRow("mate torque set, no lock item") << QList<int>{0, 1, -1} << false << false;
    QTest::newRow("all clear, flag set") << QList<int>{0, 0, 0} << true << false;
}

void tst_TableWidget::torqueSwitchFollowsTheHoldingItemsOnSetDevice()
{
    QFETCH(QList<int>, holding);
    QFETCH(bool, torqueFlag);
    QFETCH(bool, on);
    const QStringList names{"Torque Enable", "Mate Torque Enable", "Lock"};
    QString items = item(0, 2, "Model Number", {}, 1, 1, 0);
    for (int i = 0; i < names.size(); ++i)
        if (holding[i] >= 0)
            items += item(64 + i, 1, names[i], {}, 2);
    kes::ModelInfo model = kestest::modelFrom(items);
    for (int i = 0; i < names.size(); ++i)
        if (holding[i] >= 0)
            model.itemsByName.value(names[i])->value = holding[i];
    TableDevice d(&model);
    d.device.torqueEnable = torqueFlag;
    kes::ControlOption control;
    kes::GroupOption groups;
    TableWidget page(&control, &groups, 100);
    page.setDevice(&model, &d.device);
    // The switch is found by its object name, and its toggle state is what the row checks.
    auto *torqueSwitch = page.findChild<ToggleButton *>(QStringLiteral("torqueSwitch"));
    QVERIFY(torqueSwitch);
    QCOMPARE(torqueSwitch->toggle(), on);
}

void tst_TableWidget::categoryRowClearsTheItemPanel()
{
    Page p;
    QVERIFY(p.select(4));
    QTreeView *view = p.page.view();
    // servoItems ends with the Indirect Address category, so the last top-level row is that
    // category.
    const int last = view->model()->rowCount() - 1;
    view->selectionModel()->select(view->model()->index(last, 0),
                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // Selecting the category leaves no address, shows the default page, blanks the name and sets
    // both detail texts to "-".
    QCOMPARE(p.page.selectedAddress(), -1);
    QCOMPARE(p.current(), p.find<DefaultView>());
    QVERIFY(p.page.nameLabel()->text().isEmpty());
    QCOMPARE(p.page.detail()->valueText(), QStringLiteral("-"));
    QCOMPARE(p.page.detail()->realText(), QStringLiteral("-"));
}

void tst_TableWidget::refreshMovesReadOnlyPagesAndWritesMoveWritablePages()
{
    Page p;
    kes::Item *gauge = p.model.itemsByAddress.value(5);
    QVERIFY(p.select(5));
    auto *page = p.find<GaugeEditor>();
    auto *spin = page->findChild<QSpinBox *>();
    QVERIFY(spin);
    const int before = spin->value();
    gauge->value = 77;
    // The refresh rereads the model, so the detail shows the new value 77.
    p.page.refresh();
    QCOMPARE(p.page.detail()->valueText(), QStringLiteral("77"));
    QCOMPARE(spin->value(), before); // a refresh leaves what the user may be typing
    // A completed write for address 5 is what moves the open page's spin box to the item's value.
    p.page.onWriteCompleted1(5, gauge);
    QCOMPARE(spin->value(), 77);
}

void tst_TableWidget::selectionIsRestoredForTheModel()
{
    Page p;
    // With nothing stored yet, restoring selects the first row, the Model Number at 0.
    p.page.restoreSelection();
    QCOMPARE(p.page.selectedAddress(), 0); // the first row
    QVERIFY(p.select(20));
    TableDevice other(&p.model);
    // Setting another device record clears the selection, and restoring brings back address 20 for
    // the same model.
    p.page.setDevice(&p.model, &other.device);
    QCOMPARE(p.page.selectedAddress(), -1);
    p.page.restoreSelection();
    QCOMPARE(p.page.selectedAddress(), 20);
}

QTEST_MAIN(tst_TableWidget)
#include "tst_tablewidget.moc"
