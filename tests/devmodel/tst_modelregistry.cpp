/*
 * Checks kes::loadDevices, which reads every description file under a folder into a ModelRegistry
 * keyed by model number. It also appends newly seen visible item names to a list the caller passes
 * in. Each test writes Device XML into a temporary folder through writeFile and device, loads it
 * with loadFolder or with loadDevices directly, and inspects the resulting ModelInfo. The checks
 * cover items, categories, Continue ranges, table size, releases, diagnosis defaults and labels. A
 * later load replaces a model of the same number and may mark it external. Malformed or hostile
 * files are skipped while the rest of the folder still loads.
 */
#include "devmodel/descriptionreader.h"
#include "devmodel/modelregistry.h"

#include "support/hostilefiles.h"
#include "support/temphome.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

// Loading description files from folders into a registry: replacement, the records built from
// categories and releases, and files that must be skipped.
class tst_ModelRegistry : public QObject
{
    Q_OBJECT
private slots:
    void unknownDescriptionIsRegisteredUnderZeroWithEmptyTable();
    void laterFileReplacesEarlierAndExternalIsMarked();
    void unreadableFilesAreSkippedSilently_data();
    void unreadableFilesAreSkippedSilently();
    void namesThatAreNoRegularFileAreSkipped_data();
    void namesThatAreNoRegularFileAreSkipped();
    void missingFolderLeavesRegistryAlone();
    void subfoldersAreWalked();
    void continueRangeExpandsIntoIndexedItemsOnly();
    void backwardContinueRangeOnlyRenamesCategory();
    void hiddenPrefixKeepsNameAndGearRatioScalesResolution();
    void lastEnabledReleaseIsLatest_data();
    void lastEnabledReleaseIsLatest();
    void diagnosisDefaultsDoNotLeakBetweenModels();
    void visibleNamesAreGatheredOnceAcrossModels();
    void tableSizeFollowsHighestAddressEvenPastAReadBuffer();
    void attributesWithStrayCharactersReadAsZero();
    void copiesShareTheirItems();
    void hostileFileIsSkippedWholeAndNamedInTheLog_data();
    void hostileFileIsSkippedWholeAndNamedInTheLog();
    void sameModelNumberInOneFolderLetsTheLastSortedFileWin();
    void labelsSplitIntoTheirSpots_data();
    void labelsSplitIntoTheirSpots();

private:
    kestest::TempHome m_home;
};

namespace {

void writeFile(const QString &path, const QByteArray &text)
{
    // Parent folders are created first, so paths with subfolders such as "one/two/deep.xml" can be
    // written.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
}

QByteArray device(const QByteArray &attributes, const QByteArray &body)
{
    // Wraps the attributes and body in a Device root behind an XML declaration. The skip tests
    // show the root name is matched case-sensitively.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Device " + attributes + ">" + body +
           "</Device>\n";
}

kes::ModelRegistry loadFolder(const QString &folder, QStringList *names = nullptr,
                              bool external = false)
{
    kes::ModelRegistry registry;
    QStringList local;
    // When the caller passes no list, names are gathered into a throwaway one.
    kes::loadDevices(registry, folder, names ? *names : local, external);
    return registry;
}

} // namespace

void tst_ModelRegistry::unknownDescriptionIsRegisteredUnderZeroWithEmptyTable()
{
    QTemporaryDir dir;
    writeFile(dir.filePath("unknown.xml"),
              device("Name=\"Unknown\" ModelNumber=\"-1\" Type=\"Unknown\"",
                     "<ControlItems><Item Address=\"0\" Length=\"2\" Name=\"Model Number\"/>"
                     "</ControlItems>"));
    // ModelNumber -1 is expected under key 0. Its item is read, but the table size is 0 and the
    // index is -1.
    const kes::ModelRegistry registry = loadFolder(dir.path());
    QCOMPARE(registry.keys(), QList<quint16>{0});
    const kes::ModelInfo &model = registry[0];
    QCOMPARE(model.type, QString("Unknown"));
    QCOMPARE(model.items.size(), 1);
    QCOMPARE(model.items[0]->name, QString("Model Number"));
    QCOMPARE(model.items[0]->length, quint16(2));
    QCOMPARE(model.tableSize, quint16(0));
    QCOMPARE(model.index, -1);
}

