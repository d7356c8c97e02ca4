/*
 * Runs the real main window, web view included, against a local web server and a new program
 * folder for each test, then checks what the window shows, what the server was asked for and what
 * the files hold. init() writes the start page, the catalogue and the added links; a test may
 * replace them or add profiles, and only then calls openWindow(), which builds the window and
 * looks up its widgets. The helpers click, type and run page script from there on. A modal dialog
 * blocks the call that opens it, so its answer is queued before that call. The server lives for
 * the whole run, while cleanup() drops the window and resets the process-wide opener and profile
 * after each test.
 */
#include "app/main_window.h"
#include "common/dialog_driver.h"
#include "common/file_bytes.h"
#include "common/profile_choice.h"
#include "common/local_web_server.h"
#include "common/page_script.h"
#include "platform/key_file_store.h"
#include "platform/program_folder.h"
#include "platform/widgets/progress_bar.h"
#include "platform/widgets/shell.h"
#include "platform/twips.h"
#include "profiles/widgets/article_manager_dialog.h"
#include "profiles/article_profile.h"
#include "profiles/fake_key_store.h"
#include "profiles/password_protection.h"
#include "profiles/profile_file.h"
#include "sites/catalogue/site_catalogue.h"
#include "sites/catalogue/widgets/site_list.h"
#include "sites/memory/site_memory.h"
#include "sites/submissions/submission_log.h"
#include "app/built_in_settings.h"
#include "sites/catalogue/catalogue_decoder.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QSet>
#include <QScreen>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QWebEngineScript>
#include <QWebEngineView>

#include <optional>

#include <cmath>

using namespace Scrivolt;
using namespace Qt::StringLiterals;

namespace {

// Gives the texts in row order. A catalogue site shows its key and an added link shows its line as
// typed, so these texts are not always addresses; the address is in the item's tooltip.
QStringList itemsOf(const QListWidget *list)
{
    QStringList items;
    for (int row = 0; row < list->count(); ++row)
        items.append(list->item(row)->text());
    return items;
}

// The keys fill the first ten rows of the list, 0 to 9, in this order. The added links follow, so
// the first of them is row 10 throughout the tests.
QStringList builtInKeys()
{
    QStringList keys;
    for (const QLatin1StringView key : BuiltInSiteKeys)
        keys.append(key);
    return keys;
}

// A progress bar that refuses what it is told to refuse and notes every call.
class RecordingProgressBar final : public ProgressBar
{
public:
    float max() const override { return m_max; }
    float value() const override { return m_value; }
    bool setMax(float max) override
    {
        // Noted before the refusal is decided, so a refused call still appears in the list of
        // calls.
        calls.append(u"max %1"_s.arg(max));
        if (refuseMax)
            return false;
        // Reached only when the call is not refused: after a refusal the old maximum of 100 stays,
        // and progressStepsAllRun() looks for exactly that.
        m_max = max;
        return true;
    }
    bool setValue(float value) override
    {
        calls.append(u"value %1"_s.arg(value));
        if (refuseValue)
            return false;
        m_value = value;
        return true;
    }
    void refresh() override { calls.append(u"refresh"_s); }

    // Set by the test before the bar is used. The two are independent, so that each refusal can be
    // tried alone and both together.
    bool refuseMax = false;
    bool refuseValue = false;
    QStringList calls;

private:
    // The starting state that a refused call leaves behind: 100 and 0 are the values the data rows
    // expect for a refused maximum and a refused value.
    float m_max = 100;
    float m_value = 0;
};

} // namespace

// Qt Test runs the private slots one after another. A slot ending in _data supplies the rows for
// the slot of the same name, and init() and cleanup() run around each row, so every row has its
// own folder and window. The helpers stand in the plain private section below, where Qt Test does
// not take them for tests.
class TestMainWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void startUpShowsStartPageOnly();
    void selectingAnItemOpensItsAddress_data();
    void selectingAnItemOpensItsAddress();
    void textWithoutAddressShowsBlankPage();
    void eachItemOpensItsOwnAddress();
    void nextStepsThroughTheList();
    void nextOnTheLastItem();
    void twoAddLinksRebuildTheList();
    void linksSavedWithLineFeedsOnly();
    void menus();
    void helpCommandsOpenOutside_data();
    void helpCommandsOpenOutside();
    void aboutAndExit();
    void progressStepsAllRun_data();
    void progressStepsAllRun();
    void progressBarRefusals_data();
    void progressBarRefusals();
    void layoutFollowsTheWindow();
    void everyControlStaysInsideTheWindow();
    void helpWithoutAWebBrowser();
    void newWindowsOpenInTheView_data();
    void newWindowsOpenInTheView();
    void fillsAreReportedAndUndone();
    void keyringNoticeReadsInFull();
    void missingFilesAreToldInTheWindow();
    void submissionsAreRecordedAndMarked();
    void framesAndUnfilledPages();
    void siteListContextMenu();
    void openOutsideRefusesWhatTheListRefuses_data();
    void openOutsideRefusesWhatTheListRefuses();
    void addedLinksAreEditedAndRemoved();
    void siteMemoryLearnsWhatTheAuthorCorrects_data();
    void siteMemoryLearnsWhatTheAuthorCorrects();
    void siteMemoryIsShownAndForgotten();
    void damagedSiteMemoryIsToldAndKept();
    void editLinkShowsTheWholeAddress();
    void clearMarkThatCannotBeRecordedIsTold();
    void unfinishedSavesAreNamedAtStart();
    void deletingTheProfileInUseAsks();
    void pageIsNamedAndItsLoadTold();
    void choosingAProfileFillsThePageOnScreen();
    void whereTheAuthorLeftOffIsKept();

private:
    void openWindow();
    QVariant evaluate(const QString &script);
    void openAndWait(const QString &path);
    QUrl siteUrl(const QString &path) const { return m_server.url(path); }
    // Confirms the Add Links dialog that the click opens, with the lines typed.
    void addLinks(const QStringList &lines);
    // These helpers work on the widgets that openWindow() has looked up, so a test calls
    // openWindow() first.
    void clickItem(int row);
    int siteRequests() const;
    int settledSiteRequests() const;
    // Opens the site list's context menu on the row, as a right click does.
    QMenu *openContextMenu(int row);
    void triggerInContextMenu(int row, const QString &action);
    // Answers the modal dialog that the next call opens.
    void whenAsked(std::function<void(QWidget *dialog)> answer);
    QList<Submission> submissions();
    void writeProfile(const QString &title);
    // Types into the page's box as the author does, with real keys: the text
    // in place of what the box holds, nothing to empty it, or for a list the
    // first letter of the option to choose.
    void typeInto(const QString &selector, const QString &text);

    // One server object serves the whole run, and nothing here sets its request counts back
    // between tests. A test therefore compares with a count it took beforehand, not with a fixed
    // number.
    LocalWebServer m_server;
    // Declared before the window, so the window is destroyed first and never outlives the folder
    // its files are in.
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<MainWindow> m_window;
    // Owned by the window, not by the test. After m_window.reset() these pointers lead nowhere
    // until openWindow() looks them up again, and the same goes for labels and actions that a test
    // has found for itself.
    QWebEngineView *m_browser = nullptr;
    QListWidget *m_list = nullptr;
    QPushButton *m_next = nullptr;
    QPushButton *m_addLinks = nullptr;
};

// Runs once, before the first test. The server must be listening before init() runs, because the
// catalogue and the added link are written with its port in them.
void TestMainWindow::initTestCase()
{
    QVERIFY(m_server.listen());
    // Each key gets a page under its own name, isnare under /isnare for example, and init() writes
    // the same address into the catalogue. An address in the view thus tells which row was opened.
    for (const QString &key : builtInKeys())
        m_server.setPage(u"/"_s + key, "<html><body>" + key.toUtf8() + "</body></html>");
    m_server.setPage(u"/added"_s, "<html><body>added</body></html>");
    m_server.setPage(u"/more"_s, "<html><body>more</body></html>");
}

// Runs before each test and each data row, and leaves the files of an ordinary installation: a
// start page, a catalogue with a line for each key, and one added link. A test that needs other
// files overwrites these before it opens the window.
void TestMainWindow::init()
{
    // Replacing the pointer destroys the previous test's QTemporaryDir, which removes that folder
    // with all that was written into it.
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    // Must come before the first programFile(), which names paths in the program folder: otherwise
    // the files below would go to another place.
    setProgramFolder(m_folder->path());
    writeBytes(programFile(u"scrivolthelp.html"_s), "<html><body>start</body></html>");

    QByteArray catalogue;
    // One encoded line for each key, in the order of the keys and ended by CR LF.
    // textWithoutAddressShowsBlankPage() builds the same catalogue with one line left out.
    for (const QString &key : builtInKeys())
        catalogue +=
            encodeCatalogueLine(siteUrl(u"/"_s + key).toEncoded(), CatalogueDepth) + "\r\n";
    writeBytes(programFile(u"art.txt"_s), catalogue);
    // Typed without its scheme, as users do.
    writeBytes(programFile(u"addedlinks.txt"_s),
               "127.0.0.1:" + QByteArray::number(m_server.port()) + "/added\r\n");
}

// Runs after a failed test too. The window goes first, then the state it shares with the whole
// process. An empty opener drops the test's own lambda, whose captured locals ended with the test
// function. A profile left in CurrentProfile would still be in use when the next test expects "No
// profile chosen".
void TestMainWindow::cleanup()
{
    m_window.reset();
    Shell::setOpener({});
    CurrentProfile = ArticleProfile();
}

// The files a test wants the window to find must be in place before this call. It returns once the
// start page has loaded, so a test's later spies and request counts are not disturbed by that
// load. It may be called again after m_window.reset() to act out a restart. The check macros
// return from this helper alone; the failure is recorded against the running test.
void TestMainWindow::openWindow()
{
    m_window = std::make_unique<MainWindow>();
    m_browser = m_window->findChild<QWebEngineView *>(u"WebBrowser1"_s);
    m_list = m_window->findChild<QListWidget *>(u"List1"_s);
    m_next = m_window->findChild<QPushButton *>(u"Command1"_s);
    m_addLinks = m_window->findChild<QPushButton *>(u"Command2"_s);
    QVERIFY(m_browser && m_list && m_next && m_addLinks);

    // Attached before the window is shown, so that no finished load is missed. wait() sees only
    // signals that arrive while it waits; the count covers a load that ended while the window was
    // still being exposed.
    QSignalSpy loaded(m_browser, &QWebEngineView::loadFinished);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QVERIFY(loaded.wait(20000) || loaded.count() > 0);
    QCOMPARE(m_browser->url(), QUrl::fromLocalFile(programFile(u"scrivolthelp.html"_s)));
}

// Adds up the requests for the twelve ordinary pages, the ten keys' and /added and /more. Pages
// that a single test sets up, such as /form or /submit, are not in the sum.
int TestMainWindow::siteRequests() const
{
    int requests = m_server.requestCount(u"/added"_s) + m_server.requestCount(u"/more"_s);
    for (const QString &key : builtInKeys())
        requests += m_server.requestCount(u"/"_s + key);
    return requests;
}

// A navigation the view has left may still reach the server after the view
// shows the next address, later still on a busy machine: the count is taken
// once no request has come for a while.
int TestMainWindow::settledSiteRequests() const
{
    int count = siteRequests();
    // Up to 40 rounds of 250 ms, ten seconds at the longest. Counts of 5, 6 and 6 end it in the
    // second round with 6: the first round saw a late request, the second saw none.
    for (int round = 0; round < 40; ++round) {
        QTest::qWait(250);
        const int now = siteRequests();
        if (now == count)
            break;
        count = now;
    }
    return count;
}

// The click goes to the viewport, since visualItemRect() gives viewport coordinates. Nothing is
// scrolled here, so the row has to be in view.
void TestMainWindow::clickItem(int row)
{
    const QRect rect = m_list->visualItemRect(m_list->item(row));
    QTest::mouseClick(m_list->viewport(), Qt::LeftButton, {}, rect.center());
}

// The click on Add Links does not return until the dialog has closed, so the code that fills in
// the dialog is queued first and runs in the dialog's own event loop.
void TestMainWindow::addLinks(const QStringList &lines)
{
    // Set as the last step of the queued code. If a check in there fails, or the dialog never
    // opens, it stays false and the test fails here. Capturing it by reference works because the
    // dialog closes before this function returns.
    bool confirmed = false;
    QTimer::singleShot(0, this, [&confirmed, lines] {
        QWidget *dialog = QApplication::activeModalWidget();
        QVERIFY(dialog);
        QCOMPARE(dialog->objectName(), u"Form3"_s);
        auto *text = dialog->findChild<QPlainTextEdit *>(u"Text1"_s);
        // The box starts empty each time: lines from an earlier Add Links do not come back in it.
        QCOMPARE(text->toPlainText(), QString());
        text->setPlainText(lines.join(u'\n'));
        QTest::mouseClick(dialog->findChild<QPushButton *>(u"Command1"_s), Qt::LeftButton);
        confirmed = true;
    });
    QTest::mouseClick(m_addLinks, Qt::LeftButton);
    QVERIFY(confirmed);
}

// At start-up the first site is marked and Next is enabled, but no site may be asked for anything
// until the author chooses one.
void TestMainWindow::startUpShowsStartPageOnly()
{
    // Taken before the window exists, so that a request made while it is being built would count
    // as well.
    const int requestsBefore = siteRequests();
    openWindow();
    QCOMPARE(m_window->windowTitle(), u"Scrivolt"_s);
    QCOMPARE(itemsOf(m_list),
             builtInKeys() + QStringList{u"127.0.0.1:%1/added"_s.arg(m_server.port())});
    QCOMPARE(m_list->selectedItems().size(), 1);
    QCOMPARE(m_list->row(m_list->selectedItems().first()), 0);
    QCOMPARE(m_window->currentSiteIndex(), 0);
    QVERIFY(m_next->isEnabled());
    // Nothing loads: the bar is empty.
    QCOMPARE(m_window->findChild<QProgressBar *>(u"ProgressBar1"_s)->value(), 0);

    // Time for an unwanted request to arrive. Without the pause the comparison below could pass
    // simply because it came too early.
    QTest::qWait(200);
    QCOMPARE(siteRequests(), requestsBefore);
    QVERIFY(!m_window->findChild<QLabel *>(u"noticeLabel"_s)->isVisible());
    QCOMPARE(m_window->findChild<QLabel *>(u"profileLabel"_s)->text(),
             u"No profile chosen: Information > Select... chooses one."_s);
    QVERIFY(!m_window->findChild<QAction *>(u"mnuConUndoFill"_s)->isEnabled());
}

// The row is the expected site index, and also the row to click unless the keyboard is used. The
// path tells which of the server's pages must be asked for.
void TestMainWindow::selectingAnItemOpensItsAddress_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("byKeyboard");
    QTest::addColumn<QString>("path");

    QTest::newRow("built-in key") << 3 << false << u"/ideamarketers"_s;
    QTest::newRow("added link typed without scheme") << 10 << false << u"/added"_s;
    // Row 0 is already selected when the window opens, so a click on it changes no selection. It
    // must open its site all the same.
    QTest::newRow("item marked at start-up") << 0 << false << u"/sooperarticles"_s;
    QTest::newRow("arrow key") << 1 << true << u"/selfgrowth"_s;
}

