// The state page on records of the real device store and tree: the free-ID list, the guarded
// protocol, return-level, baud-rate and channel choices, and rows of sparse label lists.

#include "control/stateeditor.h"
#include "devmodel/constants.h"
#include "devmodel/devicestore.h"
#include "devmodel/metatypes.h"
#include "devmodel/modelregistry.h"
#include "discovery/devicelistwidget.h"
#include "editorrig.h"
#include "resources/kesresources.h"
#include "support/modalanswerer.h"
#include "support/temphome.h"

#include <QItemSelectionModel>
#include <QMessageBox>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>
#include <QTreeView>

using namespace kestest;

namespace {

// Each of these model numbers must exist in the registry loaded from the built-in descriptions;
// initTestCase fails, naming the model number, at the first one missing.
constexpr quint16 brisk = 2120;   // protocol 2.0 servo, protocol type 1 or 2
constexpr quint16 corvan = 3130;  // can switch to Modbus, protocol type 2 to 10
constexpr quint16 nivero = 400;   // the controller board
constexpr quint16 vantrel = 3300; // the Ethernet bridge

// Builds a device record the way discovery reports one. The Modbus version string gives a Modbus
// RTU connection and any other version a serial one, and protocolOf turns the string into the
// stored protocol value. Every record gets the same firmware version.
kes::DeviceInfo found(const QString &port, int baud, int id, quint16 model,
                      const QString &version = kes::protocolVersion2)
{
    kes::DeviceInfo d;
    d.connectionType =
        version == kes::protocolModbus ? kes::ModbusRtuConnection : kes::SerialConnection;
    d.portName = port;
    d.baudRate = baud;
    d.id = id;
    d.modelNumber = model;
    d.firmwareVersion = 45;
    d.protocolVersion = kes::protocolOf(version);
    return d;
}

// A label list naming every value from minimum to maximum.
QString labelsFor(int minimum, int maximum)
{
    QStringList names;
    for (int v = minimum; v <= maximum; ++v)
        names << QStringLiteral("P%1").arg(v);
    // Joining with colons gives "P1:P2:P3" for 1 to 3, so every value in the range has a name and
    // so gets a row in the page's list.
    return names.join(QLatin1Char(':'));
}

// What happened, in order: boxes (their text and informative text) and the page's signals.
struct Events
{
    // The slots and the box answerer append here in the order things happen. Tests compare the
    // list whole, so both order and count matter.
    QStringList list;
    // Each connection uses the page as its context, so it ends when the page is destroyed. The
    // lambdas hold this, so the Events object must keep one address while the page lives, as the
    // test member does.
    void watch(StateEditor *page)
    {
        QObject::connect(page, &StateEditor::changeId, page,
                         [this](int v) { list << QStringLiteral("id %1").arg(v); });
        QObject::connect(page, &StateEditor::changeBaudrate, page,
                         [this](int v) { list << QStringLiteral("baud %1").arg(v); });
        QObject::connect(page, &StateEditor::changeProtocolVersion, page,
                         [this](int v) { list << QStringLiteral("version %1").arg(v); });
        QObject::connect(page, &StateEditor::changeProtocolType, page,
                         [this](int v) { list << QStringLiteral("type %1").arg(v); });
        QObject::connect(page, &StateEditor::vantrel_changeBaudrate, page,
                         [this](int v) { list << QStringLiteral("bridge baud %1").arg(v); });
        // Only the written value is logged; the item pointer is ignored.
        QObject::connect(page, &StateEditor::writeData, page, [this](const kes::Item *, int v) {
            list << QStringLiteral("write %1").arg(v);
        });
    }
};

// Answers every box with the named button and logs it into the events.
std::unique_ptr<ModalAnswerer> answerBoxes(Events &events, const QString &answer)
{
    // The events are captured by reference, so the answerer must be gone before the events list
    // is. Any modal that is not a message box is closed without a log entry.
    return std::make_unique<ModalAnswerer>([&events, answer](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        if (!box) {
            modal->close();
            return;
        }
        // Entries read "box <text>", with " | <informative text>" appended only when there is
        // informative text. The expected strings in the data rows are built the same way.
        QString entry = QStringLiteral("box ") + box->text();
        if (!box->informativeText().isEmpty())
            entry += QStringLiteral(" | ") + box->informativeText();
        events.list << entry;
        // Every box the page raises must carry this window title.
        QCOMPARE(box->windowTitle(), QStringLiteral("Kestrix Quillon 2.0"));
        for (QAbstractButton *b : box->buttons()) {
            // Ampersands are stripped, so a mnemonic label such as "&Yes" still matches "Yes".
            if (b->text().remove(QLatin1Char('&')) == answer) {
                b->click();
                return;
            }
        }
        // When no button matches, as with the empty answer used by rows that expect no box, the
        // box is rejected.
        box->reject();
    });
}

} // namespace

