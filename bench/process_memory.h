// The memory a program holds: the proportional set size (PSS) of its
// process and of every process it started (the browser's renderer, its
// helpers), summed, in kilobytes, as Linux counts it in smaps_rollup. A page
// shared by several processes counts in parts, so the sum is what the
// program costs the machine. Read by the start-up programs of the
// benchmark about themselves.
#pragma once

#include <QDir>
#include <QFile>
#include <QHash>
#include <QList>

#include <unistd.h>

namespace Scrivolt::Bench {

// When both start-up programs read their memory: ms after their start, once
// the start page has loaded and what the program does after it has run.
inline constexpr qint64 MemoryMeasuredAt = 4000;

inline long long kilobytesOfTree(qint64 root = qint64(getpid()))
{
    // Each process by its parent, from /proc/<pid>/stat: "pid (name) state ppid ...".
    QHash<qint64, QList<qint64>> children;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString &entry : entries) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (!number)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        const qsizetype end = line.lastIndexOf(')');
        if (end < 0)
            continue;
        const QList<QByteArray> fields = line.mid(end + 2).split(' ');
        if (fields.size() > 1)
            children[fields.at(1).toLongLong()].append(pid);
    }
    long long kilobytes = 0;
    QList<qint64> pending{root};
    while (!pending.isEmpty()) {
        const qint64 pid = pending.takeLast();
        pending += children.value(pid);
        QFile rollup(QStringLiteral("/proc/%1/smaps_rollup").arg(pid));
        if (!rollup.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &line : rollup.readAll().split('\n')) {
            if (line.startsWith("Pss:"))
                kilobytes += line.mid(4).trimmed().split(' ').value(0).toLongLong();
        }
    }
    return kilobytes;
}

} // namespace Scrivolt::Bench
