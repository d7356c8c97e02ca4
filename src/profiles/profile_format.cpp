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

struct Records
{
    QStringList texts;
    QList<QByteArray> bytes; // the same records before decoding
};

Records splitRecords(QByteArrayView bytes)
{
    Records records;
    QString accumulator;
    QByteArray byteAccumulator;
    int contentLines = 0;
    // CR and LF never occur inside a multi-byte character of a system code
    // page, but a brace byte may (as the second byte of some East Asian
    // characters), so lines are split as bytes and searched as text.
    for (const QByteArray &rawLine : TextFile::splitLines(bytes)) {
        const QString line = TextFile::fromSystemCodePage(rawLine);
        if (line.contains(QLatin1Char('{'))) {
            accumulator.clear();
            byteAccumulator.clear();
            contentLines = 0;
        } else if (line.contains(QLatin1Char('}'))) {
            // The accumulator stays as it is: a second closing line without
            // an opening line between gives the same text once more.
            records.texts.append(accumulator);
            records.bytes.append(byteAccumulator);
            // Records after the last field are never used. Reading on would
            // keep a growing copy per closing line, and a damaged file of a
            // megabyte could take gigabytes.
            if (records.texts.size() == ProfileFieldCount)
                break;
        } else {
            if (++contentLines >= 2) {
                accumulator += QLatin1StringView("\r\n");
                byteAccumulator += TextFile::LineEnd;
            }
            accumulator += line;
            byteAccumulator += rawLine;
        }
    }
    return records;
}

} // namespace

QByteArray encode(const ArticleProfile &stored, const ProfileValueBytes &kept)
{
    QByteArray bytes;
    for (int number = 1; number <= ProfileFieldCount; ++number) {
        bytes += OpeningLine;
        bytes += '"';
        const std::optional<QByteArray> &keptBytes = kept[static_cast<std::size_t>(number - 1)];
        bytes += keptBytes ? *keptBytes : TextFile::toSystemCodePage(stored.field(number));
        bytes += '"';
        bytes += TextFile::LineEnd;
        bytes += ClosingLine;
    }
    return bytes;
}

bool write(QIODevice *device, const ArticleProfile &stored, QString *error,
           const ProfileValueBytes &kept)
{
    const QByteArray bytes = encode(stored, kept);
    if (device->write(bytes) == bytes.size())
        return true;
    if (error) {
        *error = device->errorString();
        if (error->isEmpty() || *error == QLatin1StringView("Unknown error"))
            *error = QCoreApplication::translate("ProfileFile", "Not all of the file could be written.");
    }
    return false;
}

ProfileAsRead readWithBytes(QByteArrayView bytes)
{
    const Records records = splitRecords(bytes);
    ProfileAsRead result;
    const qsizetype count = std::min<qsizetype>(records.texts.size(), ProfileFieldCount);
    for (qsizetype k = 0; k < count; ++k) {
        const QString &record = records.texts[k];
        const qsizetype first = firstCharacterSize(record);
        const qsizetype last = lastCharacterSize(record);
        if (record.size() < first + last)
            continue;
        const auto index = static_cast<std::size_t>(k);
        result.fields[index] = record.sliced(first, record.size() - first - last);
        // A quote is one byte in every system code page and never part of a
        // longer character, so the value's bytes are those between.
        const QByteArray &recordBytes = records.bytes[k];
        if (recordBytes.size() >= 2 && recordBytes.front() == '"' && recordBytes.back() == '"')
            result.bytes[index] = recordBytes.sliced(1, recordBytes.size() - 2);
    }
    return result;
}

ProfileFields read(QByteArrayView bytes)
{
    return readWithBytes(bytes).fields;
}

bool showsAsItIs(const QString &text, QByteArrayView bytes)
{
    return TextFile::toSystemCodePage(text) == bytes;
}

bool readsBack(QStringView value)
{
    return !value.contains(QLatin1Char('{')) && !value.contains(QLatin1Char('}'));
}

} // namespace Scrivolt::ProfileFormat