// Runs the state page against a device store and tree built fresh for each test function. The
// descriptions are loaded once into a registry that all test functions share.
class tst_StateEditor : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs initTestCase once, then init before and cleanup after each test function and
    // each data row.
    void initTestCase();
    void init();
    void cleanup();

    void idListOffersOnlyIdsFreeAtTheDevicesBaudRate_data();
    void idListOffersOnlyIdsFreeAtTheDevicesBaudRate();
    void idListOfTheBridgeIsEmpty();
    void savingAnIdNeedsAPickedRow();
    void idChangeRefillsTheList();
    void protocolTypeChoices_data();
    void protocolTypeChoices();
    void returnLevelBelowAllAsksFirst_data();
    void returnLevelBelowAllAsksFirst();
    void baudRateIsRefusedWhereTheIdIsTaken_data();
    void baudRateIsRefusedWhereTheIdIsTaken();
    void boardBaudRateInformsThenWrites();
    void channelInformsThenWrites();
    void unnamedValuesGetNoRow();
    void refreshSelectsTheDeviceValueWithoutWriting();

private:
    // Returns null when the model has no item of that name. Values written through the pointer, as
    // some tests do, stay in the registry for later test functions, because it is loaded only
    // once.
    kes::Item *registryItem(quint16 model, const QString &name)
    {
        return m_registry[model].itemsByName.value(name);
    }
    // Column 0 holds the values as text and column 1 their labels; the ID test reads "ID 4" beside
    // "4".
    QStringList column(int c) const;
    // Returns the value text of the first selected row, or an empty string when nothing is
    // selected.
    QString pickedValue() const;
    // picks a row as the user does (the selection's signal runs)
    void pick(int value);

    TempHome m_home;
    kes::ModelRegistry m_registry;
    // The tree is built on the store, so cleanup tears these down page first and store last.
    std::unique_ptr<DeviceStore> m_store;
    std::unique_ptr<DeviceListWidget> m_tree;
    std::unique_ptr<StateEditor> m_page;
    Events m_events;
};

void tst_StateEditor::initTestCase()
{
    kes::registerMetaTypes();
    registerEditorTypes();
    kes::initResources();
    QStringList names;
    // All descriptions under the resource folder go into the one registry. The names list is
    // filled by the call and not checked here.
    kes::loadDevices(m_registry, QStringLiteral(":/device/xml/"), names, false);
    for (quint16 model : {brisk, corvan, nivero, vantrel})
        QVERIFY2(m_registry.contains(model), qPrintable(QString::number(model)));
}

void tst_StateEditor::init()
{
    m_store = std::make_unique<DeviceStore>(&m_registry);
    m_tree = std::make_unique<DeviceListWidget>(m_store.get());
    m_page = std::make_unique<StateEditor>();
    // A fresh Events object drops the previous test's log. The old connections went with the page
    // destroyed in cleanup, so only the new page is watched.
    m_events = Events();
    m_events.watch(m_page.get());
}

void tst_StateEditor::cleanup()
{
    m_page.reset();
    // The tree is emptied before it is destroyed, and only after that is the store it was built on
    // released.
    m_tree->clear();
    m_tree.reset();
    m_store.reset();
}

QStringList tst_StateEditor::column(int c) const
{
    QStringList texts;
    const QStandardItemModel *model = m_page->listModel();
    for (int row = 0; row < model->rowCount(); ++row)
        texts << model->item(row, c)->text();
    return texts;
}

