/*
 * Reads and writes the XML options file. Reading first sets fixed start values, then parses the
 * file with the bounded reader and fills each option section found anywhere below the Config root;
 * sections and attributes the file lacks keep what the record held. A missing file gets first-run
 * defaults, and an unreadable one is moved aside. Writing builds the whole document in memory,
 * using the element and attribute names the reader looks for, and commits it through a save file.
 * The control-flag table is shared by both directions, so a flag added there is read and written
 * alike.
 */
#include "app/configfile.h"

#include "comm/serialports.h"

#include "devmodel/boundedinput.h"
#include "devmodel/constants.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QSaveFile>
#include <QXmlStreamWriter>

#include <cmath>
#include <limits>
#include <optional>

namespace {

// The protocol entries are always written in this order, whatever the record holds.
const kes::Protocol protocolOrder[] = {kes::Protocol::Version1, kes::Protocol::Version2,
                                       kes::Protocol::Modbus};

// Product series named in the titles of the LED presets: the protocol-2.0 servos with the
// LED at address 65 and the protocol-1.0 servos with the LED at address 25.
const char *const series2 = "Brisk";
// Both names are only spliced into preset titles by defaultPresets(); the packet bytes do not
// depend on them.
const char *const series1 = "Arvo";

// --- reading ------------------------------------------------------------------------------

// An absent attribute or a text that is not a decimal number reads as 0. A decimal number
// that T cannot hold gives nothing, so the caller keeps what it had instead of a wrapped or
// zeroed value.
template <typename T>
std::optional<T> toNumber(const QDomElement &element, const QString &attribute)
{
    // Tells a decimal that failed to convert, because it overflows, apart from text that is no
    // number at all. The static keeps one compiled pattern for every call.
    static const QRegularExpression decimal(QStringLiteral("^\\s*[+-]?[0-9]+\\s*$"));
    const QString text = element.attribute(attribute);
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok, 10);
    if (!ok)
        return decimal.match(text).hasMatch() ? std::nullopt : std::optional<T>(0);
    // The text is parsed as 64-bit, then checked against T. For example, "300" read for an 8-bit
    // unsigned T gives nothing.
    if (value < qlonglong(std::numeric_limits<T>::min()) ||
        value > qlonglong(std::numeric_limits<T>::max()))
        return std::nullopt;
    return T(value);
}

template <typename T>
void readNumber(const QDomElement &element, const QString &attribute, T &member)
{
    // Assigns only when a value came back, so an out-of-range number leaves the member unchanged.
    if (const std::optional<T> value = toNumber<T>(element, attribute))
        member = *value;
}

// On when the value reads as a non-zero number.
void readFlag(const QDomElement &element, const QString &attribute, bool &flag)
{
    // Read as a 32-bit number: "2" and "-1" turn the flag on, while "0", "abc" and an absent
    // attribute turn it off. A number past 32 bits leaves the flag as it was.
    if (const std::optional<qint32> value = toNumber<qint32>(element, attribute))
        flag = *value != 0;
}

// Absent or not a number: 0.0; a number past the range of a double, or no finite number
// at all, keeps the item's scale.
void readScale(const QDomElement &element, double &scale)
{
    bool ok = false;
    const double value = element.attribute(QStringLiteral("scale")).toDouble(&ok);
    // A failed conversion still yields a finite value and is stored as 0.0, so "x" sets 0.0 and
    // "1.5" sets 1.5. A non-finite result leaves scale untouched.
    if (std::isfinite(value))
        scale = ok ? value : 0.0;
}

QDomElement firstBelow(const QDomElement &parent, const QString &tag)
{
    // elementsByTagName() searches every depth below parent, not only its children. With no match,
    // a null element comes back, which callers test with isNull().
    return parent.elementsByTagName(tag).item(0).toElement();
}

