#pragma once

#include "widgets/newsitem.h"

#include <QObject>
#include <QString>
#include <QUrl>

class QNetworkAccessManager;

// Downloads the lists of the maker's application server (program updates, tutorials, news),
// keeps what they hold and says what came of them; the window decides what to show. A failed
// or broken download changes nothing and says nothing: none of it is needed to work with
// devices. Nothing downloaded is ever run.
class UpdateFeed : public QObject
{
    Q_OBJECT

public:
    explicit UpdateFeed(const QString &ownVersion, QObject *parent = nullptr);

    void setServer(const QUrl &applicationServer) { m_server = applicationServer; }
    // `asked`: the user asked, so an up-to-date program is answered as well.
    void checkForUpdates(bool asked);
    void fetchTutorials();
    void fetchNews();
    void setKorean(bool korean) { m_news = korean ? &m_newsKo : &m_newsEn; }

    const kes::TutorialList &tutorials() const { return m_tutorials; }
    // The latest news in the chosen language.
    const kes::NewsItem &news() const { return *m_news; }

    // The manager the lists are fetched with, made by the first request or the first that asks
    // for it: making it loads the network stack and its plug-ins, which a program that has
    // fetched nothing yet does not need.
    QNetworkAccessManager *network();

signals:
    void newerVersionOffered(const QString &version);
    void upToDate();
    void tutorialsArrived();
    // The date and number of the latest item of the list, in whichever language it is.
    void newsArrived(const QString &latestDate, const QString &latestNumber);

private:
    QNetworkAccessManager *m_network = nullptr;
    QString m_ownVersion;
    QUrl m_server;
    kes::TutorialList m_tutorials;
    kes::NewsItem m_newsKo;
    kes::NewsItem m_newsEn;
    kes::NewsItem *m_news = &m_newsEn;
};
