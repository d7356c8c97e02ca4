// Measures the fill as the author meets it: the program's own main window
// (offscreen or under Xvfb), its site list stepped through with Next, pages
// over HTTP from servers on the loopback interface, on a thread of their
// own. Each round opens a site of its own (127.0.0.2, 127.0.0.3 and so on
// are each a site): its log-in page, then with Next its categories page,
// then with Next the large form (the page fill_benchmark builds: 10,000
// boxes in 50,000 elements by default). So the site memory is read on every
// load, the submission record follows every page and the watches are put
// into every document as in real use; the site memory holds lessons of a
// hundred other sites.
//
// A round of the fill is timed from the page's first frame until the last
// box holds its value. Against it, in rounds of its own interleaved with
// those (one way first in a round, the other in the next), the page's own
// plain loop: the same page, opened the same way in the same window with no
// profile in use (so the window reads the site memory and starts no fill),
// runs the plain loop of fill_benchmark, which finds each box's field by its
// name alone and writes it with the same events, as soon as the page knows
// it has been shown and holds all its boxes. It is timed the same way.
//
// Both times are taken by the page itself, on its own clock, so that no
// message between the processes stands in the way:
// - the first frame is the first-contentful-paint entry of the browser's
//   paint timing: the time the first frame that shows content was
//   presented, the first visually non-empty paint. The load signals tell
//   nothing of it (loadStarted comes before any byte has arrived,
//   loadFinished after the load event, and a large page is most often
//   first shown well after its load event, once it has been laid out), and
//   a frame callback of the page would come before the frame is drawn. A
//   small script at the top of the page's head observes the entry.
// - a box holds its value when its `input` event comes, which the filler
//   and the plain loop alike send right after they set the value; a
//   listener of the page, the same in both, notes the first and the last.
//
// Where the time of the fill goes is read from the same clock: the page's
// load event from its navigation timing, the stretches it was busy for long
// (the filler's read, its writes) from the browser's entries of them, and
// the moment the window has handled the load's end (the view's loadFinished, heard after
// the window's own handler), brought onto the page's clock by a round trip
// to the page after each round. Apart from the rounds, on the pages of the
// plain loop (where no fill ran), the benchmark times what the window's
// handler does, as it does it: the site memory's read, and the fill's read
// request made and sent; and the calls of the filler's page script into a
// document where it has not run: the first, which builds it, and later
// ones, against a call of nothing. The record of submissions and the
// watches on the forms sent and on the author's typing do nothing at the
// load's end: the record notes only the load's start and the fill's report,
// and the watches are put into every document at its creation, before the
// page's own first script.
//
//   author_path_benchmark [--elements N[,N...]] [--rounds N] [--slow-image MS]
//
// --elements gives the sizes of the large page (five elements a box; 50,000
// by default, e.g. 25000,50000,100000); --rounds the rounds each way (7);
// --slow-image puts an image at the top of the page that the server sends
// only so many milliseconds after it is asked for, as images and
// advertisements of real sites come late, so that the load event waits.

#include "large_form.h"

#include "app/main_window.h"
#include "filler/fillable_fields.h"
#include "filler/page_fill_session.h"
#include "filler/recognition_words.h"
#include "filler/rich_text_editors.h"
#include "platform/program_folder.h"
#include "platform/web_page_document.h"
#include "profiles/article_profile.h"
#include "profiles/password_protection.h"
#include "sites/site_memory.h"

#include "common/local_web_server.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>

using namespace Qt::StringLiterals;
using namespace Scrivolt;

