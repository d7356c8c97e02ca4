#include "platform/text_file.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace Scrivolt::TextFile {

QList<QByteArray> splitLines(QByteArrayView bytes, LoneLineFeed loneLineFeed)
{
    const bool lineFeedEnds = loneLineFeed == LoneLineFeed::EndsLine;
    QList<QByteArray> lines;
    qsizetype start = 0;
    const qsizetype size = bytes.size();
    for (qsizetype i = 0; i < size; ++i) {
        if (bytes[i] != '\r' && !(lineFeedEnds && bytes[i] == '\n'))
            continue;
        lines.append(bytes.sliced(start, i - start).toByteArray());
        if (bytes[i] == '\r' && i + 1 < size && bytes[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < size)
        lines.append(bytes.sliced(start).toByteArray());
    return lines;
}

QString fromSystemCodePage(QByteArrayView bytes)
{
    QStringDecoder decoder(QStringConverter::System);
    return decoder.decode(bytes);
}

QByteArray toSystemCodePage(QStringView text)
{
    QStringEncoder encoder(QStringConverter::System);
    return encoder.encode(text);
}

bool readAll(QIODevice *device, QByteArray *bytes, QString *error)
{
    // Empty, keeping any room the caller made.
    bytes->resize(0);
    for (;;) {
        char buffer[64 * 1024];
        const qint64 got = device->read(buffer, sizeof buffer);
        if (got < 0) {
            if (error)
                *error = device->errorString();
            return false;
        }
        if (got == 0)
            return true;
        bytes->append(buffer, got);
    }
}

bool readFile(const QString &path, QByteArray *bytes, QString *error)
{
    // Only a plain file is read: a pipe or a device under the file's name
    // would hold the program at the open or the reads, or never end. The open
    // itself must not wait for a pipe's writer.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (error)
            *error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    struct stat status
    {
    };
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        if (error)
            *error = notPlainFile();
        return false;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // Room for the whole file at once: a long file is not moved from one
    // ever larger buffer to the next as it is read.
    bytes->clear();
    if (status.st_size > 0 && status.st_size < qint64(std::numeric_limits<int>::max()))
        bytes->reserve(qsizetype(status.st_size) + 1);
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        if (error)
            *error = file.errorString();
        return false;
    }
    return readAll(&file, bytes, error);
}

QString notPlainFile()
{
    return QCoreApplication::translate("TextFile",
                                       "It is not a plain file (a pipe, a device or a folder).");
}

namespace {

// A write that the disk takes only in part leaves Qt without an error of its
// own to report.
QString writeError(const QIODevice &device)
{
    const QString reason = device.errorString();
    const auto *file = qobject_cast<const QFileDevice *>(&device);
    if ((file && file->error() == QFileDevice::NoError) || reason.isEmpty() ||
        reason == QLatin1StringView("Unknown error"))
        return QCoreApplication::translate("TextFile",
                                           "The disk took only part of the data; it may be full.");
    return reason;
}

} // namespace

bool writeWhole(QIODevice *device, QByteArrayView bytes, QString *error)
{
    if (bytes.isEmpty() || device->write(bytes.data(), bytes.size()) == bytes.size())
        return true;
    if (error)
        *error = writeError(*device);
    return false;
}

bool commitWhole(QSaveFile &file, QString *error)
{
    if (!file.flush()) {
        if (error)
            *error = writeError(file);
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        if (error)
            *error = writeError(file);
        return false;
    }
    return true;
}

bool saveWhole(const QString &path, const ContentWriter &write, QString *error,
               std::optional<QFileDevice::Permissions> permissions)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    if (permissions)
        file.setPermissions(*permissions);
    QString reason;
    if (!write(&file, &reason)) {
        file.cancelWriting();
        if (error)
            *error = reason;
        return false;
    }
    return commitWhole(file, error);
}

bool replaceFile(const QString &path, QByteArrayView bytes, QString *error)
{
    return saveWhole(
        path, [bytes](QIODevice *device, QString *why) { return writeWhole(device, bytes, why); },
        error);
}

bool writeAppended(QIODevice *device, QByteArrayView bytes, QByteArrayView lines, QString *error)
{
    if (!writeWhole(device, bytes, error))
        return false;
    if (!bytes.isEmpty() && !bytes.endsWith('\r') && !bytes.endsWith('\n') &&
        !writeWhole(device, LineEnd, error))
        return false;
    return writeWhole(device, lines, error);
}

bool appendLines(const QString &path, QByteArrayView lines, QString *error)
{
    QByteArray bytes;
    // Only a missing file counts as an empty one: one that is there but
    // cannot be read must not be replaced by the new lines alone.
    if (QFileInfo::exists(path) || QFileInfo(path).isSymLink()) {
        if (!readFile(path, &bytes, error))
            return false;
    }
    return saveWhole(
        path,
        [&bytes, lines](QIODevice *device, QString *why) {
            return writeAppended(device, bytes, lines, why);
        },
        error);
}

QStringList unfinishedReplacements(const QString &folder, const QString &targetEnd,
                                   const FitsTarget &fits)
{
    // The name a save file's new content gets before it replaces the target.
    static const QRegularExpression saveName(QStringLiteral("^(.+)\\.[A-Za-z]{6}$"));
    const QDir dir(folder);
    QStringList found;
    const QStringList fileNames = dir.entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString &fileName : fileNames) {
        const QRegularExpressionMatch match = saveName.match(fileName);
        if (!match.hasMatch())
            continue;
        const QString target = match.captured(1);
        // Only those that may stand for a file of interest are read at all.
        if (!target.endsWith(targetEnd))
            continue;
        const QFileInfo file(dir.filePath(fileName));
        const QFileInfo targetFile(dir.filePath(target));
        if (file.isSymLink() || !file.isFile())
            continue;
        if (targetFile.exists() && file.lastModified() < targetFile.lastModified())
            continue;
        QByteArray bytes;
        if (!readFile(file.filePath(), &bytes, nullptr) || !fits(target, bytes))
            continue;
        QByteArray targetBytes;
        if (targetFile.isFile() && readFile(targetFile.filePath(), &targetBytes, nullptr) &&
            targetBytes == bytes)
            continue;
        found.append(fileName);
    }
    return found;
}

} // namespace Scrivolt::TextFile