// Opens one item, by mouse or by keyboard, and checks that exactly one page was asked for and that
// it was the right one.
void TestMainWindow::selectingAnItemOpensItsAddress()
{
    QFETCH(int, row);
    QFETCH(bool, byKeyboard);
    QFETCH(QString, path);

    openWindow();
    const int requestsBefore = siteRequests();
    const int pathRequestsBefore = m_server.requestCount(path);
    QSignalSpy loaded(m_browser, &QWebEngineView::loadFinished);
    if (byKeyboard) {
        // The Down key moves from the row marked at start-up, row 0, to row 1, which is the row
        // this data line expects.
        m_list->setFocus();
        QTest::keyClick(m_list, Qt::Key_Down);
    } else {
        clickItem(row);
    }

    QTRY_COMPARE(m_browser->url(), siteUrl(path));
    QTRY_VERIFY(!loaded.isEmpty());
    QVERIFY(loaded.last().at(0).toBool());
    // Both counts rise by exactly one: the first shows that the page was not loaded twice, the
    // second that no other site was asked for on the way.
    QCOMPARE(m_server.requestCount(path), pathRequestsBefore + 1);
    QCOMPARE(siteRequests(), requestsBefore + 1);
    QCOMPARE(m_window->currentSiteIndex(), row);
}

void TestMainWindow::textWithoutAddressShowsBlankPage()
{
    // A catalogue without the line of the fourth key: an added link that
    // holds the key is still no address of the key's.
    QByteArray catalogue;
    // Leaves out only the line for ideamarketers, whose row is 3 counted from 0. The other nine
    // keys keep their addresses.
    for (const QString &key : builtInKeys()) {
        if (key != u"ideamarketers"_s)
            catalogue +=
                encodeCatalogueLine(siteUrl(u"/"_s + key).toEncoded(), CatalogueDepth) + "\r\n";
    }
    writeBytes(programFile(u"art.txt"_s), catalogue);
    writeBytes(programFile(u"addedlinks.txt"_s),
               "http://127.0.0.1:" + QByteArray::number(m_server.port()) + "/ideamarketers\r\n");
    openWindow();
    const int requestsBefore = siteRequests();
    // Row 3 has no catalogue line now. The only address containing its key is the added link in
    // row 10, and opening that one from row 3 would be wrong.
    clickItem(3);
    QTRY_COMPARE(m_browser->url(), QUrl(u"about:blank"_s));
    QCOMPARE(siteRequests(), requestsBefore);
    QCOMPARE(m_list->item(3)->toolTip(), u"No address"_s);
}

// Each item opens the address of its own line: an added link that a
// catalogue address begins with, the same link twice, blank lines the
// author's editor left.
void TestMainWindow::eachItemOpensItsOwnAddress()
{
    m_server.setPage(u"/"_s, "<html><body>home</body></html>");
    const QByteArray port = QByteArray::number(m_server.port());
    const QByteArray home = "http://127.0.0.1:" + port + "/";
    // Six lines, of which three are links: /added, an empty line, home, a line of three spaces,
    // home with "more" behind it ended by LF alone, and an empty line. The links must become rows
    // 10, 11 and 12.
    const QByteArray file = "127.0.0.1:" + port + "/added\r\n\r\n" + home + "\r\n   \r\n" + home +
                            "more\n\r\n";
    writeBytes(programFile(u"addedlinks.txt"_s), file);
    writeProfile(u"Ten Tips"_s);
    openWindow();

    const QStringList links{u"127.0.0.1:%1/added"_s.arg(m_server.port()), QString::fromUtf8(home),
                            QString::fromUtf8(home + "more")};
    QCOMPARE(itemsOf(m_list), builtInKeys() + links);
    // Ten keys and three links. Had the blank lines been counted, the addresses would no longer
    // line up with the rows of the list.
    QCOMPARE(siteCatalogue().siteUrlCount(), 10 + 3);
    QCOMPARE(m_list->item(0)->toolTip(), siteUrl(u"/sooperarticles"_s).toString());
    QCOMPARE(m_list->item(11)->toolTip(), QString::fromUtf8(home));

    // Every catalogue address begins with home, so row 11 could be mixed up with the first of
    // them, /sooperarticles. The two counts show that home was asked for and that page was not.
    const int before = m_server.requestCount(u"/"_s);
    const int firstKeyBefore = m_server.requestCount(u"/sooperarticles"_s);
    clickItem(11);
    QTRY_COMPARE(m_browser->url(), QUrl(QString::fromUtf8(home)));
    QTRY_COMPARE(m_server.requestCount(u"/"_s), before + 1);
    QCOMPARE(m_server.requestCount(u"/sooperarticles"_s), firstKeyBefore);
    clickItem(12);
    QTRY_COMPARE(m_browser->url(), siteUrl(u"/more"_s));
    clickItem(5);
    QTRY_COMPARE(m_browser->url(), siteUrl(u"/goarticles"_s));

    // The record names the row's own address.
    chooseProfile(m_window.get(), u"Ten Tips"_s);
    triggerInContextMenu(11, u"mnuListMarkSubmitted"_s);
    QTRY_VERIFY(m_list->item(11)->data(SiteList::SubmittedRole).isValid());
    QVERIFY(!m_list->item(0)->data(SiteList::SubmittedRole).isValid());
    // Read back from submissions.csv, so the check is of what was written and not of what the
    // window remembers.
    const QList<Submission> records = submissions();
    QCOMPARE(records.size(), 1);
    QCOMPARE(records.first().siteText, QString::fromUtf8(home));
    QCOMPARE(records.first().siteAddress, QString::fromUtf8(home));
    QVERIFY(m_list->item(11)->toolTip().startsWith(QString::fromUtf8(home) + u"\nSubmitted on "_s));

    // Blank lines count for nothing: no item, none to stop on, and the
    // submitted count is of the sites listed.
    QCOMPARE(m_window->findChild<QLabel *>(u"submissionsLabel"_s)->text(),
             u"Submitted to 1 of 13 sites"_s);

    // Add Links adds no blank line; removing a link keeps every other byte.
    addLinks({u""_s, u"http://127.0.0.1:%1/added2"_s.arg(m_server.port()), u"  "_s, u""_s});
    // Of the four lines typed only one is a link. It is appended with CR LF, and the bytes that
    // were there before are still the same, blank lines included.
    QCOMPARE(readBytes(programFile(u"addedlinks.txt"_s)),
             file + "http://127.0.0.1:" + port + "/added2\r\n");
    QCOMPARE(m_list->count(), 14);
    // Queued ahead of the removal, which asks before it changes the file.
    whenAsked([](QWidget *dialog) {
        QTest::mouseClick(qobject_cast<QMessageBox *>(dialog)->button(QMessageBox::Yes),
                          Qt::LeftButton);
    });
    triggerInContextMenu(12, u"mnuListRemoveLink"_s);
    // Row 12, home with "more", goes together with the LF that ended it. The CR LF of the blank
    // line after it stays, which is why two CR LF pairs follow the three spaces here.
    QCOMPARE(readBytes(programFile(u"addedlinks.txt"_s)),
             "127.0.0.1:" + port + "/added\r\n\r\n" + home + "\r\n   \r\n\r\nhttp://127.0.0.1:" +
                 port + "/added2\r\n");
}

void TestMainWindow::nextStepsThroughTheList()
{
    openWindow();
    // The first Next opens the site marked at start-up, not the one after it.
    const QStringList expected{u"/sooperarticles"_s, u"/selfgrowth"_s, u"/isnare"_s};
    // In the first round the index is 0 before the click and 0 after it: what changes is that the
    // site is now open. From then on each click moves one row down.
    for (int step = 0; step < expected.size(); ++step) {
        QTest::mouseClick(m_next, Qt::LeftButton);
        QCOMPARE(m_window->currentSiteIndex(), step);
        // The list follows Next: the current row and the selection must both move, so that a later
        // arrow key or click starts from the site on display.
        QCOMPARE(m_list->currentRow(), step);
        QVERIFY(m_list->currentItem()->isSelected());
        QTRY_COMPARE(m_browser->url(), siteUrl(expected.at(step)));
    }
    // Next goes on from a site the user picked.
    clickItem(7);
    QTRY_COMPARE(m_browser->url(), siteUrl(u"/articlesbase"_s));
    QTest::mouseClick(m_next, Qt::LeftButton);
    QTRY_COMPARE(m_browser->url(), siteUrl(u"/articlecity"_s));
    QCOMPARE(m_window->currentSiteIndex(), 8);
}

void TestMainWindow::nextOnTheLastItem()
{
    openWindow();
    // With ten keys and one added link, row 10 is the last.
    clickItem(10);
    QTRY_COMPARE(m_browser->url(), siteUrl(u"/added"_s));
    QCOMPARE(m_window->currentSiteIndex(), 10);
    QVERIFY(!m_next->isEnabled());
    // A disabled button ignores the click, so the index must not run past the end of the list.
    QTest::mouseClick(m_next, Qt::LeftButton);
    QCOMPARE(m_window->currentSiteIndex(), 10);

    // A longer list gives Next somewhere to go again, from where it was.
    addLinks({u"http://127.0.0.1:%1/more"_s.arg(m_server.port())});
    QVERIFY(m_next->isEnabled());
    // Adding links rebuilds the list but loads nothing: the page on display stays until Next is
    // pressed.
    QCOMPARE(m_browser->url(), siteUrl(u"/added"_s));
    QTest::mouseClick(m_next, Qt::LeftButton);
    QCOMPARE(m_window->currentSiteIndex(), 11);
    QTRY_COMPARE(m_browser->url(), siteUrl(u"/more"_s));
    QVERIFY(!m_next->isEnabled());
}

void TestMainWindow::twoAddLinksRebuildTheList()
{
    openWindow();
    // Three clicks without waiting for the pages in between. The view may give up the first two
    // loads, but the index still counts each click and ends at 2.
    for (int step = 0; step < 3; ++step)
        QTest::mouseClick(m_next, Qt::LeftButton);
    QTRY_COMPARE(m_browser->url(), siteUrl(u"/isnare"_s));
    // Waits for the last page's request first. Only then does it make sense to ask when the
    // requests have settled.
    QTRY_VERIFY(m_server.requestCount(u"/isnare"_s) > 0);
    const int requestsBefore = settledSiteRequests();

    // Two rounds of Add Links, so that the second has to build on the file and the list that the
    // first one left.
    addLinks({u"http://one.example/"_s, u"two.example"_s});
    addLinks({u"http://three.example/"_s});

    const QString added = u"127.0.0.1:%1/added"_s.arg(m_server.port());
    const QStringList links{added, u"http://one.example/"_s, u"two.example"_s,
                            u"http://three.example/"_s};
    QCOMPARE(itemsOf(m_list), builtInKeys() + links);
    QCOMPARE(siteCatalogue().siteUrlCount(), 10 + 4);
    // The rebuilt list has no selection, but the site index and the page are kept. Next would
    // therefore go on from the third site, and no site is loaded again.
    QVERIFY(m_list->selectedItems().isEmpty());
    QCOMPARE(m_window->currentSiteIndex(), 2);
    QCOMPARE(m_browser->url(), siteUrl(u"/isnare"_s));
    QCOMPARE(siteRequests(), requestsBefore);

    QByteArray bytes;
    QFile file(programFile(u"addedlinks.txt"_s));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The links stand in the order typed and exactly as typed: two.example gets no scheme in the
    // file.
    QCOMPARE(file.readAll(),
             added.toUtf8() +
                 "\r\nhttp://one.example/\r\ntwo.example\r\nhttp://three.example/\r\n");
}

// An addedlinks.txt saved by an editor that ends lines with LF alone.
void TestMainWindow::linksSavedWithLineFeedsOnly()
{
    const QString added = u"127.0.0.1:%1/added"_s.arg(m_server.port());
    const QString more = u"http://127.0.0.1:%1/more"_s.arg(m_server.port());
    // LF is the only line end in the file. A reader that looked for CR LF alone would make one
    // item out of these two links.
    const QByteArray before = added.toUtf8() + '\n' + more.toUtf8() + '\n';
    writeBytes(programFile(u"addedlinks.txt"_s), before);
    openWindow();

    QCOMPARE(itemsOf(m_list), (builtInKeys() + QStringList{added, more}));
    clickItem(11);
    QTRY_COMPARE(m_browser->url(), siteUrl(u"/more"_s));
    clickItem(10);
    QTRY_COMPARE(m_browser->url(), siteUrl(u"/added"_s));

    // Add Links writes CR LF after the last byte and leaves the lines before
    // as they were.
    addLinks({u"http://three.example/"_s});
    QCOMPARE(itemsOf(m_list),
             (builtInKeys() + QStringList{added, more, u"http://three.example/"_s}));
    QCOMPARE(readBytes(programFile(u"addedlinks.txt"_s)), before + "http://three.example/\r\n");
}

