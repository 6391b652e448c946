/*
 * Feeds device description XML built in the tests through kes::readDescription and inspects the
 * kes::DescriptionRead it returns: the result kind, the items and categories, the name and address
 * indexes, and the modes, error codes and multiturn range. Most rows wrap a body in one Device
 * root, so each row differs only in the part under test. Several tests read two descriptions with
 * one kes::DescriptionTexts pool and compare addresses or data pointers, which shows that equal
 * texts and equal rarely set item fields are stored once and copied only when one item changes.
 * Item numbers are checked against QString's own conversions.
 */
#include "devmodel/descriptionreader.h"
#include "devmodel/modelregistry.h"

#include <QMap>
#include <QSignalSpy>
#include <QTest>

// Reading one description text: the sections besides the control table, and which elements
// of a file count at all.
class tst_DescriptionReader : public QObject
{
    Q_OBJECT
private slots:
    void modesErrorCodesAndMultiturnComeFromTheFirstSectionOfTheirName_data();
    void modesErrorCodesAndMultiturnComeFromTheFirstSectionOfTheirName();
    void onlyTheElementsOfTheFormatMakeItems_data();
    void onlyTheElementsOfTheFormatMakeItems();
    void notADescriptionIsNeitherLoadedNorRefused_data();
    void notADescriptionIsNeitherLoadedNorRefused();
    void rangeItemsAreNamedByNumberAndListedInFileOrder_data();
    void rangeItemsAreNamedByNumberAndListedInFileOrder();
    void descriptionsReadWithOnePoolShareTheirTexts();
    void categoryNameGainsEachRangeAndPrefixesTheItemsAfterIt();
    void itemsAlikeInTheirRarelySetFieldsShareOneRecordUntilOneChanges();
    void indexesHoldTheLastItemOfEachNameAndAddress_data();
    void indexesHoldTheLastItemOfEachNameAndAddress();
    void itemNumbersReadAsDecimalTextOrZero_data();
    void itemNumbersReadAsDecimalTextOrZero();
    void rarelySetAttributesAreKeptEachInItsOwnField_data();
    void rarelySetAttributesAreKeptEachInItsOwnField();
    void rangeItemsKeepTheirOwnTextsWhenOneOfThemChanges();
};

namespace {

// Every text passed through this is a well-formed document with a Device root and a ModelNumber,
// so a failure in these tests comes from the body alone.
QByteArray device(const QByteArray &body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Device Name=\"M\" ModelNumber=\"7\">" +
           body + "</Device>\n";
}

} // namespace

