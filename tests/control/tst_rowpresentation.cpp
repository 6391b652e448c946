// Row presentation of the control table: the Address column by protocol, the shade and access
// of rows by protocol, firmware and torque.
#include "control/rowpresentation.h"
#include "tablerig.h"

#include <QSignalSpy>
#include <QTest>

using kestest::item;
using kestest::TableDevice;

namespace {

// The shades compared with the cells' backgrounds: black at alpha 70 and at alpha 200, and
// transparent for no tint.
const QColor grey(0, 0, 0, 70);
const QColor dark(0, 0, 0, 200);
const QColor clear(Qt::transparent);

// One model holds every case below: a word item and two byte items at 10 to 12, return delay at 9,
// a protocol-type item with a minimum version, items at 20, 30, 64, 210 and 212, and an indirect
// address at 168.
kes::ModelInfo servo()
{
    return kestest::modelFrom(
        item(10, 2, "Word Item") + item(11, 1, "Odd Byte") + item(12, 1, "Even Byte") +
        item(9, 1, "Return Delay Time") + item(13, 1, "Protocol Type", "MinimumVersion=\"41\"") +
        item(20, 4, "Eeprom Writable") + item(30, 4, "Eeprom Read Only", {}, 1, 1) +
        item(64, 1, "Torque Enable", {}, 2) + item(210, 2, "High Writable", {}, 2) +
        item(212, 2, "High Read Only", {}, 2, 1) +
        "<Category Name=\"Indirect Address\"><Item Address=\"168\" Memory=\"2\" Length=\"2\" "
        "Name=\"Indirect Address 1\" RW=\"3\" Min=\"0\" Max=\"661\" Init=\"0\" Multi=\"1\" "
        "UI=\"1\"/></Category>");
}

} // namespace

class tst_RowPresentation : public QObject
{
    Q_OBJECT

private slots:
    void addressColumnFollowsTheProtocol_data();
    void addressColumnFollowsTheProtocol();
    void rowsAreShadedAndMadeReadOnlyByProtocol_data();
    void rowsAreShadedAndMadeReadOnlyByProtocol();
    void protocolTypeFollowsTheFirmware_data();
    void protocolTypeFollowsTheFirmware();
    void torqueGreysWritableEepromRowsAndReleaseClearsThem();
    void aModbusDeviceThenAProtocol2DeviceMakesItemsWritableAgain();
};

void tst_RowPresentation::addressColumnFollowsTheProtocol_data()
{
    QTest::addColumn<QString>("protocol");
    QTest::addColumn<int>("address");
    QTest::addColumn<QString>("text");
    // The Modbus rows fit 40001 plus half the address: 10 and 11 give 40006, with 11 as its Hi
    // byte; 12 gives 40007 as its Lo byte; 168 gives 40085.
    QTest::newRow("Modbus word") << "MODBUS" << 10 << "40006";
    QTest::newRow("Modbus odd byte") << "MODBUS" << 11 << "40006 (Hi)";
    QTest::newRow("Modbus even byte") << "MODBUS" << 12 << "40007 (Lo)";
    QTest::newRow("Modbus category item") << "MODBUS" << 168 << "40085";
    // Under 2.0 and 1.0 the address is shown as it is.
    QTest::newRow("2.0") << "2.0" << 11 << "11";
    QTest::newRow("1.0") << "1.0" << 210 << "210";
}

void tst_RowPresentation::addressColumnFollowsTheProtocol()
{
    QFETCH(QString, protocol);
    QFETCH(int, address);
    QFETCH(QString, text);
    const kes::ModelInfo model = servo();
    TableDevice d(&model, protocol);
    // updateRowColors runs first; it sets both the Address text and the shading read below.
    kes::updateRowColors(&d.device, &model);
    QCOMPARE(d.addressText(address), text);
}

void tst_RowPresentation::rowsAreShadedAndMadeReadOnlyByProtocol_data()
{
    QTest::addColumn<QString>("protocol");
    QTest::addColumn<int>("address");
    QTest::addColumn<QColor>("shade");
    QTest::addColumn<int>("access");
    // Under Modbus, return delay and indirect addresses become grey and read-only (rw 1); under
    // 2.0 and 1.0 they stay clear with rw 3.
    QTest::newRow("Modbus return delay") << "MODBUS" << 9 << grey << 1;
    QTest::newRow("2.0 return delay") << "2.0" << 9 << clear << 3;
    QTest::newRow("Modbus indirect") << "MODBUS" << 168 << grey << 1;
    QTest::newRow("1.0 indirect") << "1.0" << 168 << clear << 3;
    // Under 1.0, rows at 200 and above are dark but keep rw 3; under 2.0 only the read-only one at
    // 212 is grey.
    QTest::newRow("1.0 at 200 and above") << "1.0" << 210 << dark << 3;
    QTest::newRow("2.0 read-only at 200 and above") << "2.0" << 212 << grey << 1;
    QTest::newRow("2.0 writable at 200 and above") << "2.0" << 210 << clear << 3;
}

