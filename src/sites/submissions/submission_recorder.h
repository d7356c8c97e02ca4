#pragma once

#include "sites/submissions/submission_log.h"

#include <QByteArrayView>
#include <QDateTime>
#include <QString>
#include <QUrl>

namespace Scrivolt {

// The site list item a record is about.
struct SiteItem
{
    QString text;
    QString address;
};

// The address as it goes into the record: no user name or password, no query
// (a form sent by GET carries its fields there, and the next page's address
// may too) and no fragment.
QString recordedAddress(const QUrl &address);

// Where the form went, as it goes into the record. A page's script may put
// what was typed into the form's address path ("/post/Ten-Tips"), and
// nothing tells such a path from the site's own; only the page's own address
// is known to hold none, so the path is kept when the form went there, and
// otherwise the record keeps the scheme, host and port alone.
QString recordedFormTarget(const QUrl &target, const QUrl &page);

// Whether the page's watch saw a form of the top page or of a frame of the
// top page's origin sent to target. The watch answers with a JSON array of
// the addresses such forms were sent to; anything else counts as no.
bool pageSawFormSentTo(QByteArrayView watchAnswer, const QUrl &target);

// Decides which form submissions become records: only those of a page that
// the fill wrote into, from the moment its load began until the next one.
class SubmissionRecorder
{
public:
    enum class Outcome
    {
        Recorded,
        PageNotFilled, // nothing recorded: the fill wrote nothing on this page
        Failed,        // nothing recorded: the file could not take it
    };

    explicit SubmissionRecorder(QString logPath = SubmissionLog::defaultPath());

    QString logPath() const { return m_logPath; }
    void setLogPath(const QString &path) { m_logPath = path; }

    // A new page began to load in the top frame: nothing of it is filled yet.
    void pageLoadStarted() { m_pageFilled = false; }
    // The fill wrote at least one box (or editor) of the page on display.
    void pageFilled() { m_pageFilled = true; }
    bool pageWasFilled() const { return m_pageFilled; }

    // A form of the page on display (the top page, or a frame of its origin)
    // was sent to target.
    Outcome recordSubmission(const QString &profile, const SiteItem &site, const QUrl &page,
                             const QUrl &target, QString *error,
                             const QDateTime &when = QDateTime::currentDateTime());

    // The author marks a site as submitted, or takes its mark away.
    bool recordMark(const QString &profile, const SiteItem &site, Submission::Action action,
                    QString *error, const QDateTime &when = QDateTime::currentDateTime());

    // The record the last successful call added, as the file now holds it.
    const Submission &lastRecorded() const { return m_lastRecorded; }

private:
    QString m_logPath;
    bool m_pageFilled = false;
    Submission m_lastRecorded;
};

} // namespace Scrivolt
