#include "limited_disk.h"
#include "program_driver.h"

#include "browser/browser_profile.h"
#include "sites/catalogue/site_catalogue.h"
#include "common/local_web_server.h"
#include "profiles/article_profile.h"
#include "sites/catalogue/catalogue_decoder.h"

#include <QDirIterator>
#include <QLabel>
#include <QLockFile>
#include <QMessageBox>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QWebEngineProfile>

#include <csignal>
#include <cstdio>
#include <unistd.h>

using namespace Scrivolt;
using namespace E2e;
using namespace Qt::StringLiterals;

// The embedded browser's memory of sites in the real program. Logging in to a
// site in one run and finding the login in the next takes two runs of the
// program, each a process of its own as the user's runs are: this test
// program starts itself with --run for each. A profile released inside one
// process goes on writing for a moment after, so two windows one after the
// other in one process would prove nothing reliably.
namespace {

// Tokens that no file holds by chance, to look for on disk.
constexpr auto SessionToken = "S3ss10nT0ken";
constexpr auto StoredToken = "St0redL0g1n";

// One run of the program on a program folder: starts the main window, takes
// the steps, prints what the page knew after each, and closes the window as
// the user does. The steps:
//   open <row>          clicks the row in the site list, waits for the page
//   forget yes|no       File > Forget Site Logins..., answering the question
//   forget killed       the same with yes, the process killed part-way, as
//                       the old page goes
int runProgram(int argc, char *argv[])
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setApplicationName(u"Scrivolt"_s);
    const QStringList arguments = QCoreApplication::arguments().mid(2);
    setProgramFolder(arguments.value(0));
    const auto say = [](const QString &line) {
        std::printf("%s\n", qPrintable(line));
        std::fflush(stdout);
    };

    MainWindow window;
    auto *browser = window.findChild<QWebEngineView *>(u"WebBrowser1"_s);
    auto *list = window.findChild<QListWidget *>(u"List1"_s);
    int loads = 0;
    QObject::connect(browser, &QWebEngineView::loadFinished, &app, [&loads] { ++loads; });
    window.show();
    if (!waitUntil([&] { return loads > 0; }))
        return 2;
    const auto pageLoaded = [&](int loadsBefore) {
        return waitUntil([&] {
            return loads > loadsBefore &&
                   evaluate(browser->page(), u"document.readyState"_s).toString() == u"complete"_s;
        });
    };
    const auto sayStorage = [&] {
        say(u"storage "_s +
            evaluate(browser->page(), u"String(localStorage.getItem('login'))"_s).toString());
    };

    for (const QString &step : arguments.mid(1)) {
        const QStringList words = step.split(u' ');
        const int loadsBefore = loads;
        if (words.value(0) == u"open") {
            QListWidgetItem *item = list->item(words.value(1).toInt());
            if (!item)
                return 3;
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                              list->visualItemRect(item).center());
            if (!pageLoaded(loadsBefore))
                return 4;
            sayStorage();
        } else if (words.value(0) == u"forget") {
            const bool killed = words.value(1) == u"killed";
            const bool yes = killed || words.value(1) == u"yes";
            if (killed)
                QObject::connect(browser->page(), &QObject::destroyed, &app,
                                 [] { ::kill(::getpid(), SIGKILL); });
            // Answers every question that comes up, counting them.
            int questions = 0;
            QTimer answer;
            answer.setInterval(20);
            QObject::connect(&answer, &QTimer::timeout, &app, [&] {
                if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                    ++questions;
                    box->button(yes ? QMessageBox::Yes : QMessageBox::No)->click();
                }
            });
            answer.start();
            window.findChild<QAction *>(u"mnuFileForgetLogins"_s)->trigger();
            answer.stop();
            say(u"asked "_s + QString::number(questions));
            if (yes) {
                // The page shown comes back, now without what was forgotten.
                if (!pageLoaded(loadsBefore))
                    return 5;
                sayStorage();
            }
        }
    }
    window.close();
    return 0;
}

// Whether some file below the folder holds the bytes.
bool someFileHolds(const QString &folder, const QByteArray &bytes)
{
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains(bytes))
            return true;
    }
    return false;
}

