/*
 * Checks that kes::ItemIndex answers exactly like a QMap<Key, kes::Item *>. Each case feeds the
 * same "+k" and "-k" changes to both containers through apply. compare then checks size,
 * emptiness, key order and iteration order. The int-keyed test also probes contains, value,
 * operator[] and lowerBound. The items live in a deque owned by the test, and both containers hold
 * pointers into it, so the deque must outlive every lookup.
 */
#include "devmodel/itemindex.h"
#include "devmodel/modelinfo.h"

#include <QMap>
#include <QTest>

#include <deque>

// The item index in place of the maps the views were written against: after the same
// insertions and removals it must answer every lookup as such a map would, in the same order.
class tst_ItemIndex : public QObject
{
    Q_OBJECT
private slots:
    void answersAsAMapAfterTheSameChanges_data();
    void answersAsAMapAfterTheSameChanges();
    void namesAreOrderedAsMapKeys();
};

namespace {

// Applies "+k" (insert a new item under k) and "-k" (remove k) to both, and checks that every
// removal reports what the map's does.
template <typename Key, typename ToKey>
void apply(const QStringList &changes, ToKey toKey, kes::ItemIndex<Key> &index,
           QMap<Key, kes::Item *> &map, std::deque<kes::Item> &items)
{
    for (const QString &change : changes) {
        // The key is everything after the leading sign. For a bare "+" that is the empty text,
        // which toInt turns into 0.
        const Key key = toKey(change.mid(1));
        if (change.startsWith(QLatin1Char('+'))) {
            // Appending to a std::deque keeps references to the elements already in it valid, so
            // the pointers handed out earlier stay good as more items arrive.
            items.emplace_back();
            index.insert(key, &items.back());
            map.insert(key, &items.back());
        } else {
            // Any change not starting with '+' is a removal. Both sides must report the same
            // count, which is 0 for an absent key such as "-9".
            QCOMPARE(index.remove(key), map.remove(key));
        }
    }
}

template <typename Key>
void compare(const kes::ItemIndex<Key> &index, const QMap<Key, kes::Item *> &map)
{
    QCOMPARE(index.size(), map.size());
    QCOMPARE(index.isEmpty(), map.isEmpty());
    QCOMPARE(index.keys(), map.keys());
    QList<kes::Item *> values;
    // Iteration must yield the items in ascending key order, as QMap::values does.
    for (kes::Item *item : index)
        values << item;
    QCOMPARE(values, map.values());
}

} // namespace

void tst_ItemIndex::answersAsAMapAfterTheSameChanges_data()
{
    QTest::addColumn<QStringList>("changes");
    QTest::addColumn<QList<int>>("probes"); // keys looked up and searched from afterwards

    // The probes cover present keys, keys falling between present ones, and keys past the last. In
    // this row, 3 must find 4 through lowerBound and 5 must reach end().
    QTest::newRow("in order") << QStringList{"+1", "+2", "+4"} << QList<int>{0, 1, 3, 4, 5};
    QTest::newRow("out of order") << QStringList{"+30", "+10", "+20", "+0"}
                                  << QList<int>{-1, 0, 15, 20, 31};
    // Inserting 5 and 3 again replaces their items. That leaves three keys, whose values are the
    // later items.
    QTest::newRow("a key again takes the later item")
        << QStringList{"+5", "+3", "+5", "+7", "+3"} << QList<int>{3, 5, 6, 7, 8};
    QTest::newRow("removals, of absent keys too")
        << QStringList{"+1", "+2", "+3", "-2", "-9", "-1", "+2", "-2", "-2"} << QList<int>{1, 2, 3};
    // Removing the same key a second time reports 0 and leaves an empty index.
    QTest::newRow("everything removed") << QStringList{"+4", "-4", "-4"} << QList<int>{4};
    QTest::newRow("nothing") << QStringList{} << QList<int>{0};
}

void tst_ItemIndex::answersAsAMapAfterTheSameChanges()
{
    QFETCH(QStringList, changes);
    QFETCH(QList<int>, probes);
    kes::ItemIndex<int> index;
    QMap<int, kes::Item *> map;
    std::deque<kes::Item> items;
    apply(
        changes, [](const QString &text) { return text.toInt(); }, index, map, items);
    compare(index, map);
    for (int key : probes) {
        QCOMPARE(index.contains(key), map.contains(key));
        QCOMPARE(index.value(key), map.value(key));
        // The map side uses value rather than operator[], because operator[] on a non-const QMap
        // would insert every absent key being probed.
        QCOMPARE(index[key], map.value(key));
        const auto from = index.lowerBound(key);
        const auto expected = map.lowerBound(key);
        // Both containers must agree on whether lowerBound ran off the end. Key and value are
        // compared only when it did not, since end() cannot be dereferenced.
        QCOMPARE(from == index.end(), expected == map.end());
        if (expected != map.end()) {
            QCOMPARE(from.key(), expected.key());
            QCOMPARE(from.value(), expected.value());
        }
    }
}

void tst_ItemIndex::namesAreOrderedAsMapKeys()
{
    kes::ItemIndex<QString> index;
    QMap<QString, kes::Item *> map;
    std::deque<kes::Item> items;
    apply(
        QStringList{"+b", "+Goal Position", "+B", "+a", "+Goal", "+\u00e4", "+", "+b", "-a"},
        [](const QString &text) { return text; }, index, map, items);
    compare(index, map);
    QCOMPARE(index.value(QStringLiteral("b")), map.value(QStringLiteral("b")));
    // With "a" removed, value falls back to the default passed in.
    QCOMPARE(index.value(QStringLiteral("a"), &items.front()), &items.front());
}

QTEST_GUILESS_MAIN(tst_ItemIndex)
#include "tst_itemindex.moc"
