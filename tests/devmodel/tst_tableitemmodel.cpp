/*
 * Tests how a device model description becomes a five-column item table and how raw register bytes
 * fill its cells. Fixture assembles a model by hand: add stores each item and links the stored
 * copy into the top-level or category list and the address and name maps. build then calls
 * buildTableModel, which fills device.tableModel and the per-address cell maps. Tests then pass
 * byte blocks, indexed by address, to setItemValue and read the cells back. Items must be added
 * before build, and values set after it, because build only sees items already in the lists.
 */
#include "devmodel/itemvalue.h"
#include "devmodel/modelregistry.h"
#include "devmodel/tableitemmodel.h"
#include "support/temphome.h"

#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>
#include <QTranslator>

#include <limits>

namespace {

// A hand-made model description and a device record built on it.
class Fixture
{
public:
    // Sets the model facts that the first test expects build to copy into the device record: type,
    // multiturnClear, latestFirmware and firmwarePath.
    Fixture()
    {
        model.name = "Brisk B20";
        model.type = "Kestrix2";
        model.multiturnClear = 1;
        model.latestFirmware = 45;
        model.firmwarePath = ":fw/fw/brisk.bin";
    }
    // The built table has no QObject parent, so the fixture frees it. After a second build it
    // frees only the newest table, and the test must delete the earlier one.
    ~Fixture() { delete device.tableModel; }
    Fixture(const Fixture &) = delete;
    Fixture &operator=(const Fixture &) = delete;

    // Adds the item at the top level, or to the category with the given index.
    kes::Item *add(const kes::Item &item, int category = -1)
    {
        // Every list and map holds the stored pointer that is returned here. A test that changes
        // value through that pointer therefore changes the same item that build and setItemValue
        // read.
        kes::Item *stored = model.itemStore.add(item);
        if (category < 0)
            model.items.append(stored);
        else
            model.categories[category].items.append(stored);
        model.itemsByAddress.insert(item.address, stored);
        model.itemsByName.insert(item.name, stored);
        return stored;
    }
    int addCategory(const QString &name)
    {
        // The new category starts with an empty item list. The returned index is the category
        // argument that add takes.
        model.categories.append(kes::Category{name, {}, false});
        return model.categories.size() - 1;
    }
    void build() { kes::buildTableModel(&device, &model); }
    QStandardItemModel *table() const { return device.tableModel; }

    kes::ModelInfo model;
    kes::DeviceInfo device;
};

// The defaults are rw 3, memory 1 and minimum "0". With these the row counts as writable, so its
// value cells stay untinted, and its first cell gets the memory-1 tint.
kes::Item item(quint16 address, quint16 length, const QString &name)
{
    kes::Item i;
    i.address = address;
    i.length = length;
    i.name = name;
    i.rw = 3;
    i.memory = 1;
    i.min = "0";
    return i;
}

QColor background(const QStandardItem *cell)
{
    // Returns an invalid QColor when no brush is set. This lets tests tell an untinted cell from a
    // fully transparent tint such as (255, 255, 255, 0).
    return cell->background().style() == Qt::NoBrush ? QColor() : cell->background().color();
}

// A table column of items.
struct ItemSpec
{
    // Wraps the item so it can be registered as a metatype and used as a data-driven test column.
    kes::Item item;
};

} // namespace

Q_DECLARE_METATYPE(ItemSpec)

class tst_TableItemModel : public QObject
{
    Q_OBJECT
private slots:
    void buildGivesFiveTitledColumnsAndCopiesModelFacts();
    void columnTitlesAreInTheLanguageInForceWhenBuilt();
    void rowsCarryAddressNameAndTints();
    void categoryRowHoldsItsItemsAsChildren();
    void groupRecordListsOnlyGroupWritableItems();
    void hiddenItemsGetNoRowButStillTakeValues();
    void cellsShowTheValueInEveryFormat_data();
    void cellsShowTheValueInEveryFormat();
    void actualCellAndValueTextShareOneNumber_data();
    void actualCellAndValueTextShareOneNumber();
    void unitConditionChoosesUnitAndScale();
    void shortBlockGivesZeroWithoutReadingPastIt();
    void nullArgumentsAreIgnored();
    void buildingAgainReplacesTheCells();
    void everyShippedDescriptionDecodesAFullBlock();
};

