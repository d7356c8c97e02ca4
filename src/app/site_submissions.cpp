#include "app/site_submissions.h"

#include "browser/browser_page.h"
#include "browser/page_submission_watch.h"
#include "platform/file_state.h"
#include "platform/notices.h"
#include "profiles/article_profile.h"
#include "sites/catalogue/widgets/site_list.h"

#include <QLabel>
#include <QMessageBox>
#include <QPromise>

#include <memory>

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
    m_readers.setMaxThreadCount(1);
    connect(&m_reading, &QFutureWatcherBase::finished, this, &SiteSubmissions::onReadingFinished);
}

void SiteSubmissions::followPage(QWebEnginePage *page)
{
    delete m_watch;
    m_watch = new PageSubmissionWatch(qobject_cast<BrowserPage *>(page), this);
    connect(m_watch, &PageSubmissionWatch::formSent, this, &SiteSubmissions::onFormSent);
    // A page that has begun to load has not been filled yet.
    m_recorder.pageLoadStarted();
    if (page)
        connect(page, &QWebEnginePage::loadStarted, m_watch,
                [this] { m_recorder.pageLoadStarted(); });
}

namespace {

// How much less of the processor the reading thread asks for than others.
constexpr int ReaderNiceness = 10;

SiteSubmissions::Reading readRecord(const QString &path, const SiteSubmissions::FileState &state)
{
    SiteSubmissions::Reading reading;
    reading.state = state;
    reading.readable = SubmissionLog::read(
        path, [&reading](const Submission &record) { reading.index.add(record); },
        &reading.unreadableLines, &reading.error);
    return reading;
}

} // namespace

void SiteSubmissions::onFormSent(const QUrl &page, const QUrl &target)
{
    QString error;
    const FileState before = fileStateOf(m_recorder.logPath());
    const auto outcome =
        m_recorder.recordSubmission(CurrentProfile.title, m_currentSite(), page, target, &error);
    if (outcome == SubmissionRecorder::Outcome::Failed)
        Notices::post(error);
    if (outcome == SubmissionRecorder::Outcome::Recorded)
        takeInRecord(before);
}

void SiteSubmissions::markSite(const SiteItem &site, Submission::Action action)
{
    QWidget *window = m_siteList->window();
    const QString title =
        action == Submission::Action::Cleared ? tr("Clear Mark") : tr("Mark as Submitted");
    if (CurrentProfile.isEmpty()) {
        QMessageBox::information(window, title,
                                 tr("Marks belong to an article: choose its profile first with "
                                    "Information > Select..."));
        return;
    }
    QString error;
    const FileState before = fileStateOf(m_recorder.logPath());
    if (!m_recorder.recordMark(CurrentProfile.title, site, action, &error)) {
        QMessageBox::warning(window, title, error);
        updateMarks();
        return;
    }
    takeInRecord(before);
}

void SiteSubmissions::takeInRecord(const FileState &before)
{
    // The file held what was read, and now holds one record more: the index
    // needs that record alone. A read under way, or a file changed by someone
    // else meanwhile, calls for a read of the whole.
    if (!m_reading.isRunning() && m_readState && *m_readState == before) {
        m_index.add(m_recorder.lastRecorded());
        m_readState = fileStateOf(m_recorder.logPath());
    }
    updateMarks();
}

void SiteSubmissions::updateMarks()
{
    const FileState state = fileStateOf(m_recorder.logPath());
    if (m_reading.isRunning())
        m_readAgain = true;
    else if (!m_readState || *m_readState != state)
        startReading(state);
    applyMarks();
}

void SiteSubmissions::startReading(const FileState &state)
{
    auto promise = std::make_shared<QPromise<Reading>>();
    m_reading.setFuture(promise->future());
    promise->start();
    m_readers.start([promise, path = m_recorder.logPath(), state] {
        // The read gives way to the browser's start: it only has to be done
        // before the author looks for a mark. A thread of idle priority would
        // do so too far, holding what the window's thread may wait for
        // (the allocator, the time zone) for as long as the machine is busy.
        lowerThreadPriority(ReaderNiceness);
        promise->addResult(readRecord(path, state));
        promise->finish();
    });
}

void SiteSubmissions::onReadingFinished()
{
    if (m_reading.future().resultCount() == 0)
        return;
    const Reading reading = m_reading.result();
    m_index = reading.index;
    m_readState = reading.state;
    if (!reading.readable)
        Notices::post(tr("The record of submissions, %1, could not be read; no site is marked.")
                          .arg(SubmissionLog::FileName),
                      reading.error);
    if (reading.unreadableLines == 1)
        Notices::post(tr("One line of %1 could not be read; it stays in the file as it is.")
                          .arg(SubmissionLog::FileName));
    else if (reading.unreadableLines > 1)
        Notices::post(tr("%1 lines of %2 could not be read; they stay in the file as they are.")
                          .arg(reading.unreadableLines)
                          .arg(SubmissionLog::FileName));
    if (m_readAgain) {
        m_readAgain = false;
        updateMarks();
    } else {
        applyMarks();
    }
    Q_EMIT marksRead();
}

void SiteSubmissions::applyMarks()
{
    const bool profileChosen = !CurrentProfile.isEmpty();
    m_siteList->setMarks(profileChosen ? m_index.marksFor(CurrentProfile.title)
                                       : SubmissionMarks());
    m_countLabel->setVisible(profileChosen);
    m_countLabel->setText(
        tr("Submitted to %1 of %2 sites").arg(m_siteList->markedCount()).arg(m_siteList->count()));
}

} // namespace Scrivolt
