// Starts Scrivolt's real main window on a program folder (the built one, or
// the one named by the first argument) and prints "loaded" once its start
// page has finished loading. It quits once the record of submissions has
// been read as well, and no sooner than WatchedTime after its start, and
// then prints when the record had been read and the longest time the
// window's thread went without handling an event until then (or until
// WatchedTime, whichever is later, so that a start without a long record is
// watched as long), with the time that pause ended; before that, the memory
// it and its browser processes hold then. Run by startup_benchmark, never
// on its own.

#include "process_memory.h"

#include "app/main_window.h"
#include "platform/program_folder.h"
#include "profiles/password_protection.h"
#include "app/site_submissions.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWebEngineView>

#include <algorithm>
#include <cstdio>

namespace {
constexpr qint64 WatchedTime = Scrivolt::Bench::MemoryMeasuredAt; // ms
} // namespace

int main(int argc, char *argv[])
{
    QElapsedTimer sinceStart;
    sinceStart.start();
    // The same steps as the program's own start.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Scrivolt"));
    const QStringList arguments = QCoreApplication::arguments();
    Scrivolt::setProgramFolder(arguments.size() > 1 ? arguments.at(1)
                                                    : QStringLiteral(SCRIVOLT_PROGRAM_DIR));
    Scrivolt::PasswordProtection::preload();
    Scrivolt::MainWindow window;
    auto *browser = window.findChild<QWebEngineView *>(QStringLiteral("WebBrowser1"));
    auto *submissions = window.findChild<Scrivolt::SiteSubmissions *>();

    bool loaded = false;
    bool read = false;
    qint64 readAt = 0;
    // A timer that asks to run every 5 ms: the gaps between its runs are the
    // times the thread was busy with something else.
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.setInterval(5);
    qint64 lastTick = -1;
    qint64 longestPause = 0;
    qint64 longestPauseEnd = 0;
    QObject::connect(&tick, &QTimer::timeout, &app, [&] {
        const qint64 now = sinceStart.elapsed();
        if (lastTick >= 0 && now - lastTick > longestPause) {
            longestPause = now - lastTick;
            longestPauseEnd = now;
        }
        lastTick = now;
    });
    bool watched = false;
    const auto quitWhenDone = [&] {
        if (!loaded || !read || !watched)
            return;
        tick.stop();
        std::printf("memory %lld\n", Scrivolt::Bench::kilobytesOfTree());
        std::printf("record %lld pause %lld at %lld\n", static_cast<long long>(readAt),
                    static_cast<long long>(longestPause), static_cast<long long>(longestPauseEnd));
        std::fflush(stdout);
        QCoreApplication::quit();
    };
    QObject::connect(browser, &QWebEngineView::loadFinished, &app, [&](bool ok) {
        if (loaded)
            return;
        loaded = true;
        std::printf("loaded %d\n", ok ? 1 : 0);
        std::fflush(stdout);
        quitWhenDone();
    });
    QObject::connect(submissions, &Scrivolt::SiteSubmissions::marksRead, &app, [&] {
        if (read)
            return;
        read = true;
        readAt = sinceStart.elapsed();
        quitWhenDone();
    });
    QTimer::singleShot(std::max<qint64>(0, WatchedTime - sinceStart.elapsed()), &app, [&] {
        watched = true;
        quitWhenDone();
    });
    window.show();
    tick.start();
    return app.exec();
}
