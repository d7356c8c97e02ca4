#include "common/local_web_server.h"
#include "common/page_script.h"

#include "filler/page/web_page_filler.h"
#include "profiles/article_profile.h"

#include <QSignalSpy>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineView>

using namespace Qt::StringLiterals;
using namespace Scrivolt;
using namespace std::chrono_literals;

namespace {

QByteArray page(const QByteArray &body, const QByteArray &head = {})
{
    return "<!DOCTYPE html><html><head><title>form</title>" + head + "</head><body>" + body +
           "</body></html>";
}

// A form in the manner of script frameworks with controlled boxes: the
// script keeps the form's state, learns of a change only through a box's
// input event, and then writes its whole state back into every box. Like
// React, it follows each box's value through the box's own `value`, so a
// value set that way is one it has already seen and ignores.
const QByteArray ControlledForm = R"(<script>
    window.state = { title: 'old title', email: '', summary: '' };
    addEventListener('DOMContentLoaded', () => {
        const boxes = [...document.querySelectorAll('input, textarea')];
        const own = box => Object.getOwnPropertyDescriptor(Object.getPrototypeOf(box), 'value');
        for (const box of boxes) {
            let seen = box.value;
            Object.defineProperty(box, 'value', { configurable: true,
                get() { return own(box).get.call(box); },
                set(v) { seen = String(v); own(box).set.call(box, v); } });
            box.seen = () => seen;
        }
        const render = () => boxes.forEach(box => { box.value = state[box.name]; });
        render();
        document.addEventListener('input', event => {
            const box = event.target;
            const now = own(box).get.call(box);
            if (now === box.seen())
                return;
            state[box.name] = now;
            render();
        });
    });
</script>)";

const QByteArray ControlledBoxes =
    "<form><input name=title><input name=email><textarea name=summary></textarea></form>";

} // namespace

// The filler as it lives with a page in the real browser: boxes that
// scripts watch, content that appears after the load, what the user types,
// the report and undo.
class TestFillSessionBrowser : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void controlledFormKeepsEveryValue();
    void keyAndFocusScriptsSeeTheTyping();
    void lateContentIsFilledOnce_data();
    void lateContentIsFilledOnce();
    void boxTheUserTypedIntoIsNeverFilled();
    void typingBeforeTheLoadCompletedIsKept();
    void undoPutsBackAllButWhatTheUserTyped_data();
    void undoPutsBackAllButWhatTheUserTyped();
    void navigationEndsUndoAndTheWatch();

private:
    QUrl serve(const QByteArray &body, const QString &host = {});
    // Loads the page; the session fills it as the main window has it do.
    bool load(const QUrl &url);
    QVariant evaluate(const QString &script, quint32 world = QWebEngineScript::ApplicationWorld);
    QString valueOf(const QString &selector);
    // Puts the keyboard focus into a box and types there as the user does.
    void typeInto(const QString &selector, const QString &text);
    void typeUntilShown(const QString &selector, const QString &text);

    LocalWebServer m_server;
    QWebEngineProfile *m_profile = nullptr;
    QWebEngineView *m_view = nullptr;
    QWebEnginePage *m_page = nullptr;
    WebPageFillSession *m_session = nullptr;
    QMetaObject::Connection m_fillOnLoad;
    int m_pageCount = 0;
};

void TestFillSessionBrowser::initTestCase()
{
    QVERIFY(m_server.listen());
    m_profile = new QWebEngineProfile(this);
    m_view = new QWebEngineView;
    m_page = new QWebEnginePage(m_profile, m_view);
    m_view->setPage(m_page);
    m_view->resize(800, 600);
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view));
    m_session = new WebPageFillSession(m_page, this);
    m_fillOnLoad =
        connect(m_page, &QWebEnginePage::loadFinished, m_session, &PageFillSession::pageLoaded);
}

void TestFillSessionBrowser::cleanupTestCase()
{
    delete m_session;
    delete m_view;
    delete m_profile;
}

void TestFillSessionBrowser::init()
{
    CurrentProfile = ArticleProfile();
    for (int number = 1; number <= ProfileFieldCount; ++number)
        CurrentProfile.field(number) = u"value of field "_s + QString::number(number);
    CurrentProfile.email = u"author@example.org"_s;
    CurrentProfile.country = u"France"_s;
    m_session->setWatchTimes(PageFillSession::WatchTime, PageFillSession::CheckInterval);
}

QUrl TestFillSessionBrowser::serve(const QByteArray &body, const QString &host)
{
    const QString path = u"/page"_s + QString::number(++m_pageCount) + u".html"_s;
    m_server.setPage(path, body);
    return host.isEmpty() ? m_server.url(path) : m_server.urlOnHost(host, path);
}