void tst_TableItemModel::buildGivesFiveTitledColumnsAndCopiesModelFacts()
{
    Fixture f;
    f.add(item(0, 2, "Model Number"));
    f.build();
    QVERIFY(f.table());
    // No parent owns the table, which is why the fixture's destructor deletes it.
    QVERIFY(!f.table()->QObject::parent());
    QCOMPARE(f.table()->columnCount(), 5);
    QStringList titles;
    for (int c = 0; c < 5; ++c)
        titles << f.table()->headerData(c, Qt::Horizontal).toString();
    QCOMPARE(titles, (QStringList{"Address", "Item", "Decimal", "Hex", "Actual"}));
    QCOMPARE(f.device.deviceType, QString("Kestrix2"));
    QVERIFY(f.device.multiturnClear);
    QCOMPARE(int(f.device.latestFirmware), 45);
    QCOMPARE(f.device.firmwarePath, QString(":fw/fw/brisk.bin"));
    for (int c = 2; c < 5; ++c)
        QVERIFY(f.table()->item(0, c)->text().isEmpty()); // empty until the first refresh
}

void tst_TableItemModel::columnTitlesAreInTheLanguageInForceWhenBuilt()
{
    // a catalogue that marks every text of the shared context
    class Marking : public QTranslator
    {
    public:
        QString translate(const char *context, const char *source, const char *, int) const override
        {
            // An empty result means "not translated", so only texts of the QObject context get
            // wrapped in angle brackets.
            return QLatin1String(context) == QLatin1String("QObject")
                       ? QStringLiteral("<%1>").arg(QLatin1String(source))
                       : QString();
        }
    } marking;
    QCoreApplication::installTranslator(&marking);
    Fixture f;
    f.add(item(0, 2, "Model Number"));
    f.build();
    // The translator is removed before the headers are read. The titles can only stay marked if
    // build stored already-translated text.
    QCoreApplication::removeTranslator(&marking);
    QStringList titles;
    for (int c = 0; c < f.table()->columnCount(); ++c)
        titles << f.table()->headerData(c, Qt::Horizontal).toString();
    QCOMPARE(titles, (QStringList{"<Address>", "<Item>", "<Decimal>", "<Hex>", "<Actual>"}));
}

void tst_TableItemModel::rowsCarryAddressNameAndTints()
{
    Fixture f;
    kes::Item readOnly = item(132, 4, "Present Position");
    readOnly.rw = 1;
    readOnly.memory = 2;
    f.add(readOnly);
    kes::Item third = item(200, 1, "Third");
    third.memory = 3;
    f.add(third);
    kes::Item other = item(210, 1, "Other");
    other.memory = 0;
    f.add(other);
    f.add(item(64, 1, "Torque Enable")); // EEPROM, writable
    f.build();
    QStandardItemModel *t = f.table();
    // Rows follow the order in which the items were added, not their addresses.
    QCOMPARE(t->rowCount(), 4);
    QCOMPARE(t->item(0, 0)->text(), QString("132"));
    QCOMPARE(t->item(0, 0)->data(kes::addressRole).toInt(), 132);
    QCOMPARE(t->item(0, 1)->text(), QString("Present Position"));
    QCOMPARE(t->item(0, 0)->background().style(), Qt::SolidPattern);
    // The first cell's tint depends on memory: 2 gives blue (145,180,255,50), 3 gives green, 0
    // gives transparent white, and 1 gives red.
    QCOMPARE(background(t->item(0, 0)), QColor(145, 180, 255, 50));
    QCOMPARE(background(t->item(1, 0)), QColor(139, 255, 136, 50));
    QCOMPARE(background(t->item(2, 0)), QColor(255, 255, 255, 0));
    QCOMPARE(background(t->item(3, 0)), QColor(255, 164, 162, 50));
    for (int c = 2; c < 5; ++c) {
        // Value columns of the rw 1 row are shaded (0,0,0,70), while the writable row's value
        // columns have no brush at all.
        QCOMPARE(background(t->item(0, c)), QColor(0, 0, 0, 70));
        QVERIFY(!background(t->item(3, c)).isValid());
    }
    // The cell maps are keyed by address and point at the very items inside the table, so a
    // refresh can write cells without searching rows.
    QCOMPARE(f.device.addressCells.value(132), t->item(0, 0));
    QCOMPARE(f.device.decimalCells.value(132), t->item(0, 2));
    QCOMPARE(f.device.hexCells.value(132), t->item(0, 3));
    QCOMPARE(f.device.actualCells.value(132), t->item(0, 4));
}

