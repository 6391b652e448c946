/*
 * Checks the kes functions that interpret an item's value against its model. They cover whether
 * the item is signed, how a raw value becomes signed, scaled value text, the unit and scale chosen
 * by a bit condition, the limits, and the indirect mapping from data bytes to a target item.
 * Fixture builds a ModelInfo whose address and name maps point at items it owns, so a rule reading
 * "addrN" finds the item added at N. Each test adds only the items it needs, and the row data
 * decides what the rule sees. The last test passes null items or models.
 */
#include "devmodel/itemvalue.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <vector>

// The value rules on small hand-built models: the rules read other items of the same model
// through their addresses, so each case sets up only the items it names.
class tst_ItemValue : public QObject
{
    Q_OBJECT
private slots:
    void signFollowsMinimumAndSignItems_data();
    void signFollowsMinimumAndSignItems();
    void toSignedConvertsByLengthAndThreshold_data();
    void toSignedConvertsByLengthAndThreshold();
    void valueTextIsScaledToItsDecimals_data();
    void valueTextIsScaledToItsDecimals();
    void unitAndScaleFollowTheBitCondition();
    void limitsFollowTheirCondition_data();
    void limitsFollowTheirCondition();
    void indirectTargetNeedsEveryByteMapped_data();
    void indirectTargetNeedsEveryByteMapped();
    void indirectValueReadsTheDataBytes_data();
    void indirectValueReadsTheDataBytes();
    void nullArgumentsGiveNeutralResults();
};

namespace {

// A model whose items live as long as the fixture.
struct Fixture
{
    kes::ModelInfo model;
    // Each unique_ptr keeps its item at a fixed address while the vector grows, and the raw
    // pointers in the model's maps depend on that.
    std::vector<std::unique_ptr<kes::Item>> store;

    // Registers the item under both its address and its name. The address is narrowed to quint16,
    // so callers keep it within 0..65535.
    kes::Item *add(int address, const QString &name, int length, qint32 value)
    {
        store.push_back(std::make_unique<kes::Item>());
        kes::Item *item = store.back().get();
        item->address = quint16(address);
        item->name = name;
        item->length = quint16(length);
        item->value = value;
        model.itemsByAddress.insert(address, item);
        model.itemsByName.insert(name, item);
        return item;
    }
};

// Sets the limit texts and the condition that chooses among their alternatives.
void setLimits(kes::Item *item, const QString &min, const QString &max, const QString &condition)
{
    item->min = min;
    item->max = max;
    // The condition picks which ':'-separated alternative of min and max applies, as the limits
    // test shows.
    item->setMinMaxCondition(condition);
}

} // namespace

void tst_ItemValue::signFollowsMinimumAndSignItems_data()
{
    QTest::addColumn<QString>("min");
    QTest::addColumn<quint32>("sign");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("item44");
    QTest::addColumn<int>("item84");
    QTest::addColumn<bool>("expected");
    // With no sign threshold and a minimum of 0, the item counts as unsigned even though its
    // stored value is negative.
    QTest::newRow("no sign, min 0") << "0" << 0u << 4 << -5 << 0 << 0 << false;
    QTest::newRow("at threshold") << "0" << 1024u << 2 << 1024 << 0 << 0 << true;
    QTest::newRow("below threshold") << "0" << 1024u << 2 << 1023 << 0 << 0 << false;
    // The stored -1, compared as unsigned, is 4294967295, which reaches the threshold 2147483648.
    QTest::newRow("negative 32-bit taken unsigned")
        << "0" << 2147483648u << 4 << -1 << 0 << 0 << true;
    // A negative minimum is enough on its own to make the item signed.
    QTest::newRow("negative minimum") << "-2147483648" << 0u << 4 << 0 << 0 << 0 << true;
    // '-addrN' makes the item signed when item N holds a positive value, and 'addrN' does so when
    // item N holds a negative one. An address with no item there gives unsigned.
    QTest::newRow("-addr, positive") << "-addr44" << 0u << 4 << 0 << 200 << 0 << true;
    QTest::newRow("-addr, zero") << "-addr44" << 0u << 4 << 0 << 0 << 0 << false;
    QTest::newRow("addr, negative") << "addr84" << 0u << 4 << 0 << 0 << -3 << true;
    QTest::newRow("addr, positive") << "addr84" << 0u << 4 << 0 << 0 << 3 << false;
    QTest::newRow("addr, no such item") << "addr90" << 0u << 4 << 0 << 0 << -3 << false;
}

