#include "program_driver.h"

#include "common/local_web_server.h"
#include "profiles/widgets/article_manager_dialog.h"
#include "profiles/article_profile.h"
#include "profiles/fake_key_store.h"
#include "profiles/password_protection.h"
#include "profiles/profile_file.h"
#include "sites/memory/site_memory.h"
#include "test_config.h"

#include <QDir>
#include <QLabel>
#include <QTemporaryDir>
#include <QTreeWidget>

using namespace Scrivolt;
using namespace E2e;
using namespace Qt::StringLiterals;

// The site memory as the author meets it in the real window: a site is its
// origin (scheme, host and port), only what the author's own typing gave a
// box is learned, the site's log-in goes to every form of that site, the
// Site Memory window and the help page tell of it, and what a write cut
// short at its rename left is named at start.
namespace {

QByteArray page(const QByteArray &body)
{
    return "<!DOCTYPE html><html><head><title>form</title></head><body>" + body +
           "</body></html>";
}

const QByteArray Thanks = page("<p>thanks</p>");

} // namespace

class TestSiteMemoryWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void learnedOnItsOriginAlone();
    void onlyTheAuthorsValuesAreLearned_data();
    void onlyTheAuthorsValuesAreLearned();
    void logInHoldsOnEveryFormOfTheSite();
    void logInGoesToNoFormSentElsewhere_data();
    void logInGoesToNoFormSentElsewhere();
    void helpTellsOfTheSiteMemory();
    void leftoversAreNamedAtStart();

private:
    void chooseProfile(const QString &title);
    // Opens the page and waits until the fill has written the title box.
    void openFilled(const QUrl &url);
    // Types into a box of the page as the author does, with real keys.
    void typeInto(const QString &selector, const QString &text);
    // Sends the form with Return in the box the author typed into last, so
    // that the page's default button is pressed, and waits for the answer.
    void sendWithReturn(const QUrl &answer);
    QString value(const QString &selector)
    {
        return valueIn(m_program.page(), selector).toString();
    }
    QString memoryPath() const { return programFile(SiteMemory::FileName); }

    LocalWebServer m_server;
    LocalWebServer m_otherPort;
    std::unique_ptr<QTemporaryDir> m_folder;
    ProgramWindow m_program;
};

void TestSiteMemoryWindow::initTestCase()
{
    QVERIFY(m_server.listen());
    QVERIFY(m_otherPort.listen());
    QVERIFY(m_server.port() != m_otherPort.port());
    for (LocalWebServer *server : {&m_server, &m_otherPort})
        server->setPage(u"/thanks"_s, Thanks);
    PasswordProtection::setKeyStores(
        std::make_unique<FakeKeyStore>(KeyStore::Outcome::Found, QByteArray(32, 'k')),
        std::make_unique<FakeKeyStore>());
}

void TestSiteMemoryWindow::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    setProgramFolder(m_folder->path());
    writeBytes(programFile(u"art.txt"_s), {});
    writeBytes(programFile(u"addedlinks.txt"_s), {});
    // The help page the program ships.
    QVERIFY(QFile::copy(QStringLiteral(SCRIVOLT_SOURCE_DIR "/data/scrivolthelp.html"),
                        programFile(u"scrivolthelp.html"_s)));
    QVERIFY(QDir().mkpath(programFile(u"Info"_s)));
    ArticleProfile profile;
    profile.title = u"Ten Tips"_s;
    profile.summary = u"Short and sweet."_s;
    profile.email = u"me@example.org"_s;
    profile.username = u"penname"_s;
    profile.password = u"pr0file"_s;
    QVERIFY(writeProfileFile(profile));
}

void TestSiteMemoryWindow::cleanup()
{
    m_program.window.reset();
    CurrentProfile = ArticleProfile();
}

void TestSiteMemoryWindow::chooseProfile(const QString &title)
{
    whenOpened<ArticleManagerDialog>([&title](ArticleManagerDialog *manager) {
        auto *list = child<QListWidget>(manager, u"List1"_s);
        const QList<QListWidgetItem *> found = list->findItems(title, Qt::MatchExactly);
        QCOMPARE(found.size(), 1);
        list->setCurrentItem(found.first());
        click(manager, u"Command4"_s);
    });
    m_program.trigger(u"mnuConDetail"_s);
    QCOMPARE(CurrentProfile.title, title);
}