void tst_ModelRegistry::laterFileReplacesEarlierAndExternalIsMarked()
{
    QTemporaryDir embedded;
    QTemporaryDir external;
    writeFile(embedded.filePath("a.xml"), device("Name=\"Old\" ModelNumber=\"77\"", ""));
    writeFile(external.filePath("b.xml"), device("Name=\"New\" ModelNumber=\"77\"", ""));
    kes::ModelRegistry registry;
    QStringList names;
    // Both loads share one names list. The second folder's file with the same number, 77, replaces
    // the first and carries the external flag.
    kes::loadDevices(registry, embedded.path(), names, false);
    QCOMPARE(registry[77].name, QString("Old"));
    QVERIFY(!registry[77].external);
    kes::loadDevices(registry, external.path(), names, true);
    QCOMPARE(registry.size(), 1);
    QCOMPARE(registry[77].name, QString("New"));
    QVERIFY(registry[77].external);
}

void tst_ModelRegistry::unreadableFilesAreSkippedSilently_data()
{
    QTest::addColumn<QByteArray>("content");
    // Each row is one way a file can fail to be a Device document, from broken XML to a lowercase
    // root or raw bytes.
    QTest::newRow("not well-formed") << QByteArray("<Device Name=\"X\" ModelNumber=\"5\">");
    QTest::newRow("other root") << QByteArray("<Config Name=\"X\" ModelNumber=\"5\"/>");
    QTest::newRow("root case differs") << QByteArray("<device Name=\"X\" ModelNumber=\"5\"/>");
    QTest::newRow("empty file") << QByteArray();
    // The length is passed explicitly so the embedded zero byte is kept.
    QTest::newRow("binary") << QByteArray("\x00\xff\xfe<Device", 8);
}

void tst_ModelRegistry::unreadableFilesAreSkippedSilently()
{
    QFETCH(QByteArray, content);
    QTemporaryDir dir;
    writeFile(dir.filePath("bad.xml"), content);
    // good.xml sorts after bad.xml, so the bad file must not stop the rest of the folder from
    // loading.
    writeFile(dir.filePath("good.xml"), device("Name=\"Good\" ModelNumber=\"9\"", ""));
    const kes::ModelRegistry registry = loadFolder(dir.path());
    QCOMPARE(registry.keys(), QList<quint16>{9});
}

void tst_ModelRegistry::namesThatAreNoRegularFileAreSkipped_data()
{
    // The rows come from the support helpers, which are given one byte past the description size
    // limit.
    kestest::addHostileRows(kes::maxDescriptionBytes + 1);
}

// Nothing in the user's folder can hold the start: such names are passed over unread.
void tst_ModelRegistry::namesThatAreNoRegularFileAreSkipped()
{
    QTemporaryDir dir;
    QVERIFY(kestest::makeHostileFromRow(dir.filePath("bad.xml")));
    writeFile(dir.filePath("good.xml"), device("Name=\"Good\" ModelNumber=\"9\"", ""));
    const kes::ModelRegistry registry = loadFolder(dir.path(), nullptr, true);
    QCOMPARE(registry.keys(), QList<quint16>{9});
}

void tst_ModelRegistry::missingFolderLeavesRegistryAlone()
{
    QTemporaryDir dir;
    writeFile(dir.filePath("a.xml"), device("Name=\"A\" ModelNumber=\"3\"", ""));
    kes::ModelRegistry registry = loadFolder(dir.path());
    QStringList names;
    // Loading a folder that does not exist, even as external, leaves model 3 and its flag as they
    // were.
    kes::loadDevices(registry, dir.filePath("no such folder"), names, true);
    QCOMPARE(registry.keys(), QList<quint16>{3});
    QVERIFY(!registry[3].external);
}