void tst_TableItemModel::categoryRowHoldsItsItemsAsChildren()
{
    Fixture f;
    f.add(item(7, 1, "ID"));
    const int c = f.addCategory("Indirect Address 1~2");
    f.add(item(168, 2, "Indirect Address 1"), c);
    f.add(item(170, 2, "Indirect Address 2"), c);
    f.build();
    QCOMPARE(f.table()->rowCount(), 2);
    QStandardItem *category = f.table()->item(1, 0);
    QCOMPARE(category->text(), QString("Indirect Address 1~2"));
    QCOMPARE(category->toolTip(), category->text());
    // A category row carries address -1 and has no cell in the name column. Its items become child
    // rows with the same five columns.
    QCOMPARE(category->data(kes::addressRole).toInt(), -1);
    QVERIFY(!f.table()->item(1, 1));
    QCOMPARE(category->rowCount(), 2);
    QCOMPARE(category->child(1, 1)->text(), QString("Indirect Address 2"));
    QCOMPARE(f.device.actualCells.value(170), category->child(1, 4));
    // The count is three: ID at the top level plus the two children of the category.
    QCOMPARE(f.device.actualCells.size(), 3);
}

void tst_TableItemModel::groupRecordListsOnlyGroupWritableItems()
{
    Fixture f;
    f.device.isGroup = true;
    kes::Item torque = item(64, 1, "Torque Enable");
    torque.multi = 1;
    f.add(torque);
    f.add(item(7, 1, "ID"));
    const int listed = f.addCategory("Listed");
    kes::Item first = item(300, 1, "First");
    first.multi = 1;
    f.add(first, listed);
    f.add(item(301, 1, "Second"), listed); // no group test inside a listed category
    const int skipped = f.addCategory("Skipped");
    f.add(item(400, 1, "Plain"), skipped);
    kes::Item later = item(401, 1, "Later");
    later.multi = 1;
    f.add(later, skipped);
    f.addCategory("Empty");
    f.build();
    // In a group record, ID is dropped because its multi is not set. "Skipped" is dropped even
    // though its later item Later has multi set, so only the first item decides. "Empty" is
    // dropped as well, leaving two top-level rows.
    QCOMPARE(f.table()->rowCount(), 2);
    QCOMPARE(f.table()->item(0, 1)->text(), QString("Torque Enable"));
    QCOMPARE(f.table()->item(1, 0)->text(), QString("Listed"));
    QCOMPARE(f.table()->item(1, 0)->rowCount(), 2);
    // All items of "Listed" are kept, including Second, whose multi is not set.
    QCOMPARE(f.device.actualCells.keys(), (QList<quint16>{64, 300, 301}));
}