template <typename F> void forEachBelow(const QDomElement &parent, const QString &tag, F &&f)
{
    // Visits every match at any depth, in document order.
    const QDomNodeList nodes = parent.elementsByTagName(tag);
    for (int i = 0; i < nodes.count(); ++i)
        f(nodes.item(i).toElement());
}

QColor toColor(const QString &text)
{
    // Checked first so a broken colour gives an invalid colour without a warning.
    return QColor::isValidColor(text) ? QColor(text) : QColor();
}

void readScan(const QDomElement &section, kes::ScanOption &scan)
{
    // Each list is cleared before it is refilled. A present section with no Protocol, Port or
    // Baudrate entries therefore empties that list instead of keeping the record's.
    scan.protocols.clear();
    forEachBelow(section, "Protocol", [&](const QDomElement &e) {
        const kes::Protocol version = kes::protocolOf(e.attribute("version"));
        // Only the exact text "true" enables a protocol, which matches what writeScan() writes. An
        // unknown version name is dropped.
        if (e.attribute("value") == QLatin1String("true") && version != kes::Protocol::Unknown)
            scan.protocols.append(version);
    });
    scan.ports.clear();
    forEachBelow(section, "Port",
                 [&](const QDomElement &e) { scan.ports.append(e.attribute("value")); });
    scan.baudrates.clear();
    forEachBelow(section, "Baudrate", [&](const QDomElement &e) {
        // A rate past 32 bits is dropped, while a text that is no number is appended as 0.
        if (const std::optional<qint32> rate = toNumber<qint32>(e, "value"))
            scan.baudrates.append(*rate);
    });
    // Id is not a list: every Id element found overwrites start and end, so the last one in the
    // document wins.
    forEachBelow(section, "Id", [&](const QDomElement &e) {
        readNumber(e, "start", scan.idStart);
        readNumber(e, "end", scan.idEnd);
    });
}

// Pairs an element name with a pointer to a bool member of ControlOption, so readControl() and
// writeControl() can walk one table.
struct FlagElement
{
    const char *tag;
    bool kes::ControlOption::*flag;
};

const FlagElement controlFlags[] = {
    {"Dec", &kes::ControlOption::dec},           {"Hex", &kes::ControlOption::hex},
    {"Real", &kes::ControlOption::real},         {"Torque", &kes::ControlOption::torque},
    {"Led", &kes::ControlOption::led},           {"Position", &kes::ControlOption::position},
    {"Velocity", &kes::ControlOption::velocity}, {"Current", &kes::ControlOption::current},
    {"Load", &kes::ControlOption::load},         {"Temperature", &kes::ControlOption::temperature},
    {"Voltage", &kes::ControlOption::voltage},
};

void readControl(const QDomElement &section, kes::ControlOption &control)
{
    // Only the first element with each tag is used. A missing one leaves that flag as it was, and
    // read() has already turned every flag on.
    for (const FlagElement &f : controlFlags) {
        const QDomElement e = firstBelow(section, f.tag);
        if (!e.isNull())
            readFlag(e, "value", control.*f.flag);
    }
    const QDomElement dial = firstBelow(section, "Dial");
    if (!dial.isNull()) {
        readNumber(dial, "ccw", control.ccw);
        readNumber(dial, "cw", control.cw);
    }
}

void readGraph(const QDomElement &section, kes::GraphOption &graph)
{
    const QDomElement readItems = firstBelow(section, "ReadItems");
    // Without ReadItems, nothing in the graph section is read, not even the interval.
    if (readItems.isNull())
        return;
    readNumber(readItems, "interval", graph.interval);
    readFlag(readItems, "withAging", graph.withAging);
    readFlag(readItems, "speedMode", graph.speedMode);
    readFlag(readItems, "printMode", graph.printMode);
    // Items are replaced as a whole, so a ReadItems element with no Item children leaves an empty
    // list.
    graph.items.clear();
    forEachBelow(readItems, "Item", [&](const QDomElement &e) {
        kes::GraphItem item;
        // A colour text that does not parse gives an invalid QColor, and the item keeps it.
        item.color = toColor(e.attribute("color"));
        item.name = e.attribute("name");
        readNumber(e, "yAxis", item.yAxis);
        readScale(e, item.scale);
        readNumber(e, "offset", item.offset);
        graph.items.append(item);
    });
}

