#include "sites/submission_log.h"

#include "platform/program_folder.h"
#include "platform/text_file.h"

#include <QByteArrayList>
#include <QCoreApplication>
#include <QFile>
#include <QScopeGuard>
#include <QStringDecoder>
#include <QStringList>

#include <algorithm>
#include <array>
#include <optional>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace Scrivolt::SubmissionLog {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("SubmissionLog", text);
}

enum Column
{
    DateColumn,
    ProfileColumn,
    SiteColumn,
    SiteAddressColumn,
    PageAddressColumn,
    FormTargetColumn,
    ActionColumn,
    ColumnCount
};

const std::array<QLatin1StringView, ColumnCount> ColumnNames{
    "Date"_L1,         "Profile"_L1,     "Site"_L1,   "Site Address"_L1,
    "Page Address"_L1, "Form Target"_L1, "Action"_L1,
};

const std::array<QLatin1StringView, 3> ActionNames{"Submitted"_L1, "Marked"_L1, "Cleared"_L1};

const QString DateFormat = u"yyyy-MM-dd HH:mm:ss"_s;

// How much of the file's beginning is read for its header.
constexpr off_t HeaderReadLimit = 64 * 1024;

// Spreadsheets open UTF-8 text as such only when it says so.
constexpr QByteArrayView ByteOrderMark = "\xEF\xBB\xBF";

// A cell that begins like a formula would be run as one by a spreadsheet;
// a leading apostrophe keeps it text. The apostrophe itself is escaped the
// same way, so that reading takes exactly one away.
bool looksLikeFormula(const QString &text)
{
    static const QString starts = u"=+-@\t\r'"_s;
    return !text.isEmpty() && starts.contains(text.front());
}

QByteArray quoted(const QString &text, bool guardFormula)
{
    QString cell = guardFormula && looksLikeFormula(text) ? u'\'' + text : text;
    const bool needsQuotes =
        cell.contains(u'"') || cell.contains(u',') || cell.contains(u'\r') || cell.contains(u'\n');
    if (!needsQuotes)
        return cell.toUtf8();
    cell.replace(u"\""_s, u"\"\""_s);
    return '"' + cell.toUtf8() + '"';
}

QString unguarded(const QString &cell)
{
    return cell.startsWith(u'\'') ? cell.mid(1) : cell;
}

// A cell's text. A cell may begin with a byte-order mark of its own, which
// plain UTF-8 decoding would drop as if it began the file.
QString cellText(QByteArrayView bytes)
{
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    return decoder.decode(bytes);
}

// One row of the file: its cells, or none when it breaks the quoting rules.
struct Row
{
    QList<QString> cells;
    bool readable = true;
};

qsizetype lineEndLength(QByteArrayView bytes, qsizetype at)
{
    if (bytes[at] == '\r')
        return at + 1 < bytes.size() && bytes[at + 1] == '\n' ? 2 : 1;
    return bytes[at] == '\n' ? 1 : 0;
}

