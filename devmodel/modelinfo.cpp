/*
 * Holds the parts of Item and ItemStore that are made on demand: the shared empty text that unset
 * fields return, the ':' split, an item's extra record and a store's shared data.
 */
#include "devmodel/modelinfo.h"

namespace kes {

const QString &Item::noText()
{
    static const QString none;
    return none;
}

QStringList Item::alternatives(const QString &text)
{
    // An empty text gives an empty list, not the single empty entry that split would return.
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char(':'));
}

ItemExtra &Item::extra()
{
    if (!m_extra)
        m_extra = new ItemExtra;
    return *m_extra;
}

ItemStore::Data &ItemStore::data()
{
    if (!d)
        d = QSharedPointer<Data>::create();
    return *d;
}

Item *ItemStore::add(const Item &item)
{
    Data &data = this->data();
    // Each item gets its own allocation, so growing added never moves items already handed out.
    data.added.push_back(std::make_unique<Item>(item));
    return data.added.back().get();
}

void ItemStore::adopt(std::vector<Item> &&block)
{
    Data &data = this->data();
    // the block comes first in creation order
    Q_ASSERT(data.block.empty() && data.added.empty());
    data.block = std::move(block);
}

} // namespace kes