void readPacket(const QDomElement &section, kes::PacketOption &packet)
{
    readFlag(section, "autoHeader", packet.autoHeader);
    readFlag(section, "autoCrc", packet.autoCrc);
    packet.presets.clear();
    // Title and value are taken as raw text; absent attributes give empty strings.
    forEachBelow(section, "Preset", [&](const QDomElement &e) {
        packet.presets.append({e.attribute("title"), e.attribute("value")});
    });
}

void readShortcuts(const QDomElement &section, kes::ShortcutOption &shortcut)
{
    // A present section with no Shortcut elements empties the list; a missing section keeps what
    // the record held.
    shortcut.shortcuts.clear();
    forEachBelow(section, "Shortcut", [&](const QDomElement &e) {
        kes::ShortcutItem item;
        item.command = e.attribute("command");
        item.item = e.attribute("item");
        // value becomes 0 when the attribute is absent or is not a number.
        readNumber(e, "value", item.value);
        item.key = e.attribute("key");
        shortcut.shortcuts.append(item);
    });
}

void readLogging(const QDomElement &section, kes::LoggingOption &logging)
{
    const QDomElement graph = firstBelow(section, "Graph");
    if (!graph.isNull()) {
        readFlag(graph, "use", logging.graphUse);
        readNumber(graph, "interval", logging.graphInterval);
    }
    const QDomElement packet = firstBelow(section, "Packet");
    if (!packet.isNull())
        readFlag(packet, "use", logging.packetUse);
}

void readGroups(const QDomElement &section, kes::GroupOption &group)
{
    group.groups.clear();
    forEachBelow(section, "GroupItems", [&](const QDomElement &items) {
        // An absent modelNumber reads as 0 and files its ranges under model 0. Only a number past
        // 32 bits skips the group.
        const std::optional<qint32> model = toNumber<qint32>(items, "modelNumber");
        if (!model)
            return;
        QVector<kes::IdRange> ranges;
        forEachBelow(items, "Item", [&](const QDomElement &e) {
            const std::optional<qint32> first = toNumber<qint32>(e, "startId");
            const std::optional<qint32> last = toNumber<qint32>(e, "endId");
            // A range is kept only when both ends fit in 32 bits; an absent end reads as 0.
            if (first && last)
                ranges.append({*first, *last});
        });
        group.groups.insert(*model, ranges); // a later one replaces
    });
}

// Sections are looked up anywhere below the root; a missing one leaves its members alone.
void readSections(const QDomElement &root, kes::Options &options)
{
    // Runs a section reader only when its element exists. A file without GroupOption, for example,
    // keeps the record's groups.
    auto section = [&](const char *tag, auto &&read) {
        const QDomElement e = firstBelow(root, tag);
        if (!e.isNull())
            read(e);
    };
    section("ScanOption", [&](const QDomElement &e) { readScan(e, options.scan); });
    section("ControlOption", [&](const QDomElement &e) { readControl(e, options.control); });
    section("GraphOption", [&](const QDomElement &e) { readGraph(e, options.graph); });
    section("PacketOption", [&](const QDomElement &e) { readPacket(e, options.packet); });
    // News fields are copied as they stand; an absent attribute becomes an empty string.
    section("NewsOption", [&](const QDomElement &e) {
        options.news.date = e.attribute("date");
        options.news.num = e.attribute("num");
    });
    section("ShortcutOption", [&](const QDomElement &e) { readShortcuts(e, options.shortcut); });
    section("LoggingOption", [&](const QDomElement &e) { readLogging(e, options.logging); });
    section("GroupOption", [&](const QDomElement &e) { readGroups(e, options.group); });
}

