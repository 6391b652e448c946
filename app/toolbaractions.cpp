/*
 * Builds the main window's tool bar actions from one table and fills in their texts in the
 * "MainWindow" translation context. The constructor makes one action per table row and appends it
 * to both the bar and m_actions, so a row's index is also the action's Action value. retranslate
 * walks m_actions and the table together by that index and skips null entries, so calling it again
 * on a language change leaves Connect's text alone.
 */
#include "app/toolbaractions.h"

#include "widgets/pictureicon.h"

#include <QAction>
#include <QCoreApplication>
#include <QIcon>
#include <QToolBar>

namespace {

// The texts belong to the window's translations. Connect has none here: its texts follow the
// connection (ConnectionActions). Without a tool tip of its own an action shows its text;
// News shows the title of the current news.
struct ActionLook
{
    const char *picture;
    const char *text;
    const char *toolTip;
};
// Row order must match the Action enum: Update is 6, so action(Update) is the seventh row's
// action.
const ActionLook looks[] = {
    {":image/image/ico_scan.png", QT_TRANSLATE_NOOP("MainWindow", "Scan"),
     QT_TRANSLATE_NOOP("MainWindow", "Scan Kestrix")},
    {":image/image/ico_connect.png", nullptr, nullptr},
    {":image/image/ic_settings_24px.png", QT_TRANSLATE_NOOP("MainWindow", "Options"), nullptr},
    {":image/image/ico_graph.png", QT_TRANSLATE_NOOP("MainWindow", "Graph"),
     QT_TRANSLATE_NOOP("MainWindow", "Show Graph window")},
    {":image/image/ico_packet.png", QT_TRANSLATE_NOOP("MainWindow", "Packet"),
     QT_TRANSLATE_NOOP("MainWindow", "Show Packet window")},
    {":image/image/ico_firmRe.png", QT_TRANSLATE_NOOP("MainWindow", "Recovery"),
     QT_TRANSLATE_NOOP("MainWindow", "Kestrix Firmware Recovery")},
    {":image/image/ic_system_update_alt_24px.png", QT_TRANSLATE_NOOP("MainWindow", "Update"),
     QT_TRANSLATE_NOOP("MainWindow", "Kestrix Firmware Update")},
    {":image/image/ic_system_updateall_alt_24px.png", QT_TRANSLATE_NOOP("MainWindow", "Update All"),
     QT_TRANSLATE_NOOP("MainWindow", "Kestrix Firmware Update All")},
    {":image/image/ico_info.png", QT_TRANSLATE_NOOP("MainWindow", "About"), nullptr},
    {":image/image/ico_push_on.png", QT_TRANSLATE_NOOP("MainWindow", "News"), nullptr},
};

} // namespace

ToolBarActions::ToolBarActions(QToolBar *bar, QObject *owner)
{
    for (const ActionLook &look : looks) {
        // Text starts empty; retranslate at the end of the constructor fills it.
        auto *action =
            new QAction(kes::pictureIcon(QString::fromLatin1(look.picture)), QString(), owner);
        bar->addAction(action);
        m_actions.append(action);
    }
    // Enabled and visible states are set only here; retranslate never changes them.
    action(Connect)->setEnabled(false);
    action(Update)->setEnabled(false);
    action(News)->setVisible(false);
    retranslate();
}

void ToolBarActions::retranslate()
{
    for (int i = 0; i < m_actions.size(); ++i) {
        // m_actions holds exactly one action per row, so i always stays inside looks.
        const ActionLook &look = looks[i];
        if (look.text)
            m_actions.at(i)->setText(QCoreApplication::translate("MainWindow", look.text));
        if (look.toolTip)
            m_actions.at(i)->setToolTip(QCoreApplication::translate("MainWindow", look.toolTip));
    }
}
