/*
 * Connects an UpdateFeed's signals to what the window shows: the update offer, the up-to-date box,
 * tutorials and news on the control widget, and the news action's tooltip, visibility and icon.
 * The presenter is a child of the window and is deleted with it, and the control widget is held by
 * QPointer and checked before each use. The opened-news record points into the options, so
 * showNews changes it in place and emits newsOpened for saving.
 */
#include "app/newspresenter.h"

#include "app/maintenancetool.h"
#include "app/messageboxes.h"
#include "app/newsdialog.h"
#include "app/updatefeed.h"
#include "control/controlwidget.h"
#include "devmodel/options.h"
#include "widgets/pictureicon.h"

#include <QAction>
#include <QCoreApplication>

NewsPresenter::NewsPresenter(UpdateFeed *feed, MaintenanceTool *tool, QAction *newsAction,
                             ControlWidget *control, kes::NewsOption *opened, QWidget *window)
    : QObject(window)
    , m_feed(feed)
    , m_tool(tool)
    , m_newsAction(newsAction)
    , m_control(control)
    , m_opened(opened)
    , m_window(window)
{
    connect(m_feed, &UpdateFeed::newerVersionOffered, this, &NewsPresenter::offerUpdate);
    connect(m_feed, &UpdateFeed::upToDate, this, &NewsPresenter::showUpToDate);
    connect(m_feed, &UpdateFeed::tutorialsArrived, this, [this] {
        if (m_control)
            m_control->setTutorials(m_feed->tutorials());
    });
    connect(m_feed, &UpdateFeed::newsArrived, this, &NewsPresenter::showArrived);
}

void NewsPresenter::setKorean(bool korean)
{
    m_feed->setKorean(korean);
}

void NewsPresenter::showCurrent()
{
    const kes::NewsItem &news = m_feed->news();
    m_newsAction->setToolTip(news.title);
    // The tooltip is set even when there is no control widget, and empty tutorials or empty news
    // text leave the start page as it was.
    if (!m_control)
        return;
    if (!m_feed->tutorials().isEmpty())
        m_control->setTutorials(m_feed->tutorials());
    if (!news.text.isEmpty())
        m_control->setNews(news);
}

// The texts keep the main window's translation context, where they have always been.
void NewsPresenter::showUpToDate()
{
    kes::runProductBox(
        m_window, QCoreApplication::translate("MainWindow", "Check for Updates"),
        QCoreApplication::translate("MainWindow", "Kestrix Quillon 2.0 is up to date."));
}

void NewsPresenter::offerUpdate(const QString &version)
{
    if (!kes::askToInstallUpdate(m_window, version))
        return;
    // The program quits only after the maintenance tool has started; a failure leaves it running
    // and names the program that could not start.
    if (!m_tool->startMaintenanceTool(MaintenanceTool::Updater)) {
        kes::reportUpdaterNotStarted(m_window, m_tool->program());
        return;
    }
    // Ends like the Exit action: the installer replaces the program next.
    QCoreApplication::quit();
}

// The latest item of the list, whatever its language, decides whether the news counts as
// opened; the tooltip and the start page show the record of the current language.
void NewsPresenter::showArrived(const QString &latestDate, const QString &latestNumber)
{
    // The opened picture shows only when both the stored date and number match the latest item;
    // any mismatch, including an empty record, shows the unread one.
    setNewsIcon(m_opened->date == latestDate && m_opened->num == latestNumber);
    const kes::NewsItem &news = m_feed->news();
    m_newsAction->setToolTip(news.title);
    m_newsAction->setVisible(true);
    if (!news.text.isEmpty() && m_control)
        m_control->setNews(news);
}

void NewsPresenter::setNewsIcon(bool opened)
{
    m_newsAction->setIcon(kes::pictureIcon(opened
                                               ? QStringLiteral(":image/image/ico_push_off.png")
                                               : QStringLiteral(":image/image/ico_push_on.png")));
}

void NewsPresenter::showNews()
{
    const kes::NewsItem &news = m_feed->news();
    setNewsIcon(true);
    m_opened->date = news.date;
    m_opened->num = news.number;
    // Emitted before the modal dialog runs, so the record can be saved while the dialog is open.
    emit newsOpened();
    NewsDialog dialog(m_window);
    dialog.setNews(news);
    dialog.exec();
}
