/*
 * Tests the aging sequence files of all three kinds (single-device, multi-device and motion):
 * exports are compared with golden files in the source tree, records are written and read back,
 * and small hand-built documents show which fields readAgingDocument overwrites, which it keeps,
 * and when it refuses. Each import row starts from a fixed record that is not the default, so the
 * expected value shows exactly what the file changed. Saving to a temporary folder, importing
 * hostile files through a file dialog answered by FileAnswer, and replaying kept fuzz inputs
 * through the harness complete the suite.
 */
#include "dormant/agingfile.h"
#include "fuzz/agingharness.h"
#include "support/fileanswer.h"
#include "support/hostilefiles.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// Registers AgingOption so it can be a QTest data column, as the single-device import rows need.
Q_DECLARE_METATYPE(kes::AgingOption)

namespace {

// Reads a golden file from the source tree; a missing one ends the whole run with qFatal instead
// of failing only the rows that use it.
QByteArray goldenFile(const QString &name)
{
    QFile file(QStringLiteral(KES_TEST_SOURCE_DIR "/tests/dormant/data/aging/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing golden file %s", qPrintable(name));
    return file.readAll();
}

kes::AgingOption filledSingle()
{
    // Mode 2, interval 50, repeat 3 and three steps, one of them with a negative first field, so
    // the golden file shows how signs are written.
    return {2, 50, 3, {{10, 100, 50}, {20, 200, 0}, {-30, 100, 100}}};
}

kes::MultiAgingOption filledMulti()
{
    // Mode 1, interval 30, repeat 5, two devices with IDs 1 and 2, two steps each carrying one
    // value per device, watchdog off with value 0.
    return {1, 30, 5, 2, {1, 2}, {{100, 50, {512, -512}}, {200, 0, {0, 1023}}}, false, 0};
}

kes::MotionAgingOption filledMotion()
{
    kes::MotionAgingOption o;
    // Each step holds goal positions, profile velocities, profile accelerations, a delay and the
    // item IDs; the second step has a negative goal and zero delay.
    o.motions = {{{1000, 2000}, {30, 50}, {20, 40}, 500, {1, 2}},
                 {{-1, 0}, {0, 0}, {0, 0}, 0, {1, 2}}};
    o.inPositionInterval = 20;
    o.repeat = 4;
    o.degreesOfFreedom = 2;
    o.ids = {1, 2};
    o.goalPositionAddress = 30;
    o.profileVelocityAddress = 31;
    o.profileAccelerationAddress = 32;
    o.movingAddress = 122;
    return o;
}

// Wraps the attributes and body in a root element after an XML declaration; the space after the
// root name is written even when attributes is empty, which the reader must accept.
QByteArray document(const char *root, const QByteArray &attributes, const QByteArray &inner)
{
    return QByteArray("<?xml version=\"1.0\"?><") + root + ' ' + attributes + '>' + inner + "</" +
           root + '>';
}

} // namespace

// The aging sequence files: their exact form, and how forgiving the reader is.
class tst_AgingFile : public QObject
{
    Q_OBJECT
private slots:
    void exportWritesTheDocumentOfTheFileFormat_data();
    void exportWritesTheDocumentOfTheFileFormat();
    void filesReadBackIntoTheRecordsTheyWereWrittenFrom();
    void singleDeviceImportTakesWhatTheFileGives_data();
    void singleDeviceImportTakesWhatTheFileGives();
    void multiDeviceImportTakesWhatTheFileGives_data();
    void multiDeviceImportTakesWhatTheFileGives();
    void motionImportTakesWhatTheFileGives_data();
    void motionImportTakesWhatTheFileGives();
    void motionItemsKeepTheirOwnIds_data();
    void motionItemsKeepTheirOwnIds();
    void savingReplacesTheFileOnlyWhenItCanBeWritten();
    void importTakesOnlyARegularFileWithinTheBound_data();
    void importTakesOnlyARegularFileWithinTheBound();
    void keptFuzzInputsReadWithinTheListLimit_data();
    void keptFuzzInputsReadWithinTheListLimit();
};

// The export runs here, so each row carries the written bytes and the name of the golden file they
// must match.
void tst_AgingFile::exportWritesTheDocumentOfTheFileFormat_data()
{
    QTest::addColumn<QByteArray>("written");
    QTest::addColumn<QString>("golden");
    QTest::newRow("default single-device")
        << kes::agingDocument(kes::AgingOption{}) << "default-single.xml";
    QTest::newRow("default multi-device")
        << kes::agingDocument(kes::MultiAgingOption{}) << "default-multi.xml";
    QTest::newRow("default motion")
        << kes::agingDocument(kes::MotionAgingOption{}) << "default-motion.xml";
    QTest::newRow("filled single-device")
        << kes::agingDocument(filledSingle()) << "filled-single.xml";
    kes::MultiAgingOption watched = filledMulti();
    watched.busWatchdog = true;
    watched.busWatchdogValue = 100;
    // The watchdog fields are set yet the expected file is the same filled-multi.xml, so the
    // watchdog must leave the export unchanged.
    QTest::newRow("filled multi-device, watchdog not in the file")
        << kes::agingDocument(watched) << "filled-multi.xml";
    QTest::newRow("filled motion") << kes::agingDocument(filledMotion()) << "filled-motion.xml";
}

void tst_AgingFile::exportWritesTheDocumentOfTheFileFormat()
{
    QFETCH(QByteArray, written);
    QFETCH(QString, golden);
    // Both sides are compared as text so a mismatch is printed readably.
    QCOMPARE(QString::fromUtf8(written), QString::fromUtf8(goldenFile(golden)));
}

void tst_AgingFile::filesReadBackIntoTheRecordsTheyWereWrittenFrom()
{
    for (const kes::AgingOption &record : {kes::AgingOption{}, filledSingle()}) {
        // Starting from nines makes any field the reader forgets to overwrite show up as an
        // inequality.
        kes::AgingOption read{9, 9, 9, {{9, 9, 9}}};
        QVERIFY(kes::readAgingDocument(kes::agingDocument(record), &read));
        QVERIFY(read == record);
    }
    kes::MultiAgingOption multi;
    multi.items = {{9, 9, {9}}};
    QVERIFY(kes::readAgingDocument(kes::agingDocument(filledMulti()), &multi));
    QVERIFY(multi == filledMulti());
    kes::MotionAgingOption motion;
    motion.motions = {{{9}, {9}, {9}, 9}};
    QVERIFY(kes::readAgingDocument(kes::agingDocument(filledMotion()), &motion));
    QVERIFY(motion == filledMotion());

    // The defaults count devices they have no IDs for; the file reads one ID per count.
    multi = {};
    // An exported default multi-device record reads back as one ID of 0.
    QVERIFY(kes::readAgingDocument(kes::agingDocument(kes::MultiAgingOption{}), &multi));
    QCOMPARE(multi.ids, QVector<qint32>{0});
    motion = {};
    QVERIFY(kes::readAgingDocument(kes::agingDocument(kes::MotionAgingOption{}), &motion));
    // An exported default motion record reads back as six IDs of 0.
    QCOMPARE(motion.ids, QVector<qint32>(6, 0));
}

void tst_AgingFile::singleDeviceImportTakesWhatTheFileGives_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("read");
    QTest::addColumn<kes::AgingOption>("expected");
    // Every failing row expects this record unchanged; it must equal the one the test function
    // builds.
    const kes::AgingOption before{1, 10, 7, {{5, 6, 7}}};
    QTest::newRow("a motion file is of another kind")
        << goldenFile("filled-motion.xml") << false << before;
    // The root name is matched with its case: agingOption is refused.
    QTest::newRow("root names differ in case")
        << document("agingOption", "mode=\"1\"", "") << false << before;
    QTest::newRow("not well-formed")
        << QByteArray("<AgingOption mode=\"1\"><WriteItems>") << false << before;
    QTest::newRow("empty file") << QByteArray() << false << before;
    // With mode missing, interval "x20" and repeat "" the three read 0; the Item keeps -5, its
    // "ten" reads 0, and its absent third field reads 0.
    QTest::newRow("missing, letter and empty attributes read 0, a sign is kept")
        << document("AgingOption", "interval=\"x20\" repeat=\"\"",
                    "<WriteItems><Item value=\"-5\" playTime=\"ten\"/></WriteItems>")
        << true << kes::AgingOption{0, 0, 0, {{-5, 0, 0}}};
    // The attributes are still overwritten (3, 40, 2) while the old step {5, 6, 7} stays because
    // no WriteItems is present.
    QTest::newRow("no WriteItems keeps the steps")
        << document("AgingOption", "mode=\"3\" interval=\"40\" repeat=\"2\"", "") << true
        << kes::AgingOption{3, 40, 2, {{5, 6, 7}}};
    // A WriteItems with nothing in it clears the steps, and the missing interval and repeat read
    // 0.
    QTest::newRow("an empty WriteItems empties the steps")
        << document("AgingOption", "mode=\"3\"", "<WriteItems/>") << true
        << kes::AgingOption{3, 0, 0, {}};
    // Only the first WriteItems found counts, even nested in a: its items 1 and 2 are read at any
    // depth, and the later container with item 3 is ignored.
    QTest::newRow("containers and items are found at any depth")
        << document("AgingOption", "",
                    "<a><WriteItems><b><Item value=\"1\"/></b><Item value=\"2\"/></WriteItems></a>"
                    "<WriteItems><Item value=\"3\"/></WriteItems>")
        << true << kes::AgingOption{0, 0, 0, {{1, 0, 0}, {2, 0, 0}}};
    QByteArray many;
    kes::AgingOption first253;
    // Three hundred items are written, but only those below kes::maxAgingCount are expected back,
    // in order.
    for (int i = 0; i < 300; ++i) {
        many += "<Item value=\"" + QByteArray::number(i) + "\"/>";
        if (i < kes::maxAgingCount)
            first253.items << kes::AgingItem{i, 0, 0};
    }
    // The file gives no attributes, so these three read 0.
    first253.mode = first253.interval = first253.repeat = 0;
    QTest::newRow("more than 253 steps read the first 253")
        << document("AgingOption", "", "<WriteItems>" + many + "</WriteItems>") << true << first253;
    // the document builder recurses once a level: these would overflow its stack
    QTest::newRow("nested 200,000 levels")
        << kestest::nestedXml("AgingOption", 200000) << false << before;
    // This document is also larger than the reader's size bound.
    QTest::newRow("nested 1,000,000 levels, past the size bound")
        << kestest::nestedXml("AgingOption", 1000000) << false << before;
    // A DOCTYPE declaring an entity makes the read fail, even though the entity only stands for
    // "1".
    QTest::newRow("entity expansion")
        << QByteArray("<?xml version=\"1.0\"?><!DOCTYPE AgingOption [<!ENTITY a \"1\">]>"
                      "<AgingOption mode=\"&a;\"/>")
        << false << before;
}

