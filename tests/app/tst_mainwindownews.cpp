/*
 * Drives the main window's network side against a local HTTP server that the platform store names
 * as the application server: the update, tutorial and news lists it fetches, the update offer and
 * install path, the news dialog, the manual link and the firmware constants read at start. Each
 * test rewrites the platform store and deletes config.xml in init, so a window built afterwards
 * starts from defaults plus what the test serves. Message boxes and dialogs are caught by
 * BoxRecorder, outgoing links by a replaced URL opener, and finished replies by HandledAnswers, so
 * checks run only after the window has acted on an answer.
 */
#include "app/configfile.h"
#include "app/mainwindow.h"
#include "app/platformsettings.h"
#include "app/updatefeed.h"
#include "boxrecorder.h"
#include "freshhome.h"
#include "stubtool.h"
#include "support/httpserver.h"
#include "widgets/weblink.h"

#include "comm/deviceconstants.h"
#include "devmodel/constants.h"

#include <QAction>
#include <QEventLoop>
#include <QHash>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

// The update, tutorial and news lists from a local stand-in for the maker's server, the
// update offer with the stub maintenance tool, the news dialog and the manual link.
class tst_MainWindowNews : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void isNewerComparesNumbers_data();
    void isNewerComparesNumbers();
    void listsAreAskedForOnceTheFirstFrameIsDrawn();
    void checkAskedForBeforeTheFirstFrameIsSent();
    void sameVersionIsSilentAtStartAndAnsweredOnRequest();
    void newerVersionIsOfferedAndLaterKeepsRunning();
    void brokenListsChangeNothing_data();
    void brokenListsChangeNothing();
    void tutorialsAreReadWithBothHalves();
    void newsIconTellsWhetherTheLatestNewsWasOpened_data();
    void newsIconTellsWhetherTheLatestNewsWasOpened();
    void newsWithoutItemsLeavesTheActionHidden();
    void showNewsStoresWhatWasOpened();
    void knowbaseOpensTheManualOfTheLanguage();
    void deviceFirmwareConstantsComeFromThePlatformStore();
    // these two end with the program asked to quit, so they run last
    void installThatCannotStartWarnsAndKeepsRunning();
    void installNowStartsTheToolAndQuits();