void tst_ModelRegistry::subfoldersAreWalked()
{
    QTemporaryDir dir;
    writeFile(dir.filePath("one/two/deep.xml"), device("Name=\"Deep\" ModelNumber=\"12\"", ""));
    // A file without the .xml extension is read too, as model 13 shows.
    writeFile(dir.filePath("no-extension"), device("Name=\"Bare\" ModelNumber=\"13\"", ""));
    const kes::ModelRegistry registry = loadFolder(dir.path());
    QCOMPARE(registry.keys(), (QList<quint16>{12, 13}));
}

void tst_ModelRegistry::continueRangeExpandsIntoIndexedItemsOnly()
{
    QTemporaryDir dir;
    writeFile(dir.filePath("m.xml"),
              device("Name=\"M\" ModelNumber=\"1\"",
                     "<ControlItems><Item Address=\"7\" Length=\"1\" Name=\"ID\"/>"
                     "<Category Name=\"Indirect Address\"><Item Address=\"578\" Length=\"2\" "
                     "Memory=\"2\" RW=\"3\" Min=\"64\" Max=\"661\" Init=\"634\" Name=\"{0}\" "
                     "Unit=\"ms\" Sign=\"5\" Continue=\"29~56\"/></Category></ControlItems>"));
    QStringList names;
    const kes::ModelRegistry registry = loadFolder(dir.path(), &names);
    const kes::ModelInfo &model = registry[1];
    QCOMPARE(model.categories.size(), 1);
    const kes::Category &category = model.categories[0];
    // The range is appended to the category's name.
    QCOMPARE(category.name, QString("Indirect Address 29~56"));
    QCOMPARE(category.items.size(), 28);
    for (int j = 0; j < 28; ++j) {
        const kes::Item *item = category.items[j];
        QCOMPARE(item->address, quint16(578 + 2 * j));
        QCOMPARE(item->name, QString("Indirect Address %1").arg(29 + j));
        QCOMPARE(item->init, 634);
        QCOMPARE(item->rw, quint8(3));
        // an expanded item reads only the table-layout attributes
        QVERIFY(item->unit().isEmpty() && item->units().isEmpty());
        QCOMPARE(item->sign(), 0u);
        QCOMPARE(model.itemsByAddress.value(item->address), item);
        QCOMPARE(model.itemsByName.value(item->name), item);
    }
    // Expanded items are indexed by address and name, but they are not in model.items and their
    // names are not gathered. Only "ID" is.
    QCOMPARE(model.items.size(), 1);
    QCOMPARE(names, QStringList{"ID"});
    // The table ends after the last expanded item: 578 + 2 × 27 = 632, and adding its length of 2
    // gives 634.
    QCOMPARE(model.tableSize, quint16(634));
}

void tst_ModelRegistry::backwardContinueRangeOnlyRenamesCategory()
{
    QTemporaryDir dir;
    writeFile(dir.filePath("m.xml"),
              device("Name=\"M\" ModelNumber=\"1\"",
                     "<ControlItems><Category Name=\"Slot\"><Item Address=\"10\" Length=\"1\" "
                     "Name=\"{0}\" Continue=\"5~3\"/><Item Address=\"20\" Length=\"1\" "
                     "Name=\"Extra\"/></Category></ControlItems>"));
    const kes::ModelInfo model = loadFolder(dir.path())[1];
    QCOMPARE(model.categories[0].name, QString("Slot 5~3"));
    QCOMPARE(model.categories[0].items.size(), 1);
    // a plain item after the range takes the renamed category as its prefix
    QCOMPARE(model.categories[0].items[0]->name, QString("Slot 5~3 Extra"));
    QVERIFY(!model.itemsByAddress.contains(10));
}

