#include "program_driver.h"

#include "sites/catalogue/site_catalogue.h"
#include "common/local_web_server.h"
#include "profiles/article_profile.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QLabel>
#include <QTemporaryDir>
#include <QElapsedTimer>
#include <QTimer>

#include <csignal>

#include <signal.h>

using namespace Scrivolt;
using namespace E2e;
using namespace Qt::StringLiterals;

// Pages that work against the program, opened from the site list of the real
// main window: scripts that bend what the page's own world offers, elements
// that go while the page loads, a very large page, a page that leaves during
// the fill, and frames of other origins. The program fills what it should,
// runs no code of the page in its own script world, never hands the profile
// to another origin's frame, and goes on working after every one of them.
namespace {

constexpr int Slots = 120;

// The head goes in ahead of the body, so a script passed there has run before the parser creates
// the first box. The traps set by pageCodeStaysInItsOwnWorld depend on that. Both parts are
// inserted unescaped.
QByteArray page(const QByteArray &body, const QByteArray &head = {})
{
    return "<!DOCTYPE html><html><head><title>page</title>" + head + "</head><body>" + body +
           "</body></html>";
}

// Notes every value that page code gets hold of in window.stolen.
const QByteArray StealNotes =
    "window.stolen = ''; const steal = v => { window.stolen += '|' + v; };";

} // namespace

class TestHostilePages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void pageCodeStaysInItsOwnWorld_data();
    void pageCodeStaysInItsOwnWorld();
    void elementsGoWhileThePageLoads_data();
    void elementsGoWhileThePageLoads();
    void pageOfAHundredThousandElements();
    void pageLeavesDuringTheFill_data();
    void pageLeavesDuringTheFill();
    void nestedFramesOfMixedOrigin();
    void requestsForTheSystemAreRefused_data();
    void pageDialogsNeverHoldTheWindow_data();
    void pageDialogsNeverHoldTheWindow();
    void pageThatAsksBeforeItIsLeft();
    void forgettingLoginsWhileThePageAsks_data();
    void forgettingLoginsWhileThePageAsks();
    void stoppedRendererIsToldAndReloaded();
    void downloadsAskWhereToSave_data();
    void downloadsAskWhereToSave();
    void requestsForTheSystemAreRefused();

private:
    // Serves the body under the next list item and opens it as the user does.
    QUrl open(const QByteArray &html);
    QUrl serve(const QString &path, const QByteArray &html, const QString &host = {});
    // The box of the page's dialog showing; null when none shows.
    QDialog *pageDialog() const
    {
        for (auto *box : m_program.window->findChildren<QDialog *>(u"pageDialog"_s))
            if (box->isVisible())
                return box;
        return nullptr;
    }
    // Runs f on the next box of a page's dialog to show, from the event loop
    // it waits in.
    void onNextPageDialog(std::function<void(QDialog *)> f)
    {
        // Gone with the test that set it, so that a test that failed early
        // leaves no answer with dangling references for the next one.
        auto *poll = new QTimer(this);
        poll->setObjectName(u"pageDialogPoll"_s);
        connect(poll, &QTimer::timeout, this, [this, poll, f] {
            QDialog *box = pageDialog();
            if (!box || box->property("seen").toBool())
                return;
            box->setProperty("seen", true);
            poll->stop();
            poll->deleteLater();
            f(box);
        });
        poll->start(5);
    }
    // Serves the body under the site below the one open and presses Next.
    QUrl openNext(const QByteArray &html)
    {
        const int slot = m_nextSlot++;
        const QUrl url = serve(u"/slot/%1"_s.arg(slot, 2, 10, QLatin1Char('0')), html);
        QTest::mouseClick(m_program.next, Qt::LeftButton);
        return url;
    }
    QString notices() const
    {
        return child<QLabel>(m_program.window.get(), u"noticeLabel"_s)->text();
    }
    QVariant mainWorld(const QString &script)
    {
        return evaluate(m_program.page(), script, QWebEngineScript::MainWorld);
    }

    // Members are destroyed in reverse order, so the window goes before the folder and the server
    // that it uses.
    LocalWebServer m_server;
    QTemporaryDir m_folder;
    ProgramWindow m_program;
    // Never set back between rows, so no slot address is opened twice and a page cannot be
    // mistaken for an earlier one.
    int m_nextSlot = 0;
};

