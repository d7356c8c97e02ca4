#include "app/page_binding.h"

#include "app/status_line.h"
#include "browser/browser_page.h"
#include "browser/page_status.h"
#include "browser/page_stopped_bar.h"
#include "browser/page_submission_watch.h"
#include "filler/fill_report_sentence.h"
#include "filler/page/web_page_filler.h"
#include "platform/notices.h"
#include "profiles/article_profile.h"
#include "sites/memory/site_lessons.h"
#include "sites/memory/site_memory.h"
#include "app/site_submissions.h"

namespace Scrivolt {

PageBinding::PageBinding(PageStatus *pageStatus, SiteSubmissions *submissions,
                         StatusLine *statusLine, QObject *parent)
    : QObject(parent), m_pageStatus(pageStatus), m_submissions(submissions),
      m_statusLine(statusLine)
{
}

void PageBinding::followPage(QWebEnginePage *page)
{
    if (m_fillSession) {
        m_fillSession->disconnect();
        m_fillSession->deleteLater();
    }
    m_fillSession = new WebPageFillSession(page, this);
    m_pageStatus->followPage(page);
    connect(m_fillSession, &PageFillSession::fillUndone, m_statusLine, &StatusLine::showFillUndone);
    m_submissions->followPage(page);
    connect(m_submissions->watch(), &PageSubmissionWatch::controlsSent, this,
            &PageBinding::onFormControlsSent);
    connect(m_fillSession, &PageFillSession::fillReported, this, &PageBinding::onFillReported);
    connect(m_fillSession, &PageFillSession::undoAvailableChanged, this,
            &PageBinding::undoAvailableChanged);
    Q_EMIT undoAvailableChanged(false);
    m_statusLine->showFillReport({});
    auto *browserPage = qobject_cast<BrowserPage *>(page);
    m_statusLine->pageStoppedBar()->followPage(browserPage);
    if (browserPage) {
        connect(browserPage, &BrowserPage::documentParsed, m_fillSession,
                &PageFillSession::pageParsed);
        // Nothing the fill did is on display any more, nor to be undone.
        connect(browserPage, &BrowserPage::pageStopped, this, [this] {
            m_statusLine->showFillReport({});
            Q_EMIT undoAvailableChanged(false);
        });
    }
}

void PageBinding::pageLoaded(bool ok)
{
    m_fillSession->pageLoaded(ok);
}

void PageBinding::fillAgain()
{
    if (m_fillSession)
        m_fillSession->fillAgain();
}

void PageBinding::undoFill()
{
    if (m_fillSession)
        m_fillSession->undoFill();
}

void PageBinding::onFillReported(const FillReport &report)
{
    if (report.boxes > 0 || !report.editors.isEmpty()) {
        m_submissions->pageFilled();
        // A password box may have come with a form the page rendered late.
        m_pageStatus->checkPasswordBoxes();
    }
    m_statusLine->showFillReport(fillReportSentence(report, CurrentProfile.title));
}

void PageBinding::onFormControlsSent(const QUrl &page, const QUrl &target,
                                     const QByteArray &watchAnswer)
{
    QString error;
    if (!learnFromSentForm(SiteMemory::defaultPath(), page, sentControls(watchAnswer, target),
                           CurrentProfile, &error))
        Notices::post(error);
}

} // namespace Scrivolt
