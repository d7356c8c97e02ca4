#include "app/main_window.h"

#include "app/link_editing.h"
#include "app/menu_table.h"
#include "app/page_binding.h"
#include "app/site_data_commands.h"
#include "app/status_line.h"
#include "app/window_client.h"
#include "app/window_settings.h"

#include "browser/browser_profile.h"
#include "browser/page_status.h"
#include "platform/list_box.h"
#include "platform/notices.h"
#include "platform/program_folder.h"
#include "platform/widgets/progress_bar.h"
#include "platform/widgets/screen_fit.h"
#include "platform/widgets/shell.h"
#include "platform/twips.h"
#include "profiles/widgets/article_manager_dialog.h"
#include "profiles/article_profile.h"
#include "profiles/profile_folder.h"
#include "sites/catalogue/added_links_file.h"
#include "sites/catalogue/site_catalogue.h"
#include "sites/catalogue/widgets/site_list.h"
#include "sites/memory/site_memory.h"
#include "app/site_submissions.h"
#include "app/about_dialog.h"
#include "app/built_in_settings.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QLayout>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QWebEngineHistory>
#include <QWebEngineView>

#include <algorithm>

namespace Scrivolt {

void progressChange(ProgressBar &bar, int progress, int progressMax)
{
    bar.setMax(float(progressMax));
    bar.setValue(float(progress));
    bar.refresh();
}

MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent), m_catalogue(siteCatalogue())
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Scrivolt"));
    ScreenFit::keepWindowsOnScreen();
    ScreenFit::fitsItself(this);
    buildControls();
    buildMenus();
    connect(m_binding, &PageBinding::undoAvailableChanged, m_undoFillAction, &QAction::setEnabled);
    m_browserProfile->attach(browser);

    Notices::setSink([this](const QString &message, const QString &detail) {
        m_statusLine->showNotice(message, detail);
    });
    m_settings = std::make_unique<WindowSettings>();
    if (const std::optional<int> width = m_settings->listWidth())
        m_client->setListWidth(std::max(*width, MinimumListWidth));
    startUp();

    // A first guess at the window around the client area; showEvent() makes
    // it exact once the menu bar and the status line have their real sizes.
    // Where the window was when the program last ended wins.
    resize(Twips::toPixels(MainWindowClientWidth),
           Twips::toPixels(MainWindowClientHeight) + menuBar()->sizeHint().height());
    if (m_settings->restoreWindow(this))
        m_clientSized = true;
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    m_settings->keepWindow(this, m_client->listWidth());
    QMainWindow::closeEvent(event);
}

void MainWindow::showEvent(QShowEvent *event)
{
    if (!m_clientSized) {
        m_clientSized = true;
        ensurePolished();
        // The status line's rows settle their heights first.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        layout()->activate();
        const QSize client(Twips::toPixels(MainWindowClientWidth), Twips::toPixels(MainWindowClientHeight));
        const QSize missing = client - centralWidget()->size();
        if (!missing.isNull())
            resize(size() + missing);
    }
    // The size in twips is a preference: never larger than the screen.
    ScreenFit::fitToScreen(this);
    QMainWindow::showEvent(event);
}

MainWindow::~MainWindow()
{
    // The sink holds a pointer to this window, so it is taken away before the window goes; a
    // notice posted later would otherwise call into a destroyed object.
    Notices::setSink({});
}

void MainWindow::buildControls()
{
    m_client = new WindowClient(this);
    setCentralWidget(m_client);
    browser = m_client->browser();
    siteList = m_client->siteList();
    progressBar = m_client->progressBar();
    nextButton = m_client->nextButton();
    addLinksButton = m_client->addLinksButton();

    connect(browser, &QWebEngineView::loadProgress, this, &MainWindow::onLoadProgress);
    connect(browser, &QWebEngineView::loadFinished, this, &MainWindow::onLoadFinished);
    // Made after the view, so that it outlives the view's page. The fill
    // follows the page the view shows, which forgetting the logins replaces.
    m_pageStatus = new PageStatus(this);
    connect(m_pageStatus, &PageStatus::changed, this, &MainWindow::updatePageStatus);
    m_browserProfile = new BrowserProfile(this);
    m_siteData = new SiteDataCommands(m_browserProfile, this);

    m_siteListBox = &siteList->box();
    siteList->setAddressFinder([this](int row) { return m_catalogue.addressOfItem(row); });
    siteList->setFirstAddedLinkRow(int(BuiltInSiteKeys.size()));

    m_progressDisplay = std::make_unique<ProgressBarWidget>(progressBar);

    m_steps = new SiteSteps(siteList, nextButton, this);
    connect(m_steps, &SiteSteps::siteOpened, this, &MainWindow::goToSite);

    m_links = new LinkEditing(siteList, this);
    connect(addLinksButton, &QPushButton::clicked, m_links, &LinkEditing::addLinks);
    connect(m_links, &LinkEditing::linkRemoved, m_steps, &SiteSteps::rowRemoved);
    connect(m_links, &LinkEditing::linksChanged, this, &MainWindow::rebuildSiteList);

    buildStatusLine();
}