namespace {

constexpr int ElementsPerGroup = LargeForm::ElementsPerGroup;
constexpr int WaitLimitMs = 120'000;


// Notes the first frame, the page's busy stretches and the first and last
// box to take a value, on the page's clock; with "?plain" the page fills
// itself with the plain loop once it has been shown.
const QByteArray ProbeScript = R"(
(function () {
    const probe = { paint: -1, firstPaint: -1, first: -1, last: -1, writes: 0, busy: [],
                    plainStart: -1, plainWritten: -1 };
    window.benchProbe = probe;
    try {
        new PerformanceObserver((list) => {
            for (const entry of list.getEntries())
                probe.busy.push([entry.startTime, entry.duration]);
        }).observe({ entryTypes: ['longtask'] });
    } catch (error) {}
    addEventListener('input', () => {
        const now = performance.now();
        if (probe.first < 0)
            probe.first = now;
        probe.last = now;
        ++probe.writes;
    }, true);
    // The plain loop starts as soon as the page knows it has been shown
    // and holds all its boxes, whichever comes last.
    const plain = location.search === '?plain';
    function startPlainLoop() {
        if (!plain || probe.plainStart >= 0 || probe.paint < 0 || document.readyState === 'loading')
            return;
        probe.plainStart = performance.now();
        probe.plainWritten = (PLAIN_LOOP)(PLAIN_PLAN);
    }
    document.addEventListener('DOMContentLoaded', startPlainLoop);
    try {
        new PerformanceObserver((list) => {
            for (const entry of list.getEntries()) {
                if (entry.name === 'first-contentful-paint') {
                    probe.paint = entry.startTime;
                    startPlainLoop();
                } else if (entry.name === 'first-paint') {
                    probe.firstPaint = entry.startTime;
                }
            }
        }).observe({ type: 'paint', buffered: true });
    } catch (error) {}
})();
)";

// The plain loop of fill_benchmark, run by the page itself.
const QByteArray PlainLoop = LargeForm::plainLoop();

void setBenchmarkProfile(ArticleProfile &profile)
{
    for (int number = 1; number <= ProfileFieldCount; ++number)
        profile.field(number) = fieldLabel(number) + u" of the benchmark profile"_s;
    profile.Summary = u"A summary\r\nover two lines"_s;
    // A password would need the keyring; the page has no password box.
    profile.Password.clear();
}

QByteArray plainPlan(const ArticleProfile &profile)
{
    QJsonObject values;
    for (int number = 1; number <= ProfileFieldCount; ++number)
        values.insert(QString::number(number), profile.field(number));
    return QJsonDocument(QJsonObject{{u"values"_s, values}, {u"fields"_s, LargeForm::plainLoopFields()}})
        .toJson(QJsonDocument::Compact);
}

QByteArray largePage(int groups, const QByteArray &probe, bool slowImage)
{
    QByteArray html = "<!DOCTYPE html><html><head><title>large form</title><script>" + probe +
                      "</script></head><body>";
    if (slowImage)
        html += "<img src=\"/slow-image\" width=1 height=1 alt=\"\">";
    html += "<form>";
    html += LargeForm::groups(groups);
    html += "</form></body></html>";
    return html;
}

// The small forms a site shows before its submit page.
const QByteArray SmallPage =
    "<!DOCTYPE html><html><body><form><input name=username><input type=password name=pass>"
    "<input name=title><textarea name=body></textarea></form></body></html>";

// Lessons of many other sites, each for boxes of the large form.
QByteArray memoryOfOtherSites(int sites, int boxesPerSite, const QString &author)
{
    QList<LearnedBox> boxes;
    for (int site = 1; site <= sites; ++site) {
        for (int box = 0; box < boxesPerSite; ++box) {
            const int group = box * 97 + 1;
            LearnedBox learned;
            learned.site = u"taught"_s + QString::number(site) + u".example"_s;
            learned.form = u"/large"_s;
            learned.control =
                u"name="_s + LargeForm::boxName(group);
            learned.label = learned.control.mid(5);
            if (box % 2 == 0) {
                learned.takes = LearnedBox::Takes::Field;
                learned.field = 9;
            } else {
                learned.takes = LearnedBox::Takes::Text;
                learned.author = author;
                learned.value = u"a name of the site's own"_s;
            }
            boxes.append(learned);
        }
    }
    return SiteMemory::format(boxes);
}

