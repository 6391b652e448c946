#include "app/updatefeed.h"

#include "app/platformsettings.h"
#include "app/serverlists.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <functional>
#include <memory>

namespace {
const QString updatesPath = QStringLiteral("/kes_quillon2/win32/Updates.xml");
const QString tutorialPath = QStringLiteral("/kes_quillon2/Tutorial.xml");
const QString newsPath = QStringLiteral("/kes_quillon2/News.xml");

// How far the network thread may read ahead of this thread: a list is taken in pieces as they
// arrive, so the reply itself never holds much.
constexpr qint64 readAheadBytes = 64 * 1024;

// Fetches one list and hands its body to `arrived` when the download ended well; a failed one
// says nothing. The body is taken where its bytes arrive, so a list past the bound, announced or
// received, is dropped, logged and its connection closed at once, however the network layer
// paces its reports.
void fetch(QNetworkAccessManager *network, const QUrl &server, const QString &path,
           QObject *context, const std::function<void(const QByteArray &)> &arrived)
{
    QNetworkReply *reply = network->get(QNetworkRequest(kes::serverUrl(server, path)));
    reply->setReadBufferSize(readAheadBytes);
    auto body = std::make_shared<QByteArray>();
    auto dropped = std::make_shared<bool>(false);
    // Takes what has arrived, never more than one byte past the bound; false once dropped.
    const auto take = [reply, path, body, dropped] {
        if (*dropped)
            return false;
        body->append(reply->read(kes::maxServerListBytes + 1 - body->size()));
        const qint64 announced = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
        if (body->size() <= kes::maxServerListBytes && announced <= kes::maxServerListBytes)
            return true;
        *dropped = true;
        body->clear();
        qWarning("Server list %s dropped: larger than %lld bytes", qPrintable(path),
                 qlonglong(kes::maxServerListBytes));
        return false;
    };
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, take] {
        if (!take())
            reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::finished, context, [reply, take, body, arrived] {
        reply->deleteLater();
        if (take() && reply->error() == QNetworkReply::NoError)
            arrived(*body);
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
    fetch(network(), m_server, updatesPath, this, [this, asked](const QByteArray &list) {
        const QString version = kes::offeredVersion(list);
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
    fetch(network(), m_server, tutorialPath, this, [this](const QByteArray &list) {
        if (!kes::readTutorials(list, &m_tutorials))
            return;
        if (!m_tutorials.isEmpty())
            emit tutorialsArrived();
    });
}

void UpdateFeed::fetchNews()
{
    fetch(network(), m_server, newsPath, this, [this](const QByteArray &list) {
        kes::NewsItem *last = nullptr;
        if (!kes::readNews(list, &m_newsEn, &m_newsKo, &last))
            return;
        emit newsArrived(last->date, last->number);
    });
}