private:
    // Builds a minimal update list with one PackageUpdate whose Version is the argument, inserted
    // without escaping; a caller can therefore pass entity-escaped text, such as "&lt;b&gt;", that
    // the window's XML reader turns back into "<b>".
    static QByteArray updates(const QString &version)
    {
        return QStringLiteral("<?xml version=\"1.0\"?><Updates><ApplicationName>q"
                              "</ApplicationName><PackageUpdate><Name>q</Name><Version>%1"
                              "</Version></PackageUpdate></Updates>")
            .arg(version)
            .toUtf8();
    }
    // Values go under the "Platform/" group and are synced at once, so a MainWindow constructed
    // later in the same test reads them from the store.
    static void setPlatform(const QString &key, const QString &value)
    {
        auto store = kes::openPlatformSettings();
        store->setValue(QStringLiteral("Platform/") + key, value);
        store->sync();
    }
    // The lists are asked for once the window's first frame is drawn, as at the program's start.
    static void showAsAtStart(MainWindow &w) { w.show(); }
    // Counts the lists whose answer the window has handled, by path: the count goes up only
    // after the window's own handling of the reply, so a check after it sees what it did.
    class HandledAnswers : public QObject
    {
    public:
        // Must be constructed before the window is shown: otherwise start-up replies could finish
        // before the connection exists and go uncounted, and a wait on count() would time out.
        explicit HandledAnswers(MainWindow &w)
        {
            // made here if the window has not yet asked for anything
            auto *network = w.findChild<UpdateFeed *>()->network();
            // the manager reports a reply before the reply's own receivers run: count it after
            connect(network, &QNetworkAccessManager::finished, this, [this](QNetworkReply *reply) {
                // Only the path is used as the key, so a list asked for twice, as at start and
                // then on request, counts 2 under the same entry.
                const QString path = reply->url().path();
                QMetaObject::invokeMethod(
                    this, [this, path] { ++m_counts[path]; }, Qt::QueuedConnection);
            });
        }
        // Returns 0 for a path that has not been answered yet, because QHash::value gives a
        // default-constructed int.
        int count(const QString &path) const { return m_counts.value(path); }

    private:
        // Keyed by the request URL's path, which matches the updatesPath, tutorialPath and
        // newsPath members.
        QHash<QString, int> m_counts;
    };
    // The news action is taken as the tenth toolbar action; QList::value gives nullptr instead of
    // failing if the toolbar has fewer.
    static QAction *newsAction(MainWindow &w) { return w.toolBarActions().value(9); }
    static bool showsPicture(QAction *action, const char *picture)
    {
        // Renders both icons at 24 by 24 and compares the pixels, because QIcon objects built from
        // the same file do not compare equal themselves.
        return action->icon().pixmap(24, 24).toImage() ==
               QIcon(QString::fromLatin1(picture)).pixmap(24, 24).toImage();
    }

    kestest::HttpServer m_server;
    // These paths are resolved against the ApplicationServer base that init stores, so the
    // window's requests reach m_server.
    const QString updatesPath = QStringLiteral("/kes_quillon2/win32/Updates.xml");
    const QString tutorialPath = QStringLiteral("/kes_quillon2/Tutorial.xml");
    const QString newsPath = QStringLiteral("/kes_quillon2/News.xml");
};

// One server serves the whole test case; init only removes the served paths, so the listening port
// stays valid for every test.
void tst_MainWindowNews::initTestCase()
{
    QVERIFY(m_server.listen());
}

// Starts each test without config.xml and with only the application server in the platform store,
// so no earlier test's options, maintenance tool or manual server leak in.
void tst_MainWindowNews::init()
{
    QFile::remove(ConfigFile::defaultPath());
    kes::openPlatformSettings()->clear();
    setPlatform(QStringLiteral("ApplicationServer"), m_server.baseUrl().toString());
    // Served lists are withdrawn before each test, so only the lists the test serves itself carry
    // content.
    for (const QString &path : {updatesPath, tutorialPath, newsPath})
        m_server.remove(path);
}

void tst_MainWindowNews::isNewerComparesNumbers_data()
{
    QTest::addColumn<QString>("offered");
    QTest::addColumn<bool>("newer");
    QTest::newRow("2.1.5.10 (numbers, not text)") << "2.1.5.10" << true;
    QTest::newRow("2.1.6.0") << "2.1.6.0" << true;
    QTest::newRow("3.0.0.0") << "3.0.0.0" << true;
    QTest::newRow("same") << "2.1.5.7" << false;
    QTest::newRow("2.1.5.6") << "2.1.5.6" << false;
    QTest::newRow("2.0.9.9") << "2.0.9.9" << false;
    QTest::newRow("three parts, the missing one reads 0") << "2.1.6" << true;
    QTest::newRow("2.1.5 is older than 2.1.5.7") << "2.1.5" << false;
    QTest::newRow("text parts read 0") << "x.y.z.w" << false;
    QTest::newRow("empty") << "" << false;
}

void tst_MainWindowNews::isNewerComparesNumbers()
{
    QFETCH(QString, offered);
    QFETCH(bool, newer);
    QCOMPARE(MainWindow::isNewerVersion(offered), newer);
}

