// The lists of the maker's server are outside bytes fetched at every start: whatever a server,
// or anything on the way, answers, the program keeps running and a bad list is no list.
#include "app/serverlists.h"
#include "app/updatefeed.h"
#include "support/hostilefiles.h"
#include "support/httpserver.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace {

const QString updatesPath = QStringLiteral("/kes_quillon2/win32/Updates.xml");
const QString tutorialPath = QStringLiteral("/kes_quillon2/Tutorial.xml");
const QString newsPath = QStringLiteral("/kes_quillon2/News.xml");

QStringList warnings;
QtMessageHandler previousHandler = nullptr;

void recordWarnings(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type == QtWarningMsg && text.startsWith(QLatin1String("Server list")))
        warnings << text;
    previousHandler(type, context, text);
}

QByteArray updates(const QByteArray &version)
{
    return "<?xml version=\"1.0\"?><Updates><ApplicationName>q</ApplicationName><PackageUpdate>"
           "<Name>q</Name><Version>" +
           version + "</Version></PackageUpdate></Updates>";
}

const QByteArray news = "<NewsList><News><Item lang=\"en\" date=\"2026-01-01\" num=\"7\">"
                        "<Title>t</Title></Item></News></NewsList>";
const QByteArray tutorials = "<TutorialList><TutorialItem><TutorialContents lang=\"en\">"
                             "<Title>t</Title></TutorialContents></TutorialItem></TutorialList>";

// A list that would be taken, grown past the download bound by a comment.
QByteArray padded(const QByteArray &list)
{
    QByteArray big = list;
    big.insert(big.indexOf('>', big.indexOf("<", 2)) + 1,
               "<!--" + QByteArray(3 * 1024 * 1024, 'x') + "-->");
    return big;
}

} // namespace

class tst_UpdateFeed : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void hostileListsAreNoListsAndLogged_data();
    void hostileListsAreNoListsAndLogged();
    void listGrowingPastTheBoundInPiecesIsDroppedLoggedAndClosed_data();
    void listGrowingPastTheBoundInPiecesIsDroppedLoggedAndClosed();

private:
    kestest::HttpServer m_server;
};

void tst_UpdateFeed::initTestCase()
{
    QVERIFY(m_server.listen());
    previousHandler = qInstallMessageHandler(recordWarnings);
}

void tst_UpdateFeed::cleanupTestCase()
{
    qInstallMessageHandler(previousHandler);
}

void tst_UpdateFeed::hostileListsAreNoListsAndLogged_data()
{
    QTest::addColumn<QByteArray>("updateList");
    QTest::addColumn<QByteArray>("tutorialList");
    QTest::addColumn<QByteArray>("newsList");
    QTest::newRow("nested 100,000 levels")
        << kestest::nestedXml("Updates", 100000) << kestest::nestedXml("TutorialList", 100000)
        << kestest::nestedXml("NewsList", 100000);
    QTest::newRow("past the download bound")
        << padded(updates("9.0.0.0")) << padded(tutorials) << padded(news);
    const QByteArray entities =
        "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY a \"aaaaaaaaaaaaaaaa\">"
        "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">]>";
    QTest::newRow("entity expansion")
        << entities + "<Updates><PackageUpdate><Version>9.0.0.0&b;</Version></PackageUpdate>"
                      "</Updates>"
        << entities + "<TutorialList><TutorialItem><TutorialContents lang=\"en\"><Title>&b;"
                      "</Title></TutorialContents></TutorialItem></TutorialList>"
        << entities + "<NewsList><News><Item lang=\"en\"><Title>&b;</Title></Item></News>"
                      "</NewsList>";
    QTest::newRow("cut short") << updates("9.0.0.0").left(60) << tutorials.left(60)
                               << news.left(60);
}