QString tst_StateEditor::pickedValue() const
{
    const auto *view = m_page->findChild<QTreeView *>("treeView");
    const QModelIndexList rows = view->selectionModel()->selectedRows(0);
    return rows.isEmpty() ? QString() : m_page->listModel()->itemFromIndex(rows.first())->text();
}

void tst_StateEditor::pick(int value)
{
    auto *view = m_page->findChild<QTreeView *>("treeView");
    const QStringList values = column(0);
    // Rows are found by the value's text, so the value must have a row; otherwise the test fails
    // with the value as its message.
    const int row = values.indexOf(QString::number(value));
    QVERIFY2(row >= 0, qPrintable(QString::number(value)));
    view->selectionModel()->select(m_page->listModel()->index(row, 0),
                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void tst_StateEditor::idListOffersOnlyIdsFreeAtTheDevicesBaudRate_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<QStringList>("first");
    QTest::addColumn<int>("count");
    // 253 IDs without 1, 2, 3 (taken at 57600) and 200 (the board)
    QTest::newRow("packet protocol") << kes::protocolVersion2 << QStringList{"0", "4", "5"} << 249;
    // Modbus also removes 0, which leaves 248 IDs and a list that starts at 4.
    QTest::newRow("Modbus leaves out 0")
        << kes::protocolModbus << QStringList{"4", "5", "6"} << 248;
}

void tst_StateEditor::idListOffersOnlyIdsFreeAtTheDevicesBaudRate()
{
    QFETCH(QString, version);
    QFETCH(QStringList, first);
    QFETCH(int, count);
    // Only the shown device takes the row's protocol. The other records are 2.0 devices that just
    // occupy IDs.
    kes::DeviceInfo *device = m_store->addFound(found("COM3", 57600, 1, corvan, version));
    QVERIFY(device);
    QVERIFY(m_store->addFound(found("COM3", 57600, 2, corvan)));
    QVERIFY(m_store->addFound(found("COM3", 57600, 3, brisk)));
    // the same ID at another rate or on another port is no conflict
    QVERIFY(m_store->addFound(found("COM3", 115200, 4, brisk)));
    QVERIFY(m_store->addFound(found("COM4", 57600, 5, brisk)));

    // The range 0 to 252 is passed in, and the list keeps only the IDs not in use at COM3 and
    // 57600.
    m_page->setItem(device, registryItem(corvan, kes::itemId), 0, 252, false, false);
    const QStringList values = column(0);
    QCOMPARE(values.mid(0, first.size()), first);
    QCOMPARE(values.size(), count);
    // 200 is absent even though no device was added at that ID.
    for (const char *taken : {"1", "2", "3", "200"})
        QVERIFY2(!values.contains(QLatin1String(taken)), taken);
    QCOMPARE(values.last(), QStringLiteral("252"));
    // The label column names each free ID as "ID n".
    QCOMPARE(column(1).at(values.indexOf("4")), QStringLiteral("ID 4"));
}

// A hand-built bridge record reached over TCP gets no ID rows, even for the full 0 to 252 range.
void tst_StateEditor::idListOfTheBridgeIsEmpty()
{
    kes::DeviceInfo bridge;
    bridge.connectionType = kes::TcpBridgeConnection;
    bridge.deviceType = kes::bridgeType;
    bridge.id = kes::bridgeId;
    bridge.modelNumber = vantrel;
    m_page->setItem(&bridge, registryItem(brisk, kes::itemId), 0, 252, false, false);
    QCOMPARE(m_page->listModel()->rowCount(), 0);
}

void tst_StateEditor::savingAnIdNeedsAPickedRow()
{
    kes::DeviceInfo *device = m_store->addFound(found("COM3", 57600, 1, brisk));
    m_page->setItem(device, registryItem(brisk, kes::itemId), 0, 252, false, false);
    // Before any pick, neither the disabled button nor a direct call of the slot emits anything.
    QVERIFY(!button(m_page.get(), "saveButton")->isEnabled());
    m_page->on_saveButton_clicked();
    QCOMPARE(m_events.list, QStringList());
    // Picking a row is what enables saving. The click then emits only the ID change, with no
    // write.
    pick(7);
    QVERIFY(button(m_page.get(), "saveButton")->isEnabled());
    button(m_page.get(), "saveButton")->click();
    QCOMPARE(m_events.list, QStringList{"id 7"});
}

void tst_StateEditor::idChangeRefillsTheList()
{
    kes::DeviceInfo *device = m_store->addFound(found("COM3", 57600, 1, brisk));
    m_page->setItem(device, registryItem(brisk, kes::itemId), 0, 252, false, false);
    // The store moves the device from 1 to 7 before the page is told. The refill therefore sees 1
    // as free and 7 as taken by the device itself.
    m_store->setId(device, 7);
    m_page->onIdChanged(7);
    QVERIFY(column(0).contains("1"));
    QVERIFY(!column(0).contains("7"));
}

void tst_StateEditor::protocolTypeChoices_data()
{
    // Each row gives the item's range, the device ID, the value picked, the button that answers
    // any box, and the expected log.
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QStringList>("events");
    const QString sbus = QStringLiteral(
        "box Experimental S.BUS is an experimental protocol and may not fully support all the "
        "features of S.BUS and also may not be fully compatible with other 3rd party devices. | "
        "Do you want to continue?");
    // The iBUS text ends with a space of its own, so two spaces stand before the bar in the
    // expected entry.
    const QString ibus = QStringLiteral(
        "box Experimental iBUS is an experimental protocol and may not fully support all the "
        "features of iBUS and also may not be fully compatible with other 3rd party devices.  | "
        "Do you want to continue?");
    // A range that stops below 10 turns the pick into a protocol version change. A range that
    // reaches 10 turns it into a protocol type change.
    QTest::newRow("range without Modbus switches the version")
        << 1 << 2 << 1 << 1 << "" << QStringList{"version 1"};
    QTest::newRow("Modbus on ID 5") << 2 << 10 << 5 << 10 << "" << QStringList{"type 10"};
    QTest::newRow("back to 2.0 from a Modbus range")
        << 2 << 10 << 5 << 2 << "" << QStringList{"type 2"};
    // Modbus on ID 0 brings up a box and emits neither signal.
    QTest::newRow("Modbus on ID 0 is refused")
        << 2 << 10 << 0 << 10 << "OK"
        << QStringList{"box For Modbus, ID 0 is not allowed.\nPlease try again with another ID."};
    QTest::newRow("S.BUS, yes") << 1 << 22 << 1 << 20 << "Yes" << QStringList{sbus, "write 20"};
    QTest::newRow("S.BUS, no") << 1 << 22 << 1 << 20 << "No" << QStringList{sbus};
    QTest::newRow("iBUS, yes") << 1 << 22 << 1 << 21 << "Yes" << QStringList{ibus, "write 21"};
    QTest::newRow("iBUS, no") << 1 << 22 << 1 << 21 << "No" << QStringList{ibus};
    // 22 is written without a box, and picking 3 logs nothing at all.
    QTest::newRow("22 is written at once") << 1 << 22 << 1 << 22 << "" << QStringList{"write 22"};
    QTest::newRow("3 does nothing") << 1 << 22 << 1 << 3 << "" << QStringList{};
}

void tst_StateEditor::protocolTypeChoices()
{
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(int, id);
    QFETCH(int, value);
    QFETCH(QString, answer);
    QFETCH(QStringList, events);
    // The device ID comes from the row, because ID 0 is what blocks Modbus.
    kes::DeviceInfo *device = m_store->addFound(found("COM3", 57600, id, corvan));
    ItemFields fields;
    fields.name = kes::itemProtocolType;
    fields.value = 2;
    fields.min = QString::number(minimum);
    fields.max = QString::number(maximum);
    fields.label = labelsFor(minimum, maximum);
    // makeItem builds the item from the fields. Its value 2 is the device's current choice, and
    // every value in the range is named.
    const auto item = makeItem(fields);
    m_page->setItem(device, item.get(), minimum, maximum, false, false);
    pick(value);
    // The answerer is set up after the pick and before the click, since the boxes in these rows
    // come from saving.
    const auto answerer = answerBoxes(m_events, answer);
    button(m_page.get(), "saveButton")->click();
    QCOMPARE(m_events.list, events);
    // a refusal leaves the pick on screen
    QCOMPARE(pickedValue(), QString::number(value));
}

void tst_StateEditor::returnLevelBelowAllAsksFirst_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<QString>("picked");
    // Value 2 writes with no box. Value 0 asks first, and answering No puts the selection back on
    // the device's value 1.
    const QString ask = QStringLiteral(
        "box Depending on Return Level, Quillon will not update normally. | Do you want to "
        "continue?");
    QTest::newRow("all is written at once") << 2 << "" << QStringList{"write 2"} << "2";
    QTest::newRow("ping only, yes") << 0 << "Yes" << QStringList{ask, "write 0"} << "0";
    QTest::newRow("ping only, no") << 0 << "No" << QStringList{ask} << "1";
}

