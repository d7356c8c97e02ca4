#pragma once

#include <QWebEnginePage>

namespace Scrivolt {

// The page of the embedded browser. Scrivolt has one window, so a link or a
// script that asks for a new window or tab has its address opened here
// instead; log-in and submit flows that open a window keep working. A
// page's request to close its window is not the program's to grant.
class BrowserPage final : public QWebEnginePage
{
    Q_OBJECT

public:
    explicit BrowserPage(QWebEngineProfile *profile, QObject *parent = nullptr);
    explicit BrowserPage(QObject *parent = nullptr);

Q_SIGNALS:
    // A form of the page, or of one of its frames, is being sent to target.
    void formSubmitted(const QUrl &target, bool topFrame);

protected:
    QWebEnginePage *createWindow(WebWindowType type) override;
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
};

} // namespace Scrivolt