void tst_ItemValue::signFollowsMinimumAndSignItems()
{
    QFETCH(QString, min);
    QFETCH(quint32, sign);
    QFETCH(int, length);
    QFETCH(int, value);
    QFETCH(int, item44);
    QFETCH(int, item84);
    QFETCH(bool, expected);
    Fixture f;
    f.add(44, "Velocity Limit", 4, item44);
    f.add(84, "Offset", 4, item84);
    kes::Item *item = f.add(100, "Goal", length, value);
    item->min = min;
    // Only min and the sign threshold are set. isSigned then reads items 44 and 84 through the
    // model.
    item->setSign(sign);
    QCOMPARE(kes::isSigned(item, &f.model), expected);
}

void tst_ItemValue::toSignedConvertsByLengthAndThreshold_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<quint32>("sign");
    QTest::addColumn<int>("raw");
    QTest::addColumn<int>("expected");
    // When the threshold is the top bit of the length, the raw value is read as two's complement:
    // 200 - 256 = -56. Any other threshold gives the negated excess: 126 gives -(200 - 126) = -74,
    // and 1024 gives -(1500 - 1024) = -476.
    QTest::newRow("1 byte, two's complement") << 1 << 128u << 200 << -56;
    QTest::newRow("1 byte, threshold 126") << 1 << 126u << 200 << -74;
    QTest::newRow("2 bytes, direction bit") << 2 << 1024u << 1500 << -476;
    QTest::newRow("2 bytes, direction bit only") << 2 << 1024u << 1024 << 0;
    QTest::newRow("2 bytes, two's complement") << 2 << 32768u << 65535 << -1;
    QTest::newRow("4 bytes, threshold") << 4 << 1000u << 1500 << -500;
    QTest::newRow("4 bytes, two's complement kept") << 4 << 2147483648u << -7 << -7;
    // Raw 0x80000000, taken as 2147483648, minus the threshold 2147483646 gives -2 without leaving
    // the int range.
    QTest::newRow("4 bytes, wraps instead of overflowing")
        << 4 << 2147483646u << int(0x80000000) << -2;
    // A 3-byte length is left unchanged, and so is any value below the threshold.
    QTest::newRow("3 bytes unchanged") << 3 << 100u << 150 << 150;
    QTest::newRow("not signed unchanged") << 2 << 1024u << 1000 << 1000;
}

void tst_ItemValue::toSignedConvertsByLengthAndThreshold()
{
    QFETCH(int, length);
    QFETCH(quint32, sign);
    QFETCH(int, raw);
    QFETCH(int, expected);
    Fixture f;
    kes::Item *item = f.add(10, "Load", length, raw);
    item->min = "0";
    item->setSign(sign);
    // toSigned rewrites item->value in place. Setting min to "0" leaves the threshold alone to
    // decide signedness.
    kes::toSigned(item, &f.model);
    QCOMPARE(item->value, expected);
}

void tst_ItemValue::valueTextIsScaledToItsDecimals_data()
{
    QTest::addColumn<QString>("scale");
    QTest::addColumn<int>("direction");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("expected");
    // 100 × 0.229 = 22.9, shown with the two decimals requested. An integer scale, or no scale at
    // all, drops the decimals.
    QTest::newRow("decimals") << "0.229" << 0 << 100 << 2 << "22.90";
    QTest::newRow("integer scale") << "1" << 0 << -3 << 2 << "-3";
    // With direction 1024, the value 1100 first becomes -(1100 - 1024) = -76 and is then scaled.
    // 1000 stays below the bit and scales to 2000.
    QTest::newRow("direction bit") << "1" << 1024 << 1100 << 0 << "-76";
    QTest::newRow("below direction bit") << "2" << 1024 << 1000 << 0 << "2000";
    QTest::newRow("no scale") << "" << 0 << 77 << 3 << "77";
    // 2147483647 × 1000 is expected to come out as the int32 maximum, not as a wrapped number.
    QTest::newRow("huge product stays in range") << "1000" << 0 << 2147483647 << 0 << "2147483647";
}

void tst_ItemValue::valueTextIsScaledToItsDecimals()
{
    QFETCH(QString, scale);
    QFETCH(int, direction);
    QFETCH(int, value);
    QFETCH(int, decimals);
    QFETCH(QString, expected);
    kes::Item item;
    item.setScale(scale);
    item.setDirection(direction);
    item.value = value;
    QCOMPARE(kes::scaledValueText(&item, decimals), expected);
}

