#pragma once

#include "app/layout/main_window_layout.h"
#include "app/site_steps.h"

#include <QMainWindow>
#include <QStringList>

#include <memory>

class QAction;
class QLabel;
class QProgressBar;
class QPushButton;
class QWebEngineView;
class QWebEnginePage;

namespace Scrivolt {

class BrowserProfile;
class WindowSettings;
class PageStatus;
class LinkEditing;
class ListBox;
class PageBinding;
class ProgressBar;
class ProgressBarWidget;
class SiteCatalogue;
class SiteDataCommands;
class SiteList;
class SiteSubmissions;
class StatusLine;
class WindowClient;

// Shows the browser's download progress: the maximum, then the value, then a
// repaint. The bar may refuse either figure; that is no reason to skip the
// steps after it.
void progressChange(ProgressBar &bar, int progress, int progressMax);

// The main window: the embedded browser, the site list, the progress bar,
// "Next" and "Add Links". Choosing a site opens the address of its row: a
// built-in key's catalogue address, an added link's own line. The window owns
// its parts and connects them: the client area, the status line, the steps
// through the list, the link editing, the binding of each page, the site data
// commands and the menus built from one table.
class MainWindow final : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    // The index in the site list of the current site.
    int currentSiteIndex() const { return m_steps->current(); }

    // Opens the site of a row of the list, abandoning whatever page is
    // still loading.
    void goToSite(int row);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildControls();
    void buildStatusLine();
    void buildMenus();
    void startUp();
    // Names the files that saves cut short may have left behind.
    void tellUnfinishedSaves();

    void onNextNotSubmittedTriggered();
    void onSelectProfileTriggered();
    void onOnlineHelpTriggered();
    void onHomePageTriggered();
    void onAboutTriggered();
    void onStartPageTriggered();
    void onReloadTriggered();
    void onLoadProgress(int progress);
    void onLoadFinished(bool ok);
    // The window's title, the status line's page row and the page commands
    // follow the page on display.
    void updatePageStatus();

    // Starts loading an address as typed: a web address, with or without
    // its scheme, or a local file path. The empty address shows a blank page.
    void navigate(const QString &address);
    void stop();
    // After the list was rebuilt from the files: nothing selected, and the
    // current site still an item of the list.
    void rebuildSiteList();

    QWebEngineView *browser = nullptr;
    SiteList *siteList = nullptr;
    QProgressBar *progressBar = nullptr;
    QPushButton *nextButton = nullptr;
    QPushButton *addLinksButton = nullptr;
    PageStatus *m_pageStatus = nullptr;
    WindowClient *m_client = nullptr;
    StatusLine *m_statusLine = nullptr;
    SiteSteps *m_steps = nullptr;
    LinkEditing *m_links = nullptr;
    PageBinding *m_binding = nullptr;
    SiteDataCommands *m_siteData = nullptr;
    QAction *m_backAction = nullptr;
    QAction *m_forwardAction = nullptr;
    QAction *m_stopAction = nullptr;
    QAction *m_undoFillAction = nullptr;
    QAction *m_fillPageAction = nullptr;
    BrowserProfile *m_browserProfile = nullptr;
    SiteSubmissions *m_submissions = nullptr;

    ListBox *m_siteListBox = nullptr;
    std::unique_ptr<ProgressBarWidget> m_progressDisplay;
    SiteCatalogue &m_catalogue;
    std::unique_ptr<WindowSettings> m_settings;
    bool m_clientSized = false;
};

} // namespace Scrivolt
