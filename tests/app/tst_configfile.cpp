/*
 * Tests how ConfigFile reads and writes the options file, by feeding it hand-made XML and checking
 * both the resulting kes::Options and the exact bytes a later write produces. Before each test
 * function, init gives it a new TempHome and a new temporary folder, so no test sees a config.xml,
 * a .bad file or a folder that an earlier test left. Most tests go through readText: it writes
 * bytes to config.xml, reads them back with ConfigFile::read, and then compares fields or looks
 * for a fragment in the file that ConfigFile::write saves. The helpers in the anonymous namespace
 * handle raw file access and inspect what stands at a path. They also hold the serial-port lister
 * and the process file-size limit in place for one scope, and restore both when that scope ends.
 */
#include "app/configfile.h"
#include "comm/serialports.h"
#include "devmodel/constants.h"
#include "support/hostilefiles.h"
#include "support/protocollist.h"
#include "support/simwire.h"
#include "support/temphome.h"

#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

// A file that cannot be opened reads as an empty array, the same as an empty file, so tests that
// need to tell the two apart check existence separately.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// WriteOnly truncates an existing file. The result is true only when every byte went out, but most
// callers ignore it.
bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A config.xml around the given sections.
QByteArray configWith(const QByteArray &body, const QByteArray &rootAttributes = {})
{
    // rootAttributes is pasted straight after "<Config", so it must start with a space. For
    // example, " language=\"ko\"" yields <Config language="ko">.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Config" + rootAttributes + ">\n" + body +
           "\n</Config>\n";
}

// What stands at a name, after links: its kind, and the link's target when it is one.
QString standingAt(const QString &path)
{
    // stat follows links, so a link to a FIFO reports "FIFO", and a link whose target is missing
    // reports "nothing".
    struct stat status;
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return QStringLiteral("nothing");
    const QString kind = S_ISDIR(status.st_mode)    ? QStringLiteral("folder")
                         : S_ISFIFO(status.st_mode) ? QStringLiteral("FIFO")
                         : S_ISCHR(status.st_mode)  ? QStringLiteral("device")
                         : S_ISREG(status.st_mode)  ? QStringLiteral("file")
                                                    : QStringLiteral("other");
    // isSymLink looks at the name itself, which gives results such as "folder behind <target>".
    // Comparing this string before and after a save shows that neither the kind nor the link
    // target changed.
    const QFileInfo info(path);
    return info.isSymLink() ? kind + QStringLiteral(" behind ") + info.symLinkTarget() : kind;
}

// The serial ports the system offers, fixed for a test's scope.
class PortListerOverride
{
public:
    // setSerialPortLister returns the lister it replaces, and that lister is kept for the
    // destructor. The ports are captured by value, so the lambda does not depend on the argument
    // outliving the constructor.
    explicit PortListerOverride(const QStringList &ports)
        : m_previous(kes::setSerialPortLister([ports] { return ports; }))
    {
    }
    // Restoring in the destructor also runs when a failed QCOMPARE returns early, so later tests
    // get the lister back.
    ~PortListerOverride() { kes::setSerialPortLister(m_previous); }

private:
    kes::SerialPortLister m_previous;
};

// Sets the limit on the size of files this process writes for its lifetime, so a write
// fails part-way the way a full disk makes it fail.
class FileSizeLimit
{
public:
    // The old limit is read first so the destructor can restore it. SIGXFSZ is ignored because
    // writing past RLIMIT_FSIZE would otherwise end the process; with the signal ignored, the
    // write only fails. Only the soft limit is changed, so it can be raised back later.
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
};

} // namespace

class tst_ConfigFile : public QObject
{
    Q_OBJECT
private slots:
    // QtTest calls init before every test function, data-driven rows included.
    void init();
    void firstRunSetsDefaults();
    void firstRunFileMatchesGolden();
    void defaultPresetsAreValidPackets();
    void scanProtocolsAreReadInFileOrder_data();
    void scanProtocolsAreReadInFileOrder();
    void protocolsAreWrittenInFixedOrder();
    void scanIdRangeIsReadAsWritten_data();
    void scanIdRangeIsReadAsWritten();
    void outOfRangeValueKeepsItsDefault_data();
    void outOfRangeValueKeepsItsDefault();
    void graphItemsAreReadWithTheirDefaults_data();
    void graphItemsAreReadWithTheirDefaults();
    void rootAttributesAndLanguage_data();
    void rootAttributesAndLanguage();
    void missingControlColumnsAndDialLimitsKeepDefaults();
    void laterGroupOfSameModelWinsAndGroupsAreWrittenAscending();
    void valuesEveryStartSetsOverrideTheFile();
    void writtenRecordReadsBackEqual();
    void unreadableFileIsKeptAside_data();
    void unreadableFileIsKeptAside();
    void earlierKeptFilesAreNeverReplaced();
    void nestingAndSizeBeyondAnyRealFileAreUnreadable_data();
    void nestingAndSizeBeyondAnyRealFileAreUnreadable();
    void nameThatIsNoRegularFileStartsWithDefaultsAndIsLeftAlone_data();
    void nameThatIsNoRegularFileStartsWithDefaultsAndIsLeftAlone();
    void failedWriteKeepsPreviousFile();
    void writeCreatesTheWholeMissingPath();

private:
    // Returns the options read from xml. The read result is copied out only when result is not
    // null, and the return value of writeBytes is not checked.
    kes::Options readText(const QByteArray &xml, ConfigFile::ReadResult *result = nullptr);
    QString path() const { return m_dir->filePath("config.xml"); }

