#include "platform/file_state.h"

#include <QFile>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace Scrivolt {

FileState fileStateOf(const QString &path)
{
    FileState state;
    struct stat status
    {
    };
    // stat() never opens the file: a pipe there does not hold it.
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return state;
    state.exists = true;
    state.device = quint64(status.st_dev);
    state.inode = quint64(status.st_ino);
    state.size = qint64(status.st_size);
    state.changedNs = qint64(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec;
    return state;
}

void lowerThreadPriority(int niceness)
{
    // On Linux a thread's niceness is its own: setpriority() on its thread id
    // leaves the rest of the process as it is.
    ::setpriority(PRIO_PROCESS, id_t(::syscall(SYS_gettid)), niceness);
}

} // namespace Scrivolt
