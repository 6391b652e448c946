// The start page: the maker's links by language, the tutorial rows, the news, and that links
// from downloaded lists open only when they are web addresses.
#include "control/startwidget.h"
#include "resources/kesresources.h"
#include "widgets/weblink.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

// With no link, each language gets its own web address numbered n; a given link is used for both
// languages.
kes::TutorialItem tutorial(int n, int icon = 0, const QString &link = QString())
{
    kes::TutorialItem t;
    t.english = {icon, QStringLiteral("Tutorial %1").arg(n),
                 link.isEmpty() ? QStringLiteral("https://video.example/en/%1").arg(n) : link};
    t.korean = {icon, QStringLiteral("강좌 %1").arg(n),
                link.isEmpty() ? QStringLiteral("https://video.example/ko/%1").arg(n) : link};
    return t;
}

// Filled by recordWarning while it is installed; only QtWarningMsg messages are kept.
QStringList warnings;

void recordWarning(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    if (type == QtWarningMsg)
        warnings << text;
}

} // namespace

class tst_StartWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { kes::initResources(); }
    void init()
    {
        m_opened.clear();
        // The opener records the URL and reports success instead of opening anything; cleanup sets
        // an empty one back.
        kes::setUrlOpener([this](const QUrl &url) {
            m_opened << url.toString();
            return true;
        });
    }
    void cleanup() { kes::setUrlOpener({}); }
    void constructionShowsOnlyLinksAndThePicture();
    void linkButtonsOpenTheTargetsOfTheLanguage_data();
    void linkButtonsOpenTheTargetsOfTheLanguage();
    void atMostFiveTutorialRowsInTheLanguage();
    void emptyTutorialListStillShowsTheHeading();
    void downloadedLinksOpenOnlyAsWebAddresses_data();
    void downloadedLinksOpenOnlyAsWebAddresses();
    void languageSwitchKeepsTutorialsAndNews();
    void newsAndTutorialsTakeTheirPlaceInTheColumnAndTabOrder_data();
    void newsAndTutorialsTakeTheirPlaceInTheColumnAndTabOrder();

private:
    QStringList m_opened;
};

void tst_StartWidget::constructionShowsOnlyLinksAndThePicture()
{
    warnings.clear();
    // The handler is installed only around construction and the previous one is restored at once,
    // so later messages go to the usual output.
    const QtMessageHandler previous = qInstallMessageHandler(recordWarning);
    StartWidget page;
    qInstallMessageHandler(previous);
    // the form's connection of its buttons by name finds a button for every handler it meets
    QCOMPARE(warnings, QStringList());
    // the tutorial and news frames may not even be made before there is something to show
    for (const char *frame : {"tutorialFrame", "newsFrame"}) {
        const QWidget *w = page.findChild<QWidget *>(frame);
        QVERIFY2(!w || w->isHidden(), frame);
    }
    // The default frame shows until news arrives; setNews shows newsFrame and hides the default
    // frame.
    QVERIFY(!page.findChild<QWidget *>("defaultFrame")->isHidden());
    kes::NewsItem news;
    news.text = QStringLiteral("<b>New firmware</b>");
    page.setNews(news);
    QVERIFY(!page.findChild<QWidget *>("newsFrame")->isHidden());
    QVERIFY(page.findChild<QWidget *>("defaultFrame")->isHidden());
    // The news text, markup included, reaches the label unchanged.
    QCOMPARE(page.findChild<QLabel *>("text")->text(), news.text);
}

void tst_StartWidget::linkButtonsOpenTheTargetsOfTheLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("url");
    // Every link target ends with the same query suffix q.
    const QString q = QStringLiteral("?utm_source=kes_quillon2&utm_medium=link");
    QTest::newRow("maker en") << "en"
                              << "linkButton1"
                              << "http://www.velmora.example/" + q;
    QTest::newRow("maker ko") << "ko"
                              << "linkButton1"
                              << "http://www.velmora.example.kr/" + q;
    QTest::newRow("family ko") << "ko"
                               << "linkButton2"
                               << "http://www.kestrix.example/" + q;
    QTest::newRow("manual en") << "en"
                               << "linkButton3"
                               << "http://docs.kestrix.example/" + q;
    QTest::newRow("manual ko") << "ko"
                               << "linkButton3"
                               << "http://docs.kestrix.example/docs/kr/" + q;
    // Any language other than ko, such as de, gets the non-Korean target.
    QTest::newRow("forum other") << "de"
                                 << "linkButton4"
                                 << "http://community.velmora.example/" + q;
    QTest::newRow("forum ko") << "ko"
                              << "linkButton4"
                              << "http://forum.velmora.example.kr/service/forum.php" + q;
}

