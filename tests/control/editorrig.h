#pragma once

// Items and records for the editor page tests, and what the pages show.

#include "devmodel/deviceinfo.h"
#include "devmodel/modelinfo.h"

#include <QAbstractButton>
#include <QMetaType>
#include <QWidget>

#include <memory>

Q_DECLARE_METATYPE(const kes::Item *)

namespace kestest {

inline void registerEditorTypes()
{
    qRegisterMetaType<const kes::Item *>("const kes::Item*");
}

struct ItemFields
{
    QString name = QStringLiteral("Test Item");
    quint8 memory = 1;
    qint32 value = 0;
    QString label;
    qint32 direction = 0;
    QString min = QStringLiteral("0");
    QString max = QStringLiteral("1023");
};

inline std::unique_ptr<kes::Item> makeItem(const ItemFields &fields)
{
    auto item = std::make_unique<kes::Item>();
    item->name = fields.name;
    item->memory = fields.memory;
    item->value = fields.value;
    item->setLabel(fields.label);
    item->setDirection(fields.direction);
    item->setSign(quint32(fields.direction));
    item->min = fields.min;
    item->max = fields.max;
    item->length = 4;
    item->rw = 3;
    return item;
}

// A child button by object name; the tests fail loudly when a page lacks one.
inline QAbstractButton *button(const QWidget *page, const char *name)
{
    auto *b = page->findChild<QAbstractButton *>(QLatin1String(name));
    Q_ASSERT_X(b, "button", name);
    return b;
}

// Shown on the page (the page itself need not be on screen).
inline bool shown(const QWidget *w)
{
    return w && !w->isHidden();
}

} // namespace kestest
