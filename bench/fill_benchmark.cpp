// Measures the page form filler on a large page against two loops inside the
// page, handed the profile's values ready-made: the plain loop, the fastest
// fill there can be, which does the same writes with the same events but
// finds each box's field by its name alone; and the loop that recognises
// each box with the filler's own recognition before writing it, which shows
// what the rest of the filler adds to the recognition. All run in one process on the same
// page, from the completed load until the last box holds its value and the
// page has laid itself out again. Each is measured on a site opened for the
// first time, and on a site whose other pages were opened (and filled) just
// before, as happens when the user works through a site's forms.
//
// It also measures what the watch for late content costs a page that changes
// all the time: the page's own work done in a fixed time, with and without
// the watch running.
//
// And it measures the fill on a site the author taught before: a site memory
// of many sites, each with boxes of the large page that take another field,
// a value of the author's own or nothing, found again in the same read.
//
//   fill_benchmark [--groups N] [--fill-only]
//
// --groups sets the boxes of the large page (five elements each, 10,000 by
// default), to see how the cost grows with the page; --fill-only leaves out
// the busy page.

#include "large_form.h"

#include "filler/page/page_scripts.h"
#include "filler/page/web_page_filler.h"
#include "platform/program_folder.h"
#include "profiles/article_profile.h"
#include "profiles/profile_field.h"
#include "sites/memory/site_memory.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>
#include <QWebEngineView>

#include <algorithm>
#include <cstdio>

using namespace Qt::StringLiterals;
using namespace Scrivolt;

namespace {

int Groups = 10000;                 // one fillable element in each
constexpr int ElementsPerGroup = LargeForm::ElementsPerGroup; // so 50,000 elements in all
constexpr int Repetitions = 7;
constexpr int BusyMilliseconds = 3000;


// A memory of `sites` sites named taught1, taught2 and so on, each with boxes
// of the large page spread over all of it: every fourth takes another
// field, every fourth a text of the author's own, every fourth nothing and
// every fourth the field the recognition gives it anyway.
QList<LearnedBox> memoryOfManySites(int sites, int boxesPerSite)
{
    QList<LearnedBox> boxes;
    const QString author = SiteMemory::authorOf(CurrentProfile);
    for (int site = 1; site <= sites; ++site) {
        for (int box = 0; box < boxesPerSite; ++box) {
            const int group = box * (Groups / boxesPerSite) + 1;
            LearnedBox learned;
            learned.site = u"taught"_s + QString::number(site);
            learned.form = u"/large.html"_s;
            learned.control = u"name="_s + LargeForm::boxName(group);
            learned.label = LargeForm::boxName(group);
            switch (box % 4) {
            case 0:
                learned.takes = LearnedBox::Takes::Field;
                learned.field = 9;
                break;
            case 1:
                learned.takes = LearnedBox::Takes::Text;
                learned.author = author;
                learned.value = u"a name of the site's own"_s;
                break;
            case 2:
                learned.takes = LearnedBox::Takes::Empty;
                break;
            default:
                learned.takes = LearnedBox::Takes::Field;
                learned.field = 1;
            }
            boxes.append(learned);
        }
    }
    return boxes;
}

QByteArray largePage()
{
    QByteArray html = "<!DOCTYPE html><html><head><title>large form</title></head><body><form>";
    html += LargeForm::groups(Groups);
    html += "</form></body></html>";
    return html;
}

// A small form, like the log-in or category pages a site shows first.
const QByteArray SmallPage =
    "<!DOCTYPE html><html><body><form><input name=username><input type=password name=pass>"
    "<input name=title><textarea name=body></textarea></form></body></html>";

// The large form on a page that never rests: it adds and removes elements
// as fast as it can and counts how often it managed to. Message ports keep it
// going at full speed where timers of a page out of sight would slow down.
const QByteArray BusyScript = R"(<div id=churn></div><script>
window.rounds = 0;
const churn = document.getElementById('churn');
const channel = new MessageChannel();
channel.port1.onmessage = () => {
    for (let i = 0; i < 20; ++i)
        churn.appendChild(document.createElement('span')).textContent = i;
    churn.replaceChildren();
    ++window.rounds;
    channel.port2.postMessage(0);
};
addEventListener('load', () => channel.port2.postMessage(0));
</script>)";

class PageScheme final : public QWebEngineUrlSchemeHandler
{
public:
    PageScheme() : m_large(largePage())
    {
        m_busy = m_large;
        m_busy.replace("</form>", "</form>" + BusyScript);
    }