void tst_TableItemModel::hiddenItemsGetNoRowButStillTakeValues()
{
    Fixture f;
    kes::Item hidden = item(2, 1, "Hidden");
    hidden.hidden = true;
    kes::Item *top = f.add(hidden);
    f.add(item(3, 1, "Shown"));
    const int c = f.addCategory("Cat");
    kes::Item hiddenChild = item(4, 1, "Hidden child");
    hiddenChild.hidden = true;
    f.add(hiddenChild, c);
    f.build();
    // Hidden items get no row and no cell-map entry, both at the top level and inside a category.
    QCOMPARE(f.table()->rowCount(), 2);
    QCOMPARE(f.table()->item(1, 0)->rowCount(), 0);
    QVERIFY(!f.device.actualCells.contains(2) && !f.device.addressCells.contains(4));
    // A hidden item still takes its value. Its address 2 with length 1 picks byte 0x77 out of the
    // block.
    kes::setItemValue(QByteArray::fromHex("00007700"), top, &f.device, &f.model);
    QCOMPARE(top->value, 0x77);
}

void tst_TableItemModel::cellsShowTheValueInEveryFormat_data()
{
    QTest::addColumn<ItemSpec>("spec");
    // Hex text is padded to width 10 and decimal text to width 8. Longer numbers such as
    // 4294967295 are left unpadded.
    QTest::addColumn<QByteArray>("raw"); // the item's bytes, little-endian
    QTest::addColumn<QString>("hex");
    QTest::addColumn<QString>("decimal");
    QTest::addColumn<QString>("actual"); // "old": the cell keeps its text

    kes::Item i = item(4, 2, "Present Load");
    // With sign mask 32768, FFFF reads as 65535 with the top bit set, which gives -1.
    i.setSign(32768);
    QTest::newRow("2-byte two's complement")
        << ItemSpec{i} << QByteArray::fromHex("FFFF") << "    0xFFFF"
        << "      -1"
        << "old";
    i = item(4, 1, "Return Delay Time");
    QTest::newRow("1 byte") << ItemSpec{i} << QByteArray::fromHex("1F") << "      0x1F"
                            << "      31"
                            << "old";
    i = item(4, 2, "Goal PWM");
    QTest::newRow("2 bytes") << ItemSpec{i} << QByteArray::fromHex("F401") << "    0x01F4"
                             << "     500"
                             << "old";
    i = item(4, 4, "Velocity Limit");
    i.setUnit("%");
    i.setScale("1");
    QTest::newRow("4-byte unsigned")
        << ItemSpec{i} << QByteArray::fromHex("FFFFFFFF") << "0xFFFFFFFF"
        << "4294967295"
        << "4294967295 [%]";
    i.min = "-2147483648";
    QTest::newRow("4-byte signed") << ItemSpec{i} << QByteArray::fromHex("FFFFFFFF") << "0xFFFFFFFF"
                                   << "      -1"
                                   << "      -1 [%]";
    i.setScale("100");
    // Scale 100 times 2147483647 would not fit in 32 bits, and the expected Actual text is the
    // unscaled 2147483647.
    QTest::newRow("product beyond 32 bits is held")
        << ItemSpec{i} << QByteArray::fromHex("FFFFFF7F") << "0x7FFFFFFF"
        << "2147483647"
        << "2147483647 [%]";
    i = item(4, 1, "Present Input Voltage");
    i.setUnit("V");
    i.setScale("0.1");
    // 0x7B is 123, and 123 × 0.1 shows as "12.30" padded to width 8, followed by " [V]".
    QTest::newRow("decimal scale") << ItemSpec{i} << QByteArray::fromHex("7B") << "      0x7B"
                                   << "     123"
                                   << "   12.30 [V]";
    i = item(4, 2, "Present Load");
    i.setUnit("%");
    i.setScale("1");
    i.setDirection(1024);
    // 0x044C is 1100. The direction bit 1024 is set, so the remaining 76 is shown as -76.
    QTest::newRow("direction bit") << ItemSpec{i} << QByteArray::fromHex("4C04") << "    0x044C"
                                   << "    1100"
                                   << "     -76 [%]";
    i = item(4, 1, "Operating Mode");
    i.ui = 3;
    i.min = "1";
    i.setLabel("a:b:c:d:e:f:g");
    // With minimum 1, value 0 falls below the range and shows "Error". Value 3 shows the third
    // label, "c".
    QTest::newRow("state below minimum") << ItemSpec{i} << QByteArray::fromHex("00") << "      0x00"
                                         << "       0"
                                         << "Error";
    QTest::newRow("state in list") << ItemSpec{i} << QByteArray::fromHex("03") << "      0x03"
                                   << "       3"
                                   << "c";
    i.min = "0";
    // With minimum 0, value 9 lies past the seven labels, so the Actual cell keeps "old".
    QTest::newRow("state beyond list") << ItemSpec{i} << QByteArray::fromHex("09") << "      0x09"
                                       << "       9"
                                       << "old";
    i.setLabel("Mode {0}:~:Off");
    i.min = "1";
    i.max = "4";
    QTest::newRow("numbered state label")
        << ItemSpec{i} << QByteArray::fromHex("03") << "      0x03"
        << "       3"
        << "Mode 2";
    QTest::newRow("numbered state label's tail")
        << ItemSpec{i} << QByteArray::fromHex("04") << "      0x04"
        << "       4"
        << "Off";
    i.ui = 2;
    i.min = "0";
    i.setLabel("{0}");
    i.max = "-1"; // an empty range names no value
    QTest::newRow("state without labels")
        << ItemSpec{i} << QByteArray::fromHex("01") << "      0x01"
        << "       1"
        << "old";
    i = item(4, 4, "Local IP");
    i.ui = 21;
    // The bytes 01 02 03 04 make the little-endian value 0x04030201, which is 67305985. The Actual
    // cell shows the bytes in stored order as an address.
    QTest::newRow("IPv4") << ItemSpec{i} << QByteArray::fromHex("01020304") << "0x04030201"
                          << "67305985"
                          << "1.2.3.4";
    i = item(4, 2, "Model Number");
    // An item named "Model Number" shows the fixture's model name in its Actual cell, here for
    // 0x0834, which is 2100.
    QTest::newRow("model number") << ItemSpec{i} << QByteArray::fromHex("3408") << "    0x0834"
                                  << "    2100"
                                  << "Brisk B20";
    i = item(4, 2, "No Unit");
    i.setScale("1");
    // A scale without a unit leaves the Actual cell untouched.
    QTest::newRow("scale without unit")
        << ItemSpec{i} << QByteArray::fromHex("0100") << "    0x0001"
        << "       1"
        << "old";
}