// The network stack (the manager and the plug-ins it loads) is not started for a window that has
// not been drawn; once it is, the three lists are asked for.
void tst_MainWindowNews::listsAreAskedForOnceTheFirstFrameIsDrawn()
{
    // Turning the event loop a few times gives any queued start-up work the chance to run, so the
    // absence checks below are meaningful.
    MainWindow w;
    for (int turn = 0; turn < 5; ++turn)
        QCoreApplication::processEvents();
    QVERIFY(!w.findChild<QNetworkAccessManager *>());
    QVERIFY(m_server.requests().isEmpty());

    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // All three lists must arrive, each on its own connection; the long timeout covers the network
    // stack's first load.
    QTRY_COMPARE_WITH_TIMEOUT(m_server.requests().size(), 3, 30000);
    // each on a connection of its own: they may arrive in any order
    QStringList asked = m_server.requests();
    // Sorting removes the arrival order before the compare.
    asked.sort();
    QCOMPARE(asked, QStringList({newsPath, tutorialPath, updatesPath}));
    QVERIFY(w.findChild<QNetworkAccessManager *>());
}

void tst_MainWindowNews::checkAskedForBeforeTheFirstFrameIsSent()
{
    // The window is never shown here: a check asked for directly must start the network on its own
    // and still answer.
    m_server.serve(updatesPath, updates("2.1.5.7"));
    kestest::BoxRecorder boxes;
    MainWindow w;
    QMetaObject::invokeMethod(&w, "on_actionCheckForUpdates_triggered");
    QTRY_COMPARE_WITH_TIMEOUT(boxes.seen().size(), 1, 30000);
    QCOMPARE(boxes.seen().at(0).text, QStringLiteral("Kestrix Quillon 2.0 is up to date."));
    // The first request the server saw is the update list, so nothing else went out ahead of it.
    QCOMPARE(m_server.requests().value(0), updatesPath);
}

void tst_MainWindowNews::sameVersionIsSilentAtStartAndAnsweredOnRequest()
{
    m_server.serve(updatesPath, updates("2.1.5.7"));
    kestest::BoxRecorder boxes;
    MainWindow w;
    HandledAnswers handled(w);
    // The start-up check runs with the same served list; once it is handled, no box must have
    // appeared, so an up-to-date result at start stays silent.
    showAsAtStart(w);
    QTRY_COMPARE_WITH_TIMEOUT(handled.count(updatesPath), 1, 30000);
    QVERIFY(boxes.seen().isEmpty());

    // The same result asked for from the menu is answered with a box, which has only an OK button.
    QMetaObject::invokeMethod(&w, "on_actionCheckForUpdates_triggered");
    QTRY_COMPARE(boxes.seen().size(), 1);
    QCOMPARE(boxes.seen().at(0).title, QStringLiteral("Check for Updates"));
    QCOMPARE(boxes.seen().at(0).text, QStringLiteral("Kestrix Quillon 2.0 is up to date."));
    QCOMPARE(boxes.seen().at(0).buttons, QStringList("OK"));
}

void tst_MainWindowNews::newerVersionIsOfferedAndLaterKeepsRunning()
{
    // The stub records the arguments it is started with, so an empty record proves the tool was
    // never launched.
    kestest::StubTool stub;
    setPlatform(QStringLiteral("MaintenanceTool"), stub.path());
    // the offered version is server data: shown as text, never as markup
    m_server.serve(updatesPath, updates("2.1.6.0 &lt;b&gt;beta&lt;/b&gt;"));
    // The recorder answers the offer by clicking "Later".
    kestest::BoxRecorder boxes(QStringLiteral("Later"));
    MainWindow w;
    showAsAtStart(w);
    QTRY_COMPARE(boxes.seen().size(), 1);
    const kestest::SeenModal &box = boxes.seen().at(0);
    QCOMPARE(box.title, QStringLiteral("Check for Updates"));
    QCOMPARE(box.text, QStringLiteral("Updates for Kestrax Quillon 2.0 are available!"));
    QCOMPARE(box.informative,
             QStringLiteral("New Version : 2.1.6.0 <b>beta</b>\nDo you want to install now?"));
    // Plain-text format keeps the decoded "<b>beta</b>" visible as characters instead of bold
    // text.
    QCOMPARE(box.informativeFormat, Qt::PlainText);
    QVERIFY(box.buttons.contains("Install Now"));
    QVERIFY(box.buttons.contains("Later"));
    // a window for a wrong start to show; on a slower machine it only proves less
    QTest::qWait(200);
    QVERIFY(stub.arguments().isEmpty());
    // Choosing Later leaves the window enabled, as before the offer.
    QVERIFY(w.isEnabled());
}

