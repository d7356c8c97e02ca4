#include "sites/submissions/submission_log.h"

#include "platform/program_folder.h"
#include "platform/text_file.h"

#include <QByteArrayList>
#include <QCoreApplication>
#include <QFile>
#include <QStringDecoder>
#include <QStringList>

#include <algorithm>
#include <array>
#include <optional>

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

bool writeAddition(QIODevice *device, const LockedAppend::Existing &file,
                   const Submission &submission, QString *error)
{
    if (file.size == 0)
        return TextFile::writeWhole(device, ByteOrderMark, error) &&
               TextFile::writeWhole(device, headerLine(), error) &&
               TextFile::writeWhole(device, recordLine(submission), error);
    // The record goes into the columns where the file's header has them,
    // and a last line the author left without its line end stays the line
    // it is: the record starts on a line of its own.
    if (file.last != '\n' && file.last != '\r' &&
        !TextFile::writeWhole(device, TextFile::LineEnd, error))
        return false;
    return TextFile::writeWhole(device, recordLine(submission, filePlaces(file.start)), error);
}

bool append(const QString &path, const Submission &submission, QString *error)
{
    QString why;
    const auto writeRecord = [&submission](const LockedAppend::Existing &file, QIODevice *device,
                                           QString *reason) {
        return writeAddition(device, file, submission, reason);
    };
    if (LockedAppend::append(path, HeaderReadLimit, writeRecord, &why))
        return true;
    if (error)
        *error = tr("The submission could not be recorded in %1: %2").arg(FileName, why);
    return false;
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
