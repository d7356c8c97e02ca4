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

private:
    QWebEnginePage *m_page;
};

} // namespace Scrivolt