void tst_TableItemModel::cellsShowTheValueInEveryFormat()
{
    QFETCH(ItemSpec, spec);
    QFETCH(QByteArray, raw);
    QFETCH(QString, hex);
    QFETCH(QString, decimal);
    QFETCH(QString, actual);
    Fixture f;
    kes::Item *it = f.add(spec.item);
    f.build();
    // Setting a marker text first shows which cases leave the Actual cell unwritten.
    f.device.actualCells.value(4)->setText("old");
    // The item sits at address 4, so four zero bytes come before its bytes in the block.
    kes::setItemValue(QByteArray(4, '\0') + raw, it, &f.device, &f.model);
    QCOMPARE(f.device.hexCells.value(4)->text(), hex);
    QCOMPARE(f.device.decimalCells.value(4)->text(), decimal);
    QCOMPARE(f.device.actualCells.value(4)->text(), actual);
}

// The Actual cell and the value text of the editors show the same number for a signed item,
// a direction far from 0 included.
void tst_TableItemModel::actualCellAndValueTextShareOneNumber_data()
{
    QTest::addColumn<int>("direction");
    QTest::addColumn<QByteArray>("raw"); // four bytes, little-endian
    QTest::addColumn<QString>("scale");
    QTest::addColumn<QString>("number");

    // Both paths must agree. For example, 0x044C is 1100, the direction bit 1024 is removed and
    // the result is negated, giving -76 with scale 1.
    QTest::newRow("direction bit") << 1024 << QByteArray::fromHex("4C040000") << "1"
                                   << "-76";
    QTest::newRow("below the direction bit") << 1024 << QByteArray::fromHex("E8030000") << "2"
                                             << "2000";
    QTest::newRow("negative direction, value near the 32-bit end")
        << -1000 << QByteArray::fromHex("00FFFF7F") << "1"
        << "-2147483648";
    QTest::newRow("negative direction, decimal scale")
        << -5 << QByteArray::fromHex("FFFFFF7F") << "0.5"
        << "-1073741826.00";
    QTest::newRow("most negative direction, lowest value")
        << int(std::numeric_limits<qint32>::min()) << QByteArray::fromHex("00000080") << "3"
        << "0";
}

