#pragma once

#include <QString>
#include <QStringList>

// The profiles as the article manager lists them: the "*.txt" files of the
// program folder's Info folder.
namespace Scrivolt {

// The manager never lists more profiles than this.
inline constexpr int MaxListedProfiles = 501;

// Orders file names as the manager lists them: ascending, letters compared
// without regard to case. Names that differ only in case keep a fixed order.
void sortProfileFileNames(QStringList &fileNames);

// The profile names to list: the names of the "*.txt" files of the Info
// folder in listing order, the first MaxListedProfiles of them, each without
// its ".txt". A missing or unreadable folder gives no names.
QStringList listProfileNames();

// The file names in the Info folder that are named like a profile but are no
// plain file (a pipe, a device or a folder), in listing order: never listed,
// never opened, and told about so that none goes missing without a word.
QStringList profileNamesNotPlainFiles();

// Both of the above from one look at the Info folder, as the manager opens.
struct ProfileListing
{
    QStringList names;
    QStringList notPlainFiles;
};
ProfileListing listProfiles();

// The files in Info that a profile save cut short at its very end may have
// left: the whole new file under the temporary name it is written to first,
// "<name>.txt." and six letters, never listed. Only a file in exactly the
// layout a save writes, whose title is <name>, that differs from <name>.txt
// and is no older than it, is named (see TextFile::unfinishedReplacements).
// Nothing is removed: "Dogs.txt.Backup" may as well be the author's own copy.
QStringList unfinishedProfileSaves();

// The item the manager selects when it opens: the first whose text contains
// the current title (exact case; an empty title is contained in every
// non-empty text), else the first item; -1 for an empty list.
int preselectedProfileIndex(const QStringList &items, const QString &currentTitle);

// The item to select once item removedIndex has gone from a list that now
// holds remainingCount items: the one that moved up into its place, or the
// new last one when the last was removed; -1 when the list is empty.
int selectionAfterRemoval(int removedIndex, int remainingCount);

} // namespace Scrivolt
