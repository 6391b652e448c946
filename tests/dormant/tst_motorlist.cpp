/*
 * Checks kes::readMotorList, which turns a motor catalogue XML file into a vector of
 * kes::MotorItem and reports any failure through an error string. The tests cover the shipped
 * catalogue's contents and order, the two identical resource copies and the device loader passing
 * over them, defaults for missing or malformed attributes, and empty results with a reason for
 * broken, oversized, hostile or non-regular files. A last test carries a MotorItem through
 * QVariant. A TempHome member lives for the whole fixture.
 */
#include "devmodel/modelregistry.h"
#include "dormant/motorlist.h"

#include "support/hostilefiles.h"
#include "support/temphome.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// The motor catalogue file and its reader.
class tst_MotorList : public QObject
{
    Q_OBJECT
private slots:
    void shippedCatalogueHoldsTheTenMotorsInFileOrder();
    void bothResourceCopiesAreIdenticalAndTheLoaderPassesOverThem();
    void readerTakesDefaultsForMissingOrBadValues_data();
    void readerTakesDefaultsForMissingOrBadValues();
    void unreadableOrForeignFilesGiveAnEmptyListAndAReason_data();
    void unreadableOrForeignFilesGiveAnEmptyListAndAReason();
    void namesThatAreNoRegularFileGiveAnEmptyListAndAReason_data();
    void namesThatAreNoRegularFileGiveAnEmptyListAndAReason();
    void recordTravelsInAVariantAndComparesFieldByField();

private:
    // Lives as long as the test object, so it spans every test function.
    kestest::TempHome m_home;
};