// The servers, one a loopback address, on a thread of their own, so that
// sending a large page never holds the window's thread.
class ServerThread final : public QThread
{
public:
    ServerThread(int sites, QHash<QString, QByteArray> pages, int imageDelay)
        : m_sites(sites), m_pages(std::move(pages)), m_imageDelay(imageDelay)
    {
    }

    // The addresses served, once the thread has started them all.
    QStringList startServers()
    {
        start();
        m_ready.acquire();
        return m_hosts;
    }

protected:
    void run() override
    {
        std::vector<std::unique_ptr<LocalWebServer>> servers;
        for (int site = 0; site < m_sites; ++site) {
            auto server = std::make_unique<LocalWebServer>();
            for (auto page = m_pages.cbegin(); page != m_pages.cend(); ++page)
                server->setPage(page.key(), page.value());
            // One transparent pixel.
            server->setPage(
                u"/slow-image"_s,
                QByteArray::fromBase64("R0lGODlhAQABAIAAAAAAAP///yH5BAEAAAAALAAAAAABAAEAAAIBRAA7"),
                "image/gif");
            server->setDelay(u"/slow-image"_s, m_imageDelay);
            const QString host = u"127.0.0."_s + QString::number(site + 2);
            if (!server->listen(QHostAddress(host)))
                qFatal("no server on %s", qPrintable(host));
            m_hosts.append(host + u':' + QString::number(server->port()));
            servers.push_back(std::move(server));
        }
        m_ready.release();
        exec();
    }

private:
    int m_sites;
    QHash<QString, QByteArray> m_pages;
    int m_imageDelay;
    QStringList m_hosts;
    QSemaphore m_ready;
};

// Runs the event loop until the predicate holds; gives up the whole run
// when it never does.
void waitFor(const std::function<bool()> &done, const char *what)
{
    if (done())
        return;
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(2);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    poll.start();
    limit.start(WaitLimitMs);
    loop.exec();
    if (!done()) {
        std::fprintf(stderr, "gave up waiting for %s\n", what);
        std::exit(1);
    }
}

// The size of the page script the filler sends with each request: its own
// page side, the editors' support, the recognition with its words, the keys
// of the site memory.
qsizetype scriptKilobytes()
{
    qsizetype bytes = recognitionWordsJson().size() + richTextEditorsScript().toUtf8().size();
    for (const QString &name : {u"page_filler"_s, u"field_recognition"_s, u"box_key"_s}) {
        QFile file(u":/filler/"_s + name + u".js"_s);
        bytes += file.size();
    }
    return bytes / 1024;
}