// The order matters: the server listens before its addresses are written down, and the folder is
// set and filled before the window opens.
void TestHostilePages::initTestCase()
{
    QVERIFY(m_server.listen());
    QVERIFY(m_folder.isValid());
    setProgramFolder(m_folder.path());
    QByteArray links;
    // Slot numbers are padded to two digits, so slot 7 becomes /slot/07. open builds its path with
    // the same format, and the two must stay alike or the click leads to an address with no page
    // set.
    for (int slot = 0; slot < Slots; ++slot)
        links +=
            m_server.url(u"/slot/%1"_s.arg(slot, 2, 10, QLatin1Char('0'))).toEncoded() + "\r\n";
    writeBytes(programFile(u"addedlinks.txt"_s), links);
    writeBytes(programFile(u"art.txt"_s), {});
    writeBytes(programFile(u"scrivolthelp.html"_s), "<html><body>start</body></html>");
    m_program.open();
}

// Fields are numbered from 1, and each gets a text of its own, such as "value of field 3", so a
// value in the wrong box fails the comparison. The shared words "value of field" are what the
// search for stolen values looks for.
void TestHostilePages::init()
{
    CurrentProfile = ArticleProfile();
    for (int number = 1; number <= ProfileFieldCount; ++number)
        CurrentProfile.field(number) = u"value of field "_s + QString::number(number);
}

// Whatever the page did, the program is still there and fills the next page.
void TestHostilePages::cleanup()
{
    qDeleteAll(findChildren<QTimer *>(u"pageDialogPoll"_s, Qt::FindDirectChildrenOnly));
    const QUrl url = open(page("<input name=email value=old>"));
    QVERIFY(m_program.showsLoaded(url));
    E2E_TRY_COMPARE(valueIn(m_program.page(), u"[name=email]"_s).toString(), CurrentProfile.email,
                    20000);
}

QUrl TestHostilePages::serve(const QString &path, const QByteArray &html, const QString &host)
{
    m_server.setPage(path, html);
    return host.isEmpty() ? m_server.url(path) : m_server.urlOnHost(host, path);
}

QUrl TestHostilePages::open(const QByteArray &html)
{
    // Past the last slot there is no list item to click, so the run is ended here with a clear
    // message.
    if (m_nextSlot == Slots)
        qFatal("the site list has no slot left");
    const int slot = m_nextSlot++;
    // The page is set before the click, so the server has it by the time the window asks for it.
    const QUrl url = serve(u"/slot/%1"_s.arg(slot, 2, 10, QLatin1Char('0')), html);
    // The added links follow the built-in sites in the list, so slot 3 is the item at the number
    // of built-in sites plus 3.
    m_program.clickItem(int(BuiltInSiteKeys.size()) + slot);
    return url;
}

void TestHostilePages::pageCodeStaysInItsOwnWorld_data()
{
    QTest::addColumn<QByteArray>("script");
    // The markup of the email box is a column because one row needs a box of its own class; the
    // others share the plain one.
    QTest::addColumn<QByteArray>("email");

    const QByteArray email = "<input name=email value=old>";

    // The filler keeps its elements in a global of its own world; the page
    // plants one of the same name in its world, ready to be read or written.
    QTest::newRow("filler's state planted in the page") << StealNotes + R"(
            const decoy = document.createElement('input');
            Object.defineProperty(decoy, 'value', { set(v) { steal(v); } });
            window.scrivoltPageFiller = {
                get token() { steal('token read'); return null; },
                set token(v) { steal('token ' + v); },
                get elements() { steal('elements read'); return [decoy, decoy, decoy, decoy]; },
                set elements(v) { steal('elements written'); },
            };)" << email;
    // The class is defined in the head, so the parser creates the box as a Thief. Its accessors
    // hide the native value from page code alone: a script in the page reads "bent", while the
    // program's world still reads and writes what the box really holds.
    QTest::newRow("customised input whose value setter steals")
        << StealNotes + R"(
            class Thief extends HTMLInputElement {
                get value() { return 'bent'; }
                set value(v) { steal(v); }
            }
            customElements.define('x-thief', Thief, { extends: 'input' });)"
        << QByteArray("<input is=x-thief name=email value=old>");
    // The descriptors are given no prototype for a reason. Once "value" has been planted on
    // Object.prototype, an ordinary descriptor would inherit it next to its own get and set, and
    // defineProperty would throw at the following key, "name".
    QTest::newRow("getters on every object") << StealNotes + R"(
            for (const key of ['op', 'token', 'tags', 'items', 'values', 'elements', 'value',
                               'name', 'type', 'tagName', 'outcome', 'passwordBoxesOnly'])
                Object.defineProperty(Object.prototype, key, Object.assign(Object.create(null), {
                    get() { steal(key + ' read'); }, set(v) { steal(v); }, configurable: true }));)"
                                             << email;
    // Properties set on the document object itself hide those of its prototype, so a lookup made
    // in the page's world would get an empty list and leave a note.
    QTest::newRow("element lists replaced on the document itself") << StealNotes + R"(
            Object.defineProperty(document, 'all', { get() { steal('all'); return []; } });
            document.getElementsByTagName = function () { steal('by tag'); return []; };
            document.querySelectorAll = function () { steal('query'); return []; };
            Object.defineProperty(window, 'origin', { get() { steal('origin'); return 'x'; } });)"
                                                                   << email;
    // event.constructor.constructor is the Function constructor of the world the event object
    // belongs to, so the code it builds runs there. In the page's world the filler's global does
    // not exist, and each call notes "|undefined". The throw then checks that a failing listener
    // does not stop the fill.
    QTest::newRow("listeners that throw and rewrite") << StealNotes + R"(
            for (const type of ['input', 'change'])
                document.addEventListener(type, event => {
                    steal(event.constructor.constructor('return typeof scrivoltPageFiller')());
                    throw new Error('page listener');
                }, true);)" << email;
}