void TestSiteMemoryWindow::openFilled(const QUrl &url)
{
    m_program.browser->load(url);
    QVERIFY2(m_program.showsLoaded(url), qPrintable(url.toString()));
    E2E_TRY_COMPARE(value(u"[name=title]"_s), CurrentProfile.title, 20000);
}

void TestSiteMemoryWindow::typeInto(const QString &selector, const QString &text)
{
    const QString box = u"document.querySelector('%1')"_s.arg(selector);
    const QString done = u"%1.value === '%2' && document.activeElement === %1"_s.arg(box, text);
    // A page that has just arrived may drop the first keys.
    for (int attempt = 0; attempt < 4; ++attempt) {
        m_program.window->activateWindow();
        m_program.browser->setFocus();
        QVERIFY(waitUntil([&] {
            return evaluate(m_program.page(), u"%1.focus(), %1.select(), "
                                              u"document.activeElement === %1 && "
                                              u"document.hasFocus()"_s.arg(box))
                .toBool();
        }));
        if (text.isEmpty())
            QTest::keyClick(m_program.browser->focusProxy(), Qt::Key_Backspace);
        else
            QTest::keyClicks(m_program.browser->focusProxy(), text);
        if (waitUntil([&] { return evaluate(m_program.page(), done).toBool(); }, 3000))
            return;
    }
    QFAIL(qPrintable(u"could not type into "_s + selector));
}

void TestSiteMemoryWindow::sendWithReturn(const QUrl &answer)
{
    QTest::keyClick(m_program.browser->focusProxy(), Qt::Key_Return);
    QVERIFY2(m_program.showsLoaded(answer), qPrintable(m_program.browser->url().toString()));
}

// What was learned on one origin is used there alone: a password learned on
// one port goes to no other port of the host, and what was learned over
// https (or, by an earlier version, on the host alone) goes to no http page.
void TestSiteMemoryWindow::learnedOnItsOriginAlone()
{
    const QByteArray form = page("<form method=post action=/thanks><input name=title>"
                                 "<input name=username><input name=password type=password>"
                                 "<input name=zq_one><input name=zq_two><button>Send</button></form>");
    m_server.setPage(u"/join"_s, form);
    m_otherPort.setPage(u"/join"_s, form);
    m_program.open();
    chooseProfile(u"Ten Tips"_s);

    openFilled(m_server.url(u"/join"_s));
    typeInto(u"[name=username]"_s, u"jdoe77"_s);
    typeInto(u"[name=password]"_s, u"s1te-pass"_s);
    sendWithReturn(m_server.url(u"/thanks"_s));
    QVERIFY(waitUntil([&] { return readBytes(memoryPath()).contains("\tjdoe77\t"); }));

    // Another port of the same host: the profile's own values.
    openFilled(m_otherPort.url(u"/join"_s));
    E2E_TRY_COMPARE(value(u"[name=password]"_s), u"pr0file"_s, 20000);
    QCOMPARE(value(u"[name=username]"_s), u"penname"_s);

    // What the memory holds for the same host and port over https, and what
    // an earlier version learned on the host alone, stay off this http page.
    QList<LearnedBox> boxes;
    QString error;
    QVERIFY2(SiteMemory::read(memoryPath(), &boxes, &error), qPrintable(error));
    QCOMPARE(boxes.size(), 2);
    const QString http = SiteMemory::siteOf(m_server.url(u"/"_s));
    QCOMPARE(boxes.first().site, http);
    LearnedBox overHttps = boxes.first();
    overHttps.site = u"https://127.0.0.1:%1"_s.arg(m_server.port());
    overHttps.form = u"/thanks"_s;
    overHttps.control = u"name=zq_one"_s;
    overHttps.takes = LearnedBox::Takes::Text;
    overHttps.author = u"me@example.org"_s;
    overHttps.value = u"over-https"_s;
    LearnedBox hostAlone = overHttps;
    hostAlone.site = u"127.0.0.1"_s;
    hostAlone.page.clear();
    hostAlone.control = u"name=zq_two"_s;
    hostAlone.value = u"host-alone"_s;
    QVERIFY2(SiteMemory::update(
                 memoryPath(), [&](QList<LearnedBox> &kept) { kept << overHttps << hostAlone; },
                 &error),
             qPrintable(error));

    openFilled(m_server.url(u"/join"_s));
    E2E_TRY_COMPARE(value(u"[name=password]"_s), u"s1te-pass"_s, 20000);
    QCOMPARE(value(u"[name=username]"_s), u"jdoe77"_s);
    QCOMPARE(value(u"[name=zq_one]"_s), QString());
    QCOMPARE(value(u"[name=zq_two]"_s), QString());
    E2E_TRY_COMPARE(
        m_program.window->findChild<QLabel *>(u"fillReportLabel"_s)->text(),
        u"Filled 3 boxes from 'Ten Tips' (2 as on your last visit)"_s, 20000);

    // The Site Memory window of the other port has nothing; the file keeps
    // every line.
    m_program.browser->load(m_otherPort.url(u"/thanks"_s));
    QVERIFY(m_program.showsLoaded(m_otherPort.url(u"/thanks"_s)));
    whenOpened<QDialog>([&](QDialog *dialog) {
        QCOMPARE(child<QTreeWidget>(dialog, u"boxes"_s)->topLevelItemCount(), 0);
        QVERIFY(child<QLabel>(dialog, u"heading"_s)
                    ->text()
                    .contains(SiteMemory::siteOf(m_otherPort.url(u"/"_s))));
        dialog->accept();
    });
    m_program.trigger(u"mnuConSiteMemory"_s);
    QVERIFY2(SiteMemory::read(memoryPath(), &boxes, &error), qPrintable(error));
    QCOMPARE(boxes.size(), 4);
}

