#pragma once

#include <QByteArray>
#include <QDir>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

#include <utility>

// A tiny HTTP server on the loopback interface that serves fixed pages, so
// tests can load real pages over real origins: 127.0.0.1 and localhost on the
// same port are two different origins.
class LocalWebServer : public QObject
{
    Q_OBJECT

public:
    explicit LocalWebServer(QObject *parent = nullptr);

    // Listens on 127.0.0.1 on a free port.
    bool listen();
    // Listens on another loopback address (127.0.0.2 and so on are each a
    // site of their own), on a free port.
    bool listen(const QHostAddress &address);
    quint16 port() const;

    // headers: further response header lines, each ending in CR LF.
    void setPage(const QString &path, const QByteArray &body,
                 const QByteArray &contentType = QByteArrayLiteral("text/html; charset=utf-8"),
                 const QByteArray &headers = {});

    // Answers requests for the path only after the given time, as a slow
    // server of images or advertisements does.
    void setDelay(const QString &path, int milliseconds);

    // Serves the files under folder as <prefix>/<relative path>, for pages
    // built on libraries that consist of many files.
    void setFolder(const QString &prefix, const QDir &folder);

    // http://127.0.0.1:<port><path>
    QUrl url(const QString &path) const;
    // http://<host>:<port><path>, for a second origin on the same server.
    QUrl urlOnHost(const QString &host, const QString &path) const;

    // Requests for the path get no answer until releaseHeld(), as from a
    // site that is slow to answer.
    void hold(const QString &path) { m_holding.insert(path, true); }
    // Answers the requests held so far, and those to come.
    void releaseHeld();

    int requestCount(const QString &path) const;
    // The value of a request header in each request for the path so far, in
    // order; empty where a request had no such header.
    QList<QByteArray> requestHeaders(const QString &path, const QByteArray &name) const;

private:
    struct Page
    {
        QByteArray body;
        QByteArray contentType;
        QByteArray headers;
    };

    void serve(QTcpSocket *socket);
    void answer(QTcpSocket *socket, const QString &path);
    bool readFromFolder(const QString &path, Page *page) const;

    QTcpServer m_server;
    QHash<QString, Page> m_pages;
    QHash<QString, QDir> m_folders;
    QHash<QString, int> m_delays;
    QHash<QString, int> m_requests;
    QHash<QString, QList<QByteArray>> m_requestHeaders;
    QHash<QString, bool> m_holding;
    QList<std::pair<QPointer<QTcpSocket>, QString>> m_held;
};