void pause(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

QVariant runAndWait(QWebEnginePage *page, const QString &script, quint32 world)
{
    auto answer = std::make_shared<std::optional<QVariant>>();
    page->runJavaScript(script, world, [answer](const QVariant &value) { *answer = value; });
    waitFor([&] { return answer->has_value(); }, "the page's answer");
    return **answer;
}

double median(QList<double> values)
{
    if (values.isEmpty())
        return std::nan("");
    std::sort(values.begin(), values.end());
    const qsizetype middle = values.size() / 2;
    return values.size() % 2 ? values.at(middle) : (values.at(middle - 1) + values.at(middle)) / 2;
}

double largest(const QList<double> &values)
{
    return values.isEmpty() ? std::nan("") : *std::max_element(values.begin(), values.end());
}

double smallest(const QList<double> &values)
{
    return values.isEmpty() ? std::nan("") : *std::min_element(values.begin(), values.end());
}

// What one round saw, in milliseconds on the page's clock.
struct Round
{
    double paint = -1;     // the first frame
    double loadEnd = -1;   // the page's load event has ended
    double first = -1;     // the first box took its value
    double last = -1;      // the last box took its value
    double loadStart = -1; // the page's load event began
    double parsed = -1;    // the document has been parsed (DOMContentLoaded)
    double handled = -1;   // the window's handler had run
    double readStart = -1; // the filler's read began in the page
    double readEnd = -1;
    double writeStart = -1; // the busy stretch in which the first write came began
    double plainStart = -1; // the plain loop began
    int writes = 0;
    QString paintName;

    double total() const { return last - paint; }
};

class AuthorPath
{
public:
    AuthorPath(const QStringList &hosts, const ArticleProfile &profile)
        : m_hosts(hosts), m_profile(profile)
    {
    }

    // Writes the site list: for each round a site of its own, its three pages
    // in the order Next takes them, the last the large form.
    void writeLinks(const QStringList &largePaths)
    {
        QByteArray links;
        for (qsizetype site = 0; site < largePaths.size(); ++site) {
            for (const QString &page : {u"/login"_s, u"/categories"_s, largePaths.at(site)})
                links += "http://" + m_hosts.at(site).toUtf8() + page.toUtf8() + "\r\n";
        }
        m_linkCount = int(largePaths.size()) * 3;
        QFile file(programFile(u"addedlinks.txt"_s));
        if (!file.open(QIODevice::WriteOnly) || file.write(links) != links.size())
            qFatal("the site list could not be written");
    }

    void open()
    {
        m_window = std::make_unique<MainWindow>();
        m_view = m_window->findChild<QWebEngineView *>(u"WebBrowser1"_s);
        m_list = m_window->findChild<QListWidget *>(u"List1"_s);
        m_next = m_window->findChild<QPushButton *>(u"Command1"_s);
        m_filling = m_window->findChild<PageFillSession *>();
        if (!m_view || !m_list || !m_next || !m_filling)
            qFatal("the main window lacks a control the benchmark drives");
        m_clock.start();
        // Made after the window's own: this one hears the load after the
        // window's handler has run.
        QObject::connect(m_view, &QWebEngineView::loadFinished, m_window.get(), [this] {
            ++m_loads;
            m_handledAt = m_clock.nsecsElapsed();
        });
        QObject::connect(m_filling, &PageFillSession::fillReported, m_window.get(),
                         [this](const FillReport &report) {
                             if (report.boxes > 0)
                                 m_filledBoxes = report.boxes;
                         });
        m_window->show();
        waitFor([this] { return m_loads > 0; }, "the start page");
        if (m_list->count() < m_linkCount)
            qFatal("the site list lacks the benchmark's links");
    }

    QWebEnginePage *page() const { return m_view->page(); }

    // Opens the round's site as the author does: its first page chosen in
    // the list, the next two with Next; the last is the large form, filled
    // from the profile, or with no profile filling itself.
    Round run(int site, bool plain, int boxes)
    {
        const int row = m_list->count() - m_linkCount + site * 3;
        CurrentProfile = plain ? ArticleProfile() : m_profile;
        openPage([&] { m_list->setCurrentRow(row); }, 1);
        openPage([&] { m_next->click(); }, 1);
        openPage([&] { m_next->click(); }, boxes);
        if (m_window->currentSiteIndex() != row + 2)
            qFatal("Next went to another row");
        // The plain loop runs once the page has been shown; the fill may
        // have ended before the page knows it was.
        const QString ended =
            plain ? u"window.benchProbe.plainWritten >= 0"_s : u"window.benchProbe.paint >= 0"_s;
        QElapsedTimer waited;
        waited.start();
        while (!runAndWait(page(), ended, QWebEngineScript::MainWorld).toBool()) {
            if (waited.elapsed() > WaitLimitMs)
                qFatal("the page was never shown, or its plain loop never ran");
            pause(20);
        }

        Round round;
        const QJsonObject seen =
            QJsonDocument::fromJson(
                runAndWait(page(), ReadProbe, QWebEngineScript::MainWorld).toString().toUtf8())
                .object();
        const QJsonObject probe = seen.value(u"probe"_s).toObject();
        round.paint = probe.value(u"paint"_s).toDouble(-1);
        round.paintName = u"first-contentful-paint"_s;
        if (round.paint < 0) {
            round.paint = probe.value(u"firstPaint"_s).toDouble(-1);
            round.paintName = u"first-paint"_s;
        }
        round.first = probe.value(u"first"_s).toDouble(-1);
        round.last = probe.value(u"last"_s).toDouble(-1);
        round.writes = probe.value(u"writes"_s).toInt();
        round.loadStart = seen.value(u"loadStart"_s).toDouble(-1);
        round.loadEnd = seen.value(u"loadEnd"_s).toDouble(-1);
        round.parsed = seen.value(u"parsed"_s).toDouble(-1);
        round.plainStart = probe.value(u"plainStart"_s).toDouble(-1);
        if (round.writes != boxes || !seen.value(u"lastFilled"_s).toBool())
            qFatal("%d boxes of %d took a value; the last %s", round.writes, boxes,
                   seen.value(u"lastFilled"_s).toBool() ? "did" : "did not");

        // The window's moments on the page's clock.
        const double offset = pageClockOffset();
        round.handled = m_handledAt / 1e6 + offset;
        QList<std::pair<double, double>> stretches;
        for (const QJsonValue &busy : probe.value(u"busy"_s).toArray())
            stretches.append({busy[0].toDouble(), busy[0].toDouble() + busy[1].toDouble()});
        std::sort(stretches.begin(), stretches.end());
        for (const auto &[start, end] : std::as_const(stretches)) {
            if (round.readStart < 0 && start >= round.loadEnd && end > round.handled &&
                end < round.first) {
                round.readStart = start;
                round.readEnd = end;
            }
            if (start <= round.first && round.first <= end)
                round.writeStart = start;
        }
        return round;
    }

    // How long the window's read of the site memory takes on each load,
    // done here as the window does it (median of five).
    double siteMemoryMs(const QString &site) const
    {
        QList<double> times;
        for (int repetition = 0; repetition < 5; ++repetition) {
            QElapsedTimer clock;
            clock.start();
            QList<LearnedBox> boxes;
            QString error;
            if (SiteMemory::read(SiteMemory::defaultPath(), &boxes, &error))
                (void)SiteMemory::rulesFor(boxes, site);
            times.append(clock.nsecsElapsed() / 1e6);
        }
        return median(times);
    }

    // The calls of the filler's page script into a document where it has
    // not run yet: the first, which builds it, and one after it; against a
    // call that does nothing. In milliseconds, from the call to the answer.
    struct ScriptCalls
    {
        double first = 0;
        double later = 0;
        double bare = 0;
        double request = 0; // the read request made and sent, until the call returns
    };
    ScriptCalls scriptCalls()
    {
        ScriptCalls calls;
        WebPageDocument document(page());
        const auto timedCall = [&document] {
            QElapsedTimer clock;
            clock.start();
            bool answered = false;
            document.checkEditors([&answered](const EditorCheck &) { answered = true; });
            waitFor([&] { return answered; }, "the filler's answer");
            return clock.nsecsElapsed() / 1e6;
        };
        calls.first = timedCall();
        QList<double> later;
        QList<double> bare;
        for (int repetition = 0; repetition < 5; ++repetition) {
            later.append(timedCall());
            QElapsedTimer clock;
            clock.start();
            runAndWait(page(), u"0"_s, QWebEngineScript::ApplicationWorld);
            bare.append(clock.nsecsElapsed() / 1e6);
        }
        calls.later = median(later);
        calls.bare = median(bare);
        // What the window's handler does after the site memory's read: the
        // fill's read request made and sent (its answer is waited for apart).
        QElapsedTimer clock;
        clock.start();
        bool answered = false;
        document.readElements(fillableTags(), ReadScope::WholePageAndWatch,
                              [&answered](const std::optional<PageContent> &) { answered = true; });
        calls.request = clock.nsecsElapsed() / 1e6;
        waitFor([&] { return answered; }, "the read's answer");
        return calls;
    }

private:
    static inline const QString ReadProbe = uR"(JSON.stringify((function () {
        const boxes = document.querySelectorAll('input, textarea');
        const navigation = performance.getEntriesByType('navigation')[0];
        return { probe: window.benchProbe, loadStart: navigation.loadEventStart,
                 parsed: navigation.domContentLoadedEventStart,
                 loadEnd: navigation.loadEventEnd,
                 lastFilled: boxes.length > 0 && boxes[boxes.length - 1].value !== '' };
    })()))"_s;

    // What to add to a time of this process's clock, in milliseconds, to
    // have it on the page's: from the round trip of three that came back
    // soonest.
    double pageClockOffset()
    {
        double offset = 0;
        double shortest = 1e9;
        for (int repetition = 0; repetition < 3; ++repetition) {
            const double sent = m_clock.nsecsElapsed() / 1e6;
            const double pageNow =
                runAndWait(page(), u"performance.now()"_s, QWebEngineScript::MainWorld).toDouble();
            const double back = m_clock.nsecsElapsed() / 1e6;
            if (back - sent < shortest) {
                shortest = back - sent;
                offset = pageNow - (sent + back) / 2;
            }
        }
        return offset;
    }

    // Does what opens a page and waits until it has loaded and, with a
    // profile, been filled with `boxes` boxes.
    void openPage(const std::function<void()> &open, int boxes)
    {
        const int loads = m_loads;
        m_filledBoxes = 0;
        open();
        waitFor([&] { return m_loads > loads; }, "a page of the site");
        if (!CurrentProfile.isEmpty())
            waitFor([&] { return m_filledBoxes >= boxes; }, "the fill of a page of the site");
    }

    QStringList m_hosts;
    ArticleProfile m_profile;
    std::unique_ptr<MainWindow> m_window;
    QWebEngineView *m_view = nullptr;
    QListWidget *m_list = nullptr;
    QPushButton *m_next = nullptr;
    PageFillSession *m_filling = nullptr;
    QElapsedTimer m_clock;
    int m_loads = 0;
    int m_filledBoxes = 0;
    int m_linkCount = 0;
    qint64 m_handledAt = 0;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setApplicationName(u"Scrivolt"_s);

    QList<int> sizes{50'000};
    int rounds = 7;
    int imageDelay = 0;
    const QStringList arguments = app.arguments();
    for (qsizetype at = 1; at < arguments.size(); ++at) {
        if (arguments.at(at) == u"--elements"_s && at + 1 < arguments.size()) {
            sizes.clear();
            for (const QString &size : arguments.at(++at).split(u','))
                sizes.append(std::max(ElementsPerGroup, size.toInt()));
        } else if (arguments.at(at) == u"--rounds"_s && at + 1 < arguments.size()) {
            rounds = std::max(1, arguments.at(++at).toInt());
        } else if (arguments.at(at) == u"--slow-image"_s && at + 1 < arguments.size()) {
            imageDelay = std::max(1, arguments.at(++at).toInt());
        } else {
            std::fprintf(stderr, "usage: author_path_benchmark [--elements N[,N...]] "
                                 "[--rounds N] [--slow-image MS]\n");
            return 2;
        }
    }

    ArticleProfile profile;
    setBenchmarkProfile(profile);
    QByteArray probe = ProbeScript;
    probe.replace("PLAIN_LOOP", PlainLoop);
    probe.replace("PLAIN_PLAN", plainPlan(profile));

    // The pages every site serves; each size its own large form.
    QHash<QString, QByteArray> pages{{u"/login"_s, SmallPage}, {u"/categories"_s, SmallPage}};
    for (const int size : std::as_const(sizes))
        pages.insert(u"/large-"_s + QString::number(size),
                     largePage(size / ElementsPerGroup, probe, imageDelay > 0));
    // A site per round and way, and a pair of rounds first for each size
    // that warms the browser up.
    const int sites = int(sizes.size()) * (rounds + 1) * 2;
    ServerThread servers(sites, pages, imageDelay);
    const QStringList hosts = servers.startServers();

    // A program folder of the built program's files, the benchmark's site
    // list and a site memory of other sites.
    QTemporaryDir folder;
    if (!folder.isValid())
        qFatal("no program folder");
    setProgramFolder(folder.path());
    for (const QString &name : {u"art.txt"_s, u"scrivolthelp.html"_s}) {
        if (!QFile::copy(QStringLiteral(SCRIVOLT_PROGRAM_DIR) + u'/' + name, programFile(name)))
            qFatal("the built program folder lacks %s", qPrintable(name));
    }
    QDir().mkpath(programFile(u"Info"_s));
    {
        QFile memory(SiteMemory::defaultPath());
        if (!memory.open(QIODevice::WriteOnly) ||
            memory.write(memoryOfOtherSites(100, 40, SiteMemory::authorOf(profile))) < 0)
            qFatal("the site memory could not be written");
    }

    // The way of each site, in order: fill and plain alternate which goes
    // first in a round.
    struct Planned
    {
        int size;
        bool plain;
        bool counted;
    };
    QList<Planned> plan;
    QStringList largePaths;
    for (const int size : std::as_const(sizes)) {
        for (int round = 0; round <= rounds; ++round) {
            for (const bool plain : {round % 2 == 1, round % 2 == 0}) {
                plan.append({size, plain, round > 0});
                largePaths.append(u"/large-"_s + QString::number(size) +
                                  (plain ? u"?plain"_s : QString()));
            }
        }
    }

    PasswordProtection::preload();
    AuthorPath path(hosts, profile);
    path.writeLinks(largePaths);
    path.open();

    std::printf("The fill on the author's path: the main window, pages over HTTP, the large form "
                "opened with Next after two pages of its site; %d rounds each way, interleaved, "
                "after one of each to warm up. The machine may be shared: see the spread.\n",
                rounds);
    for (const int size : std::as_const(sizes)) {
        QList<Round> fills;
        QList<Round> plains;
        QList<double> memoryTimes;
        QList<double> firstCalls;
        QList<double> laterCalls;
        QList<double> bareCalls;
        QList<double> requests;
        const int boxes = size / ElementsPerGroup;
        for (qsizetype site = 0; site < plan.size(); ++site) {
            if (plan.at(site).size != size)
                continue;
            const bool plain = plan.at(site).plain;
            const Round round = path.run(int(site), plain, boxes);
            if (plan.at(site).counted) {
                (plain ? plains : fills).append(round);
                memoryTimes.append(path.siteMemoryMs(hosts.at(site).section(u':', 0, 0)));
                if (plain) {
                    const AuthorPath::ScriptCalls calls = path.scriptCalls();
                    firstCalls.append(calls.first);
                    laterCalls.append(calls.later);
                    bareCalls.append(calls.bare);
                    requests.append(calls.request);
                }
            }
            pause(300);
        }

        const auto totals = [](const QList<Round> &list) {
            QList<double> values;
            for (const Round &round : list)
                values.append(round.total());
            return values;
        };
        const auto part = [](const QList<Round> &list,
                             const std::function<double(const Round &)> &of) {
            QList<double> values;
            for (const Round &round : list) {
                const double value = of(round);
                if (!std::isnan(value))
                    values.append(value);
            }
            return median(values);
        };
        const QList<double> fillTimes = totals(fills);
        const QList<double> plainTimes = totals(plains);
        QList<double> ratios;
        for (qsizetype at = 0; at < std::min(fills.size(), plains.size()); ++at)
            ratios.append(fillTimes.at(at) / plainTimes.at(at));

        const auto since = [](double from, double to) {
            return from < 0 || to < 0 ? std::nan("") : to - from;
        };
        const auto fillPart = [&](double Round::*from, double Round::*to) {
            return part(fills, [&](const Round &r) { return since(r.*from, r.*to); });
        };
        const auto plainPart = [&](double Round::*from, double Round::*to) {
            return part(plains, [&](const Round &r) { return since(r.*from, r.*to); });
        };
        int shownEarly = 0;
        for (const QList<Round> *list : {&fills, &plains}) {
            for (const Round &round : *list)
                shownEarly += round.paint < round.parsed ? 1 : 0;
        }

        std::printf(
            "\npage: %d elements, %d boxes%s (first frame: %s; shown before it was "
            "parsed in %d of %lld rounds)\n",
            size, boxes,
            imageDelay > 0
                ? qPrintable(u", an image that comes %1 ms after it is asked for"_s.arg(imageDelay))
                : "",
            qPrintable(fills.value(0).paintName), shownEarly,
            qlonglong(fills.size() + plains.size()));
        std::printf("  fill in the window: median %.1f ms, best %.1f, worst round %.1f\n",
                    median(fillTimes), smallest(fillTimes), largest(fillTimes));
        std::printf("  page's plain loop:  median %.1f ms, best %.1f, worst round %.1f\n",
                    median(plainTimes), smallest(plainTimes), largest(plainTimes));
        std::printf("  ratio fill / plain loop: %.2f (medians); of each round %.2f to %.2f, "
                    "median %.2f (goal: at most 1.20)\n",
                    median(fillTimes) / median(plainTimes), smallest(ratios), largest(ratios),
                    median(ratios));
        std::printf("  the fill, ms from the first frame (medians):\n");
        std::printf("    %8.1f  the page's load event ends\n",
                    fillPart(&Round::paint, &Round::loadEnd));
        const double handler = median(memoryTimes) + median(requests);
        std::printf("    %8.1f  the window is told (load signal: %.1f ms after the load event)\n",
                    fillPart(&Round::paint, &Round::handled) - handler,
                    fillPart(&Round::loadEnd, &Round::handled) - handler);
        std::printf("    %8.1f  the window's handler has run (timed apart, %.1f ms: the site "
                    "memory's read %.1f, the read request made and sent %.1f)\n",
                    fillPart(&Round::paint, &Round::handled), handler, median(memoryTimes),
                    median(requests));
        std::printf("    %8.1f  the filler's read begins in the page (%.1f ms after the request "
                    "was sent)\n",
                    fillPart(&Round::paint, &Round::readStart),
                    fillPart(&Round::handled, &Round::readStart));
        std::printf("    %8.1f  the read ends (%.1f ms: the script built, the page read and "
                    "recognised, the watch set)\n",
                    fillPart(&Round::paint, &Round::readEnd),
                    fillPart(&Round::readStart, &Round::readEnd));
        std::printf("    %8.1f  the writes begin in the page (%.1f ms: the answer back, the plan, "
                    "the values sent)\n",
                    fillPart(&Round::paint, &Round::writeStart),
                    fillPart(&Round::readEnd, &Round::writeStart));
        std::printf("    %8.1f  the first box takes its value\n",
                    fillPart(&Round::paint, &Round::first));
        std::printf("    %8.1f  the last box takes its value (%.1f ms of writes)\n",
                    fillPart(&Round::paint, &Round::last), fillPart(&Round::first, &Round::last));
        std::printf("  the plain loop, ms from the first frame (medians): starts %.1f, first box "
                    "%.1f, last box %.1f (%.1f ms of writes)\n",
                    plainPart(&Round::paint, &Round::plainStart),
                    plainPart(&Round::paint, &Round::first), plainPart(&Round::paint, &Round::last),
                    plainPart(&Round::first, &Round::last));
        std::printf("  the filler's page script (%lld KB sent with every request), from call to "
                    "answer in a document where it has not run (medians): first call %.1f ms, "
                    "later calls %.1f ms, a call of nothing %.1f ms\n",
                    qlonglong(scriptKilobytes()), median(firstCalls), median(laterCalls),
                    median(bareCalls));
        std::fflush(stdout);
    }
    servers.quit();
    servers.wait();
    return 0;
}