void tst_ModelRegistry::hiddenPrefixKeepsNameAndGearRatioScalesResolution()
{
    QTemporaryDir dir;
    writeFile(dir.filePath("m.xml"),
              device("Name=\"M\" ModelNumber=\"1\" Resolution=\"524288\"",
                     "<ControlItems><Category Name=\"Gear\" HidePrefix=\"1\"><Item Address=\"16\" "
                     "Length=\"2\" Name=\"Gear Ratio Numerator\" Init=\"2\"/></Category>"
                     "<Category Name=\"Motor\"><Item Address=\"20\" Length=\"1\" Name=\"Type\"/>"
                     "</Category></ControlItems>"));
    QStringList names;
    const kes::ModelInfo model = loadFolder(dir.path(), &names)[1];
    QVERIFY(model.itemsByName.contains("Gear Ratio Numerator"));
    QVERIFY(model.categories[0].hidePrefix);
    // The gear numerator's Init of 2 doubles the description's resolution: 524288 × 2 = 1048576.
    QCOMPARE(model.resolution, 1048576);
    QCOMPARE(names, (QStringList{"Gear Ratio Numerator", "Motor Type"}));
}

void tst_ModelRegistry::lastEnabledReleaseIsLatest_data()
{
    QTest::addColumn<QByteArray>("releases");
    QTest::addColumn<int>("latest");
    QTest::addColumn<QString>("path");
    const QByteArray r10 = "<Release Version=\"10\" FileName=\"f10\" Enable=\"1\"/>";
    const QByteArray r45 = "<Release Version=\"45\" FileName=\"f45\" Enable=\"1\"/>";
    const QByteArray r23 = "<Release Version=\"23\" FileName=\"f23\" Enable=\"1\"/>";
    // The latest release is the last enabled one in file order, not the highest version: of 10, 45
    // and 23, 23 wins. Its path is ":fw/fw/" + FileName + ".bin".
    QTest::newRow("file order wins") << r10 + r45 + r23 << 23 << ":fw/fw/f23.bin";
    QTest::newRow("disabled last is passed over")
        << r10 + "<Release Version=\"50\" FileName=\"f50\" Enable=\"0\"/>" << 10
        << ":fw/fw/f10.bin";
    // Encrypt="1" changes the extension to ".ecp".
    QTest::newRow("enciphered image")
        << QByteArray("<Release Version=\"3\" FileName=\"abc\" Enable=\"1\" Encrypt=\"1\"/>") << 3
        << ":fw/fw/abc.ecp";
    // Keeping 300 in 8 bits leaves 300 - 256 = 44.
    QTest::newRow("version kept in 8 bits")
        << QByteArray("<Release Version=\"300\" FileName=\"big\" Enable=\"1\"/>") << 44
        << ":fw/fw/big.bin";
    // A release without Enable counts as disabled, giving 0 and an empty path.
    QTest::newRow("none enabled") << QByteArray("<Release Version=\"7\" FileName=\"x\"/>") << 0
                                  << "";
}

void tst_ModelRegistry::lastEnabledReleaseIsLatest()
{
    QFETCH(QByteArray, releases);
    QFETCH(int, latest);
    QFETCH(QString, path);
    QTemporaryDir dir;
    writeFile(dir.filePath("m.xml"), device("Name=\"M\" ModelNumber=\"1\"",
                                            "<ReleaseNotes>" + releases + "</ReleaseNotes>"));
    const kes::ModelInfo model = loadFolder(dir.path())[1];
    QCOMPARE(int(model.latestFirmware), latest);
    QCOMPARE(model.firmwarePath, path);
}

