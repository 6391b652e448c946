// The keyboard shortcuts of the options bound to a window's actions, without the main window.
#include "app/shortcutbinder.h"
#include "devmodel/constants.h"

#include <QAction>
#include <QShortcut>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

class tst_ShortcutBinder : public QObject
{
    Q_OBJECT

private slots:
    void shortcutsBindToolActionsAndWriteKeys();
};

void tst_ShortcutBinder::shortcutsBindToolActionsAndWriteKeys()
{
    QWidget window;
    QVector<QAction *> actions;
    // One action per tool name, in the same order, so an index in toolNames picks that tool's
    // action.
    for (int i = 0; i < kes::toolNames.size(); ++i)
        actions << new QAction(&window);
    QStringList written;
    // The writer callback receives item and value when a write shortcut fires; here it records
    // them as "LED=1".
    ShortcutBinder binder(&window, actions, [&](const QString &item, int value) {
        written << QStringLiteral("%1=%2").arg(item).arg(value);
    });
    auto entry = [](const QString &command, const QString &key, const QString &item = QString(),
                    int value = 0) {
        kes::ShortcutItem e;
        e.command = command;
        e.key = key;
        e.item = item;
        e.value = value;
        return e;
    };
    // Two keys for the graph tool: the later entry, F12, is the one left on the action; the write
    // entry yields one QShortcut child of the window.
    QVector<kes::ShortcutItem> entries = {entry(kes::toolGraph, "Ctrl+G"),
                                          entry(kes::toolGraph, "F12"),
                                          entry(kes::commandWrite, "Ctrl+1", "LED", 1)};
    const int graph = kes::toolNames.indexOf(kes::toolGraph);
    for (int round = 0; round < 2; ++round) { // a second apply replaces the first
        binder.apply(entries);
        QCOMPARE(actions.at(graph)->shortcut(), QKeySequence("F12"));
        QCOMPARE(binder.writeShortcuts().size(), 1);
        // Counting children after the second apply shows the first round's shortcut was removed,
        // not kept beside the new one.
        QCOMPARE(window.findChildren<QShortcut *>().size(), 1);
    }
    emit binder.writeShortcuts().at(0)->activated();
    QCOMPARE(written, QStringList("LED=1"));

    QVector<kes::ShortcutItem> none;
    // The list is taken by reference and filled with the defaults, which carry no write shortcut.
    binder.apply(none); // an empty list gets the defaults
    QVERIFY(!none.isEmpty());
    QVERIFY(binder.writeShortcuts().isEmpty());
}

QTEST_MAIN(tst_ShortcutBinder)
#include "tst_shortcutbinder.moc"