    std::unique_ptr<kestest::TempHome> m_home;
    std::unique_ptr<QTemporaryDir> m_dir;
};

void tst_ConfigFile::init()
{
    // Replaced for every test function, so each test starts with its own home and folder.
    m_home = std::make_unique<kestest::TempHome>();
    m_dir = std::make_unique<QTemporaryDir>();
    // A failure here fails the test function that was about to run.
    QVERIFY(m_dir->isValid());
}

kes::Options tst_ConfigFile::readText(const QByteArray &xml, ConfigFile::ReadResult *result)
{
    writeBytes(path(), xml);
    kes::Options options;
    const ConfigFile::ReadResult r = ConfigFile::read(path(), options);
    if (result)
        *result = r;
    return options;
}

void tst_ConfigFile::firstRunSetsDefaults()
{
    // The first-run port list is whatever the system offers, asked through the one lister.
    const auto previous = kes::setSerialPortLister([] { return QStringList{"ttyUSB3", "ttyS0"}; });
    kes::Options o;
    // No file exists at path(), which makes this a first run.
    const auto result = ConfigFile::read(path(), o);
    kes::setSerialPortLister(previous);
    QCOMPARE(result, ConfigFile::ReadResult::FirstRun);
    QCOMPARE(kestest::protocolTexts(o.scan.protocols), (QStringList{"1.0", "2.0"}));
    QCOMPARE(o.scan.ports, (QStringList{"ttyUSB3", "ttyS0"}));
    QCOMPARE(o.scan.baudrates,
             (QVector<qint32>{9600, 57600, 115200, 1000000, 2000000, 3000000, 4000000, 4500000}));
    QCOMPARE(int(o.scan.idStart), 0);
    QCOMPARE(int(o.scan.idEnd), 252);
    QCOMPARE(o.graph.items.size(), 1);
    QCOMPARE(o.graph.items[0].color, QColor(255, 255, 0));
    QCOMPARE(o.graph.items[0].name, QString("Present Position"));
    QCOMPARE(o.graph.items[0].scale, 1.0);
    QCOMPARE(o.packet.presets.size(), 9);
    QCOMPARE(o.shortcut.shortcuts.size(), 10);
    QCOMPARE(o.shortcut.shortcuts[9].command, QString("Load Control Table"));
    QCOMPARE(o.shortcut.shortcuts[9].key, QString("F10"));
    QCOMPARE(o.graph.interval, 20);
    QCOMPARE(o.graph.markerColor, QColor("#868482"));
    QCOMPARE(o.language, ConfigFile::systemLanguage());
    QVERIFY(o.group.groups.isEmpty());
    QVERIFY(!QFile::exists(path())); // reading never creates the file
}

// The whole first-run file, byte for byte; the machine's own serial ports and language are
// replaced by fixed ones so the file is the same everywhere.
void tst_ConfigFile::firstRunFileMatchesGolden()
{
    kes::Options o;
    // A read with no file present fills in the first-run defaults. The ports and language depend
    // on the machine, so they are fixed before writing.
    ConfigFile::read(path(), o);
    o.scan.ports = QStringList{"/dev/ttyUSB0"};
    o.language = "en";
    QVERIFY(ConfigFile::write(path(), o));
    const QByteArray golden =
        readAll(QStringLiteral(KES_TEST_SOURCE_DIR) + "/tests/app/data/config-first-run.xml");
    // readAll returns an empty array when the golden file cannot be opened, and this check keeps
    // that from looking like a content mismatch.
    QVERIFY(!golden.isEmpty());
    QCOMPARE(QString::fromUtf8(readAll(path())), QString::fromUtf8(golden));
}

void tst_ConfigFile::defaultPresetsAreValidPackets()
{
    for (const kes::PacketPreset &preset : ConfigFile::defaultPresets()) {
        // Each preset value is hex text: upper-case bytes separated by single spaces. Converting
        // it to bytes and back must reproduce the same text exactly.
        const QByteArray bytes = QByteArray::fromHex(preset.value.toLatin1());
        QCOMPARE(preset.value, QString(bytes.toHex(' ').toUpper()));
        if (preset.title.startsWith("Protocol2")) {
            // header, ID, LEN counts everything after it, CRC over all but itself
            QCOMPARE(bytes.left(4), QByteArray::fromHex("FFFFFD00"));
            // In a Protocol 2 packet, bytes 0 to 3 are the header, byte 4 is the ID, and bytes 5
            // and 6 hold a little-endian length that counts everything after them. A 10-byte
            // packet therefore carries a length of 3.
            QCOMPARE(quint8(bytes[5]) | quint8(bytes[6]) << 8, bytes.size() - 7);
            // The CRC sits little-endian in the last two bytes and covers every byte before it.
            const quint16 crc = quint8(bytes[bytes.size() - 2]) | quint8(bytes.back()) << 8;
            QCOMPARE(kestest::simwire::crc16(bytes.left(bytes.size() - 2)), crc);
        } else {
            // In a Protocol 1 packet, byte 2 is the ID and byte 3 is a length that counts the
            // bytes after it.
            QCOMPARE(bytes.left(2), QByteArray::fromHex("FFFF"));
            QCOMPARE(int(quint8(bytes[3])), bytes.size() - 4);
            // The checksum is the bitwise NOT of the 8-bit sum of the bytes from the ID through
            // the last parameter. For FF FF 01 02 01 FB, the sum is 01+02+01=04 and ~04 is FB,
            // which is the last byte.
            quint8 sum = 0;
            for (int i = 2; i < bytes.size() - 1; ++i)
                sum += quint8(bytes[i]);
            QCOMPARE(quint8(~sum), quint8(bytes.back()));
        }
    }
}