void tst_ItemValue::unitAndScaleFollowTheBitCondition()
{
    Fixture f;
    // Drive Mode at address 10 holds 4, so "addr10&4" is true and the first alternatives, "ms" and
    // 1, apply.
    kes::Item *driveMode = f.add(10, "Drive Mode", 1, 4);
    kes::Item *item = f.add(112, "Profile Velocity", 4, 0);
    item->setUnit("ms:rev/min");
    item->setScale("1:0.229");
    // The unit and scale texts hold one alternative per ':'-separated part, and the condition
    // chooses which part applies.
    item->setUnitCondition("addr10&4:-");
    QCOMPARE(kes::currentUnit(item, &f.model), QString("ms"));
    QCOMPARE(kes::currentScale(item, &f.model), 1.0);
    // 1 & 4 is 0, so the last alternatives, "rev/min" and 0.229, apply.
    driveMode->value = 1;
    QCOMPARE(kes::currentUnit(item, &f.model), QString("rev/min"));
    QCOMPARE(kes::currentScale(item, &f.model), 0.229);

    // An item with no condition keeps its single unit and scale. An empty scale counts as 1.
    kes::Item plain;
    plain.setUnit("V");
    plain.setScale("0.1");
    QCOMPARE(kes::currentUnit(&plain, &f.model), QString("V"));
    QCOMPARE(kes::currentScale(&plain, &f.model), 0.1);
    plain.setScale(QString());
    QCOMPARE(kes::currentScale(&plain, &f.model), 1.0);
}

void tst_ItemValue::limitsFollowTheirCondition_data()
{
    QTest::addColumn<QString>("min");
    QTest::addColumn<QString>("max");
    QTest::addColumn<QString>("condition");
    QTest::addColumn<int>("driveMode");
    QTest::addColumn<int>("expectedMin");
    QTest::addColumn<int>("expectedMax");
    // With no condition, "-addr44" reads item 44's 200 negated, and "addr44" reads it unchanged.
    QTest::newRow("velocity limited by item 44") << "-addr44"
                                                 << "addr44" << QString() << 0 << -200 << 200;
    QTest::newRow("bit set takes the first alternative") << "0:0"
                                                         << "32767:addr44"
                                                         << "addr10&4:-" << 4 << 0 << 32767;
    // Drive mode 0 fails the bit test, so the last alternatives apply: 0, and item 44's 200.
    QTest::newRow("no match takes the last alternative") << "0:0"
                                                         << "32767:addr44"
                                                         << "addr10&4:-" << 0 << 0 << 200;
    // Drive mode 3 meets "==3", so the first alternatives read items 52 and 48, giving 5 and 4000.
    QTest::newRow("equality test") << "addr52:-9"
                                   << "addr48:9"
                                   << "addr10==3:-" << 3 << 5 << 4000;
    // Limits that cannot be resolved read as 0: a negated address used as a maximum, a missing
    // item, or plain words.
    QTest::newRow("-addr is no maximum") << "0"
                                         << "-addr44" << QString() << 0 << 0 << 0;
    QTest::newRow("no such item") << "addr99"
                                  << "addr99" << QString() << 0 << 0 << 0;
    QTest::newRow("not an expression") << "low"
                                       << "high" << QString() << 0 << 0 << 0;
}

void tst_ItemValue::limitsFollowTheirCondition()
{
    QFETCH(QString, min);
    QFETCH(QString, max);
    QFETCH(QString, condition);
    QFETCH(int, driveMode);
    QFETCH(int, expectedMin);
    QFETCH(int, expectedMax);
    Fixture f;
    f.add(10, "Drive Mode", 1, driveMode);
    // Items 44, 48 and 52 carry the fixed values that the limit texts refer to. Only Drive Mode
    // changes from row to row.
    f.add(44, "Velocity Limit", 4, 200);
    f.add(48, "Max Position Limit", 4, 4000);
    f.add(52, "Min Position Limit", 4, 5);
    kes::Item *item = f.add(104, "Goal", 4, 0);
    setLimits(item, min, max, condition);
    QCOMPARE(kes::currentMinimum(item, &f.model), expectedMin);
    QCOMPARE(kes::currentMaximum(item, &f.model), expectedMax);
}

void tst_ItemValue::indirectTargetNeedsEveryByteMapped_data()
{
    QTest::addColumn<QVector<int>>("addresses"); // values of "Indirect Address 1" .. "4"
    QTest::addColumn<bool>("resolves");
    // Indirect Data 1 resolves only when the four address items name 132, 133, 134 and 135 in that
    // order, covering every byte of the 4-byte item at 132.
    QTest::newRow("all four bytes") << QVector<int>{132, 133, 134, 135} << true;
    QTest::newRow("last byte elsewhere") << QVector<int>{132, 133, 134, 140} << false;
    QTest::newRow("bytes out of order") << QVector<int>{132, 134, 133, 135} << false;
    // No item starts at 131, so the mapping fails even though the four addresses run
    // consecutively.
    QTest::newRow("no item at the address") << QVector<int>{131, 132, 133, 134} << false;
}