void TestSiteMemoryWindow::onlyTheAuthorsValuesAreLearned_data()
{
    QTest::addColumn<QByteArray>("script");
    // "selector|text", typed in this order after the user name; Return in
    // the last sends the form.
    QTest::addColumn<QStringList>("typed");
    // "selector|value" on the next visit.
    QTest::addColumn<QStringList>("next");
    QTest::addColumn<QByteArray>("neverKept");

    QTest::newRow("a password hashed as the button is pressed")
        << QByteArray("const box = document.querySelector('[name=password]');"
                      "box.value = 'hashed-' + box.value.length;")
        << QStringList{u"[name=password]|s1te-pass"_s} << QStringList{u"[name=password]|pr0file"_s}
        << QByteArray("\tpassword\t");
    QTest::newRow("a code changed as the button is pressed")
        << QByteArray("const box = document.querySelector('[name=code]');"
                      "box.value = box.value.toUpperCase() + '-7';")
        << QStringList{u"[name=code]|abc123"_s} << QStringList{u"[name=code]|"_s}
        << QByteArray("name=code");
    QTest::newRow("another box changed, the author's kept")
        << QByteArray("document.querySelector('[name=code]').value = 'page-' + Date.now();")
        << QStringList{} << QStringList{u"[name=code]|"_s} << QByteArray("page-");
    QTest::newRow("changed, then typed over by the author")
        << QByteArray("document.querySelector('[name=code]').value = 'page-made';"
                      "document.querySelector('[name=code]').focus();")
        << QStringList{u"[name=code]|zq9"_s, u"[name=code]|zq8"_s}
        << QStringList{u"[name=code]|zq8"_s} << QByteArray("page-made");
}