    void requestStarted(QWebEngineUrlRequestJob *job) override
    {
        const QString path = job->requestUrl().path();
        auto *buffer = new QBuffer(job);
        buffer->setData(path == u"/large.html"  ? m_large
                        : path == u"/busy.html" ? m_busy
                                                : SmallPage);
        job->reply("text/html", buffer);
    }

private:
    QByteArray m_large;
    QByteArray m_busy;
};

// The loop inside the page that nothing can beat. It walks the same
// elements, reads the same tag names and types, recognises each box with the
// filler's own recognition and writes each box with the same events the
// filler sends, but is handed every field's text ready-made.
const QString referenceLoop = uR"((function (newRecognizer, plan) {
    const inputValue = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value');
    const areaValue = Object.getOwnPropertyDescriptor(HTMLTextAreaElement.prototype, 'value');
    const textTypes = new Set(['text', 'search', 'email', 'url', 'tel', 'password', 'number']);
    const wanted = new Set(['INPUT', 'TEXTAREA', 'PASSWORD']);
    const recognize = newRecognizer(() => false);
    // Every box is recognised before the first is written: a write between
    // two readings of the page's layout would make it lay itself out again.
    const boxes = [];
    const all = document.getElementsByTagName('*');
    const count = all.length;
    for (let k = 0; k < count; ++k) {
        const element = all[k];
        const tag = String(element.tagName).toUpperCase();
        if (!wanted.has(tag))
            continue;
        if (tag === 'INPUT' ? !textTypes.has(element.type) || element.readOnly ||
                                  element.matches(':disabled')
                            : element.readOnly || element.matches(':disabled'))
            continue;
        const password = tag === 'INPUT' && element.type === 'password';
        const field = recognize(element, tag);
        const text = plan.values[field];
        if (field === 0 || !text || (field === 20 && !password))
            continue;
        boxes.push([element, tag, text]);
    }
    let written = 0;
    for (const [element, tag, text] of boxes) {
        const view = element.ownerDocument.defaultView;
        const focus = { composed: true, view: view };
        const bubbling = { bubbles: true, composed: true, view: view };
        const key = { bubbles: true, cancelable: true, composed: true, view: view,
                      key: 'Unidentified' };
        element.dispatchEvent(new FocusEvent('focus', focus));
        element.dispatchEvent(new FocusEvent('focusin', bubbling));
        element.dispatchEvent(new KeyboardEvent('keydown', key));
        (tag === 'INPUT' ? inputValue : areaValue).set.call(element, text);
        element.dispatchEvent(new InputEvent('input', { bubbles: true, composed: true, view: view,
                                                        inputType: 'insertReplacementText' }));
        element.dispatchEvent(new KeyboardEvent('keyup', key));
        element.dispatchEvent(new Event('change', { bubbles: true }));
        element.dispatchEvent(new FocusEvent('blur', focus));
        element.dispatchEvent(new FocusEvent('focusout', bubbling));
        ++written;
    }
    return written;
}))"_s;

// The plain loop: the same walk, the same checks of each element and the
// same writes with the same events, but each box's field is looked up by its
// name in a table, with no recognition at all.
const QString plainLoop = u'(' + QString::fromUtf8(LargeForm::plainLoop()) + u')';

QJsonObject profileValues()
{
    QJsonObject values;
    for (int number = 1; number <= ProfileFieldCount; ++number)
        values.insert(QString::number(number), CurrentProfile.field(number));
    return values;
}

QString plainArguments()
{
    const QJsonObject plan{{u"values"_s, profileValues()}, {u"fields"_s, LargeForm::plainLoopFields()}};
    return QString::fromUtf8(QJsonDocument(plan).toJson(QJsonDocument::Compact));
}

QString referenceArguments()
{
    const QString &recognition = pageScript(PageScript::Recognition);
    if (recognition.isEmpty())
        qFatal("the filler's recognition script is missing");
    const QJsonObject plan{{u"values"_s, profileValues()}};
    return recognition + u",\n"_s + QString::fromUtf8(QJsonDocument(plan).toJson(QJsonDocument::Compact));
}

// Makes the page lay itself out with what it now holds, and tells whether
// its last box holds a value.
const QString Rerendered = uR"((function () {
    void document.documentElement.offsetHeight;
    const boxes = document.querySelectorAll('input, textarea');
    return boxes.length > 0 && boxes[boxes.length - 1].value !== '';
})())"_s;

