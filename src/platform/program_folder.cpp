/*
 * Builds paths below the override folder while one is set, else below the executable's directory.
 */
#include "platform/program_folder.h"

#include <QCoreApplication>
#include <QDir>

namespace Scrivolt {

namespace {
QString &overriddenFolder()
{
    static QString folder;
    return folder;
}
} // namespace

QString programFolder()
{
    if (!overriddenFolder().isEmpty())
        return overriddenFolder();
    return QCoreApplication::applicationDirPath();
}

void setProgramFolder(const QString &folder)
{
    // An empty folder stays empty here, which brings the executable's directory back.
    overriddenFolder() = QDir::cleanPath(folder);
}

QString programFile(const QString &relativeName)
{
    return programFolder() + QLatin1Char('/') + relativeName;
}

} // namespace Scrivolt
