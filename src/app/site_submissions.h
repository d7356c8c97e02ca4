#pragma once

#include "platform/file_state.h"
#include "sites/submissions/submission_log.h"
#include "sites/submissions/submission_recorder.h"

#include <QFutureWatcher>
#include <QObject>
#include <QThreadPool>

#include <functional>
#include <optional>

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

    // Marks the list for the current profile; after a change of profile, and
    // whenever the list was rebuilt. A record that changed since it was last
    // read (on the first call, too) is read again on a worker thread, so a
    // long history never holds the window: the marks follow when the read
    // has ended.
    void updateMarks();

    // A record read in one state of its file is not read again until the
    // state changes.
    using FileState = Scrivolt::FileState;
    // What a read of the record found.
    struct Reading
    {
        FileState state;
        SubmissionIndex index;
        int unreadableLines = 0;
        bool readable = true;
        QString error; // why, when the file could not be read
    };

    // The author marks the site of the row as submitted, or clears its mark.
    void markSite(const SiteItem &site, Submission::Action action);

Q_SIGNALS:
    // The marks of the list were set from a read of submissions.csv that
    // has just ended.
    void marksRead();

private:
    void onFormSent(const QUrl &page, const QUrl &target);
    void startReading(const FileState &state);
    void onReadingFinished();
    void applyMarks();
    // After a record of this run was added: the index takes it in without a
    // read, unless the file had changed otherwise before.
    void takeInRecord(const FileState &before);

    SiteList *m_siteList;
    QLabel *m_countLabel;
    CurrentSite m_currentSite;
    SubmissionRecorder m_recorder;
    PageSubmissionWatch *m_watch = nullptr;
    // The record as last read, and the state of the file it was read in.
    SubmissionIndex m_index;
    std::optional<FileState> m_readState;
    QFutureWatcher<Reading> m_reading;
    // The file was seen to change while a read was under way.
    bool m_readAgain = false;
    // Last, so that it is the first to go: it waits for a read under way.
    QThreadPool m_readers;
};

} // namespace Scrivolt