// Reads the row that starts at `at`, and moves `at` past it. A row that
// breaks the quoting rules (a quote the author left open, say) spoils no
// more than its own first line: reading goes on at the line after it, so an
// open quote never swallows the records below it.
Row readRow(QByteArrayView bytes, qsizetype &at)
{
    Row row;
    row.cells.reserve(ColumnCount);
    const qsizetype start = at;
    QByteArray cell;
    bool inQuotes = false;
    bool quotedCell = false;
    const auto skipToNextLine = [&] {
        qsizetype i = start;
        while (i < bytes.size() && lineEndLength(bytes, i) == 0)
            ++i;
        at = i < bytes.size() ? i + lineEndLength(bytes, i) : i;
    };
    qsizetype i = at;
    while (i < bytes.size()) {
        const char c = bytes[i];
        if (inQuotes) {
            if (c == '"') {
                if (i + 1 < bytes.size() && bytes[i + 1] == '"') {
                    cell += '"';
                    i += 2;
                    continue;
                }
                inQuotes = false;
                ++i;
                // Only a separator or a line end may follow a closing quote.
                if (i < bytes.size() && bytes[i] != ',' && lineEndLength(bytes, i) == 0) {
                    row.readable = false;
                    skipToNextLine();
                    return row;
                }
                continue;
            }
            // Up to the next quote in one go.
            qsizetype end = i + 1;
            while (end < bytes.size() && bytes[end] != '"')
                ++end;
            cell += bytes.sliced(i, end - i);
            i = end;
            continue;
        }
        if (c == '"' && cell.isEmpty() && !quotedCell) {
            inQuotes = true;
            quotedCell = true;
            ++i;
            continue;
        }
        if (c == ',') {
            row.cells.append(cellText(cell));
            // Emptied, keeping its room for the next cell.
            cell.resize(0);
            quotedCell = false;
            ++i;
            continue;
        }
        if (const qsizetype end = lineEndLength(bytes, i); end > 0) {
            row.cells.append(cellText(cell));
            at = i + end;
            return row;
        }
        if (c == '"') {
            // A quote inside an unquoted cell.
            row.readable = false;
            skipToNextLine();
            return row;
        }
        // Up to the next character that means something, in one go.
        qsizetype end = i + 1;
        while (end < bytes.size() && bytes[end] != ',' && bytes[end] != '"' && bytes[end] != '\r' &&
               bytes[end] != '\n')
            ++end;
        cell += bytes.sliced(i, end - i);
        i = end;
    }
    if (inQuotes) {
        row.readable = false;
        skipToNextLine();
        return row;
    }
    row.cells.append(cellText(cell));
    at = i;
    return row;
}

bool isBlank(const Row &row)
{
    return row.readable && row.cells.size() == 1 && row.cells.first().trimmed().isEmpty();
}

// Where each column stands in the file's rows, -1 for one it lacks.
using ColumnPlaces = std::array<qsizetype, ColumnCount>;

std::optional<ColumnPlaces> headerPlaces(const Row &row)
{
    ColumnPlaces places;
    places.fill(-1);
    for (qsizetype index = 0; index < row.cells.size(); ++index) {
        const QString name = row.cells.at(index).trimmed();
        for (int column = 0; column < ColumnCount; ++column) {
            if (places[column] < 0 && name.compare(ColumnNames[column], Qt::CaseInsensitive) == 0)
                places[column] = index;
        }
    }
    if (places[ProfileColumn] < 0 || places[SiteColumn] < 0)
        return std::nullopt;
    return places;
}

// A date in the form Scrivolt writes, "yyyy-MM-dd HH:mm:ss", read without
// the general parser, which a long record would spend most of its reading
// time in; anything else gives an invalid date.
QDateTime ownFormDate(QStringView text)
{
    if (text.size() != 19 || text[4] != u'-' || text[7] != u'-' || text[10] != u' ' ||
        text[13] != u':' || text[16] != u':')
        return {};
    const auto number = [text](qsizetype from, qsizetype length) {
        int value = 0;
        for (qsizetype i = from; i < from + length; ++i) {
            if (text[i] < u'0' || text[i] > u'9')
                return -1;
            value = value * 10 + (text[i].unicode() - u'0');
        }
        return value;
    };
    const int year = number(0, 4);
    const int month = number(5, 2);
    const int day = number(8, 2);
    const int hour = number(11, 2);
    const int minute = number(14, 2);
    const int second = number(17, 2);
    if (year < 0 || month < 0 || day < 0 || hour < 0 || minute < 0 || second < 0)
        return {};
    const QDate date(year, month, day);
    const QTime time(hour, minute, second);
    if (!date.isValid() || !time.isValid())
        return {};
    return QDateTime(date, time);
}

// A spreadsheet that saves the file again may write its dates in a form of
// its own: without seconds, month first with slashes, or day first with dots.
std::optional<QDateTime> dateOf(const QString &text)
{
    static const QStringList otherForms{
        u"yyyy-MM-dd H:mm"_s,  u"M/d/yyyy H:mm:ss"_s, u"M/d/yyyy H:mm"_s,
        u"d.M.yyyy H:mm:ss"_s, u"d.M.yyyy H:mm"_s,
    };
    const QString trimmed = text.trimmed();
    QDateTime when = ownFormDate(trimmed);
    if (!when.isValid())
        when = QDateTime::fromString(trimmed, DateFormat);
    if (!when.isValid())
        when = QDateTime::fromString(trimmed, Qt::ISODate);
    for (const QString &form : otherForms) {
        if (when.isValid())
            break;
        when = QDateTime::fromString(trimmed, form);
    }
    if (!when.isValid())
        return std::nullopt;
    return when;
}