void tst_ConfigFile::scanProtocolsAreReadInFileOrder_data()
{
    QTest::addColumn<QByteArray>("entries");
    QTest::addColumn<QStringList>("protocols");
    // Only entries whose value is "true" are selected, and they keep file order, so 2.0 (false)
    // drops out between MODBUS and 1.0.
    QTest::newRow("file order is kept")
        << QByteArray("<Protocol version=\"MODBUS\" value=\"true\"/>"
                      "<Protocol version=\"2.0\" value=\"false\"/>"
                      "<Protocol version=\"1.0\" value=\"true\"/>")
        << QStringList{"MODBUS", "1.0"};
    // The comparison is case-sensitive, and "1" does not count as true either, so nothing is
    // selected.
    QTest::newRow("other letter case does not select")
        << QByteArray("<Protocol version=\"1.0\" value=\"TRUE\"/>"
                      "<Protocol version=\"2.0\" value=\"True\"/>"
                      "<Protocol version=\"MODBUS\" value=\"1\"/>")
        << QStringList{};
    // The version match is case-sensitive too: "modbus" is not MODBUS.
    QTest::newRow("unknown versions are ignored")
        << QByteArray("<Protocol version=\"3.0\" value=\"true\"/>"
                      "<Protocol version=\"modbus\" value=\"true\"/>"
                      "<Protocol version=\"2.0\" value=\"true\"/>")
        << QStringList{"2.0"};
    // The entries sit directly in ScanOption with no ProtocolList around them, and they are still
    // read.
    QTest::newRow("list element not required")
        << QByteArray("<Protocol version=\"1.0\" value=\"true\"/>") << QStringList{"1.0"};
}

void tst_ConfigFile::scanProtocolsAreReadInFileOrder()
{
    QFETCH(QByteArray, entries);
    QFETCH(QStringList, protocols);
    const kes::Options o = readText(configWith("<ScanOption>" + entries + "</ScanOption>"));
    QCOMPARE(kestest::protocolTexts(o.scan.protocols), protocols);
}

void tst_ConfigFile::protocolsAreWrittenInFixedOrder()
{
    kes::Options o;
    // The vector lists Modbus before 1.0, yet the file lists every known version in one fixed
    // order and writes an unselected 2.0 as false.
    o.scan.protocols = QVector<kes::Protocol>{kes::Protocol::Modbus, kes::Protocol::Version1};
    QVERIFY(ConfigFile::write(path(), o));
    const QByteArray text = readAll(path());
    QVERIFY(text.contains("        <ProtocolList>\n"
                          "            <Protocol version=\"1.0\" value=\"true\"/>\n"
                          "            <Protocol version=\"2.0\" value=\"false\"/>\n"
                          "            <Protocol version=\"MODBUS\" value=\"true\"/>\n"
                          "        </ProtocolList>\n"));
}

void tst_ConfigFile::scanIdRangeIsReadAsWritten_data()
{
    QTest::addColumn<QByteArray>("scan");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    // 300 and -1 do not fit in 8 bits, so each side keeps its default independently.
    QTest::newRow("out of 8 bits keeps the default")
        << QByteArray("<Id start=\"300\" end=\"-1\"/>") << 0 << 252;
    QTest::newRow("ends of the range") << QByteArray("<Id start=\"255\" end=\"0\"/>") << 255 << 0;
    // The attributes are judged one at a time: 256 is rejected, so start keeps the earlier 5,
    // while end takes the later 7.
    QTest::newRow("a later Id out of range keeps the earlier value")
        << QByteArray("<Id start=\"5\" end=\"9\"/><Id start=\"256\" end=\"7\"/>") << 5 << 7;
    QTest::newRow("no Id keeps 0..252") << QByteArray("<PortList/>") << 0 << 252;
    QTest::newRow("last Id wins") << QByteArray(
                                         "<Id start=\"1\" end=\"2\"/><Id start=\"5\" end=\"9\"/>")
                                  << 5 << 9;
    // A value that is not a number reads as 0 rather than keeping the default, and the missing end
    // attribute also reads as 0.
    QTest::newRow("not a number reads 0") << QByteArray("<Id start=\"x1\"/>") << 0 << 0;
}

void tst_ConfigFile::scanIdRangeIsReadAsWritten()
{
    QFETCH(QByteArray, scan);
    QFETCH(int, start);
    QFETCH(int, end);
    const kes::Options o = readText(configWith("<ScanOption>" + scan + "</ScanOption>"));
    QCOMPARE(int(o.scan.idStart), start);
    QCOMPARE(int(o.scan.idEnd), end);
}

