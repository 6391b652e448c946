#include "app/updatefeed.h"

#include "app/platformsettings.h"
#include "app/serverlists.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <functional>

namespace {
const QString updatesPath = QStringLiteral("/kes_quillon2/win32/Updates.xml");
const QString tutorialPath = QStringLiteral("/kes_quillon2/Tutorial.xml");
const QString newsPath = QStringLiteral("/kes_quillon2/News.xml");

void fetch(QNetworkAccessManager *network, const QUrl &server, const QString &path,
           QObject *context, const std::function<void(QNetworkReply *)> &done)
{
    QNetworkReply *reply = network->get(QNetworkRequest(kes::serverUrl(server, path)));
    // The answer is held in memory until it ends, so one that grows past any real list is
    // dropped as it arrives, whatever length it announced. The network thread keeps reading
    // while the drop waits its turn here, so the reply's buffer is bounded too: past it the
    // network thread stops reading.
    reply->setReadBufferSize(kes::maxServerListBytes + 64 * 1024);
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                     [reply, path](qint64 received, qint64 total) {
                         if (reply->isFinished() || (received <= kes::maxServerListBytes &&
                                                     total <= kes::maxServerListBytes))
                             return;
                         qWarning("Server list %s dropped: larger than %lld bytes",
                                  qPrintable(path), qlonglong(kes::maxServerListBytes));
                         reply->abort();
                     });
    QObject::connect(reply, &QNetworkReply::finished, context, [reply, done] {
        reply->deleteLater();
        done(reply);
    });
}
} // namespace

UpdateFeed::UpdateFeed(const QString &ownVersion, QObject *parent)
    : QObject(parent)
    , m_ownVersion(ownVersion)
{
}

QNetworkAccessManager *UpdateFeed::network()
{
    if (!m_network)
        m_network = new QNetworkAccessManager(this);
    return m_network;
}

void UpdateFeed::checkForUpdates(bool asked)
{
    fetch(network(), m_server, updatesPath, this, [this, asked](QNetworkReply *reply) {
        // A failed or dropped download offers nothing.
        if (reply->error() != QNetworkReply::NoError)
            return;
        const QString version = kes::offeredVersion(reply->readAll());
        if (version.isEmpty())
            return;
        if (kes::isNewerVersion(version, m_ownVersion))
            emit newerVersionOffered(version);
        else if (asked)
            emit upToDate();
    });
}

void UpdateFeed::fetchTutorials()
{
    fetch(network(), m_server, tutorialPath, this, [this](QNetworkReply *reply) {
        if (reply->error() != QNetworkReply::NoError ||
            !kes::readTutorials(reply->readAll(), &m_tutorials))
            return;
        if (!m_tutorials.isEmpty())
            emit tutorialsArrived();
    });
}

void UpdateFeed::fetchNews()
{
    fetch(network(), m_server, newsPath, this, [this](QNetworkReply *reply) {
        kes::NewsItem *last = nullptr;
        if (reply->error() != QNetworkReply::NoError ||
            !kes::readNews(reply->readAll(), &m_newsEn, &m_newsKo, &last))
            return;
        emit newsArrived(last->date, last->number);
    });
}
