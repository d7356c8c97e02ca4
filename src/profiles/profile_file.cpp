#include "profiles/profile_file.h"

#include "platform/program_folder.h"
#include "platform/text_file.h"
#include "platform/trash.h"
#include "profiles/password_protection.h"
#include "profiles/profile_format.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

namespace Scrivolt {

namespace {

// These are free functions without a QObject::tr, so the translation context "ProfileFile" is
// given here.
QString tr(const char *text)
{
    return QCoreApplication::translate("ProfileFile", text);
}

// Must stay equal to ProfileSuffix in profile_folder.cpp, or saved profiles would not be listed.
// Its four characters count towards the 255 limit in nameProblem.
constexpr QLatin1StringView Extension(".txt");

QString infoFolder()
{
    return programFile(QStringLiteral("Info"));
}

// Always returns false, so a caller can store the reason and leave in one statement. A null error
// drops the reason.
bool fail(QString *error, const QString &reason)
{
    if (error)
        *error = reason;
    return false;
}

#ifdef Q_OS_WIN
// Windows opens a device, not a file, for these names, whatever extension
// follows them.
bool isReservedDeviceName(const QString &title)
{
    static const QStringList devices = {
        QStringLiteral("CON"),  QStringLiteral("PRN"),  QStringLiteral("AUX"),
        QStringLiteral("NUL"),  QStringLiteral("COM1"), QStringLiteral("COM2"),
        QStringLiteral("COM3"), QStringLiteral("COM4"), QStringLiteral("COM5"),
        QStringLiteral("COM6"), QStringLiteral("COM7"), QStringLiteral("COM8"),
        QStringLiteral("COM9"), QStringLiteral("LPT1"), QStringLiteral("LPT2"),
        QStringLiteral("LPT3"), QStringLiteral("LPT4"), QStringLiteral("LPT5"),
        QStringLiteral("LPT6"), QStringLiteral("LPT7"), QStringLiteral("LPT8"),
        QStringLiteral("LPT9"),
    };
    // Only the part before the first dot counts, trimmed of spaces: "Aux .notes" gives "Aux",
    // which matches AUX without regard to case.
    const QString stem = title.section(QLatin1Char('.'), 0, 0).trimmed();
    return devices.contains(stem, Qt::CaseInsensitive);
}
#endif

// Why a profile name cannot name a file inside Info, or nothing. Everything
// else is taken literally: spaces, letter case, dots and the empty name
// (whose file is ".txt").
std::optional<QString> nameProblem(const QString &name)
{
    // Without this, "../Dogs" would name a file outside Info.
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
        return tr("The title cannot hold \"/\" or \"\\\", since it is also the name of the "
                  "profile's file.");
    if (name.contains(QChar(u'\0')))
        return tr("The title cannot hold a NUL character.");
    if (name.contains(QLatin1Char('\r')) || name.contains(QLatin1Char('\n')))
        return tr("The title must be a single line.");
#ifdef Q_OS_WIN
    if (name.size() + Extension.size() > 255)
        return tr("The title is too long to be the name of a file.");
    if (isReservedDeviceName(name))
        return tr("The title \"%1\" is a name that Windows keeps for a device.").arg(name);
#else
    // The limit is on encoded bytes here, not characters, so 251 bytes remain for the title. A
    // title of 130 letters that take two bytes each in UTF-8 comes to 264 with the extension and
    // is refused.
    if (QFile::encodeName(name + Extension).size() > 255)
        return tr("The title is too long to be the name of a file.");
#endif
    return std::nullopt;
}

// Follows a chain of links the way QSaveFile does before it replaces the
// file at the end of it.
QString finalTarget(const QString &path)
{
    QString target = path;
    for (int depth = 0; depth < 32; ++depth) {
        const QFileInfo info(target);
        if (!info.isSymLink())
            return target;
        target = info.symLinkTarget();
    }
    // Reached when 32 links have been followed, as in a loop of links. The empty result makes
    // placeProblem refuse the file.
    return {};
}

// Why the file of a profile cannot be replaced in place, or nothing.
std::optional<QString> placeProblem(const QString &path)
{
    const QString folder = infoFolder();
    const QFileInfo folderInfo(folder);
    if (folderInfo.exists() && !folderInfo.isDir())
        return tr("\"%1\" should be the folder that holds the profiles, but it is a file.")
            .arg(QDir::toNativeSeparators(folder));
    if (!folderInfo.isDir())
        return tr("The folder \"%1\" that holds the profiles is missing.")
            .arg(QDir::toNativeSeparators(folder));
    if (QFileInfo(path).isSymLink()) {
        const QString target = finalTarget(path);
        // Both folders are compared in canonical form, so an Info folder that is itself reached
        // through a link still matches. A target folder that does not exist has an empty canonical
        // path and is refused, and so is a subfolder of Info, since the two must be equal.
        const QString targetFolder =
            target.isEmpty() ? QString() : QFileInfo(target).absoluteDir().canonicalPath();
        if (targetFolder.isEmpty() || targetFolder != QDir(folder).canonicalPath())
            return tr("The profile file \"%1\" is a link to a place outside the folder \"%2\".")
                .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(folder));
    }
    return std::nullopt;
}

// Uses the same encoding as QFile, so that std::filesystem looks at the same file as the rest of
// the code.
std::filesystem::path nativePath(const QString &path)
{
#ifdef Q_OS_WIN
    return std::filesystem::path(path.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

} // namespace

QString profileFilePath(const QString &name)
{
    return programFile(QStringLiteral("Info/") + name + Extension);
}

std::optional<QString> checkProfileForSave(const ArticleProfile &profile)
{
    if (auto problem = nameProblem(profile.title))
        return problem;
    for (int number = 1; number <= ProfileFieldCount; ++number) {
        // The password is stored in its protected form, ASCII text without
        // braces or line ends, so any password reads back.
        if (number == 20)
            continue;
        const QString &value = profile.field(number);
        if (!ProfileFormat::readsBack(value))
            return tr("The %1 cannot hold \"{\" or \"}\": a line holding one would not read back "
                      "from the profile file.")
                .arg(fieldLabel(number));
        if (TextFile::fromSystemCodePage(TextFile::toSystemCodePage(value)) != value)
            return tr("The %1 holds characters that this system's code page cannot store.")
                .arg(fieldLabel(number));
    }
    return std::nullopt;
}

namespace {

// The bytes to write in place of the text of each field left as it was read.
ProfileFormat::ProfileValueBytes keptBytes(const ArticleProfile &profile,
                                           const ProfileFormat::ProfileAsRead &asRead)
{
    ProfileFormat::ProfileValueBytes kept;
    for (int number = 1; number <= ProfileFieldCount; ++number) {
        const auto index = static_cast<std::size_t>(number - 1);
        const std::optional<QString> &text = asRead.fields[index];
        const std::optional<QByteArray> &bytes = asRead.bytes[index];
        // Field 20 is compared as plain text on both sides, since readProfileWithBytes has already
        // unsealed it. A field that had no value when read is written from its text.
        if (!text || !bytes || *text != profile.field(number))
            continue;
        // The password was read from its sealed form, and only that form goes back.
        if (number == 20 && !PasswordProtection::isSealed(TextFile::fromSystemCodePage(*bytes)))
            continue;
        kept[index] = *bytes;
    }
    return kept;
}

} // namespace

bool writeProfileFile(const ArticleProfile &profile, QString *error,
                      const ProfileFormat::ProfileAsRead *asRead)
{
    if (auto problem = checkProfileForSave(profile))
        return fail(error, *problem);
    const QString path = profileFilePath(profile.title);
    if (auto problem = placeProblem(path))
        return fail(error, *problem);

    ArticleProfile stored = profile;
    QString reason;
    const std::optional<QString> protectedPassword =
        PasswordProtection::protect(profile.password, &reason);
    if (!protectedPassword)
        return fail(error, tr("The password could not be protected: %1").arg(reason));
    stored.password = *protectedPassword;

    const ProfileFormat::ProfileValueBytes kept =
        asRead ? keptBytes(profile, *asRead) : ProfileFormat::ProfileValueBytes{};
    const auto writeStored = [&stored, &kept](QIODevice *device, QString *why) {
        return ProfileFormat::write(device, stored, why, kept);
    };
    if (!TextFile::saveWhole(path, writeStored, &reason))
        return fail(error, tr("The profile file \"%1\" could not be written: %2")
                               .arg(QDir::toNativeSeparators(path), reason));
    return true;
}

ProfileFields readProfileFile(const QString &name)
{
    return readProfileWithBytes(name).fields;
}

ProfileFormat::ProfileAsRead readProfileWithBytes(const QString &name)
{
    if (nameProblem(name))
        return {};
    const QString path = profileFilePath(name);
    // Only a plain file: a pipe or a device would block or never end.
    if (!QFileInfo(path).isFile())
        return {};
    QByteArray bytes;
    if (!TextFile::readFile(path, &bytes, nullptr))
        return {};
    ProfileFormat::ProfileAsRead read = ProfileFormat::readWithBytes(bytes);
    auto &password = read.fields[19];
    if (password)
        password = PasswordProtection::unprotect(*password);
    return read;
}

std::optional<QString> nothingReadReason(const QString &name, const ProfileFields &fields)
{
    for (const std::optional<QString> &value : fields) {
        if (value)
            return std::nullopt;
    }
    if (auto problem = nameProblem(name))
        return problem;
    const QString path = QDir::toNativeSeparators(profileFilePath(name));
    const QFileInfo file(profileFilePath(name));
    if (!file.exists())
        return tr("The profile file \"%1\" is no longer there.").arg(path);
    if (!file.isFile() || !file.isReadable())
        return tr("The profile file \"%1\" cannot be read.").arg(path);
    return tr("The profile file \"%1\" holds nothing that reads as a profile: each field must "
              "stand on lines of its own between a \"{\" line and a \"}\" line, and every line "
              "end with CR LF.")
        .arg(path);
}

bool passwordLeftSealed(const QString &name, const ProfileFields &fields)
{
    if (fields[19] || nameProblem(name))
        return false;
    const QString path = profileFilePath(name);
    QByteArray bytes;
    if (!QFileInfo(path).isFile() || !TextFile::readFile(path, &bytes, nullptr))
        return false;
    const std::optional<QString> stored = ProfileFormat::read(bytes)[19];
    return stored && PasswordProtection::isSealed(*stored);
}

bool deleteProfileFile(const QString &name, QString *error)
{
    if (auto problem = nameProblem(name))
        return fail(error, *problem);
    const QString path = profileFilePath(name);
    // Removing a link removes the link itself, which lies inside Info.
    QFile file(path);
    if (!file.remove())
        return fail(error, tr("The profile file \"%1\" could not be deleted: %2")
                               .arg(QDir::toNativeSeparators(path), file.errorString()));
    return true;
}

bool trashProfileFile(const QString &name, QString *error)
{
    if (auto problem = nameProblem(name))
        return fail(error, *problem);
    return Trash::moveToTrash(profileFilePath(name), error);
}

bool isSameProfileFile(const QString &first, const QString &second)
{
    if (first == second)
        return true;
    if (nameProblem(first) || nameProblem(second))
        return false;
    // Comparing the files themselves, not their names, also recognises a
    // change of letter case on a file system that ignores case.
    std::error_code failure;
    const bool same = std::filesystem::equivalent(nativePath(profileFilePath(first)),
                                                  nativePath(profileFilePath(second)), failure);
    return !failure && same;
}

} // namespace Scrivolt