// A number that does not fit its member is not wrapped or zeroed: the member keeps the value
// it had, and that is what the next write stores. A list entry that does not fit is left out.
void tst_ConfigFile::outOfRangeValueKeepsItsDefault_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("written");
    // "written" is a fragment that must appear in the file after a read followed by a write.
    QTest::newRow("scan ID range")
        << QByteArray("<ScanOption><Id start=\"300\" end=\"-1\"/></ScanOption>")
        << QByteArray("<Id start=\"0\" end=\"252\"/>");
    // 99999999999 is above the 32-bit range and -2147483649 is one below it, so both entries are
    // dropped and only 57600 is written.
    QTest::newRow("baud rate past 32 bits is left out")
        << QByteArray("<ScanOption><Baudrate value=\"99999999999\"/><Baudrate value=\"57600\"/>"
                      "<Baudrate value=\"-2147483649\"/></ScanOption>")
        << QByteArray("<BaudrateList>\n"
                      "            <Baudrate value=\"57600\"/>\n"
                      "        </BaudrateList>");
    QTest::newRow("view flag") << QByteArray(
                                      "<ControlOption><Hex value=\"99999999999\"/></ControlOption>")
                               << QByteArray("<Hex value=\"1\"/>");
    // 2147483648 is one above the 32-bit maximum and -2147483649 is one below the minimum, so both
    // dial limits stay at 90 and -90.
    QTest::newRow("dial limits")
        << QByteArray(
               "<ControlOption><Dial ccw=\"2147483648\" cw=\"-2147483649\"/></ControlOption>")
        << QByteArray("<Dial ccw=\"90\" cw=\"-90\"/>");
    QTest::newRow("graph interval")
        << QByteArray("<GraphOption><ReadItems interval=\"99999999999\"/></GraphOption>")
        << QByteArray("<ReadItems interval=\"20\"");
    // yAxis of 4294967296 needs 33 bits, 1e999 overflows a double, and the offset does not fit 32
    // bits, so each keeps its default.
    QTest::newRow("graph item numbers")
        << QByteArray("<GraphOption><ReadItems><Item color=\"#00ff00\" name=\"LED\" "
                      "yAxis=\"4294967296\" scale=\"1e999\" offset=\"-99999999999\"/>"
                      "</ReadItems></GraphOption>")
        << QByteArray("<Item color=\"#00ff00\" name=\"LED\" yAxis=\"0\" scale=\"1.00\" "
                      "offset=\"0\"/>");
    // nan and -inf both leave the scale at 1.00. The second item has no colour, and it is written
    // as #000000.
    QTest::newRow("graph scale that is no finite number")
        << QByteArray("<GraphOption><ReadItems><Item name=\"ID\" scale=\"nan\"/>"
                      "<Item name=\"LED\" scale=\"-inf\"/></ReadItems></GraphOption>")
        << QByteArray("name=\"ID\" yAxis=\"0\" scale=\"1.00\" offset=\"0\"/>\n"
                      "            <Item color=\"#000000\" name=\"LED\" yAxis=\"0\" "
                      "scale=\"1.00\"");
    QTest::newRow("graph logging interval")
        << QByteArray("<LoggingOption><Graph use=\"1\" interval=\"99999999999\"/></LoggingOption>")
        << QByteArray("<Graph use=\"1\" interval=\"1000\"/>");
    QTest::newRow("shortcut value")
        << QByteArray("<ShortcutOption><Shortcut command=\"Write\" item=\"LED\" "
                      "value=\"99999999999\" key=\"F2\"/></ShortcutOption>")
        << QByteArray("<Shortcut command=\"Write\" item=\"LED\" value=\"0\" key=\"F2\"/>");
    // A model number that does not fit drops the whole group, leaving GroupOption empty.
    QTest::newRow("group of a model number past 32 bits is left out")
        << QByteArray("<GroupOption><GroupItems modelNumber=\"4294967297\">"
                      "<Item startId=\"1\" endId=\"2\"/></GroupItems></GroupOption>")
        << QByteArray("<GroupOption/>");
    // Only the item that does not fit is dropped. The group and its other item are kept.
    QTest::newRow("group ID range past 32 bits is left out")
        << QByteArray("<GroupOption><GroupItems modelNumber=\"1100\">"
                      "<Item startId=\"99999999999\" endId=\"2\"/>"
                      "<Item startId=\"3\" endId=\"4\"/></GroupItems></GroupOption>")
        << QByteArray("<GroupItems modelNumber=\"1100\">\n"
                      "            <Item startId=\"3\" endId=\"4\"/>\n"
                      "        </GroupItems>");
}

void tst_ConfigFile::outOfRangeValueKeepsItsDefault()
{
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, written);
    ConfigFile::ReadResult result;
    const kes::Options o = readText(configWith(body), &result);
    // Values that do not fit do not make the file unreadable.
    QCOMPARE(result, ConfigFile::ReadResult::Read);
    QVERIFY(ConfigFile::write(path(), o));
    // On failure, the whole written file is printed as the message.
    QVERIFY2(readAll(path()).contains(written), readAll(path()).constData());
}

