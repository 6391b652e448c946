#include "devmodel/descriptionreader.h"

#include "devmodel/itemnames.h"
#include "devmodel/modelregistry.h"

#include <QSet>
#include <QVarLengthArray>
#include <QXmlStreamReader>

#include <algorithm>
#include <cstring>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace kes {

struct DescriptionTexts::Data
{
    struct Hash
    {
        size_t operator()(QStringView view) const { return qHash(view); }
    };
    // keyed by the characters of the kept copy, which never change
    std::unordered_map<QStringView, QString, Hash> texts;

    // Records of rarely set fields, told apart by their numbers and by which kept texts they
    // hold: the texts come from the pool above, where equal texts are one text. A record
    // holding a text from elsewhere is at worst kept twice.
    static void textsOf(const ItemExtra &e, const void *(&where)[6])
    {
        const QString *fields[] = {&e.label,         &e.unit,          &e.scale,
                                   &e.signCondition, &e.unitCondition, &e.minMaxCondition};
        for (int i = 0; i < 6; ++i)
            where[i] = fields[i]->constData();
    }
    struct ExtraHash
    {
        size_t operator()(const QSharedDataPointer<ItemExtra> &e) const
        {
            const void *where[6];
            textsOf(*e, where);
            size_t h = std::hash<quint64>()(quint64(e->sign) << 32 | quint32(e->direction)) ^
                       std::hash<qint32>()(e->minimumVersion);
            for (const void *t : where)
                h = h * 31 + std::hash<const void *>()(t);
            return h;
        }
    };
    struct ExtraEqual
    {
        bool operator()(const QSharedDataPointer<ItemExtra> &a,
                        const QSharedDataPointer<ItemExtra> &b) const
        {
            const void *x[6];
            const void *y[6];
            textsOf(*a, x);
            textsOf(*b, y);
            return std::equal(x, x + 6, y) && a->sign == b->sign && a->direction == b->direction &&
                   a->minimumVersion == b->minimumVersion;
        }
    };
    std::unordered_set<QSharedDataPointer<ItemExtra>, ExtraHash, ExtraEqual> extras;
};

DescriptionTexts::DescriptionTexts()
    : d(std::make_unique<Data>())
{
}

DescriptionTexts::~DescriptionTexts() = default;

QString DescriptionTexts::text(const QStringRef &ref)
{
    if (ref.isNull())
        return QString();
    return text(QStringView(ref.unicode(), ref.size()));
}

QString DescriptionTexts::text(QStringView view)
{
    const auto it = d->texts.find(view);
    if (it != d->texts.end())
        return it->second;
    const QString text = view.toString();
    d->texts.emplace(QStringView(text), text);
    return text;
}

void DescriptionTexts::shareExtra(Item &item)
{
    if (!item.m_extra)
        return;
    const auto kept = d->extras.insert(item.m_extra);
    item.m_extra = *kept.first;
}