void tst_AgingFile::singleDeviceImportTakesWhatTheFileGives()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, read);
    QFETCH(kes::AgingOption, expected);
    // Must match before in the data function, or every failing row would compare against the wrong
    // record.
    kes::AgingOption record{1, 10, 7, {{5, 6, 7}}};
    QCOMPARE(kes::readAgingDocument(file, &record), read);
    QVERIFY(record == expected);
}

void tst_AgingFile::multiDeviceImportTakesWhatTheFileGives_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("read");
    QTest::addColumn<kes::MultiAgingOption>("expected");
    // The watchdog fields (true, 90) are never in a file, so every expected record keeps them.
    const kes::MultiAgingOption before{1, 10, 7, 1, {4}, {{5, 6, {7}}}, true, 90};
    QTest::newRow("a single-device file is of another kind")
        << goldenFile("filled-single.xml") << false << before;
    // idCount 3 with one ID gives {7, 0, 0}; the Item's four values are cut to three, one per
    // device.
    QTest::newRow("short IdItems fills with 0, long rows are cut")
        << document("MultiAgingOption", "idCount=\"3\"",
                    "<IdItems value1=\"7\"/><WriteItems>"
                    "<Item playTime=\"1\" delayTime=\"2\" value1=\"3\" value2=\"4\" value3=\"5\" "
                    "value4=\"6\"/></WriteItems>")
        << true << kes::MultiAgingOption{0, 0, 0, 3, {7, 0, 0}, {{1, 2, {3, 4, 5}}}, true, 90};
    // A negative idCount reads as no devices: the ID list is empty and the one step keeps only its
    // times, with no values.
    QTest::newRow("idCount 0 or less reads no values")
        << document("MultiAgingOption", "idCount=\"-2\"",
                    "<IdItems value1=\"7\"/><WriteItems><Item value1=\"3\"/></WriteItems>")
        << true << kes::MultiAgingOption{0, 0, 0, 0, {}, {{0, 0, {}}}, true, 90};
    // Without IdItems or WriteItems the ID {4} and the step {5, 6, {7}} both stay, while mode
    // becomes 2.
    QTest::newRow("no IdItems keeps the IDs")
        << document("MultiAgingOption", "mode=\"2\" idCount=\"1\"", "") << true
        << kes::MultiAgingOption{2, 0, 0, 1, {4}, {{5, 6, {7}}}, true, 90};
    // idCount 2,000,000,000 is held to kes::maxAgingCount devices: the first ID is 1 from value1
    // and the rest are padded with 0.
    kes::MultiAgingOption huge{0, 0, 0, kes::maxAgingCount, {}, {}, true, 90};
    huge.ids = QVector<qint32>(kes::maxAgingCount, 0);
    huge.ids[0] = 1;
    QTest::newRow("a huge idCount is held to 253 devices")
        << document("MultiAgingOption", "idCount=\"2000000000\"",
                    "<IdItems value1=\"1\"/><WriteItems/>")
        << true << huge;
}