void tst_DescriptionReader::modesErrorCodesAndMultiturnComeFromTheFirstSectionOfTheirName_data()
{
    QTest::addColumn<QByteArray>("body");
    // Each mode is joined into one string so a single list comparison checks its fields and the
    // order of the modes; a missing attribute shows as nothing between two bars.
    QTest::addColumn<QStringList>("modes");      // "name|set|condition"
    QTest::addColumn<QStringList>("errorCodes"); // "code|name"
    QTest::addColumn<int>("multiturnMin");
    QTest::addColumn<int>("multiturnMax");

    QTest::newRow("as the shipped files write them")
        << QByteArray("<Modes><Mode Name=\"Velocity\" Set=\"addr11=1\" Condition=\"addr11==1\"/>"
                      "<Mode Name=\"PWM\" Set=\"addr11=16,addr64=0\" Condition=\"addr11==16\"/>"
                      "</Modes><ErrorCodes><ErrorCode Code=\"0A\" Name=\"Over voltage\"/>"
                      "<ErrorCode Code=\"8001\" Name=\"Bus watchdog expired\"/></ErrorCodes>"
                      "<Multiturn Min=\"-256\" Max=\"256\"/>")
        << QStringList{"Velocity|addr11=1|addr11==1", "PWM|addr11=16,addr64=0|addr11==16"}
        << QStringList{"0A|Over voltage", "8001|Bus watchdog expired"} << -256 << 256;
    // With no Modes, ErrorCodes or Multiturn element the lists stay empty and both multiturn
    // bounds read 0.
    QTest::newRow("sections absent")
        << QByteArray("<ControlItems/>") << QStringList{} << QStringList{} << 0 << 0;
    // The second Modes, ErrorCodes and Multiturn elements are skipped whole, so B, 02, 3 and 4
    // never appear.
    QTest::newRow("later sections of a name are ignored")
        << QByteArray("<Modes><Mode Name=\"A\" Set=\"s\" Condition=\"c\"/></Modes>"
                      "<ErrorCodes><ErrorCode Code=\"01\" Name=\"x\"/></ErrorCodes>"
                      "<Multiturn Min=\"1\" Max=\"2\"/><Modes><Mode Name=\"B\"/></Modes>"
                      "<ErrorCodes><ErrorCode Code=\"02\" Name=\"y\"/></ErrorCodes>"
                      "<Multiturn Min=\"3\" Max=\"4\"/>")
        << QStringList{"A|s|c"} << QStringList{"01|x"} << 1 << 2;
    // Only direct Mode and ErrorCode children count: the Error tag, the ErrorCode inside Group and
    // the Mode nested in Position are all ignored, and the outer Multiturn keeps its own bounds
    // despite the nested one.
    QTest::newRow("sections in any order, other children skipped")
        << QByteArray("<Multiturn Min=\"-32768\" Max=\"32767\"><Multiturn Min=\"9\"/></Multiturn>"
                      "<ErrorCodes><Error Code=\"03\" Name=\"other tag\"/><Group><ErrorCode "
                      "Code=\"04\" Name=\"nested\"/></Group><ErrorCode Code=\"21\" "
                      "Name=\"Encoder signal lost\"/></ErrorCodes><ControlItems/>"
                      "<Modes><Other Name=\"o\"/><Mode Name=\"Position\" Set=\"addr11=3\" "
                      "Condition=\"addr11==3\"><Mode Name=\"inner\"/></Mode></Modes>")
        << QStringList{"Position|addr11=3|addr11==3"} << QStringList{"21|Encoder signal lost"}
        << -32768 << 32767;
    // The entity &amp; becomes '&', spaces around the condition are kept, a missing Set or Name
    // gives an empty text, "12a" reads as 0 rather than 12, and INT_MAX still fits.
    QTest::newRow("texts kept as written, numbers read as numbers")
        << QByteArray("<Modes><Mode Name=\"A &amp; B\" Condition=\" addr11==3 \"/></Modes>"
                      "<ErrorCodes><ErrorCode Code=\"00FF\"/></ErrorCodes>"
                      "<Multiturn Min=\"12a\" Max=\"2147483647\"/>")
        << QStringList{"A & B|| addr11==3 "} << QStringList{"00FF|"} << 0 << 2147483647;
}

void tst_DescriptionReader::modesErrorCodesAndMultiturnComeFromTheFirstSectionOfTheirName()
{
    QFETCH(QByteArray, body);
    QFETCH(QStringList, modes);
    QFETCH(QStringList, errorCodes);
    QFETCH(int, multiturnMin);
    QFETCH(int, multiturnMax);
    const kes::DescriptionRead read = kes::readDescription(device(body), false);
    QCOMPARE(read.result, kes::DescriptionResult::Loaded);
    QStringList readModes;
    // The modes are joined the same way as the expected rows, so both sides compare as plain
    // strings.
    for (const kes::ModelMode &mode : read.model.modes)
        readModes << mode.name + '|' + mode.set + '|' + mode.condition;
    QCOMPARE(readModes, modes);
    QStringList readCodes;
    for (const kes::ErrorCode &code : read.model.errorCodes)
        readCodes << code.code + '|' + code.name;
    QCOMPARE(readCodes, errorCodes);
    QCOMPARE(read.model.multiturnMin, multiturnMin);
    QCOMPARE(read.model.multiturnMax, multiturnMax);
}