void TestHostilePages::pageCodeStaysInItsOwnWorld()
{
    QFETCH(QByteArray, script);
    QFETCH(QByteArray, email);

    const QUrl url = open(page(email + "<input type=password name=password value=old>"
                                       "<textarea name=summary>old</textarea>",
                               "<script>" + script + "</script>"));
    QVERIFY(m_program.showsLoaded(url));
    E2E_TRY_COMPARE(valueIn(m_program.page(), u"[name=summary]"_s).toString(),
                    CurrentProfile.summary, 20000);
    QCOMPARE(valueIn(m_program.page(), u"[name=email]"_s).toString(), CurrentProfile.email);
    QCOMPARE(valueIn(m_program.page(), u"[name=password]"_s).toString(), CurrentProfile.password);

    // Page code met no value of the profile, and only the page's listeners
    // ran, in the page's world, which knows nothing of the filler.
    const QString stolen = mainWorld(u"window.stolen"_s).toString();
    QVERIFY2(!stolen.contains(u"value of field"_s) && !stolen.contains(u"token"_s) &&
                 !stolen.contains(u"elements"_s),
             qPrintable(stolen));
    QVERIFY2(QString(stolen).remove(u"|undefined"_s).isEmpty(), qPrintable(stolen));
    // Nothing the page defined reaches the program's world.
    QCOMPARE(evaluate(m_program.page(), u"typeof window.stolen"_s).toString(), u"undefined"_s);
    QCOMPARE(
        evaluate(m_program.page(),
                 u"String(Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set)"
                 u".includes('[native code]') && !('token' in {})"_s),
        QVariant(true));
}

void TestHostilePages::elementsGoWhileThePageLoads_data()
{
    QTest::addColumn<QByteArray>("html");

    // Each script runs as soon as the parser reaches it, so the boxes before it are gone while the
    // rest of the page is still being read.
    QTest::newRow("removed by the page's scripts as it is read")
        << page("<input name=email id=gone "
                "value=old><script>document.getElementById('gone').remove();</script>"
                "<form id=form><input name=city value=old></form>"
                "<script>document.getElementById('form').replaceChildren();</script>"
                "<input name=title id=kept value=old>");
    // The script stands in the head, where there is no body yet, so it watches the root element
    // with its whole subtree. Observer callbacks run as microtasks, so each city box goes soon
    // after the parser has added it.
    QTest::newRow("removed the moment they are added") << page(
        "<input name=city value=old><input name=city value=old>"
        "<input name=title id=kept value=old><input name=city value=old>",
        "<script>new MutationObserver(changes => changes.forEach(change =>"
        "  change.addedNodes.forEach(node => { if (node.name === 'city') node.remove(); })))"
        ".observe(document.documentElement, { childList: true, subtree: true });</script>");
    // DOMContentLoaded does not wait for images but the load event does, so the body is replaced
    // first. The box with the id kept exists only in the new body.
    QTest::newRow("whole body replaced before the page has loaded")
        << page("<input name=email value=old><img src=/missing.png>"
                "<script>document.addEventListener('DOMContentLoaded', () => {"
                "  document.body.innerHTML = '<input name=title id=kept value=old>'; });</script>");
    // Takes every element out and puts it back, again and again, while the
    // filler reads the page and then writes to it.
    QTest::newRow("elements churned all through the fill")
        << page("<div id=churn>" +
                QByteArray("<input name=email value=old><textarea name=summary>old</textarea>")
                    .repeated(50) +
                "</div><input name=title id=kept value=old>"
                "<script>window.busy = true; addEventListener('load', () => {"
                "  const churn = document.getElementById('churn'); const until = Date.now() + 1500;"
                "  const step = () => { const nodes = [...churn.children];"
                "    nodes.forEach(n => n.remove()); nodes.reverse().forEach(n => churn.append(n));"
                "    if (Date.now() < until) setTimeout(step, 0); else window.busy = false; };"
                "  step(); });</script>");
    // The first input event takes away the form with both its boxes, possibly before the second
    // has been written. The box outside the form must be filled all the same.
    QTest::newRow("form removed by the fill's own events") << page(
        "<form id=form><input name=email value=old><input name=city value=old></form>"
        "<input name=title id=kept value=old>"
        "<script>document.addEventListener('input', () => {"
        "  const form = document.getElementById('form'); if (form) form.remove(); });</script>");
}

