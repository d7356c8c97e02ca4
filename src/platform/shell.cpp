#include "platform/shell.h"

#include <QDesktopServices>

namespace Scrivolt::Shell {

namespace {
Opener &currentOpener()
{
    static Opener opener;
    return opener;
}
} // namespace

void open(QWidget *owner, const QUrl &address)
{
    if (const Opener &opener = currentOpener()) {
        opener(owner, address);
        return;
    }
    QDesktopServices::openUrl(address);
}

void setOpener(Opener opener)
{
    currentOpener() = std::move(opener);
}

} // namespace Scrivolt::Shell