void tst_DescriptionReader::onlyTheElementsOfTheFormatMakeItems_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QStringList>("names"); // every item, in creation order

    // Only the first ControlItems is read, and an item inside a category takes the category name
    // and a space before its own, giving "C B".
    QTest::newRow("items and categories of the first table only")
        << QByteArray("<ControlItems><Item Address=\"1\" Name=\"A\"/><Category Name=\"C\">"
                      "<Item Address=\"2\" Name=\"B\"/></Category></ControlItems>"
                      "<ControlItems><Item Address=\"3\" Name=\"Second table\"/></ControlItems>")
        << QStringList{"A", "C B"};
    // None of these elements make items: an Item outside ControlItems, inside Group, inside
    // another Item, inside a nested Category (D and its Inner item drop out), or with a namespace
    // prefix; B is still found in C.
    QTest::newRow("wrapped, nested or prefixed elements are no items")
        << QByteArray("<Extra><ControlItems><Item Address=\"9\" Name=\"Outside\"/></ControlItems>"
                      "</Extra><ControlItems><Group><Item Address=\"8\" Name=\"Grouped\"/></Group>"
                      "<Item Address=\"1\" Name=\"A\"><Item Address=\"7\" Name=\"Child\"/></Item>"
                      "<Category Name=\"C\"><Category Name=\"D\"><Item Address=\"6\" "
                      "Name=\"Inner\"/></Category><Item Address=\"2\" Name=\"B\"/></Category>"
                      "<x:Item xmlns:x=\"urn:x\" Address=\"5\" Name=\"Prefixed\"/></ControlItems>")
        << QStringList{"A", "C B"};
    // The Item inside CDATA is character data, not an element, so it makes no item.
    QTest::newRow("text, comments and instructions between elements")
        << QByteArray("text<!-- c --><ControlItems>more<?pi x?><Item Address=\"1\" Name=\"A\"/>"
                      "<![CDATA[<Item Address=\"2\" Name=\"Data\"/>]]></ControlItems>")
        << QStringList{"A"};
}

void tst_DescriptionReader::onlyTheElementsOfTheFormatMakeItems()
{
    QFETCH(QByteArray, body);
    QFETCH(QStringList, names);
    const kes::DescriptionRead read = kes::readDescription(device(body), false);
    QCOMPARE(read.result, kes::DescriptionResult::Loaded);
    QStringList readNames;
    for (const kes::Item *item : read.model.itemStore)
        readNames << item->name;
    QCOMPARE(readNames, names);
    // For these bodies the visible names equal the names of all stored items, in the same order.
    QCOMPARE(read.visibleNames, names);
}

void tst_DescriptionReader::notADescriptionIsNeitherLoadedNorRefused_data()
{
    QTest::addColumn<QByteArray>("text");
    const QByteArray good = device("<ControlItems><Item Address=\"1\" Name=\"A\"/></ControlItems>");
    // Twelve bytes remove "</Device>\n" (ten bytes) and the last two characters of
    // "</ControlItems>", so the text ends inside a tag.
    QTest::newRow("cut short") << good.left(good.size() - 12);
    // A second root element makes the text not well formed, although the first Device is complete.
    QTest::newRow("second root") << good + "<Device ModelNumber=\"8\"/>";
    // This text parses, but its root is not Device, so it is not taken as a description.
    QTest::newRow("other root") << QByteArray("<Config ModelNumber=\"8\"/>");
    QTest::newRow("nothing") << QByteArray();
}

void tst_DescriptionReader::notADescriptionIsNeitherLoadedNorRefused()
{
    QFETCH(QByteArray, text);
    const kes::DescriptionRead read = kes::readDescription(text, false);
    // None of these texts count as a description, and none of them is refused either; nothing
    // partly read is kept.
    QCOMPARE(read.result, kes::DescriptionResult::NotADescription);
    QVERIFY(read.model.itemStore.isEmpty());
    QVERIFY(read.visibleNames.isEmpty());
}

