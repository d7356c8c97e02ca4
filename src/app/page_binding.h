#pragma once

#include "filler/page_fill_session.h"

#include <QObject>

class QByteArray;
class QUrl;
class QWebEnginePage;

namespace Scrivolt {

class PageStatus;
class SiteSubmissions;
class StatusLine;

// What each new page of the browser is bound to: its fill session, whose
// report the status line shows, the watch for the forms it sends, which
// records the submission and teaches the site memory, and the page's own
// status. A page stopped shows nothing the fill did and has nothing to undo.
class PageBinding final : public QObject
{
    Q_OBJECT

public:
    PageBinding(PageStatus *pageStatus, SiteSubmissions *submissions, StatusLine *statusLine,
                QObject *parent = nullptr);

    // The browser's page is now `page`; the one before is let go.
    void followPage(QWebEnginePage *page);
    // The page's load finished, well or not.
    void pageLoaded(bool ok);
    // Fill This Page, and Undo Fill.
    void fillAgain();
    void undoFill();

Q_SIGNALS:
    void undoAvailableChanged(bool available);

private:
    void onFillReported(const FillReport &report);
    void onFormControlsSent(const QUrl &page, const QUrl &target, const QByteArray &watchAnswer);

    PageStatus *m_pageStatus;
    SiteSubmissions *m_submissions;
    StatusLine *m_statusLine;
    PageFillSession *m_fillSession = nullptr;
};

} // namespace Scrivolt