bool TestFillSessionBrowser::load(const QUrl &url)
{
    // The first report after the load tells that its fill has run.
    QSignalSpy reported(m_session, &PageFillSession::fillReported);
    qsizetype reportsBefore = -1;
    bool ok = false;
    const auto connection =
        connect(m_page, &QWebEnginePage::loadFinished, this, [&](bool succeeded) {
            ok = succeeded;
            reportsBefore = reported.size();
        });
    m_page->load(url);
    const bool filled = QTest::qWaitFor(
        [&] { return reportsBefore >= 0 && reported.size() > reportsBefore; }, 20000);
    disconnect(connection);
    return ok && filled;
}

QVariant TestFillSessionBrowser::evaluate(const QString &script, quint32 world)
{
    return ::evaluate(m_page, script, world);
}

QString TestFillSessionBrowser::valueOf(const QString &selector)
{
    return evaluate(u"(document.querySelector('"_s + selector + u"') || {}).value"_s).toString();
}

void TestFillSessionBrowser::typeInto(const QString &selector, const QString &text)
{
    // A person types into a page they have seen. Newer engines go on showing
    // the page before until the new one has painted (half a second for a page
    // of empty boxes) and drop the keys that arrive meanwhile.
    QTRY_VERIFY_WITH_TIMEOUT(
        evaluate(u"performance.getEntriesByType('paint').length > 0"_s, QWebEngineScript::MainWorld)
            .toBool(),
        10000);
    m_view->activateWindow();
    m_view->setFocus();
    QTRY_VERIFY(m_view->focusProxy());
    m_view->focusProxy()->setFocus();
    const QString focused = u"document.activeElement === document.querySelector('"_s + selector +
                            u"') && document.hasFocus()"_s;
    QTRY_VERIFY(evaluate(u"document.querySelector('"_s + selector + u"').focus(), "_s + focused,
                         QWebEngineScript::MainWorld)
                    .toBool());
    QTest::keyClicks(m_view->focusProxy(), text);
}

// A page that has just arrived may drop keys until its first frame is up;
// on a busy machine that takes a while. Types again, from an empty box,
// until the box shows the text.
void TestFillSessionBrowser::typeUntilShown(const QString &selector, const QString &text)
{
    for (int attempt = 0; attempt < 10; ++attempt) {
        typeInto(selector, text);
        if (QTest::qWaitFor([&] { return valueOf(selector) == text; }, 2000))
            return;
        evaluate(u"document.querySelector('"_s + selector + u"').value = ''"_s,
                 QWebEngineScript::MainWorld);
    }
    QCOMPARE(valueOf(selector), text);
}

void TestFillSessionBrowser::controlledFormKeepsEveryValue()
{
    QVERIFY(load(serve(page(ControlledBoxes, ControlledForm))));
    QCOMPARE(m_session->report().boxes, 3);
    QCOMPARE(valueOf(u"[name=title]"_s), CurrentProfile.title);
    QCOMPARE(valueOf(u"[name=email]"_s), CurrentProfile.email);
    QCOMPARE(valueOf(u"[name=summary]"_s), CurrentProfile.summary);
    // What the page would send is its own state, and that holds every value.
    QCOMPARE(evaluate(u"[state.title, state.email, state.summary].join('|')"_s,
                      QWebEngineScript::MainWorld)
                 .toString(),
             QStringList({CurrentProfile.title, CurrentProfile.email, CurrentProfile.summary})
                 .join(u'|'));
}

void TestFillSessionBrowser::keyAndFocusScriptsSeeTheTyping()
{
    QVERIFY(load(serve(page(
        "<form><input name=title><span id=left>100</span>"
        "<input name=email><button id=send disabled>Send</button></form>"
        "<script>"
        "const title = document.querySelector('[name=title]');"
        "title.addEventListener('keyup', () => { left.textContent = 100 - title.value.length; });"
        "const email = document.querySelector('[name=email]');"
        "email.addEventListener('blur', () => { send.disabled = !email.value.includes('@'); });"
        "</script>"))));
    QCOMPARE(evaluate(u"left.textContent"_s, QWebEngineScript::MainWorld).toString(),
             QString::number(100 - CurrentProfile.title.size()));
    QCOMPARE(evaluate(u"send.disabled"_s, QWebEngineScript::MainWorld), QVariant(false));
}