void tst_StartWidget::linkButtonsOpenTheTargetsOfTheLanguage()
{
    QFETCH(QString, language);
    QFETCH(QString, button);
    QFETCH(QString, url);
    StartWidget page;
    page.setLanguage(language);
    page.findChild<QPushButton *>(button)->click();
    // Each click opens exactly one URL.
    QCOMPARE(m_opened, QStringList{url});
}

void tst_StartWidget::atMostFiveTutorialRowsInTheLanguage()
{
    StartWidget page;
    page.setLanguage(QStringLiteral("ko"));
    kes::TutorialList list;
    // Seven tutorials, of which only the second has icon 1.
    for (int n = 1; n <= 7; ++n)
        list.append(tutorial(n, n == 2 ? 1 : 0));
    page.setTutorials(list);
    QVERIFY(!page.findChild<QWidget *>("tutorialFrame")->isHidden());
    // Only five rows exist; they show the Korean titles because the language is ko, and only row 2
    // has an icon pixmap.
    for (int row = 1; row <= 5; ++row) {
        auto *b = page.findChild<QPushButton *>(QStringLiteral("tutorialButton%1").arg(row));
        QVERIFY(!b->isHidden());
        QCOMPARE(b->text(), QStringLiteral("강좌 %1").arg(row));
        const QPixmap icon = page.findChild<QLabel *>(QStringLiteral("tutorialIcon%1").arg(row))
                                 ->pixmap(Qt::ReturnByValue);
        QCOMPARE(!icon.isNull(), row == 2);
    }
    page.findChild<QPushButton *>("tutorialButton3")->click();
    QCOMPARE(m_opened, QStringList{"https://video.example/ko/3"});
    // the next list rebuilds the rows, in the language set meanwhile
    page.setLanguage(QStringLiteral("en"));
    // A one-item list must also hide rows 2 to 5 left over from the earlier list.
    page.setTutorials({tutorial(9)});
    QCOMPARE(page.findChild<QPushButton *>("tutorialButton1")->text(),
             QStringLiteral("Tutorial 9"));
    QVERIFY(page.findChild<QWidget *>("tutorialButton2")->isHidden());
}

void tst_StartWidget::emptyTutorialListStillShowsTheHeading()
{
    StartWidget page;
    // An empty list still shows the frame, with all five rows hidden.
    page.setTutorials({});
    QVERIFY(!page.findChild<QWidget *>("tutorialFrame")->isHidden());
    for (int row = 1; row <= 5; ++row)
        QVERIFY(page.findChild<QWidget *>(QStringLiteral("tutorialButton%1").arg(row))->isHidden());
}

void tst_StartWidget::downloadedLinksOpenOnlyAsWebAddresses_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<bool>("opened");
    // Only http and https with a host are opened; file, hostless http, javascript and smb links
    // are refused.
    QTest::newRow("https") << "https://video.example/a" << true;
    QTest::newRow("http") << "http://video.example/a" << true;
    QTest::newRow("file") << "file:///etc/passwd" << false;
    QTest::newRow("no host") << "http:///a" << false;
    QTest::newRow("script") << "javascript:alert(1)" << false;
    QTest::newRow("custom handler") << "smb://server/share" << false;
}

