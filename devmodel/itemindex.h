#pragma once

#include <QList>
#include <QVector>

#include <algorithm>
#include <iterator>

namespace kes {

struct Item;

// Items of a model by one key, in key order, each key once: the map interface the views use,
// kept as one sorted array. A description is read once and then only looked up in, so one
// allocation per model does what a node per item did. Copies share the array until one of
// them changes, and a change (models built by hand) costs a move of the entries after it.
template <typename Key> class ItemIndex
{
public:
    struct Entry
    {
        Key key;
        Item *item;
    };

    class const_iterator
    {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = Item *;
        using difference_type = std::ptrdiff_t;
        using pointer = Item *const *;
        using reference = Item *const &;

        const_iterator() = default;
        explicit const_iterator(const Entry *at)
            : m_at(at)
        {
        }
        const Key &key() const { return m_at->key; }
        Item *value() const { return m_at->item; }
        Item *const &operator*() const { return m_at->item; }
        const_iterator &operator++()
        {
            ++m_at;
            return *this;
        }
        const_iterator operator++(int) { return const_iterator(m_at++); }
        const_iterator &operator--()
        {
            --m_at;
            return *this;
        }
        difference_type operator-(const const_iterator &other) const { return m_at - other.m_at; }
        bool operator==(const const_iterator &other) const { return m_at == other.m_at; }
        bool operator!=(const const_iterator &other) const { return m_at != other.m_at; }

    private:
        const Entry *m_at = nullptr;
    };

    // lookups
    Item *value(const Key &key, Item *defaultValue = nullptr) const
    {
        const Entry *at = find(key);
        return at ? at->item : defaultValue;
    }
    Item *operator[](const Key &key) const { return value(key); }
    bool contains(const Key &key) const { return find(key) != nullptr; }
    // the first entry whose key is not less than key
    const_iterator lowerBound(const Key &key) const
    {
        return const_iterator(std::lower_bound(m_entries.cbegin(), m_entries.cend(), key, less));
    }
    QList<Key> keys() const
    {
        QList<Key> list;
        list.reserve(m_entries.size());
        for (const Entry &entry : m_entries)
            list.append(entry.key);
        return list;
    }

    // the items, in key order
    const_iterator begin() const { return const_iterator(m_entries.cbegin()); }
    const_iterator end() const { return const_iterator(m_entries.cend()); }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }
    int size() const { return m_entries.size(); }
    int count() const { return size(); }
    bool isEmpty() const { return m_entries.isEmpty(); }

    // changes, one at a time: a key already present takes the new item
    void insert(const Key &key, Item *item)
    {
        const int at = int(std::lower_bound(m_entries.cbegin(), m_entries.cend(), key, less) -
                           m_entries.cbegin());
        if (at < m_entries.size() && !(key < m_entries.at(at).key))
            m_entries[at].item = item;
        else
            m_entries.insert(at, Entry{key, item});
    }
    // the number of entries removed, 0 or 1
    int remove(const Key &key)
    {
        const Entry *at = find(key);
        if (!at)
            return 0;
        m_entries.remove(int(at - m_entries.cbegin()));
        return 1;
    }
    void clear() { m_entries.clear(); }

    // Replaces the whole index by entries given in insertion order, in one sort: of equal
    // keys the last one given stays, as if each had been inserted in turn.
    void assign(QVector<Entry> entries)
    {
        std::stable_sort(entries.begin(), entries.end(),
                         [](const Entry &a, const Entry &b) { return a.key < b.key; });
        const auto sameKey = [](const Entry &a, const Entry &b) { return !(a.key < b.key); };
        // keep the last of each run of equal keys
        auto kept = entries.begin();
        for (auto it = entries.begin(); it != entries.end(); ++it) {
            const auto next = it + 1;
            if (next != entries.end() && sameKey(*it, *next))
                continue;
            if (kept != it)
                *kept = std::move(*it);
            ++kept;
        }
        entries.erase(kept, entries.end());
        entries.squeeze();
        m_entries = std::move(entries);
    }

private:
    static bool less(const Entry &entry, const Key &key) { return entry.key < key; }
    const Entry *find(const Key &key) const
    {
        const auto at = std::lower_bound(m_entries.cbegin(), m_entries.cend(), key, less);
        return at != m_entries.cend() && !(key < at->key) ? &*at : nullptr;
    }

    QVector<Entry> m_entries;
};

} // namespace kes