void tst_ModelRegistry::diagnosisDefaultsDoNotLeakBetweenModels()
{
    QTemporaryDir dir;
    writeFile(dir.filePath("a.xml"),
              device("Name=\"A\" ModelNumber=\"1\"",
                     "<Diagnosis><Temperature Min=\"1\" Max=\"2\"/><Voltage Min=\"3\" Max=\"4\" "
                     "Recommand=\"5\"/><Dump Address=\"6\" Length=\"7\"/><Velocity RPM=\"60.5\" "
                     "Voltage=\"12\"/><Position Threshold=\"9\"/></Diagnosis>"));
    // b.xml sorts after a.xml and has no Diagnosis, so its values show whether a.xml's settings
    // carried over.
    writeFile(dir.filePath("b.xml"), device("Name=\"B\" ModelNumber=\"2\"", ""));
    const kes::ModelRegistry registry = loadFolder(dir.path());
    const kes::Diagnosis &a = registry[1].diagnosis;
    QCOMPARE(a.temperatureMin, 1);
    QCOMPARE(a.voltageRecommended, 5);
    QCOMPARE(a.dumpLength, quint16(7));
    QCOMPARE(a.velocityRpm, 60.5);
    QCOMPARE(a.positionThreshold, 9);
    const kes::Diagnosis &b = registry[2].diagnosis;
    // These are the defaults expected for a model with no Diagnosis element.
    QCOMPARE(b.temperatureMin, -5);
    QCOMPARE(b.temperatureMax, 80);
    QCOMPARE(b.voltageMin, 100);
    QCOMPARE(b.voltageMax, 200);
    QCOMPARE(b.voltageRecommended, 120);
    QCOMPARE(b.dumpLength, quint16(0));
}

void tst_ModelRegistry::visibleNamesAreGatheredOnceAcrossModels()
{
    QTemporaryDir first;
    QTemporaryDir second;
    writeFile(first.filePath("a.xml"),
              device("Name=\"A\" ModelNumber=\"1\"",
                     "<ControlItems><Item Address=\"3\" Length=\"1\" Name=\"ID\"/>"
                     "<Item Address=\"4\" Length=\"1\" Name=\"Secret\" Hidden=\"1\"/>"
                     "</ControlItems>"));
    writeFile(second.filePath("b.xml"),
              device("Name=\"B\" ModelNumber=\"2\"",
                     "<ControlItems><Item Address=\"7\" Length=\"1\" Name=\"ID\"/>"
                     "<Item Address=\"8\" Length=\"1\" Name=\"id\"/></ControlItems>"));
    kes::ModelRegistry registry;
    // The list may already hold names. Only names not yet present are appended, in file order.
    QStringList names{"Present Position"};
    kes::loadDevices(registry, first.path(), names, false);
    kes::loadDevices(registry, second.path(), names, true);
    // "ID" from the second model is not added again. "id" differs in case, so it is added. The
    // hidden "Secret" is left out.
    QCOMPARE(names, (QStringList{"Present Position", "ID", "id"}));
    // hidden items are still indexed
    QVERIFY(registry[1].itemsByName.contains("Secret"));
    QVERIFY(registry[1].itemsByAddress.contains(4));
}

void tst_ModelRegistry::tableSizeFollowsHighestAddressEvenPastAReadBuffer()
{
    QTemporaryDir dir;
    writeFile(dir.filePath("m.xml"),
              device("Name=\"M\" ModelNumber=\"1\"",
                     "<ControlItems><Item Address=\"9000\" Length=\"4\" Name=\"Far\"/>"
                     "<Item Address=\"10\" Length=\"2\" Name=\"Near\"/></ControlItems>"));
    // The table size is the highest address plus its length, 9000 + 4 = 9004, whatever order the
    // items come in.
    QCOMPARE(loadFolder(dir.path())[1].tableSize, quint16(9004));
}

void tst_ModelRegistry::attributesWithStrayCharactersReadAsZero()
{
    QTemporaryDir dir;
    writeFile(dir.filePath("m.xml"),
              device("Name=\"M\" ModelNumber=\"70000\" Resolution=\"12a\" AngleRange=\"x\"",
                     "<ControlItems><Item Address=\"5x\" Length=\"1\" Name=\"A\" Memory=\"300\" "
                     "Init=\"-7\"/></ControlItems>"));
    const kes::ModelRegistry registry = loadFolder(dir.path());
    QCOMPARE(registry.keys(), QList<quint16>{0});
    const kes::ModelInfo &model = registry[0];
    QCOMPARE(model.resolution, 0);
    QCOMPARE(model.angleRange, 0.0);
    QCOMPARE(model.items[0]->address, quint16(0));
    QCOMPARE(model.items[0]->memory, quint8(0));
    QCOMPARE(model.items[0]->init, -7);
}