void TestFillSessionBrowser::lateContentIsFilledOnce_data()
{
    QTest::addColumn<QByteArray>("script"); // runs once the load is filled; sets window.done
    QTest::addColumn<QString>("check");     // read in the program's world
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("boxes"); // the report at the end, the title box included

    const QUrl frame = serve(page("<input name=email>"));
    const QUrl foreignFrame = serve(page("<input name=email value=old>"), u"localhost"_s);

    QTest::newRow("form rendered after the load")
        << QByteArray("setTimeout(() => { document.body.insertAdjacentHTML('beforeend',"
                      " '<form><input name=email><textarea name=summary></textarea></form>');"
                      " window.done = true; }, 100);")
        << u"document.querySelector('[name=summary]').value"_s << u"value of field 2"_s << 3;
    QTest::newRow("frame inserted after the load")
        << QByteArray("setTimeout(() => { const frame = document.createElement('iframe');"
                      " frame.src = '" +
                      frame.toEncoded() +
                      "'; frame.onload = () => { window.done = true; };"
                      " document.body.append(frame); }, 100);")
        << u"frames[0].document.querySelector('input').value"_s << u"author@example.org"_s << 2;
    QTest::newRow("frame of another origin inserted after the load")
        << QByteArray("setTimeout(() => { const frame = document.createElement('iframe');"
                      " frame.src = '" +
                      foreignFrame.toEncoded() +
                      "'; frame.onload = () => { window.done = true; };"
                      " document.body.append(frame); }, 100);")
        << u"frames[0].document.querySelector('input').value"_s << QString() << 1;
    QTest::newRow("filled box emptied and moved by the page")
        << QByteArray("setTimeout(() => { const box = document.querySelector('[name=title]');"
                      " box.value = ''; document.body.append(box); window.done = true; }, 100);")
        << u"document.querySelector('[name=title]').value"_s << QString() << 1;
    QTest::newRow("box shown after a choice")
        << QByteArray("document.body.insertAdjacentHTML('beforeend', '<form><select name=country>"
                      "<option>-</option><option>France</option></select><p id=more style=\"display: none\">"
                      "<label>State or province <input name=state></label></p></form>');"
                      " setTimeout(() => { document.getElementById('more').style.display = '';"
                      " window.done = true; }, 1000);")
        << u"document.querySelector('[name=state]').value"_s << u"value of field 15"_s << 3;
    QTest::newRow("box enabled after the load")
        << QByteArray("setTimeout(() => { document.querySelector('[name=email]').disabled = false;"
                      " window.done = true; }, 100);")
        << u"document.querySelector('[name=email]').value"_s << u"author@example.org"_s << 2;
}

void TestFillSessionBrowser::lateContentIsFilledOnce()
{
    QFETCH(QByteArray, script);
    QFETCH(QString, check);
    QFETCH(QString, expected);
    QFETCH(int, boxes);

    QSignalSpy reported(m_session, &PageFillSession::fillReported);
    QVERIFY(load(serve(page("<input name=title><input name=email disabled>"))));
    evaluate(QString::fromUtf8(script), QWebEngineScript::MainWorld);
    QTRY_VERIFY_WITH_TIMEOUT(
        evaluate(u"window.done === true"_s, QWebEngineScript::MainWorld).toBool(), 10000);
    if (expected.isEmpty()) {
        // Long enough for several checks to have passed.
        QTest::qWait(int(PageFillSession::CheckInterval.count()) * 4);
        QCOMPARE(evaluate(check).toString(), expected);
    } else {
        QTRY_COMPARE_WITH_TIMEOUT(evaluate(check).toString(), expected, 10000);
    }
    QCOMPARE(m_session->report().boxes, boxes);
    QCOMPARE(reported.last().first().value<FillReport>().boxes, boxes);
}

void TestFillSessionBrowser::boxTheUserTypedIntoIsNeverFilled()
{
    // Checks far apart, so the user has typed before the next one.
    m_session->setWatchTimes(10s, 1500ms);
    QVERIFY(load(serve(page("<label>Phone <input name=phone></label>"))));
    evaluate(
        u"document.body.insertAdjacentHTML('beforeend', '<input name=email><input name=city>')"_s,
        QWebEngineScript::MainWorld);
    typeInto(u"[name=email]"_s, u"mine"_s);
    // The keys reach the page in their own time.
    QTRY_COMPARE(valueOf(u"[name=email]"_s), u"mine"_s);
    QTRY_COMPARE_WITH_TIMEOUT(valueOf(u"[name=city]"_s), CurrentProfile.city, 10000);
    QCOMPARE(valueOf(u"[name=email]"_s), u"mine"_s);
    QCOMPARE(m_session->report().boxes, 1);
}