void tst_StateEditor::returnLevelBelowAllAsksFirst()
{
    QFETCH(int, value);
    QFETCH(QString, answer);
    QFETCH(QStringList, events);
    QFETCH(QString, picked);
    kes::DeviceInfo *device = m_store->addFound(found("COM3", 57600, 1, brisk));
    kes::Item *item = registryItem(brisk, kes::itemStatusReturnLevel);
    // The test depends on the registry's return-level item having memory 2.
    QCOMPARE(item->memory, quint8(2));
    item->value = 1;
    // With the last argument true, no save click is made: the pick itself leads to the box and to
    // the write.
    m_page->setItem(device, item, 0, 2, false, true);
    // setItem selects the row of the item's current value.
    QCOMPARE(pickedValue(), QStringLiteral("1"));
    const auto answerer = answerBoxes(m_events, answer);
    pick(value);
    QCOMPARE(m_events.list, events);
    QCOMPARE(pickedValue(), picked);
}

void tst_StateEditor::baudRateIsRefusedWhereTheIdIsTaken_data()
{
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("code");
    QTest::addColumn<QStringList>("events");
    // The rows use baud codes. Going by the records below and the row names, 0 is 9600, 2 is
    // 115200 and 3 is 1 Mbps.
    const QString refusal = QStringLiteral(
        "box Same ID founded!!!\nWhen changing the baudrate, please make sure that none of "
        "connected Kestrixs has an identical ID in the desired baudrate to change.\nPlease try "
        "again with non conflicting ID.");
    QTest::newRow("ID 1 is taken at 115200") << "device" << 2 << QStringList{refusal};
    QTest::newRow("no device at 1 Mbps") << "device" << 3 << QStringList{"baud 3"};
    QTest::newRow("group member ID 2 is taken at 1 Mbps") << "group" << 3 << QStringList{refusal};
    QTest::newRow("group is free at 9600") << "group" << 0 << QStringList{"baud 0"};
    // A bridge on the serial bus at ID 252 clashes with the 2.0 device at 252 and 115200. Over TCP
    // no check is made, and the bridge's own baud signal is emitted instead.
    QTest::newRow("bridge on the bus is tested") << "serial bridge" << 2 << QStringList{refusal};
    QTest::newRow("bridge over TCP is always free")
        << "TCP bridge" << 2 << QStringList{"bridge baud 2"};
}

