#include "devmodel/modelinfo.h"

namespace kes {
namespace {

const QVector<Item *> &noItems()
{
    static const QVector<Item *> none;
    return none;
}

} // namespace

ItemStore::Data &ItemStore::data()
{
    if (!d)
        d = QSharedPointer<Data>::create();
    return *d;
}

Item *ItemStore::add(const Item &item)
{
    Data &data = this->data();
    data.added.push_back(std::make_unique<Item>(item));
    Item *added = data.added.back().get();
    data.order.append(added);
    return added;
}

void ItemStore::adopt(std::vector<Item> &&block)
{
    Data &data = this->data();
    Q_ASSERT(data.block.empty());
    data.block = std::move(block);
    data.order.reserve(data.order.size() + int(data.block.size()));
    for (Item &item : data.block)
        data.order.append(&item);
}

QVector<Item *>::const_iterator ItemStore::begin() const
{
    return d ? d->order.cbegin() : noItems().cbegin();
}

QVector<Item *>::const_iterator ItemStore::end() const
{
    return d ? d->order.cend() : noItems().cend();
}

int ItemStore::size() const
{
    return d ? d->order.size() : 0;
}

} // namespace kes