// Each row names a range element inside one category: "{0}" is replaced by each number of the
// Continue range, and the category name comes first unless HidePrefix is "1".
void tst_DescriptionReader::rangeItemsAreNamedByNumberAndListedInFileOrder_data()
{
    QTest::addColumn<QByteArray>("category"); // attributes of the Category element
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("range");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("prefix") << QByteArray("Name=\"Data\"") << QByteArray("{0}") << QByteArray("1~3")
                            << QStringList{"Data 1", "Data 2", "Data 3"};
    QTest::newRow("hidden prefix")
        << QByteArray("Name=\"Data\" HidePrefix=\"1\"") << QByteArray("Slot {0}")
        << QByteArray("9~11") << QStringList{"Slot 9", "Slot 10", "Slot 11"};
    // Every "{0}" in the name is replaced, not only the first.
    QTest::newRow("number twice") << QByteArray("Name=\"D\"") << QByteArray("{0}-{0}")
                                  << QByteArray("99~101")
                                  << QStringList{"D 99-99", "D 100-100", "D 101-101"};
    QTest::newRow("negative numbers") << QByteArray("Name=\"N\"") << QByteArray("{0}")
                                      << QByteArray("-2~0") << QStringList{"N -2", "N -1", "N 0"};
    // A name with no "{0}" gives the same name to every item of the range.
    QTest::newRow("no number") << QByteArray("Name=\"D\" HidePrefix=\"1\"") << QByteArray("Same")
                               << QByteArray("1~3") << QStringList{"Same", "Same", "Same"};
}

void tst_DescriptionReader::rangeItemsAreNamedByNumberAndListedInFileOrder()
{
    QFETCH(QByteArray, category);
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, range);
    QFETCH(QStringList, names);
    // One plain item sits before the category and one after it, so the test can check where the
    // range items land among them.
    const kes::DescriptionRead read = kes::readDescription(
        device("<ControlItems><Item Address=\"1\" Length=\"1\" Name=\"First\"/><Category " +
               category + "><Item Address=\"10\" Length=\"2\" Name=\"" + name + "\" Continue=\"" +
               range +
               "\"/></Category><Item Address=\"2\" Length=\"1\" Name=\"Last\"/>"
               "</ControlItems>"),
        false);
    QCOMPARE(read.result, kes::DescriptionResult::Loaded);
    const kes::ModelInfo &model = read.model;
    // model.items holds only the two items outside the category; the range items are listed in the
    // category only.
    QCOMPARE(model.items.size(), 2);
    QCOMPARE(model.categories.size(), 1);
    QStringList rangeNames;
    QList<int> addresses;
    for (const kes::Item *item : model.categories.at(0).items) {
        rangeNames << item->name;
        addresses << item->address;
    }
    QCOMPARE(rangeNames, names);
    // Each range item starts Length bytes after the one before: 10, then 10 + 2 = 12, then 14.
    QCOMPARE(addresses, (QList<int>{10, 12, 14}));
    // the lists point at the stored items themselves, which are kept in file order
    QVector<const kes::Item *> listed{model.items.at(0)};
    for (const kes::Item *item : model.categories.at(0).items)
        listed << item;
    listed << model.items.at(1);
    const QVector<const kes::Item *> stored(model.itemStore.begin(), model.itemStore.end());
    // The store lists First, the three range items and Last in that order, and as the same
    // pointers that the lists hold.
    QCOMPARE(stored, listed);
    QCOMPARE(model.itemsByName.value("Last"), model.items.at(1));
    // Both indexes give the stored item itself: address 12 is the second range item.
    QCOMPARE(model.itemsByAddress.value(12), model.categories.at(0).items.at(1));
}