void tst_StateEditor::baudRateIsRefusedWhereTheIdIsTaken()
{
    QFETCH(QString, shown);
    QFETCH(int, code);
    QFETCH(QStringList, events);
    kes::DeviceInfo *device = m_store->addFound(found("COM3", 57600, 1, brisk));
    QVERIFY(m_store->addFound(found("COM3", 57600, 2, brisk)));
    // ID 1 at 115200 is what makes the page refuse code 2 for the device.
    QVERIFY(m_store->addFound(found("COM3", 115200, 1, brisk)));
    // ID 2 at 1 Mbps clashes only for the group, whose members include ID 2 at 57600.
    QVERIFY(m_store->addFound(found("COM3", 1000000, 2, corvan)));
    QVERIFY(m_store->addFound(found("COM3", 115200, 252, brisk)));
    kes::DeviceInfo *bridge = m_store->addFound(found("COM3", 57600, 252, vantrel));
    QVERIFY(bridge);
    // The store itself marks the Vantrel record as a bridge.
    QCOMPARE(bridge->deviceType, kes::bridgeType);
    if (shown == QLatin1String("group"))
        device = DeviceStore::groupOf(device);
    else if (shown.endsWith(QLatin1String("bridge")))
        device = bridge;
    // The same stored bridge record is switched to TCP after it was added.
    if (shown == QLatin1String("TCP bridge"))
        bridge->connectionType = kes::TcpBridgeConnection;
    QVERIFY(device);

    kes::Item *item = registryItem(brisk, kes::itemBaudRateBus);
    // Codes 0 to 7 are offered, and the refusal box is answered with OK.
    m_page->setItem(device, item, 0, 7, false, false);
    pick(code);
    const auto answerer = answerBoxes(m_events, "OK");
    button(m_page.get(), "saveButton")->click();
    QCOMPARE(m_events.list, events);
}