void tst_ConfigFile::graphItemsAreReadWithTheirDefaults_data()
{
    QTest::addColumn<QByteArray>("graph");
    QTest::addColumn<int>("interval");
    QTest::addColumn<QString>("color");
    QTest::addColumn<QByteArray>("writtenItem");
    // A missing scale reads as 0.0, unlike a value that does not fit, which keeps 1.00.
    QTest::newRow("missing scale reads 0.0")
        << QByteArray("<ReadItems interval=\"50\"><Item color=\"#00ff00\" name=\"LED\" yAxis=\"1\" "
                      "offset=\"-2\"/></ReadItems>")
        << 50 << "#00ff00"
        << QByteArray("<Item color=\"#00ff00\" name=\"LED\" yAxis=\"1\" scale=\"0.00\" "
                      "offset=\"-2\"/>");
    // 0.126 is written with two places as 0.13. The colour name comes back in lower case, and a
    // ReadItems element without interval reads 0.
    QTest::newRow("no interval reads 0, scale rounds to 2 places")
        << QByteArray(
               "<ReadItems><Item color=\"#FF0000\" name=\"ID\" scale=\"0.126\"/></ReadItems>")
        << 0 << "#ff0000"
        << QByteArray("<Item color=\"#ff0000\" name=\"ID\" yAxis=\"0\" scale=\"0.13\" "
                      "offset=\"0\"/>");
    // An Item directly under GraphOption is ignored, and the interval keeps 20. An empty
    // writtenItem means no item is expected.
    QTest::newRow("no ReadItems keeps 20")
        << QByteArray("<Item color=\"#00ff00\" name=\"LED\"/>") << 20 << QString() << QByteArray();
    // Unparseable colour text gives an invalid QColor, which is written as #000000.
    QTest::newRow("broken colour is invalid")
        << QByteArray("<ReadItems interval=\"5\"><Item color=\"nocolour\" name=\"ID\" "
                      "scale=\"2\"/></ReadItems>")
        << 5 << QString()
        << QByteArray("<Item color=\"#000000\" name=\"ID\" yAxis=\"0\" scale=\"2.00\" "
                      "offset=\"0\"/>");
}

void tst_ConfigFile::graphItemsAreReadWithTheirDefaults()
{
    QFETCH(QByteArray, graph);
    QFETCH(int, interval);
    QFETCH(QString, color);
    QFETCH(QByteArray, writtenItem);
    const kes::Options o = readText(configWith("<GraphOption>" + graph + "</GraphOption>"));
    QCOMPARE(o.graph.interval, interval);
    QCOMPARE(o.graph.items.size(), writtenItem.isEmpty() ? 0 : 1);
    if (writtenItem.isEmpty())
        return;
    // An empty colour column means the item's colour is expected to be invalid.
    QCOMPARE(o.graph.items[0].color.isValid(), !color.isEmpty());
    if (!color.isEmpty())
        QCOMPARE(o.graph.items[0].color.name(), color);
    QVERIFY(ConfigFile::write(path(), o));
    QVERIFY2(readAll(path()).contains(writtenItem), readAll(path()).constData());
}

void tst_ConfigFile::rootAttributesAndLanguage_data()
{
    QTest::addColumn<QByteArray>("attributes");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("appVersion");
    // With no language attribute, the system language is taken, and a missing appVersion reads as
    // empty.
    QTest::newRow("no language takes the system's")
        << QByteArray() << ConfigFile::systemLanguage() << QString("");
    // A language attribute that is present but empty stays empty and is not replaced by the system
    // language.
    QTest::newRow("empty language stays empty")
        << QByteArray(" language=\"\" appVersion=\"2.1.5.6\"") << QString("") << "2.1.5.6";
    QTest::newRow("stored language") << QByteArray(" language=\"ko\"") << "ko" << QString("");
}

void tst_ConfigFile::rootAttributesAndLanguage()
{
    QFETCH(QByteArray, attributes);
    QFETCH(QString, language);
    QFETCH(QString, appVersion);
    const kes::Options o = readText(configWith("", attributes));
    QCOMPARE(o.language, language);
    QCOMPARE(o.appVersion, appVersion);
}

void tst_ConfigFile::missingControlColumnsAndDialLimitsKeepDefaults()
{
    // Dec has no element, Hex is "0", Load is not a number, and Dial has only ccw.
    kes::Options o = readText(configWith("<ControlOption><Hex value=\"0\"/><Load value=\"x\"/>"
                                         "<Dial ccw=\"45\"/></ControlOption>"));
    QVERIFY(o.control.dec); // missing element keeps the column on
    QVERIFY(!o.control.hex);
    QVERIFY(!o.control.load); // not a number reads 0
    QCOMPARE(o.control.ccw, 45);
    QCOMPARE(o.control.cw, 0); // absent attribute reads 0
    // Without a Dial element, both limits keep 90 and -90. Compare this with the absent cw
    // attribute above, which read 0.
    o = readText(configWith("<ControlOption/>"));
    QCOMPARE(o.control.ccw, 90);
    QCOMPARE(o.control.cw, -90);
}

