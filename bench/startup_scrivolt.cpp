// Starts Scrivolt's real main window on the built program folder and prints
// "loaded" once its start page has finished loading, then quits. Run by
// startup_benchmark, never on its own.

#include "app/main_window.h"
#include "platform/program_folder.h"
#include "profiles/password_protection.h"

#include <QApplication>
#include <QWebEngineView>

#include <cstdio>

int main(int argc, char *argv[])
{
    // The same steps as the program's own start.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Scrivolt"));
    Scrivolt::setProgramFolder(QStringLiteral(SCRIVOLT_PROGRAM_DIR));
    Scrivolt::PasswordProtection::preload();
    Scrivolt::MainWindow window;
    auto *browser = window.findChild<QWebEngineView *>(QStringLiteral("WebBrowser1"));
    QObject::connect(browser, &QWebEngineView::loadFinished, &app, [](bool ok) {
        std::printf("loaded %d\n", ok ? 1 : 0);
        std::fflush(stdout);
        QCoreApplication::quit();
    });
    window.show();
    return app.exec();
}
