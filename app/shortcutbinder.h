#pragma once

#include "devmodel/options.h"

#include <QList>
#include <QVector>

#include <functional>

class QAction;
class QShortcut;
class QWidget;

// The keyboard shortcuts of the options: keys bound to the window's tool actions, and keys that
// write a value to an item of the current device from anywhere in the program.
class ShortcutBinder
{
public:
    using WriteValue = std::function<void(const QString &item, int value)>;

    // `toolActions` in the order of kes::toolNames; the write keys become children of `window`.
    ShortcutBinder(QWidget *window, QVector<QAction *> toolActions, WriteValue write);

    // Binds the entries afresh, replacing every earlier binding; an empty list gets the
    // default shortcuts first.
    void apply(QVector<kes::ShortcutItem> &entries);
    QList<QShortcut *> writeShortcuts() const { return m_shortcuts; }

private:
    QWidget *m_window;
    QVector<QAction *> m_toolActions;
    WriteValue m_write;
    QList<QShortcut *> m_shortcuts;
};