void tst_StartWidget::downloadedLinksOpenOnlyAsWebAddresses()
{
    QFETCH(QString, link);
    QFETCH(bool, opened);
    StartWidget page;
    // The same rule is checked for a tutorial button and for a link in the news label.
    page.setTutorials({tutorial(1, 0, link)});
    page.findChild<QPushButton *>("tutorialButton1")->click();
    QCOMPARE(m_opened.size(), opened ? 1 : 0);
    m_opened.clear();
    kes::NewsItem news;
    news.text = QStringLiteral("<a href=\"%1\">more</a>").arg(link);
    page.setNews(news);
    // linkActivated is emitted directly rather than clicking a rendered anchor.
    emit page.findChild<QLabel *>("text")->linkActivated(link);
    QCOMPARE(m_opened.size(), opened ? 1 : 0);
}

void tst_StartWidget::languageSwitchKeepsTutorialsAndNews()
{
    StartWidget page;
    page.setTutorials({tutorial(1)});
    kes::NewsItem news;
    news.text = QStringLiteral("News text");
    page.setNews(news);
    // The text is changed first, so finding the original text after LanguageChange proves the
    // retranslation rewrote it, while tutorials and news stay.
    page.findChild<QPushButton *>("linkButton1")->setText(QStringLiteral("changed"));
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(&page, &change);
    QCOMPARE(page.findChild<QPushButton *>("linkButton1")->text(), QStringLiteral("Velmora"));
    QCOMPARE(page.findChild<QPushButton *>("tutorialButton1")->text(),
             QStringLiteral("Tutorial 1"));
    QCOMPARE(page.findChild<QLabel *>("text")->text(), QStringLiteral("News text"));
}

// Whichever comes first from the server, the column reads links, tutorials, news, and the
// keyboard goes through them in that order.
void tst_StartWidget::newsAndTutorialsTakeTheirPlaceInTheColumnAndTabOrder_data()
{
    QTest::addColumn<bool>("newsFirst");
    QTest::newRow("tutorials first") << false;
    QTest::newRow("news first") << true;
}

void tst_StartWidget::newsAndTutorialsTakeTheirPlaceInTheColumnAndTabOrder()
{
    QFETCH(bool, newsFirst);
    StartWidget page;
    // A large size gives the layout room for every frame in the column.
    page.resize(1200, 900);
    kes::NewsItem news;
    news.text = QStringLiteral("News text");
    if (newsFirst)
        page.setNews(news);
    page.setTutorials({tutorial(1), tutorial(2)});
    if (!newsFirst)
        page.setNews(news);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));

    // Returns the widget's top in page coordinates, or -1 when it is missing, which fails the
    // comparisons below.
    auto top = [&page](const char *name) {
        const QWidget *w = page.findChild<QWidget *>(name);
        return w ? w->mapTo(&page, QPoint(0, 0)).y() : -1;
    };
    QVERIFY(top("linkButton1") < top("tutorialFrame"));
    QVERIFY(top("tutorialFrame") < top("newsFrame"));
    // The tutorial frame is placed inside centerFrame.
    QCOMPARE(page.findChild<QWidget *>("tutorialFrame")->parentWidget(),
             page.findChild<QWidget *>("centerFrame"));

    // Rows 3 to 5 are in the chain even with two tutorials, because nextStop looks only at the
    // focus policy, not at visibility.
    QWidget *expected[] = {
        page.findChild<QWidget *>("linkButton4"),     page.findChild<QWidget *>("tutorialButton1"),
        page.findChild<QWidget *>("tutorialButton2"), page.findChild<QWidget *>("tutorialButton3"),
        page.findChild<QWidget *>("tutorialButton4"), page.findChild<QWidget *>("tutorialButton5"),
        page.findChild<QWidget *>("scrollArea")};
    // the next widget that the Tab key can stop at
    auto nextStop = [](QWidget *w) {
        // Steps along the focus chain until a widget whose policy includes Tab focus; the chain
        // wraps around, so the loop ends.
        do
            w = w->nextInFocusChain();
        while (!(w->focusPolicy() & Qt::TabFocus));
        return w;
    };
    // Each widget must lead straight to the next one in the expected order.
    for (size_t i = 0; i + 1 < std::size(expected); ++i) {
        QVERIFY(expected[i]);
        QCOMPARE(nextStop(expected[i]), expected[i + 1]);
    }
}

QTEST_MAIN(tst_StartWidget)
#include "tst_startwidget.moc"