void tst_TableItemModel::actualCellAndValueTextShareOneNumber()
{
    QFETCH(int, direction);
    QFETCH(QByteArray, raw);
    QFETCH(QString, scale);
    QFETCH(QString, number);
    Fixture f;
    kes::Item signedItem = item(4, 4, "Present Load");
    signedItem.min = "-2147483648";
    signedItem.setDirection(direction);
    signedItem.setUnit("%");
    signedItem.setScale(scale);
    kes::Item *it = f.add(signedItem);
    f.build();
    kes::setItemValue(QByteArray(4, '\0') + raw, it, &f.device, &f.model);
    // The Actual cell right-aligns the number to width 8 and adds the unit. scaledValueText must
    // give the same number without padding.
    QCOMPARE(f.device.actualCells.value(4)->text(), QString("%1 [%]").arg(number, 8));
    QCOMPARE(kes::scaledValueText(it, 2), number);
}

void tst_TableItemModel::unitConditionChoosesUnitAndScale()
{
    Fixture f;
    kes::Item *mode = f.add(item(10, 1, "Drive Mode"));
    kes::Item time = item(108, 4, "Profile Acceleration");
    time.setUnit("ms:rev/min");
    time.setScale("1:0.5");
    // Drive Mode sits at address 10. With bit 4 set in its value, the first unit and scale, ms and
    // 1, apply. Otherwise rev/min and 0.5 apply, so 10 becomes "5.00".
    time.setUnitCondition("addr10&4:-");
    kes::Item *t = f.add(time);
    f.build();
    const QByteArray block = QByteArray(108, '\0') + QByteArray::fromHex("0A000000");
    // The mode value is set directly because the block holds zero at address 10 and setItemValue
    // is only called for the timing item.
    mode->value = 4;
    kes::setItemValue(block, t, &f.device, &f.model);
    QCOMPARE(f.device.actualCells.value(108)->text(), QString("      10 [ms]"));
    mode->value = 3;
    kes::setItemValue(block, t, &f.device, &f.model);
    QCOMPARE(f.device.actualCells.value(108)->text(), QString("    5.00 [rev/min]"));
}

void tst_TableItemModel::shortBlockGivesZeroWithoutReadingPastIt()
{
    Fixture f;
    kes::Item *whole = f.add(item(0, 2, "Model Number"));
    kes::Item *partly = f.add(item(2, 4, "Partly"));
    kes::Item *beyond = f.add(item(8, 1, "Beyond"));
    f.build();
    // Preset nonzero values prove that an item lying partly or wholly past the block's end is
    // reset to 0, not left as it was.
    partly->value = 5;
    beyond->value = 6;
    // Only the first four bytes arrived; a heap copy makes any read past them visible.
    const QByteArray block = QByteArray::fromHex("34080102");
    const QByteArray exact(block.constData(), block.size());
    for (kes::Item *it : {whole, partly, beyond})
        kes::setItemValue(exact, it, &f.device, &f.model);
    QCOMPARE(whole->value, 0x0834);
    QCOMPARE(partly->value, 0);
    QCOMPARE(beyond->value, 0);
    // A 4-byte zero already fills the hex width of 10, so it has no leading spaces.
    QCOMPARE(f.device.hexCells.value(2)->text(), QString("0x00000000"));
    QCOMPARE(f.device.decimalCells.value(8)->text(), QString("       0"));
}

