#include "platform/widgets/shell.h"

#include "platform/notices.h"

#include <QCoreApplication>
#include <QDesktopServices>

namespace Scrivolt::Shell {

namespace {
Opener &currentOpener()
{
    static Opener opener;
    return opener;
}
} // namespace

bool open(QWidget *owner, const QUrl &address)
{
    if (const Opener &opener = currentOpener())
        return opener(owner, address);
    return QDesktopServices::openUrl(address);
}

bool openOrTell(QWidget *owner, const QUrl &address)
{
    if (open(owner, address))
        return true;
    Notices::post(QCoreApplication::translate("Shell", "%1 could not be opened: this system has no "
                                                       "web browser set up to open it.")
                      .arg(address.toDisplayString()));
    return false;
}

void setOpener(Opener opener)
{
    currentOpener() = std::move(opener);
}

} // namespace Scrivolt::Shell