QStringList filesBelow(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(QDir(folder).relativeFilePath(it.next()));
    return files;
}

QList<QByteArray> sortedCookies(const QByteArray &header)
{
    QList<QByteArray> cookies = header.split(';');
    for (QByteArray &cookie : cookies)
        cookie = cookie.trimmed();
    cookies.removeAll(QByteArray());
    std::sort(cookies.begin(), cookies.end());
    return cookies;
}

enum class Refusal
{
    BrowserIsAFile,
    ReadOnlyDisk,
    FullDisk,
    NoWritePermission,
    InUseByAnotherRun,
};

} // namespace

class TestBrowserProfile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void loginsOutliveTheRun();
    void forgettingOutlivesACrash();
    void offTheRecordWhereDataCannotBeKept_data();
    void offTheRecordWhereDataCannotBeKept();

private:
    // The start page, and a catalogue whose first site logs in, the second
    // shows a page that needs the login, the rest a form to fill.
    void layOut(const QString &folder);
    // Runs the program once on the program folder with the steps (see
    // runProgram) and gives back what it printed.
    QStringList run(const QStringList &steps, QProcess::ExitStatus ending = QProcess::NormalExit);
    QList<QByteArray> cookiesSent() const { return m_server.requestHeaders(u"/site"_s, "Cookie"); }

    LocalWebServer m_server;
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_folder;
    QString m_home;
    ProgramWindow m_program;
};

void TestBrowserProfile::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_server.listen());
    // A login as many sites keep it: a cookie without an expiry date that
    // page scripts cannot read, beside one that is meant to last, and a token
    // in the site's local storage.
    m_server.setPage(u"/login"_s,
                     "<html><body>logged in<script>localStorage.setItem('login', '"_ba +
                         StoredToken + "');</script></body></html>",
                     "text/html; charset=utf-8",
                     "Set-Cookie: session="_ba + SessionToken +
                         "; HttpOnly; Path=/\r\n"
                         "Set-Cookie: remember=yes; Max-Age=86400; Path=/\r\n");
    m_server.setPage(u"/site"_s, "<html><body>members only</body></html>");
    m_server.setPage(u"/form"_s, "<html><body><form><input name=title>"
                                 "<input name=username></form></body></html>");
}

void TestBrowserProfile::init()
{
    CurrentProfile = ArticleProfile();
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_folder = m_dir->filePath(u"program"_s);
    m_home = m_dir->filePath(u"home"_s);
    QVERIFY(QDir().mkpath(m_folder));
    QVERIFY(QDir().mkpath(m_home));
    setProgramFolder(m_folder);
    layOut(m_folder);
}

void TestBrowserProfile::cleanup()
{
    m_program = ProgramWindow();
}

void TestBrowserProfile::layOut(const QString &folder)
{
    QByteArray catalogue;
    for (qsizetype row = 0; row < qsizetype(BuiltInSiteKeys.size()); ++row) {
        const QLatin1StringView key = BuiltInSiteKeys.at(size_t(row));
        const QString path = row == 0 ? u"/login"_s : row == 1 ? u"/site"_s : u"/form"_s;
        catalogue += encodeCatalogueLine(m_server.url(path).toEncoded() + "?" +
                                             QByteArray(key.data(), key.size()),
                                         CatalogueDepth) +
                     "\r\n";
    }
    writeBytes(folder + u"/art.txt"_s, catalogue);
    writeBytes(folder + u"/addedlinks.txt"_s, {});
    writeBytes(folder + u"/scrivolthelp.html"_s, "<html><body>start</body></html>");
    QVERIFY(QDir(folder).mkpath(u"Info"_s));
}

