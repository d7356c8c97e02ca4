// A long run through the real main window: Next pressed page after page on
// pages served over loopback, as an author works through the site list. Most
// pages are plain forms; among them come pages that ask without end through
// alert(), pages that ask for notifications and the location, and pages that
// start a download, which is declined. Every form page must be filled and
// its form is sent, so every page adds a line to submissions.csv. It prints
// the memory (PSS) of the program and of the page's renderer every 50 pages,
// and at the end whether every page was filled and every record line whole.
//
//   long_run [--pages N]    (600 by default)

#include "app/main_window.h"
#include "platform/program_folder.h"
#include "profiles/article_profile.h"
#include "sites/catalogue/site_catalogue.h"

#include "common/local_web_server.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <cstdio>
#include <functional>

using namespace Qt::StringLiterals;
using namespace Scrivolt;

namespace {

// Runs the event loop until the check holds or the time is up; the check
// runs from timers, so it also runs inside a page's dialog.
bool waitUntil(const std::function<bool()> &check, int timeout = 30000)
{
    if (check())
        return true;
    // Checking once before the loop keeps a condition that already holds from costing a poll
    // interval.
    QEventLoop loop;
    bool held = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        // Checks may count or click, so once one has held it must not run again; held blocks any
        // further tick.
        if (!held && check()) {
            held = true;
            loop.quit();
        }
    });
    // Bound to the loop, this timer is dropped when the loop is destroyed, so an early success
    // leaves nothing behind to fire later.
    QTimer::singleShot(timeout, &loop, &QEventLoop::quit);
    poll.start(5);
    loop.exec();
    // After a success the short circuit skips the check and its side effects; after a timeout the
    // check gets one last try.
    return held || check();
}