// Values that every start sets, whatever the file holds.
void setAlwaysSetValues(kes::Options &options)
{
    // This runs before the file is read. The control flags, graph interval, speed and print modes
    // and the language therefore act as defaults the file can still override. The other values
    // here are never read from the file.
    kes::ControlOption &c = options.control;
    c.dec = c.hex = c.real = c.torque = c.led = true;
    c.position = c.velocity = c.current = c.load = c.temperature = c.voltage = true;
    options.graph.interval = 20;
    options.graph.speedMode = false;
    options.graph.printMode = false;
    options.language = ConfigFile::systemLanguage();
    // The read interval comes from a default-constructed DevelopOption, so it follows that
    // struct's initialiser.
    options.develop.readInterval = kes::DevelopOption().readInterval;
    options.develop.writeInterval = 100;
    options.develop.networkDelay = 0;
    options.backup.includeId = false;
    options.backup.includeBaudrate = false;
    options.backup.includeProtocolType = false;
    options.backup.filePath = QString();
    options.backup.restoreAfterUpdate = false;
    options.dump.dumpTime = 1000;
    options.dump.stepTime = 10;
    options.dump.intervalTime = 40;
    options.graph.markerWidth = 0.0;
    options.graph.markerValue = 0.0;
    options.graph.markerColor = QColor("#868482");
}

void setFirstRunDefaults(kes::Options &options)
{
    // Only the first two protocols are scanned by default; Modbus starts off.
    options.scan.protocols = {kes::Protocol::Version1, kes::Protocol::Version2};
    options.scan.ports.clear();
    // The serial ports present at this start.
    options.scan.ports = kes::availableSerialPorts();
    options.scan.baudrates.clear();
    // Every rate in kes::baudRates is scanned, narrowed to 32 bits.
    for (const auto rate : kes::baudRates)
        options.scan.baudrates.append(qint32(rate));

    kes::GraphItem item;
    item.color = QColor("#ffff00");
    item.name = kes::itemPresentPosition;
    item.yAxis = 0;
    item.scale = 1.0;
    item.offset = 0;
    // A single graph item: the present position, drawn on axis 0 at scale 1 with no offset.
    options.graph.items = {item};

    options.packet.presets = ConfigFile::defaultPresets();
    options.shortcut.shortcuts = ConfigFile::defaultShortcuts();
}

// An unreadable file is moved aside before the next write can replace it, so the user's
// presets, groups and shortcuts can still be recovered by hand. An earlier kept file may
// hold them too, so it is never replaced: the new one takes the next free number.
QString keepAside(const QString &path)
{
    const QString bad = path + QStringLiteral(".bad");
    // For example, with config.xml.bad and config.xml.bad.2 present, the file goes to
    // config.xml.bad.3. Only the first free name is tried: if neither rename nor copy works there,
    // the result is empty. After 1000 taken names the result is empty too.
    for (int number = 1; number <= 1000; ++number) {
        const QString name = number == 1 ? bad : bad + QLatin1Char('.') + QString::number(number);
        if (QFileInfo::exists(name))
            continue;
        // Renaming moves the file out of the way, so the next write starts fresh. Copying leaves
        // it in place for write() to replace.
        if (QFile::rename(path, name))
            return name;
        // Copying reads the file, which only a regular file of a sane size can stand.
        const QFileInfo info(path);
        if (info.isFile() && info.size() <= ConfigFile::maxFileSize && QFile::copy(path, name))
            return name;
        return QString();
    }
    return QString();
}

// --- writing ------------------------------------------------------------------------------