void tst_MainWindowNews::brokenListsChangeNothing_data()
{
    QTest::addColumn<QByteArray>("body");
    // Each body breaks the update list differently: unclosed elements, a lowercase root, a Version
    // outside any PackageUpdate, and a PackageUpdate without a Version.
    QTest::newRow("not XML") << QByteArray("<Updates><PackageUpdate>");
    QTest::newRow("other root") << QByteArray("<updates><PackageUpdate><Version>9.0.0.0"
                                              "</Version></PackageUpdate></updates>");
    QTest::newRow("no package") << QByteArray("<Updates><Version>9.0.0.0</Version></Updates>");
    QTest::newRow("no version") << QByteArray("<Updates><PackageUpdate/></Updates>");
}

void tst_MainWindowNews::brokenListsChangeNothing()
{
    QFETCH(QByteArray, body);
    // The same broken body answers all three lists, so the tutorial and news readers get it too.
    for (const QString &path : {updatesPath, tutorialPath, newsPath})
        m_server.serve(path, body);
    kestest::BoxRecorder boxes;
    MainWindow w;
    HandledAnswers handled(w);
    showAsAtStart(w);
    // All three start-up answers are awaited first, so any box, tutorial or news item they could
    // have produced exists before the checks.
    QTRY_VERIFY_WITH_TIMEOUT(handled.count(tutorialPath) == 1 && handled.count(newsPath) == 1 &&
                                 handled.count(updatesPath) == 1,
                             30000);
    QMetaObject::invokeMethod(&w, "on_actionCheckForUpdates_triggered");
    // The check asked for by hand is handled as the second update answer; even then no box
    // appears.
    QTRY_COMPARE_WITH_TIMEOUT(handled.count(updatesPath), 2, 30000);
    QVERIFY(boxes.seen().isEmpty());
    QVERIFY(w.tutorials().isEmpty());
    QVERIFY(!newsAction(w)->isVisible());
}

void tst_MainWindowNews::tutorialsAreReadWithBothHalves()
{
    // Item one has English and Korean halves, item two no contents, and item three a German half
    // followed by two English halves; four more items bring the total to 7.
    QByteArray list = "<TutorialList>"
                      "<TutorialItem><TutorialContents lang=\"en\" icon=\"1\"><Title>Start</Title>"
                      "<Link>http://t/en</Link></TutorialContents>"
                      "<TutorialContents lang=\"ko\"><Title>시작</Title><Link>http://t/ko</Link>"
                      "</TutorialContents></TutorialItem>"
                      "<TutorialItem/>"
                      "<TutorialItem><TutorialContents lang=\"de\" icon=\"1\"><Title>Anfang"
                      "</Title></TutorialContents><TutorialContents lang=\"en\" icon=\"x\">"
                      "<Title>One</Title></TutorialContents><TutorialContents lang=\"en\">"
                      "<Link>http://t/2</Link></TutorialContents></TutorialItem>";
    for (int i = 0; i < 4; ++i)
        list += "<TutorialItem><TutorialContents lang=\"en\"><Title>More</Title>"
                "</TutorialContents></TutorialItem>";
    list += "</TutorialList>";
    m_server.serve(tutorialPath, list);
    MainWindow w;
    showAsAtStart(w);
    // Seven entries: the empty item is kept, none is dropped for lacking a link or icon.
    QTRY_COMPARE(w.tutorials().size(), 7);
    const kes::TutorialList &t = w.tutorials();
    QCOMPARE(t.at(0).english.icon, 1);
    QCOMPARE(t.at(0).english.title, QStringLiteral("Start"));
    QCOMPARE(t.at(0).english.link, QStringLiteral("http://t/en"));
    // The Korean half carries no icon attribute, so its icon reads 0.
    QCOMPARE(t.at(0).korean.icon, 0);
    QCOMPARE(t.at(0).korean.title, QStringLiteral("시작"));
    // an entry without contents still counts
    QVERIFY(t.at(1).english.title.isEmpty() && t.at(1).korean.title.isEmpty());
    // another language is skipped; a later half of one language overwrites what it carries
    QCOMPARE(t.at(2).english.title, QStringLiteral("One"));
    // The second English half carries only a link, so the title "One" from the first half survives
    // and the link comes from the second.
    QCOMPARE(t.at(2).english.link, QStringLiteral("http://t/2"));
    QCOMPARE(t.at(2).english.icon, 0);
}

