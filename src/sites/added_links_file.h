#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace Scrivolt::AddedLinksFile {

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
