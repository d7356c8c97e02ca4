#pragma once

#include <QObject>

class QUrl;
class QWidget;

namespace Scrivolt {

class BrowserProfile;

// What the author keeps of the sites, and forgets: the browser's logins and
// stored data, and the site memory that sent forms taught. Each forgetting
// asks first; the dialogs are `window`'s.
class SiteDataCommands final : public QObject
{
    Q_OBJECT

public:
    SiteDataCommands(BrowserProfile *browserProfile, QWidget *window);

    void forgetLogins();
    // The Site Memory window, opened on the site of the page on display.
    void showSiteMemory(const QUrl &page);
    void forgetSiteMemory();

private:
    BrowserProfile *m_browserProfile;
    QWidget *m_window;
};

} // namespace Scrivolt