void tst_MainWindowNews::newsIconTellsWhetherTheLatestNewsWasOpened_data()
{
    QTest::addColumn<QString>("storedDate");
    QTest::addColumn<QString>("storedNumber");
    QTest::addColumn<bool>("opened");
    // the last item (Korean) decides, not the record of the current language
    QTest::newRow("the last item's date and number") << "2024-03-01"
                                                     << "7" << true;
    QTest::newRow("the English record's") << "2024-03-02"
                                          << "8" << false;
    QTest::newRow("nothing opened yet") << ""
                                        << "" << false;
}

void tst_MainWindowNews::newsIconTellsWhetherTheLatestNewsWasOpened()
{
    QFETCH(QString, storedDate);
    QFETCH(QString, storedNumber);
    QFETCH(bool, opened);
    // Reading the default file first keeps every other option at its default before the language
    // and the stored news record are set.
    kes::Options options;
    ConfigFile::read(ConfigFile::defaultPath(), options);
    options.language = kes::languageEnglish;
    options.news.date = storedDate;
    options.news.num = storedNumber;
    QVERIFY(ConfigFile::write(ConfigFile::defaultPath(), options));
    // Items arrive as English, Japanese and Korean; the Japanese item lands in the English record
    // and the Korean one, being last, decides whether the news counts as opened.
    m_server.serve(newsPath, "<NewsList><News>"
                             "<Item lang=\"en\" date=\"2024-01-01\" num=\"1\"><Title>Old</Title>"
                             "<Text>old text</Text><Link>http://n/1</Link></Item>"
                             "<Item lang=\"ja\" date=\"2024-03-02\" num=\"8\"><Title>Hello</Title>"
                             "<Text>&lt;a href='file:///etc/passwd'&gt;x&lt;/a&gt;</Text></Item>"
                             "<Item lang=\"ko\" date=\"2024-03-01\" num=\"7\"><Title>소식</Title>"
                             "<Text>본문</Text></Item>"
                             "</News></NewsList>");
    MainWindow w;
    showAsAtStart(w);
    QAction *news = newsAction(w);
    QTRY_VERIFY(news->isVisible());
    // The off picture means the latest news was opened, the on picture means it was not; exactly
    // one of them must match.
    QCOMPARE(showsPicture(news, ":image/image/ico_push_off.png"), opened);
    QCOMPARE(showsPicture(news, ":image/image/ico_push_on.png"), !opened);
    // "ja" fills the English record, which is the current one
    QCOMPARE(news->toolTip(), QStringLiteral("Hello"));
    // Date and title come from the Japanese item while the link stays that of the earlier English
    // item, since the Japanese item has no Link.
    QCOMPARE(w.currentNews().date, QStringLiteral("2024-03-02"));
    QCOMPARE(w.currentNews().link, QStringLiteral("http://n/1"));
    // After switching to Korean the tooltip shows the Korean record's title.
    w.setLanguage(kes::languageKorean, false);
    QCOMPARE(news->toolTip(), QStringLiteral("소식"));
}