void tst_StateEditor::boardBaudRateInformsThenWrites()
{
    kes::DeviceInfo *board = m_store->addFound(found("COM3", 57600, kes::boardId, nivero));
    QVERIFY(board);
    kes::Item *item = registryItem(nivero, kes::itemBaudRateBus);
    item->value = 1;
    // The last argument follows the registry item's memory, and the branch below clicks save only
    // when the pick does not write by itself. The expected log is the same either way: the
    // information box, then the write of 3.
    m_page->setItem(board, item, 0, 7, false, item->memory == 2);
    const auto answerer = answerBoxes(m_events, "OK");
    pick(3);
    if (item->memory != 2)
        button(m_page.get(), "saveButton")->click();
    QCOMPARE(m_events.list,
             (QStringList{"box Scanning for other baud rates or selecting Kestrix with different "
                          "baud rate will automatically update the Baud Rate (BUS) of Nivero.",
                          "write 3"}));
}

// The three labels name values 0, 1 and 2, so pick 2 is "Both". Saving shows the restart notice
// and then writes 2.
void tst_StateEditor::channelInformsThenWrites()
{
    kes::DeviceInfo *board = m_store->addFound(found("COM3", 57600, kes::boardId, nivero));
    ItemFields fields;
    fields.name = kes::itemKestrixChannel;
    fields.max = QStringLiteral("2");
    fields.label = QStringLiteral("Channel A:Channel B:Both");
    const auto item = makeItem(fields);
    m_page->setItem(board, item.get(), 0, 2, false, false);
    pick(2);
    const auto answerer = answerBoxes(m_events, "OK");
    button(m_page.get(), "saveButton")->click();
    QCOMPARE(m_events.list,
             (QStringList{"box After saving the channel setting, completely turn off the power "
                          "of Nivero and restart to apply the change.",
                          "write 2"}));
}

void tst_StateEditor::unnamedValuesGetNoRow()
{
    kes::DeviceInfo *device = m_store->addFound(found("COM3", 57600, 1, corvan));
    kes::Item *item = registryItem(corvan, kes::itemProtocolType);
    // Of the nine values 2 to 10, only the two that the registry item names get rows, each listed
    // with its label.
    m_page->setItem(device, item, 2, 10, false, false);
    QCOMPARE(column(0), (QStringList{"2", "10"}));
    QCOMPARE(column(1), (QStringList{"2.0", "Modbus RTU"}));
}

void tst_StateEditor::refreshSelectsTheDeviceValueWithoutWriting()
{
    kes::DeviceInfo *device = m_store->addFound(found("COM3", 57600, 1, brisk));
    kes::Item *item = registryItem(brisk, kes::itemStatusReturnLevel);
    item->value = 2;
    m_page->setItem(device, item, 0, 2, false, true);
    // The answerer logs any box, so the empty log shows that updateValue raised no box and wrote
    // nothing. This holds even for value 0, which a pick would ask about.
    const auto answerer = answerBoxes(m_events, "No");
    m_page->updateValue(0);
    QCOMPARE(pickedValue(), QStringLiteral("0"));
    // 5 lies outside the 0 to 2 range and has no row, so the selection stays on 0.
    m_page->updateValue(5);
    QCOMPARE(pickedValue(), QStringLiteral("0"));
    QCOMPARE(m_events.list, QStringList());
}

QTEST_MAIN(tst_StateEditor)
#include "tst_stateeditor.moc"