namespace {

using TextPool = DescriptionTexts;

// A bound of a Continue range as the item estimate reads it, in place: digits with an optional
// sign and surrounding spaces; anything else reads as 0, as it does for the reader.
qint64 estimateNumber(const char *begin, const char *end)
{
    while (begin != end && *begin == ' ')
        ++begin;
    while (end != begin && end[-1] == ' ')
        --end;
    const bool negative = begin != end && *begin == '-';
    if (begin != end && (*begin == '-' || *begin == '+'))
        ++begin;
    if (begin == end || end - begin > 10)
        return 0;
    qint64 n = 0;
    for (const char *c = begin; c != end; ++c) {
        if (*c < '0' || *c > '9')
            return 0;
        n = n * 10 + (*c - '0');
    }
    return negative ? -n : n;
}

// How many items a description makes, guessed from its bytes before they are parsed: its Item
// tags, each Continue range counted whole. Only room is reserved by it, so a wrong guess costs
// a regrowth or some room given back at the end, and a hostile guess is capped.
//
// One pass over the text: the tags are found by their '<', which the C library finds many
// bytes at a time, and a range is looked for only inside an Item tag.
qint64 itemEstimate(const QByteArray &text)
{
    constexpr qint64 cap = 4096;
    constexpr std::string_view itemTag("Item");
    constexpr std::string_view rangeKey("Continue=\"");
    const char *at = text.constData();
    const char *const end = at + text.size();
    qint64 items = 0;
    while (items < cap) {
        at = static_cast<const char *>(std::memchr(at, '<', size_t(end - at)));
        if (!at)
            break;
        ++at;
        if (std::string_view(at, size_t(end - at)).substr(0, itemTag.size()) != itemTag)
            continue;
        ++items;
        const void *const close = std::memchr(at, '>', size_t(end - at));
        const char *const tagEnd = close ? static_cast<const char *>(close) : end;
        const std::string_view tag(at, size_t(tagEnd - at));
        const size_t key = tag.find(rangeKey);
        if (key != std::string_view::npos) {
            const char *const range = at + key + rangeKey.size();
            const void *const quote = std::memchr(range, '"', size_t(end - range));
            if (!quote)
                break;
            const char *const rangeEnd = static_cast<const char *>(quote);
            const char *tilde = std::find(range, rangeEnd, '~');
            const qint64 from = estimateNumber(range, tilde == rangeEnd ? rangeEnd : tilde);
            const qint64 to = estimateNumber(tilde == rangeEnd ? range : tilde + 1, rangeEnd);
            items += std::max<qint64>(to - from, 0);
        }
        at = tagEnd;
    }
    return std::min(items, cap);
}

// Numbers are decimal text; anything else, an absent attribute included, reads as 0.
//
// Nearly every number of an item is a few plain digits, read here directly; anything else (a
// sign, spaces, more digits, junk) goes through Qt's conversion, which reads it as before.
bool plainDigits(const QStringRef &text, quint32 *value)
{
    const int size = text.size();
    if (size == 0 || size > 9) // nine digits fit every type below but quint16
        return false;
    const QChar *digits = text.unicode();
    quint32 v = 0;
    for (int i = 0; i < size; ++i) {
        const ushort c = digits[i].unicode();
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + (c - '0');
    }
    *value = v;
    return true;
}

qint32 toInt(const QStringRef &text)
{
    quint32 v = 0;
    return plainDigits(text, &v) ? qint32(v) : text.toInt();
}

quint32 toUInt(const QStringRef &text)
{
    quint32 v = 0;
    return plainDigits(text, &v) ? v : text.toUInt();
}

quint16 toUShort(const QStringRef &text)
{
    quint32 v = 0;
    return plainDigits(text, &v) && v <= 0xFFFF ? quint16(v) : text.toUShort();
}

quint8 toU8(const QStringRef &text)
{
    const uint v = toUInt(text);
    return v <= 255 ? quint8(v) : quint8(0);
}

QStringRef value(const QXmlStreamAttributes &attributes, const char *name)
{
    return attributes.value(QLatin1String(name));
}

// An attribute's text as kept in the pool: the other sections' names and terms repeat from
// model to model too.
QString pooled(const QXmlStreamAttributes &attributes, const char *name, TextPool &pool)
{
    return pool.text(value(attributes, name));
}

// Every attribute an Item element carries; Continue apart, as it is not a field.
struct ItemElement
{
    Item item;
    QString range;
};

// Items make up nearly all of a description, so their attributes are told apart by their
// first letter rather than by trying every name in turn.
void setItemAttribute(ItemElement &element, const QStringRef &name, const QStringRef &text,
                      TextPool &pool)
{
    Item &item = element.item;
    // compared in place, length first: one of the few names that share a first letter
    const auto is = [&name](const auto &known) {
        const int size = int(sizeof(known)) - 1;
        if (name.size() != size)
            return false;
        const QChar *c = name.unicode();
        for (int i = 0; i < size; ++i) {
            if (c[i].unicode() != ushort(uchar(known[i])))
                return false;
        }
        return true;
    };
    switch (name.isEmpty() ? 0 : name.at(0).unicode()) {
    case 'A':
        if (is("Address"))
            item.address = toUShort(text);
        break;
    case 'C':
        if (is("Continue"))
            element.range = pool.text(text);
        break;
    case 'D':
        if (is("Direction"))
            item.setDirection(toInt(text));
        break;
    case 'H':
        if (is("Hidden"))
            item.hidden = toInt(text) != 0;
        break;
    case 'I':
        if (is("Init"))
            item.init = toInt(text);
        break;
    case 'L':
        if (is("Length"))
            item.length = toUShort(text);
        else if (is("Label"))
            item.setLabel(pool.text(text));
        break;
    case 'M':
        if (is("Min"))
            item.min = pool.text(text);
        else if (is("Max"))
            item.max = pool.text(text);
        else if (is("Memory"))
            item.memory = toU8(text);
        else if (is("Multi"))
            item.multi = toU8(text);
        else if (is("MinimumVersion"))
            item.setMinimumVersion(toInt(text));
        else if (is("MinMaxCondition"))
            item.setMinMaxCondition(pool.text(text));
        break;
    case 'N':
        if (is("Name"))
            item.name = pool.text(text);
        break;
    case 'R':
        if (is("RW"))
            item.rw = toU8(text);
        break;
    case 'S':
        if (is("Sign"))
            item.setSign(toUInt(text));
        else if (is("Scale"))
            item.setScale(pool.text(text));
        else if (is("SignCondition"))
            item.setSignCondition(pool.text(text));
        break;
    case 'U':
        if (is("UI"))
            item.ui = toU8(text);
        else if (is("Unit"))
            item.setUnit(pool.text(text));
        else if (is("UnitCondition"))
            item.setUnitCondition(pool.text(text));
        break;
    default:
        break;
    }
}

// An item of a Continue range takes only the table-layout attributes of its element.
Item layoutOnly(const Item &from)
{
    Item item;
    item.address = from.address;
    item.memory = from.memory;
    item.length = from.length;
    item.name = from.name;
    item.rw = from.rw;
    item.min = from.min;
    item.max = from.max;
    item.init = from.init;
    item.multi = from.multi;
    item.ui = from.ui;
    item.setLabel(from.label());
    return item;
}

// n as decimal text in buffer, so that naming a range item allocates nothing for it
QLatin1String decimal(qint64 n, char (&buffer)[24])
{
    char *const end = buffer + sizeof buffer;
    char *at = end;
    quint64 rest = n < 0 ? 0 - quint64(n) : quint64(n);
    do {
        *--at = char('0' + rest % 10);
        rest /= 10;
    } while (rest != 0);
    if (n < 0)
        *--at = '-';
    return QLatin1String(at, int(end - at));
}

// The names of the items of a Continue range: the prefix and a space unless it is empty, then
// the element's name with every "{0}" replaced by the item's number. The name is split on the
// marks once per range; each name is composed in a scratch text that keeps its room, and kept
// once in the pool, as ranges make many names and models repeat them.
class RangeNames
{
public:
    RangeNames(const QString &prefix, const QString &name)
        : m_prefix(prefix)
        , m_name(name)
    {
        const QLatin1String mark("{0}");
        int from = 0;
        for (int at = m_name.indexOf(mark); at >= 0; at = m_name.indexOf(mark, from)) {
            m_pieces.append(QStringView(m_name.constData() + from, at - from));
            from = at + mark.size();
        }
        m_pieces.append(QStringView(m_name.constData() + from, m_name.size() - from));
    }