void tst_AgingFile::multiDeviceImportTakesWhatTheFileGives()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, read);
    QFETCH(kes::MultiAgingOption, expected);
    kes::MultiAgingOption record{1, 10, 7, 1, {4}, {{5, 6, {7}}}, true, 90};
    QCOMPARE(kes::readAgingDocument(file, &record), read);
    QVERIFY(record == expected);
}

void tst_AgingFile::motionImportTakesWhatTheFileGives_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("read");
    QTest::addColumn<kes::MotionAgingOption>("expected");
    // The starting record of every motion row: one device with ID 3 and one step.
    kes::MotionAgingOption before;
    before.ids = {3};
    before.degreesOfFreedom = 1;
    before.motions = {{{100}, {10}, {1}, 300}};
    QTest::newRow("a multi-device file is of another kind")
        << goldenFile("filled-multi.xml") << false << before;

    // The ID list is padded to dof 2 as {5, 0}; repeat reads 0 since it is missing.
    kes::MotionAgingOption attributesOnly = before;
    attributesOnly.inPositionInterval = 30;
    attributesOnly.repeat = 0;
    attributesOnly.degreesOfFreedom = 2;
    attributesOnly.ids = {5, 0};
    attributesOnly.movingAddress = 1;
    attributesOnly.goalPositionAddress = 2;
    attributesOnly.profileVelocityAddress = 3;
    // The file gives profileAccelerationAddr="4", but that spelling is not the one the reader
    // takes, so the address reads 0.
    attributesOnly.profileAccelerationAddress = 0;
    QTest::newRow("no MotionList keeps the steps; the address spelt right is not read")
        << document("MotionAgingOption",
                    "inposInterval=\"30\" dof=\"2\" movingAddr=\"1\" goalPositionAddr=\"2\" "
                    "profileVelocityAddr=\"3\" profileAccelerationAddr=\"4\"",
                    "<Id value1=\"5\"/>")
        << true << attributesOnly;

    // Without dof the ID list is empty although Id gives value1 5; the attributeless Item gives a
    // column of zeros and the empty MotionData a step with no columns and delay 0.
    kes::MotionAgingOption steps = before;
    steps.inPositionInterval = steps.repeat = steps.degreesOfFreedom = 0;
    steps.ids = {};
    steps.goalPositionAddress = steps.profileVelocityAddress = 0;
    steps.profileAccelerationAddress = steps.movingAddress = 0;
    steps.motions = {{{7, 0}, {8, 0}, {9, 0}, 40, {5, 0}}, {{}, {}, {}, 0}};
    QTest::newRow("steps take every Item below their MotionData")
        << document("MotionAgingOption", "",
                    "<Id value1=\"5\"/><MotionList><MotionData delayTime=\"40\">"
                    "<Item id=\"5\" goalPosition=\"7\" profileVelocity=\"8\" "
                    "profileAccelration=\"9\"/><Item/></MotionData><MotionData/></MotionList>")
        << true << steps;

    // Used by the last row, where dof 2,000,000,000 is held to kes::maxAgingCount.
    kes::MotionAgingOption huge = before;
    huge.inPositionInterval = huge.repeat = 0;
    huge.goalPositionAddress = huge.profileVelocityAddress = 0;
    huge.profileAccelerationAddress = huge.movingAddress = 0;
    huge.degreesOfFreedom = kes::maxAgingCount;
    huge.ids = QVector<qint32>(kes::maxAgingCount, 0);
    // dof 99999999999 does not fit 32 bits and reads 0, leaving no IDs; "0x10" is not read as hex
    // and gives 0; the steps stay because there is no MotionList.
    QTest::newRow("a dof beyond 32 bits is no number and reads 0")
        << document("MotionAgingOption", "dof=\"99999999999\" inposInterval=\"0x10\"", "<Id/>")
        << true << [] {
               kes::MotionAgingOption o;
               o.motions = {{{100}, {10}, {1}, 300}};
               o.inPositionInterval = o.repeat = 0;
               o.goalPositionAddress = o.profileVelocityAddress = 0;
               o.profileAccelerationAddress = o.movingAddress = 0;
               o.degreesOfFreedom = 0;
               return o;
           }();
    QByteArray many;
    // Built on steps, so the attributes read 0 and the IDs stay empty, as no dof is given.
    kes::MotionAgingOption first253 = steps;
    first253.motions = {{{}, {}, {}, 0}};
    // One step with 300 columns; every column past kes::maxAgingCount is dropped, and each kept
    // column has ID 0 and only its goal position set.
    for (int i = 0; i < 300; ++i) {
        many += "<Item goalPosition=\"" + QByteArray::number(i) + "\"/>";
        if (i < kes::maxAgingCount) {
            first253.motions[0].itemIds << 0;
            first253.motions[0].goalPositions << i;
            first253.motions[0].profileVelocities << 0;
            first253.motions[0].profileAccelerations << 0;
        }
    }
    QTest::newRow("a step with more than 253 devices reads the first 253")
        << document("MotionAgingOption", "",
                    "<Id value1=\"5\"/><MotionList><MotionData>" + many +
                        "</MotionData></MotionList>")
        << true << first253;
    QTest::newRow("a large dof within 32 bits is held to 253 devices")
        << document("MotionAgingOption", "dof=\"2000000000\"", "<Id/>") << true << huge;
}