QStringList TestBrowserProfile::run(const QStringList &steps, QProcess::ExitStatus ending)
{
    QProcess program;
    // A home of its own shows whether anything of the browser lands outside
    // the program folder.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"HOME"_s, m_home);
    for (const QString &name : {u"XDG_DATA_HOME"_s, u"XDG_CACHE_HOME"_s, u"XDG_CONFIG_HOME"_s})
        environment.remove(name);
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(QCoreApplication::applicationFilePath(),
                  QStringList{u"--run"_s, m_folder} + steps);
    // The server answers the program from this process's event loop.
    const bool finished =
        waitUntil([&] { return program.state() == QProcess::NotRunning; }, 120000);
    if (!finished) {
        program.kill();
        program.waitForFinished();
    }
    [&] {
        QVERIFY2(finished, "the program did not finish its run");
        QCOMPARE(program.exitStatus(), ending);
        if (ending == QProcess::NormalExit)
            QCOMPARE(program.exitCode(), 0);
    }();
    return QString::fromUtf8(program.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

void TestBrowserProfile::loginsOutliveTheRun()
{
    const QString browserFolder = m_folder + u'/' + BrowserProfile::folderName();
    const QList<QByteArray> login{"remember=yes", "session="_ba + SessionToken};

    // The first run logs in, and the login is on disk by the time it has
    // ended, however soon after it the window closed; the browser's folder
    // is the user's alone.
    QCOMPARE(run({u"open 0"_s}), QStringList{u"storage "_s + QLatin1StringView(StoredToken)});
    if (QTest::currentTestFailed())
        return;
    const QFileInfo browser(browserFolder);
    QVERIFY(browser.isDir());
    QCOMPARE(browser.permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
             QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY(someFileHolds(browserFolder, SessionToken));
    QVERIFY(someFileHolds(browserFolder, StoredToken));

    // The logins go with the program folder when it moves.
    const QString moved = m_dir->filePath(u"moved"_s);
    QVERIFY(QDir().rename(m_folder, moved));
    m_folder = moved;
    const QString movedBrowserFolder = m_folder + u'/' + BrowserProfile::folderName();

    // The next run is still logged in. Declining to forget keeps the login;
    // forgetting ends it at once, the cookies and the site's storage alike.
    QCOMPARE(run({u"open 1"_s, u"forget no"_s, u"open 1"_s, u"forget yes"_s}),
             (QStringList{u"storage "_s + QLatin1StringView(StoredToken), u"asked 1"_s,
                          u"storage "_s + QLatin1StringView(StoredToken), u"asked 1"_s,
                          u"storage null"_s}));
    QCOMPARE(cookiesSent().size(), 3);
    QCOMPARE(sortedCookies(cookiesSent().at(0)), login);
    QCOMPARE(sortedCookies(cookiesSent().at(1)), login);
    QCOMPARE(cookiesSent().at(2), QByteArray());

    // And it stays forgotten in the run after, nothing of it left on disk.
    QCOMPARE(run({u"open 1"_s}), QStringList{u"storage null"_s});
    QCOMPARE(cookiesSent().size(), 4);
    QCOMPARE(cookiesSent().at(3), QByteArray());
    QVERIFY(!someFileHolds(movedBrowserFolder, StoredToken));
    QVERIFY(!someFileHolds(movedBrowserFolder, SessionToken));

    // Nothing of the browser went anywhere but the program folder.
    QCOMPARE(filesBelow(m_home), QStringList());
}

// Killed while it forgets, after the cookies were asked to go and before the
// old page and profile are gone: the next start has none of the old site
// data, neither the cookies nor the site's storage.
void TestBrowserProfile::forgettingOutlivesACrash()
{
    QCOMPARE(run({u"open 0"_s}), QStringList{u"storage "_s + QLatin1StringView(StoredToken)});
    if (QTest::currentTestFailed())
        return;
    run({u"forget killed"_s}, QProcess::CrashExit);
    if (QTest::currentTestFailed())
        return;

    const qsizetype sentBefore = cookiesSent().size();
    QCOMPARE(run({u"open 1"_s}), QStringList{u"storage null"_s});
    QCOMPARE(cookiesSent().size(), sentBefore + 1);
    QCOMPARE(cookiesSent().last(), QByteArray());
    const QString browserFolder = m_folder + u'/' + BrowserProfile::folderName();
    QVERIFY(!someFileHolds(browserFolder, StoredToken));
    QVERIFY(!someFileHolds(browserFolder, SessionToken));
}

void TestBrowserProfile::offTheRecordWhereDataCannotBeKept_data()
{
    QTest::addColumn<Refusal>("refusal");
    QTest::newRow("Browser is a file") << Refusal::BrowserIsAFile;
    QTest::newRow("read-only disk") << Refusal::ReadOnlyDisk;
    QTest::newRow("full disk") << Refusal::FullDisk;
    QTest::newRow("no write permission") << Refusal::NoWritePermission;
    QTest::newRow("in use by another run") << Refusal::InUseByAnotherRun;
}

void TestBrowserProfile::offTheRecordWhereDataCannotBeKept()
{
    QFETCH(Refusal, refusal);

    std::unique_ptr<SmallDisk> disk;
    std::unique_ptr<QLockFile> otherRun;
    if (refusal == Refusal::ReadOnlyDisk || refusal == Refusal::FullDisk) {
        disk = std::make_unique<SmallDisk>(m_folder);
        if (!disk->isMounted())
            QSKIP(qPrintable(u"no small disk can be mounted here: "_s + disk->whyNot()));
        layOut(m_folder);
        QVERIFY(refusal == Refusal::ReadOnlyDisk ? disk->makeReadOnly() : disk->fill());
    } else if (refusal == Refusal::BrowserIsAFile) {
        writeBytes(m_folder + u"/Browser"_s, "a file");
    } else if (refusal == Refusal::InUseByAnotherRun) {
        QVERIFY(QDir(m_folder).mkdir(u"Browser"_s));
        otherRun = std::make_unique<QLockFile>(m_folder + u"/Browser/lock"_s);
        QVERIFY(otherRun->tryLock());
    } else {
        // The permission bits do not stop the superuser; the read-only disk
        // above is what refuses it.
        if (geteuid() == 0)
            QSKIP("the superuser writes whatever the permission bits say");
        QVERIFY(QFile::setPermissions(m_folder, QFile::ReadOwner | QFile::ExeOwner));
    }
    const auto closeWindow = qScopeGuard([&] {
        m_program = ProgramWindow();
        QFile::setPermissions(m_folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    });

    // The program starts, shows the start page and says once that logins
    // last for this run only. What another run keeps is left alone.
    m_program.open();
    const QString notices = child<QLabel>(m_program.window.get(), u"noticeLabel"_s)->text();
    QCOMPARE(notices.count(u"site logins last until"_s), 1);
    QVERIFY(m_program.page()->profile()->isOffTheRecord());

    // It browses and fills as ever.
    CurrentProfile.title = u"A title"_s;
    CurrentProfile.username = u"author"_s;
    m_program.clickItem(2);
    QVERIFY(m_program.showsLoaded(QUrl(m_server.url(u"/form"_s).toString() + u'?' +
                                       QLatin1StringView(BuiltInSiteKeys.at(2)))));
    E2E_TRY_COMPARE(valueIn(m_program.page(), u"[name=title]"_s).toString(), u"A title"_s, 20000);
    QCOMPARE(valueIn(m_program.page(), u"[name=username]"_s).toString(), u"author"_s);

    // Forgetting works off the record too, and says nothing more.
    QTimer::singleShot(0, qApp, [] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
            box->button(QMessageBox::Yes)->click();
    });
    m_program.trigger(u"mnuFileForgetLogins"_s);
    QVERIFY(m_program.page()->profile()->isOffTheRecord());
    E2E_TRY_COMPARE(valueIn(m_program.page(), u"[name=title]"_s).toString(), u"A title"_s, 20000);
    QCOMPARE(child<QLabel>(m_program.window.get(), u"noticeLabel"_s)->text(), notices);
    if (refusal == Refusal::BrowserIsAFile)
        QCOMPARE(readBytes(m_folder + u"/Browser"_s), "a file");
    if (refusal == Refusal::InUseByAnotherRun)
        QCOMPARE(QDir(m_folder + u"/Browser"_s).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList{u"lock"_s});
}

int main(int argc, char *argv[])
{
    if (argc > 2 && qstrcmp(argv[1], "--run") == 0)
        return runProgram(argc, argv);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setApplicationName(u"Scrivolt"_s);
    TestBrowserProfile test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_browser_profile.moc"