// A box is learned only with the value the author's own typing gave it: a
// page's script that changes it as the button is pressed, before the form
// goes, has its own value neither kept nor filled on the next visit.
void TestSiteMemoryWindow::onlyTheAuthorsValuesAreLearned()
{
    QFETCH(QByteArray, script);
    QFETCH(QStringList, typed);
    QFETCH(QStringList, next);
    QFETCH(QByteArray, neverKept);

    const bool typedTwice = typed.size() == 2 && typed.at(0).section(u'|', 0, 0) ==
                                                     typed.at(1).section(u'|', 0, 0);
    // Where the author types over the page's change, the first press only
    // makes the change; the form goes at the second.
    const QByteArray press = typedTwice ? "if (!window.pressed) { window.pressed = true;"
                                          " event.preventDefault(); " +
                                              script + " }"
                                        : script;
    m_server.setPage(u"/post"_s,
                     page("<form method=post action=/thanks><input name=title>"
                          "<input name=username><input name=password type=password>"
                          "<input name=code><button id=send>Send</button></form><script>"
                          "document.getElementById('send').addEventListener('click', event => {" +
                          press + "});</script>"));
    m_program.open();
    chooseProfile(u"Ten Tips"_s);
    openFilled(m_server.url(u"/post"_s));
    // The user name the author types is learned in every row: once it is in
    // the file, the form has been learned from.
    typeInto(u"[name=username]"_s, u"jdoe77"_s);
    for (qsizetype i = 0; i < typed.size(); ++i) {
        typeInto(typed.at(i).section(u'|', 0, 0), typed.at(i).section(u'|', 1));
        if (typedTwice && i == 0) {
            QTest::keyClick(m_program.browser->focusProxy(), Qt::Key_Return);
            E2E_TRY_COMPARE(value(u"[name=code]"_s), u"page-made"_s, 20000);
        }
    }
    sendWithReturn(m_server.url(u"/thanks"_s));
    QVERIFY(waitUntil([&] { return readBytes(memoryPath()).contains("\tjdoe77\t"); }));
    const QByteArray kept = readBytes(memoryPath());
    QVERIFY2(!kept.contains(neverKept), kept.constData());

    m_program.window.reset();
    m_program.open();
    openFilled(m_server.url(u"/post"_s));
    E2E_TRY_COMPARE(value(u"[name=username]"_s), u"jdoe77"_s, 20000);
    for (const QString &expected : std::as_const(next))
        QCOMPARE(value(expected.section(u'|', 0, 0)), expected.section(u'|', 1));
}

// The user name and password the author typed on one form of a site go to
// every form of that site that asks for them, and to no other site; the
// Site Memory window says where they were learned.
void TestSiteMemoryWindow::logInHoldsOnEveryFormOfTheSite()
{
    const QByteArray join =
        page("<form method=post action=/thanks><input name=title><label>E-mail "
             "<input name=email></label><label>Choose a user name <input name=username></label>"
             "<label>Password <input name=password type=password></label>"
             "<label>Repeat the password <input name=password2 type=password></label>"
             "<button>Join</button></form>");
    const QByteArray logIn =
        page("<form method=post action=/session><input name=title>"
             "<label for=u>Username</label><input id=u name=log>"
             "<label for=p>Password</label><input id=p name=pwd type=password>"
             "<button>Log In</button></form>");
    m_server.setPage(u"/register"_s, join);
    m_server.setPage(u"/login"_s, logIn);
    m_otherPort.setPage(u"/login"_s, logIn);
    m_program.open();
    chooseProfile(u"Ten Tips"_s);

    openFilled(m_server.url(u"/register"_s));
    typeInto(u"[name=username]"_s, u"jdoe77"_s);
    typeInto(u"[name=password]"_s, u"s1te-pass"_s);
    typeInto(u"[name=password2]"_s, u"s1te-pass"_s);
    sendWithReturn(m_server.url(u"/thanks"_s));
    QVERIFY(waitUntil([&] { return readBytes(memoryPath()).contains("\tjdoe77\t"); }));

    // The site's log-in form, after a restart.
    m_program.window.reset();
    m_program.open();
    openFilled(m_server.url(u"/login"_s));
    E2E_TRY_COMPARE(value(u"[name=log]"_s), u"jdoe77"_s, 20000);
    QCOMPARE(value(u"[name=pwd]"_s), u"s1te-pass"_s);
    E2E_TRY_COMPARE(m_program.window->findChild<QLabel *>(u"fillReportLabel"_s)->text(),
                    u"Filled 3 boxes from 'Ten Tips' (2 as on your last visit)"_s, 20000);
    whenOpened<QDialog>([](QDialog *dialog) {
        auto *list = child<QTreeWidget>(dialog, u"boxes"_s);
        QStringList rows;
        for (int row = 0; row < list->topLevelItemCount(); ++row) {
            const QTreeWidgetItem *item = list->topLevelItem(row);
            rows.append(QStringList{item->text(0), item->text(1), item->text(2), item->text(3)}
                            .join(u" | "_s));
        }
        QCOMPARE(rows, (QStringList{u"Username, on every form | jdoe77 | me@example.org | "
                                    u"/register"_s,
                                    u"Password, on every form | \u2022\u2022\u2022\u2022\u2022"
                                    u"\u2022\u2022\u2022 | me@example.org | /register"_s}));
        QCOMPARE(list->headerItem()->text(3), u"Learned On"_s);
        dialog->accept();
    });
    m_program.trigger(u"mnuConSiteMemory"_s);

    // The same form on another port is another site.
    openFilled(m_otherPort.url(u"/login"_s));
    E2E_TRY_COMPARE(value(u"[name=pwd]"_s), u"pr0file"_s, 20000);
    QCOMPARE(value(u"[name=log]"_s), u"penname"_s);
    QVERIFY(!readBytes(memoryPath()).contains("s1te-pass"));
}