// Compares the whole menu bar with a table of names, texts and shortcuts, then opens one menu by
// its keys. A menu item added, moved or renamed in the window needs the same change in the table.
void TestMainWindow::menus()
{
    openWindow();
    struct Item
    {
        const char *name;
        QString text;
        QList<QKeySequence> shortcuts;
    };
    struct Menu
    {
        const char *name;
        QString title;
        QList<Item> items;
    };
    // Asks Qt for the platform's own keys instead of writing them out. The list may hold several
    // keys or none, and the window's actions must carry the same list.
    const auto keys = [](QKeySequence::StandardKey key) { return QKeySequence::keyBindings(key); };
    const auto ctrlAlt = [](Qt::Key key) {
        return QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::ALT | key)};
    };
    // Each menu and item with its mnemonic; the platform's own keys where
    // there are ones, and otherwise keys that no text box of a page uses.
    const QList<Menu> expected{
        {"mnuFile",
         u"&File"_s,
         {{"mnuFileForgetLogins", u"Forget Site &Logins..."_s, {}},
          {"mnuFileForgetMemory", u"Forget Site &Memory..."_s, {}},
          {"mnuFileExit", u"E&xit"_s, keys(QKeySequence::Quit)}}},
        {"mnuConfig",
         u"&Information"_s,
         {{"mnuConDetail", u"&Select..."_s, ctrlAlt(Qt::Key_P)},
          {"mnuConFillPage", u"&Fill This Page"_s, ctrlAlt(Qt::Key_F)},
          {"mnuConUndoFill", u"&Undo Fill"_s, ctrlAlt(Qt::Key_Z)},
          {"mnuConNextNotSubmitted", u"&Next Not Submitted"_s, ctrlAlt(Qt::Key_N)},
          {"mnuConSiteMemory", u"Site &Memory..."_s, {}}}},
        {"mnuPage",
         u"&Page"_s,
         {{"mnuPageBack", u"&Back"_s, keys(QKeySequence::Back)},
          {"mnuPageForward", u"&Forward"_s, keys(QKeySequence::Forward)},
          {"mnuPageReload", u"&Reload"_s, keys(QKeySequence::Refresh)},
          {"mnuPageStop", u"S&top"_s, {QKeySequence(Qt::Key_Escape)}}}},
        {"mnuHelp",
         u"&Help"_s,
         {{"mnuHelpStart", u"&Start Page"_s, keys(QKeySequence::HelpContents)},
          {"mnuHelpOnline", u"&Online Help"_s, {}},
          {"mnuHelpWeb", u"&Home Page"_s, {}},
          {"mnuRunAbout", u"&About"_s, {}}}},
    };

    const QList<QAction *> bar = m_window->menuBar()->actions();
    // The sizes are compared first. The check returns when they differ, so the loops below never
    // index past the end of the menus that are there.
    QCOMPARE(bar.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        QMenu *menu = bar.at(i)->menu();
        QVERIFY(menu);
        QCOMPARE(menu->objectName(), QLatin1StringView(expected.at(i).name));
        QCOMPARE(menu->title(), expected.at(i).title);
        const QList<QAction *> actions = menu->actions();
        QCOMPARE(actions.size(), expected.at(i).items.size());
        // New for each menu, since a mnemonic must be unique only within its own menu: Fill and
        // Forward both use F, in different menus. The letter is the one after the ampersand, so
        // "E&xit" gives x and "S&top" gives t. Every text in the table therefore needs an
        // ampersand.
        QSet<QChar> mnemonics;
        for (qsizetype j = 0; j < actions.size(); ++j) {
            const auto &[name, text, shortcuts] = expected.at(i).items.at(j);
            QCOMPARE(actions.at(j)->objectName(), QLatin1StringView(name));
            QCOMPARE(actions.at(j)->text(), text);
            QCOMPARE(actions.at(j)->shortcuts(), shortcuts);
            // Window-wide shortcuts work wherever the focus is, in the web view or in the list. An
            // item without keys has nothing to check here.
            if (!shortcuts.isEmpty())
                QCOMPARE(actions.at(j)->shortcutContext(), Qt::WindowShortcut);
            // No two items of a menu share their mnemonic.
            const QChar mnemonic = text.at(text.indexOf(u'&') + 1).toLower();
            QVERIFY2(!mnemonics.contains(mnemonic), name);
            mnemonics.insert(mnemonic);
        }
    }
    QCOMPARE(m_next->text(), u"&Next"_s);
    QCOMPARE(m_addLinks->text(), u"Add &Links"_s);

    // Alt+I opens Information, and its S chooses Select....
    m_window->activateWindow();
    // Keys reach the window's shortcuts and mnemonics only while the window is active.
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    QTest::keyClick(m_window.get(), Qt::Key_I, Qt::AltModifier);
    auto *information = m_window->findChild<QMenu *>(u"mnuConfig"_s);
    QTRY_VERIFY(information->isVisible());
    // The manager's answer is set up before the S key is sent, because the key opens the dialog
    // and does not return until it has closed.
    bool managerOpened = false;
    whenOpened<ArticleManagerDialog>([&managerOpened](ArticleManagerDialog *manager) {
        managerOpened = true;
        manager->reject();
    });
    QTest::keyClick(information, Qt::Key_S);
    QVERIFY(managerOpened);
    QCOMPARE(m_list->font().family(), u"Verdana"_s);
    QCOMPARE(m_list->font().pointSize(), 9);
}

void TestMainWindow::helpCommandsOpenOutside_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QUrl>("address");
    QTest::newRow("Online Help") << u"mnuHelpOnline"_s << QUrl(BuiltInSettings::OnlineHelpAddress);
    QTest::newRow("Home Page") << u"mnuHelpWeb"_s << QUrl(BuiltInSettings::HomePageAddress);
}

// The opener stands in for the desktop's browser. Returning true tells the window that the address
// was opened, so there is no reason to show anything in its own view.
void TestMainWindow::helpCommandsOpenOutside()
{
    QFETCH(QString, action);
    QFETCH(QUrl, address);

    openWindow();
    QList<QUrl> opened;
    Shell::setOpener([&opened](QWidget *, const QUrl &url) {
        opened.append(url);
        return true;
    });
    // Watches for a load that starts at all, even one that would not finish or would lead back to
    // the same page.
    QSignalSpy started(m_browser, &QWebEngineView::loadStarted);

    m_window->findChild<QAction *>(action)->trigger();

    QCOMPARE(opened, QList<QUrl>{address});
    QVERIFY(opened.first().path().endsWith(u"/"_s) ||
            opened.first().path().endsWith(u"scrivolthelp.html"_s));
    // A short wait, since a load in the view would start only after the command has returned.
    QTest::qWait(100);
    QCOMPARE(started.count(), 0);
    QCOMPARE(m_browser->url(), QUrl::fromLocalFile(programFile(u"scrivolthelp.html"_s)));
}

