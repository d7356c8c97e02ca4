/*
 * Turns a form sent from a filled page, or a mark set by hand, into a Submission and appends it to
 * the log. Addresses lose their user name, password, query and fragment on the way, so what was
 * typed into a form does not reach the file through them. The last record is remembered only once
 * the append has succeeded.
 */
#include "sites/submissions/submission_recorder.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace Scrivolt {

namespace {

QDateTime toTheSecond(const QDateTime &when)
{
    QDateTime second = when;
    // The log's date format has no fraction, so 12:30:45.678 becomes 12:30:45 here and the
    // remembered record equals the one read back.
    second.setTime(QTime(when.time().hour(), when.time().minute(), when.time().second()));
    return second;
}

bool sameDestination(const QUrl &a, const QUrl &b)
{
    const auto form = QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment |
                      QUrl::StripTrailingSlash | QUrl::NormalizePathSegments;
    return a.adjusted(form) == b.adjusted(form);
}

} // namespace

QString recordedAddress(const QUrl &address)
{
    return address.toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment);
}

QString recordedFormTarget(const QUrl &target, const QUrl &page)
{
    const auto origin =
        QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment;
    if (target.adjusted(origin) == page.adjusted(origin) && target.path() == page.path())
        return recordedAddress(target);
    return target.toString(origin);
}

bool pageSawFormSentTo(QByteArrayView watchAnswer, const QUrl &target)
{
    QJsonParseError error;
    const QJsonDocument answer = QJsonDocument::fromJson(watchAnswer.toByteArray(), &error);
    if (error.error != QJsonParseError::NoError || !answer.isArray() || !target.isValid())
        return false;
    for (const QJsonValue &sent : answer.array()) {
        if (!sent.isString())
            continue;
        const QUrl address(sent.toString(), QUrl::StrictMode);
        if (address.isValid() && !address.isRelative() && sameDestination(address, target))
            return true;
    }
    return false;
}

SubmissionRecorder::SubmissionRecorder(QString logPath) : m_logPath(std::move(logPath)) {}

SubmissionRecorder::Outcome
SubmissionRecorder::recordSubmission(const QString &profile, const SiteItem &site, const QUrl &page,
                                     const QUrl &target, QString *error, const QDateTime &when)
{
    // Nothing is written and error stays untouched, so callers must tell this outcome from Failed.
    if (!m_pageFilled)
        return Outcome::PageNotFilled;
    // The values follow the field order of Submission; swapping two strings would still compile.
    const Submission submission{toTheSecond(when),
                                profile,
                                recordedSiteText(site.text),
                                recordedSiteText(site.address),
                                recordedAddress(page),
                                recordedFormTarget(target, page),
                                Submission::Action::Submitted};
    if (!SubmissionLog::append(m_logPath, submission, error))
        return Outcome::Failed;
    m_lastRecorded = submission;
    return Outcome::Recorded;
}

bool SubmissionRecorder::recordMark(const QString &profile, const SiteItem &site,
                                    Submission::Action action, QString *error,
                                    const QDateTime &when)
{
    // A mark needs no filled page, so both page columns stay empty.
    const Submission submission{toTheSecond(when),
                                profile,
                                recordedSiteText(site.text),
                                recordedSiteText(site.address),
                                {},
                                {},
                                action};
    if (!SubmissionLog::append(m_logPath, submission, error))
        return false;
    m_lastRecorded = submission;
    return true;
}

} // namespace Scrivolt