// A range appends itself to its category's name; the range items keep the name as written,
// an item after the range takes the longer one. Two models read with one pool keep one copy.
void tst_DescriptionReader::categoryNameGainsEachRangeAndPrefixesTheItemsAfterIt()
{
    const QByteArray body = "<ControlItems><Category Name=\"Cat\">"
                            "<Item Address=\"10\" Length=\"1\" Name=\"A{0}\" Continue=\"1~2\"/>"
                            "<Item Address=\"20\" Length=\"1\" Name=\"B{0}\" Continue=\"3~4\"/>"
                            "<Item Address=\"30\" Length=\"1\" Name=\"Plain\"/>"
                            "</Category></ControlItems>";
    kes::DescriptionTexts texts;
    const kes::DescriptionRead first = kes::readDescription(device(body), false, texts);
    const kes::DescriptionRead second = kes::readDescription(device(body), true, texts);
    QCOMPARE(first.result, kes::DescriptionResult::Loaded);
    QCOMPARE(second.result, kes::DescriptionResult::Loaded);
    QCOMPARE(first.model.categories.size(), 1);
    const kes::Category &category = first.model.categories.at(0);
    // Traced: "Cat" becomes "Cat 1~2" after the first range and "Cat 1~2 3~4" after the second,
    // and Plain comes after both.
    QCOMPARE(category.name, QStringLiteral("Cat 1~2 3~4"));
    QStringList names;
    for (const kes::Item *item : category.items)
        names << item->name;
    QCOMPARE(names, (QStringList{"Cat A1", "Cat A2", "Cat B3", "Cat B4", "Cat 1~2 3~4 Plain"}));
    QCOMPARE(second.model.categories.at(0).name, category.name);
    // Equal values alone would pass for two copies; isSharedWith checks that both names use one
    // QString buffer from the pool.
    QVERIFY(second.model.categories.at(0).name.isSharedWith(category.name));
}

// Items whose label, unit, scale, conditions and numbers are the same keep one record of them,
// within a model and across the models read with one pool; a change to one item copies it.
void tst_DescriptionReader::itemsAlikeInTheirRarelySetFieldsShareOneRecordUntilOneChanges()
{
    // A and B match in every rarely set field, C has no Unit and D adds a Sign, so only A and B
    // can share one record.
    const QByteArray body = "<ControlItems>"
                            "<Item Address=\"1\" Name=\"A\" Label=\"Off:On\" Unit=\"V\"/>"
                            "<Item Address=\"2\" Name=\"B\" Label=\"Off:On\" Unit=\"V\"/>"
                            "<Item Address=\"3\" Name=\"C\" Label=\"Off:On\"/>"
                            "<Item Address=\"4\" Name=\"D\" Label=\"Off:On\" Unit=\"V\" "
                            "Sign=\"128\"/></ControlItems>";
    kes::DescriptionTexts texts;
    const kes::DescriptionRead first = kes::readDescription(device(body), false, texts);
    const kes::DescriptionRead second = kes::readDescription(device(body), true, texts);
    QCOMPARE(first.result, kes::DescriptionResult::Loaded);
    QCOMPARE(second.result, kes::DescriptionResult::Loaded);
    const auto item = [](const kes::DescriptionRead &read, const char *name) {
        return read.model.itemsByName.value(QString::fromLatin1(name));
    };
    kes::Item *a = item(first, "A");
    kes::Item *b = item(first, "B");
    kes::Item *c = item(first, "C");
    kes::Item *d = item(first, "D");
    kes::Item *otherA = item(second, "A");
    QVERIFY(a && b && c && d && otherA);
    // one record: its texts are the same objects
    QCOMPARE(&b->label(), &a->label());
    // A read with the same pool in the second model uses that record too.
    QCOMPARE(&otherA->label(), &a->label());
    QVERIFY(&c->label() != &a->label());
    QVERIFY(&d->label() != &a->label());
    QCOMPARE(c->unit(), QString());
    QCOMPARE(d->sign(), 128u);
    QCOMPARE(a->sign(), 0u);

    // Changing the unit of otherA gives it its own copy, which keeps the label it had.
    otherA->setUnit("mV");
    QCOMPARE(otherA->unit(), QString("mV"));
    QCOMPARE(otherA->label(), QString("Off:On"));
    for (const kes::Item *same : {a, b}) {
        QCOMPARE(same->unit(), QString("V"));
        QCOMPARE(same->label(), QString("Off:On"));
    }
    // After otherA moves to its own copy, A and B still share one record.
    QCOMPARE(&b->label(), &a->label());
}