void tst_MainWindowNews::newsWithoutItemsLeavesTheActionHidden()
{
    // A News element without any Item leaves the action hidden and the current record empty.
    m_server.serve(newsPath, "<NewsList><News><Other/></News></NewsList>");
    MainWindow w;
    HandledAnswers handled(w);
    showAsAtStart(w);
    QTRY_COMPARE_WITH_TIMEOUT(handled.count(newsPath), 1, 30000);
    QVERIFY(!newsAction(w)->isVisible());
    QVERIFY(w.currentNews().title.isEmpty());
}

void tst_MainWindowNews::showNewsStoresWhatWasOpened()
{
    m_server.serve(newsPath, "<NewsList><News><Item lang=\"en\" date=\"2024-05-05\" num=\"12\">"
                             "<Title>T</Title><Text>Visit &lt;a href=\"file:///etc/passwd\"&gt;"
                             "here&lt;/a&gt;</Text></Item></News></NewsList>");
    MainWindow w;
    showAsAtStart(w);
    QAction *news = newsAction(w);
    QTRY_VERIFY(news->isVisible());
    // Nothing is stored yet, so the unread picture shows.
    QVERIFY(showsPicture(news, ":image/image/ico_push_on.png"));

    QList<QUrl> opened;
    // Replaces the program's URL opener so links are recorded rather than opened; it is reset
    // before the captured list goes out of scope.
    kes::setUrlOpener([&opened](const QUrl &url) {
        opened << url;
        return true;
    });
    QString shownText;
    // The callback runs on the news dialog while it is open: it records the label text, activates
    // two links and closes the dialog with OK.
    kestest::BoxRecorder boxes(QString(), [&shownText](QWidget *dialog) {
        auto *label = dialog->findChild<QLabel *>(QStringLiteral("textLabel"));
        shownText = label->text();
        QVERIFY(!label->openExternalLinks());
        emit label->linkActivated(QStringLiteral("file:///etc/passwd"));
        emit label->linkActivated(QStringLiteral("https://kestrix.example/news"));
        dialog->findChild<QPushButton *>(QStringLiteral("okButton"))->click();
    });
    news->trigger();
    kes::setUrlOpener(nullptr);
    QCOMPARE(boxes.classes(), QStringList("NewsDialog"));
    // The escaped text arrives as markup with its link, yet the label does not open links itself.
    QCOMPARE(shownText, QStringLiteral("Visit <a href=\"file:///etc/passwd\">here</a>"));
    // Of the two activated links only the https one reaches the opener.
    QCOMPARE(opened, QList<QUrl>({QUrl("https://kestrix.example/news")}));
    // Closing the dialog marks the news opened and stores its date and number in config.xml, which
    // a fresh read confirms.
    QVERIFY(showsPicture(news, ":image/image/ico_push_off.png"));
    kes::Options stored;
    ConfigFile::read(ConfigFile::defaultPath(), stored);
    QCOMPARE(stored.news.date, QStringLiteral("2024-05-05"));
    QCOMPARE(stored.news.num, QStringLiteral("12"));
}

