#pragma once

#include "app/main_window_layout.h"

#include <QMainWindow>
#include <QStringList>

#include <memory>

class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QWebEngineView;

namespace Scrivolt {

class ListWidgetBox;
class PageFillSession;
class ProgressBar;
class ProgressBarWidget;
class SiteCatalogue;

// Shows the browser's download progress: the maximum, then the value, then a
// repaint. The bar may refuse either figure; that is no reason to skip the
// steps after it.
void ProgressChange(ProgressBar &bar, int Progress, int ProgressMax);

// The main window: the embedded browser, the site list, the progress bar,
// "Next" and "Add Links". Choosing a site opens the first address of the site
// catalogue that contains the item's text.
class Form1 final : public QMainWindow
{
    Q_OBJECT

public:
    explicit Form1(QWidget *parent = nullptr);
    ~Form1() override;

    // The index in the site list of the current site.
    int currentSiteIndex() const { return m_currentSiteIndex; }

    // Opens the site behind a list item's text, abandoning whatever page is
    // still loading.
    void GoToSite(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void buildControls();
    void buildMenus();
    void startUp();

    void List1_Click();
    void Command1_Click();
    void Command2_Click();
    void mnuFileExit_Click();
    void mnuConDetail_Click();
    void mnuHelpOnline_Click();
    void mnuHelpWeb_Click();
    void mnuRunAbout_Click();
    void WebBrowser1_ProgressChange(int progress);
    void WebBrowser1_DocumentComplete(bool ok);
    void Form_Resize();

    // Starts loading an address as typed: a web address, with or without
    // its scheme, or a local file path. The empty address shows a blank page.
    void Navigate(const QString &address);
    void Stop();
    void updateNextButton();
    void showNotice(const QString &message);
    void dismissNotices();

    QWebEngineView *WebBrowser1 = nullptr;
    QListWidget *List1 = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    QPushButton *Command1 = nullptr;
    QPushButton *Command2 = nullptr;
    QLabel *m_noticeLabel = nullptr;
    PageFillSession *m_fillSession = nullptr;

    std::unique_ptr<ListWidgetBox> m_list1Box;
    std::unique_ptr<ProgressBarWidget> m_progressBar;
    SiteCatalogue &m_catalogue;
    MainWindowControls m_controls = Form1StartGeometry;
    int m_currentSiteIndex = 0; // CurrentSiteIndex
    int m_rowBeforePress = -1;
    bool m_clientSized = false;
    QStringList m_notices;
};

} // namespace Scrivolt