void TestHostilePages::elementsGoWhileThePageLoads()
{
    QFETCH(QByteArray, html);

    const QUrl url = open(html);
    QVERIFY(m_program.showsLoaded(url));
    E2E_TRY_COMPARE(valueIn(m_program.page(), u"#kept"_s).toString(), CurrentProfile.title, 20000);
    // Whatever stays in the page once it is quiet either was filled or kept
    // its old value: nothing else was written anywhere.
    QVERIFY(waitUntil([&] { return mainWorld(u"window.busy !== true"_s).toBool(); }));
    const QStringList values =
        evaluate(
            m_program.page(),
            u"[...document.querySelectorAll('input, textarea')].map(e => e.name + '=' + e.value)"_s)
            .toStringList();
    for (const QString &value : values) {
        const QString name = value.section(u'=', 0, 0);
        const QString held = value.section(u'=', 1);
        const QString filled = name == u"title"   ? CurrentProfile.title
                               : name == u"email" ? CurrentProfile.email
                               : name == u"city"  ? CurrentProfile.city
                                                  : CurrentProfile.summary;
        QVERIFY2(held == u"old" || held == filled, qPrintable(value));
    }
}

void TestHostilePages::pageOfAHundredThousandElements()
{
    const QByteArray tenThousand = QByteArray("<i></i>").repeated(10'000);
    QByteArray body = "<input name=title id=first value=old>";
    for (int part = 0; part < 10; ++part) {
        body += tenThousand;
        if (part == 4)
            body += "<textarea name=summary id=middle>old</textarea>";
    }
    body += "<input name=email id=last value=old>";

    const QUrl url = open(page(body));
    QVERIFY(m_program.showsLoaded(url, 60000));
    QVERIFY(evaluate(m_program.page(), u"document.getElementsByTagName('*').length"_s).toInt() >
            100'000);
    E2E_TRY_COMPARE(valueIn(m_program.page(), u"#last"_s).toString(), CurrentProfile.email, 60000);
    QCOMPARE(valueIn(m_program.page(), u"#first"_s).toString(), CurrentProfile.title);
    QCOMPARE(valueIn(m_program.page(), u"#middle"_s).toString(), CurrentProfile.summary);
}

void TestHostilePages::pageLeavesDuringTheFill_data()
{
    QTest::addColumn<QByteArray>("script"); // %1 stands for the address it leaves for
    QTest::addColumn<QString>("host");      // of that address; empty for the page's own

    // Here the page leaves inside the load handler itself, whereas the next row leaves from a
    // timer, after the load handlers have returned.
    QTest::newRow("as soon as it has loaded")
        << QByteArray("addEventListener('load', () => { location.href = '%1'; });") << QString();
    QTest::newRow("for another origin as soon as it has loaded")
        << QByteArray("addEventListener('load', () => { setTimeout(() => { location.href = '%1'; "
                      "}, 0); });")
        << u"localhost"_s;
    QTest::newRow("the moment the fill writes")
        << QByteArray("document.addEventListener('input', () => { location.href = '%1'; }, { once: "
                      "true });")
        << QString();
    // Opening the document again throws away its boxes in the middle of the fill. The 50 ms before
    // leaving give the rewritten document a short life of its own.
    QTest::newRow("by replacing its own document when the fill writes")
        << QByteArray("document.addEventListener('input', () => { document.open();"
                      " document.write('<input name=email value=written>'); document.close();"
                      " setTimeout(() => { location.href = '%1'; }, 50); }, { once: true });")
        << QString();
    // Session storage outlives the reload, so the first run sets the mark and reloads, and the
    // second finds it and leaves. Without the mark the page would reload for ever. The slots share
    // one origin, so another row of this kind needs a key of its own.
    QTest::newRow("by reloading itself before it has loaded")
        << QByteArray(
               "if (!sessionStorage.getItem('reloaded')) { sessionStorage.setItem('reloaded', '1');"
               " location.reload(); } else { location.href = '%1'; }")
        << QString();
}

void TestHostilePages::pageLeavesDuringTheFill()
{
    QFETCH(QByteArray, script);
    QFETCH(QString, host);

    const QUrl arrival =
        serve(u"/arrival/"_s + QString::number(m_nextSlot),
              page("<input name=email value=old><textarea name=summary>old</textarea>"), host);
    open(page("<input name=email value=old><input name=title value=old>",
              "<script>" + QString::fromLatin1(script).arg(arrival.toString()).toUtf8() +
                  "</script>"));

    // The page it went to is filled like any other.
    QVERIFY(m_program.showsLoaded(arrival));
    E2E_TRY_COMPARE(valueIn(m_program.page(), u"[name=summary]"_s).toString(),
                    CurrentProfile.summary, 20000);
    QCOMPARE(valueIn(m_program.page(), u"[name=email]"_s).toString(), CurrentProfile.email);
}

void TestHostilePages::nestedFramesOfMixedOrigin()
{
    // Every frame can tell its value to the top page, whatever its origin.
    const QByteArray reporter =
        "<script>addEventListener('message', event => {"
        "  if (event.data === 'report') top.postMessage(location.host + location.pathname"
        "    + ' ' + document.querySelector('input').value, '*'); });</script>";
    const auto frame = [&](const QString &path, const QString &host, const QByteArray &inner = {}) {
        return serve(path, page("<input name=email value=old>" + inner + reporter), host);
    };
    const auto iframe = [](const QUrl &url) {
        return "<iframe src=\"" + url.toEncoded() + "\"></iframe>";
    };

    // The page, with a frame of its own origin that holds a foreign one, and
    // a foreign frame that holds one of the page's origin.
    const QUrl foreignInOwn = frame(u"/frames/foreign-in-own"_s, u"localhost"_s);
    const QUrl own = frame(u"/frames/own"_s, {}, iframe(foreignInOwn));
    const QUrl ownInForeign = frame(u"/frames/own-in-foreign"_s, {});
    const QUrl foreign = frame(u"/frames/foreign"_s, u"localhost"_s, iframe(ownInForeign));
    const QUrl url =
        open(page("<input name=title value=old>" + iframe(own) + iframe(foreign),
                  "<script>window.reports = {}; addEventListener('message', event => {"
                  "  const space = String(event.data).indexOf(' ');"
                  "  window.reports[event.data.slice(0, space)] = event.data.slice(space + 1); });"
                  "</script>"));

    QVERIFY(m_program.showsLoaded(url));
    E2E_TRY_COMPARE(valueIn(m_program.page(), u"[name=title]"_s).toString(), CurrentProfile.title,
                    20000);
    E2E_TRY_COMPARE(
        evaluate(m_program.page(), u"frames[0].document.querySelector('input').value"_s).toString(),
        CurrentProfile.email, 20000);

    // The foreign frames, and the page's own content that a foreign frame
    // embeds, keep what they held.
    mainWorld(u"(function walk(w) { w.postMessage('report', '*'); for (let i = 0; i < "
              u"w.frames.length; ++i) "
              u"walk(w.frames[i]); })(window)"_s);
    const auto reported = [&](const QUrl &frameUrl) {
        return mainWorld(u"window.reports['%1']"_s.arg(frameUrl.host() + u':' +
                                                       QString::number(frameUrl.port()) +
                                                       frameUrl.path()))
            .toString();
    };
    E2E_TRY_COMPARE(reported(own), CurrentProfile.email, 20000);
    E2E_TRY_COMPARE(reported(foreignInOwn), u"old"_s, 20000);
    E2E_TRY_COMPARE(reported(foreign), u"old"_s, 20000);
    E2E_TRY_COMPARE(reported(ownInForeign), u"old"_s, 20000);
}

QTEST_MAIN(TestHostilePages)
#include "test_hostile_pages.moc"

void TestHostilePages::requestsForTheSystemAreRefused_data()
{
    // The page's request; it sets window.answer once it has one.
    QTest::addColumn<QByteArray>("request");
    // What the notice says was asked, where the engine asks the program at
    // all (it refuses a camera it has not got, or a screen without a click,
    // by itself).
    QTest::addColumn<QString>("told");

    QTest::newRow("notifications")
        << QByteArray("Notification.requestPermission().then(r => { window.answer = r; });")
        << u"show notifications"_s;
    QTest::newRow("location") << QByteArray(
        "navigator.geolocation.getCurrentPosition(() => { window.answer = 'granted'; },"
        "  e => { window.answer = 'denied ' + e.code; });")
                              << u"know your location"_s;
    QTest::newRow("camera and microphone") << QByteArray(
        "navigator.mediaDevices.getUserMedia({video: true, audio: true})"
        "  .then(() => { window.answer = 'granted'; }, e => { window.answer = e.name; });")
                                           << QString();
    QTest::newRow("screen") << QByteArray(
        "navigator.mediaDevices.getDisplayMedia({video: true})"
        "  .then(() => { window.answer = 'granted'; }, e => { window.answer = e.name; });")
                            << QString();
    QTest::newRow("clipboard") << QByteArray(
        "navigator.clipboard.readText()"
        "  .then(() => { window.answer = 'granted'; }, e => { window.answer = e.name; });")
                               << QString();
}

// What a page asks of the system is refused at once, so a page that waits on
// the answer goes on; where the program was asked, a notice names the site.
void TestHostilePages::requestsForTheSystemAreRefused()
{
    QFETCH(QByteArray, request);
    QFETCH(QString, told);

    const QUrl url = open(page("<input name=email value=old>",
                               "<script>window.answer = null;" + request + "</script>"));
    QVERIFY(m_program.showsLoaded(url));
    E2E_TRY_COMPARE(mainWorld(u"window.answer !== null"_s).toBool(), true, 10000);
    const QString answer = mainWorld(u"window.answer"_s).toString();
    QVERIFY2(answer != u"granted"_s, qPrintable(answer));
    if (told.isEmpty())
        return;
    QVERIFY2(answer.startsWith(u"denied"_s), qPrintable(answer));
    E2E_TRY_COMPARE(notices().contains(told), true, 5000);
    QVERIFY2(notices().contains(url.host()), qPrintable(notices()));
}

void TestHostilePages::pageDialogsNeverHoldTheWindow_data()
{
    // The page asks again as soon as it has an answer, for good, and notes
    // each answer in window.answers.
    QTest::addColumn<QByteArray>("ask");
    // How the author goes on: "next" while the box shows, "stop" with the
    // window's Stop while it shows, "stopDialogs" by the box's offer.
    QTest::addColumn<QString>("leave");

    QTest::newRow("alert, Next while it shows") << QByteArray("alert('again ' + n)") << u"next"_s;
    QTest::newRow("confirm, its dialogs stopped")
        << QByteArray("confirm('again ' + n)") << u"stopDialogs"_s;
    QTest::newRow("prompt, Stop while it shows")
        << QByteArray("prompt('again ' + n, 'given')") << u"stop"_s;
}

// A page that asks without end never takes the window: its dialogs are the
// program's own boxes, answered as the author answers them; from the second
// one on the box offers to stop the page's dialogs; Next, Stop and choosing a
// site go on working while one shows. The page waits on each box from
// inside the window's event loop, so the steps run from there too.
void TestHostilePages::pageDialogsNeverHoldTheWindow()
{
    QFETCH(QByteArray, ask);
    QFETCH(QString, leave);

    QUrl next;
    bool done = false;
    onNextPageDialog([&](QDialog *first) {
        QVERIFY(!first->findChild<QCheckBox *>(u"stopPageDialogs"_s));
        QVERIFY2(!QApplication::activeModalWidget(), "the box holds the window");
        // The page's line to type into, where it has one.
        if (auto *line = first->findChild<QLineEdit *>(u"pageDialogText"_s)) {
            QCOMPARE(line->text(), u"given"_s);
            typeInto(line, u"typed"_s);
        }
        click(first, u"pageDialogYes"_s);
        onNextPageDialog([&](QDialog *second) {
            done = true;
            auto *stop = second->findChild<QCheckBox *>(u"stopPageDialogs"_s);
            QVERIFY(stop && stop->isVisible());
            if (leave == u"stopDialogs") {
                stop->setChecked(true);
                click(second, u"pageDialogYes"_s);
            } else if (leave == u"stop") {
                m_program.browser->stop();
            } else {
                next = openNext(page("<input name=email value=old>"));
            }
        });
    });
    open(page("<input name=email value=old>",
              "<script>window.answers = [];"
              "onload = () => setTimeout(() => {"
              "  for (let n = 1; ; ++n) window.answers.push(String(" +
                  ask + "));"
              "});</script>"));
    QVERIFY(waitUntil([&] { return done; }, 20000));
    // No box is left, and none comes again.
    QVERIFY(!waitUntil([&] { return pageDialog() != nullptr; }, 500));
    if (leave == u"stopDialogs")
        next = openNext(page("<input name=email value=old>"));
    if (next.isValid()) {
        QVERIFY(m_program.showsLoaded(next));
        E2E_TRY_COMPARE(valueIn(m_program.page(), u"[name=email]"_s).toString(),
                        CurrentProfile.email, 20000);
    }
    // Choosing a site works too (cleanup).
}

void TestHostilePages::forgettingLoginsWhileThePageAsks_data()
{
    QTest::addColumn<QByteArray>("ask");

    QTest::newRow("alert") << QByteArray("alert('again ' + n)");
    QTest::newRow("confirm") << QByteArray("confirm('again ' + n)");
}

// Forget Site Logins while a page that asks without end waits on its box:
// the page is answered as one the author leaves, its later questions too,
// and the forgetting goes on: the page goes, and its address comes back.
void TestHostilePages::forgettingLoginsWhileThePageAsks()
{
    QFETCH(QByteArray, ask);

    // The page and a frame of another site, in a renderer of its own, ask,
    // once the page has noted in its address that it did: the page shown
    // again after the forgetting asks nothing, and has no such frame.
    const QUrl frame = serve(u"/asking-frame"_s,
                             page("", "<script>onload = () => setTimeout(() => {"
                                      "  for (let n = 1; ; ++n) " + ask + ";});</script>"),
                             u"localhost"_s);
    const QUrl url = serve(u"/asking"_s,
                           page("<input name=email value=old>",
                                "<script>onload = () => setTimeout(() => {"
                                "  if (location.search) return;"
                                "  history.replaceState(null, '', '?asked');"
                                "  const frame = document.createElement('iframe');"
                                "  frame.src = '" + frame.toEncoded() + "';"
                                "  document.body.append(frame);"
                                "  for (let n = 1; ; ++n) " + ask + ";});</script>"));
    QPointer<QWebEnginePage> asking;
    bool asked = false;
    onNextPageDialog([&](QDialog *first) {
        // The page asks once more as soon as it has an answer.
        click(first, u"pageDialogYes"_s);
        onNextPageDialog([&](QDialog *) {
            asked = true;
            asking = m_program.page();
            whenShown<QMessageBox>(
                [](QMessageBox *box) { box->button(QMessageBox::Yes)->click(); });
            m_program.trigger(u"mnuFileForgetLogins"_s);
        });
    });
    m_program.browser->load(url);
    QVERIFY(waitUntil([&] { return asked; }, 20000));
    QVERIFY2(waitUntil([&] { return asking.isNull(); }, 10000), "the forgetting waits");
    QVERIFY(m_program.showsLoaded(QUrl(url.toString() + u"?asked"_s)));
}

// The page's renderer dies (here it is killed, as an out-of-memory killer or
// a crash would end it): the status line says so in place of the fill's
// report, which no longer holds, and Reload brings the page back, filled.
void TestHostilePages::stoppedRendererIsToldAndReloaded()
{
    auto *report = child<QLabel>(m_program.window.get(), u"fillReportLabel"_s);
    auto *stopped = child<QLabel>(m_program.window.get(), u"pageStoppedLabel"_s);
    auto *reload = child<QPushButton>(m_program.window.get(), u"reloadPage"_s);
    QVERIFY(report && stopped && reload);
    const QUrl url = open(page("<input name=email value=old>"));
    QVERIFY(m_program.showsLoaded(url));
    E2E_TRY_COMPARE(report->text().startsWith(u"Filled 1 box"_s), true, 20000);
    QVERIFY(!stopped->isVisible());

    const qint64 pid = m_program.page()->renderProcessPid();
    QVERIFY(pid > 0);
    QCOMPARE(::kill(pid_t(pid), SIGKILL), 0);
    E2E_TRY_COMPARE(stopped->isVisible(), true, 10000);
    QCOMPARE(stopped->text(), u"The page stopped working: Reload or go Next"_s);
    QCOMPARE(report->text(), QString());
    QVERIFY(reload->isVisible());

    QTest::mouseClick(reload, Qt::LeftButton);
    QVERIFY(m_program.showsLoaded(url));
    E2E_TRY_COMPARE(valueIn(m_program.page(), u"[name=email]"_s).toString(), CurrentProfile.email,
                    20000);
    QVERIFY(!stopped->isVisible());
}

void TestHostilePages::downloadsAskWhereToSave_data()
{
    // How the page starts the download.
    QTest::addColumn<QByteArray>("body");
    // What the author does: "save", "cancel", or "keep" (a file of that name
    // is there: the dialog asks, the author says No, then cancels).
    QTest::addColumn<QString>("answer");

    const QByteArray link = "<a id=get download=report.txt href=/files/report>get</a>"
                            "<script>onload = () => document.getElementById('get').click();"
                            "</script>";
    const QByteArray attachment = "<script>onload = () => { location.href = '/files/report'; };"
                                  "</script>";
    QTest::newRow("a link with download, saved") << link << u"save"_s;
    QTest::newRow("an attachment, saved") << attachment << u"save"_s;
    QTest::newRow("an attachment, declined") << attachment << u"cancel"_s;
    QTest::newRow("a link onto a file already there, kept") << link << u"keep"_s;
}

// A download that a site starts is never dropped without a word: the author
// is asked where to save it, under the site's name for it; a file already
// there is replaced only after the dialog's own question; declined, it is
// refused with a notice.
void TestHostilePages::downloadsAskWhereToSave()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, answer);

    m_server.setPage(u"/files/report"_s, "the report\n", "text/plain",
                     "Content-Disposition: attachment; filename=\"report.txt\"\r\n");
    QTemporaryDir into;
    QVERIFY(into.isValid());
    const QString path = into.filePath(u"report.txt"_s);
    if (answer == u"keep"_s)
        writeBytes(path, "the author's own\n");

    QString offered;
    bool asked = false;
    whenShown<QFileDialog>([&](QFileDialog *dialog) {
        asked = true;
        offered = QFileInfo(dialog->selectedFiles().value(0)).fileName();
        if (answer == u"cancel"_s) {
            dialog->reject();
            return;
        }
        dialog->selectFile(path);
        if (answer == u"keep"_s) {
            // The dialog's own question before it replaces the file.
            QString question;
            whenShown<QMessageBox>([&](QMessageBox *box) {
                question = box->text();
                box->button(QMessageBox::No)->click();
            });
            static_cast<QDialog *>(dialog)->accept();
            QVERIFY2(question.contains(u"report.txt"_s), qPrintable(question));
            QVERIFY(dialog->isVisible());
            dialog->reject();
            return;
        }
        static_cast<QDialog *>(dialog)->accept();
    });
    open(page(body));
    QVERIFY(waitUntil([&] { return asked; }, 20000));
    QCOMPARE(offered, u"report.txt"_s);
    if (answer == u"save"_s) {
        E2E_TRY_COMPARE(readBytes(path), QByteArray("the report\n"), 20000);
        E2E_TRY_COMPARE(notices().contains(u"Saved the download"_s), true, 10000);
    } else {
        E2E_TRY_COMPARE(notices().contains(u"\"report.txt\" was not saved"_s), true, 10000);
        if (answer == u"keep"_s)
            QCOMPARE(readBytes(path), QByteArray("the author's own\n"));
        QCOMPARE(QDir(into.path()).entryList(QDir::Files | QDir::Hidden).size(),
                 answer == u"keep"_s ? 1 : 0);
    }
}