void tst_DescriptionReader::descriptionsReadWithOnePoolShareTheirTexts()
{
    // Goal lists two units and two scales separated by ':', and the Data category makes the range
    // items "Data 1" and "Data 2".
    const QByteArray items = "<ControlItems><Item Address=\"1\" Length=\"4\" Name=\"Goal\" "
                             "Unit=\"ms:deg\" Scale=\"1:0.088\"/><Category Name=\"Data\">"
                             "<Item Address=\"10\" Length=\"1\" Name=\"{0}\" Continue=\"1~2\"/>"
                             "</Category>";
    const QByteArray modes = "<Modes><Mode Name=\"Position\" Set=\"addr11=3\"/></Modes>";
    kes::DescriptionTexts texts;
    const kes::DescriptionRead first =
        kes::readDescription(device(items + "</ControlItems>" + modes), false, texts);
    // The second description has one item more, so the texts are shared even between models that
    // differ.
    const kes::DescriptionRead second =
        kes::readDescription(device(items +
                                    "<Item Address=\"20\" Length=\"1\" Name=\"Own\" Unit=\"V\"/>"
                                    "</ControlItems>" +
                                    modes),
                             true, texts);
    QCOMPARE(first.result, kes::DescriptionResult::Loaded);
    QCOMPARE(second.result, kes::DescriptionResult::Loaded);
    const kes::Item *goal = first.model.itemsByName.value("Goal");
    const kes::Item *sameGoal = second.model.itemsByName.value("Goal");
    const kes::Item *data = first.model.itemsByName.value("Data 2");
    const kes::Item *sameData = second.model.itemsByName.value("Data 2");
    const kes::Item *own = second.model.itemsByName.value("Own");
    QVERIFY(goal && sameGoal && data && sameData && own);
    QCOMPARE(sameGoal->units(), (QStringList{"ms", "deg"}));
    QCOMPARE(sameGoal->scales(), (QStringList{"1", "0.088"}));
    QCOMPARE(own->units(), QStringList{"V"});
    // The second range item starts one Length after the first: 10 + 1 = 11.
    QCOMPARE(sameData->address, quint16(11));
    // each text is kept once for both models
    QCOMPARE(sameGoal->name.constData(), goal->name.constData());
    QCOMPARE(sameGoal->unit().constData(), goal->unit().constData());
    QCOMPARE(sameData->name.constData(), data->name.constData());
    QCOMPARE(second.model.name.constData(), first.model.name.constData());
    QCOMPARE(second.model.modes.at(0).name.constData(), first.model.modes.at(0).name.constData());
    QCOMPARE(second.model.modes.at(0).set.constData(), first.model.modes.at(0).set.constData());
}

void tst_DescriptionReader::indexesHoldTheLastItemOfEachNameAndAddress_data()
{
    QTest::addColumn<QByteArray>("items");
    // The addresses are given out of order, so the map order of the indexes differs from file
    // order.
    QTest::newRow("distinct") << QByteArray("<Item Address=\"4\" Name=\"D\"/>"
                                            "<Item Address=\"1\" Name=\"B\"/>"
                                            "<Item Address=\"2\" Name=\"C\"/>");
    QTest::newRow("a name twice") << QByteArray("<Item Address=\"1\" Name=\"A\"/>"
                                                "<Item Address=\"2\" Name=\"B\"/>"
                                                "<Item Address=\"3\" Name=\"A\"/>");
    QTest::newRow("an address three times") << QByteArray("<Item Address=\"5\" Name=\"X\"/>"
                                                          "<Item Address=\"4\" Name=\"Z\"/>"
                                                          "<Item Address=\"5\" Name=\"Y\"/>"
                                                          "<Item Address=\"5\" Name=\"W\"/>");
    // The range makes "D 1", "D 2" and "D 3" at 10, 11 and 12, so "D 2" repeats the plain item's
    // name and address 11, and address 12 is used by "D 3" and then by Last.
    QTest::newRow("a range over a plain item")
        << QByteArray("<Item Address=\"11\" Name=\"D 2\"/><Category Name=\"D\"><Item "
                      "Address=\"10\" Length=\"1\" Name=\"{0}\" Continue=\"1~3\"/></Category>"
                      "<Item Address=\"12\" Name=\"Last\"/>");
}