void TestMainWindow::aboutAndExit()
{
    openWindow();
    QString shown;
    // Queued first, because the About dialog blocks trigger(). When trigger() returns, the dialog
    // has been closed with Escape and its title is in hand.
    QTimer::singleShot(0, this, [&shown] {
        QWidget *dialog = QApplication::activeModalWidget();
        QVERIFY(dialog);
        shown = dialog->windowTitle();
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    m_window->findChild<QAction *>(u"mnuRunAbout"_s)->trigger();
    QCOMPARE(shown, u"About Scrivolt"_s);
    QVERIFY(m_window->isVisible());

    m_window->findChild<QAction *>(u"mnuFileExit"_s)->trigger();
    // Exit closes the window but does not destroy it: the test still owns it through m_window, so
    // it can be asked whether it is visible.
    QVERIFY(!m_window->isVisible());
}

// Each row says what the bar refuses and what it must then hold. Where a call is refused, the
// expected number is the bar's starting value, 100 for the maximum or 0 for the value.
void TestMainWindow::progressStepsAllRun_data()
{
    QTest::addColumn<bool>("refuseMax");
    QTest::addColumn<bool>("refuseValue");
    QTest::addColumn<float>("max");
    QTest::addColumn<float>("value");

    QTest::newRow("both taken") << false << false << 250.f << 40.f;
    QTest::newRow("maximum refused") << true << false << 100.f << 40.f;
    QTest::newRow("value refused") << false << true << 250.f << 0.f;
    QTest::newRow("both refused") << true << true << 100.f << 0.f;
}

// progressChange() makes its three calls one after another, and a refusal of one must not keep the
// next from being made.
void TestMainWindow::progressStepsAllRun()
{
    QFETCH(bool, refuseMax);
    QFETCH(bool, refuseValue);
    QFETCH(float, max);
    QFETCH(float, value);

    RecordingProgressBar bar;
    bar.refuseMax = refuseMax;
    bar.refuseValue = refuseValue;
    progressChange(bar, 40, 250);

    // The order matters as well as the number of calls. The maximum goes first, so that the value
    // is judged against the new one: 150 of 250 would not fit a bar that still ends at 100.
    QCOMPARE(bar.calls, (QStringList{u"max 250"_s, u"value 40"_s, u"refresh"_s}));
    QCOMPARE(bar.max(), max);
    QCOMPARE(bar.value(), value);
}

// The test starts the widget at 20 in a range from 0 to 100. An expected value of 20 therefore
// means that the new value was refused, and an expected maximum of 100 that the old one stayed or
// was set again.
void TestMainWindow::progressBarRefusals_data()
{
    QTest::addColumn<int>("progress");
    QTest::addColumn<int>("progressMax");
    QTest::addColumn<int>("max");
    QTest::addColumn<int>("value");

    QTest::newRow("in range") << 40 << 100 << 100 << 40;
    // A QProgressBar with a range from 0 to 0 turns into a busy indicator. The maximum of 0 is
    // turned down, and 30 is then judged against the old maximum of 100.
    QTest::newRow("maximum 0 refused, value still taken") << 30 << 0 << 100 << 30;
    QTest::newRow("negative maximum refused") << 30 << -5 << 100 << 30;
    QTest::newRow("value beyond the maximum refused") << 150 << 100 << 100 << 20;
    QTest::newRow("negative value refused") << -1 << 100 << 100 << 20;
    // The bar stands at 20 when the maximum drops to 10. The value 5 that follows lies within the
    // new range and is taken.
    QTest::newRow("smaller maximum brings the value down") << 5 << 10 << 10 << 5;
}

// The same calls as in progressStepsAllRun(), but on a real QProgressBar, where the limits come
// from the widget and not from flags.
void TestMainWindow::progressBarRefusals()
{
    QFETCH(int, progress);
    QFETCH(int, progressMax);
    QFETCH(int, max);
    QFETCH(int, value);

    QProgressBar widget;
    widget.setRange(0, 100);
    widget.setValue(20);
    ProgressBarWidget bar(&widget);
    progressChange(bar, progress, progressMax);
    QCOMPARE(widget.maximum(), max);
    QCOMPARE(widget.value(), value);

    // The interface takes floats while the widget holds whole numbers. NaN and infinity have no
    // whole number to become, so both are refused and the widget keeps what it had.
    QVERIFY(!bar.setMax(std::nanf("")));
    QVERIFY(!bar.setValue(INFINITY));
    QCOMPARE(widget.maximum(), max);
    QCOMPARE(widget.value(), value);
}

// The positions are given in twips and compared in pixels. The list takes whole rows only, so its
// true height is read first and the bar and buttons are expected at fixed distances below it.
void TestMainWindow::layoutFollowsTheWindow()
{
    openWindow();
    QWidget *client = m_window->centralWidget();
    QCOMPARE(client->size(), QSize(Twips::toPixels(12030), Twips::toPixels(8130)));

    auto *bar = m_window->findChild<QProgressBar *>(u"ProgressBar1"_s);
    QCOMPARE(m_browser->geometry(), Twips::toPixels(Twips::Rect{10, 10, 8615, 8030}));
    // The list shows whole rows, so it may stop short of 7330.
    const int listHeight = Twips::fromPixels(m_list->height());
    // The height may fall short of 7330 by less than one row: a gap as large as a row would mean
    // that another row could have been shown.
    QVERIFY2(listHeight <= 7330 && listHeight > 7330 - Twips::fromPixels(m_list->sizeHintForRow(0)),
             qPrintable(QString::number(listHeight)));
    // The right-hand column starts at 8665, 40 twips to the right of the view, which ends at 10 +
    // 8615 = 8625. It ends at 8665 + 3315 = 11980, 50 short of the client area's 12030.
    QCOMPARE(m_list->geometry(), Twips::toPixels(Twips::Rect{8665, 10, 3315, listHeight}));
    QCOMPARE(bar->geometry(), Twips::toPixels(Twips::Rect{8665, listHeight + 100, 3315, 255}));
    QCOMPARE(m_next->geometry(), Twips::toPixels(Twips::Rect{8815, listHeight + 450, 1335, 375}));
    QCOMPARE(m_addLinks->geometry(),
             Twips::toPixels(Twips::Rect{10350, listHeight + 450, 1275, 375}));
    QVERIFY(m_addLinks->geometry().bottom() < client->height());

    const QRect browserBefore = m_browser->geometry();
    const QRect listBefore = m_list->geometry();
    // All of the extra width goes to the web view. The list keeps its size and only moves to the
    // right by the same 100 pixels.
    m_window->resize(m_window->width() + 100, m_window->height());
    QTRY_COMPARE(m_browser->width(), browserBefore.width() + 100);
    QCOMPARE(m_list->geometry(), listBefore.translated(100, 0));
}

void TestMainWindow::everyControlStaysInsideTheWindow()
{
    openWindow();
    QWidget *client = m_window->centralWidget();
    auto *bar = m_window->findChild<QProgressBar *>(u"ProgressBar1"_s);
    // True only if the whole of each control lies within the client area. It covers the right-hand
    // column, where the positions of the bar and the buttons depend on the list's height.
    const auto allInside = [&] {
        const QRect area = client->rect();
        for (QWidget *control :
             {static_cast<QWidget *>(m_list), static_cast<QWidget *>(bar),
              static_cast<QWidget *>(m_next), static_cast<QWidget *>(m_addLinks)}) {
            if (!area.contains(control->geometry()))
                return false;
        }
        return true;
    };

    // The window goes no smaller than the size at which all of it shows.
    m_window->resize(50, 50);
    // Waits until the window has really shrunk from its starting width of 12030 twips. The limits
    // below would hold for the old size too and prove nothing.
    QTRY_VERIFY(client->width() < Twips::toPixels(6000));
    QVERIFY(client->width() >= Twips::toPixels(MinimumLayoutClientWidth));
    QVERIFY(client->height() >= Twips::toPixels(MinimumLayoutClientHeight));
    QTRY_VERIFY(allInside());

    // Whatever the height, the buttons end above the bottom edge.
    const int width = m_window->width();
    const int smallest = m_window->height();
    // Goes through 60 heights a pixel at a time. The list grows by whole rows, so the space left
    // for the buttons changes from one height to the next, and an overlap might show at a few
    // heights only.
    for (int height = smallest; height < smallest + 60; ++height) {
        m_window->resize(width, height);
        QTRY_COMPARE(m_window->height(), height);
        QVERIFY2(allInside(), qPrintable(u"height %1"_s.arg(height)));
    }
}

void TestMainWindow::helpWithoutAWebBrowser()
{
    openWindow();
    // An opener that returns false acts as a desktop on which no browser could be started.
    Shell::setOpener([](QWidget *, const QUrl &) { return false; });
    auto *notices = m_window->findChild<QLabel *>(u"noticeLabel"_s);
    const QUrl startPage = QUrl::fromLocalFile(programFile(u"scrivolthelp.html"_s));

    // Leaves the start page first. Otherwise the view would show the start page already and its
    // return could not be seen.
    clickItem(3);
    QTRY_COMPARE(m_browser->url(), siteUrl(u"/"_s + builtInKeys().at(3)));

    // Online Help falls back on the help page that comes with the program.
    m_window->findChild<QAction *>(u"mnuHelpOnline"_s)->trigger();
    QTRY_COMPARE(m_browser->url(), startPage);
    QVERIFY(notices->isVisible());
    QVERIFY2(notices->text().contains(u"online help"_s), qPrintable(notices->text()));

    // The home page has no copy on disk to fall back on, so the notice gives its address for the
    // author to open by hand.
    m_window->findChild<QAction *>(u"mnuHelpWeb"_s)->trigger();
    QVERIFY2(notices->text().contains(QUrl(BuiltInSettings::HomePageAddress).toDisplayString() +
                                      u" could not be opened"_s),
             qPrintable(notices->text()));

    // Start Page brings the start page back from anywhere.
    clickItem(4);
    QTRY_COMPARE(m_browser->url(), siteUrl(u"/"_s + builtInKeys().at(4)));
    m_window->findChild<QAction *>(u"mnuHelpStart"_s)->trigger();
    QTRY_COMPARE(m_browser->url(), startPage);
    // Showing the start page does not change the place in the list: Next would go on from row 4.
    QCOMPARE(m_window->currentSiteIndex(), 4);
}

void TestMainWindow::newWindowsOpenInTheView_data()
{
    QTest::addColumn<QString>("opener");
    QTest::newRow("link with a target") << u"document.getElementById('link').click()"_s;
    QTest::newRow("window.open") << u"window.open('/added', 'other')"_s;
}

// A page that asks for a new window gets it in the same view. The window stays open, the list
// stays as it is and the chosen row stays marked, although the address is now another one.
void TestMainWindow::newWindowsOpenInTheView()
{
    QFETCH(QString, opener);
    openWindow();
    QSignalSpy loaded(m_browser, &QWebEngineView::loadFinished);
    clickItem(2);
    QTRY_COMPARE(loaded.count(), 1);
    QCOMPARE(m_browser->url(), siteUrl(u"/"_s + builtInKeys().at(2)));
    const QStringList items = itemsOf(m_list);

    // The page also asks to close its window, which must change nothing. The
    // new window is asked for from a click, as a user's click would.
    bool ran = false;
    // The script adds the link, hangs the opener on any click in the document, asks to close the
    // window and ends in 1. The callback shows that it has run, so the click after it cannot come
    // too early.
    m_browser->page()->runJavaScript(
        u"document.body.innerHTML += '<a id=link href=/added target=_blank>added</a>';"
        u"document.onclick = () => { %1; }; window.close(); 1"_s.arg(opener),
        [&ran](const QVariant &) { ran = true; });
    QTRY_VERIFY(ran);
    // The view's focus proxy is the widget that takes the input for the page. The spot near the
    // corner need not hit the link, because the handler is on the whole document.
    QTest::mouseClick(m_browser->focusProxy(), Qt::LeftButton, {}, QPoint(5, 5));

    QTRY_COMPARE(m_browser->url(), siteUrl(u"/added"_s));
    QVERIFY(m_window->isVisible());
    QCOMPARE(itemsOf(m_list), items);
    QCOMPARE(m_window->currentSiteIndex(), 2);
    // value(0) gives a null item when nothing is selected and row() then gives -1, so a lost
    // selection fails the comparison without a crash.
    QCOMPARE(m_list->row(m_list->selectedItems().value(0)), 2);
}

// The leading colons call the free function from the script helpers, not this method again. The
// script runs in the page's own world and so can read variables that the page has set, such as the
// state of the /framework page.
QVariant TestMainWindow::evaluate(const QString &script)
{
    return ::evaluate(m_browser->page(), script, QWebEngineScript::MainWorld);
}

// Loads the address straight into the view, without a click in the list, and waits until the load
// has ended. A fill comes after that in its own time, so callers go on to poll the fill line
// instead of reading it once.
void TestMainWindow::openAndWait(const QString &path)
{
    QSignalSpy loaded(m_browser, &QWebEngineView::loadFinished);
    m_browser->load(siteUrl(path));
    QTRY_VERIFY_WITH_TIMEOUT(loaded.count() > 0, 20000);
}

void TestMainWindow::fillsAreReportedAndUndone()
{
    // A form, and one whose script keeps every box's value in a state of
    // its own and writes all boxes back from it on each input, as script
    // frameworks do.
    m_server.setPage(u"/form"_s, "<html><body><form><input name=title value=Draft>"
                                 "<input name=email><textarea name=body></textarea>"
                                 "<input name=state></form></body></html>");
    m_server.setPage(u"/framework"_s,
                     "<html><body><form><input name=title><input name=email></form><script>"
                     "window.state = {title: 'Mine', email: ''};"
                     "const boxes = [...document.querySelectorAll('input')];"
                     "const render = () => boxes.forEach(b => { b.value = state[b.name]; });"
                     "boxes.forEach(b => b.addEventListener('input', () => {"
                     "  state[b.name] = b.value; render(); }));"
                     "render();</script></body></html>");
    m_server.setPage(
        u"/editor"_s,
        "<html><body><form><input name=title>"
        "<textarea name=body style=\"display: none\"></textarea>"
        "<div class=\"ql-container\"><div class=\"ql-editor\" contenteditable=\"false\">"
        "<p>Draft</p></div></div></form></body></html>");
    // An editor whose script puts its own text back whatever comes in.
    m_server.setPage(
        u"/keeps"_s,
        "<html><body><form><input name=title><input type=hidden name=body>"
        "<div id=area contenteditable><p>Draft</p></div></form><script>"
        "const kept = area.innerHTML;"
        "new MutationObserver(() => { if (area.innerHTML !== kept) area.innerHTML = kept; })"
        "  .observe(area, { childList: true, subtree: true, characterData: true });"
        "</script></body></html>");
    // The article holds a line end and a piece of markup on purpose: the editor page further down
    // shows what becomes of both.
    ArticleProfile profile;
    profile.title = u"Ten Tips"_s;
    profile.email = u"me@example.org"_s;
    profile.article = u"First line\r\nSecond line <b>"_s;
    QVERIFY(QDir().mkpath(programFile(u"Info"_s)));
    // The profile has to be on disk before chooseProfile() can pick it by its title.
    QVERIFY(writeProfileFile(profile));
    openWindow();
    auto *profileLine = m_window->findChild<QLabel *>(u"profileLabel"_s);
    auto *fillLine = m_window->findChild<QLabel *>(u"fillReportLabel"_s);
    QAction *undo = m_window->findChild<QAction *>(u"mnuConUndoFill"_s);

    // The start page has nothing to fill and is not reported.
    QCOMPARE(fillLine->text(), QString());
    chooseProfile(m_window.get(), u"Ten Tips"_s);
    QCOMPARE(profileLine->text(), u"Profile: Ten Tips"_s);

    // Three of the four boxes match something in the profile: title, email and body. The box named
    // state matches nothing and is not counted.
    openAndWait(u"/form"_s);
    QTRY_COMPARE(fillLine->text(), u"Filled 3 boxes from 'Ten Tips'"_s);
    QVERIFY(undo->isEnabled());
    // Content that appears later is filled and counted.
    evaluate(u"document.forms[0].insertAdjacentHTML('beforeend', '<input name=summary_email>')"_s);
    QTRY_COMPARE_WITH_TIMEOUT(fillLine->text(), u"Filled 4 boxes from 'Ten Tips'"_s, 10000);

    // What the user typed after the fill stays; the rest goes back. A page
    // that has just arrived may drop the first keys.
    const QString emailValue = u"document.querySelector('[name=email]').value"_s;
    // A try counts only when the box reads exactly the filled address with the exclamation mark
    // behind it. Each of the four tries waits up to five seconds, and the loop ends as soon as the
    // text is there.
    for (int attempt = 0; attempt < 4 && evaluate(emailValue).toString() != u"me@example.org!"_s;
         ++attempt) {
        m_window->activateWindow();
        m_browser->setFocus();
        // The script moves the focus and then reports whether the page took it. Keys sent before
        // both parts hold could land outside the box.
        QTRY_VERIFY(evaluate(u"document.querySelector('[name=email]').focus(), "
                             u"document.activeElement.name === 'email' && document.hasFocus()"_s)
                        .toBool());
        QTest::keyClicks(m_browser->focusProxy(), u"!"_s);
        if (QTest::qWaitFor([&] { return evaluate(emailValue).toString() == u"me@example.org!"_s; },
                            5000))
            break;
    }
    QCOMPARE(evaluate(emailValue).toString(), u"me@example.org!"_s);
    // Four boxes were filled and one has been changed since. Undo puts back the three that still
    // hold what the fill wrote: title goes to Draft, body and summary_email go back to empty. The
    // e-mail box keeps the typed mark.
    undo->trigger();
    QTRY_COMPARE(evaluate(u"document.querySelector('[name=title]').value"_s).toString(),
                 u"Draft"_s);
    QCOMPARE(evaluate(u"document.querySelector('[name=body]').value"_s).toString(), QString());
    QCOMPARE(evaluate(u"document.querySelector('[name=summary_email]').value"_s).toString(),
             QString());
    QCOMPARE(evaluate(u"document.querySelector('[name=email]').value"_s).toString(),
             u"me@example.org!"_s);
    QTRY_VERIFY(!undo->isEnabled());
    QTRY_COMPARE(fillLine->text(), u"Undo Fill put back what 3 boxes held before the fill"_s);

    // Fill This Page fills it again; what the user typed stays.
    m_window->findChild<QAction *>(u"mnuConFillPage"_s)->trigger();
    QTRY_COMPARE(evaluate(u"document.querySelector('[name=title]').value"_s).toString(),
                 u"Ten Tips"_s);
    QTRY_VERIFY(fillLine->text().startsWith(u"Filled "_s));
    QCOMPARE(evaluate(u"document.querySelector('[name=email]').value"_s).toString(),
             u"me@example.org!"_s);
    QTRY_VERIFY(undo->isEnabled());

    // The page's own state follows the undo, as it followed the fill.
    openAndWait(u"/framework"_s);
    // This page writes all boxes back from its state on each input event. A fill that set the
    // values without such an event would leave the state at Mine and be overwritten by the next
    // one.
    QTRY_COMPARE(fillLine->text(), u"Filled 2 boxes from 'Ten Tips'"_s);
    QCOMPARE(evaluate(u"state.title + '|' + state.email"_s).toString(),
             u"Ten Tips|me@example.org"_s);
    m_window->findChild<QAction *>(u"mnuConUndoFill"_s)->trigger();
    QTRY_COMPARE(evaluate(u"state.title + '|' + state.email"_s).toString(), u"Mine|"_s);
    QCOMPARE(evaluate(u"document.querySelector('[name=title]').value"_s).toString(), u"Mine"_s);

    // The source box of an editor that cannot be typed into gets the article
    // as escaped paragraphs, never as markup, and the line names the editor
    // the user must fill by hand.
    openAndWait(u"/editor"_s);
    // Two boxes are filled, title and the hidden body box. The editor itself is marked as not
    // editable, so the line asks the author to paste the article. Its class names tell that it is
    // Quill.
    QTRY_COMPARE(fillLine->text(),
                 u"Filled 2 boxes from 'Ten Tips'; the Quill editor was not filled: paste the "
                 u"article into it"_s);
    // The line end inside the article becomes a br element and the angle brackets become entities,
    // so the b is shown as text and makes nothing bold.
    QCOMPARE(evaluate(u"document.querySelector('[name=body]').value"_s).toString(),
             u"<p>First line<br>Second line &lt;b&gt;</p>"_s);

    // An editor that never shows the article is never reported filled; one
    // without a name of its own is "a rich-text editor".
    openAndWait(u"/keeps"_s);
    // Only the title counts. The hidden body box is not reported as filled, because the editor
    // belonging to it puts Draft back after each change. The long timeout leaves time for the
    // attempt to be given up.
    QTRY_COMPARE_WITH_TIMEOUT(fillLine->text(),
                              u"Filled 1 box from 'Ten Tips'; a rich-text editor was not filled: "
                              u"paste the article into it"_s,
                              20000);
    QCOMPARE(evaluate(u"document.getElementById('area').textContent"_s).toString(), u"Draft"_s);

    // A new page leaves nothing to undo.
    openAndWait(u"/framework"_s);
    // Undo has to be seen enabled first. Otherwise its being disabled on the next page would prove
    // nothing.
    QTRY_VERIFY(undo->isEnabled());
    openAndWait(u"/added"_s);
    QTRY_VERIFY(!undo->isEnabled());
    QCOMPARE(fillLine->text(), QString());
}

void TestMainWindow::keyringNoticeReadsInFull()
{
    // Sends Qt's standard locations to test folders, away from the real user's data. It must come
    // before the default path of the key file is asked for.
    QStandardPaths::setTestModeEnabled(true);
    // The first store does not answer and the second is a real key file. protect() can thus
    // succeed, and the notice is about where the key went, not about a failure.
    PasswordProtection::setKeyStores(std::make_unique<FakeKeyStore>(KeyStore::Outcome::Unavailable),
                                     std::make_unique<KeyFileStore>(KeyFileStore::defaultPath()));
    // The window must be open before protect() runs, since the notice is expected to appear in it.
    openWindow();
    QString error;
    QVERIFY2(PasswordProtection::protect(u"secret"_s, &error), qPrintable(error));
    // Takes the two stores out again and removes the key file, so that this test leaves neither
    // behind.
    PasswordProtection::setKeyStores(nullptr, nullptr);
    QFile::remove(KeyFileStore::defaultPath());

    // The window at its starting size shows the whole sentence; the
    // keyring's own words are in the tooltip.
    auto *notices = m_window->findChild<QLabel *>(u"noticeLabel"_s);
    QTRY_VERIFY(notices->isVisible());
    QVERIFY2(notices->text().startsWith(u"No keyring answered"_s), qPrintable(notices->text()));
    // Measures the text in the label's own font. A label cuts off what does not fit without any
    // sign of it, so only the width tells whether the sentence can be read to its end.
    QVERIFY2(notices->fontMetrics().horizontalAdvance(notices->text()) <= notices->width(),
             qPrintable(u"%1 pixels wide in %2"_s
                            .arg(notices->fontMetrics().horizontalAdvance(notices->text()))
                            .arg(notices->width())));
    QVERIFY(notices->toolTip().contains(u"The fake store does not answer."_s));
}

void TestMainWindow::missingFilesAreToldInTheWindow()
{
    // init() has just written both files. They go before the window is opened, which is when it
    // reads them.
    QFile::remove(programFile(u"art.txt"_s));
    QFile::remove(programFile(u"addedlinks.txt"_s));
    openWindow();

    QCOMPARE(itemsOf(m_list), builtInKeys());
    QVERIFY(!m_window->statusBar()->isHidden());
    const QString notices = m_window->findChild<QLabel *>(u"noticeLabel"_s)->text();
    // Both files are named in the same label, so the second notice may not push out the first.
    QVERIFY2(notices.contains(u"art.txt"_s) && notices.contains(u"addedlinks.txt"_s),
             qPrintable(notices));
    // The client area keeps its starting size below the menu bar.
    QCOMPARE(m_window->centralWidget()->size(),
             QSize(Twips::toPixels(12030), Twips::toPixels(8130)));

    // The keys are listed even without a catalogue, but they have no addresses, and choosing one
    // shows a blank page.
    clickItem(4);
    QTRY_COMPARE(m_browser->url(), QUrl(u"about:blank"_s));
}

// Sends the context menu event straight to the viewport, at the centre of the row. The menu is
// still open when this returns, and the caller closes it. The result is null if the list is not a
// SiteList.
QMenu *TestMainWindow::openContextMenu(int row)
{
    const QPoint at = m_list->visualItemRect(m_list->item(row)).center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, m_list->viewport()->mapToGlobal(at));
    QApplication::sendEvent(m_list->viewport(), &event);
    auto *list = qobject_cast<SiteList *>(m_list);
    return list ? list->contextMenu() : nullptr;
}

// The item must be visible and enabled: trigger() does nothing on a disabled action, and the test
// would then fail far from the cause. The menu is closed before the trigger, so that a dialog the
// action opens is not hidden behind an open popup. The action outlives the closing.
void TestMainWindow::triggerInContextMenu(int row, const QString &action)
{
    QMenu *menu = openContextMenu(row);
    QVERIFY(menu);
    QAction *item = menu->findChild<QAction *>(action);
    QVERIFY2(item && item->isVisible() && item->isEnabled(), qPrintable(action));
    menu->close();
    item->trigger();
}

void TestMainWindow::whenAsked(std::function<void(QWidget *dialog)> answer)
{
    // Fires in the dialog's own event loop, once the call after whenAsked() has opened it. The
    // answer must close the dialog, or that call never returns. A question raised from inside
    // another dialog is found as well, since the active modal widget is the innermost one. Locals
    // captured by reference must live until the dialog has closed.
    QTimer::singleShot(0, this, [answer] {
        QWidget *dialog = QApplication::activeModalWidget();
        QVERIFY(dialog);
        answer(dialog);
    });
}

QList<Submission> TestMainWindow::submissions()
{
    SubmissionFile contents;
    QString error;
    // A failed read is only warned of. Callers poll this while the window may still be writing, so
    // one bad read must not end the test.
    if (!SubmissionLog::read(programFile(u"submissions.csv"_s), &contents, &error))
        qWarning("%s", qPrintable(error));
    return contents.records;
}

// All of these profiles share one e-mail address and have no other fields. A page with a title box
// and an e-mail box thus gets two boxes filled, and a page with a title alone gets one.
void TestMainWindow::writeProfile(const QString &title)
{
    ArticleProfile profile;
    profile.title = title;
    profile.email = u"me@example.org"_s;
    QVERIFY(QDir().mkpath(programFile(u"Info"_s)));
    QVERIFY(writeProfileFile(profile));
}

void TestMainWindow::submissionsAreRecordedAndMarked()
{
    // The password box stays empty because the profile holds no password, so the fill line speaks
    // of one box only.
    m_server.setPage(u"/submit"_s, "<html><body><form method=post action=/thanks>"
                                   "<input name=title><input name=secret type=password>"
                                   "<button id=send>Send</button></form></body></html>");
    m_server.setPage(u"/thanks"_s, "<html><body>thanks</body></html>");
    const QByteArray port = QByteArray::number(m_server.port());
    // The page with the form becomes row 11, after the ten keys and /added. That makes 12 sites to
    // count.
    writeBytes(programFile(u"addedlinks.txt"_s),
               "127.0.0.1:" + port + "/added\r\nhttp://127.0.0.1:" + port + "/submit\r\n");
    writeProfile(u"Ten Tips"_s);
    writeProfile(u"Other Article"_s);
    openWindow();
    auto *submitted = m_window->findChild<QLabel *>(u"submissionsLabel"_s);
    // No profile, no marks to count.
    QVERIFY(submitted->isHidden());
    chooseProfile(m_window.get(), u"Ten Tips"_s);
    QCOMPARE(submitted->text(), u"Submitted to 0 of 12 sites"_s);

    // The author opens the site, the page is filled, and the author presses
    // the page's own button.
    clickItem(11);
    auto *fillLine = m_window->findChild<QLabel *>(u"fillReportLabel"_s);
    QTRY_COMPARE(fillLine->text(), u"Filled 1 box from 'Ten Tips'"_s);
    // The button's place is asked of the page and used as a place in the view, which fits a page
    // that is not scrolled or zoomed. If the script does not give four numbers the rectangle is
    // invalid, and the check below stops the test before it clicks somewhere else.
    const QRect button = [this] {
        const QVariantList box =
            evaluate(u"(r => [r.x, r.y, r.width, r.height])"
                     u"(document.getElementById('send').getBoundingClientRect())"_s)
                .toList();
        return box.size() == 4
                   ? QRect(box[0].toInt(), box[1].toInt(), box[2].toInt(), box[3].toInt())
                   : QRect();
    }();
    QVERIFY(button.isValid());
    QTest::mouseClick(m_browser->focusProxy(), Qt::LeftButton, {}, button.center());
    QTRY_COMPARE_WITH_TIMEOUT(m_browser->url(), siteUrl(u"/thanks"_s), 20000);

    // The record is written in its own time after the form has gone, so the file is polled.
    QTRY_COMPARE(submissions().size(), 1);
    const Submission record = submissions().first();
    QCOMPARE(record.profile, u"Ten Tips"_s);
    QCOMPARE(record.siteText, siteUrl(u"/submit"_s).toString());
    QCOMPARE(record.siteAddress, siteUrl(u"/submit"_s).toString());
    QCOMPARE(record.pageAddress, siteUrl(u"/submit"_s).toString());
    // The form went elsewhere than the page's own address: its path may hold
    // what was typed, so the record keeps where it went alone.
    QCOMPARE(record.formTarget, siteUrl(u"/thanks"_s).adjusted(QUrl::RemovePath).toString());
    QCOMPARE(record.action, Submission::Action::Submitted);
    // Two minutes of leeway, enough for a slow machine and still tight enough to catch a time in
    // another zone.
    QVERIFY(qAbs(record.when.secsTo(QDateTime::currentDateTime())) < 120);
    // The file must not hold the profile's e-mail address, only its title, the addresses and the
    // time.
    QVERIFY(!readBytes(programFile(u"submissions.csv"_s)).contains("me@example.org"));
    QTRY_VERIFY(m_list->item(11)->data(SiteList::SubmittedRole).isValid());
    QCOMPARE(m_list->item(11)->toolTip(), siteUrl(u"/submit"_s).toString() + u"\nSubmitted on "_s +
                                              record.when.toString(u"yyyy-MM-dd HH:mm"_s));
    // Row 10 stands on the same server as row 11 and shares the start of its address. It must not
    // get the mark.
    QVERIFY(!m_list->item(10)->data(SiteList::SubmittedRole).isValid());
    QCOMPARE(submitted->text(), u"Submitted to 1 of 12 sites"_s);

    // Another profile has its own marks, at once.
    chooseProfile(m_window.get(), u"Other Article"_s);
    QVERIFY(!m_list->item(11)->data(SiteList::SubmittedRole).isValid());
    QCOMPARE(submitted->text(), u"Submitted to 0 of 12 sites"_s);

    // After a restart the mark is still there.
    m_window.reset();
    openWindow();
    chooseProfile(m_window.get(), u"Ten Tips"_s);
    // The record is read off the window's thread; the marks follow.
    QTRY_VERIFY(m_list->item(11)->data(SiteList::SubmittedRole).isValid());
    // Looked up afresh, since the label found earlier went with the first window.
    auto *submittedAgain = m_window->findChild<QLabel *>(u"submissionsLabel"_s);
    QCOMPARE(submittedAgain->text(), u"Submitted to 1 of 12 sites"_s);

    // Next Not Submitted passes over the marked site; Next does not.
    triggerInContextMenu(2, u"mnuListMarkSubmitted"_s);
    QCOMPARE(submittedAgain->text(), u"Submitted to 2 of 12 sites"_s);
    // From row 1 the next row is 2, just marked by hand, so the command must land on row 3.
    clickItem(1);
    QTRY_COMPARE(m_browser->url(), siteUrl(u"/selfgrowth"_s));
    QAction *nextNotSubmitted = m_window->findChild<QAction *>(u"mnuConNextNotSubmitted"_s);
    QCOMPARE(nextNotSubmitted->shortcut(), QKeySequence(u"Ctrl+Alt+N"_s));
    nextNotSubmitted->trigger();
    QTRY_COMPARE(m_browser->url(), siteUrl(u"/ideamarketers"_s));
    QCOMPARE(m_window->currentSiteIndex(), 3);
    QCOMPARE(m_list->selectedItems().first(), m_list->item(3));
    // Below row 10 there is only row 11, and that one is marked.
    clickItem(10);
    QTRY_COMPARE(m_browser->url(), siteUrl(u"/added"_s));
    nextNotSubmitted->trigger();
    // Nothing left below: the window says so and stays where it is.
    QCOMPARE(m_window->currentSiteIndex(), 10);
    QVERIFY(
        m_window->findChild<QLabel *>(u"noticeLabel"_s)->text().contains(u"Every site below"_s));
    clickItem(1);
    QTRY_COMPARE(m_browser->url(), siteUrl(u"/selfgrowth"_s));
    // Plain Next goes from row 1 to row 2 although that site is marked.
    QTest::mouseClick(m_next, Qt::LeftButton);
    QTRY_COMPARE(m_browser->url(), siteUrl(u"/isnare"_s));
}

void TestMainWindow::framesAndUnfilledPages()
{
    // The frame's form sends itself when the page asks it to: a frame of
    // another origin cannot be reached otherwise.
    const QByteArray frameForm =
        "<html><body><form action=/sent><input name=title>"
        "<input type=submit></form><script>"
        "addEventListener('message', () => document.forms[0].requestSubmit());"
        "</script></body></html>";
    m_server.setPage(u"/frameform"_s, frameForm);
    m_server.setPage(u"/sent"_s, "<html><body>sent</body></html>");
    m_server.setPage(u"/framed"_s,
                     "<html><body><iframe id=own src=/frameform></iframe><iframe id=other src='" +
                         m_server.urlOnHost(u"localhost"_s, u"/frameform"_s).toEncoded() +
                         "'></iframe></body></html>");
    // No profile field fits a box of this name, so the page is left unfilled.
    m_server.setPage(u"/nothing"_s, "<html><body><form method=post action=/sent>"
                                    "<input name=zzz></form></body></html>");
    writeProfile(u"Ten Tips"_s);
    openWindow();
    chooseProfile(m_window.get(), u"Ten Tips"_s);
    auto *fillLine = m_window->findChild<QLabel *>(u"fillReportLabel"_s);

    // A page the fill did not touch: its form is sent, nothing is recorded.
    openAndWait(u"/nothing"_s);
    evaluate(u"document.forms[0].requestSubmit()"_s);
    QTRY_COMPARE(m_browser->url(), siteUrl(u"/sent"_s));
    // Half a second for a record that must not come. Without it an empty list would only mean that
    // nothing had been written yet.
    QTest::qWait(500);
    QCOMPARE(submissions().size(), 0);

    // A frame of another origin on a filled page counts for nothing; a frame
    // of the page's own origin does, by GET too.
    openAndWait(u"/framed"_s);
    // Each frame holds a title box, yet one box is reported: only one of the two frames counts
    // towards the fill.
    QTRY_COMPARE(fillLine->text(), u"Filled 1 box from 'Ten Tips'"_s);
    const int sentBefore = m_server.requestCount(u"/sent"_s);
    // Index 1 is the frame from the other host. The request count shows that its form was really
    // sent, so the empty record list is not for want of a submission.
    evaluate(u"frames[1].postMessage('send', '*')"_s);
    QTRY_COMPARE(m_server.requestCount(u"/sent"_s), sentBefore + 1);
    QTest::qWait(500);
    QCOMPARE(submissions().size(), 0);
    // Index 0 is the page's own frame. Its form names no method, which makes it a GET. The record
    // gives the address of the page around the frame, not the frame's own.
    evaluate(u"frames[0].postMessage('send', '*')"_s);
    QTRY_COMPARE(m_server.requestCount(u"/sent"_s), sentBefore + 2);
    QTRY_COMPARE(submissions().size(), 1);
    const Submission record = submissions().first();
    QCOMPARE(record.pageAddress, siteUrl(u"/framed"_s).toString());
    QCOMPARE(record.formTarget, siteUrl(u"/sent"_s).adjusted(QUrl::RemovePath).toString());
}

void TestMainWindow::siteListContextMenu()
{
    writeProfile(u"Ten Tips"_s);
    // A file the author edited, with two lines Scrivolt cannot read.
    const QByteArray edited = SubmissionLog::headerLine() +
                              "yesterday,Ten Tips,isnare,,,,Submitted\r\n"
                              "2026-03-10 09:00:00,Ten Tips,isnare,,,,Posted by owl\r\n";
    // The first line has a word where its time should be, and the second ends in an action that is
    // not one of the known ones. Both must be counted as unreadable and both must stay in the
    // file.
    writeBytes(programFile(u"submissions.csv"_s), edited);
    QUrl opened;
    Shell::setOpener([&opened](QWidget *, const QUrl &address) {
        opened = address;
        return true;
    });
    openWindow();
    chooseProfile(m_window.get(), u"Ten Tips"_s);
    const QUrl before = m_browser->url();
    // Polled, because the record is read off the window's thread.
    QTRY_VERIFY(m_window->findChild<QLabel *>(u"noticeLabel"_s)
                    ->text()
                    .contains(u"2 lines of submissions.csv could not be read"_s));

    // A catalogue item: no editing or removing.
    QMenu *menu = openContextMenu(4);
    QVERIFY(menu);
    // Editing and removing are absent from a catalogue item's menu, while Clear Mark is there but
    // disabled: row 4 could be marked later, but it can never be edited.
    QVERIFY(!menu->findChild<QAction *>(u"mnuListEditLink"_s));
    QVERIFY(!menu->findChild<QAction *>(u"mnuListRemoveLink"_s));
    QVERIFY(!menu->findChild<QAction *>(u"mnuListClearMark"_s)->isEnabled());
    menu->close();
    // The right click opened no site.
    QTest::qWait(200);
    QCOMPARE(m_browser->url(), before);

    // The text copied is the full address, although the list shows only the key hubpages.
    triggerInContextMenu(4, u"mnuListCopyAddress"_s);
    QCOMPARE(QGuiApplication::clipboard()->text(), siteUrl(u"/hubpages"_s).toString());
    triggerInContextMenu(4, u"mnuListOpenOutside"_s);
    QCOMPARE(opened, siteUrl(u"/hubpages"_s));
    QCOMPARE(m_browser->url(), before);

    // Marked by hand, then cleared: two records, nothing deleted.
    triggerInContextMenu(4, u"mnuListMarkSubmitted"_s);
    QVERIFY(m_list->item(4)->data(SiteList::SubmittedRole).isValid());
    triggerInContextMenu(4, u"mnuListClearMark"_s);
    QVERIFY(!m_list->item(4)->data(SiteList::SubmittedRole).isValid());
    // Clearing a mark adds a record that cancels it. The site text in that record is the key as
    // listed, and the address stands in a field of its own.
    const QList<Submission> records = submissions();
    QCOMPARE(records.size(), 2);
    QCOMPARE(records[0].action, Submission::Action::Marked);
    QCOMPARE(records[1].action, Submission::Action::Cleared);
    QCOMPARE(records[1].siteText, u"hubpages"_s);
    QCOMPARE(records[1].siteAddress, siteUrl(u"/hubpages"_s).toString());
    // The new records come after the author's bytes, which are unchanged, the two unreadable lines
    // included.
    QVERIFY(readBytes(programFile(u"submissions.csv"_s)).startsWith(edited));
}

// Three kinds of link that are addresses in form but not web pages. Each is the only added link
// and so stands in row 10.
void TestMainWindow::openOutsideRefusesWhatTheListRefuses_data()
{
    QTest::addColumn<QByteArray>("link");
    QTest::newRow("javascript") << QByteArray("javascript:alert(document.cookie)");
    QTest::newRow("file") << QByteArray("file:///etc/passwd");
    QTest::newRow("data") << QByteArray("data:text/html,<form><input name=title></form>");
}

// The desktop's opener would run a script, show a local file or make a page
// of its own from such a link, just as the embedded browser would.
void TestMainWindow::openOutsideRefusesWhatTheListRefuses()
{
    QFETCH(QByteArray, link);
    writeBytes(programFile(u"addedlinks.txt"_s), link + "\r\n");
    QList<QUrl> opened;
    Shell::setOpener([&opened](QWidget *, const QUrl &address) {
        opened.append(address);
        return true;
    });
    openWindow();
    auto *notices = m_window->findChild<QLabel *>(u"noticeLabel"_s);
    // The expected words are asked of the same function that judges the link, so the test does not
    // depend on how they are phrased.
    const std::optional<QString> refusal = siteAddressRefusal(QString::fromLatin1(link));
    QVERIFY(refusal);

    triggerInContextMenu(10, u"mnuListOpenOutside"_s);
    QCOMPARE(opened, QList<QUrl>());
    QCOMPARE(notices->text(), *refusal);
    // The same words as choosing the item in the list.
    m_window->findChild<QToolButton *>(u"dismissNotices"_s)->click();
    // The notice was dismissed just before, so the text checked next can only come from this
    // click.
    clickItem(10);
    QCOMPARE(notices->text(), *refusal);
    QCOMPARE(opened, QList<QUrl>());
}

void TestMainWindow::addedLinksAreEditedAndRemoved()
{
    // Line ends of three kinds, a link twice, a last line without a line end.
    const QByteArray port = QByteArray::number(m_server.port());
    const QByteArray dead = "http://127.0.0.1:" + port + "/dead";
    // Four links in rows 10 to 13, ended by LF, CR, CR LF and nothing. The two equal ones are rows
    // 11 and 12, so a removal that searched by text could take the wrong one.
    const QByteArray links = "127.0.0.1:" + port + "/added\n" + dead + "\r" + dead + "\r\n" +
                             "http://127.0.0.1:" + port + "/more";
    writeBytes(programFile(u"addedlinks.txt"_s), links);
    openWindow();
    QCOMPARE(m_list->count(), 14);
    // Row 12 is an added link, so its menu must offer the removal. The menu is closed again before
    // the real removal is started.
    QCOMPARE(openContextMenu(12)->findChild<QAction *>(u"mnuListRemoveLink"_s)->isVisible(), true);
    m_list->findChild<QMenu *>(u"siteListMenu"_s)->close();

    // The second of the two equal links goes; every other byte stays.
    whenAsked([](QWidget *dialog) {
        auto *box = qobject_cast<QMessageBox *>(dialog);
        QVERIFY(box);
        box->button(QMessageBox::Yes)->click();
    });
    triggerInContextMenu(12, u"mnuListRemoveLink"_s);
    // The second equal link has gone with its own CR LF. The first still ends in CR, which shows
    // that the right one of the two was taken.
    QCOMPARE(readBytes(programFile(u"addedlinks.txt"_s)),
             "127.0.0.1:" + port + "/added\n" + dead + "\r" + "http://127.0.0.1:" + port + "/more");
    QCOMPARE(m_list->count(), 13);
    // The rows close up: what was row 13 is now row 12.
    QCOMPARE(m_list->item(12)->text(), u"http://127.0.0.1:%1/more"_s.arg(m_server.port()));

    whenAsked([](QWidget *dialog) {
        auto *input = qobject_cast<QInputDialog *>(dialog);
        QVERIFY(input);
        input->setTextValue(u"http://127.0.0.1:1/moved"_s);
        input->accept();
    });
    triggerInContextMenu(11, u"mnuListEditLink"_s);
    // Only the text of row 11 is replaced. The CR after it stays, and the last line still has no
    // line end.
    QCOMPARE(readBytes(programFile(u"addedlinks.txt"_s)), "127.0.0.1:" + port +
                                                              "/added\nhttp://127.0.0.1:1/moved\r" +
                                                              "http://127.0.0.1:" + port + "/more");
    QCOMPARE(m_list->item(11)->text(), u"http://127.0.0.1:1/moved"_s);
}

void TestMainWindow::editLinkShowsTheWholeAddress()
{
    // A long address, so that a box of ordinary width would cut off its end.
    const QString link =
        u"http://127.0.0.1:%1/members/submit-your-article/new-article-form/step-one.php"_s.arg(
            m_server.port());
    writeBytes(programFile(u"addedlinks.txt"_s), link.toLatin1() + "\r\n");
    openWindow();
    // Set inside the answer, so the test fails if the dialog never opened and its checks never
    // ran.
    bool asked = false;
    whenAsked([&](QWidget *dialog) {
        auto *box = dialog->findChild<QLineEdit *>();
        QVERIFY(box);
        QCOMPARE(box->text(), link);
        // The box must be wider than the text itself. The next check sets the upper limit: the
        // dialog may not be made wider than the screen can show.
        QVERIFY2(box->fontMetrics().horizontalAdvance(link) < box->contentsRect().width(),
                 qPrintable(u"%1 px of text in a box of %2 px"_s
                                .arg(box->fontMetrics().horizontalAdvance(link))
                                .arg(box->contentsRect().width())));
        QVERIFY(dialog->screen()->availableGeometry().width() >= dialog->width());
        asked = true;
        qobject_cast<QDialog *>(dialog)->reject();
    });
    triggerInContextMenu(10, u"mnuListEditLink"_s);
    QVERIFY(asked);
    // The dialog was cancelled, so the file must be the same to the byte.
    QCOMPARE(readBytes(programFile(u"addedlinks.txt"_s)), link.toLatin1() + "\r\n");
}

// The mark was read when the menu opened; the file has become a folder by
// the time Clear Mark is chosen.
void TestMainWindow::clearMarkThatCannotBeRecordedIsTold()
{
    writeProfile(u"Ten Tips"_s);
    // The record names the site by its text alone, with the address fields empty. That is enough
    // to mark isnare, which is row 2.
    writeBytes(programFile(u"submissions.csv"_s),
               SubmissionLog::headerLine() + "2026-03-10 09:00:00,Ten Tips,isnare,,,,Marked\r\n");
    openWindow();
    chooseProfile(m_window.get(), u"Ten Tips"_s);
    QTRY_VERIFY(m_list->item(2)->data(SiteList::SubmittedRole).isValid());

    QMenu *menu = openContextMenu(2);
    QVERIFY(menu);
    // The action is fetched while the menu shows the mark as clearable and is triggered only after
    // the file has been replaced.
    QAction *clear = menu->findChild<QAction *>(u"mnuListClearMark"_s);
    QVERIFY(clear && clear->isEnabled());
    menu->close();
    QVERIFY(QFile::remove(programFile(u"submissions.csv"_s)));
    // A folder under the file's name makes the write fail whatever the user's rights are, which
    // taking away permissions would not do for an administrator.
    QVERIFY(QDir().mkdir(programFile(u"submissions.csv"_s)));
    QString title;
    QString text;
    whenAsked([&](QWidget *dialog) {
        auto *box = qobject_cast<QMessageBox *>(dialog);
        QVERIFY(box);
        title = box->windowTitle();
        text = box->text();
        box->accept();
    });
    clear->trigger();
    QCOMPARE(title, u"Clear Mark"_s);
    QVERIFY2(text.contains(u"submissions.csv"_s), qPrintable(text));
    // The folder is still there: a failed write must not clear away what stands in its place.
    QVERIFY(QFileInfo(programFile(u"submissions.csv"_s)).isDir());
}

// What a save cut short may have left is named, and nothing is removed: a
// name like a save's new file may as well be the author's own.
void TestMainWindow::unfinishedSavesAreNamedAtStart()
{
    writeProfile(u"Dogs"_s);
    const QByteArray dogs = readBytes(programFile(u"Info/Dogs.txt"_s));
    ArticleProfile newer;
    newer.title = u"Dogs"_s;
    newer.summary = u"newer"_s;
    const QByteArray links = readBytes(programFile(u"addedlinks.txt"_s));
    // All three names end in six letters, so the name cannot be what decides. Backup and OLDold
    // hold the same bytes as the file beside them and go unnamed. QwErTy holds one link more and
    // must be named.
    const QMap<QString, QByteArray> files{
        {u"Info/Dogs.txt.Backup"_s, dogs},
        {u"addedlinks.txt.OLDold"_s, links},
        {u"addedlinks.txt.QwErTy"_s, links + "http://127.0.0.1:1/new\r\n"},
    };
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        writeBytes(programFile(it.key()), it.value());
    // Saves the newer profile in the ordinary way to get its bytes, then puts the older ones back.
    // What is left looks like a save that wrote its new file and never came to the rename.
    QVERIFY(writeProfileFile(newer));
    const QByteArray newerSave = readBytes(programFile(u"Info/Dogs.txt"_s));
    writeBytes(programFile(u"Info/Dogs.txt"_s), dogs);
    QFile older(programFile(u"Info/Dogs.txt"_s));
    // setFileTime() works only on an open file. Setting the profile's time back by a minute makes
    // the leftover written next clearly the newer of the two, however coarse the file system's
    // clock is.
    QVERIFY(older.open(QIODevice::ReadWrite));
    QVERIFY(older.setFileTime(QDateTime::currentDateTime().addSecs(-60),
                              QFileDevice::FileModificationTime));
    older.close();
    writeBytes(programFile(u"Info/Dogs.txt.NKrxlu"_s), newerSave);

    openWindow();
    const QString notice = m_window->findChild<QLabel *>(u"noticeLabel"_s)->text();
    QVERIFY2(notice.contains(u"Info/Dogs.txt.NKrxlu"_s) &&
                 notice.contains(u"addedlinks.txt.QwErTy"_s) && !notice.contains(u"Backup"_s) &&
                 !notice.contains(u"OLDold"_s),
             qPrintable(notice));
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        QCOMPARE(readBytes(programFile(it.key())), it.value());
    QCOMPARE(readBytes(programFile(u"Info/Dogs.txt.NKrxlu"_s)), newerSave);
    // The window names the newer save but does not bring it in: the profile still holds the older
    // bytes.
    QCOMPARE(readBytes(programFile(u"Info/Dogs.txt"_s)), dogs);
}

// Repeats the typing until the page shows the result, up to four times. The selector and the text
// are put between single quotes in a script, so neither may contain one.
void TestMainWindow::typeInto(const QString &selector, const QString &text)
{
    const QString box = u"document.querySelector('%1')"_s.arg(selector);
    const bool list = evaluate(box + u".tagName === 'SELECT'"_s).toBool();
    // What counts as done. For a list the text of the chosen option must start with what was
    // typed, so H is done once Health is chosen; for a box the whole value must match.
    const QString done =
        list ? u"%1.selectedIndex >= 0 && %1.options[%1.selectedIndex].text.startsWith('%2')"_s.arg(
                   box, text)
             : u"%1.value === '%2'"_s.arg(box, text);
    // A page that has just arrived may drop the first keys.
    for (int attempt = 0; attempt < 4 && !evaluate(done).toBool(); ++attempt) {
        m_window->activateWindow();
        m_browser->setFocus();
        // Focuses the box and selects what it holds, so that typing replaces the text. A list has
        // no select(), hence the test for it before the call.
        QTRY_VERIFY(evaluate(u"%1.focus(), %1.select && %1.select(), "
                             u"document.activeElement === %1 && document.hasFocus()"_s.arg(box))
                        .toBool());
        // Typing an empty text would send no key at all, so the box is emptied by Backspace on the
        // selected text.
        if (text.isEmpty() && !list)
            QTest::keyClick(m_browser->focusProxy(), Qt::Key_Backspace);
        else
            QTest::keyClicks(m_browser->focusProxy(), text);
        if (QTest::qWaitFor([&] { return evaluate(done).toBool(); }, 3000))
            break;
    }
    // Asked once more after the loop, so the fourth try counts too, and a box that never took the
    // text is named in the failure.
    QVERIFY2(evaluate(done).toBool(), qPrintable(selector));
}

void TestMainWindow::siteMemoryLearnsWhatTheAuthorCorrects_data()
{
    // The input elements of the form only; the test adds the form around them and sends it to
    // /thanks.
    QTest::addColumn<QByteArray>("form");
    // "selector|text", typed on the first visit with the first profile.
    QTest::addColumn<QStringList>("typed");
    // "selector|value" on the next visit, after a restart, with another
    // profile of the same author, and with a profile of another author.
    QTest::addColumn<QStringList>("sameAuthor");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QStringList>("otherAuthor");
    // What the memory file never holds.
    QTest::addColumn<QByteArray>("neverKept");
    // The form as the site serves it on later visits, where it has changed.
    QTest::addColumn<QByteArray>("later");

    QTest::newRow("a box the fill missed takes the e-mail typed into it")
        << QByteArray("<input name=title><input name=zq_contact_x>")
        << QStringList{u"[name=zq_contact_x]|me@example.org"_s}
        << QStringList{u"[name=zq_contact_x]|Me@Example.org"_s, u"[name=title]|Nine Ways"_s}
        << u"Filled 2 boxes from 'Nine Ways' (1 as on your last visit)"_s
        << QStringList{u"[name=zq_contact_x]|other@example.org"_s} << QByteArray("me@example.org")
        << QByteArray();
    // The name and password typed differ from the profile's own, so they are kept as values for
    // this author. On the next visit 3 boxes are filled, 2 of them from memory. The other author
    // gets the name and password of the other profile. The password must not be readable in the
    // file.
    QTest::newRow("a site user name and password typed once")
        << QByteArray("<input name=title><input name=username><input name=password "
                      "type=password>")
        << QStringList{u"[name=username]|jdoe77"_s, u"[name=password]|s1te-pass"_s}
        << QStringList{u"[name=username]|jdoe77"_s, u"[name=password]|s1te-pass"_s}
        << u"Filled 3 boxes from 'Nine Ways' (2 as on your last visit)"_s
        << QStringList{u"[name=username]|otherone"_s, u"[name=password]|0ther-pass"_s}
        << QByteArray("s1te-pass") << QByteArray();
    // Typing H chooses Health, whose value is 17. The option before it has the value 7, so a loose
    // match on the value would show up here. For the other author the list stays at its first,
    // empty option.
    QTest::newRow("a category chosen once")
        << QByteArray("<input name=title><select name=category><option value=''>Choose one"
                      "</option><option value=7>Business</option><option value=17>Health"
                      "</option></select>")
        << QStringList{u"[name=category]|H"_s} << QStringList{u"[name=category]|17"_s}
        << u"Filled 2 boxes from 'Nine Ways' (1 as on your last visit)"_s
        << QStringList{u"[name=category]|"_s} << QByteArray("Ten Tips") << QByteArray();
    // The profile has a website, but the author cleared the box, and that holds for each profile
    // on the later visits. Only the title is counted as filled.
    QTest::newRow("a box the author emptied stays empty")
        << QByteArray("<input name=title><input name=website>") << QStringList{u"[name=website]|"_s}
        << QStringList{u"[name=website]|"_s, u"[name=title]|Nine Ways"_s}
        << u"Filled 1 box from 'Nine Ways'"_s << QStringList{u"[name=website]|"_s}
        << QByteArray("me.example") << QByteArray();
    // The text typed into the title box is the first profile's summary. The box learns to take the
    // summary, so the next profile puts "Nine short ways." there. Both boxes are filled, one of
    // them as learned.
    QTest::newRow("an article field fixed by hand learns its field")
        << QByteArray("<input name=title><textarea name=body></textarea>")
        << QStringList{u"[name=title]|Short and sweet."_s}
        << QStringList{u"[name=title]|Nine short ways."_s}
        << u"Filled 2 boxes from 'Nine Ways' (1 as on your last visit)"_s
        << QStringList{u"[name=title]|Elsewhere, briefly."_s} << QByteArray("Short and sweet")
        << QByteArray();
    // Neither text typed equals a field of the profile, and both stand in boxes that hold the
    // article's own parts. Nothing is kept, and the next visit fills the title from the profile as
    // usual.
    QTest::newRow("an article field's own text is never kept")
        << QByteArray("<input name=title><textarea name=body></textarea>")
        << QStringList{u"[name=title]|My Own Headline"_s, u"[name=body]|My own words"_s}
        << QStringList{u"[name=title]|Nine Ways"_s} << u"Filled 2 boxes from 'Nine Ways'"_s
        << QStringList{u"[name=title]|Elsewhere"_s} << QByteArray("My Own") << QByteArray();
    // The later form puts a new box in front, so the pen name moves from first place to second.
    // The learned name must move with the label, and the new first box must stay empty.
    QTest::newRow("a box without name or id is known by its label, not its place")
        << QByteArray("<input name=title><label>Pen name <input></label>")
        << QStringList{u"label:nth-of-type(1) input|jdoe77"_s}
        << QStringList{u"label:nth-of-type(2) input|jdoe77"_s, u"label:nth-of-type(1) input|"_s}
        << u"Filled 2 boxes from 'Nine Ways' (1 as on your last visit)"_s
        << QStringList{u"label:nth-of-type(2) input|"_s} << QByteArray("Ten Tips")
        << QByteArray("<input name=title><label>Nickname <input></label>"
                      "<label>Pen name <input></label>");
}

void TestMainWindow::siteMemoryLearnsWhatTheAuthorCorrects()
{
    QFETCH(QByteArray, form);
    QFETCH(QStringList, typed);
    QFETCH(QStringList, sameAuthor);
    QFETCH(QString, status);
    QFETCH(QStringList, otherAuthor);
    QFETCH(QByteArray, neverKept);
    QFETCH(QByteArray, later);

    // A store that always finds the same 32-byte key, so that a password sealed in the first
    // window can be opened by the second one, and no real keyring is touched.
    PasswordProtection::setKeyStores(
        std::make_unique<FakeKeyStore>(KeyStore::Outcome::Found, QByteArray(32, 'k')),
        std::make_unique<FakeKeyStore>());
    // A guard, because the check macros return from the middle of the test when they fail. The
    // fake stores must not remain for the next test.
    const auto restoreKeys =
        qScopeGuard([] { PasswordProtection::setKeyStores(nullptr, nullptr); });
    m_server.setPage(u"/join"_s, "<html><body><form method=post action=/thanks>" + form +
                                     "</form></body></html>");
    m_server.setPage(u"/thanks"_s, "<html><body>thanks</body></html>");
    QVERIFY(QDir().mkpath(programFile(u"Info"_s)));
    const auto profile = [](const QString &title, const QString &summary, const QString &email,
                            const QString &user, const QString &password) {
        ArticleProfile made;
        made.title = title;
        made.summary = summary;
        made.article = u"The body."_s;
        made.email = email;
        made.username = user;
        made.password = password;
        made.websiteUrl = u"https://me.example/"_s;
        QVERIFY(writeProfileFile(made));
    };
    // The first two profiles belong to one author: their e-mail addresses differ only in upper and
    // lower case. The third has another address and so another author.
    profile(u"Ten Tips"_s, u"Short and sweet."_s, u"me@example.org"_s, u"penname"_s, u"pr0file"_s);
    profile(u"Nine Ways"_s, u"Nine short ways."_s, u"Me@Example.org"_s, u"penname"_s, u"pr0file"_s);
    profile(u"Elsewhere"_s, u"Elsewhere, briefly."_s, u"other@example.org"_s, u"otherone"_s,
            u"0ther-pass"_s);

    // The first visit: the page is filled, the author corrects it and sends it.
    openWindow();
    chooseProfile(m_window.get(), u"Ten Tips"_s);
    auto *fillLine = m_window->findChild<QLabel *>(u"fillReportLabel"_s);
    openAndWait(u"/join"_s);
    // The corrections must come after the fill. Typed earlier, they would be the page's own
    // content and not a change to what was filled.
    QTRY_VERIFY(fillLine->text().startsWith(u"Filled "_s));
    for (const QString &typing : std::as_const(typed)) {
        const QStringList parts = typing.split(u'|');
        typeInto(parts.at(0), parts.at(1));
    }
    // requestSubmit() sends the form as a button would, with the submit event, which a plain
    // submit() leaves out.
    evaluate(u"document.forms[0].requestSubmit()"_s);
    QTRY_COMPARE_WITH_TIMEOUT(m_browser->url(), siteUrl(u"/thanks"_s), 20000);
    const QString memory = programFile(u"sitememory.txt"_s);
    // Every row but the last teaches something.
    if (QByteArray(QTest::currentDataTag()) != "an article field's own text is never kept")
        QTRY_VERIFY(QFile::exists(memory));
    else
        QTest::qWait(500);
    QVERIFY2(!readBytes(memory).contains(neverKept), readBytes(memory).constData());

    // Swapped only now, so that the first visit learned from the old form and the later ones meet
    // the new.
    if (!later.isEmpty())
        m_server.setPage(u"/join"_s, "<html><body><form method=post action=/thanks>" + later +
                                         "</form></body></html>");

    // The next visit, after a restart, with another article of the same author.
    const auto visit = [&](const QString &title, const QStringList &expected) {
        // Chooses the profile, opens the page and waits for the fill before it reads the boxes.
        // Each box is then polled, since what the memory supplies may arrive later than the first
        // report.
        chooseProfile(m_window.get(), title);
        openAndWait(u"/join"_s);
        QTRY_VERIFY(
            m_window->findChild<QLabel *>(u"fillReportLabel"_s)->text().startsWith(u"Filled "_s));
        for (const QString &expectation : expected) {
            const QStringList parts = expectation.split(u'|');
            QTRY_COMPARE(
                evaluate(u"document.querySelector('%1').value"_s.arg(parts.at(0))).toString(),
                parts.at(1));
        }
    };
    m_window.reset();
    // A new window has only the files to go by, so what it fills in from the last visit must have
    // been written to disk.
    openWindow();
    visit(u"Nine Ways"_s, sameAuthor);
    QTRY_COMPARE(m_window->findChild<QLabel *>(u"fillReportLabel"_s)->text(), status);
    // Undo Fill puts back what the memory filled, too.
    m_window->findChild<QAction *>(u"mnuConUndoFill"_s)->trigger();
    for (const QString &expectation : std::as_const(sameAuthor)) {
        const QString selector = expectation.section(u'|', 0, 0);
        // A list is checked by the index of its option, a box by its text. Before the fill the
        // list stood at its first option, so "0" is expected for it and an empty text for the
        // boxes.
        QTRY_COMPARE(evaluate(u"(b => b.tagName === 'SELECT' ? b.selectedIndex : b.value)"
                              u"(document.querySelector('%1'))"_s.arg(selector))
                         .toString(),
                     selector.contains(u"category"_s) ? u"0"_s : QString());
    }
    // Another author's profile gets nothing of this author's own.
    visit(u"Elsewhere"_s, otherAuthor);
}

void TestMainWindow::siteMemoryIsShownAndForgotten()
{
    PasswordProtection::setKeyStores(
        std::make_unique<FakeKeyStore>(KeyStore::Outcome::Found, QByteArray(32, 'k')),
        std::make_unique<FakeKeyStore>());
    const auto restoreKeys =
        qScopeGuard([] { PasswordProtection::setKeyStores(nullptr, nullptr); });
    QString error;
    // The memory file holds passwords in sealed form, so the test seals one with the same key that
    // the window will use.
    const std::optional<QString> sealed = PasswordProtection::protect(u"s1te-pass"_s, &error);
    QVERIFY(sealed);
    // Builds one learned box. The label is the control's name without its first five characters,
    // so "name=contact" gives contact.
    const auto box = [](const QString &site, const QString &control, LearnedBox::Takes takes,
                        const QString &value = {}) {
        LearnedBox learned;
        learned.site = site;
        learned.form = u"/thanks"_s;
        learned.control = control;
        learned.label = control.mid(5);
        learned.takes = takes;
        // The field number stands for the one that the dialog shows as Email further down. Only a
        // kept value has an author; a field or an empty box holds for every profile.
        if (takes == LearnedBox::Takes::Field) {
            learned.field = 9;
        } else if (learned.isKeptValue()) {
            learned.author = u"me@example.org"_s;
            learned.value = value;
        }
        return learned;
    };
    const QString site = SiteMemory::siteOf(siteUrl(u"/"_s));
    // Four boxes on the test server's site and one on another. The dialog is to show the four
    // only, and the fifth must survive until the whole memory is forgotten.
    const QList<LearnedBox> learned{
        box(site, u"name=contact"_s, LearnedBox::Takes::Field),
        box(site, u"name=website"_s, LearnedBox::Takes::Empty),
        box(site, u"name=username"_s, LearnedBox::Takes::Text, u"jdoe77"_s),
        box(site, u"name=password"_s, LearnedBox::Takes::Password, *sealed),
        box(u"elsewhere.example"_s, u"name=contact"_s, LearnedBox::Takes::Field),
    };
    const QString memory = programFile(u"sitememory.txt"_s);
    writeBytes(memory, SiteMemory::format(learned));
    openWindow();
    // The dialog is about the site of the page on display, so a page of that site has to be open
    // first. The start page has no such site.
    openAndWait(u"/thanks"_s);

    const auto rows = [](QTreeWidget *list) {
        QStringList shown;
        for (int row = 0; row < list->topLevelItemCount(); ++row) {
            const QTreeWidgetItem *item = list->topLevelItem(row);
            shown.append(item->text(0) + u" | "_s + item->text(1) + u" | "_s + item->text(2));
        }
        return shown;
    };
    // Reads the file anew at each call, so the checks below are of what has been saved and not of
    // what the dialog shows.
    const auto stored = [&memory] {
        QList<LearnedBox> boxes;
        QString why;
        if (!SiteMemory::read(memory, &boxes, &why))
            qWarning("%s", qPrintable(why));
        return boxes;
    };
    whenOpened<QDialog>([&](QDialog *dialog) {
        auto *list = child<QTreeWidget>(dialog, u"boxes"_s);
        // Eight bullets stand for a password of nine characters: the mask does not follow its
        // length.
        QCOMPARE(rows(list), (QStringList{u"contact | Email | every profile"_s,
                                          u"website | left empty | every profile"_s,
                                          u"username | jdoe77 | me@example.org"_s,
                                          u"password | \u2022\u2022\u2022\u2022\u2022\u2022\u2022"
                                          u"\u2022 | me@example.org"_s}));
        // Row 2 is the user name, the third box written above. Forgetting it leaves 3 rows on show
        // and 4 boxes in the file, because the other site's box is not listed here.
        list->setCurrentItem(list->topLevelItem(2));
        QTest::mouseClick(child<QPushButton>(dialog, u"forgetButton"_s), Qt::LeftButton);
        QCOMPARE(list->topLevelItemCount(), 3);
        QCOMPARE(stored().size(), 4);
        QVERIFY(!stored().contains(learned.at(2)));
        // Forget All asks first; No keeps everything.
        whenAsked([&site](QWidget *question) {
            auto *box = qobject_cast<QMessageBox *>(question);
            QVERIFY(box && box->text().contains(u"learned on "_s + site));
            box->button(QMessageBox::No)->click();
        });
        QTest::mouseClick(child<QPushButton>(dialog, u"forgetAllButton"_s), Qt::LeftButton);
        QCOMPARE(list->topLevelItemCount(), 3);
        QCOMPARE(stored().size(), 4);
        // Yes this time: the list is emptied, and the file keeps the one box that belongs to the
        // other site.
        whenAsked([](QWidget *question) {
            qobject_cast<QMessageBox *>(question)->button(QMessageBox::Yes)->click();
        });
        QTest::mouseClick(child<QPushButton>(dialog, u"forgetAllButton"_s), Qt::LeftButton);
        QCOMPARE(list->topLevelItemCount(), 0);
        QCOMPARE(stored(), QList<LearnedBox>{learned.at(4)});
        dialog->accept();
    });
    m_window->findChild<QAction *>(u"mnuConSiteMemory"_s)->trigger();

    // Forgetting the site logins leaves the memory alone; its own command
    // forgets all of it.
    const QByteArray before = readBytes(memory);
    whenAsked([](QWidget *dialog) {
        // Answers by the mnemonic of Yes first. Where the platform gives the button none, the
        // dialog is still open and the button is clicked instead.
        QTest::keyClick(dialog, Qt::Key_Y, Qt::AltModifier);
        if (dialog->isVisible())
            qobject_cast<QMessageBox *>(dialog)->button(QMessageBox::Yes)->click();
    });
    m_window->findChild<QAction *>(u"mnuFileForgetLogins"_s)->trigger();
    // Time for a change to the memory file that must not come.
    QTest::qWait(500);
    QCOMPARE(readBytes(memory), before);
    whenAsked([](QWidget *dialog) {
        auto *box = qobject_cast<QMessageBox *>(dialog);
        QVERIFY(box && box->text().contains(u"Site logins stay"_s));
        box->button(QMessageBox::Yes)->click();
    });
    m_window->findChild<QAction *>(u"mnuFileForgetMemory"_s)->trigger();
    QCOMPARE(stored(), QList<LearnedBox>());
    // Forgetting everything leaves a file with its heading and no boxes, which can be read again
    // as a memory.
    QVERIFY(readBytes(memory).startsWith("Scrivolt site memory"));
}

void TestMainWindow::damagedSiteMemoryIsToldAndKept()
{
    const QByteArray foreign = "[Settings]\r\nremember=everything\r\n";
    const QString memory = programFile(u"sitememory.txt"_s);
    // Written before the window opens. The content is a plausible settings file of some other
    // program, which must be neither learned from nor replaced.
    writeBytes(memory, foreign);
    writeProfile(u"Ten Tips"_s);
    m_server.setPage(u"/join"_s, "<html><body><form><input name=title></form></body></html>");
    openWindow();
    chooseProfile(m_window.get(), u"Ten Tips"_s);
    openAndWait(u"/join"_s);

    // The page is filled as ever; the window says why nothing is learned.
    QTRY_COMPARE(m_window->findChild<QLabel *>(u"fillReportLabel"_s)->text(),
                 u"Filled 1 box from 'Ten Tips'"_s);
    auto *notices = m_window->findChild<QLabel *>(u"noticeLabel"_s);
    QTRY_VERIFY2(notices->text().contains(u"sitememory.txt is not Scrivolt's site memory"_s),
                 qPrintable(notices->text()));
    // The first of two dialogs: the question whether to forget the memory, answered with Yes.
    whenAsked([](QWidget *dialog) {
        auto *box = qobject_cast<QMessageBox *>(dialog);
        QVERIFY(box);
        box->button(QMessageBox::Yes)->click();
    });
    bool warned = false;
    // The second dialog, the warning, opens only after the first has been answered. The longer
    // delay lets the question go first. If no message box is open by then, the flag stays false
    // and the test fails below instead of hanging here.
    QTimer::singleShot(300, this, [&warned] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        warned = box->text().contains(u"is kept as it is"_s);
        box->close();
    });
    m_window->findChild<QAction *>(u"mnuFileForgetMemory"_s)->trigger();
    QTRY_VERIFY(warned);
    QCOMPARE(readBytes(memory), foreign);
}

