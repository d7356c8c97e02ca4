#pragma once

// A named pipe in place of a file, watched: should the code under test wait
// on it (an open that waits for a writer, a read that waits for data), the
// watch opens the other end after a while and closes it at once, so that the
// wait ends and the test fails instead of hanging until it is killed.

#include <QFile>
#include <QString>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

class PipeWatch
{
public:
    explicit PipeWatch(const QString &path,
                       std::chrono::milliseconds patience = std::chrono::milliseconds(3000))
        : m_path(QFile::encodeName(path))
    {
        m_made = ::mkfifo(m_path.constData(), 0644) == 0;
        if (m_made)
            m_watch = std::thread([this, patience] { watch(patience); });
    }
    ~PipeWatch()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_all();
        if (m_watch.joinable())
            m_watch.join();
    }
    PipeWatch(const PipeWatch &) = delete;
    PipeWatch &operator=(const PipeWatch &) = delete;

    bool made() const { return m_made; }
    // Whether anything was found waiting on the pipe.
    bool heldSomeone() const { return m_held; }

private:
    void watch(std::chrono::milliseconds patience)
    {
        std::unique_lock lock(m_mutex);
        while (!m_wake.wait_for(lock, patience, [this] { return m_stopping; })) {
            // Succeeds only while a reader has the pipe open.
            const int writer = ::open(m_path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (writer >= 0) {
                m_held = true;
                ::close(writer);
            }
        }
    }

    QByteArray m_path;
    bool m_made = false;
    std::atomic<bool> m_held = false;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stopping = false;
    std::thread m_watch;
};