std::optional<Submission> submissionOf(const Row &row, const ColumnPlaces &places)
{
    if (!row.readable)
        return std::nullopt;
    const auto cell = [&](Column column) -> std::optional<QString> {
        const qsizetype place = places[column];
        if (place < 0)
            return QString();
        if (place >= row.cells.size())
            return std::nullopt;
        return row.cells.at(place);
    };
    Submission submission;
    for (const Column required : {DateColumn, ProfileColumn, SiteColumn}) {
        if (places[required] < 0 || !cell(required))
            return std::nullopt;
    }
    const std::optional<QDateTime> when = dateOf(*cell(DateColumn));
    if (!when)
        return std::nullopt;
    submission.when = *when;
    submission.profile = unguarded(*cell(ProfileColumn));
    submission.siteText = unguarded(*cell(SiteColumn));
    submission.siteAddress = unguarded(cell(SiteAddressColumn).value_or(QString()));
    submission.pageAddress = unguarded(cell(PageAddressColumn).value_or(QString()));
    submission.formTarget = unguarded(cell(FormTargetColumn).value_or(QString()));
    const std::optional<QString> action = cell(ActionColumn);
    if (!action)
        return std::nullopt;
    if (places[ActionColumn] >= 0) {
        const QString name = action->trimmed();
        qsizetype found = -1;
        for (qsizetype index = 0; index < qsizetype(ActionNames.size()); ++index) {
            if (name.compare(ActionNames[index], Qt::CaseInsensitive) == 0)
                found = index;
        }
        if (found < 0)
            return std::nullopt;
        submission.action = Submission::Action(found);
    }
    return submission;
}

QByteArray recordLine(const Submission &submission, const ColumnPlaces &places)
{
    std::array<QByteArray, ColumnCount> cells{
        quoted(submission.when.toString(DateFormat), false),
        quoted(submission.profile, true),
        quoted(submission.siteText, true),
        quoted(submission.siteAddress, true),
        quoted(submission.pageAddress, true),
        quoted(submission.formTarget, true),
        quoted(ActionNames[size_t(submission.action)], false),
    };
    qsizetype width = 0;
    for (const qsizetype place : places)
        width = std::max(width, place + 1);
    // Columns the author added stay empty; one the author took out is left out.
    QByteArrayList line(width);
    for (int column = 0; column < ColumnCount; ++column) {
        if (places[column] >= 0)
            line[places[column]] = cells[size_t(column)];
    }
    return line.join(',') + TextFile::LineEnd.toByteArray();
}

// Where the columns stand in the file: by its header, or, where the author
// took the header out, where Scrivolt writes them.
ColumnPlaces filePlaces(QByteArrayView bytes)
{
    if (bytes.startsWith(ByteOrderMark))
        bytes = bytes.sliced(ByteOrderMark.size());
    ColumnPlaces places;
    for (int column = 0; column < ColumnCount; ++column)
        places[column] = column;
    qsizetype at = 0;
    while (at < bytes.size()) {
        const Row row = readRow(bytes, at);
        if (isBlank(row))
            continue;
        return headerPlaces(row).value_or(places);
    }
    return places;
}

QString systemError(int code)
{
    if (code == ENOSPC || code == EFBIG || code == EDQUOT)
        return tr("The disk is full.");
    return QString::fromLocal8Bit(std::strerror(code));
}

// Writes all of bytes with one write() where the system allows, which keeps
// a small record in one piece; goes on after a partial write so that the
// failure that follows it is the one reported.
bool writeAll(int fd, QByteArrayView bytes, int *code)
{
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t step = ::write(fd, bytes.data() + written, size_t(bytes.size() - written));
        if (step < 0) {
            if (errno == EINTR)
                continue;
            *code = errno;
            return false;
        }
        if (step == 0) {
            *code = ENOSPC;
            return false;
        }
        written += step;
    }
    return true;
}

// The code openLocked() gives for a pipe, a device or a folder.
constexpr int NotPlainFile = -1;

