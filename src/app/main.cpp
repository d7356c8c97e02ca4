#include "app/main_window.h"
#include "profiles/password_protection.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // The embedded browser draws through contexts shared with the window's.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Scrivolt"));
    // Fetch the key for stored passwords while the window comes up, so that
    // opening a profile does not wait for the keyring.
    Scrivolt::PasswordProtection::preload();
    Scrivolt::MainWindow window;
    window.show();
    return app.exec();
}