QString flag(bool on)
{
    // Flags are written as 1 or 0; readFlag() accepts any non-zero number as on.
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

void writeScan(QXmlStreamWriter &w, const kes::ScanOption &scan)
{
    w.writeStartElement("ScanOption");
    w.writeStartElement("ProtocolList");
    // Every known protocol gets an entry marked true or false. The file always lists all three in
    // this fixed order, whatever order the record holds.
    for (const kes::Protocol version : protocolOrder) {
        w.writeStartElement("Protocol");
        w.writeAttribute("version", kes::protocolText(version));
        w.writeAttribute("value", scan.protocols.contains(version) ? QStringLiteral("true")
                                                                   : QStringLiteral("false"));
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeStartElement("PortList");
    for (const QString &port : scan.ports) {
        w.writeStartElement("Port");
        w.writeAttribute("value", port);
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeStartElement("BaudrateList");
    for (qint32 rate : scan.baudrates) {
        w.writeStartElement("Baudrate");
        w.writeAttribute("value", QString::number(rate));
        w.writeEndElement();
    }
    w.writeEndElement();
    // A single Id element, which readScan() reads back as the last one it finds.
    w.writeStartElement("Id");
    w.writeAttribute("start", QString::number(scan.idStart));
    w.writeAttribute("end", QString::number(scan.idEnd));
    w.writeEndElement();
    w.writeEndElement();
}

void writeControl(QXmlStreamWriter &w, const kes::ControlOption &control)
{
    w.writeStartElement("ControlOption");
    // Same table and order as readControl(), so each flag round-trips under its own tag.
    for (const FlagElement &f : controlFlags) {
        w.writeStartElement(f.tag);
        w.writeAttribute("value", flag(control.*f.flag));
        w.writeEndElement();
    }
    w.writeStartElement("Dial");
    w.writeAttribute("ccw", QString::number(control.ccw));
    w.writeAttribute("cw", QString::number(control.cw));
    w.writeEndElement();
    w.writeEndElement();
}

void writeGraph(QXmlStreamWriter &w, const kes::GraphOption &graph)
{
    w.writeStartElement("GraphOption");
    w.writeStartElement("ReadItems");
    w.writeAttribute("interval", QString::number(graph.interval));
    w.writeAttribute("withAging", flag(graph.withAging));
    w.writeAttribute("speedMode", flag(graph.speedMode));
    w.writeAttribute("printMode", flag(graph.printMode));
    for (const kes::GraphItem &item : graph.items) {
        w.writeStartElement("Item");
        // name() writes the colour as #rrggbb, without alpha.
        w.writeAttribute("color", item.color.name());
        w.writeAttribute("name", item.name);
        w.writeAttribute("yAxis", QString::number(item.yAxis));
        // Only two decimals are kept, so a scale of 1.234 is written as 1.23 and read back that
        // way.
        w.writeAttribute("scale", QString::asprintf("%.02f", item.scale));
        w.writeAttribute("offset", QString::number(item.offset));
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeEndElement();
}

void writePacket(QXmlStreamWriter &w, const kes::PacketOption &packet)
{
    w.writeStartElement("PacketOption");
    w.writeAttribute("autoHeader", flag(packet.autoHeader));
    w.writeAttribute("autoCrc", flag(packet.autoCrc));
    w.writeStartElement("PresetList");
    for (const kes::PacketPreset &preset : packet.presets) {
        w.writeStartElement("Preset");
        w.writeAttribute("title", preset.title);
        w.writeAttribute("value", preset.value);
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeEndElement();
}

void writeShortcuts(QXmlStreamWriter &w, const kes::ShortcutOption &shortcut)
{
    w.writeStartElement("ShortcutOption");
    w.writeStartElement("ShortcutList");
    for (const kes::ShortcutItem &item : shortcut.shortcuts) {
        w.writeStartElement("Shortcut");
        w.writeAttribute("command", item.command);
        w.writeAttribute("item", item.item);
        w.writeAttribute("value", QString::number(item.value));
        w.writeAttribute("key", item.key);
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeEndElement();
}

void writeLoggingAndGroups(QXmlStreamWriter &w, const kes::Options &options)
{
    w.writeStartElement("LoggingOption");
    w.writeStartElement("Graph");
    w.writeAttribute("use", flag(options.logging.graphUse));
    w.writeAttribute("interval", QString::number(options.logging.graphInterval));
    w.writeEndElement();
    w.writeStartElement("Packet");
    w.writeAttribute("use", flag(options.logging.packetUse));
    w.writeEndElement();
    w.writeEndElement();

    w.writeStartElement("GroupOption");
    // Each group key becomes one GroupItems element, with its ranges as Item children, mirroring
    // readGroups().
    for (auto it = options.group.groups.cbegin(); it != options.group.groups.cend(); ++it) {
        w.writeStartElement("GroupItems");
        w.writeAttribute("modelNumber", QString::number(it.key()));
        for (const kes::IdRange &range : it.value()) {
            w.writeStartElement("Item");
            w.writeAttribute("startId", QString::number(range.first));
            w.writeAttribute("endId", QString::number(range.last));
            w.writeEndElement();
        }
        w.writeEndElement();
    }
    w.writeEndElement();
}

void writeDocument(QXmlStreamWriter &w, const kes::Options &options)
{
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(4);
    w.writeStartDocument();
    w.writeStartElement("Config");
    // Root attributes must come before any child element, because a stream writer can add
    // attributes only to the element just started.
    w.writeAttribute("appVersion", options.appVersion);
    w.writeAttribute("appBuildDate", options.appBuildDate);
    w.writeAttribute("language", options.language);
    w.writeAttribute("recoveryPort", options.recoveryPort);
    writeScan(w, options.scan);
    writeControl(w, options.control);
    writeGraph(w, options.graph);
    writePacket(w, options.packet);
    w.writeStartElement("NewsOption");
    w.writeAttribute("date", options.news.date);
    w.writeAttribute("num", options.news.num);
    w.writeEndElement();
    writeShortcuts(w, options.shortcut);
    writeLoggingAndGroups(w, options);
    w.writeEndElement();
    w.writeEndDocument();
}

} // namespace

QString ConfigFile::defaultPath()
{
    return kes::appDataPath + QStringLiteral("/config.xml");
}

QString ConfigFile::systemLanguage()
{
    // QLocale::name() gives language_territory. Everything before the last underscore is kept, so
    // de_DE gives de, and a name with no underscore, such as C, is returned whole.
    const QString name = QLocale::system().name();
    const int cut = name.lastIndexOf(QLatin1Char('_'));
    return cut < 0 ? name : name.left(cut);
}

QVector<kes::ShortcutItem> ConfigFile::defaultShortcuts()
{
    QVector<kes::ShortcutItem> shortcuts;
    // Keys are numbered in the order of kes::toolNames: the first tool gets F1, the second F2.
    // value and item stay at their defaults.
    int key = 1;
    for (const QString &tool : kes::toolNames) {
        kes::ShortcutItem item;
        item.command = tool;
        item.key = QStringLiteral("F%1").arg(key++);
        shortcuts.append(item);
    }
    return shortcuts;
}

QVector<kes::PacketPreset> ConfigFile::defaultPresets()
{
    const QString s2 = QLatin1String(series2);
    const QString s1 = QLatin1String(series1);
    // Only the titles are assembled at run time; the byte strings are stored and shown as typed.
    return {
        {"Protocol2, Ping, ID1", "FF FF FD 00 01 03 00 01 19 4E"},
        {"Protocol2, Read(0~9), ID1", "FF FF FD 00 01 07 00 02 00 00 0A 00 22 E1"},
        {"Protocol2, Write(" + s2 + " series LED ON), ID1",
         "FF FF FD 00 01 06 00 03 41 00 01 CC E6"},
        {"Protocol2, SyncRead(0~9), ID1, ID2", "FF FF FD 00 FE 09 00 82 00 00 0A 00 01 02 40 C2"},
        {"Protocol2, SyncWrite(" + s2 + " series LED ON), ID1, ID2",
         "FF FF FD 00 FE 0B 00 83 41 00 01 00 01 01 02 01 C1 74"},
        {"Protocol1, Ping, ID1", "FF FF 01 02 01 FB"},
        {"Protocol1, Read(0~9), ID1", "FF FF 01 04 02 00 0A EE"},
        {"Protocol1, Write(" + s1 + " series LED ON), ID1", "FF FF 01 04 03 19 01 DD"},
        {"Protocol1, SyncWrite(" + s1 + " series LED ON), ID1, ID2",
         "FF FF FE 08 83 18 01 01 01 02 01 58"},
    };
}

ConfigFile::ReadResult ConfigFile::read(const QString &path, kes::Options &options, QString *keptAs)
{
    // Runs before the file decides anything, so every return path leaves these values set.
    setAlwaysSetValues(options);
    if (keptAs)
        keptAs->clear();

    // Only a regular file can be the options file. A folder, FIFO or device at the name (or
    // behind a link there) cannot be opened as one and is not ours to move: the options
    // start as on a first run and the name is left as it is. The bounded reader never opens
    // such a name, so a FIFO cannot hold the start.
    const QFileInfo info(path);
    // A regular file over the limit is not read at all. It is treated like a malformed one below,
    // so it is kept aside rather than taken for a first run.
    const bool tooLarge = info.isFile() && info.size() > maxFileSize;
    QByteArray bytes;
    if (!tooLarge && !kes::readBoundedFile(path, maxFileSize, &bytes)) {
        setFirstRunDefaults(options);
        return ReadResult::FirstRun;
    }
    QDomDocument document;
    // Three failures lead to the same Unreadable result: a file that is too large, one the bounded
    // XML reader rejects, or a root other than Config.
    if (tooLarge || !kes::readXmlDocument(bytes, {maxDepth, maxFileSize}, &document) ||
        document.documentElement().tagName() != QLatin1String("Config")) {
        // keepAside() may return an empty name. It is passed on to keptAs as it is, so the caller
        // can tell the file could not be kept.
        const QString kept = keepAside(path);
        if (keptAs)
            *keptAs = kept;
        return ReadResult::Unreadable;
    }
    const QDomElement root = document.documentElement();

    // These three are overwritten even when absent, becoming empty strings. Language, in contrast,
    // keeps the system language unless the file names one.
    options.appVersion = root.attribute("appVersion");
    options.appBuildDate = root.attribute("appBuildDate");
    options.recoveryPort = root.attribute("recoveryPort");
    if (root.hasAttribute("language"))
        options.language = root.attribute("language");
    options.develop.readInterval = kes::DevelopOption().readInterval;
    options.develop.writeInterval = 100;

    // Sections come last, so whatever they leave out keeps the values set above or by the caller.
    readSections(root, options);
    return ReadResult::Read;
}

bool ConfigFile::write(const QString &path, const kes::Options &options)
{
    // A fresh account may not even have its Documents folder yet.
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;

    // The document is put together in memory and written at once: the writer hands the file
    // each name, quote and indent on its own, a write to the system each on an unbuffered file.
    QByteArray document;
    QXmlStreamWriter writer(&document);
    writeDocument(writer, options);

    // Only the program's own file is replaced. The save file refuses a folder, but would put
    // its file in place of a FIFO or a device (behind a link, even one outside this folder).
    const QFileInfo existing(path);
    if (existing.exists() && !existing.isFile())
        return false;

    QSaveFile file(path);
    // Unbuffered, so a failing write (a full disk) is seen by the save file itself and the
    // commit refuses to replace the previous file.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text | QIODevice::Unbuffered))
        return false;
    // A short write cancels the save. The save file then discards its temporary file instead of
    // committing, and the previous file stays.
    if (file.write(document) != document.size()) {
        file.cancelWriting();
        return false;
    }
    // The target is replaced only here. A false return leaves the previous file in place.
    return file.commit();
}
