#pragma once

// Two ways to make the disk refuse a write part-way, as a full disk does: a
// small memory file system filled to the brim, where the machine lets the
// tests mount one, and a file size limit, which works on every Unix run.

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QString>
#include <QtGlobal>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#endif
#ifdef Q_OS_LINUX
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>
#endif

#ifdef Q_OS_UNIX
// While it lives, no file of this process may grow beyond the limit: a write
// past it fails with EFBIG rather than ending the process.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        if (getrlimit(RLIMIT_FSIZE, &m_previous) != 0)
            return;
        m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_previous;
        limit.rlim_cur = bytes;
        m_active = setrlimit(RLIMIT_FSIZE, &limit) == 0;
        if (!m_active)
            std::signal(SIGXFSZ, m_previousHandler);
    }
    ~FileSizeLimit() { lift(); }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

    bool isActive() const { return m_active; }

    void lift()
    {
        if (!m_active)
            return;
        setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_previousHandler);
        m_active = false;
    }

private:
    rlimit m_previous{};
    void (*m_previousHandler)(int) = SIG_DFL;
    bool m_active = false;
};
#endif

// A 64 KiB memory file system mounted on an empty folder for as long as the
// object lives. Mounting needs privileges that a CI machine may not grant;
// whyNot() then says why, and the caller skips.
class SmallDisk
{
public:
    // The file that fills the disk to the brim.
    static QString ballastName() { return QStringLiteral(".ballast"); }

    explicit SmallDisk(const QString &folder) : m_folder(folder)
    {
#ifdef Q_OS_LINUX
        const QByteArray path = QFile::encodeName(folder);
        if (::mount("tmpfs", path.constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                    "size=64k,mode=0755") == 0)
            m_mounted = true;
        else
            m_whyNot = QString::fromLocal8Bit(std::strerror(errno));
#else
        m_whyNot = QStringLiteral("memory file systems are mounted on Linux only");
#endif
    }
    ~SmallDisk()
    {
#ifdef Q_OS_LINUX
        if (m_mounted)
            ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
#endif
    }
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    bool isMounted() const
    {
        return m_mounted;
    }
    QString whyNot() const
    {
        return m_whyNot;
    }

    // Mounts the disk again read-only: no one may write to it, not even the
    // superuser.
    bool makeReadOnly()
    {
#ifdef Q_OS_LINUX
        return m_mounted &&
               ::mount("tmpfs", QFile::encodeName(m_folder).constData(), "tmpfs",
                       MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, "size=64k,mode=0755") == 0;
#else
        return false;
#endif
    }

    // Takes up every block still free with a file of its own, so the next
    // block any file needs is refused.
    bool fill()
    {
#ifdef Q_OS_LINUX
        const QByteArray path =
            QFile::encodeName(QDir(m_folder).filePath(ballastName()));
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd < 0)
            return false;
        const QByteArray block(512, 'b');
        while (::write(fd, block.constData(), size_t(block.size())) > 0) {
        }
        const bool full = errno == ENOSPC;
        ::close(fd);
        return full;
#else
        return false;
#endif
    }

private:
    QString m_folder;
    QString m_whyNot;
    bool m_mounted = false;
};

// Every file below a folder with its bytes, leaving out the ballast that
// fills a small disk and the embedded browser's own data, which the browser
// writes when it likes: what a test compares before and after a refused write.
inline QMap<QString, QByteArray> contentsBelow(const QString &folder)
{
    QMap<QString, QByteArray> contents;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (it.fileName() == SmallDisk::ballastName() ||
            QDir(folder).relativeFilePath(path).startsWith(QStringLiteral("Browser/")))
            continue;
        QFile file(path);
        contents.insert(QDir(folder).relativeFilePath(path),
                        file.open(QIODevice::ReadOnly) ? file.readAll()
                                                       : QByteArrayLiteral("<unreadable>"));
    }
    return contents;
}