// The profile in use goes to the trash only when the author says so, and
// then no profile is in use: the status line says so and the next page is
// not filled from it.
void TestMainWindow::deletingTheProfileInUseAsks()
{
    // The desktop's trash in the test's own folder, on the profiles' volume.
    const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
    // Kept apart from the value, because qgetenv() gives an empty array both for a variable that
    // is empty and for one that is not set.
    const bool hadDataHome = qEnvironmentVariableIsSet("XDG_DATA_HOME");
    // On Unix desktops the trash lies below this folder. Being on the same volume as the profiles,
    // the file can simply be moved there, and the real user's trash is left alone.
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_folder->filePath(u"home"_s)));
    // Puts the variable back even when a check fails half-way, and removes it if it was not set
    // before.
    const auto restore = qScopeGuard([&] {
        if (hadDataHome)
            qputenv("XDG_DATA_HOME", dataHome);
        else
            qunsetenv("XDG_DATA_HOME");
    });
    m_server.setPage(u"/form"_s, "<html><body><form><input name=title></form></body></html>");
    writeBytes(programFile(u"addedlinks.txt"_s),
               "http://127.0.0.1:" + QByteArray::number(m_server.port()) + "/form\r\n");
    writeProfile(u"Other Article"_s);
    writeProfile(u"Ten Tips"_s);
    openWindow();
    chooseProfile(m_window.get(), u"Ten Tips"_s);
    auto *profile = m_window->findChild<QLabel *>(u"profileLabel"_s);
    QCOMPARE(profile->text(), u"Profile: Ten Tips"_s);

    QStringList asked;
    // Opens the manager, checks that it starts on the profile in use, and presses the button that
    // deletes. That click returns once the question has been answered, and only then is the next
    // button pressed. The questions are collected so that their number can be checked as well.
    const auto deleteInManager = [&](QMessageBox::StandardButton answer) {
        whenOpened<ArticleManagerDialog>([&](ArticleManagerDialog *manager) {
            auto *list = child<QListWidget>(manager, u"List1"_s);
            QCOMPARE(list->currentItem()->text(), u"Ten Tips"_s);
            whenAsked([&](QWidget *dialog) {
                auto *box = qobject_cast<QMessageBox *>(dialog);
                QVERIFY(box);
                asked.append(box->text());
                QTest::mouseClick(box->button(answer), Qt::LeftButton);
            });
            QTest::mouseClick(child<QPushButton>(manager, u"Command3"_s), Qt::LeftButton);
            QTest::mouseClick(child<QPushButton>(manager, u"Command5"_s), Qt::LeftButton);
        });
        m_window->findChild<QAction *>(u"mnuConDetail"_s)->trigger();
    };

    // After No nothing has changed: the file, the profile in use and the status line are as they
    // were.
    deleteInManager(QMessageBox::No);
    QCOMPARE(asked.size(), 1);
    QVERIFY2(asked.first().contains(u"'Ten Tips' is the profile in use"_s), qPrintable(asked.first()));
    QVERIFY(QFileInfo::exists(profileFilePath(u"Ten Tips"_s)));
    QCOMPARE(CurrentProfile.title, u"Ten Tips"_s);
    QCOMPARE(profile->text(), u"Profile: Ten Tips"_s);

    deleteInManager(QMessageBox::Yes);
    // Asked again the second time: the earlier answer is not remembered.
    QCOMPARE(asked.size(), 2);
    QVERIFY(!QFileInfo::exists(profileFilePath(u"Ten Tips"_s)));
    QVERIFY(CurrentProfile.isEmpty());
    QCOMPARE(profile->text(), u"No profile chosen: Information > Select... chooses one."_s);

    clickItem(10);
    QTRY_COMPARE(m_browser->url(), siteUrl(u"/form"_s));
    // The page must be complete before an empty box means anything, and the 300 ms after it leave
    // time for a fill that must not come.
    QTRY_VERIFY(evaluate(u"document.readyState"_s).toString() == u"complete"_s);
    QTest::qWait(300);
    QCOMPARE(evaluate(u"document.querySelector('[name=title]').value"_s).toString(), QString());
}

