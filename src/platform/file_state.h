#pragma once

#include <QString>
#include <QtGlobal>

namespace Scrivolt {

// What sets a file's state apart from another: its identity, size and time
// of change. A file read in one state need not be read again until its state
// changes.
struct FileState
{
    bool exists = false;
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 changedNs = 0;
    friend bool operator==(const FileState &, const FileState &) = default;
};

// The state of the file at the path, without opening it: a pipe there does
// not hold the caller. A missing file has the state of nothing.
FileState fileStateOf(const QString &path);

// Lowers the processor priority of the calling thread alone by the given
// niceness, for work that may give way to the rest of the program.
void lowerThreadPriority(int niceness);

} // namespace Scrivolt
