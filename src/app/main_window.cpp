#include "app/main_window.h"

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

Form1::Form1(QWidget *parent) : QMainWindow(parent), m_catalogue(siteCatalogue())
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

void Form1::showEvent(QShowEvent *event)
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

Form1::~Form1()
{
    Notices::setSink({});
}

void Form1::buildControls()
{
    auto *client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    setCentralWidget(client);
    client->installEventFilter(this);

    WebBrowser1 = new QWebEngineView(client);
    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    connect(WebBrowser1, &QWebEngineView::loadProgress, this, &Form1::WebBrowser1_ProgressChange);
    connect(WebBrowser1, &QWebEngineView::loadFinished, this, &Form1::WebBrowser1_DocumentComplete);
    m_fillSession = new WebPageFillSession(WebBrowser1->page(), this);

    List1 = new QListWidget(client);
    List1->setObjectName(QStringLiteral("List1"));
    QFont listFont(QStringLiteral("Verdana"));
    listFont.setPointSize(9);
    List1->setFont(listFont);
    List1->setSelectionMode(QAbstractItemView::SingleSelection);
    List1->viewport()->installEventFilter(this);
    m_list1Box = std::make_unique<ListWidgetBox>(List1);
    connect(List1, &QListWidget::itemSelectionChanged, this, [this] {
        if (m_list1Box->selectedIndex() >= 0)
            List1_Click();
    });
    // A click on the item that is already selected changes no selection, yet
    // it is how the user opens the item marked at start-up.
    connect(List1, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        const int row = List1->row(item);
        if (row == m_rowBeforePress && row == m_list1Box->selectedIndex())
            List1_Click();
        m_rowBeforePress = -1;
    });

    ProgressBar1 = new QProgressBar(client);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    m_progressBar = std::make_unique<ProgressBarWidget>(ProgressBar1);

    Command1 = new QPushButton(tr("Next"), client);
    Command1->setObjectName(QStringLiteral("Command1"));
    connect(Command1, &QPushButton::clicked, this, &Form1::Command1_Click);

    Command2 = new QPushButton(tr("Add Links"), client);
    Command2->setObjectName(QStringLiteral("Command2"));
    connect(Command2, &QPushButton::clicked, this, &Form1::Command2_Click);

    Twips::place(WebBrowser1, m_controls.WebBrowser1);
    Twips::place(List1, m_controls.List1);
    Twips::place(ProgressBar1, m_controls.ProgressBar1);
    Twips::place(Command1, m_controls.Command1);
    Twips::place(Command2, m_controls.Command2);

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
    connect(dismiss, &QToolButton::clicked, this, &Form1::dismissNotices);
    statusBar()->setSizeGripEnabled(false);
    statusBar()->hide();
}

void Form1::buildMenus()
{
    const auto addMenu = [this](const char *name, const QString &title) {
        QMenu *menu = menuBar()->addMenu(title);
        menu->setObjectName(QLatin1StringView(name));
        return menu;
    };
    const auto addItem = [this](QMenu *menu, const char *name, const QString &text,
                                void (Form1::*handler)()) {
        QAction *action = menu->addAction(text);
        action->setObjectName(QLatin1StringView(name));
        connect(action, &QAction::triggered, this, handler);
    };

    QMenu *mnuFile = addMenu("mnuFile", tr("File"));
    addItem(mnuFile, "mnuFileExit", tr("Exit"), &Form1::mnuFileExit_Click);

    QMenu *mnuConfig = addMenu("mnuConfig", tr("Information"));
    addItem(mnuConfig, "mnuConDetail", tr("Select..."), &Form1::mnuConDetail_Click);

    QMenu *mnuHelp = addMenu("mnuHelp", tr("Help"));
    addItem(mnuHelp, "mnuHelpOnline", tr("Online Help"), &Form1::mnuHelpOnline_Click);
    addItem(mnuHelp, "mnuHelpWeb", tr("Home Page"), &Form1::mnuHelpWeb_Click);
    addItem(mnuHelp, "mnuRunAbout", tr("About"), &Form1::mnuRunAbout_Click);
}

void Form1::startUp()
{
    Navigate(programFile(QStringLiteral("scrivolthelp.html")));
    m_catalogue.FillSiteList(*m_list1Box);
    // Marking the first site opens nothing: the start page stays.
    m_list1Box->setSelectedIndex(0);
    m_catalogue.LoadCatalogue();
    m_catalogue.AppendAddedLinks(*m_list1Box);
    updateNextButton();
}

