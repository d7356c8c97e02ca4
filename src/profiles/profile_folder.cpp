#include "profiles/profile_folder.h"

#include "platform/program_folder.h"
#include "platform/text_file.h"
#include "profiles/profile_format.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace Scrivolt {

namespace {
const QString ProfileSuffix = QStringLiteral(".txt");
} // namespace

void sortProfileFileNames(QStringList &fileNames)
{
    std::sort(fileNames.begin(), fileNames.end(), [](const QString &a, const QString &b) {
        if (const int order = QString::compare(a, b, Qt::CaseInsensitive); order != 0)
            return order < 0;
        return a < b;
    });
}

namespace {

// The entries of Info ending in ".txt", sorted out into the plain files (or
// links to one), which are profiles, and the rest: pipes, devices, folders.
// Only the entries' kinds are looked at; nothing here opens a pipe.
struct ProfileEntries
{
    QStringList plainFiles;
    QStringList others;
};

ProfileEntries profileEntries()
{
    // Hidden, because the profile of the empty title is the file ".txt".
    QDir::Filters filters =
        QDir::Files | QDir::Dirs | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot;
#if !defined(Q_OS_WIN) && !defined(Q_OS_DARWIN)
    // Profile files are written with ".txt" exactly; on a file system that
    // tells case apart, "Notes.TXT" is no profile that profileFilePath can
    // reach, and listing it would offer an item that can neither be read
    // nor deleted.
    filters |= QDir::CaseSensitive;
#endif
    const QDir info(programFile(QStringLiteral("Info")));
    ProfileEntries entries;
    const QFileInfoList found =
        info.entryInfoList(QStringList{QLatin1Char('*') + ProfileSuffix}, filters, QDir::Unsorted);
    for (const QFileInfo &entry : found) {
        if (entry.isFile())
            entries.plainFiles.append(entry.fileName());
        // A link that leads nowhere is a file gone, not a pipe or a device.
        else if (entry.exists())
            entries.others.append(entry.fileName());
    }
    return entries;
}

} // namespace

namespace {

QStringList namesOf(QStringList fileNames)
{
    sortProfileFileNames(fileNames);
    if (fileNames.size() > MaxListedProfiles)
        fileNames.resize(MaxListedProfiles);

    QStringList names;
    names.reserve(fileNames.size());
    for (const QString &fileName : std::as_const(fileNames))
        names.append(fileName.chopped(ProfileSuffix.size()));
    return names;
}

QStringList sorted(QStringList fileNames)
{
    sortProfileFileNames(fileNames);
    return fileNames;
}

} // namespace

QStringList listProfileNames()
{
    return namesOf(profileEntries().plainFiles);
}

QStringList profileNamesNotPlainFiles()
{
    return sorted(profileEntries().others);
}

ProfileListing listProfiles()
{
    ProfileEntries entries = profileEntries();
    return {namesOf(std::move(entries.plainFiles)), sorted(std::move(entries.others))};
}

namespace {

// Whether the bytes are a whole profile as a save writes it, for the profile
// of that name: twenty quoted records and nothing else, the first the title.
bool isWholeSaveOf(QByteArrayView bytes, const QString &name)
{
    const ProfileFormat::ProfileAsRead read = ProfileFormat::readWithBytes(bytes);
    for (const std::optional<QByteArray> &value : read.bytes)
        if (!value)
            return false;
    if (read.fields[0] != name)
        return false;
    return ProfileFormat::encode(ArticleProfile(), read.bytes) == bytes;
}

} // namespace

QStringList unfinishedProfileSaves()
{
    return TextFile::unfinishedReplacements(programFile(QStringLiteral("Info")), ProfileSuffix,
                                            [](const QString &target, QByteArrayView bytes) {
                                                return isWholeSaveOf(
                                                    bytes, target.chopped(ProfileSuffix.size()));
                                            });
}

int preselectedProfileIndex(const QStringList &items, const QString &currentTitle)
{
    if (items.isEmpty())
        return -1;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const QString &item = items.at(i);
        if (!item.isEmpty() && item.contains(currentTitle, Qt::CaseSensitive))
            return int(i);
    }
    return 0;
}

int selectionAfterRemoval(int removedIndex, int remainingCount)
{
    if (remainingCount <= 0)
        return -1;
    return std::min(removedIndex, remainingCount - 1);
}

} // namespace Scrivolt
