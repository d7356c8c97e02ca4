#pragma once

#include <QObject>

class QUrl;
class QWebEnginePage;

namespace Scrivolt {

// Refuses at once whatever a page asks of the browser beyond showing itself:
// notifications, location, camera, microphone, the screen, the mouse
// pointer, the clipboard, the system's fonts. None of it serves filling a
// form, and a request left unanswered leaves a page waiting on it for good.
// Each refusal is a quiet notice naming the site that asked.
class PagePermissions final : public QObject
{
    Q_OBJECT

public:
    explicit PagePermissions(QWebEnginePage *page);

    // What the site was refused, as the notice says it: "show notifications".
    static QString refusalNotice(const QUrl &origin, const QString &asked);
    // The site of a page's request as the program names it to the author:
    // its scheme, host and port, or "A page" for one without a host.
    static QString siteName(const QUrl &origin);

private:
    QWebEnginePage *m_page;
};

} // namespace Scrivolt
