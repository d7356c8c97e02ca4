#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <optional>

class QIODevice;

namespace Scrivolt::AddedLinksFile {

// A line of the file: where its text starts, how long the text is, and how
// many bytes of line end follow it.
struct LinePlace
{
    qsizetype start = 0;
    qsizetype length = 0;
    qsizetype endLength = 0;
};

// The occurrence-th line (from 0) of the file's bytes whose text is
// lineText, lines ending as the site list reads them (CR LF, a lone CR or a
// lone LF); nothing when there is none.
std::optional<LinePlace> findLine(QByteArrayView bytes, const QString &lineText, int occurrence);

// Writes the whole file as changeLine() leaves it: the bytes with the line
// at `line` replaced, or removed with its line end when replacement has no
// value. False, with error set, where the device takes only part of it.
bool writeChanged(QIODevice *device, QByteArrayView bytes, const LinePlace &line,
                  const std::optional<QString> &replacement, QString *error);

// Replaces one line of the added-links file, or removes it with its line
// end when replacement has no value. The line is the occurrence-th (from 0)
// whose text is lineText, lines ending as the site list reads them (CR LF, a
// lone CR or a lone LF). Every other byte of the file stays as it was, and
// the file is replaced as a whole or not at all. False, with error set, when
// the line is not there (the file changed meanwhile) or the file cannot be
// read or written.
bool changeLine(const QString &path, const QString &lineText, int occurrence,
                const std::optional<QString> &replacement, QString *error);

// The files that a change of the added-links file at path, cut short before
// the new file took the old one's place, may have left beside it (see
// TextFile::unfinishedReplacements): never removed, for the window to name.
QStringList unfinishedChanges(const QString &path);

} // namespace Scrivolt::AddedLinksFile
