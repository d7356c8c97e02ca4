#include "app/main_window.h"
#include "profiles/password_protection.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Scrivolt"));
    // Fetch the key for stored passwords while the window comes up, so that
    // opening a profile does not wait for the keyring.
    Scrivolt::PasswordProtection::preload();
    Scrivolt::Form1 window;
    window.show();
    return app.exec();
}
