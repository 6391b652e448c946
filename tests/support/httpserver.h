#pragma once

#include <QByteArray>
#include <QMap>
#include <QObject>
#include <QStringList>
#include <QTcpServer>
#include <QUrl>

namespace kestest {

// A small HTTP/1.0 server on 127.0.0.1 for download tests: it answers GET requests for the
// paths it was given with their bodies (200), anything else with 404, and closes each
// connection after the answer. It records the paths it was asked for.
class HttpServer : public QObject
{
    Q_OBJECT
public:
    explicit HttpServer(QObject *parent = nullptr);

    bool listen();
    QUrl baseUrl() const;

    void serve(const QString &path, const QByteArray &body);
    void remove(const QString &path);
    QStringList requests() const { return m_requests; }

signals:
    void requested(const QString &path);

private:
    void onNewConnection();

    QTcpServer m_server;
    QMap<QString, QByteArray> m_bodies;
    QStringList m_requests;
};

} // namespace kestest
