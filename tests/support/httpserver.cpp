/*
 * Serves fixed byte bodies over HTTP/1.0 on localhost. serve, serveOpenEnded and remove edit the
 * path tables. onNewConnection tracks each socket, and answer gathers a request until its blank
 * line, then replies once per connection. Open-ended answers keep their socket open, so sendMore
 * can write more bytes to every connection answering that path; all other answers close after
 * writing. m_connections holds each live socket with the path it answered, empty until then.
 */
#include "httpserver.h"

#include <QTcpSocket>

namespace kestest {

HttpServer::HttpServer(QObject *parent)
    : QObject(parent)
{
    connect(&m_server, &QTcpServer::newConnection, this, &HttpServer::onNewConnection);
}

bool HttpServer::listen()
{
    // Port 0 lets the system pick a free port; baseUrl reads it back, so listen must succeed
    // first.
    return m_server.listen(QHostAddress::LocalHost, 0);
}

QUrl HttpServer::baseUrl() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()));
}

void HttpServer::serve(const QString &path, const QByteArray &body)
{
    // Clearing the open-ended mark first lets a plain serve turn an open-ended path back into a
    // fixed one, and keeps serveOpenEnded from listing a path twice.
    m_openEnded.removeAll(path);
    m_bodies.insert(path, body);
}

void HttpServer::serveOpenEnded(const QString &path, const QByteArray &start)
{
    serve(path, start);
    m_openEnded.append(path);
}

void HttpServer::remove(const QString &path)
{
    m_openEnded.removeAll(path);
    m_bodies.remove(path);
}

void HttpServer::sendMore(const QString &path, const QByteArray &bytes)
{
    for (auto c = m_connections.cbegin(); c != m_connections.cend(); ++c) {
        if (c.value() == path) {
            c.key()->write(bytes);
            c.key()->flush();
        }
    }
}

void HttpServer::onNewConnection()
{
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        m_connections.insert(socket, QString());
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_connections.remove(socket);
            socket->deleteLater();
        });
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { answer(socket); });
    }
}

void HttpServer::answer(QTcpSocket *socket)
{
    // A request may arrive over several readyRead signals, so its bytes pile up in a dynamic
    // property on the socket.
    QByteArray request = socket->property("request").toByteArray() + socket->readAll();
    socket->setProperty("request", request);
    // Bytes that arrive after a connection has been answered are kept but not answered again.
    if (!request.contains("\r\n\r\n") || !m_connections.value(socket).isEmpty())
        return;
    // A request line such as "GET /a.xml HTTP/1.0" splits on spaces, and its second word is the
    // path.
    const QList<QByteArray> line = request.left(request.indexOf("\r\n")).split(' ');
    const QString path = line.size() > 1 ? QString::fromLatin1(line.at(1)) : QString();
    m_requests.append(path);
    m_connections.insert(socket, path);
    const bool found = m_bodies.contains(path);
    const QByteArray body = found ? m_bodies.value(path) : QByteArray("not found");
    QByteArray answer = found ? "HTTP/1.0 200 OK\r\n" : "HTTP/1.0 404 Not Found\r\n";
    answer += "Content-Type: text/xml\r\n";
    if (m_openEnded.contains(path)) {
        // no length: the body goes on until the connection ends, which the test decides
        socket->write(answer + "\r\n" + body);
        socket->flush();
    } else {
        answer += "Content-Length: " + QByteArray::number(body.size()) +
                  "\r\nConnection: close\r\n\r\n" + body;
        socket->write(answer);
        // Content-Length plus disconnectFromHost: the socket closes once the written answer has
        // gone out.
        socket->disconnectFromHost();
    }
    emit requested(path);
}

} // namespace kestest