// The indexes hold what inserting every item into a map in creation order would: the later of
// two items of one key, and the keys in map order.
void tst_DescriptionReader::indexesHoldTheLastItemOfEachNameAndAddress()
{
    QFETCH(QByteArray, items);
    const kes::DescriptionRead read =
        kes::readDescription(device("<ControlItems>" + items + "</ControlItems>"), false);
    QCOMPARE(read.result, kes::DescriptionResult::Loaded);
    // QMap::insert replaces an existing key, so inserting the stored items in order leaves the
    // later item of each key, as the test expects from the indexes.
    QMap<int, kes::Item *> byAddress;
    QMap<QString, kes::Item *> byName;
    for (kes::Item *item : read.model.itemStore) {
        byAddress.insert(item->address, item);
        byName.insert(item->name, item);
    }
    const kes::ModelInfo &model = read.model;
    // Keys and values are compared separately, which checks both which keys exist and which item
    // each key keeps.
    QCOMPARE(model.itemsByAddress.keys(), byAddress.keys());
    QCOMPARE(model.itemsByName.keys(), byName.keys());
    QList<kes::Item *> addressed, named;
    for (kes::Item *item : model.itemsByAddress)
        addressed << item;
    for (kes::Item *item : model.itemsByName)
        named << item;
    QCOMPARE(addressed, byAddress.values());
    QCOMPARE(named, byName.values());
}

void tst_DescriptionReader::itemNumbersReadAsDecimalTextOrZero_data()
{
    QTest::addColumn<QString>("text");
    // Each text is its own row name, and the empty text gives a row with an empty name.
    for (const char *text :
         {"12", "00012", "255", "256", "65535", "65536", "999999999", "2147483647", "2147483648",
          "4294967295", "4294967296", "-7", "+7", " 7 ", "7x", "x7", "0x10", "1e3", ""})
        QTest::newRow(text) << QString::fromLatin1(text);
}

// Every number field of an item reads its text as the C locale's conversion to that type does,
// and as 0 where that conversion fails.
void tst_DescriptionReader::itemNumbersReadAsDecimalTextOrZero()
{
    QFETCH(QString, text);
    // The same text fills every number attribute, so one row checks all five fields.
    const QByteArray number = text.toLatin1();
    const kes::DescriptionRead read =
        kes::readDescription(device("<ControlItems><Item Name=\"A\" Address=\"" + number +
                                    "\" Length=\"" + number + "\" Init=\"" + number + "\" Sign=\"" +
                                    number + "\" Memory=\"" + number + "\"/></ControlItems>"),
                             false);
    QCOMPARE(read.result, kes::DescriptionResult::Loaded);
    const kes::Item *item = read.model.items.at(0);
    // The expected values come from QString's own conversions, which give 0 when they fail, so
    // each field must agree with them whatever they return.
    QCOMPARE(item->address, text.toUShort());
    QCOMPARE(item->length, text.toUShort());
    QCOMPARE(item->init, text.toInt());
    QCOMPARE(item->sign(), text.toUInt());
    // Memory is one byte, so a value above 255 reads as 0 rather than being cut down: "65535"
    // gives 0, not 255.
    QCOMPARE(item->memory, quint8(text.toUInt() <= 255 ? text.toUInt() : 0));
}

void tst_DescriptionReader::rarelySetAttributesAreKeptEachInItsOwnField_data()
{
    // Each row sets one rarely set attribute; the texts are kept as written, and the number fields
    // are compared as printed numbers.
    QTest::addColumn<QString>("attribute");
    QTest::addColumn<QString>("text");
    QTest::newRow("label") << "Label"
                           << "Off:On";
    QTest::newRow("unit") << "Unit"
                          << "ms:rev/min";
    QTest::newRow("scale") << "Scale"
                           << "0.229";
    QTest::newRow("sign condition") << "SignCondition"
                                    << "addr10&4";
    QTest::newRow("unit condition") << "UnitCondition"
                                    << "addr10&4:-";
    QTest::newRow("min/max condition") << "MinMaxCondition"
                                       << "addr11==1:-";
    QTest::newRow("sign") << "Sign"
                          << "32768";
    QTest::newRow("direction") << "Direction"
                               << "1024";
    QTest::newRow("minimum version") << "MinimumVersion"
                                     << "41";
}

