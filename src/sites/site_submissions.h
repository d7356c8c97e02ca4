#pragma once

#include "sites/submission_log.h"
#include "sites/submission_recorder.h"

#include <QObject>

#include <functional>

class QLabel;
class QUrl;
class QWebEnginePage;

namespace Scrivolt {

class PageSubmissionWatch;
class SiteList;

// Where the current profile has been submitted, as the window shows it: it
// records each form sent from a page the fill wrote into, and the marks the
// author sets or clears, in submissions.csv, and keeps the site list's checks
// and the status line's count in step with the file.
class SiteSubmissions final : public QObject
{
    Q_OBJECT

public:
    // The site a form sent now belongs to: the list's current site.
    using CurrentSite = std::function<SiteItem()>;

    SiteSubmissions(SiteList *siteList, QLabel *countLabel, CurrentSite currentSite,
                    QObject *parent = nullptr);

    // Follows the forms of the page the browser shows from now on.
    void followPage(QWebEnginePage *page);
    // The fill wrote into the page on display.
    void pageFilled() { m_recorder.pageFilled(); }
    // The watch on the forms of the page the browser shows.
    PageSubmissionWatch *watch() const { return m_watch; }

    // Reads submissions.csv again and marks the list for the current profile;
    // after a change of profile, and whenever the list was rebuilt.
    void updateMarks();

    // The author marks the site of the row as submitted, or clears its mark.
    void markSite(const SiteItem &site, Submission::Action action);

private:
    void onFormSent(const QUrl &page, const QUrl &target);

    SiteList *m_siteList;
    QLabel *m_countLabel;
    CurrentSite m_currentSite;
    SubmissionRecorder m_recorder;
    PageSubmissionWatch *m_watch = nullptr;
};

} // namespace Scrivolt
