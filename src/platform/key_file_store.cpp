/*
 * Keeps a key as one line of Base64 text in a file whose permissions are narrowed to its owner.
 * Loading and saving first check the place, so an empty path or one in the program's folder is
 * turned down before the file is touched. Loading tells an absent file from an unusable one, and
 * saving goes through QSaveFile, so an earlier key stays in place until the commit.
 */
#include "platform/key_file_store.h"

#include "platform/program_folder.h"
#include "platform/text_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace Scrivolt {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("KeyFileStore", text);
}

constexpr qsizetype KeySize = 32;
constexpr QFileDevice::Permissions OwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions OthersAny = QFileDevice::ReadGroup | QFileDevice::WriteGroup
                                               | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                               | QFileDevice::WriteOther | QFileDevice::ExeOther;

// The slash added to the folder keeps a mere common beginning from counting: /opt/app-data is not
// inside /opt/app, but /opt/app/data is.
bool isInside(const QString &path, const QString &folder)
{
    const QString file = QFileInfo(path).absoluteFilePath();
    const QString top = QFileInfo(folder).absoluteFilePath();
    return file == top || file.startsWith(top + QLatin1Char('/'));
}

// Copying the program folder must never carry the key along.
std::optional<QString> placeProblem(const QString &path)
{
    if (path.isEmpty())
        return tr("There is no folder for the user's own application data.");
    if (isInside(path, programFolder()))
        return tr("The key file would lie in the program's folder.");
    return std::nullopt;
}

} // namespace

KeyFileStore::KeyFileStore()
    : KeyFileStore(defaultPath())
{
}

KeyFileStore::KeyFileStore(QString path)
    : m_path(std::move(path))
{
}

QString KeyFileStore::defaultPath()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // Appending the file name to an empty folder would give a path at the root; the empty path
    // instead makes placeProblem() report the trouble.
    if (folder.isEmpty())
        return {};
    return folder + QStringLiteral("/profile-password.key");
}

KeyStore::Lookup KeyFileStore::load()
{
    if (auto problem = placeProblem(m_path))
        return {Outcome::Unavailable, {}, *problem};
    // Missing tells the caller that a key may be written. A file that exists but cannot be used
    // must not be reported this way, or a new key could replace it.
    if (!QFileInfo::exists(m_path))
        return {Outcome::Missing, {}, {}};
    // Whatever loosened the file's permissions, from now on only the user
    // reads it. (On Windows the user's profile folder already is private.)
    const QFileDevice::Permissions permissions = QFile::permissions(m_path);
    if (permissions & OthersAny)
        QFile::setPermissions(m_path, permissions & ~OthersAny);

    QByteArray text;
    QString error;
    if (!TextFile::readFile(m_path, &text, &error))
        return {Outcome::Unavailable, {}, tr("The key file \"%1\" could not be read: %2")
                                              .arg(QDir::toNativeSeparators(m_path), error)};
    // Strict decoding rejects the newline that save() appends, hence trimmed().
    const auto decoded = QByteArray::fromBase64Encoding(text.trimmed(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    // The size check catches a shortened file that is still valid Base64: 40 characters decode
    // without error, but to 30 bytes instead of 32.
    if (!decoded || decoded.decoded.size() != KeySize)
        return {Outcome::Unavailable, {},
                tr("The key file \"%1\" is damaged.").arg(QDir::toNativeSeparators(m_path))};
    return {Outcome::Found, decoded.decoded, {}};
}

// The key must be KeySize bytes long, as load() reports any other length as damaged.
bool KeyFileStore::save(const QByteArray &key, QString *error)
{
    const auto fail = [&](const QString &why) {
        if (error)
            *error = tr("The key file \"%1\" could not be written: %2")
                         .arg(QDir::toNativeSeparators(m_path), why);
        return false;
    };
    if (auto problem = placeProblem(m_path)) {
        if (error)
            *error = *problem;
        return false;
    }
    const QString folder = QFileInfo(m_path).absolutePath();
    if (!QFileInfo(folder).isDir()) {
        if (!QDir().mkpath(folder))
            return fail(tr("its folder could not be created."));
        // Only a folder created here is narrowed; an existing one keeps its permissions. On Unix
        // the owner needs the execute bit to reach files inside.
        QFile::setPermissions(folder, OwnerOnly | QFileDevice::ExeOwner);
    }
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    // Narrow the permissions before the key is in the file, not after.
    if (!file.setPermissions(OwnerOnly))
        return fail(file.errorString());
    const QByteArray text = key.toBase64() + '\n';
    // A short write counts as a failure too. The reason is fetched before cancelling, which
    // discards the new text and leaves the earlier file alone.
    if (file.write(text) != text.size()) {
        const QString why = file.errorString();
        file.cancelWriting();
        return fail(why);
    }
    QString reason;
    if (!TextFile::commitWhole(file, &reason))
        return fail(reason);
    return true;
}

bool KeyFileStore::erase(QString *error)
{
    // With no file there is nothing to erase, which counts as success.
    if (!QFileInfo::exists(m_path))
        return true;
    QFile file(m_path);
    if (file.remove())
        return true;
    if (error)
        *error = file.errorString();
    return false;
}

QString KeyFileStore::place() const
{
    return QDir::toNativeSeparators(m_path);
}

} // namespace Scrivolt