// Opens the file for appending, making it when it is missing (created says
// so), and locks it against other copies of Scrivolt. It never waits for a
// pipe's reader, and takes a plain file alone. A file that was removed or
// replaced while this call waited for the lock (another copy that made it
// and could not write it takes it away again) is opened anew. -1, with
// code set, on failure.
int openLocked(const QByteArray &name, bool *created, int *code)
{
    constexpr int Attempts = 8;
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        *created = false;
        int fd = ::open(name.constData(), O_WRONLY | O_APPEND | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0 && errno == ENOENT) {
            fd = ::open(name.constData(),
                        O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_NONBLOCK | O_CLOEXEC, 0644);
            if (fd < 0 && errno == EEXIST)
                continue;
            *created = fd >= 0;
        }
        if (fd < 0) {
            *code = errno == ENXIO || errno == EISDIR ? NotPlainFile : errno;
            return -1;
        }
        struct stat opened
        {
        };
        const bool readStatus = ::fstat(fd, &opened) == 0;
        if (!readStatus || !S_ISREG(opened.st_mode)) {
            *code = readStatus ? NotPlainFile : errno;
            ::close(fd);
            return -1;
        }
        int locked = 0;
        while ((locked = ::flock(fd, LOCK_EX)) != 0 && errno == EINTR) {
        }
        if (locked != 0) {
            *code = errno;
            ::close(fd);
            return -1;
        }
        struct stat named
        {
        };
        if (::stat(name.constData(), &named) == 0 && named.st_dev == opened.st_dev &&
            named.st_ino == opened.st_ino)
            return fd;
        ::close(fd);
    }
    *code = EAGAIN;
    return -1;
}

} // namespace

QString defaultPath()
{
    return programFile(FileName);
}

QByteArray headerLine()
{
    QByteArray line;
    for (int column = 0; column < ColumnCount; ++column) {
        if (column > 0)
            line += ',';
        line += QByteArray(ColumnNames[column].data(), ColumnNames[column].size());
    }
    return line + TextFile::LineEnd.toByteArray();
}

QByteArray recordLine(const Submission &submission)
{
    ColumnPlaces ownPlaces;
    for (int column = 0; column < ColumnCount; ++column)
        ownPlaces[column] = column;
    return recordLine(submission, ownPlaces);
}

bool append(const QString &path, const Submission &submission, QString *error)
{
    const auto fail = [&](const QString &why) {
        if (error)
            *error = tr("The submission could not be recorded in %1: %2").arg(FileName, why);
        return false;
    };
    const QByteArray name = QFile::encodeName(path);
    bool created = false;
    int code = 0;
    const int fd = openLocked(name, &created, &code);
    if (fd < 0)
        return fail(code == NotPlainFile ? TextFile::notPlainFile() : systemError(code));
    const auto closeFile = qScopeGuard([fd] { ::close(fd); });
    struct stat status
    {
    };
    if (::fstat(fd, &status) != 0)
        return fail(systemError(errno));
    const off_t previousSize = status.st_size;

    QByteArray bytes;
    if (previousSize == 0) {
        bytes += ByteOrderMark.toByteArray();
        bytes += headerLine();
        bytes += recordLine(submission);
    } else {
        // The record goes into the columns where the file's header has
        // them, and a last line the author left without its line end stays
        // the line it is: the record starts on a line of its own.
        QByteArray start;
        char last = '\n';
        const int reader = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (reader >= 0) {
            start.resize(qsizetype(std::min<off_t>(previousSize, HeaderReadLimit)));
            const ssize_t got = ::pread(reader, start.data(), size_t(start.size()), 0);
            start.resize(got > 0 ? qsizetype(got) : 0);
            if (::pread(reader, &last, 1, previousSize - 1) != 1)
                last = '\n';
            ::close(reader);
        }
        if (last != '\n' && last != '\r')
            bytes += TextFile::LineEnd.toByteArray();
        bytes += recordLine(submission, filePlaces(start));
    }

    code = 0;
    bool written = writeAll(fd, bytes, &code);
    // A disk that runs out of room only when the data is flushed says so here.
    if (written && ::fsync(fd) != 0) {
        code = errno;
        written = false;
    }
    if (!written) {
        // Whatever part reached the file is taken back: the file is as it
        // was, and one that this call made is gone again.
        if (created && previousSize == 0) {
            ::unlink(name.constData());
            return fail(systemError(code));
        }
        while (::ftruncate(fd, previousSize) != 0 && errno == EINTR) {
        }
        return fail(systemError(code));
    }
    return true;
}

