/*
 * Ties the browser page and the site list to the record of submissions. A form sent from the
 * followed page reaches the recorder through onFormSent(), and a mark set or cleared in the list
 * reaches it through markSite(). Both then use updateMarks(), which reads the log again and
 * derives the checks and the count from it. CurrentProfile decides under which title records are
 * written and whose marks are shown.
 */
#include "sites/site_submissions.h"

#include "browser/browser_page.h"
#include "browser/page_submission_watch.h"
#include "sites/site_list.h"
#include "platform/notices.h"
#include "profiles/article_profile.h"

#include <QLabel>
#include <QMessageBox>

namespace Scrivolt {

SiteSubmissions::SiteSubmissions(SiteList *siteList, QLabel *countLabel, CurrentSite currentSite,
                                 QObject *parent)
    : QObject(parent), m_siteList(siteList), m_countLabel(countLabel),
      m_currentSite(std::move(currentSite))
{
    connect(siteList, &SiteList::markRequested, this, [this](int row, Submission::Action action) {
        const QString text = m_siteList->item(row) ? m_siteList->item(row)->text() : QString();
        markSite(SiteItem{text, m_siteList->addressOf(row)}, action);
    });
}

void SiteSubmissions::followPage(QWebEnginePage *page)
{
    // Deleting the old watch also cuts the connections made with it as sender or context below.
    // Otherwise loads of the former page would still reset the recorder for the new one. On the
    // first call the pointer is null, which delete ignores.
    delete m_watch;
    m_watch = new PageSubmissionWatch(qobject_cast<BrowserPage *>(page), this);
    connect(m_watch, &PageSubmissionWatch::formSent, this, &SiteSubmissions::onFormSent);
    // A page that has begun to load has not been filled yet.
    m_recorder.pageLoadStarted();
    if (page)
        connect(page, &QWebEnginePage::loadStarted, m_watch,
                [this] { m_recorder.pageLoadStarted(); });
}

void SiteSubmissions::onFormSent(const QUrl &page, const QUrl &target)
{
    QString error;
    const auto outcome =
        m_recorder.recordSubmission(CurrentProfile.Title, m_currentSite(), page, target, &error);
    if (outcome == SubmissionRecorder::Outcome::Failed)
        Notices::post(error);
    // Outcomes other than Failed and Recorded pass without a notice and leave the marks alone.
    if (outcome == SubmissionRecorder::Outcome::Recorded)
        updateMarks();
}

void SiteSubmissions::markSite(const SiteItem &site, Submission::Action action)
{
    QWidget *window = m_siteList->window();
    if (CurrentProfile.isEmpty()) {
        QMessageBox::information(window, tr("Mark as Submitted"),
                                 tr("Marks belong to an article: choose its profile first with "
                                    "Information > Select..."));
        return;
    }
    QString error;
    if (!m_recorder.recordMark(CurrentProfile.Title, site, action, &error))
        QMessageBox::warning(window, tr("Mark as Submitted"), error);
    // This runs after a failure as well, so the list shows what the log really holds.
    updateMarks();
}

void SiteSubmissions::updateMarks()
{
    SubmissionFile contents;
    QString error;
    // read() empties contents first and takes records only once the whole file is in, so a failed
    // read clears the marks instead of leaving old ones.
    if (!SubmissionLog::read(m_recorder.logPath(), &contents, &error))
        Notices::post(tr("The record of submissions, %1, could not be read; no site is marked.")
                          .arg(SubmissionLog::FileName),
                      error);
    if (contents.unreadableLines == 1)
        Notices::post(tr("One line of %1 could not be read; it stays in the file as it is.")
                          .arg(SubmissionLog::FileName));
    else if (contents.unreadableLines > 1)
        Notices::post(tr("%1 lines of %2 could not be read; they stay in the file as they are.")
                          .arg(contents.unreadableLines)
                          .arg(SubmissionLog::FileName));
    const bool profileChosen = !CurrentProfile.isEmpty();
    // The latest record of a site decides: Submitted at 10:00 and Cleared at 10:05 gives no mark.
    // Without a profile, the empty set removes the marks of the one before.
    m_siteList->setMarks(profileChosen
                             ? SubmissionLog::marksFor(contents.records, CurrentProfile.Title)
                             : SubmissionMarks());
    m_countLabel->setVisible(profileChosen);
    // The list is asked only after setMarks(), so that the count fits the new marks.
    m_countLabel->setText(
        tr("Submitted to %1 of %2 sites").arg(m_siteList->markedCount()).arg(m_siteList->count()));
}

} // namespace Scrivolt