void tst_MainWindowNews::knowbaseOpensTheManualOfTheLanguage()
{
    // Only the manual base is set; the window is never shown, since the manual link needs no
    // fetched list.
    setPlatform(QStringLiteral("ManualServer"), QStringLiteral("http://manual.test/"));
    MainWindow w;
    QList<QUrl> opened;
    kes::setUrlOpener([&opened](const QUrl &url) {
        opened << url;
        return true;
    });
    w.setLanguage(kes::languageEnglish, false);
    QMetaObject::invokeMethod(&w, "on_actionKnowbase_triggered");
    w.setLanguage(kes::languageKorean, false);
    QMetaObject::invokeMethod(&w, "on_actionKnowbase_triggered");
    kes::setUrlOpener(nullptr);
    QCOMPARE(opened.size(), 2);
    QCOMPARE(opened.at(0).toString(),
             QStringLiteral("http://manual.test/docs/en/software/kestrix/kestrix_quillon2/"
                            "?utm_source=kes_quillon2&utm_medium=link"));
    // The Korean manual uses the "kr" path segment, not "ko".
    QCOMPARE(opened.at(1).path(), QStringLiteral("/docs/kr/software/kestrix/kestrix_quillon2/"));
}

// The firmware guard words the packets carry can be replaced in the platform store; the main
// window puts them in force at start, for every transport it creates afterwards.
void tst_MainWindowNews::deviceFirmwareConstantsComeFromThePlatformStore()
{
    // The constants are process-wide, so they are saved and put back after the window's
    // construction has applied the store's value, keeping later tests on the defaults.
    const kes::DeviceConstants before = kes::deviceConstants();
    {
        auto store = kes::openPlatformSettings();
        // The value is given as hex text and must read back as the number 0x12345678.
        store->setValue(QStringLiteral("DeviceFirmware/ClearGuard1"), QStringLiteral("0x12345678"));
        store->sync();
    }
    MainWindow w;
    const kes::DeviceConstants inForce = kes::deviceConstants();
    kes::setDeviceConstants(before);
    QCOMPARE(inForce.clearGuard1, 0x12345678u);
    // A guard word missing from the store keeps its default.
    QCOMPARE(inForce.clearGuard2, kes::DeviceConstants().clearGuard2);
}

void tst_MainWindowNews::installThatCannotStartWarnsAndKeepsRunning()
{
    // A tool path that cannot exist makes the start fail after "Install Now" is clicked on the
    // offer.
    setPlatform(QStringLiteral("MaintenanceTool"), QStringLiteral("/nonexistent/maintenancetool"));
    m_server.serve(updatesPath, updates("2.1.5.10"));
    kestest::BoxRecorder boxes(QStringLiteral("Install Now"));
    MainWindow w;
    showAsAtStart(w);
    // The offer is box one and the failure warning box two.
    QTRY_COMPARE(boxes.seen().size(), 2);
    QCOMPARE(boxes.seen().at(1).title, QStringLiteral("Check for Updates"));
    QVERIFY(boxes.seen().at(1).text.startsWith(
        QStringLiteral("The maintenance tool could not be started.")));
    // the program still runs: a fresh event loop is not told to quit
    QEventLoop loop;
    // A fresh loop returns 1 only when its own timer ends it; a quit asked by the program would
    // end it with 0 first.
    QTimer::singleShot(100, &loop, [&loop] { loop.exit(1); });
    QCOMPARE(loop.exec(), 1);
}

void tst_MainWindowNews::installNowStartsTheToolAndQuits()
{
    kestest::StubTool stub;
    setPlatform(QStringLiteral("MaintenanceTool"), stub.path());
    m_server.serve(updatesPath, updates("3.0.0.0"));
    kestest::BoxRecorder boxes(QStringLiteral("Install Now"));
    MainWindow w;
    showAsAtStart(w);
    QEventLoop loop;
    // The timer is a fallback: the loop is expected to end with 0 from the program's quit well
    // before it fires.
    QTimer::singleShot(20000, &loop, [&loop] { loop.exit(1); });
    QCOMPARE(loop.exec(), 0); // ended by the program's quit
    QCOMPARE(boxes.seen().size(), 1);
    // The stub may record its arguments after the quit, so the check retries until "--updater"
    // appears.
    QTRY_COMPARE(stub.arguments(), QStringList("--updater"));
}

KES_QTEST_MAIN_IN_FRESH_HOME(tst_MainWindowNews)
#include "tst_mainwindownews.moc"
