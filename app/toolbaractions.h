#pragma once

#include <QList>

class QAction;
class QObject;
class QToolBar;

// The ten actions the main window adds to its tool bar, in this order, with their pictures and
// their texts in the installed language. The window decides what each one does; Connect and
// Update start disabled and News hidden, until a connection or a news list comes. GUI thread
// only.
class ToolBarActions
{
public:
    enum Action { Scan, Connect, Options, Graph, Packet, Recovery, Update, UpdateAll, About, News };

    // Adds the actions to `bar`; they belong to `owner`.
    ToolBarActions(QToolBar *bar, QObject *owner);

    QAction *action(Action action) const { return m_actions.at(action); }
    const QList<QAction *> &all() const { return m_actions; }
    // Every text but Connect's, which follows the connection (ConnectionActions).
    void retranslate();

private:
    QList<QAction *> m_actions;
};