// Records the longest time the user-interface thread went without turning
// its event loop, as seen by a timer that asks to fire every millisecond.
class StallWatch
{
public:
    StallWatch()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] { tick(); });
    }

    void start()
    {
        m_clock.start();
        m_last = 0;
        m_timer.start();
    }

    void stop()
    {
        tick();
        m_timer.stop();
    }

    qint64 longestNs() const { return m_longest; }

private:
    void tick()
    {
        const qint64 now = m_clock.nsecsElapsed();
        m_longest = std::max(m_longest, now - m_last);
        m_last = now;
    }

    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longest = 0;
};

double median(QList<qint64> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2) / 1e6;
}

double best(const QList<qint64> &values)
{
    return *std::min_element(values.begin(), values.end()) / 1e6;
}

QVariant runAndWait(QWebEnginePage *page, const QString &script,
                    quint32 world = QWebEngineScript::ApplicationWorld)
{
    QEventLoop loop;
    QVariant answer;
    page->runJavaScript(script, world, [&](const QVariant &value) {
        answer = value;
        loop.quit();
    });
    loop.exec();
    return answer;
}

class Bench
{
public:
    Bench() : m_page(new QWebEnginePage(&m_profile)), m_session(m_page)
    {
        m_profile.installUrlSchemeHandler("bench", &m_scheme);
        // Shown as the program shows it, so the page renders as it loads.
        m_view.setPage(m_page);
        m_view.resize(1024, 768);
        m_view.show();
        m_reference = u'(' + referenceLoop + u")("_s + referenceArguments() + u')';
        m_plain = u'(' + plainLoop + u")("_s + plainArguments() + u')';
    }

    ~Bench()
    {
        m_view.setPage(nullptr);
        delete m_page;
    }

    // Loads the address; when it has loaded, `work` runs and calls back when
    // its last write is done. Returns the time from the load to the page
    // laid out again with its last box filled.
    qint64 measure(const QUrl &url, StallWatch &stalls,
                   const std::function<void(std::function<void()>)> &work)
    {
        QEventLoop loop;
        QElapsedTimer clock;
        qint64 elapsed = -1;
        const auto connection =
            QObject::connect(m_page, &QWebEnginePage::loadFinished, &loop, [&](bool ok) {
                if (!ok) {
                    std::fprintf(stderr, "the page did not load\n");
                    loop.exit(1);
                    return;
                }
                clock.start();
                stalls.start();
                work([&] {
                    m_page->runJavaScript(Rerendered, QWebEngineScript::ApplicationWorld,
                                          [&](const QVariant &filled) {
                                              elapsed = clock.nsecsElapsed();
                                              stalls.stop();
                                              loop.exit(filled.toBool() ? 0 : 2);
                                          });
                });
            });
        m_page->load(url);
        const int failed = loop.exec();
        QObject::disconnect(connection);
        if (failed) {
            std::fprintf(stderr, "%s\n", failed == 2 ? "the last box was not filled" : "");
            std::exit(1);
        }
        return elapsed;
    }

    // The program's way: the fill session, as the main window drives it.
    qint64 fill(const QUrl &url)
    {
        return measure(url, m_fillStalls, [this](std::function<void()> done) {
            auto connection = std::make_shared<QMetaObject::Connection>();
            *connection = QObject::connect(&m_session, &PageFillSession::fillReported, m_page,
                                           [this, connection, done](const FillReport &report) {
                                               if (report == FillReport())
                                                   return;
                                               QObject::disconnect(*connection);
                                               lastReport = report;
                                               done();
                                           });
            m_session.pageLoaded(true);
        });
    }

    qint64 reference(const QUrl &url)
    {
        return measure(url, m_referenceStalls, [this](std::function<void()> done) {
            m_page->runJavaScript(m_reference, QWebEngineScript::ApplicationWorld,
                                  [done](const QVariant &) { done(); });
        });
    }

    qint64 plain(const QUrl &url)
    {
        return measure(url, m_plainStalls, [this](std::function<void()> done) {
            m_page->runJavaScript(m_plain, QWebEngineScript::ApplicationWorld,
                                  [done](const QVariant &) { done(); });
        });
    }

    // Opens the small pages of a site, each filled as the program does.
    void openSmallPages(const QString &site)
    {
        for (const QString &path : {u"/login.html"_s, u"/categories.html"_s}) {
            QEventLoop loop;
            const auto connection = QObject::connect(&m_session, &PageFillSession::fillReported,
                                                     &loop, [&](const FillReport &report) {
                                                         if (report != FillReport())
                                                             loop.quit();
                                                     });
            const auto loaded = QObject::connect(m_page, &QWebEnginePage::loadFinished, &loop,
                                                 [this](bool ok) { m_session.pageLoaded(ok); });
            m_page->load(QUrl(u"bench://"_s + site + path));
            loop.exec();
            QObject::disconnect(connection);
            QObject::disconnect(loaded);
        }
    }