void MainWindow::buildStatusLine()
{
    m_statusLine = new StatusLine(this);
    m_submissions = new SiteSubmissions(
        siteList, m_statusLine->submissionsLabel(),
        [this] {
            const int row = m_steps->current();
            return SiteItem{m_siteListBox->itemText(row), m_catalogue.addressOfItem(row)};
        },
        this);
    m_binding = new PageBinding(m_pageStatus, m_submissions, m_statusLine, this);
    connect(m_browserProfile, &BrowserProfile::pageChanged, m_binding, &PageBinding::followPage);
    statusBar()->addWidget(m_statusLine, 1);
    statusBar()->setSizeGripEnabled(false);
}

void MainWindow::buildMenus()
{
    // Keys that no text box of a page uses, so each is left to the window
    // wherever the focus is: Ctrl+Z and Ctrl+Shift+Z stay the page's own
    // undo and redo.
    const auto withCtrlAlt = [](Qt::Key key) { return QKeySequence(Qt::CTRL | Qt::ALT | key); };
    const auto keys = [](QKeySequence::StandardKey key) { return QKeySequence::keyBindings(key); };
    const auto does = [this](void (MainWindow::*handler)()) {
        return [this, handler] { (this->*handler)(); };
    };
    // clang-format off
    Scrivolt::buildMenus(menuBar(), {
        {"mnuFile", tr("&File"), {
            {"mnuFileForgetLogins", tr("Forget Site &Logins..."), {},
             [this] { m_siteData->forgetLogins(); }},
            {"mnuFileForgetMemory", tr("Forget Site &Memory..."), {},
             [this] { m_siteData->forgetSiteMemory(); }},
            {"mnuFileExit", tr("E&xit"), keys(QKeySequence::Quit),
             [this] { close(); }},
        }},
        {"mnuConfig", tr("&Information"), {
            {"mnuConDetail", tr("&Select..."), {withCtrlAlt(Qt::Key_P)},
             does(&MainWindow::onSelectProfileTriggered)},
            {"mnuConFillPage", tr("&Fill This Page"), {withCtrlAlt(Qt::Key_F)},
             [this] { m_binding->fillAgain(); }, &m_fillPageAction},
            {"mnuConUndoFill", tr("&Undo Fill"), {withCtrlAlt(Qt::Key_Z)},
             [this] { m_binding->undoFill(); }, &m_undoFillAction, false},
            {"mnuConNextNotSubmitted", tr("&Next Not Submitted"), {withCtrlAlt(Qt::Key_N)},
             does(&MainWindow::onNextNotSubmittedTriggered)},
            {"mnuConSiteMemory", tr("Site &Memory..."), {},
             [this] { m_siteData->showSiteMemory(browser->url()); }},
        }},
        {"mnuPage", tr("&Page"), {
            {"mnuPageBack", tr("&Back"), keys(QKeySequence::Back),
             [this] { browser->back(); }, &m_backAction},
            {"mnuPageForward", tr("&Forward"), keys(QKeySequence::Forward),
             [this] { browser->forward(); }, &m_forwardAction},
            {"mnuPageReload", tr("&Reload"), keys(QKeySequence::Refresh),
             does(&MainWindow::onReloadTriggered)},
            // Esc is the page's own (a dialog of its own closes with it) but
            // while a load is under way: the action is enabled only then.
            {"mnuPageStop", tr("S&top"), {QKeySequence(Qt::Key_Escape)},
             does(&MainWindow::stop), &m_stopAction, false},
        }},
        {"mnuHelp", tr("&Help"), {
            // The help that comes with the program is the start page.
            {"mnuHelpStart", tr("&Start Page"), keys(QKeySequence::HelpContents),
             does(&MainWindow::onStartPageTriggered)},
            {"mnuHelpOnline", tr("&Online Help"), {}, does(&MainWindow::onOnlineHelpTriggered)},
            {"mnuHelpWeb", tr("&Home Page"), {}, does(&MainWindow::onHomePageTriggered)},
            {"mnuRunAbout", tr("&About"), {}, does(&MainWindow::onAboutTriggered)},
        }},
    });
    // clang-format on
}

