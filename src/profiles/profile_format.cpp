#include "profiles/profile_format.h"

#include "platform/text_file.h"

#include <QCoreApplication>
#include <QIODevice>
#include <QStringList>

namespace Scrivolt::ProfileFormat {

namespace {

constexpr QByteArrayView OpeningLine = "\"{\"\r\n";
constexpr QByteArrayView ClosingLine = "\"}\"\r\n";

// The number of UTF-16 units of the first and of the last character, so a
// character outside the Basic Multilingual Plane counts as one.
qsizetype firstCharacterSize(QStringView text)
{
    return text.size() >= 2 && text[0].isHighSurrogate() && text[1].isLowSurrogate() ? 2 : 1;
}

qsizetype lastCharacterSize(QStringView text)
{
    const qsizetype n = text.size();
    return n >= 2 && text[n - 1].isLowSurrogate() && text[n - 2].isHighSurrogate() ? 2 : 1;
}

QStringList splitRecords(QByteArrayView bytes)
{
    QStringList records;
    QString accumulator;
    int contentLines = 0;
    // CR and LF never occur inside a multi-byte character of a system code
    // page, but a brace byte may (as the second byte of some East Asian
    // characters), so lines are split as bytes and searched as text.
    for (const QByteArray &rawLine : TextFile::splitLines(bytes)) {
        const QString line = TextFile::fromSystemCodePage(rawLine);
        if (line.contains(QLatin1Char('{'))) {
            accumulator.clear();
            contentLines = 0;
        } else if (line.contains(QLatin1Char('}'))) {
            // The accumulator stays as it is: a second closing line without
            // an opening line between gives the same text once more.
            records.append(accumulator);
            // Records after the last field are never used. Reading on would
            // keep a growing copy per closing line, and a damaged file of a
            // megabyte could take gigabytes.
            if (records.size() == ProfileFieldCount)
                break;
        } else {
            if (++contentLines >= 2)
                accumulator += QLatin1StringView("\r\n");
            accumulator += line;
        }
    }
    return records;
}

} // namespace

QByteArray encode(const ArticleProfile &stored)
{
    QByteArray bytes;
    for (int number = 1; number <= ProfileFieldCount; ++number) {
        bytes += OpeningLine;
        bytes += '"';
        bytes += TextFile::toSystemCodePage(stored.field(number));
        bytes += '"';
        bytes += TextFile::LineEnd;
        bytes += ClosingLine;
    }
    return bytes;
}

bool write(QIODevice *device, const ArticleProfile &stored, QString *error)
{
    const QByteArray bytes = encode(stored);
    if (device->write(bytes) == bytes.size())
        return true;
    if (error) {
        *error = device->errorString();
        if (error->isEmpty() || *error == QLatin1StringView("Unknown error"))
            *error = QCoreApplication::translate("ProfileFile", "Not all of the file could be written.");
    }
    return false;
}

ProfileFields read(QByteArrayView bytes)
{
    const QStringList records = splitRecords(bytes);
    ProfileFields fields;
    const qsizetype count = std::min<qsizetype>(records.size(), ProfileFieldCount);
    for (qsizetype k = 0; k < count; ++k) {
        const QString &record = records[k];
        const qsizetype first = firstCharacterSize(record);
        const qsizetype last = lastCharacterSize(record);
        if (record.size() >= first + last)
            fields[static_cast<std::size_t>(k)] = record.sliced(first, record.size() - first - last);
    }
    return fields;
}

bool readsBack(QStringView value)
{
    return !value.contains(QLatin1Char('{')) && !value.contains(QLatin1Char('}'));
}

} // namespace Scrivolt::ProfileFormat
