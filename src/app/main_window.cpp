#include "app/main_window.h"

#include "app/browser_profile.h"
#include "app/site_catalogue.h"
#include "filler/web_page_filler.h"
#include "platform/list_widget_box.h"
#include "platform/notices.h"
#include "platform/program_folder.h"
#include "platform/progress_bar.h"
#include "platform/shell.h"
#include "platform/twips.h"
#include "profiles/article_manager_dialog.h"
#include "support/about_dialog.h"
#include "support/add_links_dialog.h"
#include "support/built_in_settings.h"

#include <QEvent>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QToolButton>
#include <QWebEngineView>

namespace Scrivolt {

void ProgressChange(ProgressBar &bar, int Progress, int ProgressMax)
{
    bar.setMax(float(ProgressMax));
    bar.setValue(float(Progress));
    bar.refresh();
}

MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent), m_catalogue(siteCatalogue())
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Scrivolt"));
    buildControls();
    buildMenus();

    Notices::setSink([this](const QString &message) { showNotice(message); });
    startUp();

    // A first guess at the window around the client area; showEvent() makes
    // it exact once the menu bar and the status line have their real sizes.
    resize(Twips::toPixels(Form1ClientWidth),
           Twips::toPixels(Form1ClientHeight) + menuBar()->sizeHint().height());
}

void MainWindow::showEvent(QShowEvent *event)
{
    if (!m_clientSized) {
        m_clientSized = true;
        ensurePolished();
        layout()->activate();
        const QSize client(Twips::toPixels(Form1ClientWidth), Twips::toPixels(Form1ClientHeight));
        const QSize missing = client - centralWidget()->size();
        if (!missing.isNull())
            resize(size() + missing);
    }
    QMainWindow::showEvent(event);
}

MainWindow::~MainWindow()
{
    Notices::setSink({});
}

void MainWindow::buildControls()
{
    auto *client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    setCentralWidget(client);
    client->installEventFilter(this);

    browser = new QWebEngineView(client);
    browser->setObjectName(QStringLiteral("WebBrowser1"));
    connect(browser, &QWebEngineView::loadProgress, this, &MainWindow::onLoadProgress);
    connect(browser, &QWebEngineView::loadFinished, this, &MainWindow::onLoadFinished);
    // Made after the view, so that it outlives the view's page.
    m_browserProfile = new BrowserProfile(this);
    m_browserProfile->attach(browser);

    siteList = new QListWidget(client);
    siteList->setObjectName(QStringLiteral("List1"));
    QFont listFont(QStringLiteral("Verdana"));
    listFont.setPointSize(9);
    siteList->setFont(listFont);
    siteList->setSelectionMode(QAbstractItemView::SingleSelection);
    siteList->viewport()->installEventFilter(this);
    m_siteListBox = std::make_unique<ListWidgetBox>(siteList);
    connect(siteList, &QListWidget::itemSelectionChanged, this, [this] {
        if (m_siteListBox->selectedIndex() >= 0)
            onSiteListClicked();
    });
    // A click on the item that is already selected changes no selection, yet
    // it is how the user opens the item marked at start-up.
    connect(siteList, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        const int row = siteList->row(item);
        if (row == m_rowBeforePress && row == m_siteListBox->selectedIndex())
            onSiteListClicked();
        m_rowBeforePress = -1;
    });

    progressBar = new QProgressBar(client);
    progressBar->setObjectName(QStringLiteral("ProgressBar1"));
    progressBar->setRange(0, 100);
    progressBar->setValue(0);
    progressBar->setTextVisible(false);
    m_progressDisplay = std::make_unique<ProgressBarWidget>(progressBar);

    nextButton = new QPushButton(tr("Next"), client);
    nextButton->setObjectName(QStringLiteral("Command1"));
    connect(nextButton, &QPushButton::clicked, this, &MainWindow::onNextClicked);

    addLinksButton = new QPushButton(tr("Add Links"), client);
    addLinksButton->setObjectName(QStringLiteral("Command2"));
    connect(addLinksButton, &QPushButton::clicked, this, &MainWindow::onAddLinksClicked);

    Twips::place(browser, m_controls.WebBrowser1);
    Twips::place(siteList, m_controls.List1);
    Twips::place(progressBar, m_controls.ProgressBar1);
    Twips::place(nextButton, m_controls.Command1);
    Twips::place(addLinksButton, m_controls.Command2);

    // The status line shows notices and hides while there are none.
    m_noticeLabel = new QLabel(this);
    m_noticeLabel->setObjectName(QStringLiteral("noticeLabel"));
    m_noticeLabel->setTextFormat(Qt::PlainText);
    // One line per notice; a long one is cut at the window's edge rather than
    // widening the window, and the tooltip still has all of it.
    m_noticeLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    statusBar()->addWidget(m_noticeLabel, 1);
    auto *dismiss = new QToolButton(this);
    dismiss->setObjectName(QStringLiteral("dismissNotices"));
    dismiss->setAutoRaise(true);
    dismiss->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    dismiss->setToolTip(tr("Dismiss"));
    statusBar()->addPermanentWidget(dismiss);
    connect(dismiss, &QToolButton::clicked, this, &MainWindow::dismissNotices);
    statusBar()->setSizeGripEnabled(false);
    statusBar()->hide();
}