// The window names the page on display and says how its load went: the
// title in the window's title, the address in the status line, marked where
// the page asks for a password without https; a slow load says so and can
// be stopped with Esc and loaded again with F5; a failed one gives its
// reason.
void TestMainWindow::pageIsNamedAndItsLoadTold()
{
    m_server.setPage(u"/login"_s, "<html><head><title>Log in</title></head><body><form>"
                                  "<input name=user><input name=pw type=password></form>"
                                  "</body></html>");
    // The password box appears 300 ms after the page's script has run, in place of an empty form.
    // The mark in the status line must follow such a change and not only the end of the load.
    m_server.setPage(u"/late"_s, "<html><body><form id=f></form><script>setTimeout(() => "
                                 "document.getElementById('f').innerHTML = '<input name=email>"
                                 "<input type=password name=pw>', 300);</script></body></html>");
    writeProfile(u"Ten Tips"_s);
    openWindow();
    auto *pageLine = m_window->findChild<QLabel *>(u"pageLabel"_s);
    auto *bar = m_window->findChild<QProgressBar *>(u"ProgressBar1"_s);
    QAction *stop = m_window->findChild<QAction *>(u"mnuPageStop"_s);
    // The start page is a local file and is shown as a path, not as a file address.
    QCOMPARE(pageLine->text(), programFile(u"scrivolthelp.html"_s));
    QVERIFY(!stop->isEnabled());

    openAndWait(u"/added"_s);
    QTRY_COMPARE(pageLine->text(), siteUrl(u"/added"_s).toString());
    // A page without a title leaves the window with the program's name alone.
    QCOMPARE(m_window->windowTitle(), u"Scrivolt"_s);
    QCOMPARE(bar->value(), 0);

    openAndWait(u"/login"_s);
    QTRY_COMPARE(m_window->windowTitle(), u"Log in - Scrivolt"_s);
    QTRY_COMPARE(pageLine->text(),
                 u"Not secure: "_s +
                     siteUrl(u"/login"_s).toString());
    // A password box that a script brings after the load, into a form that
    // is filled.
    chooseProfile(m_window.get(), u"Ten Tips"_s);
    openAndWait(u"/late"_s);
    QTRY_VERIFY(pageLine->text().startsWith(u"Not secure: "_s));
    QVERIFY2(pageLine->toolTip().contains(u"asks for a password, but it is not https"_s),
             qPrintable(pageLine->toolTip()));

    // Back and Forward, by their keys.
    m_window->activateWindow();
    // The shortcuts below work only in the active window.
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    QTest::keyClick(m_window.get(), Qt::Key_Left, Qt::AltModifier);
    QTRY_COMPARE(m_browser->url(), siteUrl(u"/login"_s));
    QTest::keyClick(m_window.get(), Qt::Key_Right, Qt::AltModifier);
    QTRY_COMPARE(m_browser->url(), siteUrl(u"/late"_s));

    // A slow site: loading, until Esc stops it; F5 asks for it again.
    m_server.hold(u"/slow"_s);
    // Lets the held answer go even when a check fails, so the shared server does not go on holding
    // it in the tests that follow.
    const auto release = qScopeGuard([this] { m_server.releaseHeld(); });
    m_server.setPage(u"/slow"_s, "<html><body>slow</body></html>");
    const int slowRequests = m_server.requestCount(u"/slow"_s);
    // Not openAndWait(), which would wait for a load that cannot end while the server holds its
    // answer.
    m_browser->load(siteUrl(u"/slow"_s));
    QTRY_COMPARE(pageLine->text(),
                 u"Loading %1 ... (Esc stops it)"_s.arg(siteUrl(u"/slow"_s).toString()));
    // The site has the request and holds its answer.
    QTRY_COMPARE(m_server.requestCount(u"/slow"_s), slowRequests + 1);
    QVERIFY(stop->isEnabled());
    QTest::keyClick(m_window.get(), Qt::Key_Escape);
    QTRY_COMPARE(pageLine->text(), u"Loading %1 was stopped. F5 loads it again."_s.arg(
                                       siteUrl(u"/slow"_s).toString()));
    QVERIFY(!stop->isEnabled());
    QCOMPARE(bar->value(), 0);
    // The hold is lifted before F5, so that the second request is answered at once.
    m_server.releaseHeld();
    QTest::keyClick(m_window.get(), Qt::Key_F5);
    // Two requests beyond the count taken at the start: the one that was stopped and the one F5
    // made.
    QTRY_COMPARE(m_server.requestCount(u"/slow"_s), slowRequests + 2);
    QTRY_COMPARE(pageLine->text(), siteUrl(u"/slow"_s).toString());

    // A site that does not answer at all, and one that answers with an error.
    QTcpServer closed;
    // Listens only to be given a free port, then closes it. Nothing answers at that address
    // afterwards, so the connection is refused.
    QVERIFY(closed.listen(QHostAddress::LocalHost));
    const QUrl nowhere(u"http://127.0.0.1:%1/"_s.arg(closed.serverPort()));
    closed.close();
    m_browser->load(nowhere);
    QTRY_VERIFY_WITH_TIMEOUT(pageLine->text().startsWith(nowhere.toString() +
                                                         u" could not be loaded: "_s),
                             20000);
    QVERIFY2(pageLine->text().endsWith(u". F5 tries again."_s), qPrintable(pageLine->text()));
    // The fixed words around the reason are 22 and 17 characters long, 39 together. More than 40
    // beyond the address therefore means that a reason of at least two characters is there.
    QVERIFY2(pageLine->text().size() > nowhere.toString().size() + 40, qPrintable(pageLine->text()));
    // This path has no page on the server, which therefore answers with an error. Unlike the
    // closed port, the site is reached, and the line gives the number of the error.
    m_browser->load(siteUrl(u"/missing"_s));
    QTRY_VERIFY2(pageLine->text().contains(u"error 404"_s), qPrintable(pageLine->text()));

    // A list item's tooltip gives its address before it is opened.
    QCOMPARE(m_list->item(3)->toolTip(), siteUrl(u"/ideamarketers"_s).toString());
}