void tst_ModelRegistry::copiesShareTheirItems()
{
    QTemporaryDir dir;
    writeFile(dir.filePath("m.xml"),
              device("Name=\"M\" ModelNumber=\"1\"",
                     "<ControlItems><Item Address=\"3\" Length=\"1\" Name=\"ID\"/>"
                     "</ControlItems>"));
    // item is kept as a raw pointer beyond the registry's lifetime.
    kes::Item *item = nullptr;
    kes::ModelInfo copy;
    {
        kes::ModelRegistry registry = loadFolder(dir.path());
        item = registry[1].itemsByName.value("ID");
        // The copy is taken while the registry still exists. After the block ends, only the copy
        // refers to the item.
        copy = registry[1];
    }
    // the registry is gone; the copy still keeps the item alive
    item->value = 42;
    // The write through the saved pointer is visible through the copy, so copies share items
    // rather than holding their own.
    QCOMPARE(copy.itemsByName.value("ID")->value, 42);
}

// Descriptions in the user's own folder that would crash the start, exhaust memory or take
// the unknown model's place. Each stands after a loaded "Unknown" (model 0) under the same
// number, so a file that got in would replace it; the file after it still loads.
void tst_ModelRegistry::hostileFileIsSkippedWholeAndNamedInTheLog_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("reason");
    // Every hostile row claims model number -1, the key of the Unknown model loaded before it.
    // Each row also carries a visible item whose name must not reach the names list.
    const QByteArray number = "Name=\"Hostile\" ModelNumber=\"-1\"";
    const QByteArray visible = "<Item Address=\"4\" Length=\"1\" Name=\"Hostile Item\"/>";

    // 50,000 nested Extra elements go far beyond the 32-level limit named in the warning.
    const int levels = 50000;
    QTest::newRow("50,000 levels deep")
        << device(number, "<ControlItems>" + visible + "</ControlItems>" +
                              QByteArray("<Extra>").repeated(levels) +
                              QByteArray("</Extra>").repeated(levels))
        << "elements nested deeper than 32 levels";
    // A single Continue range of 0~2147483647 would expand past the 10000-item limit.
    QTest::newRow("Continue over the 32-bit range")
        << device(number, "<ControlItems>" + visible +
                              "<Category Name=\"Slot\"><Item Address=\"10\" Length=\"1\" "
                              "Name=\"{0}\" Continue=\"0~2147483647\"/></Category>"
                              "</ControlItems>")
        << "more than 10000 items";
    QByteArray many;
    // i running from 0 to 10000 gives 10,001 items, plus the visible one, which is over the
    // 10000-item limit.
    for (int i = 0; i <= 10000; ++i)
        many += "<Item Address=\"" + QByteArray::number(i % 60000) + "\" Length=\"1\" Name=\"I" +
                QByteArray::number(i) + "\"/>";
    QTest::newRow("10,001 items") << device(number,
                                            "<ControlItems>" + visible + many + "</ControlItems>")
                                  << "more than 10000 items";
    QByteArray wide;
    // Each of the 2000 labels spans the full 32-bit range, so together they pass the limit of
    // 262144 label entries.
    for (int i = 0; i < 2000; ++i)
        wide += "<Item Address=\"" + QByteArray::number(i) + "\" Length=\"4\" Name=\"W" +
                QByteArray::number(i) + "\" Min=\"-2147483648\" Max=\"2147483647\" Label=\"{0}\"/>";
    QTest::newRow("2,000 items with full-range labels")
        << device(number, "<ControlItems>" + visible + wide + "</ControlItems>")
        << "more than 262144 label entries";
    // A comment of 16 × 1024 × 1024 bytes pushes the file past the 16777216-byte limit.
    QTest::newRow("larger than 16 MiB")
        << device(number, "<ControlItems>" + visible + "</ControlItems><!--" +
                              QByteArray(16 * 1024 * 1024, 'x') + "-->")
        << "larger than 16777216 bytes";
    const QByteArray body = "<ControlItems>" + visible + "</ControlItems>";
    // Absent, empty, worded and hexadecimal model numbers are all rejected as not numeric. This
    // differs from 70000, which is numeric and loads under 0.
    QTest::newRow("model number absent")
        << device("Name=\"Hostile\"", body) << "no numeric model number";
    QTest::newRow("model number empty")
        << device("Name=\"Hostile\" ModelNumber=\"\"", body) << "no numeric model number";
    QTest::newRow("model number a word")
        << device("Name=\"Hostile\" ModelNumber=\"Servo\"", body) << "no numeric model number";
    QTest::newRow("model number in hexadecimal")
        << device("Name=\"Hostile\" ModelNumber=\"0x10\"", body) << "no numeric model number";
}

