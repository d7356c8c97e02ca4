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

protected:
    QWebEnginePage *createWindow(WebWindowType type) override;
};

} // namespace Scrivolt