void MainWindow::startUp()
{
    navigate(programFile(QStringLiteral("scrivolthelp.html")));
    m_catalogue.fillSiteList(*m_siteListBox);
    // Marking the first site opens nothing: the start page stays.
    m_siteListBox->setSelectedIndex(0);
    m_catalogue.loadCatalogue();
    m_catalogue.appendAddedLinks(*m_siteListBox);
    m_steps->listFilled();
    tellUnfinishedSaves();
    // The profile in use when the program last ended.
    m_settings->restoreProfile();
    m_statusLine->showProfile();
    m_submissions->updateMarks();
}

void MainWindow::tellUnfinishedSaves()
{
    // Such a file may as well be the author's own copy; it stays where it
    // is, and the author decides.
    QStringList files;
    for (const QString &name : unfinishedProfileSaves())
        files.append(QStringLiteral("Info/") + name);
    files += AddedLinksFile::unfinishedChanges(programFile(QStringLiteral("addedlinks.txt")));
    files += SiteMemory::unfinishedSaves(SiteMemory::defaultPath());
    if (files.isEmpty())
        return;
    m_statusLine->showNotice(
        tr("A save cut short may have left %1, newer than the file it was to replace; "
           "Scrivolt leaves it as it is: rename it over that file to use it, or delete it.")
            .arg(files.join(QLatin1StringView(", "))),
        {});
}

void MainWindow::goToSite(int row)
{
    const QString address = m_catalogue.addressOfItem(row);
    if (const std::optional<QString> refusal = siteAddressRefusal(address)) {
        Notices::post(*refusal);
        return;
    }
    stop();
    navigate(address);
}

void MainWindow::navigate(const QString &address)
{
    QUrl url = QUrl::fromUserInput(address);
    if (!url.isValid())
        url = QUrl(QStringLiteral("about:blank"));
    browser->load(url);
}

void MainWindow::stop()
{
    browser->stop();
}

void MainWindow::onReloadTriggered()
{
    // A load stopped before its page came leaves the page before on
    // display; the one asked for is what loads again.
    if (m_pageStatus->load() == PageStatus::Load::Stopped &&
        m_pageStatus->url() != browser->url()) {
        browser->load(m_pageStatus->url());
        return;
    }
    browser->reload();
}

void MainWindow::updatePageStatus()
{
    setWindowTitle(m_pageStatus->windowTitle());
    m_statusLine->showPage(m_pageStatus->line(), m_pageStatus->toolTip());
    const bool loading = m_pageStatus->load() == PageStatus::Load::Loading;
    m_stopAction->setEnabled(loading);
    if (QWebEngineHistory *history = browser->history()) {
        m_backAction->setEnabled(history->canGoBack());
        m_forwardAction->setEnabled(history->canGoForward());
    }
}

void MainWindow::rebuildSiteList()
{
    m_catalogue.rebuildSiteList(*m_siteListBox);
    m_steps->listRebuilt();
    m_submissions->updateMarks();
}

void MainWindow::onNextNotSubmittedTriggered()
{
    m_steps->nextNotSubmitted(CurrentProfile.title);
}

void MainWindow::onSelectProfileTriggered()
{
    const ArticleProfile before = CurrentProfile;
    {
        ArticleManagerDialog dialog(this);
        dialog.exec();
    }
    m_statusLine->showProfile();
    m_submissions->updateMarks();
    if (CurrentProfile == before)
        return;
    m_settings->keepProfile();
    // The page on display is the one the author chose the profile for.
    if (!CurrentProfile.isEmpty())
        m_binding->fillAgain();
}

void MainWindow::onOnlineHelpTriggered()
{
    if (Shell::open(this, QUrl(BuiltInSettings::OnlineHelpAddress)))
        return;
    // The copy that comes with the program says the same.
    onStartPageTriggered();
    m_statusLine->showNotice(
        tr("No web browser is set up on this system to open the online help; the help "
           "that comes with Scrivolt is shown instead."),
        {});
}

void MainWindow::onHomePageTriggered()
{
    Shell::openOrTell(this, QUrl(BuiltInSettings::HomePageAddress));
}

void MainWindow::onStartPageTriggered()
{
    stop();
    navigate(programFile(QStringLiteral("scrivolthelp.html")));
}

void MainWindow::onAboutTriggered()
{
    AboutDialog dialog(this);
    dialog.exec();
}

void MainWindow::onLoadProgress(int progress)
{
    progressChange(*m_progressDisplay, progress, 100);
}

void MainWindow::onLoadFinished(bool ok)
{
    // Nothing loads now: the bar is empty again.
    progressChange(*m_progressDisplay, 0, 100);
    m_binding->pageLoaded(ok);
}

} // namespace Scrivolt