void tst_ModelRegistry::hostileFileIsSkippedWholeAndNamedInTheLog()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    // a.xml, b.xml and c.xml load in that sorted order, so the hostile file comes after model 0
    // and before model 5.
    writeFile(dir.filePath("a.xml"),
              device("Name=\"Unknown\" ModelNumber=\"-1\"",
                     "<ControlItems><Item Address=\"0\" Length=\"2\" Name=\"Model Number\"/>"
                     "</ControlItems>"));
    writeFile(dir.filePath("b.xml"), content);
    writeFile(dir.filePath("c.xml"), device("Name=\"After\" ModelNumber=\"5\"", ""));
    // The test fails unless this exact warning arrives, naming the file with native separators and
    // giving the row's reason.
    QTest::ignoreMessage(
        QtWarningMsg,
        qPrintable(QStringLiteral("Device description %1 skipped: %2")
                       .arg(QDir::toNativeSeparators(dir.filePath("b.xml")), reason)));
    QStringList names{"Present Position"};
    const kes::ModelRegistry registry = loadFolder(dir.path(), &names, true);
    // Model 0 keeps only its own item, and "Hostile Item" never reaches the names list, because
    // the file is dropped whole.
    QCOMPARE(registry.keys(), (QList<quint16>{0, 5}));
    QCOMPARE(registry[0].name, QString("Unknown"));
    QCOMPARE(registry[0].itemsByName.keys(), QStringList{"Model Number"});
    QCOMPARE(names, (QStringList{"Present Position", "Model Number"}));
}

// Of several files of one model, the one whose path sorts last wins, whatever order the
// file system lists them in; subfolders sort by their path too.
void tst_ModelRegistry::sameModelNumberInOneFolderLetsTheLastSortedFileWin()
{
    QTemporaryDir dir;
    QStringList files;
    for (int i = 0; i < 20; ++i)
        files << QStringLiteral("m%1.xml").arg(i, 2, 10, QLatin1Char('0'));
    // z/last.xml sorts after every mNN.xml, so it must win even from inside its subfolder.
    files << "z/last.xml";
    // neither creation order nor its reverse is the sorted one
    std::rotate(files.begin(), files.begin() + 7, files.end());
    // The files are created in the order m07 … m19, z/last.xml, m00 … m06.
    for (const QString &file : qAsConst(files))
        writeFile(dir.filePath(file),
                  device("Name=\"" + file.toUtf8() + "\" ModelNumber=\"77\"", ""));
    // Loaded as external, the folder's twenty-one files for model 77 leave just one: the last by
    // sorted path.
    QCOMPARE(loadFolder(dir.path(), nullptr, true)[77].name, QString("z/last.xml"));
}