// Each list that is refused says so in the log; the feed offers nothing for it, and the next
// good lists are taken as usual.
void tst_UpdateFeed::hostileListsAreNoListsAndLogged()
{
    QFETCH(QByteArray, updateList);
    QFETCH(QByteArray, tutorialList);
    QFETCH(QByteArray, newsList);
    m_server.serve(updatesPath, updateList);
    m_server.serve(tutorialPath, tutorialList);
    m_server.serve(newsPath, newsList);
    warnings.clear();

    UpdateFeed feed(QStringLiteral("2.0.0.0"));
    feed.setServer(m_server.baseUrl());
    QSignalSpy offered(&feed, &UpdateFeed::newerVersionOffered);
    QSignalSpy upToDate(&feed, &UpdateFeed::upToDate);
    QSignalSpy tutorialsArrived(&feed, &UpdateFeed::tutorialsArrived);
    QSignalSpy newsArrived(&feed, &UpdateFeed::newsArrived);
    feed.checkForUpdates(true);
    feed.fetchTutorials();
    feed.fetchNews();
    QTRY_COMPARE_WITH_TIMEOUT(warnings.size(), 3, 60000);
    QVERIFY(offered.isEmpty() && upToDate.isEmpty());
    QVERIFY(tutorialsArrived.isEmpty() && newsArrived.isEmpty());
    QVERIFY(feed.tutorials().isEmpty());

    m_server.serve(updatesPath, updates("9.0.0.0"));
    m_server.serve(tutorialPath, tutorials);
    m_server.serve(newsPath, news);
    feed.checkForUpdates(true);
    feed.fetchTutorials();
    feed.fetchNews();
    QTRY_COMPARE_WITH_TIMEOUT(offered.size(), 1, 60000);
    QTRY_COMPARE_WITH_TIMEOUT(tutorialsArrived.size(), 1, 60000);
    QTRY_COMPARE_WITH_TIMEOUT(newsArrived.size(), 1, 60000);
    QCOMPARE(warnings.size(), 3);
}

void tst_UpdateFeed::listGrowingPastTheBoundInPiecesIsDroppedLoggedAndClosed_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("start");
    QTest::newRow("update list") << updatesPath << QByteArray("<?xml version=\"1.0\"?><Updates>");
    QTest::newRow("tutorial list") << tutorialPath << QByteArray("<TutorialList>");
    QTest::newRow("news list") << newsPath << QByteArray("<NewsList>");
}

// A server that answers without a length and sends its list in pieces: the download's progress
// is first seen well below the bound, and the piece that crosses it comes right after, while
// further reports are held back. The list is dropped, said in the log, and its connection
// closed, however the reports fall.
void tst_UpdateFeed::listGrowingPastTheBoundInPiecesIsDroppedLoggedAndClosed()
{
    QFETCH(QString, path);
    QFETCH(QByteArray, start);
    const QByteArray comment =
        start + "<!--" + QByteArray(kes::maxServerListBytes - 16 * 1024, 'x');
    m_server.serveOpenEnded(path, comment);
    warnings.clear();

    UpdateFeed feed(QStringLiteral("2.0.0.0"));
    feed.setServer(m_server.baseUrl());
    QSignalSpy offered(&feed, &UpdateFeed::newerVersionOffered);
    QSignalSpy tutorialsArrived(&feed, &UpdateFeed::tutorialsArrived);
    QSignalSpy newsArrived(&feed, &UpdateFeed::newsArrived);
    if (path == updatesPath)
        feed.checkForUpdates(true);
    else if (path == tutorialPath)
        feed.fetchTutorials();
    else
        feed.fetchNews();
    auto *reply = feed.network()->findChild<QNetworkReply *>();
    QVERIFY(reply);

    // A trickle until the download reports all of the start, then at once the piece past the
    // bound.
    QTimer trickle;
    trickle.setInterval(20);
    connect(&trickle, &QTimer::timeout, this, [&] { m_server.sendMore(path, "xxxxxxxx"); });
    trickle.start();
    connect(reply, &QNetworkReply::downloadProgress, this, [&](qint64 received) {
        if (!trickle.isActive() || received < comment.size())
            return;
        trickle.stop();
        m_server.sendMore(path, QByteArray(32 * 1024, 'x'));
    });
    QTRY_COMPARE_WITH_TIMEOUT(warnings.size(), 1, 60000);
    QVERIFY2(warnings.first().contains(QLatin1String("dropped")), qPrintable(warnings.first()));
    QTRY_COMPARE_WITH_TIMEOUT(m_server.openConnections(), 0, 60000);
    QVERIFY(offered.isEmpty() && tutorialsArrived.isEmpty() && newsArrived.isEmpty());
    m_server.remove(path);
}

QTEST_MAIN(tst_UpdateFeed)
#include "tst_updatefeed.moc"