void TestFillSessionBrowser::typingBeforeTheLoadCompletedIsKept()
{
    // The page is shown but its load not yet reported when the user types.
    disconnect(m_fillOnLoad);
    QSignalSpy finished(m_page, &QWebEnginePage::loadFinished);
    m_page->load(serve(page("<input name=title><input name=email>")));
    const bool loaded = finished.wait(20000);
    m_fillOnLoad =
        connect(m_page, &QWebEnginePage::loadFinished, m_session, &PageFillSession::pageLoaded);
    QVERIFY(loaded);
    typeUntilShown(u"[name=title]"_s, u"mine"_s);

    QSignalSpy reported(m_session, &PageFillSession::fillReported);
    m_session->pageLoaded(true);
    QTRY_VERIFY(!reported.isEmpty());
    QCOMPARE(valueOf(u"[name=title]"_s), u"mine"_s);
    QCOMPARE(valueOf(u"[name=email]"_s), CurrentProfile.email);
    QCOMPARE(m_session->report().boxes, 1);
}

void TestFillSessionBrowser::undoPutsBackAllButWhatTheUserTyped_data()
{
    QTest::addColumn<QByteArray>("html");
    QTest::addColumn<bool>("controlled");

    QTest::newRow("plain form") << page("<form><input name=title value='old title'>"
                                        "<input name=email><textarea name=summary></textarea>"
                                        "<input name=phone value=555>"
                                        "<select name=country><option>-</option>"
                                        "<option value=FR>France</option></select></form>")
                                << false;
    QTest::newRow("controlled form") << page(ControlledBoxes, ControlledForm) << true;
}

void TestFillSessionBrowser::undoPutsBackAllButWhatTheUserTyped()
{
    QFETCH(QByteArray, html);
    QFETCH(bool, controlled);

    QSignalSpy undoable(m_session, &PageFillSession::undoAvailableChanged);
    QVERIFY(load(serve(html)));
    QTRY_VERIFY(m_session->canUndo());
    QCOMPARE(undoable.last().first(), QVariant(true));
    QCOMPARE(valueOf(u"[name=title]"_s), CurrentProfile.title);
    if (!controlled)
        QCOMPARE(valueOf(u"[name=country]"_s), u"FR"_s);

    // The user goes on typing in the summary, then undoes the fill.
    // A page that has just arrived may drop the first keys.
    const QString typed = CurrentProfile.summary + u'!';
    for (int attempt = 0; attempt < 4 && valueOf(u"[name=summary]"_s) != typed; ++attempt) {
        typeInto(u"[name=summary]"_s, u"!"_s);
        if (QTest::qWaitFor([&] { return valueOf(u"[name=summary]"_s) == typed; }, 5000))
            break;
    }
    QCOMPARE(valueOf(u"[name=summary]"_s), typed);
    m_session->undoFill();
    QVERIFY(!m_session->canUndo());
    QCOMPARE(undoable.last().first(), QVariant(false));
    QCOMPARE(m_session->report(), FillReport());

    QTRY_COMPARE(valueOf(u"[name=title]"_s), u"old title"_s);
    QCOMPARE(valueOf(u"[name=email]"_s), QString());
    QCOMPARE(valueOf(u"[name=summary]"_s), typed);
    if (controlled) {
        QCOMPARE(evaluate(u"[state.title, state.email, state.summary].join('|')"_s,
                          QWebEngineScript::MainWorld)
                     .toString(),
                 u"old title||"_s + typed);
    } else {
        QCOMPARE(valueOf(u"[name=phone]"_s), u"555"_s);
        QCOMPARE(valueOf(u"[name=country]"_s), u"-"_s);
    }
}

void TestFillSessionBrowser::navigationEndsUndoAndTheWatch()
{
    QVERIFY(load(serve(page("<input name=title>"))));
    QVERIFY(m_session->canUndo());
    // The next page renders a box late; it is filled with its own values,
    // and undo there has nothing of the page before to put back.
    QVERIFY(load(serve(page("<input name=phone value=555>"))));
    QVERIFY(!m_session->canUndo());
    QCOMPARE(m_session->report(), FillReport());
    evaluate(u"document.body.insertAdjacentHTML('beforeend', '<input name=city>')"_s,
             QWebEngineScript::MainWorld);
    QTRY_COMPARE_WITH_TIMEOUT(valueOf(u"[name=city]"_s), CurrentProfile.city, 10000);
    QCOMPARE(m_session->report().boxes, 1);
    QVERIFY(m_session->canUndo());
}

QTEST_MAIN(TestFillSessionBrowser)
#include "test_fill_session_browser.moc"