void TestSiteMemoryWindow::logInGoesToNoFormSentElsewhere_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("learned");
    QTest::addColumn<QString>("username");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("report");

    // SELF and OTHER stand for the page's origin and another port's.
    const QByteArray boxes = "<input name=title><label>Username <input name=log></label>"
                             "<label>Password <input name=pwd type=password></label>";
    const QString filled = u"Filled 3 boxes from 'Ten Tips' (2 as on your last visit)"_s;
    const QString left =
        u"Filled 1 box from 'Ten Tips'; the log-in of the form that sends to OTHER was left for you"_s;
    QTest::newRow("no address") << "<form method=post>" + boxes + "<button>Log In</button></form>"
                                << true << u"jdoe77"_s << u"s1te-pass"_s << filled;
    QTest::newRow("a relative address")
        << "<form method=post action=/session>" + boxes + "<button>Log In</button></form>" << true
        << u"jdoe77"_s << u"s1te-pass"_s << filled;
    QTest::newRow("the page's origin written out")
        << "<form method=post action=SELF/session>" + boxes + "<button>Log In</button></form>"
        << true << u"jdoe77"_s << u"s1te-pass"_s << filled;
    QTest::newRow("boxes in no form") << boxes << true << u"jdoe77"_s << u"s1te-pass"_s << filled;
    QTest::newRow("another port")
        << "<form method=post action=OTHER/session>" + boxes + "<button>Log In</button></form>"
        << true << QString() << QString() << left;
    QTest::newRow("another scheme")
        << "<form method=post action=https://127.0.0.1:PORT/session>" + boxes +
               "<button>Log In</button></form>"
        << true << QString() << QString()
        << u"Filled 1 box from 'Ten Tips'; the log-in of the form that sends to "
           u"https://127.0.0.1:PORT was left for you"_s;
    QTest::newRow("a button's own address")
        << "<form method=post action=/session>" + boxes +
               "<button>Log In</button><button formaction=OTHER/session>Go</button></form>"
        << true << QString() << QString() << left;
    QTest::newRow("a button outside the form")
        << "<form id=f method=post action=/session>" + boxes +
               "</form><input type=submit form=f formaction=OTHER/session>"
        << true << QString() << QString() << left;
    QTest::newRow("an address a box named action hides")
        << "<form method=post action=OTHER/session>" + boxes +
               "<input type=hidden name=action value=login><button>Log In</button></form>"
        << true << QString() << QString() << left;
    QTest::newRow("a relative address under another base")
        << "<base href=OTHER/><form method=post action=session>" + boxes +
               "<button>Log In</button></form>"
        << true << QString() << QString() << left;
    QTest::newRow("the profile's password, another port")
        << "<form method=post action=OTHER/session>" + boxes + "<button>Log In</button></form>"
        << false << u"penname"_s << QString()
        << u"Filled 2 boxes from 'Ten Tips'; the log-in of the form that sends to OTHER was "
           u"left for you"_s;
}

