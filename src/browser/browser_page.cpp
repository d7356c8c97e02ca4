#include "browser/browser_page.h"

#include "browser/page_permissions.h"

namespace Scrivolt {

BrowserPage::BrowserPage(QWebEngineProfile *profile, QObject *parent)
    : QWebEnginePage(profile, parent)
{
    new PagePermissions(this);
}

BrowserPage::BrowserPage(QObject *parent) : QWebEnginePage(parent)
{
    new PagePermissions(this);
}

QWebEnginePage *BrowserPage::createWindow(WebWindowType type)
{
    Q_UNUSED(type);
    // Handing back this page makes the browser load the new window's
    // address here, as a navigation of the page on display.
    return this;
}

bool BrowserPage::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame)
{
    if (type == NavigationTypeFormSubmitted)
        Q_EMIT formSubmitted(url, isMainFrame);
    return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
}

} // namespace Scrivolt