// Gives -1 when the process's file cannot be opened or has no such line. The colon in the prefix
// matters, as it keeps out lines such as "Pss_Anon:". From "Pss:   5120 kB" the code cuts the
// label, trims, and takes "5120".
qint64 pssKiB(qint64 pid)
{
    QFile file(u"/proc/%1/smaps_rollup"_s.arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : file.readAll().split('\n'))
        if (line.startsWith("Pss:"))
            return line.mid(4).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

enum class Kind
{
    Form,
    AlertLoop,
    Permissions,
    Download
};

Kind kindOf(int page)
{
    // The last digit decides, so of every ten pages seven are plain forms and one is of each other
    // kind. The default 600 pages give 420 plain forms and 60 permission pages, hence 480 forms to
    // send.
    switch (page % 10) {
    case 3:
        return Kind::AlertLoop;
    case 6:
        return Kind::Permissions;
    case 8:
        return Kind::Download;
    default:
        return Kind::Form;
    }
}

QByteArray pageFor(Kind kind)
{
    // Each kind carries this same form. Its two boxes are what main waits for as "Filled 2 boxes",
    // so a box added here needs that text changed too.
    const QByteArray form = "<form method=post action=/sent><input name=email value=old>"
                            "<textarea name=body></textarea></form>";
    QByteArray script;
    switch (kind) {
    case Kind::Form:
        break;
    case Kind::AlertLoop:
        // The timeout lets the load event finish before the endless loop takes over the page's
        // script.
        script = "onload = () => setTimeout(() => { for (let n = 1; ; ++n) alert('again ' + n); });";
        break;
    case Kind::Permissions:
        script = "Notification.requestPermission();"
                 "navigator.geolocation.getCurrentPosition(() => {}, () => {});";
        break;
    case Kind::Download:
        script = "onload = () => setTimeout(() => { location.href = '/file'; }, 300);";
        break;
    }
    return "<!DOCTYPE html><html><head><script>" + script + "</script></head><body>" + form +
           "</body></html>";
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    int pages = 600;
    const QStringList args = app.arguments();
    // A --pages with no value after it is ignored and the default stays.
    if (const auto at = args.indexOf(u"--pages"_s); at >= 0 && at + 1 < args.size())
        pages = args.at(at + 1).toInt();

    LocalWebServer server;
    if (!server.listen())
        return 2;
    QTemporaryDir folder;
    // Set before any programFile call and before the window exists, so the files of the run go to
    // the temporary folder. That folder is declared before the window and so outlives it.
    setProgramFolder(folder.path());
    QByteArray links;
    for (int page = 0; page < pages; ++page) {
        const QString path = u"/page/%1"_s.arg(page);
        server.setPage(path, pageFor(kindOf(page)));
        // One link a line, in page order, which lets the run step from page to page by Next alone.
        links += server.url(path).toEncoded() + "\r\n";
    }
    server.setPage(u"/sent"_s, "<html><body>sent</body></html>");
    // The attachment header turns the visit to this address into a download instead of a new page.
    server.setPage(u"/file"_s, "a file\n", "text/plain",
                   "Content-Disposition: attachment; filename=\"file.txt\"\r\n");
    auto write = [&](const QString &name, const QByteArray &bytes) {
        QFile file(programFile(name));
        // An empty file also counts as written, since 0 bytes written equals its size of 0.
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    };
    QDir(folder.path()).mkpath(u"Info"_s);
    if (!write(u"addedlinks.txt"_s, links) || !write(u"art.txt"_s, {}) ||
        !write(u"scrivolthelp.html"_s, "<html><body>start</body></html>"))
        return 2;
    for (int number = 1; number <= ProfileFieldCount; ++number)
        CurrentProfile.field(number) = u"value of field "_s + QString::number(number);
    // Comes after the loop, which has already given every field a numbered value.
    CurrentProfile.title = u"Long run"_s;

    MainWindow window;
    auto *browser = window.findChild<QWebEngineView *>(u"WebBrowser1"_s);
    auto *list = window.findChild<QListWidget *>(u"List1"_s);
    auto *next = window.findChild<QPushButton *>(u"Command1"_s);
    auto *report = window.findChild<QLabel *>(u"fillReportLabel"_s);
    window.show();
    waitUntil([&] { return browser->url().isLocalFile(); });
    QTest::qWait(500);

    const auto pageDialog = [&]() -> QDialog * {
        // A dialog from an earlier page may still exist while hidden, so only a visible one
        // counts.
        for (auto *box : window.findChildren<QDialog *>(u"pageDialog"_s))
            if (box->isVisible())
                return box;
        return nullptr;
    };
    const auto shows = [&](int page) { return browser->url() == server.url(u"/page/%1"_s.arg(page)); };

    // Set when the wait on an alert page has already pressed Next. After page 3 the window is on
    // its way to page 4, and a second press there would skip it.
    bool advanced = false;
    int filled = 0, sent = 0, dialogPages = 0, downloadsAsked = 0, failures = 0;
    QElapsedTimer clock;
    clock.start();
    const int firstRow = int(BuiltInSiteKeys.size());
    for (int page = 0; page < pages; ++page) {
        const Kind kind = kindOf(page);
        if (advanced) {
            advanced = false;
        } else if (page == 0) {
            QListWidgetItem *item = list->item(firstRow);
            // The item must be scrolled into view first, because the click is aimed at its
            // rectangle within the viewport.
            list->scrollToItem(item);
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                              list->visualItemRect(item).center());
        } else {
            QTest::mouseClick(next, Qt::LeftButton);
        }
        bool ok = false;
        switch (kind) {
        case Kind::AlertLoop:
            // Next, pressed while the box shows, goes on to the next page.
            ok = waitUntil([&] {
                if (!pageDialog())
                    return false;
                ++dialogPages;
                QTest::mouseClick(next, Qt::LeftButton);
                advanced = true;
                return true;
            });
            break;
        case Kind::Download:
            ok = waitUntil([&] {
                // The cast gives null for no modal widget or one of another type, and the wait
                // goes on.
                auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
                if (!dialog)
                    return false;
                ++downloadsAsked;
                dialog->reject();
                return true;
            });
            break;
        case Kind::Form:
        case Kind::Permissions:
            ok = waitUntil([&] {
                // The address is checked as well, because the label may still hold the report of
                // an earlier page.
                return shows(page) && report->text().startsWith(u"Filled 2 boxes"_s);
            });
            if (ok) {
                ++filled;
                browser->page()->runJavaScript(u"document.forms[0].requestSubmit();"_s);
                // Waiting for the answer page keeps the next press of Next from cutting off the
                // post.
                ok = waitUntil([&] { return browser->url() == server.url(u"/sent"_s); });
                if (ok)
                    ++sent;
            }
            break;
        }
        if (!ok) {
            ++failures;
            std::fprintf(stderr, "page %d (%d) did not go as it should: %s\n", page, int(kind),
                         qPrintable(report->text()));
        }
        if ((page + 1) % 50 == 0)
            std::printf("page %4d  %6.1f s  program %7lld KiB  renderer %7lld KiB\n", page + 1,
                        clock.elapsed() / 1000.0, pssKiB(QCoreApplication::applicationPid()),
                        pssKiB(browser->page()->renderProcessPid()));
        std::fflush(stdout);
    }
    // Let the last record be written.
    QTest::qWait(1000);
    QFile record(programFile(u"submissions.csv"_s));
    int lines = 0, whole = 0;
    if (record.open(QIODevice::ReadOnly)) {
        const QList<QByteArray> all = record.readAll().split('\n');
        // Starts at 1 to pass over the heading line; the piece after the final line end is empty
        // and skipped below.
        for (qsizetype i = 1; i < all.size(); ++i) {
            if (all.at(i).isEmpty())
                continue;
            ++lines;
            // Splitting at the line feed leaves the carriage return on a complete line. Six commas
            // mean seven columns, and a value may hold more commas.
            if (all.at(i).endsWith('\r') && all.at(i).count(',') >= 6)
                ++whole;
        }
    }
    std::printf("%d pages: %d filled and sent (%d records, %d whole), %d pages asking without "
                "end passed by Next, %d downloads asked about, %d failures\n",
                pages, filled, lines, whole, dialogPages, downloadsAsked, failures);
    // Comparing both counts with sent catches missing, surplus and broken records alike. Status 1
    // means the run failed, 2 that it could not be set up.
    return failures == 0 && whole == sent && lines == sent ? 0 : 1;
}
