/*
 * Checks that kes::openWebLink hands a link to the opener installed with kes::setUrlOpener and
 * returns true only for http or https addresses with a host, in any letter case. Other schemes,
 * empty hosts and relative links return false and reach no opener.
 */
#include "widgets/weblink.h"

#include <QSignalSpy>
#include <QTest>

// Links from outside the program open only as web addresses, through the one opener.
class tst_WebLink : public QObject
{
    Q_OBJECT

private slots:
    void onlyWebAddressesOpen_data();
    void onlyWebAddressesOpen();
};

void tst_WebLink::onlyWebAddressesOpen_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<bool>("opened");
    QTest::newRow("http") << "http://example.com/news" << true;
    QTest::newRow("https, upper-case scheme") << "HTTPS://example.com/" << true;
    QTest::newRow("file") << "file:///etc/passwd" << false;
    QTest::newRow("smb") << "smb://server/share" << false;
    QTest::newRow("custom handler") << "ms-settings:privacy" << false;
    QTest::newRow("javascript") << "javascript:alert(1)" << false;
    QTest::newRow("no host") << "http:///path" << false;
    QTest::newRow("relative") << "news.html" << false;
}

void tst_WebLink::onlyWebAddressesOpen()
{
    QFETCH(QString, link);
    QFETCH(bool, opened);
    QList<QUrl> seen;
    // The recording opener lets each row count the calls; it is reset to null afterwards.
    kes::setUrlOpener([&seen](const QUrl &url) {
        seen << url;
        return true;
    });
    QCOMPARE(kes::openWebLink(QUrl(link)), opened);
    QCOMPARE(seen.size(), opened ? 1 : 0);
    kes::setUrlOpener(nullptr);
}

QTEST_GUILESS_MAIN(tst_WebLink)
#include "tst_weblink.moc"
