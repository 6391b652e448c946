// Keyboard shortcuts of the options: keys bound to ten main-window actions, and keys that
// write a value to an item of the current device from anywhere in the program.
#include "app/mainwindow.h"

#include "app/configfile.h"
#include "devmodel/constants.h"
#include "ui_mainwindow.h"

#include <QShortcut>

namespace {
const QString writeCommand = QStringLiteral("Write");
} // namespace

void MainWindow::applyShortcuts()
{
    QVector<kes::ShortcutItem> &entries = m_options.shortcut.shortcuts;
    if (entries.isEmpty())
        entries = ConfigFile::defaultShortcuts();

    // in the order of kes::toolNames
    QAction *const bound[] = {
        ui->actionKnowbase,         ui->actionScan,           ui->actionConnect,
        ui->actionOptions,          ui->actionGraph,          ui->actionPacket,
        ui->actionFirmwareRecovery, ui->actionFirmwareUpdate, ui->actionAbout,
        ui->actionLoadControlTable};
    static_assert(sizeof(bound) / sizeof(bound[0]) == 10, "one action per tool name");
    for (QAction *action : bound)
        action->setShortcut(QKeySequence());

    for (QShortcut *shortcut : qAsConst(m_shortcuts)) {
        shortcut->setEnabled(false);
        delete shortcut;
    }
    m_shortcuts.clear();

    for (const kes::ShortcutItem &entry : qAsConst(entries)) {
        const int tool = kes::toolNames.indexOf(entry.command);
        if (tool >= 0) {
            if (!entry.key.isEmpty())
                bound[tool]->setShortcut(
                    QKeySequence::fromString(entry.key, QKeySequence::NativeText));
        } else if (entry.command == writeCommand) {
            auto *shortcut =
                new QShortcut(QKeySequence::fromString(entry.key, QKeySequence::NativeText), this);
            shortcut->setContext(Qt::ApplicationShortcut);
            connect(shortcut, &QShortcut::activated, this,
                    [this, entry] { write(entry.item, entry.value); });
            m_shortcuts.append(shortcut);
        }
    }
}