void tst_AgingFile::motionImportTakesWhatTheFileGives()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, read);
    QFETCH(kes::MotionAgingOption, expected);
    kes::MotionAgingOption record;
    record.ids = {3};
    record.degreesOfFreedom = 1;
    record.motions = {{{100}, {10}, {1}, 300}};
    QCOMPARE(kes::readAgingDocument(file, &record), read);
    // The IDs and dof are compared first so a failing row reports which one differs; the record
    // comparison alone only says false.
    QCOMPARE(record.ids, expected.ids);
    QCOMPARE(record.degreesOfFreedom, expected.degreesOfFreedom);
    QVERIFY(record == expected);
}

void tst_AgingFile::motionItemsKeepTheirOwnIds_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QList<int>>("written"); // the id of every Item of the file written again
    const QByteArray ids = "<Id value1=\"1\" value2=\"2\"/>";
    // Each Item's own id is written back, whether or not it agrees with the ID list or with the
    // number of IDs.
    QTest::newRow("as the editor writes them") << document("MotionAgingOption", "dof=\"2\"",
                                                           ids + "<MotionList><MotionData>"
                                                                 "<Item id=\"1\"/><Item id=\"2\"/>"
                                                                 "</MotionData></MotionList>")
                                               << QList<int>{1, 2};
    QTest::newRow("other than the ID list")
        << document("MotionAgingOption", "dof=\"2\"",
                    ids + "<MotionList><MotionData><Item id=\"7\"/><Item id=\"9\"/></MotionData>"
                          "<MotionData><Item id=\"2\"/><Item id=\"1\"/></MotionData>"
                          "</MotionList>")
        << QList<int>{7, 9, 2, 1};
    // Two Items with dof 1 keep both IDs, 1 and 4.
    QTest::newRow("more items than IDs") << document("MotionAgingOption", "dof=\"1\"",
                                                     "<Id value1=\"1\"/><MotionList><MotionData>"
                                                     "<Item id=\"1\"/><Item id=\"4\"/>"
                                                     "</MotionData></MotionList>")
                                         << QList<int>{1, 4};
}

