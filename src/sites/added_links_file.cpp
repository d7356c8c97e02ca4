/*
 * Changes a single line of a text file by working on its raw bytes. The bytes are cut into places
 * (start, text length, length of the line end), each text is decoded from the system code page
 * just for the comparison, and the new content is spliced from the original bytes around the
 * chosen place. Lines that are not changed therefore keep their exact bytes and their own kind of
 * line end.
 */
#include "sites/added_links_file.h"

#include "platform/text_file.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace Scrivolt::AddedLinksFile {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("AddedLinksFile", text);
}

// A line of the file: where its text starts, how long the text is, and how
// many bytes of line end follow it.
struct LinePlace
{
    qsizetype start = 0;
    qsizetype length = 0;
    qsizetype endLength = 0;
};

QList<LinePlace> linePlaces(QByteArrayView bytes)
{
    QList<LinePlace> places;
    qsizetype start = 0;
    const qsizetype size = bytes.size();
    for (qsizetype i = 0; i < size; ++i) {
        if (bytes[i] != '\r' && bytes[i] != '\n')
            continue;
        // CR LF is one end of two bytes: in "a\r\nb" the place of "a" is {0, 1, 2} and the next
        // line starts at 3.
        const qsizetype end = bytes[i] == '\r' && i + 1 < size && bytes[i + 1] == '\n' ? 2 : 1;
        places.append({start, i - start, end});
        i += end - 1;
        start = i + 1;
    }
    // Bytes after the last line end are a line with no end; a file that closes with a line end
    // gets no extra empty line.
    if (start < size)
        places.append({start, size - start, 0});
    return places;
}

} // namespace

bool changeLine(const QString &path, const QString &lineText, int occurrence,
                const std::optional<QString> &replacement, QString *error)
{
    QByteArray bytes;
    if (!TextFile::readFile(path, &bytes, error))
        return false;
    int seen = 0;
    for (const LinePlace &line : linePlaces(bytes)) {
        if (TextFile::fromSystemCodePage(QByteArrayView(bytes).sliced(line.start, line.length)) !=
            lineText)
            continue;
        // With occurrence 1, the first equal line is passed over (0 < 1) and the second is taken
        // (1 < 1 fails).
        if (seen++ < occurrence)
            continue;
        QByteArray changed = bytes.first(line.start);
        if (replacement)
            changed += TextFile::toSystemCodePage(*replacement) +
                       bytes.sliced(line.start + line.length, line.endLength);
        changed += bytes.sliced(line.start + line.length + line.endLength);
        return TextFile::replaceFile(path, changed, error);
    }
    if (error)
        *error = tr("%1 no longer holds the line \"%2\"; it may have been changed meanwhile.")
                     .arg(QFileInfo(path).fileName(), lineText);
    return false;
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