// The user name and password learned for a site, and the profile's
// password, go only to forms that send to the page's own origin: a form
// that sends elsewhere, by its own address or a button's, is left to the
// author, and the status line says where it sends.
void TestSiteMemoryWindow::logInGoesToNoFormSentElsewhere()
{
    QFETCH(QByteArray, body);
    QFETCH(bool, learned);
    QFETCH(QString, username);
    QFETCH(QString, password);
    QFETCH(QString, report);

    const QString self = SiteMemory::siteOf(m_server.url(u"/"_s));
    const QString other = SiteMemory::siteOf(m_otherPort.url(u"/"_s));
    const auto placed = [&](QString text) {
        return text.replace(u"SELF"_s, self)
            .replace(u"OTHER"_s, other)
            .replace(u"PORT"_s, QString::number(m_server.port()));
    };
    m_server.setPage(u"/login"_s, page(placed(QString::fromUtf8(body)).toUtf8()));
    if (learned) {
        LearnedBox user;
        user.site = self;
        user.page = u"/register"_s;
        user.control = SiteMemory::logInControl(19);
        user.label = u"Username"_s;
        user.takes = LearnedBox::Takes::Text;
        user.author = u"me@example.org"_s;
        user.value = u"jdoe77"_s;
        LearnedBox secret = user;
        secret.control = SiteMemory::logInControl(20);
        secret.label = u"Password"_s;
        secret.takes = LearnedBox::Takes::Password;
        QString error;
        const std::optional<QString> sealed = PasswordProtection::protect(u"s1te-pass"_s, &error);
        QVERIFY2(sealed, qPrintable(error));
        secret.value = *sealed;
        writeBytes(memoryPath(), SiteMemory::format({user, secret}));
    }
    m_program.open();
    chooseProfile(u"Ten Tips"_s);
    openFilled(m_server.url(u"/login"_s));
    E2E_TRY_COMPARE(m_program.window->findChild<QLabel *>(u"fillReportLabel"_s)->text(),
                    placed(report), 20000);
    QCOMPARE(value(u"[name=log]"_s), username);
    QCOMPARE(value(u"[name=pwd]"_s), password);
}

// The start page, the program's own help, tells of the site memory and
// where to see and forget it.
void TestSiteMemoryWindow::helpTellsOfTheSiteMemory()
{
    m_program.open();
    const QString text = evaluate(m_program.page(), u"document.body.innerText"_s).toString();
    for (const QString &told :
         {u"Information > Site Memory..."_s, u"File > Forget Site Memory..."_s,
          u"every form of that site"_s, u"https://example.com"_s})
        QVERIFY2(text.contains(told), qPrintable(told));
}

// A write of sitememory.txt killed at its rename leaves the new file beside
// it; the window names it at start, as it does a profile's, and removes
// nothing.
void TestSiteMemoryWindow::leftoversAreNamedAtStart()
{
    LearnedBox box;
    box.site = SiteMemory::siteOf(m_server.url(u"/"_s));
    box.page = u"/join"_s;
    box.form = u"/thanks"_s;
    box.control = u"name=contact"_s;
    box.label = u"Contact"_s;
    box.field = 9;
    LearnedBox more = box;
    more.control = u"name=mail"_s;
    const QByteArray memory = SiteMemory::format({box});
    const QByteArray newer = SiteMemory::format({box, more});
    writeBytes(memoryPath(), memory);
    writeBytes(memoryPath() + u".QwErTy"_s, newer);
    writeBytes(memoryPath() + u".Backup"_s, memory);

    m_program.open();
    const QString notice = m_program.window->findChild<QLabel *>(u"noticeLabel"_s)->text();
    QVERIFY2(notice.contains(u"sitememory.txt.QwErTy"_s) && !notice.contains(u"Backup"_s),
             qPrintable(notice));
    QCOMPARE(readBytes(memoryPath()), memory);
    QCOMPARE(readBytes(memoryPath() + u".QwErTy"_s), newer);
    QCOMPARE(readBytes(memoryPath() + u".Backup"_s), memory);
}

QTEST_MAIN(TestSiteMemoryWindow)

#include "test_site_memory_window.moc"