void tst_AgingFile::motionItemsKeepTheirOwnIds()
{
    QFETCH(QByteArray, file);
    QFETCH(QList<int>, written);
    kes::MotionAgingOption record;
    // Reads into a default record, exports it again, and collects the id of every Item in document
    // order.
    QVERIFY(kes::readAgingDocument(file, &record));
    QDomDocument dom;
    QVERIFY(dom.setContent(kes::agingDocument(record)));
    const QDomNodeList items = dom.elementsByTagName(QStringLiteral("Item"));
    QList<int> ids;
    for (int i = 0; i < items.size(); ++i)
        ids << items.item(i).toElement().attribute(QStringLiteral("id")).toInt();
    QCOMPARE(ids, written);

    // a step made in code, without IDs of its own, names the devices of the ID list
    kes::MotionAgingOption made;
    // The step has no item IDs of its own, so the export takes 3 and 4 from the ID list, one per
    // column.
    made.ids = {3, 4};
    made.motions = {{{10, 20}, {0, 0}, {0, 0}, 0}};
    QVERIFY(dom.setContent(kes::agingDocument(made)));
    const QDomNodeList madeItems = dom.elementsByTagName(QStringLiteral("Item"));
    QCOMPARE(madeItems.size(), 2);
    QCOMPARE(madeItems.item(0).toElement().attribute(QStringLiteral("id")), QStringLiteral("3"));
    QCOMPARE(madeItems.item(1).toElement().attribute(QStringLiteral("id")), QStringLiteral("4"));
}