void tst_ConfigFile::laterGroupOfSameModelWinsAndGroupsAreWrittenAscending()
{
    const kes::Options o = readText(
        configWith("<GroupOption>"
                   "<GroupItems modelNumber=\"2100\"><Item startId=\"1\" endId=\"2\"/></GroupItems>"
                   "<GroupItems modelNumber=\"30\"><Item startId=\"5\" endId=\"6\"/></GroupItems>"
                   "<GroupItems modelNumber=\"2100\"><Item startId=\"3\" endId=\"4\"/>"
                   "<Item startId=\"7\" endId=\"8\"/></GroupItems>"
                   "</GroupOption>"));
    // Keys come out ascending whatever the file order. The second 2100 group replaces the first
    // entirely instead of being merged with it, so {1,2} is gone.
    QCOMPARE(o.group.groups.keys(), (QList<qint32>{30, 2100}));
    QCOMPARE(o.group.groups[2100], (QVector<kes::IdRange>{{3, 4}, {7, 8}}));
    QVERIFY(ConfigFile::write(path(), o));
    QVERIFY(readAll(path()).contains("    <GroupOption>\n"
                                     "        <GroupItems modelNumber=\"30\">\n"
                                     "            <Item startId=\"5\" endId=\"6\"/>\n"
                                     "        </GroupItems>\n"
                                     "        <GroupItems modelNumber=\"2100\">\n"
                                     "            <Item startId=\"3\" endId=\"4\"/>\n"
                                     "            <Item startId=\"7\" endId=\"8\"/>\n"
                                     "        </GroupItems>\n"
                                     "    </GroupOption>\n"));
}

void tst_ConfigFile::valuesEveryStartSetsOverrideTheFile()
{
    kes::Options o;
    // These members are set to values other than their defaults, and the read is expected to reset
    // every one of them.
    o.develop = {5, 6, 7};
    o.backup.restoreAfterUpdate = true;
    o.backup.filePath = "/tmp/x.ctd";
    o.dump.dumpTime = 1;
    o.control.dec = false;
    o.graph.speedMode = true;
    // The file carries only an empty GraphOption, so none of the values checked below comes from
    // the file.
    writeBytes(path(), configWith("<GraphOption/>"));
    QCOMPARE(ConfigFile::read(path(), o), ConfigFile::ReadResult::Read);
    QCOMPARE(o.develop.readInterval, 100);
    QCOMPARE(o.develop.writeInterval, 100);
    QCOMPARE(o.develop.networkDelay, 0);
    QVERIFY(!o.backup.restoreAfterUpdate);
    QVERIFY(o.backup.filePath.isEmpty());
    QCOMPARE(o.dump.dumpTime, 1000);
    QVERIFY(o.control.dec);
    QVERIFY(!o.graph.speedMode);
    QCOMPARE(o.graph.interval, 20);
}

// Whatever the file carries comes back as written; what it does not carry starts afresh.
void tst_ConfigFile::writtenRecordReadsBackEqual()
{
    kes::Options o;
    o.appVersion = "2.1.5.7";
    o.appBuildDate = "Mar 29 2024, 09:28:12";
    o.language = "ko";
    o.recoveryPort = "/dev/ttyACM0";
    o.scan.protocols = QVector<kes::Protocol>{kes::Protocol::Version2, kes::Protocol::Modbus};
    // The second port holds <, & and quotes, so it comes back only if the write escapes them for
    // XML.
    o.scan.ports = QStringList{"/dev/ttyUSB0", "COM <3> & \"4\""};
    // -1 fits in 32 bits, so it is kept even though it is no real baud rate.
    o.scan.baudrates = {57600, -1};
    o.scan.idStart = 7;
    o.scan.idEnd = 9;
    o.control.position = false;
    o.control.ccw = 170;
    o.control.cw = -170;
    o.graph.items = {{QColor("#123456"), "Present Load", 2, 0.25, -5}};
    o.graph.interval = 15;
    o.graph.withAging = true;
    o.packet = {{{"Mine", "FF FF 01 02 01 FB"}}, true, false};
    o.news = {"2024-01-02", "42"};
    o.shortcut.shortcuts = {{"Write", "Goal Position", -512, "Ctrl+Shift+1"}};
    o.logging = {true, 500, true};
    o.group.groups.insert(1100, {{1, 3}});
    QVERIFY(ConfigFile::write(path(), o));

    kes::Options back;
    QCOMPARE(ConfigFile::read(path(), back), ConfigFile::ReadResult::Read);
    // The markerColor is not stored, and the read sets it to the fixed colour, so the expected
    // value must carry it too.
    kes::Options expected = o;
    expected.graph.markerColor = QColor("#868482"); // set at every start
    // Comparing the whole structure catches any carried member that failed to come back.
    QVERIFY(back == expected);

    // These members are not written, so reading into fresh options gives back expected, which
    // still holds their old values.
    o.backup.restoreAfterUpdate = true; // not carried
    o.trigger.useStart = true;
    o.develop.networkDelay = 30;
    QVERIFY(ConfigFile::write(path(), o));
    // back is reset before the read because the read only resets some members itself.
    QCOMPARE(ConfigFile::read(path(), back = kes::Options()), ConfigFile::ReadResult::Read);
    QVERIFY(back == expected);
}

void tst_ConfigFile::unreadableFileIsKeptAside_data()
{
    QTest::addColumn<QByteArray>("content");
    // The document ends inside open elements, so it is not well-formed.
    QTest::newRow("not well-formed")
        << QByteArray("<?xml version=\"1.0\"?>\n<Config><PacketOption><PresetList>");
    // This is well-formed XML, but its root is not Config, so it counts as unreadable.
    QTest::newRow("another root") << QByteArray(
        "<Options><PacketOption><PresetList><Preset title=\"a\" value=\"FF\"/>"
        "</PresetList></PacketOption></Options>");
    // An empty file counts as unreadable, not as a first run.
    QTest::newRow("empty file") << QByteArray("");
}

