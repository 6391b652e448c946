#pragma once

#include "devmodel/itemindex.h"

#include <QMap>
#include <QSharedData>
#include <QSharedDataPointer>
#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QVector>

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <vector>

// The in-memory form of a device description file: one ModelInfo per model with its control
// table items. Everything here is read-only after loading except Item::value, which the
// refresh path and the writers keep current, and the label lists, made on first use. Like the
// values, they belong to the user-interface thread.
namespace kes {

// The texts and numbers most items leave unset: in the shipped descriptions about one item in
// three has a label, a unit or a scale, and fewer have a sign threshold or a condition. They
// live in a record of their own, so an item without them keeps only a null pointer, and copies
// of an item (the items of a Continue range) and items alike in them read from one folder share
// it. Read-only after loading; a setter gives its item a copy of its own.
struct ItemExtra : public QSharedData
{
    QString label;
    QString unit;
    QString scale;
    QString signCondition;
    QString unitCondition;
    QString minMaxCondition;
    quint32 sign = 0;
    qint32 direction = 0;
    qint32 minimumVersion = 0;
};

// One control-table item as its description gives it. A description keeps one record per item
// for the whole run, so the record holds only what every item has; the rest is in its
// ItemExtra, read and set through the accessors below.
struct Item
{
    QString name;
    QString min; // a number, "addrN", "-addrN" or ":"-separated alternatives
    QString max;

    // The value names by position (entry p names the value min + p), made from label, min,
    // max, unit and scale when first asked for, as most items of most models are never shown.
    // Read them through kes::itemLabels only.
    mutable QStringList labelCache;

    qint32 init = 0;
    qint32 value = 0; // the device's last refreshed value
    quint16 address = 0;
    quint16 length = 0;
    quint8 memory = 0; // 1 EEPROM, 2 RAM, 3 a third area
    quint8 rw = 0;     // 1 read-only, 3 read/write
    quint8 multi = 0;
    quint8 ui = 0; // editor kind
    quint8 system = 0;
    bool hidden = false;
    mutable bool labelsMade = false;

    // the rarely set texts and numbers; unset ones read as empty or 0
    const QString &label() const { return m_extra ? m_extra->label : noText(); }
    const QString &unit() const { return m_extra ? m_extra->unit : noText(); }
    const QString &scale() const { return m_extra ? m_extra->scale : noText(); }
    const QString &signCondition() const { return m_extra ? m_extra->signCondition : noText(); }
    const QString &unitCondition() const { return m_extra ? m_extra->unitCondition : noText(); }
    const QString &minMaxCondition() const { return m_extra ? m_extra->minMaxCondition : noText(); }
    quint32 sign() const { return m_extra ? m_extra->sign : 0; }
    qint32 direction() const { return m_extra ? m_extra->direction : 0; }
    qint32 minimumVersion() const { return m_extra ? m_extra->minimumVersion : 0; }

    void setLabel(const QString &text) { setText(&ItemExtra::label, text); }
    void setUnit(const QString &text) { setText(&ItemExtra::unit, text); }
    void setScale(const QString &text) { setText(&ItemExtra::scale, text); }
    void setSignCondition(const QString &text) { setText(&ItemExtra::signCondition, text); }
    void setUnitCondition(const QString &text) { setText(&ItemExtra::unitCondition, text); }
    void setMinMaxCondition(const QString &text) { setText(&ItemExtra::minMaxCondition, text); }
    void setSign(quint32 sign) { setNumber(&ItemExtra::sign, sign); }
    void setDirection(qint32 direction) { setNumber(&ItemExtra::direction, direction); }
    void setMinimumVersion(qint32 version) { setNumber(&ItemExtra::minimumVersion, version); }

    // The alternatives of the ":"-separated texts, in order, made when asked for: they are
    // read only where the item's unit or min/max condition chooses among them. An empty text
    // has none.
    QStringList units() const { return alternatives(unit()); }
    QStringList scales() const { return alternatives(scale()); }
    QStringList unitConditions() const { return alternatives(unitCondition()); }
    QStringList mins() const { return alternatives(min); }
    QStringList maxs() const { return alternatives(max); }
    QStringList minMaxConditions() const { return alternatives(minMaxCondition()); }

private:
    // the pool of a folder's descriptions hands equal records out once
    friend class DescriptionTexts;

    static const QString &noText();
    static QStringList alternatives(const QString &text);
    // an unset field is left unset, so an item gets its extra record only when it needs one
    void setText(QString ItemExtra::*field, const QString &text)
    {
        if (m_extra || !text.isEmpty())
            extra().*field = text;
    }
    template <typename T> void setNumber(T ItemExtra::*field, T number)
    {
        if (m_extra || number != 0)
            extra().*field = number;
    }
    ItemExtra &extra();