void tst_ModelRegistry::labelsSplitIntoTheirSpots_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("min");
    QTest::addColumn<QString>("max");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("scale");
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("spots"); // "position=entry"

    // Each '{0}' spot takes its position counted from 0, giving max - min + 1 = 253 entries, from
    // "ID 0" to "ID 252".
    QTest::newRow("numbered") << "ID {0}"
                              << "0"
                              << "252" << QString() << QString() << 253
                              << QStringList{"0=ID 0", "1=ID 1", "252=ID 252"};
    // '~' repeats the part before it to fill the range. With a unit and scale, the number is
    // position × scale, right-aligned in 8 characters and followed by the unit: 127 × 20 = 2540.
    QTest::newRow("scaled repeat")
        << "Disable:{0}:~"
        << "0"
        << "127"
        << "ms"
        << "20" << 128
        << QStringList{"0=Disable", "1=      20 [ms]", "2=      40 [ms]", "127=    2540 [ms]"};
    // The parts after '~' take the last spots, so the 256 entries end with "-", "-" and "Disable".
    // The repeat fills positions 0 to 252.
    QTest::newRow("repeat with tail")
        << "Secondary ID {0}:~:-:-:Disable"
        << "0"
        << "255" << QString() << QString() << 256
        << QStringList{"0=Secondary ID 0", "252=Secondary ID 252", "253=-", "254=-", "255=Disable"};
    // A first part without '{0}' is expected in all three spots.
    QTest::newRow("first part without placeholder")
        << "None:{0}"
        << "0"
        << "2" << QString() << QString() << 3 << QStringList{"0=None", "1=None", "2=None"};
    // Min 5 to max 6 gives two entries, numbered 0 and 1 by position, not by value.
    QTest::newRow("position, not value")
        << "Step {0}"
        << "5"
        << "6" << QString() << QString() << 2 << QStringList{"0=Step 0", "1=Step 1"};
    // Empty parts stay empty. Here the entries follow the three parts, even though the range holds
    // only two values.
    QTest::newRow("plain names keep empty parts")
        << "Off::On"
        << "0"
        << "1" << QString() << QString() << 3 << QStringList{"0=Off", "1=", "2=On"};
    // A scale of 0.1 reads as 0, so position 1 shows 0 [V].
    QTest::newRow("fractional scale reads as 0") << "{0}"
                                                 << "0"
                                                 << "1"
                                                 << "V"
                                                 << "0.1" << 2 << QStringList{"1=       0 [V]"};
    // Limits given as expressions read as 0, which leaves a single entry.
    QTest::newRow("expression limits read as 0")
        << "{0}"
        << "-addr44"
        << "addr44" << QString() << QString() << 1 << QStringList{"0=0"};
    // The full 32-bit range is cut to 65536 entries, the last of which is "65535".
    QTest::newRow("full 32-bit range is bounded")
        << "{0}"
        << "-2147483648"
        << "2147483647" << QString() << QString() << 65536 << QStringList{"65535=65535"};
    // A min above the max gives no entries, yet the fixed parts around a '~' are still kept.
    QTest::newRow("empty range") << "{0}"
                                 << "5"
                                 << "1" << QString() << QString() << 0 << QStringList{};
    QTest::newRow("empty range keeps the parts around the repeat")
        << "{0}:b:~:c"
        << "5"
        << "1" << QString() << QString() << 3 << QStringList{"0=0", "1=b", "2=c"};
    // A '~' in first place is kept as text rather than repeating anything.
    QTest::newRow("repeat in first place repeats nothing")
        << "~:{0}"
        << "0"
        << "2" << QString() << QString() << 3 << QStringList{"0=~", "2=~"};
}

void tst_ModelRegistry::labelsSplitIntoTheirSpots()
{
    QFETCH(QString, label);
    QFETCH(QString, min);
    QFETCH(QString, max);
    QFETCH(QString, unit);
    QFETCH(QString, scale);
    QFETCH(int, count);
    QFETCH(QStringList, spots);
    kes::Item item;
    item.setLabel(label);
    item.min = min;
    item.max = max;
    item.setUnit(unit);
    item.setScale(scale);
    const QStringList list = kes::labelList(item);
    // labelList and labelEntryCount must agree, with the count given as a qint64.
    QCOMPARE(list.size(), count);
    QCOMPARE(kes::labelEntryCount(item), qint64(count));
    for (const QString &spot : spots) {
        const int eq = spot.indexOf('=');
        // QList::value returns empty text for a position past the end, so the size check above is
        // what guards the expected empty entries.
        QCOMPARE(list.value(spot.left(eq).toInt()), spot.mid(eq + 1));
    }
}

QTEST_GUILESS_MAIN(tst_ModelRegistry)
#include "tst_modelregistry.moc"