void tst_MotorList::shippedCatalogueHoldsTheTenMotorsInFileOrder()
{
    QString error;
    const QVector<kes::MotorItem> motors = kes::readMotorList(kes::motorCatalogueFile(), &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // Order matters: the reader must return the motors in the file's order. Each record is
    // compared as a whole, with its model as the failure message.
    const QVector<kes::MotorItem> expected{
        {"maxon", "222053", "DC", 9310, 487, 406, 8470, 4, 24423, 1},
        {"maxon", "305013", "BLDC", 16700, 7580, 16, 102, 33, 13600, 2},
        {"maxon", "309756", "BLDC", 17800, 5300, 29, 248, 18, 12800, 2},
        {"maxon", "339152", "DC", 10900, 1500, 186, 1530, 14, 20800, 1},
        {"maxon", "272763", "BLDC", 9340, 2660, 143, 1270, 21, 24300, 1},
        {"maxon", "272768", "BLDC", 9250, 1490, 310, 3650, 11, 24300, 1},
        {"kollmorgen", "tbm6013", "BLDC", 3540, 8300, 150, 355, 475, 67000, 6},
        {"kollmorgen", "tbm6051", "BLDC", 5000, 93300, 220, 288, 475, 142000, 6},
        {"kollmorgen", "tbm7631", "BLDC", 1210, 13000, 420, 281, 564, 143000, 6},
        {"hsg", "hbgm9 20024a", "BLDC", 3800, 15000, 190, 75, 66, 68654, 5}};
    QCOMPARE(motors.size(), expected.size());
    for (int i = 0; i < motors.size(); ++i)
        QVERIFY2(motors.at(i) == expected.at(i), qPrintable(expected.at(i).model));
}

void tst_MotorList::bothResourceCopiesAreIdenticalAndTheLoaderPassesOverThem()
{
    kes::ModelRegistry registry;
    QStringList names;
    // The device directory also holds MotorList.xml. Every loaded model must have a name, and no
    // motor attribute such as maxSpeed may reach names.
    kes::loadDevices(registry, ":/device/xml/", names, false);
    QFile db(kes::motorCatalogueFile());
    QFile device(":/device/xml/MotorList.xml");
    QVERIFY(db.open(QIODevice::ReadOnly));
    QVERIFY(device.open(QIODevice::ReadOnly));
    const QByteArray bytes = db.readAll();
    QCOMPARE(device.readAll(), bytes);
    // The two copies match byte for byte and open with the XML declaration and the MotorItems
    // root.
    QVERIFY(bytes.startsWith(
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<MotorItems>"));
    for (const kes::ModelInfo &model : qAsConst(registry))
        QVERIFY(!model.name.isEmpty());
    QVERIFY(!names.contains("maxSpeed"));
}

void tst_MotorList::readerTakesDefaultsForMissingOrBadValues_data()
{
    QTest::addColumn<QByteArray>("attributes");
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("maxSpeed");
    QTest::addColumn<int>("polePair");
    // Each row maps attribute text to the expected type, maxSpeed and polePair. A missing type
    // gives "None" and a missing number gives 0. Signed values such as "-5" and "+2" give 0, as do
    // "9 310" and "2pp". 2147483648 is one past the largest 32-bit int and also gives 0.
    QTest::newRow("complete") << QByteArray(R"(type="BLAC" maxSpeed="120" polePair="300")")
                              << "BLAC" << 120 << 300;
    QTest::newRow("no type keeps None") << QByteArray(R"(maxSpeed="7")") << "None" << 7 << 0;
    QTest::newRow("signed number")
        << QByteArray(R"(maxSpeed="-5" polePair="+2")") << "None" << 0 << 0;
    QTest::newRow("unit or separator")
        << QByteArray(R"(maxSpeed="9 310" polePair="2pp")") << "None" << 0 << 0;
    QTest::newRow("beyond 32 bits") << QByteArray(R"(maxSpeed="2147483648")") << "None" << 0 << 0;
}

void tst_MotorList::readerTakesDefaultsForMissingOrBadValues()
{
    QFETCH(QByteArray, attributes);
    QFETCH(QString, type);
    QFETCH(int, maxSpeed);
    QFETCH(int, polePair);
    QTemporaryDir dir;
    QFile file(dir.filePath("motors.xml"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("<MotorItems><Item manufacturer=\"user\" model=\"m\" " + attributes +
               "/></MotorItems>");
    file.close();
    // The error starts out as "stale", so comparing it with an empty string proves the reader
    // clears it on success.
    QString error = "stale";
    const QVector<kes::MotorItem> motors = kes::readMotorList(file.fileName(), &error);
    QCOMPARE(error, QString());
    QCOMPARE(motors.size(), 1);
    QCOMPARE(motors.first().manufacturer, QString("user"));
    QCOMPARE(motors.first().type, type);
    QCOMPARE(motors.first().maxSpeed, maxSpeed);
    QCOMPARE(motors.first().polePair, polePair);
}

void tst_MotorList::unreadableOrForeignFilesGiveAnEmptyListAndAReason_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("empty") << QByteArray();
    // Every row must yield an empty list and a reason. The rows range from empty and truncated
    // files, a different root element and binary bytes to deep nesting and a document type that
    // declares an entity.
    QTest::newRow("cut short") << QByteArray("<MotorItems><Item manufacturer=\"a\"/><Item");
    QTest::newRow("device description") << QByteArray("<Device Name=\"x\"/>");
    QTest::newRow("not XML") << QByteArray("\x00\x01garbage", 9);
    QTest::newRow("nested 100,000 levels") << kestest::nestedXml("MotorItems", 100000);
    QTest::newRow("nested 1,000,000 levels, past the size bound")
        << kestest::nestedXml("MotorItems", 1000000);
    QTest::newRow("entity expansion")
        << QByteArray("<!DOCTYPE MotorItems [<!ENTITY a \"x\">]><MotorItems><Item model=\"&a;\"/>"
                      "</MotorItems>");
}

void tst_MotorList::unreadableOrForeignFilesGiveAnEmptyListAndAReason()
{
    QFETCH(QByteArray, content);
    QTemporaryDir dir;
    QFile file(dir.filePath("motors.xml"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();
    QString error;
    QVERIFY(kes::readMotorList(file.fileName(), &error).isEmpty());
    QVERIFY(!error.isEmpty());
    // A path that does not exist also gives an empty list.
    QVERIFY(kes::readMotorList(dir.filePath("missing.xml"), &error).isEmpty());
    QVERIFY(!error.isEmpty());
}

void tst_MotorList::namesThatAreNoRegularFileGiveAnEmptyListAndAReason_data()
{
    // The bound given is one more than kes::maxMotorListBytes.
    kestest::addHostileRows(kes::maxMotorListBytes + 1);
}

void tst_MotorList::namesThatAreNoRegularFileGiveAnEmptyListAndAReason()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("motors.xml");
    // Creates the current row's object at the path, and fails the row if it cannot be made.
    QVERIFY(kestest::makeHostileFromRow(path));
    QString error;
    QVERIFY(kes::readMotorList(path, &error).isEmpty());
    QVERIFY(!error.isEmpty());
}

void tst_MotorList::recordTravelsInAVariantAndComparesFieldByField()
{
    // The type must be registered before the lookup by name can find it.
    kes::registerMotorItemType();
    QVERIFY(QMetaType::type("kes::MotorItem") != QMetaType::UnknownType);
    const kes::MotorItem motor{"user", "custom model", "None", 1, 2, 3, 4, 5, 6, 7};
    kes::MotorItem copy = motor;
    // an equal record in new strings is still equal, so a model raises no change notice
    copy.model = QString("custom ") + "model";
    QCOMPARE(QVariant::fromValue(copy), QVariant::fromValue(motor));
    // A change only in letter case makes the variants unequal.
    copy.model = "Custom model";
    QVERIFY(QVariant::fromValue(copy) != QVariant::fromValue(motor));
    // The stored record comes back intact: 6 is the ninth initializer of motor.
    QCOMPARE(QVariant::fromValue(motor).value<kes::MotorItem>().torqueConstant, 6);
}

// No widgets are used, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(tst_MotorList)
#include "tst_motorlist.moc"