    static void compare(const char *title, const QList<qint64> &fills, const QList<qint64> &plains,
                        const QList<qint64> &references)
    {
        std::printf("%s\n", title);
        std::printf(
            "  plain in-page loop (names only): median %.1f ms, best %.1f ms over %lld runs\n",
            median(plains), best(plains), qlonglong(plains.size()));
        std::printf("  in-page loop with recognition:   median %.1f ms, best %.1f ms\n",
                    median(references), best(references));
        std::printf("  fillPage:                        median %.1f ms, best %.1f ms\n",
                    median(fills), best(fills));
        std::printf("  ratio fillPage / plain loop: median %.2f, best %.2f, worst run %.2f "
                    "(goal: at most 1.20)\n",
                    median(fills) / median(plains), best(fills) / best(plains),
                    worstRatio(fills, plains));
        std::printf("  ratio fillPage / loop with recognition: median %.2f, best %.2f\n",
                    median(fills) / median(references), best(fills) / best(references));
    }

    // The largest ratio of a run of the fill to the plain loop's run of the
    // same round.
    static double worstRatio(const QList<qint64> &fills, const QList<qint64> &plains)
    {
        double worst = 0;
        for (qsizetype at = 0; at < std::min(fills.size(), plains.size()); ++at)
            worst = std::max(worst, double(fills.at(at)) / double(plains.at(at)));
        return worst;
    }

    // How many rounds of its own work the busy page gets done in a fixed
    // time after it has been filled, with the program's watch for late
    // content running or with a fill that does not watch.
    int busyRounds(const QString &site, bool watched)
    {
        QEventLoop loop;
        const auto filled = [&] { QTimer::singleShot(0, &loop, &QEventLoop::quit); };
        const auto reported = QObject::connect(&m_session, &PageFillSession::fillReported, &loop,
                                               [&](const FillReport &report) {
                                                   if (report != FillReport())
                                                       filled();
                                               });
        const auto loaded =
            QObject::connect(m_page, &QWebEnginePage::loadFinished, &loop, [&](bool ok) {
                if (watched)
                    m_session.pageLoaded(ok);
                else
                    fillPage(m_page, [&](const FillResult &) { filled(); });
            });
        m_page->load(QUrl(u"bench://"_s + site + u"/busy.html"_s));
        loop.exec();
        QObject::disconnect(loaded);
        QObject::disconnect(reported);
        const int before =
            runAndWait(m_page, u"window.rounds"_s, QWebEngineScript::MainWorld).toInt();
        QEventLoop wait;
        QTimer::singleShot(BusyMilliseconds, &wait, &QEventLoop::quit);
        wait.exec();
        return runAndWait(m_page, u"window.rounds"_s, QWebEngineScript::MainWorld).toInt() - before;
    }

    QWebEnginePage *page() const { return m_page; }
    FillReport lastReport;
    StallWatch m_fillStalls;
    StallWatch m_referenceStalls;
    StallWatch m_plainStalls;

private:
    PageScheme m_scheme;
    QWebEngineProfile m_profile;
    QWebEngineView m_view;
    QWebEnginePage *m_page;
    WebPageFillSession m_session;
    QString m_reference;
    QString m_plain;
};

} // namespace

