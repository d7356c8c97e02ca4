/*
 * Answers HTTP requests from pages held in memory or from files in folders, and records what was
 * asked for. A new connection leads to serve, which gathers the request header, counts the request
 * and either puts it aside until releaseHeld or passes it to answer. The page is looked up only in
 * answer, so a held request gets the page as it is set at release. Each response ends its
 * connection.
 */
#include "local_web_server.h"

#include <QFile>
#include <QFileInfo>
#include <QTcpSocket>
#include <QTimer>

namespace {

QByteArray contentTypeOf(const QString &fileName)
{
    // Looked up by the part after the last dot in lower case: "LOGO.PNG" gives image/png, and an
    // unlisted or missing suffix gives the general binary type.
    static const QHash<QString, QByteArray> types = {
        {QStringLiteral("html"), QByteArrayLiteral("text/html; charset=utf-8")},
        {QStringLiteral("js"), QByteArrayLiteral("text/javascript; charset=utf-8")},
        {QStringLiteral("css"), QByteArrayLiteral("text/css; charset=utf-8")},
        {QStringLiteral("json"), QByteArrayLiteral("application/json")},
        {QStringLiteral("svg"), QByteArrayLiteral("image/svg+xml")},
        {QStringLiteral("png"), QByteArrayLiteral("image/png")},
        {QStringLiteral("gif"), QByteArrayLiteral("image/gif")},
        {QStringLiteral("woff"), QByteArrayLiteral("font/woff")},
        {QStringLiteral("woff2"), QByteArrayLiteral("font/woff2")},
    };
    return types.value(QFileInfo(fileName).suffix().toLower(),
                       QByteArrayLiteral("application/octet-stream"));
}

} // namespace

LocalWebServer::LocalWebServer(QObject *parent) : QObject(parent)
{
    // Takes all waiting connections at once. A socket deletes itself on disconnecting, so whatever
    // keeps one for later must notice that it has gone.
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

bool LocalWebServer::listen()
{
    return listen(QHostAddress(QHostAddress::LocalHost));
}

bool LocalWebServer::listen(const QHostAddress &address)
{
    // With no port named, the system picks a free one, so port and the URLs built from it are
    // right only after this succeeds.
    return m_server.listen(address);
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

void LocalWebServer::setDelay(const QString &path, int milliseconds)
{
    m_delays.insert(path, milliseconds);
}

void LocalWebServer::setFolder(const QString &prefix, const QDir &folder)
{
    // The closing slash keeps "/lib" from also matching "/library/a.js".
    m_folders.insert(prefix.endsWith(QLatin1Char('/')) ? prefix : prefix + QLatin1Char('/'),
                     folder);
}

// Only files below the folder itself are served: a path that climbs out of
// it with ".." is not found.
bool LocalWebServer::readFromFolder(const QString &path, Page *page) const
{
    // The first matching prefix decides, even if the file is not there. QHash has no fixed order,
    // so prefixes should not lie inside one another.
    for (auto folder = m_folders.constBegin(); folder != m_folders.constEnd(); ++folder) {
        if (!path.startsWith(folder.key()))
            continue;
        // Cleaning comes before the check: "a/../b.js" becomes "b.js" and is served, while
        // "a/../../b.js" becomes "../b.js" and is refused. An absolute path is refused because
        // filePath would return it without the folder.
        const QString relative = QDir::cleanPath(path.mid(folder.key().size()));
        if (relative.isEmpty() || relative.startsWith(QLatin1String("..")) ||
            QDir::isAbsolutePath(relative))
            return false;
        QFile file(folder.value().filePath(relative));
        if (!file.open(QIODevice::ReadOnly))
            return false;
        page->body = file.readAll();
        page->contentType = contentTypeOf(relative);
        return true;
    }
    return false;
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
    // The colon keeps "Accept" from matching "Accept-Language". If a header is repeated within a
    // request, its last value counts.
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
    // A header may arrive in pieces; the socket's own property keeps them, so connections do not
    // mix.
    if (!request.contains("\r\n\r\n")) {
        socket->setProperty("request", request);
        return;
    }
    socket->setProperty("request", QByteArray());

    const QList<QByteArray> requestLine = request.left(request.indexOf("\r\n")).split(' ');
    QString path = requestLine.size() > 1 ? QString::fromLatin1(requestLine.at(1)) : QString();
    // The query is cut off, so "/a.html?x=1" counts, waits and is answered as "/a.html".
    path = path.left(path.indexOf(QLatin1Char('?')) < 0 ? path.size()
                                                        : path.indexOf(QLatin1Char('?')));
    // Recorded before the hold is looked at, so a test can see that a held request has arrived.
    m_requests[path] += 1;
    m_requestHeaders[path].append(request.left(request.indexOf("\r\n\r\n")));
    if (m_holding.value(path)) {
        m_held.append({QPointer<QTcpSocket>(socket), path});
        return;
    }
    answer(socket, path);
}

void LocalWebServer::releaseHeld()
{
    // Cleared first, so that requests from now on are answered directly.
    m_holding.clear();
    const auto held = std::exchange(m_held, {});
    for (const auto &[socket, path] : held) {
        if (socket && socket->state() == QAbstractSocket::ConnectedState)
            answer(socket, path);
    }
}

void LocalWebServer::answer(QTcpSocket *socket, const QString &path)
{
    QByteArray response;
    Page page;
    const auto fixed = m_pages.constFind(path);
    // A fixed page goes before a file of the same path, even if its body is empty.
    if (fixed != m_pages.constEnd())
        page = *fixed;
    if (fixed == m_pages.constEnd() && !readFromFolder(path, &page)) {
        const QByteArray body = "not found";
        response = "HTTP/1.1 404 Not Found\r\nContent-Type: text/plain\r\nContent-Length: " +
                   QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    } else {
        response = "HTTP/1.1 200 OK\r\nContent-Type: " + page.contentType + "\r\n" +
                   page.headers + "Content-Length: " + QByteArray::number(page.body.size()) +
                   "\r\nCache-Control: no-store\r\nConnection: close\r\n\r\n" + page.body;
    }
    const int delay = m_delays.value(path);
    if (delay > 0) {
        // The socket is the timer's context: if it is deleted during the delay, nothing is
        // written.
        QTimer::singleShot(delay, socket, [socket, response] {
            socket->write(response);
            socket->disconnectFromHost();
        });
        return;
    }
    socket->write(response);
    // Closes only once the written bytes have been sent.
    socket->disconnectFromHost();
}