void MainWindow::buildMenus()
{
    const auto addMenu = [this](const char *name, const QString &title) {
        QMenu *menu = menuBar()->addMenu(title);
        menu->setObjectName(QLatin1StringView(name));
        return menu;
    };
    const auto addItem = [this](QMenu *menu, const char *name, const QString &text,
                                void (MainWindow::*handler)()) {
        QAction *action = menu->addAction(text);
        action->setObjectName(QLatin1StringView(name));
        connect(action, &QAction::triggered, this, handler);
    };

    QMenu *mnuFile = addMenu("mnuFile", tr("File"));
    addItem(mnuFile, "mnuFileForgetLogins", tr("Forget Site Logins..."),
            &MainWindow::onForgetLoginsTriggered);
    addItem(mnuFile, "mnuFileExit", tr("Exit"), &MainWindow::onExitTriggered);

    QMenu *mnuConfig = addMenu("mnuConfig", tr("Information"));
    addItem(mnuConfig, "mnuConDetail", tr("Select..."), &MainWindow::onSelectProfileTriggered);

    QMenu *mnuHelp = addMenu("mnuHelp", tr("Help"));
    addItem(mnuHelp, "mnuHelpOnline", tr("Online Help"), &MainWindow::onOnlineHelpTriggered);
    addItem(mnuHelp, "mnuHelpWeb", tr("Home Page"), &MainWindow::onHomePageTriggered);
    addItem(mnuHelp, "mnuRunAbout", tr("About"), &MainWindow::onAboutTriggered);
}

void MainWindow::startUp()
{
    Navigate(programFile(QStringLiteral("scrivolthelp.html")));
    m_catalogue.FillSiteList(*m_siteListBox);
    // Marking the first site opens nothing: the start page stays.
    m_siteListBox->setSelectedIndex(0);
    m_catalogue.LoadCatalogue();
    m_catalogue.AppendAddedLinks(*m_siteListBox);
    updateNextButton();
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == centralWidget() && event->type() == QEvent::Resize)
        onClientResized();
    else if (siteList && watched == siteList->viewport() &&
             event->type() == QEvent::MouseButtonPress)
        m_rowBeforePress = m_siteListBox->selectedIndex();
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::GoToSite(const QString &text)
{
    const QString address = m_catalogue.FindSiteUrl(text);
    Stop();
    Navigate(address);
}

void MainWindow::Navigate(const QString &address)
{
    QUrl url = QUrl::fromUserInput(address);
    if (!url.isValid())
        url = QUrl(QStringLiteral("about:blank"));
    browser->load(url);
}

void MainWindow::Stop()
{
    browser->stop();
}

void MainWindow::onSiteListClicked()
{
    m_currentSiteIndex = m_siteListBox->selectedIndex();
    updateNextButton();
    GoToSite(m_siteListBox->selectedText());
}

void MainWindow::onNextClicked()
{
    // On the last item there is nowhere to go; the button is disabled then,
    // and the current site stays the last one.
    if (m_currentSiteIndex + 1 >= m_siteListBox->count())
        return;
    ++m_currentSiteIndex;
    m_siteListBox->setSelectedIndex(m_currentSiteIndex);
    updateNextButton();
    GoToSite(m_siteListBox->itemText(m_currentSiteIndex));
}