void tst_AgingFile::savingReplacesTheFileOnlyWhenItCanBeWritten()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString fileName = dir.filePath("untitle.xml");
    QString error;
    // The first write creates the file, the second must replace it, and the bytes on disk must
    // equal the golden file exactly.
    QVERIFY(kes::writeAgingFile(fileName, "old", &error));
    QVERIFY(kes::writeAgingFile(fileName, kes::agingDocument(filledSingle()), &error));
    QFile written(fileName);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), goldenFile("filled-single.xml"));

    // Writing into a folder that does not exist fails with an error text and leaves no file
    // behind.
    QVERIFY(!kes::writeAgingFile(dir.filePath("missing/untitle.xml"), "new", &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!QFile::exists(dir.filePath("missing/untitle.xml")));
}

void tst_AgingFile::importTakesOnlyARegularFileWithinTheBound_data()
{
    // Each hostile row is built against a size one byte past kes::maxAgingFileBytes.
    kestest::addHostileRows(kes::maxAgingFileBytes + 1);
}

// A name that is no regular file, or a file larger than any sequence, gives nothing to read
// and never blocks the editor.
void tst_AgingFile::importTakesOnlyARegularFileWithinTheBound()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("sequence.xml"));
    // Puts this row's hostile object at the path the file dialog will answer with.
    QVERIFY(kestest::makeHostileFromRow(path));
    QString lastFolder = dir.path();
    // Answers the next file dialog with path and counts the dialogs shown.
    kestest::FileAnswer answer(path);
    QWidget parent;
    QCOMPARE(kes::importAgingFile(&parent, &lastFolder, QStringLiteral("Open File"),
                                  QStringLiteral("XML (*.xml)")),
             QByteArray());
    // The single dialog shows that the import reached the file question before giving nothing
    // back.
    QCOMPARE(answer.dialogs, 1);
}

void tst_AgingFile::keptFuzzInputsReadWithinTheListLimit_data()
{
    QTest::addColumn<QString>("path");
    const QString root = QStringLiteral(KES_TEST_SOURCE_DIR "/tests/dormant/data/");
    // Both the kept fuzz corpus and the golden files are replayed, one row per file.
    for (const QString &folder : {root + "fuzz-aging", root + "aging"})
        for (const QFileInfo &f : QDir(folder).entryInfoList(QDir::Files))
            QTest::newRow(qPrintable(f.fileName())) << f.filePath();
}

// The fuzz target's own checks (every list within the limit, a read record writes and
// reads again) run on every kept input; the sanitizer build catches the rest.
void tst_AgingFile::keptFuzzInputsReadWithinTheListLimit()
{
    QFETCH(QString, path);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The harness takes a raw byte pointer and length; it runs its own checks.
    fuzzAgingImports(reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size()));
}

QTEST_MAIN(tst_AgingFile)
#include "tst_agingfile.moc"