// Choosing another profile fills the page on display from it, as it would
// have been filled on its load.
void TestMainWindow::choosingAProfileFillsThePageOnScreen()
{
    m_server.setPage(u"/form"_s, "<html><body><form><input name=title value=Draft>"
                                 "<input name=email></form></body></html>");
    writeProfile(u"Ten Tips"_s);
    writeProfile(u"Other Article"_s);
    openWindow();
    openAndWait(u"/form"_s);
    // No profile is chosen yet, so after a short wait the page must still hold its own text.
    QTest::qWait(200);
    QCOMPARE(evaluate(u"document.querySelector('[name=title]').value"_s).toString(), u"Draft"_s);

    chooseProfile(m_window.get(), u"Ten Tips"_s);
    QTRY_COMPARE(evaluate(u"document.querySelector('[name=title]').value"_s).toString(),
                 u"Ten Tips"_s);
    chooseProfile(m_window.get(), u"Other Article"_s);
    QTRY_COMPARE(evaluate(u"document.querySelector('[name=title]').value"_s).toString(),
                 u"Other Article"_s);
    auto *fillLine = m_window->findChild<QLabel *>(u"fillReportLabel"_s);
    // Title and e-mail are both counted, although the e-mail is the same in the two profiles: the
    // report speaks of the last fill as a whole.
    QTRY_COMPARE(fillLine->text(), u"Filled 2 boxes from 'Other Article'"_s);
    // Undo then puts back what the page held before any fill.
    m_window->findChild<QAction *>(u"mnuConUndoFill"_s)->trigger();
    // Draft, not Ten Tips: the second fill must not take the first one's text for what the page
    // held.
    QTRY_COMPARE(evaluate(u"document.querySelector('[name=title]').value"_s).toString(),
                 u"Draft"_s);
}