    QSharedDataPointer<ItemExtra> m_extra;
};

// Owns the items of a model. Items never move once made, so an Item pointer taken from a model
// stays valid as long as one copy of it lives; copies share the store. A description's items
// are made in one block; a model built by hand adds them one at a time.
//
// Copies share one store, so an item added through any copy is iterated by every copy, while
// only the maps of the copy it was added to know it: add items while the model has no copies
// (a model built by hand, before it is copied anywhere). Descriptions are read whole and never
// added to afterwards.
class ItemStore
{
public:
    // Every item, in creation order: the block first, then the items added one at a time.
    class const_iterator
    {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Item *;
        using difference_type = std::ptrdiff_t;
        using pointer = Item *const *;
        using reference = Item *;

        const_iterator() = default;
        const_iterator(const ItemStore *store, int at)
            : m_store(store)
            , m_at(at)
        {
        }
        Item *operator*() const { return m_store->at(m_at); }
        const_iterator &operator++()
        {
            ++m_at;
            return *this;
        }
        const_iterator operator++(int) { return const_iterator(m_store, m_at++); }
        bool operator==(const const_iterator &other) const { return m_at == other.m_at; }
        bool operator!=(const const_iterator &other) const { return m_at != other.m_at; }

    private:
        const ItemStore *m_store = nullptr;
        int m_at = 0;
    };

    // Adds a copy of item and returns it (models built by hand).
    Item *add(const Item &item = Item());
    // Takes the items of a description, in creation order, as one block; only a store that
    // holds no items yet takes one.
    void adopt(std::vector<Item> &&block);

    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, size()); }
    int size() const { return d ? int(d->block.size() + d->added.size()) : 0; }
    bool isEmpty() const { return size() == 0; }
    // item i in creation order, 0 <= i < size()
    Item *at(int i) const
    {
        const int inBlock = int(d->block.size());
        return i < inBlock ? &d->block[size_t(i)] : d->added[size_t(i - inBlock)].get();
    }

private:
    struct Data
    {
        std::vector<Item> block;
        std::vector<std::unique_ptr<Item>> added;
    };
    Data &data();
    QSharedPointer<Data> d;
};

struct Category
{
    QString name;
    QVector<Item *> items;
    bool hidePrefix = false;
};

struct ModelMode
{
    QString name;
    QString set;       // "addrN=V" terms separated by ","
    QString condition; // "addrN==V" terms separated by ","
};

struct ErrorCode
{
    QString code; // two or four hexadecimal digits, as written
    QString name;
};

struct Release
{
    qint32 version = 0;
    QString date;
    QString fileName;
    QString note;
    bool enable = false;
    bool encrypt = false;
};

// Self-diagnosis limits of a model.
struct Diagnosis
{
    quint16 dumpAddress = 0;
    quint16 dumpLength = 0;
    quint16 logAddress = 0;
    quint16 logLength = 0;
    qint32 positionThreshold = 0;
    double velocityRpm = 0.0;
    double velocityVoltage = 0.0;
    qint32 temperatureMin = -5;
    qint32 temperatureMax = 80;
    qint32 voltageMin = 100;
    qint32 voltageMax = 200;
    qint32 voltageRecommended = 120;
};

// One model description. Copies share the items: an Item pointer taken from any copy stays
// valid as long as one copy of the record lives.
struct ModelInfo
{
    QString name;
    QString bootLoaderName;
    quint16 modelNumber = 0;
    double angleRange = 0.0;
    QString type; // "Kestrix1", "Kestrix2", "Controller2", "Vantrel" or "Unknown"
    // 1 calibrates through the live connection, anything else through a port
    qint32 calibrationKind = 0;
    qint32 minMaxType = 0;
    qint32 positionMin = 0;
    qint32 positionMax = 0;
    qint32 resolution = 0;
    qint32 multiturnClear = 0;
    QVector<Item *> items; // only the items directly under ControlItems, in file order
    QVector<Category> categories;
    QVector<ModelMode> modes;
    QVector<Release> releases;
    QVector<ErrorCode> errorCodes;
    qint32 multiturnMin = 0;
    qint32 multiturnMax = 0;
    Diagnosis diagnosis;
    quint8 latestFirmware = 0;
    QString firmwarePath;
    quint16 tableSize = 0;         // bytes a refresh reads from address 0
    ItemIndex<int> itemsByAddress; // every item of the model
    ItemIndex<QString> itemsByName;
    qint32 index = -1;
    bool external = false;

    // owns every item above; shared between copies
    ItemStore itemStore;
};

// Model number to description. Views keep pointers to the records and their items, so the
// registry is filled once and then only read; do not copy it and then write to the copy
// while others hold pointers into it.
using ModelRegistry = QMap<quint16, ModelInfo>;

} // namespace kes