    QString name(qint64 n, QString &scratch, TextPool &pool) const
    {
        if (m_prefix.isEmpty() && m_pieces.size() == 1)
            return m_name;
        char digits[24];
        const QLatin1String number = decimal(n, digits);
        scratch.resize(0);
        if (!m_prefix.isEmpty())
            scratch.append(m_prefix).append(QLatin1Char(' '));
        scratch.append(m_pieces.first());
        for (int i = 1; i < m_pieces.size(); ++i)
            scratch.append(number).append(m_pieces.at(i));
        return pool.text(QStringView(scratch));
    }

private:
    const QString m_prefix;
    const QString m_name;
    QVarLengthArray<QStringView, 4> m_pieces; // of m_name, between the marks
};

// The name of an item under a category that shows its name: the category's, a space, the
// item's own; kept once in the pool like the rest.
QString prefixedName(const QString &prefix, const QString &name, QString &scratch, TextPool &pool)
{
    scratch.resize(0);
    scratch.append(prefix).append(QLatin1Char(' ')).append(name);
    return pool.text(QStringView(scratch));
}

// The records of the other sections, each from the attributes of one element. The reader
// shares its attribute list with the caller's copy until it moves on, so no copy may outlive
// the element: the reader would then copy every attribute once more.

// false when the model number is not numeric
bool readRootAttributes(ModelInfo &model, const QXmlStreamAttributes &a, TextPool &pool)
{
    const QStringRef number = value(a, "ModelNumber");
    // Text that is a number outside 0..65535 (the unknown model's "-1") reads as 0; text that
    // is no number at all would silently take the unknown model's place.
    bool numeric = false;
    number.toLongLong(&numeric);
    if (!numeric)
        return false;
    model.modelNumber = number.toUShort();
    model.name = pooled(a, "Name", pool);
    model.bootLoaderName = pooled(a, "BootLoaderName", pool);
    model.angleRange = value(a, "AngleRange").toDouble();
    model.type = pooled(a, "Type", pool);
    model.calibrationKind = value(a, "PacketSelfCalibration").toInt();
    model.minMaxType = value(a, "MinMaxType").toInt();
    model.positionMin = value(a, "PositionMin").toInt();
    model.positionMax = value(a, "PositionMax").toInt();
    model.resolution = value(a, "Resolution").toInt();
    model.multiturnClear = value(a, "MultiturnClear").toInt();
    return true;
}

ItemElement itemElementOf(const QXmlStreamAttributes &attributes, TextPool &pool)
{
    ItemElement element;
    for (const QXmlStreamAttribute &a : attributes)
        setItemAttribute(element, a.qualifiedName(), a.value(), pool);
    return element;
}

Category categoryOf(const QXmlStreamAttributes &a, TextPool &pool)
{
    Category category;
    category.name = pooled(a, "Name", pool);
    category.hidePrefix = value(a, "HidePrefix").toInt() != 0;
    return category;
}

ModelMode modeOf(const QXmlStreamAttributes &a, TextPool &pool)
{
    return {pooled(a, "Name", pool), pooled(a, "Set", pool), pooled(a, "Condition", pool)};
}

ErrorCode errorCodeOf(const QXmlStreamAttributes &a, TextPool &pool)
{
    return {pooled(a, "Code", pool), pooled(a, "Name", pool)};
}

void readMultiturn(ModelInfo &model, const QXmlStreamAttributes &a)
{
    model.multiturnMin = value(a, "Min").toInt();
    model.multiturnMax = value(a, "Max").toInt();
}

void readDiagnosisElement(Diagnosis &d, const QStringRef &tag, const QXmlStreamAttributes &a)
{
    if (tag == QLatin1String("Dump")) {
        d.dumpAddress = value(a, "Address").toUShort();
        d.dumpLength = value(a, "Length").toUShort();
    } else if (tag == QLatin1String("Log")) {
        d.logAddress = value(a, "Address").toUShort();
        d.logLength = value(a, "Length").toUShort();
    } else if (tag == QLatin1String("Position")) {
        d.positionThreshold = value(a, "Threshold").toUShort();
    } else if (tag == QLatin1String("Velocity")) {
        d.velocityRpm = value(a, "RPM").toDouble();
        d.velocityVoltage = value(a, "Voltage").toDouble();
    } else if (tag == QLatin1String("Temperature")) {
        d.temperatureMin = value(a, "Min").toInt();
        d.temperatureMax = value(a, "Max").toInt();
    } else if (tag == QLatin1String("Voltage")) {
        d.voltageMin = value(a, "Min").toInt();
        d.voltageMax = value(a, "Max").toInt();
        d.voltageRecommended = value(a, "Recommand").toInt();
    }
}

Release releaseOf(const QXmlStreamAttributes &a, TextPool &pool)
{
    Release r;
    r.version = value(a, "Version").toInt();
    r.date = pooled(a, "Date", pool);
    r.fileName = pooled(a, "FileName", pool);
    r.note = pooled(a, "Note", pool);
    r.enable = value(a, "Enable").toInt() != 0;
    r.encrypt = value(a, "Encrypt").toInt() != 0;
    return r;
}

class Reader
{
public:
    Reader(const QByteArray &text, bool external, TextPool &pool);
    DescriptionRead read();

private:
    // walking the elements
    bool nextChild();
    void skipRest();
    void refuse(const QString &why);

