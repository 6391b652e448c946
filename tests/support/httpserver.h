#pragma once

#include <QByteArray>
#include <QMap>
#include <QObject>
#include <QStringList>
#include <QTcpServer>
#include <QUrl>

class QTcpSocket;

namespace kestest {

// A small HTTP/1.0 server on 127.0.0.1 for download tests: it answers GET requests for the
// paths it was given with their bodies (200), anything else with 404, and closes each
// connection after the answer. It records the paths it was asked for.
// An open-ended path is answered without a length and its connection held open: the test
// hands out the rest of the body piece by piece, as a slow or endless server would.
class HttpServer : public QObject
{
    Q_OBJECT
public:
    explicit HttpServer(QObject *parent = nullptr);

    bool listen();
    QUrl baseUrl() const;

    void serve(const QString &path, const QByteArray &body);
    void serveOpenEnded(const QString &path, const QByteArray &start);
    void remove(const QString &path);
    QStringList requests() const { return m_requests; }

    // Writes more of the body to every open-ended answer of the path under way.
    void sendMore(const QString &path, const QByteArray &bytes);
    // Connections the clients have not closed yet.
    int openConnections() const { return m_connections.size(); }

signals:
    void requested(const QString &path);

private:
    void onNewConnection();
    void answer(QTcpSocket *socket);

    QMap<QString, QByteArray> m_bodies;
    QStringList m_openEnded;
    QStringList m_requests;
    // each connection with the path it answers, empty until its request is complete
    QMap<QTcpSocket *, QString> m_connections;
    // last, so its connections, which end as it goes, find their record still there
    QTcpServer m_server;
};

} // namespace kestest
