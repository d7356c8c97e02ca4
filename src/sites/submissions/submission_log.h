#pragma once

#include "platform/locked_append.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>

#include <functional>

class QIODevice;

namespace Scrivolt {

// One line of submissions.csv: where an article went, and when. It names
// the profile, the site list item and the two addresses involved, never
// what was typed into the form.
struct Submission
{
    enum class Action
    {
        Submitted, // Scrivolt saw the form of a filled page being sent
        Marked,    // the author marked the site by hand
        Cleared,   // the author took the site's mark away
    };

    QDateTime when; // local time, to the second
    QString profile;
    QString siteText;
    QString siteAddress;
    QString pageAddress;
    QString formTarget;
    Action action = Action::Submitted;

    friend bool operator==(const Submission &, const Submission &) = default;
};

// What reading submissions.csv found.
struct SubmissionFile
{
    QList<Submission> records;
    // Lines (records) that could not be read: they stay in the file as they
    // are and are left out here.
    int unreadableLines = 0;
};

// A site list item's text, or a site's address, as the record holds it. An
// added link is the address as the author typed it, which may carry a user
// name and password, a query or a fragment; the record keeps the rest of it,
// with or without a scheme as typed. Other text stays as it is. Marks are
// found by this form of an item's text, so a record written before still
// marks its item.
QString recordedSiteText(QStringView text);

// For one profile, the list items that stand as submitted, each with the
// time of the record that decides it.
using SubmissionMarks = QHash<QString, QDateTime>;

// What the marks are decided from: for every profile, the latest record of
// each of its sites (by recorded text). It grows with the profiles and sites,
// never with the length of the record's history.
class SubmissionIndex
{
public:
    // Records with equal times count in the order they are added.
    void add(const Submission &submission);
    // The sites that stand as submitted for the profile, each with the time
    // of the record that decides it: a Cleared one takes the mark away.
    SubmissionMarks marksFor(const QString &profile) const;

private:
    struct Latest
    {
        QDateTime when;
        Submission::Action action = Submission::Action::Submitted;
    };
    QHash<QString, QHash<QString, Latest>> m_latest;
};

// The record of submissions, submissions.csv in the program folder. The file
// is for the author as much as for Scrivolt: a spreadsheet opens it (a
// header row, RFC 4180 quoting, UTF-8, CR LF), and whatever the author does
// to it there, Scrivolt only ever adds whole lines at its end.
namespace SubmissionLog {

inline constexpr QLatin1StringView FileName("submissions.csv");

// The path of submissions.csv in the program folder.
QString defaultPath();

// The first line of a new file.
QByteArray headerLine();
// One record as a complete line, CR LF included.
QByteArray recordLine(const Submission &submission);

// How much of the file's beginning is read for its header.
inline constexpr qint64 HeaderReadLimit = 64 * 1024;

// Writes what append() adds to a file that holds `file`: the byte-order
// mark and the header before the record where the file is empty; otherwise
// a line end first where its last line has none, and the record in the
// columns its header names. False, with error set, where the device takes
// only part of it.
bool writeAddition(QIODevice *device, const LockedAppend::Existing &file,
                   const Submission &submission, QString *error);

// Adds one record at the end of the file, creating it (with its header)
// when it is missing or empty (see writeAddition and LockedAppend::append).
// The record lands whole or not at all, also when another copy of Scrivolt
// appends at the same moment; on failure the file is as it was and error
// says why.
bool append(const QString &path, const Submission &submission, QString *error);

// Reads the file; a missing file holds no records. Columns are found by
// their header names, so columns the author added or moved do no harm.
// False, with error set, only when an existing file cannot be read.
bool read(const QString &path, SubmissionFile *contents, QString *error);
SubmissionFile parse(QByteArrayView bytes);
// As read() and parse(), handing each record to take as it is read, so that
// a long history need not be held as a whole; they give the number of lines
// that could not be read.
using RecordTaker = std::function<void(const Submission &)>;
bool read(const QString &path, const RecordTaker &take, int *unreadableLines, QString *error);
int parse(QByteArrayView bytes, const RecordTaker &take);

// The sites that stand as submitted for the profile, by their recorded text
// (see recordedSiteText): the latest record of each site decides, a Cleared one taking the mark
// away. Records with equal times count in file order.
SubmissionMarks marksFor(const QList<Submission> &records, const QString &profile);

} // namespace SubmissionLog

} // namespace Scrivolt