// Items keep these apart from the fields every item has; each must still land in its own field
// and leave the others unset.
void tst_DescriptionReader::rarelySetAttributesAreKeptEachInItsOwnField()
{
    QFETCH(QString, attribute);
    QFETCH(QString, text);
    // The text is HTML-escaped before it is put into the attribute, so characters such as the '&'
    // in "addr10&4" stay valid XML.
    const kes::DescriptionRead read = kes::readDescription(
        device(QStringLiteral("<ControlItems><Item Name=\"A\" Address=\"1\" Min=\"0\" Max=\"1\" "
                              "%1=\"%2\"/><Item Name=\"B\" Address=\"2\"/></ControlItems>")
                   .arg(attribute, text.toHtmlEscaped())
                   .toUtf8()),
        false);
    QCOMPARE(read.result, kes::DescriptionResult::Loaded);
    const auto fields = [](const kes::Item *item) {
        return QMap<QString, QString>{
            {"Label", item->label()},
            {"Unit", item->unit()},
            {"Scale", item->scale()},
            {"SignCondition", item->signCondition()},
            {"UnitCondition", item->unitCondition()},
            {"MinMaxCondition", item->minMaxCondition()},
            {"Sign", QString::number(item->sign())},
            {"Direction", QString::number(item->direction())},
            {"MinimumVersion", QString::number(item->minimumVersion())},
        };
    };
    // B sets none of these attributes, so its fields give the unset value of each one.
    const QMap<QString, QString> unset = fields(read.model.items.at(1));
    QMap<QString, QString> expected = unset;
    expected[attribute] = text;
    // Only the key under test differs from the unset values, so a value that also landed in
    // another field fails this comparison.
    QCOMPARE(fields(read.model.items.at(0)), expected);
    for (auto it = unset.cbegin(); it != unset.cend(); ++it)
        QVERIFY2(it.value().isEmpty() || it.value() == "0", qPrintable(it.key()));
    QCOMPARE(read.model.items.at(0)->name, QString("A"));
    // Setting the rarely set attribute leaves the fields that every item has, such as name and
    // Max, read as usual.
    QCOMPARE(read.model.items.at(0)->max, QString("1"));
}

// The items of a Continue range are made from one element and start with the same label; a
// change to one of them (a test fixture, an editor) must not reach the others.
void tst_DescriptionReader::rangeItemsKeepTheirOwnTextsWhenOneOfThemChanges()
{
    const kes::DescriptionRead read = kes::readDescription(
        device("<ControlItems><Category Name=\"Out\"><Item Address=\"10\" Length=\"1\" "
               "Name=\"Pin {0}\" Min=\"0\" Max=\"1\" Label=\"Off:On\" Unit=\"V\" "
               "Continue=\"1~3\"/></Category></ControlItems>"),
        false);
    QCOMPARE(read.result, kes::DescriptionResult::Loaded);
    const QVector<kes::Item *> &pins = read.model.categories.at(0).items;
    QCOMPARE(pins.size(), 3);
    for (const kes::Item *pin : pins) {
        QCOMPARE(pin->label(), QString("Off:On"));
        // a range item takes only the table-layout attributes of its element
        QVERIFY(pin->unit().isEmpty());
    }
    // Only the middle pin is changed, so its neighbours on both sides show whether the change
    // leaked.
    pins.at(1)->setLabel("Low:High");
    pins.at(1)->setScale("2");
    QCOMPARE(pins.at(1)->label(), QString("Low:High"));
    QCOMPARE(pins.at(1)->scale(), QString("2"));
    for (const kes::Item *pin : {pins.at(0), pins.at(2)}) {
        QCOMPARE(pin->label(), QString("Off:On"));
        QVERIFY(pin->scale().isEmpty());
        // itemLabels splits the label at ':', so "Off:On" gives two labels.
        QCOMPARE(kes::itemLabels(*pin), (QStringList{"Off", "On"}));
    }
    QCOMPARE(kes::itemLabels(*pins.at(1)), (QStringList{"Low", "High"}));
}

QTEST_GUILESS_MAIN(tst_DescriptionReader)
#include "tst_descriptionreader.moc"
