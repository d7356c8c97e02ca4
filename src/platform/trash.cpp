#include "platform/trash.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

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
        return fail(error, file.errorString());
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