// The profile in use, the window's place and size and the list's width are
// there again at the next start; a settings file that is not in its form is
// told of and left as it is.
void TestMainWindow::whereTheAuthorLeftOffIsKept()
{
    // Acts out three starts: the first changes the width, the size and the profile, the second
    // must find them again, and the third meets a damaged file.
    writeProfile(u"Ten Tips"_s);
    openWindow();
    chooseProfile(m_window.get(), u"Ten Tips"_s);
    const int listWidth = m_list->width();
    auto *edge = m_window->findChild<QWidget *>(u"listEdge"_s);
    QVERIFY(edge);
    const QPoint grip = edge->rect().center();
    QTest::mousePress(edge, Qt::LeftButton, {}, grip);
    // The move is built by hand so that it carries the left button among the buttons held, as in a
    // real drag. The button that caused the event is none, since a move is not a press.
    QMouseEvent drag(QEvent::MouseMove, QPointF(grip - QPoint(60, 0)),
                     edge->mapToGlobal(QPointF(grip - QPoint(60, 0))), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edge, &drag);
    QTest::mouseRelease(edge, Qt::LeftButton, {}, grip - QPoint(60, 0));
    // The edge is on the list's left, so dragging it 60 pixels to the left makes the list 60
    // wider. One pixel either way is allowed.
    QTRY_VERIFY(qAbs(m_list->width() - (listWidth + 60)) <= 1);
    const QSize size(m_window->width() - 40, m_window->height() - 30);
    m_window->resize(size);
    QTRY_COMPARE(m_window->size(), size);
    // Measured after the window was made smaller, as this is the width it closes with.
    const int widened = m_list->width();
    // Closing the window is what writes the settings, so the file is read only after it.
    m_window->close();

    const QByteArray kept = readBytes(programFile(u"settings.txt"_s));
    QVERIFY2(kept.startsWith("Scrivolt settings 1\r\n"), kept.constData());
    QVERIFY2(kept.contains("\r\nProfile=Ten Tips\r\n"), kept.constData());
    m_window.reset();
    // CurrentProfile belongs to the process and outlives the window. Unless it is cleared, the
    // next start would seem to remember the profile even if the file had not been read.
    CurrentProfile = ArticleProfile();

    openWindow();
    QCOMPARE(CurrentProfile.title, u"Ten Tips"_s);
    QCOMPARE(m_window->findChild<QLabel *>(u"profileLabel"_s)->text(), u"Profile: Ten Tips"_s);
    QTRY_COMPARE(m_window->size(), size);
    QTRY_COMPARE(m_list->width(), widened);
    m_window->close();
    m_window.reset();
    CurrentProfile = ArticleProfile();

    // Damaged: told, used for nothing, never written over.
    const QByteArray damaged = "Scrivolt settings 1\r\nProfile=Ten Tips\r\nno value here\r\n";
    // The first two lines are in good form and even name a profile. Only the third, which has no
    // equals sign, spoils the file, and then nothing of it may be used.
    writeBytes(programFile(u"settings.txt"_s), damaged);
    openWindow();
    const QString notices = m_window->findChild<QLabel *>(u"noticeLabel"_s)->text();
    QVERIFY2(notices.contains(u"settings.txt is not a settings file"_s), qPrintable(notices));
    QVERIFY(CurrentProfile.isEmpty());
    // Choosing a profile gives the window something new to save, and closing it is when it would
    // do so. The damaged file must still be left alone.
    chooseProfile(m_window.get(), u"Ten Tips"_s);
    m_window->close();
    QCOMPARE(readBytes(programFile(u"settings.txt"_s)), damaged);
}

// Supplies main() with the application object that the widgets need. The generated file included
// below is required because a class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_MAIN(TestMainWindow)
#include "test_main_window.moc"