void tst_TableItemModel::nullArgumentsAreIgnored()
{
    Fixture f;
    kes::Item *it = f.add(item(0, 1, "ID"));
    f.build();
    // A null item is ignored, and a null device still stores the value but writes no cell.
    kes::setItemValue(QByteArray::fromHex("05"), nullptr, &f.device, &f.model);
    kes::setItemValue(QByteArray::fromHex("05"), it, nullptr, &f.model);
    QCOMPARE(it->value, 5); // stored, no cell rewritten
    QVERIFY(f.device.decimalCells.value(0)->text().isEmpty());
    // Null model or null item calls and a null device for build leave the table untouched, so the
    // decimal cell stays empty.
    kes::updateItemCells(it, &f.device, nullptr);
    kes::updateActualCell(nullptr, &f.device, &f.model);
    kes::buildTableModel(nullptr, &f.model);
    QVERIFY(f.device.decimalCells.value(0)->text().isEmpty());
}

void tst_TableItemModel::buildingAgainReplacesTheCells()
{
    Fixture f;
    kes::Item multi = item(64, 1, "Torque Enable");
    multi.multi = 1;
    f.add(multi);
    f.add(item(7, 1, "ID"));
    f.build();
    // The first table is kept so it can be freed by hand once the rebuild has replaced
    // device.tableModel.
    QStandardItemModel *first = f.table();
    f.device.isGroup = true;
    f.build();
    delete first;
    // The rebuild as a group drops ID, and the remaining cell belongs to the new table rather than
    // the deleted one.
    QCOMPARE(f.device.decimalCells.keys(), QList<quint16>{64});
    QCOMPARE(f.device.decimalCells.value(64)->model(), f.table());
}

// Every visible item of every shipped description gets its Hex and Decimal cells from one
// refresh block of the model's table size.
void tst_TableItemModel::everyShippedDescriptionDecodesAFullBlock()
{
    kestest::TempHome home;
    kes::ModelRegistry registry;
    QStringList tableItems;
    // Loads every description under the resource directory. More than one must load for the loop
    // to test anything beyond a single model.
    kes::loadDevices(registry, ":/device/xml/", tableItems, false);
    QVERIFY(registry.size() > 1);
    for (const kes::ModelInfo &model : qAsConst(registry)) {
        kes::DeviceInfo device;
        kes::buildTableModel(&device, &model);
        QByteArray block(model.tableSize, '\0');
        for (int i = 0; i < block.size(); ++i)
            block[i] = char(i * 7);
        // Walks all items by address, including hidden ones that have no cells.
        for (kes::Item *it : model.itemsByAddress)
            kes::setItemValue(block, it, &device, &model);
        for (auto cell = device.hexCells.cbegin(); cell != device.hexCells.cend(); ++cell) {
            // Every hex cell must hold formatted text, starting either with padding or with "0x".
            // The decimal cell at the same address must not be empty.
            QVERIFY2(cell.value()->text().startsWith(' ') || cell.value()->text().startsWith("0x"),
                     qPrintable(model.name));
            QVERIFY(!device.decimalCells.value(cell.key())->text().isEmpty());
        }
        // No fixture owns this table, so each model's table is freed here.
        delete device.tableModel;
    }
}

// QTEST_MAIN creates the application object that installTranslator needs in the title test.
QTEST_MAIN(tst_TableItemModel)
#include "tst_tableitemmodel.moc"