void tst_ConfigFile::unreadableFileIsKeptAside()
{
    QFETCH(QByteArray, content);
    ConfigFile::ReadResult result;
    // The value starts out stale so the test can show that read overwrites it, with the kept path
    // here and with empty text after a good read.
    QString kept = "stale";
    writeBytes(path(), content);
    kes::Options o;
    result = ConfigFile::read(path(), o, &kept);
    QCOMPARE(result, ConfigFile::ReadResult::Unreadable);
    QCOMPARE(kept, path() + ".bad");
    // After an unreadable file the lists stay empty, as on a default-constructed Options, while
    // scalar defaults such as the interval of 20 still hold.
    QVERIFY(o.scan.protocols.isEmpty() && o.scan.baudrates.isEmpty());
    QVERIFY(o.packet.presets.isEmpty() && o.graph.items.isEmpty());
    QVERIFY(o.shortcut.shortcuts.isEmpty());
    QCOMPARE(o.graph.interval, 20);
    // The unreadable file is renamed aside, so nothing is left at the name, and its bytes are
    // unchanged.
    QVERIFY(!QFile::exists(path()));
    QCOMPARE(readAll(path() + ".bad"), content);

    QVERIFY(ConfigFile::write(path(), o));
    // A later save writes a new file and leaves the kept copy alone.
    QCOMPARE(readAll(path() + ".bad"), content);
    QCOMPARE(ConfigFile::read(path(), o, &kept), ConfigFile::ReadResult::Read);
    QVERIFY(kept.isEmpty());
}

// Each unreadable file may hold presets the user still wants; a later one takes the next
// free number instead of replacing an earlier one.
void tst_ConfigFile::earlierKeptFilesAreNeverReplaced()
{
    // .bad and .bad.3 already exist. The next free name is .bad.2 for the first unreadable file
    // and .bad.4 for the second, because .bad.3 is taken.
    writeBytes(path() + ".bad", "first");
    writeBytes(path() + ".bad.3", "third");
    QStringList keptNames;
    // Both contents are bare, unclosed tags, so each read is unreadable.
    for (const QByteArray &content : {QByteArray("<second"), QByteArray("<fourth")}) {
        writeBytes(path(), content);
        kes::Options o;
        QString kept;
        QCOMPARE(ConfigFile::read(path(), o, &kept), ConfigFile::ReadResult::Unreadable);
        keptNames << QFileInfo(kept).fileName();
    }
    QCOMPARE(keptNames, (QStringList{"config.xml.bad.2", "config.xml.bad.4"}));
    QCOMPARE(readAll(path() + ".bad"), QByteArray("first"));
    QCOMPARE(readAll(path() + ".bad.2"), QByteArray("<second"));
    QCOMPARE(readAll(path() + ".bad.3"), QByteArray("third"));
    QCOMPARE(readAll(path() + ".bad.4"), QByteArray("<fourth"));
}

// A file deeper or larger than any real config is refused before a document is built from
// it, so it can neither exhaust the stack nor the memory; it is kept aside like any other
// unreadable file.
void tst_ConfigFile::nestingAndSizeBeyondAnyRealFileAreUnreadable_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("readable");
    // Config counts as level 1, then levels-2 PacketOption wrappers follow, then the Preset. For
    // levels = 4, that gives Config > PacketOption > PacketOption > Preset.
    auto nested = [](int levels) {
        // The root is the first level and the preset the deepest.
        return configWith(QByteArray("<PacketOption>").repeated(levels - 2) +
                          "<Preset title=\"deep\" value=\"FF\"/>" +
                          QByteArray("</PacketOption>").repeated(levels - 2));
    };
    // Pads the empty comment with 'x' until the file is exactly bytes long, so bytes must not be
    // smaller than the unpadded file.
    auto sized = [](int bytes) {
        QByteArray xml = configWith("<PacketOption><Preset title=\"big\" value=\"FF\"/>"
                                    "</PacketOption><!---->");
        // The first "-->" in the text is the comment's end, so the padding lands inside the
        // comment. Plain 'x' characters keep the comment valid.
        xml.insert(xml.indexOf("-->"), QByteArray(bytes - xml.size(), 'x'));
        return xml;
    };
    QTest::newRow("nested at the limit") << nested(ConfigFile::maxDepth) << true;
    QTest::newRow("nested one level deeper") << nested(ConfigFile::maxDepth + 1) << false;
    // Far past the limit, this shows that the depth is refused rather than parsed.
    QTest::newRow("nested 50,000 levels") << nested(50000) << false;
    QTest::newRow("size at the limit") << sized(ConfigFile::maxFileSize) << true;
    QTest::newRow("one byte larger") << sized(ConfigFile::maxFileSize + 1) << false;
}

void tst_ConfigFile::nestingAndSizeBeyondAnyRealFileAreUnreadable()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, readable);
    ConfigFile::ReadResult result;
    const kes::Options o = readText(content, &result);
    if (readable) {
        QCOMPARE(result, ConfigFile::ReadResult::Read);
        QCOMPARE(o.packet.presets.size(), 1);
    } else {
        QCOMPARE(result, ConfigFile::ReadResult::Unreadable);
        QVERIFY(o.packet.presets.isEmpty());
        // A refused file is kept aside byte for byte, like a malformed one.
        QCOMPARE(readAll(path() + ".bad"), content);
    }
}