void MainWindow::onAddLinksClicked()
{
    {
        AddLinksDialog dialog(this);
        dialog.exec();
    }
    m_catalogue.RebuildSiteList(*m_siteListBox);
    m_siteListBox->setSelectedIndex(-1);
    // The list only shrinks when addedlinks.txt has gone; the current site
    // must still be an item of it.
    if (m_currentSiteIndex >= m_siteListBox->count())
        m_currentSiteIndex = m_siteListBox->count() - 1;
    updateNextButton();
}

void MainWindow::onForgetLoginsTriggered()
{
    const auto answer = QMessageBox::question(
        this, tr("Forget Site Logins"),
        tr("Forget the logins, cookies and stored data of every site, and empty the "
           "browser's cache? You will have to log in to the sites again."),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer == QMessageBox::Yes)
        m_browserProfile->forgetSiteData();
}

void MainWindow::onExitTriggered()
{
    close();
}

void MainWindow::onSelectProfileTriggered()
{
    ArticleManagerDialog dialog(this);
    dialog.exec();
}

void MainWindow::onOnlineHelpTriggered()
{
    Shell::open(this, QUrl(BuiltInSettings::OnlineHelpAddress));
}

void MainWindow::onHomePageTriggered()
{
    Shell::open(this, QUrl(BuiltInSettings::HomePageAddress));
}

void MainWindow::onAboutTriggered()
{
    AboutDialog dialog(this);
    dialog.exec();
}

void MainWindow::onLoadProgress(int progress)
{
    ProgressChange(*m_progressDisplay, progress, 100);
}

void MainWindow::onLoadFinished(bool ok)
{
    Q_UNUSED(ok);
    FillPage(browser->page());
}

void MainWindow::onClientResized()
{
    // The list shows whole rows only, so that no item is ever cut in half
    // and the bar and buttons below it keep clear of the window's edge.
    const auto fitListHeight = [this](int requested) {
        const int frame = 2 * siteList->frameWidth();
        const int row =
            siteList->count() > 0 ? siteList->sizeHintForRow(0) : siteList->fontMetrics().height();
        const int available = Twips::toPixels(requested) - frame;
        if (row <= 0 || available < row)
            return requested;
        return Twips::fromPixels(frame + available / row * row);
    };
    const QSize client = centralWidget()->size();
    if (!layoutMainWindow(Twips::fromPixels(client.width()), Twips::fromPixels(client.height()),
                          m_controls, fitListHeight))
        return;
    Twips::place(browser, m_controls.WebBrowser1);
    Twips::place(siteList, m_controls.List1);
    Twips::place(progressBar, m_controls.ProgressBar1);
    Twips::place(nextButton, m_controls.Command1);
    Twips::place(addLinksButton, m_controls.Command2);
}

void MainWindow::updateNextButton()
{
    nextButton->setEnabled(m_currentSiteIndex + 1 < m_siteListBox->count());
}

void MainWindow::showNotice(const QString &message)
{
    // The same notice again (every rebuild of the list repeats its own) moves
    // to the end; the line keeps the latest few so it never crowds the window.
    constexpr qsizetype ShownNotices = 3;
    m_notices.removeAll(message);
    m_notices.append(message);
    if (m_notices.size() > ShownNotices)
        m_notices.remove(0, m_notices.size() - ShownNotices);
    m_noticeLabel->setText(m_notices.join(QLatin1Char('\n')));
    // Notices may quote file names; the tooltip shows them as text, never as markup.
    QStringList escaped;
    for (const QString &notice : std::as_const(m_notices))
        escaped.append(notice.toHtmlEscaped());
    m_noticeLabel->setToolTip(QLatin1StringView("<p>") + escaped.join(QLatin1StringView("<br>")) +
                              QLatin1StringView("</p>"));
    statusBar()->show();
}

void MainWindow::dismissNotices()
{
    m_notices.clear();
    m_noticeLabel->clear();
    m_noticeLabel->setToolTip({});
    statusBar()->hide();
}

} // namespace Scrivolt
