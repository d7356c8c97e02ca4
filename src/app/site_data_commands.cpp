#include "app/site_data_commands.h"

#include "browser/browser_profile.h"
#include "sites/memory/site_memory.h"
#include "sites/memory/widgets/site_memory_dialog.h"

#include <QMessageBox>
#include <QUrl>
#include <QWidget>

namespace Scrivolt {

SiteDataCommands::SiteDataCommands(BrowserProfile *browserProfile, QWidget *window)
    : QObject(window), m_browserProfile(browserProfile), m_window(window)
{
}

void SiteDataCommands::forgetLogins()
{
    const auto answer = QMessageBox::question(
        m_window, tr("Forget Site Logins"),
        tr("Forget the logins, cookies and stored data of every site, and empty the "
           "browser's cache? You will have to log in to the sites again."),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer == QMessageBox::Yes)
        m_browserProfile->forgetSiteData();
}

void SiteDataCommands::showSiteMemory(const QUrl &page)
{
    SiteMemoryDialog dialog(SiteMemory::siteOf(page), SiteMemory::defaultPath(), m_window);
    dialog.exec();
}

void SiteDataCommands::forgetSiteMemory()
{
    const auto answer = QMessageBox::question(
        m_window, tr("Forget Site Memory"),
        tr("Forget everything Scrivolt learned on every site from the forms you sent: the boxes "
           "you corrected, and the user names, passwords and choices of your own? Site logins "
           "stay."),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return;
    QString error;
    if (!SiteMemory::update(
            SiteMemory::defaultPath(), [](QList<LearnedBox> &boxes) { boxes.clear(); }, &error))
        QMessageBox::warning(m_window, tr("Forget Site Memory"), error);
}

} // namespace Scrivolt
