#include "platform/locked_append.h"

#include "platform/text_file.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QScopeGuard>

#include <algorithm>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Scrivolt::LockedAppend {

namespace {

QString systemError(int code)
{
    if (code == ENOSPC || code == EFBIG || code == EDQUOT)
        return QCoreApplication::translate("LockedAppend", "The disk is full.");
    return QString::fromLocal8Bit(std::strerror(code));
}

// Writes all of bytes with one write() where the system allows, which keeps
// a small addition in one piece; goes on after a partial write so that the
// failure that follows it is the one reported.
bool writeAll(int fd, QByteArrayView bytes, int *code)
{
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t step = ::write(fd, bytes.data() + written, size_t(bytes.size() - written));
        if (step < 0) {
            if (errno == EINTR)
                continue;
            *code = errno;
            return false;
        }
        if (step == 0) {
            *code = ENOSPC;
            return false;
        }
        written += step;
    }
    return true;
}

// The code openLocked() gives for a pipe, a device or a folder.
constexpr int NotPlainFile = -1;

// Opens the file for appending, making it when it is missing (created says
// so), and locks it against other copies of Scrivolt. It never waits for a
// pipe's reader, and takes a plain file alone. A file that was removed or
// replaced while this call waited for the lock (another copy that made it
// and could not write it takes it away again) is opened anew. -1, with
// code set, on failure.
int openLocked(const QByteArray &name, bool *created, int *code)
{
    constexpr int Attempts = 8;
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        *created = false;
        int fd = ::open(name.constData(), O_WRONLY | O_APPEND | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0 && errno == ENOENT) {
            fd = ::open(name.constData(),
                        O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_NONBLOCK | O_CLOEXEC, 0644);
            if (fd < 0 && errno == EEXIST)
                continue;
            *created = fd >= 0;
        }
        if (fd < 0) {
            *code = errno == ENXIO || errno == EISDIR ? NotPlainFile : errno;
            return -1;
        }
        struct stat opened
        {
        };
        const bool readStatus = ::fstat(fd, &opened) == 0;
        if (!readStatus || !S_ISREG(opened.st_mode)) {
            *code = readStatus ? NotPlainFile : errno;
            ::close(fd);
            return -1;
        }
        int locked = 0;
        while ((locked = ::flock(fd, LOCK_EX)) != 0 && errno == EINTR) {
        }
        if (locked != 0) {
            *code = errno;
            ::close(fd);
            return -1;
        }
        struct stat named
        {
        };
        if (::stat(name.constData(), &named) == 0 && named.st_dev == opened.st_dev &&
            named.st_ino == opened.st_ino)
            return fd;
        ::close(fd);
    }
    *code = EAGAIN;
    return -1;
}

// The file's first bytes and its last byte, read apart from the descriptor
// that appends, which cannot read.
void readExisting(const QByteArray &name, qint64 startLength, Existing *file)
{
    const int reader = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (reader < 0)
        return;
    file->start.resize(qsizetype(std::min<off_t>(file->size, off_t(startLength))));
    const ssize_t got = ::pread(reader, file->start.data(), size_t(file->start.size()), 0);
    file->start.resize(got > 0 ? qsizetype(got) : 0);
    if (::pread(reader, &file->last, 1, off_t(file->size) - 1) != 1)
        file->last = '\n';
    ::close(reader);
}

} // namespace

bool append(const QString &path, qint64 startLength, const AdditionWriter &write, QString *error)
{
    const auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    const QByteArray name = QFile::encodeName(path);
    bool created = false;
    int code = 0;
    const int fd = openLocked(name, &created, &code);
    if (fd < 0)
        return fail(code == NotPlainFile ? TextFile::notPlainFile() : systemError(code));
    const auto closeFile = qScopeGuard([fd] { ::close(fd); });
    struct stat status
    {
    };
    if (::fstat(fd, &status) != 0)
        return fail(systemError(errno));

    Existing file;
    file.size = qint64(status.st_size);
    if (file.size > 0)
        readExisting(name, startLength, &file);

    // Whatever part reached the file is taken back: the file is as it was,
    // and one that this call made is gone again.
    const auto takeBack = [&] {
        if (created && file.size == 0) {
            ::unlink(name.constData());
            return;
        }
        while (::ftruncate(fd, off_t(file.size)) != 0 && errno == EINTR) {
        }
    };

    QBuffer addition;
    addition.open(QIODevice::WriteOnly);
    QString why;
    if (!write(file, &addition, &why)) {
        takeBack();
        return fail(why);
    }

    code = 0;
    bool written = writeAll(fd, addition.data(), &code);
    // A disk that runs out of room only when the data is flushed says so here.
    if (written && ::fsync(fd) != 0) {
        code = errno;
        written = false;
    }
    if (!written) {
        takeBack();
        return fail(systemError(code));
    }
    return true;
}

} // namespace Scrivolt::LockedAppend