    // sections
    void readRoot();
    void readControlItems();
    void readCategory();
    ItemElement readItemElement();
    void readModes();
    void readErrorCodes();
    void readDiagnosis();
    void readReleases();

    // items
    bool makeRoom(qint64 items, qint64 labelEntriesEach);
    int store(Item &&item);
    void addVisibleName(const Item &item);
    void placeItems();
    void indexItems();

    QXmlStreamReader m_xml;
    int m_depth = 0;
    bool m_refused = false;
    DescriptionRead m_read;
    // Items by creation index while the file is read; they move into one block at the end,
    // and only then do the lists below become pointers.
    std::vector<Item> m_items;
    QVector<int> m_topItems;
    QVector<QVector<int>> m_categoryItems; // one list per category of the model
    qint64 m_labelEntries = 0;
    QSet<QString> m_visible;
    TextPool &m_pool;
    QString m_scratch; // for composing item names
};

Reader::Reader(const QByteArray &text, bool external, TextPool &pool)
    : m_xml(text)
    , m_pool(pool)
{
    // tag names are matched as written, prefix and all
    m_xml.setNamespaceProcessing(false);
    m_read.model.external = external;
    m_items.reserve(size_t(itemEstimate(text)));
}

// Moves to the next child element of the current one; false when the current element ends or
// reading stops.
bool Reader::nextChild()
{
    while (!m_xml.atEnd()) {
        switch (m_xml.readNext()) {
        case QXmlStreamReader::StartElement:
            if (++m_depth > maxDescriptionDepth) {
                refuse(QStringLiteral("elements nested deeper than %1 levels")
                           .arg(maxDescriptionDepth));
                return false;
            }
            return true;
        case QXmlStreamReader::EndElement:
            --m_depth;
            return false;
        default:
            break;
        }
    }
    return false;
}

// Skips what is left of the current element, however deep (up to the nesting limit).
void Reader::skipRest()
{
    for (int open = 0; open >= 0 && !m_xml.atEnd();)
        open += nextChild() ? 1 : -1;
}

void Reader::refuse(const QString &why)
{
    if (m_refused)
        return;
    m_refused = true;
    m_read.refusal = why;
    m_xml.raiseError(why);
}

DescriptionRead Reader::read()
{
    if (!nextChild() || m_xml.qualifiedName() != QLatin1String("Device"))
        return DescriptionRead();
    readRoot();
    // the rest must be well-formed too
    while (!m_xml.atEnd())
        m_xml.readNext();
    if (!m_refused && !m_xml.hasError() && m_read.result == DescriptionResult::Loaded) {
        placeItems();
        indexItems();
        return std::move(m_read);
    }
    // nothing of it may be used: drop what was read so far
    DescriptionRead failed;
    failed.result = m_refused ? DescriptionResult::Refused : DescriptionResult::NotADescription;
    failed.refusal = m_read.refusal;
    return failed;
}

void Reader::readRoot()
{
    if (!readRootAttributes(m_read.model, m_xml.attributes(), m_pool)) {
        refuse(QStringLiteral("no numeric model number"));
        return;
    }
    // Each section is read from the first element of its name, wherever it stands.
    bool controlItems = false, modes = false, errorCodes = false, multiturn = false,
         diagnosis = false, releases = false;
    const auto first = [this](const char *tag, bool &seen) {
        if (seen || m_xml.qualifiedName() != QLatin1String(tag))
            return false;
        seen = true;
        return true;
    };
    while (nextChild()) {
        if (first("ControlItems", controlItems)) {
            readControlItems();
        } else if (first("Modes", modes)) {
            readModes();
        } else if (first("ErrorCodes", errorCodes)) {
            readErrorCodes();
        } else if (first("Multiturn", multiturn)) {
            readMultiturn(m_read.model, m_xml.attributes());
            skipRest();
        } else if (first("Diagnosis", diagnosis)) {
            readDiagnosis();
        } else if (first("ReleaseNotes", releases)) {
            readReleases();
        } else {
            skipRest();
        }
    }
    if (!m_xml.hasError())
        m_read.result = DescriptionResult::Loaded;
}

ItemElement Reader::readItemElement()
{
    ItemElement element = itemElementOf(m_xml.attributes(), m_pool);
    m_pool.shareExtra(element.item);
    skipRest();
    return element;
}

// Counts items and label entries before they are made, so that a description past the limits
// never gets to build them.
bool Reader::makeRoom(qint64 items, qint64 labelEntriesEach)
{
    if (qint64(m_items.size()) + items > maxDescriptionItems) {
        refuse(QStringLiteral("more than %1 items").arg(maxDescriptionItems));
        return false;
    }
    m_labelEntries += items * labelEntriesEach;
    if (m_labelEntries > maxDescriptionLabelEntries) {
        refuse(QStringLiteral("more than %1 label entries").arg(maxDescriptionLabelEntries));
        return false;
    }
    return true;
}

int Reader::store(Item &&item)
{
    m_items.push_back(std::move(item));
    return int(m_items.size()) - 1;
}

void Reader::addVisibleName(const Item &item)
{
    if (item.hidden || m_visible.contains(item.name))
        return;
    m_visible.insert(item.name);
    m_read.visibleNames.append(item.name);
}

void Reader::readControlItems()
{
    while (nextChild()) {
        if (m_xml.qualifiedName() == QLatin1String("Item")) {
            ItemElement element = readItemElement();
            if (!makeRoom(1, labelEntryCount(element.item)))
                return;
            addVisibleName(element.item);
            m_topItems.append(store(std::move(element.item)));
        } else if (m_xml.qualifiedName() == QLatin1String("Category")) {
            readCategory();
        } else {
            skipRest();
        }
    }
}

void Reader::readCategory()
{
    Category category = categoryOf(m_xml.attributes(), m_pool);
    QVector<int> items;
    // expanded items take the name as written, before any range is appended to it
    const QString prefix = category.hidePrefix ? QString() : category.name;
    while (nextChild()) {
        if (m_xml.qualifiedName() != QLatin1String("Item")) {
            skipRest();
            continue;
        }
        ItemElement element = readItemElement();
        if (element.range.isEmpty()) {
            if (!makeRoom(1, labelEntryCount(element.item)))
                return;
            Item &item = element.item;
            if (!category.hidePrefix)
                item.name = prefixedName(category.name, item.name, m_scratch, m_pool);
            addVisibleName(item);
            items.append(store(std::move(item)));
            continue;
        }
        // Items a .. b of a Continue range, each Length bytes after the one before; b < a
        // only renames the category.
        // composed aside and kept in the pool: appended to in place, the name would be a
        // copy of its own in every model
        m_scratch.resize(0);
        m_scratch.append(category.name).append(QLatin1Char(' ')).append(element.range);
        category.name = m_pool.text(QStringView(m_scratch));
        const int tilde = element.range.indexOf(QLatin1Char('~'));
        const qint64 from = element.range.leftRef(tilde).toInt();
        const qint64 count = qint64(element.range.midRef(tilde + 1).toInt()) - from;
        if (count < 0)
            continue;
        Item layout = layoutOnly(element.item);
        m_pool.shareExtra(layout);
        if (!makeRoom(count + 1, labelEntryCount(layout)))
            return;
        items.reserve(items.size() + int(count) + 1);
        const RangeNames names(prefix, layout.name);
        for (qint64 j = 0; j <= count; ++j) {
            Item item = layout;
            item.address = quint16(layout.address + quint32(layout.length) * quint32(j));
            item.name = names.name(from + j, m_scratch, m_pool);
            items.append(store(std::move(item)));
        }
    }
    m_read.model.categories.append(category);
    m_categoryItems.append(items);
}

void Reader::readModes()
{
    while (nextChild()) {
        if (m_xml.qualifiedName() == QLatin1String("Mode"))
            m_read.model.modes.append(modeOf(m_xml.attributes(), m_pool));
        skipRest();
    }
}

void Reader::readErrorCodes()
{
    while (nextChild()) {
        if (m_xml.qualifiedName() == QLatin1String("ErrorCode"))
            m_read.model.errorCodes.append(errorCodeOf(m_xml.attributes(), m_pool));
        skipRest();
    }
}

void Reader::readDiagnosis()
{
    while (nextChild()) {
        readDiagnosisElement(m_read.model.diagnosis, m_xml.qualifiedName(), m_xml.attributes());
        skipRest();
    }
}

void Reader::readReleases()
{
    ModelInfo &model = m_read.model;
    while (nextChild()) {
        if (m_xml.qualifiedName() != QLatin1String("Release")) {
            skipRest();
            continue;
        }
        const Release r = releaseOf(m_xml.attributes(), m_pool);
        skipRest();
        model.releases.append(r);
        if (!r.enable)
            continue;
        // the last enabled release in file order is the latest, whatever its number
        model.latestFirmware = quint8(r.version);
        model.firmwarePath =
            QStringLiteral(":fw/fw/%1.%2")
                .arg(r.fileName, r.encrypt ? QStringLiteral("ecp") : QStringLiteral("bin"));
    }
}

// The items move into one block of their exact size, and the lists get their pointers. A
// description is kept for the whole run, so no list keeps room for more.
void Reader::placeItems()
{
    ModelInfo &model = m_read.model;
    m_items.shrink_to_fit();
    model.itemStore.adopt(std::move(m_items));
    const ItemStore &store = model.itemStore;
    const auto pointers = [&store](const QVector<int> &indexes) {
        QVector<Item *> list;
        list.reserve(indexes.size());
        for (int index : indexes)
            list.append(store.at(index));
        return list;
    };
    model.items = pointers(m_topItems);
    for (int c = 0; c < model.categories.size(); ++c)
        model.categories[c].items = pointers(m_categoryItems.at(c));
    model.categories.squeeze();
    model.modes.squeeze();
    model.errorCodes.squeeze();
    model.releases.squeeze();
}

// Indexes, the gear-ratio resolution and the table size, in creation order.
void Reader::indexItems()
{
    ModelInfo &model = m_read.model;
    quint16 highest = 0;
    quint16 highestLength = 0;
    QVector<ItemIndex<int>::Entry> byAddress;
    QVector<ItemIndex<QString>::Entry> byName;
    byAddress.reserve(model.itemStore.size());
    byName.reserve(model.itemStore.size());
    for (Item *item : model.itemStore) {
        byAddress.append({item->address, item});
        byName.append({item->name, item});
        // wraps like the 32-bit field it is stored in rather than overflowing
        if (item->name == itemGearRatioNumerator)
            model.resolution = qint32(quint32(model.resolution) * quint32(item->init));
        if (item->address > highest) {
            highest = item->address;
            highestLength = item->length;
        }
    }
    model.tableSize = quint16(highest + highestLength);
    model.itemsByAddress.assign(std::move(byAddress));
    model.itemsByName.assign(std::move(byName));
}

} // namespace

DescriptionRead readDescription(const QByteArray &text, bool external)
{
    DescriptionTexts texts;
    return readDescription(text, external, texts);
}

DescriptionRead readDescription(const QByteArray &text, bool external, DescriptionTexts &texts)
{
    return Reader(text, external, texts).read();
}

} // namespace kes