// A folder, FIFO or device at the name (or behind a link there) cannot be opened as the
// options file, so the options start as on a first run. It is left where it stands: nothing
// is moved aside or opened, so a FIFO cannot hold the start, and a save, which cannot put the
// options there, fails without replacing it. Every later start then has the defaults again.
void tst_ConfigFile::nameThatIsNoRegularFileStartsWithDefaultsAndIsLeftAlone_data()
{
    using kestest::Hostile;
    QTest::addColumn<int>("kind");
    QTest::addColumn<qint64>("hugeSize"); // unused by these kinds
    QTest::newRow("folder") << int(Hostile::Folder) << qint64(0);
    QTest::newRow("link to a folder") << int(Hostile::LinkToFolder) << qint64(0);
    QTest::newRow("FIFO") << int(Hostile::Fifo) << qint64(0);
    QTest::newRow("link to a FIFO") << int(Hostile::LinkToFifo) << qint64(0);
    QTest::newRow("link to a device") << int(Hostile::LinkToDevice) << qint64(0);
}

void tst_ConfigFile::nameThatIsNoRegularFileStartsWithDefaultsAndIsLeftAlone()
{
    // Builds the non-regular entry for the current row at path().
    QVERIFY(kestest::makeHostileFromRow(path()));
    // what a user may keep in a folder of that name
    const QString inside = path() + "/notes.txt";
    // isDir follows links, so this covers the link to a folder as well. The file inside shows that
    // the folder's contents survive.
    if (QFileInfo(path()).isDir())
        QVERIFY(writeBytes(inside, "mine"));
    // Snapshot taken before the read and the save, to compare afterwards.
    const QString standing = standingAt(path());

    const PortListerOverride ports({"ttyUSB3", "ttyS0"});
    kes::Options o;
    QString kept = "stale";
    QCOMPARE(ConfigFile::read(path(), o, &kept), ConfigFile::ReadResult::FirstRun);
    // Nothing was kept aside, so the stale text is cleared.
    QVERIFY(kept.isEmpty());
    QCOMPARE(kestest::protocolTexts(o.scan.protocols), (QStringList{"1.0", "2.0"}));
    QCOMPARE(o.scan.ports, (QStringList{"ttyUSB3", "ttyS0"}));
    QCOMPARE(o.scan.baudrates,
             (QVector<qint32>{9600, 57600, 115200, 1000000, 2000000, 3000000, 4000000, 4500000}));
    QCOMPARE(o.packet.presets, ConfigFile::defaultPresets());
    QCOMPARE(o.graph.items.size(), 1);
    QCOMPARE(o.shortcut.shortcuts.size(), 10);

    // The save fails, and the kind and link target at the name stay as they were.
    QVERIFY(!ConfigFile::write(path(), o));
    QCOMPARE(standingAt(path()), standing);
    // exists() follows links, so isSymLink is also checked to catch a link named .bad whose target
    // is missing.
    QVERIFY(!QFileInfo::exists(path() + ".bad") && !QFileInfo(path() + ".bad").isSymLink());
    if (QFileInfo(path()).isDir())
        QCOMPARE(readAll(inside), QByteArray("mine"));

    kes::Options again;
    // A second start gets the same defaults, so the failed save left nothing behind that changes
    // the next read.
    QCOMPARE(ConfigFile::read(path(), again), ConfigFile::ReadResult::FirstRun);
    QVERIFY(again == o);
}

void tst_ConfigFile::failedWriteKeepsPreviousFile()
{
    kes::Options o;
    ConfigFile::read(path(), o);
    QVERIFY(ConfigFile::write(path(), o));
    const QByteArray before = readAll(path());
    // The defaults produce well over 1000 bytes, so a 200-byte limit must cut the next write off
    // part-way.
    QVERIFY(before.size() > 1000);

    // The new contents differ from before, so any partial overwrite would show in the comparison.
    o.packet.presets.clear();
    {
        // The inner scope restores the limit before the file is read back.
        const FileSizeLimit limit(200);
        QVERIFY(!ConfigFile::write(path(), o));
    }
    QCOMPARE(readAll(path()), before);
    // No temporary or partial file is left beside config.xml.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{"config.xml"});
}

void tst_ConfigFile::writeCreatesTheWholeMissingPath()
{
    // A fresh account may have no Documents folder yet.
    const QString folder = m_dir->filePath("Documents/Kestrix Quillon2");
    // Neither folder on this path exists yet, and the write creates both.
    QVERIFY(ConfigFile::write(folder + "/config.xml", kes::Options()));
    QVERIFY(QFile::exists(folder + "/config.xml"));
    // The default path ends in the same folder name as the one created here.
    QVERIFY(ConfigFile::defaultPath().endsWith("/Kestrix Quillon2/config.xml"));
    // A file standing where a folder belongs cannot be got round: the write fails.
    writeBytes(m_dir->filePath("blocked"), "a file");
    // Part of the path is a regular file, so no folder can be made there.
    QVERIFY(!ConfigFile::write(m_dir->filePath("blocked/config.xml"), kes::Options()));
}

// Builds a main that runs the tests with QCoreApplication and no GUI. The .moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(tst_ConfigFile)
#include "tst_configfile.moc"
