// The least a program can do to show the same start page: one browser view
// of the same size, loading the page. Prints "loaded" when it has finished
// loading; then, at the same time after its start as the Scrivolt program
// does, the memory it and its browser processes hold, and quits. Run by
// startup_benchmark, never on its own.

#include "process_memory.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QUrl>
#include <QWebEngineView>

#include <algorithm>
#include <cstdio>

int main(int argc, char *argv[])
{
    QElapsedTimer sinceStart;
    sinceStart.start();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QWebEngineView view;
    QObject::connect(&view, &QWebEngineView::loadFinished, &app, [&](bool ok) {
        std::printf("loaded %d\n", ok ? 1 : 0);
        std::fflush(stdout);
        QTimer::singleShot(std::max<qint64>(0, Scrivolt::Bench::MemoryMeasuredAt -
                                                   sinceStart.elapsed()),
                           &app, [] {
                               std::printf("memory %lld\n", Scrivolt::Bench::kilobytesOfTree());
                               std::fflush(stdout);
                               QCoreApplication::quit();
                           });
    });
    view.load(QUrl::fromLocalFile(QStringLiteral(SCRIVOLT_PROGRAM_DIR "/scrivolthelp.html")));
    // The size of the browser in Scrivolt's main window.
    view.resize(574, 535);
    view.show();
    return app.exec();
}
