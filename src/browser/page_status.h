#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

class QWebEngineLoadingInfo;
class QWebEnginePage;

namespace Scrivolt {

// What the window says of the page on display: its address and title,
// whether it is still loading, how its last load ended, and whether it asks
// for a password on a page that is not https.
class PageStatus final : public QObject
{
    Q_OBJECT

public:
    // Where the last load stands.
    enum class Load
    {
        None,     // nothing asked for yet
        Loading,  // under way
        Loaded,   // done
        Failed,   // the page could not be loaded: failure() says why
        Stopped,  // the author stopped it
    };

    explicit PageStatus(QObject *parent = nullptr);

    // Follows the page the browser shows from now on.
    void followPage(QWebEnginePage *page);

    Load load() const { return m_load; }
    QUrl url() const { return m_url; }
    QString title() const { return m_title; }
    QString failure() const { return m_failure; }
    // The page holds a password box, and is not https.
    bool passwordWithoutHttps() const { return m_passwordBox && m_url.scheme() != u"https"; }

    // The window's title: the page's own title, where it has one, before
    // the program's name.
    QString windowTitle() const;
    // The status line's words on the page, and what its tooltip adds.
    QString line() const;
    QString toolTip() const;

    // Asks the page again whether it holds a password box, as one may come
    // after it loaded (a form a script renders).
    void checkPasswordBoxes();

Q_SIGNALS:
    void changed();

private:
    void onLoadingChanged(const QWebEngineLoadingInfo &info);
    void onTitleChanged(const QString &title);
    void onUrlChanged(const QUrl &url);

    QPointer<QWebEnginePage> m_page;
    Load m_load = Load::None;
    QUrl m_url;
    QString m_title;
    QString m_failure;
    bool m_passwordBox = false;
    // Counts loads; an answer about a page that has gone since is dropped.
    quint64 m_loads = 0;
};

} // namespace Scrivolt
