#include "platform/trash.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStorageInfo>

#include <cerrno>
#include <cstring>

namespace Scrivolt::Trash {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("Trash", text);
}

bool fail(QString *error, const QString &reason)
{
    if (error)
        *error = reason;
    return false;
}

// The toolkit reports the last thing it tried: for a file on another disk
// than the user's trash, that is the move to the user's trash, refused as
// "Invalid cross-device link", whatever kept the disk's own trash from
// taking it. The cause the user can act on is found here.
QString whyNotMoved(const QString &path, const QString &reported)
{
    const QString folder = QFileInfo(path).absolutePath();
    const QStorageInfo disk(folder);
    if (disk.isValid() && disk.isReadOnly())
        return tr("The disk that holds it (%1) is read-only, so nothing on it can be moved or "
                  "removed.")
            .arg(QDir::toNativeSeparators(disk.rootPath()));
    if (!QFileInfo(folder).isWritable())
        return tr("You may not change the folder \"%1\" that holds it.")
            .arg(QDir::toNativeSeparators(folder));
#ifdef Q_OS_UNIX
    if (reported == QString::fromLocal8Bit(std::strerror(EXDEV)))
        return tr("It lies on another disk than the trash, and that disk (%1) has no trash "
                  "that takes it.")
            .arg(QDir::toNativeSeparators(disk.rootPath()));
#endif
    return reported;
}

} // namespace

bool moveToTrash(const QString &path, QString *error)
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN) && !defined(Q_OS_ANDROID)
    // The desktop's trash lies in the user's data folder. Where that folder
    // does not exist yet, the toolkit has been seen to report success after
    // putting the file in a folder "files" of the working folder, where no
    // one would look for it; so the trash is made first, as the desktop's
    // own file managers do, and where it cannot be made there is none.
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const QString trash = data + QStringLiteral("/Trash");
    if (data.isEmpty())
        return fail(error, tr("There is no folder for the user's own data, so no trash."));
    const bool made = !QFileInfo(trash).isDir();
    if (!QDir().mkpath(trash + QStringLiteral("/files")) ||
        !QDir().mkpath(trash + QStringLiteral("/info")))
        return fail(error,
                    tr("The trash \"%1\" cannot be made.").arg(QDir::toNativeSeparators(trash)));
    if (made)
        QFile::setPermissions(trash, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                         QFileDevice::ExeOwner);
#endif
    QFile file(path);
    if (!file.moveToTrash())
        return fail(error, whyNotMoved(path, file.errorString()));
    // Whatever the toolkit does, a file that did not reach a trash of its
    // own full name goes back where it was.
    const QString inTrash = file.fileName();
    if (QFileInfo(inTrash).isRelative()) {
        QFile::rename(inTrash, path);
        return fail(error, tr("The desktop has no trash for it."));
    }
    return true;
}

} // namespace Scrivolt::Trash
