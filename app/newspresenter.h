#pragma once

#include <QObject>
#include <QPointer>

class ControlWidget;
class MaintenanceTool;
class QAction;
class QWidget;
class UpdateFeed;

namespace kes {
struct NewsOption;
}

// What the program shows of the lists its UpdateFeed downloads: the update offer that hands
// over to the maintenance tool, the answer to an asked check, the news action's picture and
// tooltip, the news dialog, and the tutorials and latest news on the control panel's start
// page. The window keeps the action, the options and config.xml.
class NewsPresenter : public QObject
{
    Q_OBJECT

public:
    // `opened`: the date and number of the last news the user opened, kept in the options.
    NewsPresenter(UpdateFeed *feed, MaintenanceTool *tool, QAction *newsAction,
                  ControlWidget *control, kes::NewsOption *opened, QWidget *window);

    // Puts the feed in the language and shows its news and tutorials in it.
    void setKorean(bool korean);
    void showCurrent();
    // Opens the current news and marks it opened.
    void showNews();

signals:
    // The opened news is in the options now; they are to be saved.
    void newsOpened();

private:
    void offerUpdate(const QString &version);
    void showUpToDate();
    void showArrived(const QString &latestDate, const QString &latestNumber);
    void setNewsIcon(bool opened);

    UpdateFeed *m_feed;
    MaintenanceTool *m_tool;
    QAction *m_newsAction;
    QPointer<ControlWidget> m_control;
    kes::NewsOption *m_opened;
    QWidget *m_window;
};