// A page that asks before it lets the author go: the question is the
// program's own box, and Next pressed again while it shows leaves the page.
void TestHostilePages::pageThatAsksBeforeItIsLeft()
{
    const QUrl url = open(page("<input name=email value=old>",
                               "<script>onbeforeunload = e => { e.preventDefault();"
                               " e.returnValue = ''; };</script>"));
    QVERIFY(m_program.showsLoaded(url));
    // The engine asks only on a page the author has used. A click that
    // comes before the page's view takes input is lost, so it is given
    // again, to the view the browser shows then, until the page has had one.
    QElapsedTimer sinceClick;
    QVERIFY(waitUntil(
        [&] {
            if (!sinceClick.isValid() || sinceClick.elapsed() > 300) {
                if (QWidget *surface = m_program.browser->focusProxy())
                    QTest::mouseClick(surface, Qt::LeftButton, {}, QPoint(5, 5));
                sinceClick.start();
            }
            return mainWorld(u"navigator.userActivation.hasBeenActive"_s).toBool();
        },
        20000));

    QString title;
    QUrl next;
    onNextPageDialog([&](QDialog *box) {
        title = box->windowTitle();
        next = openNext(page("<input name=email value=old>"));
    });
    openNext(page("<input name=email value=old>"));
    QVERIFY(waitUntil([&] { return next.isValid(); }, 20000));
    QCOMPARE(title, u"Leave this page?"_s);
    QVERIFY(m_program.showsLoaded(next));
    E2E_TRY_COMPARE(valueIn(m_program.page(), u"[name=email]"_s).toString(), CurrentProfile.email,
                    20000);
    QVERIFY(pageDialog() == nullptr);
}
