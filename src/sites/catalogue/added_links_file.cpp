#include "sites/catalogue/added_links_file.h"

#include "platform/text_file.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace Scrivolt::AddedLinksFile {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("AddedLinksFile", text);
}

QList<LinePlace> linePlaces(QByteArrayView bytes)
{
    QList<LinePlace> places;
    qsizetype start = 0;
    const qsizetype size = bytes.size();
    for (qsizetype i = 0; i < size; ++i) {
        if (bytes[i] != '\r' && bytes[i] != '\n')
            continue;
        const qsizetype end = bytes[i] == '\r' && i + 1 < size && bytes[i + 1] == '\n' ? 2 : 1;
        places.append({start, i - start, end});
        i += end - 1;
        start = i + 1;
    }
    if (start < size)
        places.append({start, size - start, 0});
    return places;
}

} // namespace

std::optional<LinePlace> findLine(QByteArrayView bytes, const QString &lineText, int occurrence)
{
    int seen = 0;
    for (const LinePlace &line : linePlaces(bytes)) {
        if (TextFile::fromSystemCodePage(bytes.sliced(line.start, line.length)) != lineText)
            continue;
        if (seen++ >= occurrence)
            return line;
    }
    return std::nullopt;
}

bool writeChanged(QIODevice *device, QByteArrayView bytes, const LinePlace &line,
                  const std::optional<QString> &replacement, QString *error)
{
    if (!TextFile::writeWhole(device, bytes.first(line.start), error))
        return false;
    if (replacement &&
        (!TextFile::writeWhole(device, TextFile::toSystemCodePage(*replacement), error) ||
         !TextFile::writeWhole(device, bytes.sliced(line.start + line.length, line.endLength),
                               error)))
        return false;
    return TextFile::writeWhole(device, bytes.sliced(line.start + line.length + line.endLength),
                                error);
}

bool changeLine(const QString &path, const QString &lineText, int occurrence,
                const std::optional<QString> &replacement, QString *error)
{
    QByteArray bytes;
    if (!TextFile::readFile(path, &bytes, error))
        return false;
    const std::optional<LinePlace> line = findLine(bytes, lineText, occurrence);
    if (!line) {
        if (error)
            *error = tr("%1 no longer holds the line \"%2\"; it may have been changed meanwhile.")
                         .arg(QFileInfo(path).fileName(), lineText);
        return false;
    }
    return TextFile::saveWhole(
        path,
        [&](QIODevice *device, QString *why) {
            return writeChanged(device, bytes, *line, replacement, why);
        },
        error);
}

QStringList unfinishedChanges(const QString &path)
{
    const QFileInfo file(path);
    const QString name = file.fileName();
    return TextFile::unfinishedReplacements(
        file.path(), name,
        [name](const QString &target, QByteArrayView) { return target == name; });
}

} // namespace Scrivolt::AddedLinksFile
