/*
 * Reads the shared tables and strings in kes constants and compares entries, sizes and order
 * against fixed values. The baud tables are checked both ways: each protocol gives its
 * code-to-rate map, and the protocol 2 reverse map must lead every rate back to its code. The
 * other checks count the entries of the error-name, item-name, tool, colour and column lists and
 * pin the ones at the ends or at chosen positions. The data path is checked against the HOME
 * folder the test runs with.
 */
#include "devmodel/constants.h"

#include <QDir>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

// Spot checks of the shared tables where a wrong entry would silently change what the program
// writes to a device or shows.
class tst_Constants : public QObject
{
    Q_OBJECT
private slots:
    void baudCodeGivesItsBitRate_data();
    void baudCodeGivesItsBitRate();
    void baudCodesInvertProtocol2Registers();
    void errorNameListsHaveEightEntries();
    void itemNamesAreCompleteAndDistinct();
    void appDataPathIsUnderTheDocumentsFolder();
    void listsKeepTheirOrder();
};

// Each row gives a protocol, a register code and the expected bit rate; 0 means the code has no
// entry.
void tst_Constants::baudCodeGivesItsBitRate_data()
{
    QTest::addColumn<int>("protocol");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("rate");
    QTest::newRow("1.0 code 0") << 1 << 0 << 2000000;
    QTest::newRow("1.0 code 1") << 1 << 1 << 1000000;
    QTest::newRow("1.0 code 16") << 1 << 16 << 115200;
    QTest::newRow("1.0 code 34") << 1 << 34 << 57600;
    QTest::newRow("1.0 code 207") << 1 << 207 << 9600;
    QTest::newRow("1.0 code 252") << 1 << 252 << 3000000;
    // Looking up a code with no entry gives the default value 0, which marks it as unmapped.
    QTest::newRow("1.0 code 3 is not mapped") << 1 << 3 << 0;
    QTest::newRow("2.0 code 0") << 2 << 0 << 9600;
    QTest::newRow("2.0 code 3") << 2 << 3 << 1000000;
    QTest::newRow("2.0 code 7") << 2 << 7 << 4500000;
    QTest::newRow("2.0 code 9") << 2 << 9 << 10500000;
    QTest::newRow("2.0 code 10 is not mapped") << 2 << 10 << 0;
}

void tst_Constants::baudCodeGivesItsBitRate()
{
    QFETCH(int, protocol);
    QFETCH(int, code);
    QFETCH(int, rate);
    // The protocol column picks which map is read; any value other than 1 selects the protocol 2
    // map.
    QCOMPARE((protocol == 1 ? kes::baudRegister1 : kes::baudRegister2).value(code), rate);
}

void tst_Constants::baudCodesInvertProtocol2Registers()
{
    // The exact sizes catch an added or dropped entry that the spot checks in the data rows would
    // miss.
    QCOMPARE(kes::baudRegister1.size(), 6);
    QCOMPARE(kes::baudRegister2.size(), 10);
    QCOMPARE(kes::baudCode2.size(), 10);
    for (auto it = kes::baudRegister2.cbegin(); it != kes::baudRegister2.cend(); ++it)
        QCOMPARE(kes::baudCode2.value(it.value(), -1), it.key());
    // A rate with no protocol 2 code gives 0 here, which is also the code of 9600, so a caller
    // cannot tell them apart by this value alone.
    QCOMPARE(kes::baudCode2.value(12345), 0);
    // Every rate offered in kes::baudRates must have a protocol 2 code to write.
    for (int rate : kes::baudRates)
        QVERIFY(kes::baudCode2.contains(rate));
}

void tst_Constants::errorNameListsHaveEightEntries()
{
    QCOMPARE(kes::modbusErrorNames.size(), 8);
    QCOMPARE(kes::modbusErrorNames.last(), QString("Parity"));
    QCOMPARE(kes::protocol1ErrorNames.size(), 8);
    QCOMPARE(kes::protocol1ErrorNames.at(6), QString("Instruction"));
    // The eighth name of both protocol lists is empty, so the lists keep eight slots even where
    // the last one has no name.
    QVERIFY(kes::protocol1ErrorNames.at(7).isEmpty());
    QCOMPARE(kes::protocol2ErrorNames.size(), 8);
    QCOMPARE(kes::protocol2ErrorNames.at(6), QString("Access"));
    QVERIFY(kes::protocol2ErrorNames.at(7).isEmpty());
    QCOMPARE(kes::hardwareErrorShortNames.size(), 7);
    // hardwareErrorShortNames is looked up by the full error name and gives its short form.
    QCOMPARE(kes::hardwareErrorShortNames.value("Bus Watchdog error"), QString("WDOG"));
}

void tst_Constants::itemNamesAreCompleteAndDistinct()
{
    QCOMPARE(kes::itemNames.size(), 136);
    // Building a set from the names and getting 136 again proves no name appears twice.
    QCOMPARE(QSet<QString>(kes::itemNames.cbegin(), kes::itemNames.cend()).size(), 136);
    QCOMPARE(kes::itemNames.first(), QString("Model Number"));
    QCOMPARE(kes::itemNames.last(), QString("Current-based Position"));
    QCOMPARE(kes::itemBaudRateBus, QString("Baud Rate (Bus)"));
    QCOMPARE(kes::itemSecondaryShadowId, QString("Secondary(Shadow) ID"));
    QCOMPARE(kes::itemAbsEncoder2STurnLsbNumber, QString("ABS Encoder 2 S-turn LSB Number"));
}

void tst_Constants::appDataPathIsUnderTheDocumentsFolder()
{
    // the test runs with HOME pointing at a folder of its own (see CMakeLists.txt)
    const QString home = QDir::cleanPath(QString::fromLocal8Bit(qgetenv("HOME")));
    // cleanPath drops any trailing slash from HOME, so appending '/' gives exactly one separator
    // before the rest of the path.
    QVERIFY2(kes::appDataPath.startsWith(home + '/'), qPrintable(kes::appDataPath));
    QVERIFY(kes::appDataPath.endsWith("/Kestrix Quillon2"));
    // appDataPath must equal the documents location plus the folder name, not merely end with that
    // name.
    QCOMPARE(kes::appDataPath, kes::documentsLocation() + "/Kestrix Quillon2");
}

void tst_Constants::listsKeepTheirOrder()
{
    // QVector comparison is by position, so this fixes the order of the rates as well as which
    // rates are listed.
    QCOMPARE(kes::baudRates,
             (QVector<int>{9600, 57600, 115200, 1000000, 2000000, 3000000, 4000000, 4500000}));
    QCOMPARE(kes::toolNames.size(), 10);
    QCOMPARE(kes::toolNames.first(), QString("Knowbase"));
    QCOMPARE(kes::toolNames.last(), QString("Load Control Table"));
    QCOMPARE(kes::curveColors.size(), 20);
    QCOMPARE(kes::curveColors.at(10), QString("#ED5466"));
    QCOMPARE(kes::curveColors.last(), QString("#AFC0E8"));
    QCOMPARE(kes::graphItemNames.size(), 15);
    QCOMPARE(kes::graphItemNames.at(5), QString("Present Position"));
    QCOMPARE(kes::shortcutItemNames.last(), QString("Torque Enable"));
    // The column titles are compared whole, so a renamed, added or reordered column fails.
    QCOMPARE(kes::tableColumnTitles, (QStringList{"Address", "Item", "Decimal", "Hex", "Actual"}));
}

QTEST_GUILESS_MAIN(tst_Constants)
#include "tst_constants.moc"
