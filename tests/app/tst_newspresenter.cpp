// What the program shows of the downloaded lists, without the main window: a real UpdateFeed
// reads them from a local stand-in for the maker's server, and the presenter answers a check,
// sets the news action's picture and tooltip and marks opened news.
#include "app/configfile.h"
#include "app/maintenancetool.h"
#include "app/newspresenter.h"
#include "app/updatefeed.h"
#include "boxrecorder.h"
#include "devmodel/options.h"
#include "freshhome.h"
#include "resources/kesresources.h"
#include "support/httpserver.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

// Paths served by the local HTTP server. UpdateFeed asks for them relative to the base URL given
// in setServer.
const QString updatesPath = QStringLiteral("/kes_quillon2/win32/Updates.xml");
const QString newsPath = QStringLiteral("/kes_quillon2/News.xml");

// Compares the action's icon with a resource picture by rendering both at 24×24.
bool showsPicture(QAction *action, const char *picture)
{
    return action->icon().pixmap(24, 24).toImage() ==
           QIcon(QString::fromLatin1(picture)).pixmap(24, 24).toImage();
}

} // namespace

class tst_NewsPresenter : public QObject
{
    Q_OBJECT

private slots:
    // Resources must be loaded for the :image paths to resolve. The server listens once and is
    // shared by both tests.
    void initTestCase();

    void onlyAnAskedCheckOfACurrentProgramIsAnswered();
    void newsPictureFollowsTheLatestItemAndOpeningMarksIt();

private:
    kestest::HttpServer m_server;
};

void tst_NewsPresenter::initTestCase()
{
    kes::initResources();
    QVERIFY(m_server.listen());
}

void tst_NewsPresenter::onlyAnAskedCheckOfACurrentProgramIsAnswered()
{
    m_server.serve(updatesPath,
                   "<?xml version=\"1.0\"?><Updates><ApplicationName>q</ApplicationName>"
                   "<PackageUpdate><Name>q</Name><Version>2.0.0.0</Version></PackageUpdate>"
                   "</Updates>");
    QWidget window;
    QAction newsAction;
    MaintenanceTool tool;
    kes::NewsOption opened;
    UpdateFeed feed(QStringLiteral("2.0.0.0"));
    feed.setServer(m_server.baseUrl());
    NewsPresenter presenter(&feed, &tool, &newsAction, nullptr, &opened, &window);
    // Records message boxes shown from this point on.
    kestest::BoxRecorder boxes;

    feed.checkForUpdates(false);
    // Waiting for the unasked check's request keeps its fetch apart from the asked one. The single
    // recorded box therefore belongs to the asked check.
    QTRY_VERIFY(m_server.requests().contains(updatesPath));
    feed.checkForUpdates(true);
    QTRY_COMPARE(boxes.seen().size(), 1);
    QCOMPARE(boxes.seen().at(0).title, QStringLiteral("Check for Updates"));
    QCOMPARE(boxes.seen().at(0).text, QStringLiteral("Kestrix Quillon 2.0 is up to date."));
    // Each check fetches the list again, so both checks hit the server.
    QCOMPARE(m_server.requests().count(updatesPath), 2);
}

void tst_NewsPresenter::newsPictureFollowsTheLatestItemAndOpeningMarksIt()
{
    // One English item and one Korean item, each with its own num attribute.
    m_server.serve(newsPath, "<NewsList><News>"
                             "<Item lang=\"en\" date=\"2024-03-02\" num=\"8\"><Title>Hello</Title>"
                             "<Text>text</Text></Item>"
                             "<Item lang=\"ko\" date=\"2024-03-01\" num=\"7\"><Title>소식</Title>"
                             "<Text>본문</Text></Item>"
                             "</News></NewsList>");
    QWidget window;
    QAction newsAction;
    // The action starts hidden, so its becoming visible shows the presenter reacted to the fetch.
    newsAction.setVisible(false);
    MaintenanceTool tool;
    kes::NewsOption opened;
    UpdateFeed feed(QStringLiteral("2.0.0.0"));
    feed.setServer(m_server.baseUrl());
    NewsPresenter presenter(&feed, &tool, &newsAction, nullptr, &opened, &window);
    QSignalSpy saved(&presenter, &NewsPresenter::newsOpened);

    feed.fetchNews();
    QTRY_VERIFY(newsAction.isVisible());
    QVERIFY(showsPicture(&newsAction, ":image/image/ico_push_on.png"));
    QCOMPARE(newsAction.toolTip(), QStringLiteral("Hello"));
    // With Korean chosen, showCurrent takes the Korean item's title for the tooltip.
    presenter.setKorean(true);
    presenter.showCurrent();
    QCOMPARE(newsAction.toolTip(), QStringLiteral("소식"));

    // Closes each dialog by clicking its okButton.
    kestest::BoxRecorder dialogs(QString(), [](QWidget *dialog) {
        dialog->findChild<QPushButton *>(QStringLiteral("okButton"))->click();
    });
    // Opening the news switches the action's picture to off. It also emits newsOpened once.
    presenter.showNews();
    QCOMPARE(dialogs.classes(), QStringList("NewsDialog"));
    QVERIFY(showsPicture(&newsAction, ":image/image/ico_push_off.png"));
    // the record of the current language is the one marked opened
    QCOMPARE(opened.date, QStringLiteral("2024-03-01"));
    QCOMPARE(opened.num, QStringLiteral("7"));
    QCOMPARE(saved.count(), 1);
}

KES_QTEST_MAIN_IN_FRESH_HOME(tst_NewsPresenter)
#include "tst_newspresenter.moc"