void tst_ItemValue::indirectTargetNeedsEveryByteMapped()
{
    QFETCH(QVector<int>, addresses);
    QFETCH(bool, resolves);
    Fixture f;
    kes::Item *target = f.add(132, "Present Position", 4, 0);
    for (int i = 0; i < addresses.size(); ++i)
        f.add(168 + 2 * i, QString("Indirect Address %1").arg(i + 1), 2, addresses[i]);
    kes::Item *data = f.add(224, "Indirect Data 1", 1, 0);
    // When the mapping does not resolve, indirectTarget returns the data item itself.
    QCOMPARE(kes::indirectTarget(data, &f.model), resolves ? target : data);
}

void tst_ItemValue::indirectValueReadsTheDataBytes_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<quint32>("sign");
    QTest::addColumn<QVector<int>>("bytes");
    QTest::addColumn<int>("expected");
    QTest::newRow("4 bytes little-endian")
        << 4 << 0u << QVector<int>{0x78, 0x56, 0x34, 0x12} << 0x12345678;
    // FE FF FF FF gives 0xFFFFFFFE, which reads as -2 under the top-bit threshold. 05DC is 1500,
    // which lies past the direction bit 1024 and reads as -476.
    QTest::newRow("4 bytes negative")
        << 4 << 2147483648u << QVector<int>{0xFE, 0xFF, 0xFF, 0xFF} << -2;
    QTest::newRow("2 bytes direction bit") << 2 << 1024u << QVector<int>{0xDC, 0x05} << -476;
    // A 1-byte target keeps only the low byte of 0x1FF, which is 255.
    QTest::newRow("1 byte takes low byte") << 1 << 0u << QVector<int>{0x1FF} << 255;
    // When there are fewer data items than the target's length, the result is 0.
    QTest::newRow("short sequence reads 0") << 4 << 0u << QVector<int>{1, 2} << 0;
}

void tst_ItemValue::indirectValueReadsTheDataBytes()
{
    QFETCH(int, length);
    QFETCH(quint32, sign);
    QFETCH(QVector<int>, bytes);
    QFETCH(int, expected);
    Fixture f;
    kes::Item *target = f.add(132, "Target", length, 0);
    target->setSign(sign);
    target->min = "0";
    // the target's own value decides whether it is signed
    target->value = sign ? qint32(sign) : 0;
    for (int i = 0; i < bytes.size(); ++i)
        f.add(224 + i, QString("Indirect Data %1").arg(i + 1), 1, bytes[i]);
    // Reading starts at the data item at 224, and the target supplies the length and sign.
    QCOMPARE(kes::indirectValue(f.model.itemsByAddress[224], target, &f.model), expected);
}

void tst_ItemValue::nullArgumentsGiveNeutralResults()
{
    Fixture f;
    kes::Item *item = f.add(5, "Indirect Data 1", 1, 3);
    // Length 1, value 3 and threshold 1 make the item signed through the threshold alone.
    item->setSign(1);
    QVERIFY(!kes::isSigned(nullptr, &f.model));
    QVERIFY(kes::isSigned(item, nullptr)); // the threshold needs no model
    // A null item must simply be ignored.
    kes::toSigned(nullptr, &f.model);
    // With no model, the data item cannot be resolved and comes back unchanged.
    QCOMPARE(kes::indirectTarget(item, nullptr), item);
    QCOMPARE(kes::indirectTarget(nullptr, &f.model), static_cast<kes::Item *>(nullptr));
    QCOMPARE(kes::indirectValue(item, nullptr, &f.model), 0);
    QCOMPARE(kes::scaledValueText(nullptr, 2), QString());
    QCOMPARE(kes::currentScale(nullptr, &f.model), 1.0);
    QCOMPARE(kes::currentUnit(nullptr, &f.model), QString());
    // Null items or models give limits of 0, an empty unit or text, and a scale of 1.
    QCOMPARE(kes::currentMinimum(item, nullptr), 0);
    QCOMPARE(kes::currentMaximum(nullptr, &f.model), 0);
}

QTEST_GUILESS_MAIN(tst_ItemValue)
#include "tst_itemvalue.moc"