int main(int argc, char **argv)
{
    QWebEngineUrlScheme scheme("bench");
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::LocalAccessAllowed);
    QWebEngineUrlScheme::registerScheme(scheme);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    bool fillOnly = false;
    const QStringList arguments = app.arguments();
    for (qsizetype at = 1; at < arguments.size(); ++at) {
        if (arguments.at(at) == u"--groups"_s && at + 1 < arguments.size()) {
            Groups = std::max(1, arguments.at(++at).toInt());
        } else if (arguments.at(at) == u"--fill-only"_s) {
            fillOnly = true;
        } else {
            std::fprintf(stderr, "usage: fill_benchmark [--groups N] [--fill-only]\n");
            return 2;
        }
    }

    for (int number = 1; number <= ProfileFieldCount; ++number)
        CurrentProfile.field(number) = fieldLabel(number) + u" of the benchmark profile"_s;
    CurrentProfile.summary = u"A summary\r\nover two lines"_s;

    Bench bench;
    int site = 0;
    const auto freshSite = [&site] { return u"site"_s + QString::number(++site); };
    const auto large = [](const QString &host) {
        return QUrl(u"bench://"_s + host + u"/large.html"_s);
    };

    // The program folder holds the site memory; every site the benchmark
    // opens has lessons in it, measured on the pages that use them.
    QTemporaryDir folder;
    if (!folder.isValid())
        qFatal("no folder for the site memory");
    setProgramFolder(folder.path());
    constexpr int SitesInMemory = 100;
    constexpr int LessonsPerSite = 40;
    {
        QFile memory(SiteMemory::defaultPath());
        if (!memory.open(QIODevice::WriteOnly) ||
            memory.write(SiteMemory::format(memoryOfManySites(SitesInMemory, LessonsPerSite))) < 0)
            qFatal("the site memory could not be written");
    }
    int taughtSite = 0;
    const auto freshTaughtSite = [&taughtSite] {
        return u"taught"_s + QString::number(++taughtSite);
    };

        // One of each first, so none pays for warming the browser up.
    bench.plain(large(freshSite()));
    bench.reference(large(freshSite()));
    bench.fill(large(freshSite()));

    // Sites with lessons against sites without.
    QList<qint64> taughtFills;
    QList<qint64> taughtPlains;
    QList<qint64> taughtReferences;
    QList<qint64> untaughtFills;
    FillReport taughtReport;
    for (int repetition = 0; repetition < Repetitions; ++repetition) {
        taughtPlains.append(bench.plain(large(freshTaughtSite())));
        taughtReferences.append(bench.reference(large(freshTaughtSite())));
        taughtFills.append(bench.fill(large(freshTaughtSite())));
        taughtReport = bench.lastReport;
        untaughtFills.append(bench.fill(large(freshSite())));
    }

    QList<qint64> freshFills;
    QList<qint64> freshPlains;
    QList<qint64> freshReferences;
    QList<qint64> laterFills;
    QList<qint64> laterPlains;
    QList<qint64> laterReferences;
    for (int repetition = 0; repetition < Repetitions; ++repetition) {
        freshPlains.append(bench.plain(large(freshSite())));
        freshReferences.append(bench.reference(large(freshSite())));
        freshFills.append(bench.fill(large(freshSite())));

        QString host = freshSite();
        bench.openSmallPages(host);
        laterPlains.append(bench.plain(large(host)));
        host = freshSite();
        bench.openSmallPages(host);
        laterReferences.append(bench.reference(large(host)));
        host = freshSite();
        bench.openSmallPages(host);
        laterFills.append(bench.fill(large(host)));
    }

    const int elements =
        runAndWait(bench.page(), u"document.getElementsByTagName('*').length"_s).toInt();
    std::printf("page: %d elements, %d boxes\n", elements, Groups);
    Bench::compare("first page of its site:", freshFills, freshPlains, freshReferences);
    Bench::compare("after two other pages of the same site:", laterFills, laterPlains,
                   laterReferences);
    std::printf("longest user-interface stall during fillPage: %.1f ms (plain loop: %.1f ms, "
                "loop with recognition: %.1f ms)\n",
                bench.m_fillStalls.longestNs() / 1e6, bench.m_plainStalls.longestNs() / 1e6,
                bench.m_referenceStalls.longestNs() / 1e6);
    std::printf("site memory: %d sites of %d lessons each in %s\n", SitesInMemory, LessonsPerSite,
                qPrintable(SiteMemory::FileName));
    Bench::compare("first page of a site with lessons:", taughtFills, taughtPlains, taughtReferences);
    std::printf("  boxes filled there: %d, %d of them as taught\n", taughtReport.boxes,
                taughtReport.remembered);
    std::printf("  fillPage on a site without lessons: median %.1f ms, best %.1f ms\n",
                median(untaughtFills), best(untaughtFills));
    if (fillOnly)
        return 0;

    // The watch on a page that never rests.
    QList<qint64> quiet;
    QList<qint64> watched;
    for (int repetition = 0; repetition < 5; ++repetition) {
        quiet.append(bench.busyRounds(freshSite(), false));
        watched.append(bench.busyRounds(freshSite(), true));
    }
    std::printf("busy large page, rounds of its own work in the %d ms after the fill: median %.0f "
                "with a fill that does not watch, %.0f with the watch (%.1f%% fewer)\n",
                BusyMilliseconds, median(quiet) * 1e6, median(watched) * 1e6,
                100.0 * (1.0 - median(watched) / median(quiet)));
    return 0;
}
