#include "local_web_server.h"

#include <QTcpSocket>

LocalWebServer::LocalWebServer(QObject *parent) : QObject(parent)
{
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

bool LocalWebServer::listen()
{
    return m_server.listen(QHostAddress::LocalHost);
}

quint16 LocalWebServer::port() const
{
    return m_server.serverPort();
}

void LocalWebServer::setPage(const QString &path, const QByteArray &body,
                             const QByteArray &contentType, const QByteArray &headers)
{
    m_pages.insert(path, Page{body, contentType, headers});
}

QUrl LocalWebServer::url(const QString &path) const
{
    return urlOnHost(QStringLiteral("127.0.0.1"), path);
}

QUrl LocalWebServer::urlOnHost(const QString &host, const QString &path) const
{
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(host);
    url.setPort(port());
    url.setPath(path);
    return url;
}

int LocalWebServer::requestCount(const QString &path) const
{
    return m_requests.value(path);
}

QList<QByteArray> LocalWebServer::requestHeaders(const QString &path, const QByteArray &name) const
{
    QList<QByteArray> values;
    const QByteArray wanted = name.toLower() + ':';
    for (const QByteArray &header : m_requestHeaders.value(path)) {
        QByteArray value;
        for (const QByteArray &line : header.split('\n')) {
            if (line.toLower().startsWith(wanted))
                value = line.mid(wanted.size()).trimmed();
        }
        values.append(value);
    }
    return values;
}

void LocalWebServer::serve(QTcpSocket *socket)
{
    // Requests are small GETs; wait until the whole header has arrived.
    QByteArray request = socket->property("request").toByteArray() + socket->readAll();
    if (!request.contains("\r\n\r\n")) {
        socket->setProperty("request", request);
        return;
    }
    socket->setProperty("request", QByteArray());

    const QList<QByteArray> requestLine = request.left(request.indexOf("\r\n")).split(' ');
    QString path = requestLine.size() > 1 ? QString::fromLatin1(requestLine.at(1)) : QString();
    path = path.left(path.indexOf(QLatin1Char('?')) < 0 ? path.size() : path.indexOf(QLatin1Char('?')));
    m_requests[path] += 1;
    m_requestHeaders[path].append(request.left(request.indexOf("\r\n\r\n")));

    QByteArray response;
    const auto page = m_pages.constFind(path);
    if (page == m_pages.constEnd()) {
        const QByteArray body = "not found";
        response = "HTTP/1.1 404 Not Found\r\nContent-Type: text/plain\r\nContent-Length: "
                   + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    } else {
        response = "HTTP/1.1 200 OK\r\nContent-Type: " + page->contentType + "\r\n" +
                   page->headers + "Content-Length: " + QByteArray::number(page->body.size()) +
                   "\r\nCache-Control: no-store\r\nConnection: close\r\n\r\n" + page->body;
    }
    socket->write(response);
    socket->disconnectFromHost();
}
