#include "app/main_window.h"
#include "profiles/password_protection.h"

#include <QApplication>
#include <QDir>
#include <QIcon>

int main(int argc, char *argv[])
{
    // The embedded browser draws through contexts shared with the window's.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Scrivolt"));
    // Ties the windows to the installed menu entry where the desktop asks.
    QGuiApplication::setDesktopFileName(QStringLiteral("com.scrivolt.Scrivolt"));
    // Every size the build rendered, so that each place picks a sharp one;
    // the main window and every dialog take it from the application.
    QIcon icon;
    const QDir icons(QStringLiteral(":/icons"));
    for (const QString &name : icons.entryList(QDir::Files))
        icon.addFile(icons.filePath(name));
    QApplication::setWindowIcon(icon);
    // Fetch the key for stored passwords while the window comes up, so that
    // opening a profile does not wait for the keyring.
    Scrivolt::PasswordProtection::preload();
    Scrivolt::MainWindow window;
    window.show();
    return app.exec();
}