int parse(QByteArrayView bytes, const RecordTaker &take)
{
    int unreadableLines = 0;
    if (bytes.startsWith(ByteOrderMark))
        bytes = bytes.sliced(ByteOrderMark.size());
    std::optional<ColumnPlaces> places;
    qsizetype at = 0;
    while (at < bytes.size()) {
        const Row row = readRow(bytes, at);
        if (isBlank(row))
            continue;
        if (!places) {
            places = headerPlaces(row);
            if (places)
                continue;
            // No header: the columns stand where Scrivolt writes them.
            ColumnPlaces ownPlaces;
            for (int column = 0; column < ColumnCount; ++column)
                ownPlaces[column] = column;
            places = ownPlaces;
        }
        if (const std::optional<Submission> submission = submissionOf(row, *places))
            take(*submission);
        else
            ++unreadableLines;
    }
    return unreadableLines;
}

SubmissionFile parse(QByteArrayView bytes)
{
    SubmissionFile contents;
    contents.unreadableLines =
        parse(bytes, [&contents](const Submission &record) { contents.records.append(record); });
    return contents;
}

bool read(const QString &path, const RecordTaker &take, int *unreadableLines, QString *error)
{
    *unreadableLines = 0;
    if (!QFile::exists(path))
        return true;
    QByteArray bytes;
    if (!TextFile::readFile(path, &bytes, error))
        return false;
    *unreadableLines = parse(bytes, take);
    return true;
}

bool read(const QString &path, SubmissionFile *contents, QString *error)
{
    *contents = SubmissionFile();
    return read(
        path, [contents](const Submission &record) { contents->records.append(record); },
        &contents->unreadableLines, error);
}

SubmissionMarks marksFor(const QList<Submission> &records, const QString &profile)
{
    SubmissionIndex index;
    for (const Submission &record : records) {
        if (record.profile == profile)
            index.add(record);
    }
    return index.marksFor(profile);
}

} // namespace Scrivolt::SubmissionLog

namespace Scrivolt {

void SubmissionIndex::add(const Submission &submission)
{
    QHash<QString, Latest> &sites = m_latest[submission.profile];
    const QString site = recordedSiteText(submission.siteText);
    const auto standing = sites.constFind(site);
    if (standing == sites.cend() || standing->when <= submission.when)
        sites.insert(site, Latest{submission.when, submission.action});
}

SubmissionMarks SubmissionIndex::marksFor(const QString &profile) const
{
    SubmissionMarks marks;
    const auto sites = m_latest.constFind(profile);
    if (sites == m_latest.cend())
        return marks;
    for (auto it = sites->cbegin(); it != sites->cend(); ++it) {
        if (it->action != Submission::Action::Cleared)
            marks.insert(it.key(), it->when);
    }
    return marks;
}

QString recordedSiteText(QStringView text)
{
    qsizetype end = text.size();
    for (const QChar stop : {u'?', u'#'}) {
        if (const qsizetype at = text.indexOf(stop); at >= 0)
            end = std::min(end, at);
    }
    const QStringView kept = text.first(end);
    // The host part begins after "scheme://", or at the start of an address
    // typed without its scheme, and ends where the path does; a user name
    // and password stand in it before its last "@". Browsers take a
    // backslash there for a slash.
    qsizetype hostStart = 0;
    if (const qsizetype scheme = kept.indexOf(u"://"); scheme > 0) {
        const QStringView name = kept.first(scheme);
        if (std::all_of(name.begin(), name.end(), [](QChar c) {
                return c.isLetterOrNumber() || c == u'+' || c == u'-' || c == u'.';
            }))
            hostStart = scheme + 3;
    }
    qsizetype pathStart = hostStart;
    while (pathStart < kept.size() && kept[pathStart] != u'/' && kept[pathStart] != u'\\')
        ++pathStart;
    const qsizetype at = kept.first(pathStart).lastIndexOf(u'@');
    if (at < hostStart)
        return kept.toString();
    return kept.first(hostStart).toString() + kept.sliced(at + 1).toString();
}

} // namespace Scrivolt