bool Form1::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == centralWidget() && event->type() == QEvent::Resize)
        Form_Resize();
    else if (List1 && watched == List1->viewport() && event->type() == QEvent::MouseButtonPress)
        m_rowBeforePress = m_list1Box->selectedIndex();
    return QMainWindow::eventFilter(watched, event);
}

void Form1::GoToSite(const QString &text)
{
    const QString address = m_catalogue.FindSiteUrl(text);
    Stop();
    Navigate(address);
}

void Form1::Navigate(const QString &address)
{
    QUrl url = QUrl::fromUserInput(address);
    if (!url.isValid())
        url = QUrl(QStringLiteral("about:blank"));
    WebBrowser1->load(url);
}

void Form1::Stop()
{
    WebBrowser1->stop();
}

void Form1::List1_Click()
{
    m_currentSiteIndex = m_list1Box->selectedIndex();
    updateNextButton();
    GoToSite(m_list1Box->selectedText());
}

void Form1::Command1_Click()
{
    // On the last item there is nowhere to go; the button is disabled then,
    // and the current site stays the last one.
    if (m_currentSiteIndex + 1 >= m_list1Box->count())
        return;
    ++m_currentSiteIndex;
    m_list1Box->setSelectedIndex(m_currentSiteIndex);
    updateNextButton();
    GoToSite(m_list1Box->itemText(m_currentSiteIndex));
}

void Form1::Command2_Click()
{
    {
        Form3 dialog(this);
        dialog.exec();
    }
    m_catalogue.RebuildSiteList(*m_list1Box);
    m_list1Box->setSelectedIndex(-1);
    // The list only shrinks when addedlinks.txt has gone; the current site
    // must still be an item of it.
    if (m_currentSiteIndex >= m_list1Box->count())
        m_currentSiteIndex = m_list1Box->count() - 1;
    updateNextButton();
}

void Form1::mnuFileExit_Click()
{
    close();
}

void Form1::mnuConDetail_Click()
{
    Form2 dialog(this);
    dialog.exec();
}

void Form1::mnuHelpOnline_Click()
{
    Shell::open(this, QUrl(BuiltInSettings::OnlineHelpAddress));
}

void Form1::mnuHelpWeb_Click()
{
    Shell::open(this, QUrl(BuiltInSettings::HomePageAddress));
}

void Form1::mnuRunAbout_Click()
{
    frmF2 dialog(this);
    dialog.exec();
}

void Form1::WebBrowser1_ProgressChange(int progress)
{
    ProgressChange(*m_progressBar, progress, 100);
}

void Form1::WebBrowser1_DocumentComplete(bool ok)
{
    m_fillSession->pageLoaded(ok);
}

void Form1::Form_Resize()
{
    // The list shows whole rows only, so that no item is ever cut in half
    // and the bar and buttons below it keep clear of the window's edge.
    const auto fitListHeight = [this](int requested) {
        const int frame = 2 * List1->frameWidth();
        const int row =
            List1->count() > 0 ? List1->sizeHintForRow(0) : List1->fontMetrics().height();
        const int available = Twips::toPixels(requested) - frame;
        if (row <= 0 || available < row)
            return requested;
        return Twips::fromPixels(frame + available / row * row);
    };
    const QSize client = centralWidget()->size();
    if (!layoutMainWindow(Twips::fromPixels(client.width()), Twips::fromPixels(client.height()),
                          m_controls, fitListHeight))
        return;
    Twips::place(WebBrowser1, m_controls.WebBrowser1);
    Twips::place(List1, m_controls.List1);
    Twips::place(ProgressBar1, m_controls.ProgressBar1);
    Twips::place(Command1, m_controls.Command1);
    Twips::place(Command2, m_controls.Command2);
}

void Form1::updateNextButton()
{
    Command1->setEnabled(m_currentSiteIndex + 1 < m_list1Box->count());
}

void Form1::showNotice(const QString &message)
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

void Form1::dismissNotices()
{
    m_notices.clear();
    m_noticeLabel->clear();
    m_noticeLabel->setToolTip({});
    statusBar()->hide();
}

} // namespace Scrivolt
