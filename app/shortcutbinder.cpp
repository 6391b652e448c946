/*
 * Binds the keys of the option entries. An entry whose command is a tool name sets that tool
 * action's shortcut. A write entry becomes an application-wide QShortcut that calls the write
 * callback with the entry's item and value. Entries with any other command are ignored. apply()
 * first removes every earlier binding, so it can be called again each time the options change.
 */
#include "app/shortcutbinder.h"

#include "app/configfile.h"
#include "devmodel/constants.h"

#include <QAction>
#include <QShortcut>

ShortcutBinder::ShortcutBinder(QWidget *window, QVector<QAction *> toolActions, WriteValue write)
    : m_window(window)
    , m_toolActions(std::move(toolActions))
    , m_write(std::move(write))
{
    // apply() uses a command's index in toolNames directly as the index into m_toolActions.
    Q_ASSERT(m_toolActions.size() == kes::toolNames.size());
}

void ShortcutBinder::apply(QVector<kes::ShortcutItem> &entries)
{
    // The defaults are written into the caller's vector as well.
    if (entries.isEmpty())
        entries = ConfigFile::defaultShortcuts();
    for (QAction *action : qAsConst(m_toolActions))
        action->setShortcut(QKeySequence());
    for (QShortcut *shortcut : qAsConst(m_shortcuts)) {
        shortcut->setEnabled(false);
        delete shortcut;
    }
    m_shortcuts.clear();

    for (const kes::ShortcutItem &entry : qAsConst(entries)) {
        const int tool = kes::toolNames.indexOf(entry.command);
        if (tool >= 0) {
            // An entry with an empty key leaves its action without a shortcut, since every action
            // was cleared above.
            if (!entry.key.isEmpty())
                m_toolActions.at(tool)->setShortcut(
                    QKeySequence::fromString(entry.key, QKeySequence::NativeText));
        } else if (entry.command == kes::commandWrite) {
            auto *shortcut = new QShortcut(
                QKeySequence::fromString(entry.key, QKeySequence::NativeText), m_window);
            shortcut->setContext(Qt::ApplicationShortcut);
            // The callback and the entry are captured by value. The shortcut is the connection's
            // context, so the connection ends when the shortcut is deleted.
            const WriteValue write = m_write;
            QObject::connect(shortcut, &QShortcut::activated, shortcut,
                             [write, entry] { write(entry.item, entry.value); });
            m_shortcuts.append(shortcut);
        }
    }
}