void tst_RowPresentation::rowsAreShadedAndMadeReadOnlyByProtocol()
{
    QFETCH(QString, protocol);
    QFETCH(int, address);
    QFETCH(QColor, shade);
    QFETCH(int, access);
    const kes::ModelInfo model = servo();
    TableDevice d(&model, protocol);
    kes::updateRowColors(&d.device, &model);
    const kes::Item *it = model.itemsByAddress.value(address);
    QVERIFY(it);
    // The decimal, hex and actual cells of a row all get the same shade.
    QCOMPARE(d.decimalBrush(it->address).color(), shade);
    QCOMPARE(d.device.hexCells.value(it->address)->background().color(), shade);
    QCOMPARE(d.device.actualCells.value(it->address)->background().color(), shade);
    // rw is read from the shared model item afterwards, so updateRowColors writes the access into
    // the model itself.
    QCOMPARE(int(it->rw), access);
}

void tst_RowPresentation::protocolTypeFollowsTheFirmware_data()
{
    QTest::addColumn<int>("firmware");
    QTest::addColumn<QColor>("shade");
    QTest::addColumn<int>("access");
    // Protocol Type has MinimumVersion 41: firmware 40 greys it and makes it read-only, 41 leaves
    // it, and 9 is below 10 and is not checked.
    QTest::newRow("older than the item") << 40 << grey << 1;
    QTest::newRow("as new as the item") << 41 << clear << 3;
    QTest::newRow("firmware below 10 is not checked") << 9 << clear << 3;
}

void tst_RowPresentation::protocolTypeFollowsTheFirmware()
{
    QFETCH(int, firmware);
    QFETCH(QColor, shade);
    QFETCH(int, access);
    const kes::ModelInfo model = servo();
    TableDevice d(&model, "2.0", firmware);
    kes::updateRowColors(&d.device, &model);
    QCOMPARE(d.decimalBrush(13).color(), shade);
    QCOMPARE(int(model.itemsByAddress.value(13)->rw), access);
}

void tst_RowPresentation::torqueGreysWritableEepromRowsAndReleaseClearsThem()
{
    const kes::ModelInfo model = servo();
    TableDevice d(&model, "2.0");
    kes::updateRowColors(&d.device, &model);
    // torqueEnable is set directly on the device; shadeLockedRows reads it on the next call.
    d.device.torqueEnable = true;
    kes::shadeLockedRows(&d.device, &model);
    // With torque on, writable EEPROM row 20 turns grey like read-only row 30, while RAM row 64
    // gets no brush at all.
    QCOMPARE(d.decimalBrush(20).color(), grey);
    QCOMPARE(d.decimalBrush(30).color(), grey);
    QCOMPARE(d.decimalBrush(64).style(), Qt::NoBrush); // RAM rows are not touched
    d.device.torqueEnable = false;
    // lock alone greys the same rows as torque.
    d.device.lock = true;
    kes::shadeLockedRows(&d.device, &model);
    QCOMPARE(d.decimalBrush(20).color(), grey);
    d.device.lock = false;
    kes::shadeLockedRows(&d.device, &model);
    // With both off, row 20 clears, but row 30 keeps its grey because of its access.
    QCOMPARE(d.decimalBrush(20).color(), clear);
    QCOMPARE(d.decimalBrush(30).color(), grey); // read-only stays grey
}

// Both devices share one model, so the Modbus device's rw 1 persists until the 2.0 device's
// updateRowColors sets it back to 3.
void tst_RowPresentation::aModbusDeviceThenAProtocol2DeviceMakesItemsWritableAgain()
{
    const kes::ModelInfo model = servo();
    TableDevice modbus(&model, "MODBUS");
    kes::updateRowColors(&modbus.device, &model);
    QCOMPARE(int(model.itemsByName.value("Return Delay Time")->rw), 1);
    TableDevice two(&model, "2.0");
    kes::updateRowColors(&two.device, &model);
    QCOMPARE(int(model.itemsByName.value("Return Delay Time")->rw), 3);
}

QTEST_MAIN(tst_RowPresentation)
#include "tst_rowpresentation.moc"
