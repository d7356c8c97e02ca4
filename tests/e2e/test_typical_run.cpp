#include "program_driver.h"

#include "sites/catalogue/site_catalogue.h"
#include "common/local_web_server.h"
#include "profiles/widgets/article_editor_dialog.h"
#include "profiles/widgets/article_manager_dialog.h"
#include "profiles/article_profile.h"
#include "profiles/profile_file.h"
#include "app/add_links_dialog.h"
#include "sites/catalogue/catalogue_decoder.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace Scrivolt;
using namespace E2e;
using namespace Qt::StringLiterals;

// A user's whole run, on the real program: a profile made in the article
// manager and editor and chosen with OK, sites opened from the list and
// stepped through with "Next", every page filled from the profile, and a
// link added on the way that "Next" reaches in its turn.
namespace {

enum class Kind
{
    Line,
    Lines,
    Masked,
    Choice
};

struct FormField
{
    Kind kind;
    const char *name;
    int field; // 0: the element keeps what it held
};

// Three kinds of submission form, as different sites name their boxes.
const QList<QList<FormField>> Forms{
    {{Kind::Line, "title", 1},
     {Kind::Lines, "summary", 2},
     {Kind::Lines, "body", 3},
     {Kind::Line, "keywords", 4},
     {Kind::Line, "author", 7},
     {Kind::Line, "email", 9},
     {Kind::Line, "username", 19},
     {Kind::Masked, "password", 20},
     {Kind::Line, "phone", 0}},
    {{Kind::Line, "article_name", 1},
     {Kind::Lines, "description", 3},
     {Kind::Line, "first_name", 5},
     {Kind::Line, "last_name", 6},
     {Kind::Line, "website_url", 8},
     {Kind::Line, "webtitle", 10},
     {Kind::Lines, "about", 18},
     {Kind::Masked, "confirm_password", 20},
     {Kind::Choice, "category", 0}},
    {{Kind::Line, "articlename", 1},
     {Kind::Lines, "content", 3},
     {Kind::Line, "address", 12},
     {Kind::Line, "city", 14},
     {Kind::Line, "zip", 16},
     {Kind::Line, "country", 17},
     {Kind::Line, "logon", 19},
     {Kind::Line, "state", 15},
     {Kind::Line, "company", 11}},
};

QByteArray formPage(const QList<FormField> &form)
{
    QByteArray html = "<!DOCTYPE html><html><body><form method=post>";
    for (const FormField &f : form) {
        const QByteArray name = f.name;
        switch (f.kind) {
        case Kind::Line:
            html += "<input name=" + name + " value=old>";
            break;
        case Kind::Lines:
            html += "<textarea name=" + name + ">old</textarea>";
            break;
        case Kind::Masked:
            html += "<input type=password name=" + name + " value=old>";
            break;
        case Kind::Choice:
            html += "<select name=" + name + "><option>old</option></select>";
            break;
        }
    }
    return html + "<input type=submit value=Submit></form></body></html>";
}

// What an element shows once the profile is in it: a text area gives its
// lines back joined by LF, a one-line box drops line ends.
QString expectedValue(const FormField &f, const ArticleProfile &profile)
{
    if (f.field == 0)
        return u"old"_s;
    QString value = profile.field(f.field);
    if (f.kind == Kind::Lines)
        return value.replace(u"\r\n"_s, u"\n"_s);
    return value.remove(u'\r').remove(u'\n');
}

// The profile as the user types it, line breaks as Return.
ArticleProfile typedProfile()
{
    ArticleProfile profile;
    profile.title = u"Growing tomatoes on a balcony"_s;
    profile.summary = u"Six weeks from seed to fruit.\nNo garden needed."_s;
    profile.article = u"Start in March.\nWater daily.\n\nPick when red."_s;
    profile.keyWords = u"tomatoes, balcony, gardening"_s;
    profile.firstName = u"Ada"_s;
    profile.lastName = u"Lovelace"_s;
    profile.fullName = u"Ada Lovelace"_s;
    profile.websiteUrl = u"http://ada.example/"_s;
    profile.email = u"ada@example.org"_s;
    profile.websiteTitle = u"Ada's garden notes"_s;
    profile.company = u"Analytical Ltd"_s;
    profile.addressLine1 = u"12 Engine Street"_s;
    profile.addressLine2 = u"Floor 2"_s;
    profile.city = u"London"_s;
    profile.state = u"Greater London"_s;
    profile.zipCode = u"W1 2AB"_s;
    profile.country = u"United Kingdom"_s;
    profile.bioBox = u"Writes about plants.\nLives in London."_s;
    profile.username = u"ada"_s;
    profile.password = u"s3cret \"pass\" word"_s;
    return profile;
}

struct Site
{
    QString item; // the text of its item in the site list
    QUrl url;
    int form;
};

} // namespace

class TestTypicalRun : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void typicalRun();

private:
    Site serveSite(const QString &path, int form);
    // Checks that the browser shows the site of list row `row`, filled.
    void checkFilled(int row, const ArticleProfile &profile);

    LocalWebServer m_server;
    QTemporaryDir m_folder;
    QList<Site> m_sites; // in list order
    ProgramWindow m_program;
};

Site TestTypicalRun::serveSite(const QString &path, int form)
{
    m_server.setPage(path, formPage(Forms.at(form)));
    return Site{{}, m_server.url(path), form};
}

void TestTypicalRun::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_server.listen());
    QVERIFY(m_folder.isValid());
    setProgramFolder(m_folder.path());

    // The catalogue's address for each built-in key, then a link the user
    // added in an earlier run, typed without its scheme.
    QByteArray catalogue;
    for (int k = 0; k < int(BuiltInSiteKeys.size()); ++k) {
        Site site = serveSite(u"/submit/"_s + BuiltInSiteKeys[k], k % 3);
        site.item = BuiltInSiteKeys[k];
        catalogue += encodeCatalogueLine(site.url.toEncoded(), CatalogueDepth) + "\r\n";
        m_sites.append(site);
    }
    Site mine = serveSite(u"/my-own-site"_s, 0);
    mine.item = mine.url.toString(QUrl::RemoveScheme).mid(2);
    m_sites.append(mine);

    writeBytes(programFile(u"art.txt"_s), catalogue);
    writeBytes(programFile(u"addedlinks.txt"_s), mine.item.toUtf8() + "\r\n");
    writeBytes(programFile(u"scrivolthelp.html"_s),
               "<html><body><h1>Scrivolt</h1><input name=title value=start></body></html>");
    QVERIFY(QDir(m_folder.path()).mkdir(u"Info"_s));
}

void TestTypicalRun::checkFilled(int row, const ArticleProfile &profile)
{
    const Site &site = m_sites.at(row);
    QCOMPARE(m_program.window->currentSiteIndex(), row);
    QVERIFY2(m_program.showsLoaded(site.url), qPrintable(site.url.toString()));
    for (const FormField &f : Forms.at(site.form)) {
        const QString selector = u"[name="_s + QLatin1StringView(f.name) + u']';
        E2E_TRY_COMPARE(valueIn(m_program.page(), selector).toString(), expectedValue(f, profile),
                        20000);
    }
}

void TestTypicalRun::typicalRun()
{
    m_program.open();
    QStringList items;
    for (const Site &site : std::as_const(m_sites))
        items.append(site.item);
    QCOMPARE(m_program.list->count(), items.size());
    for (int row = 0; row < items.size(); ++row)
        QCOMPARE(m_program.list->item(row)->text(), items.at(row));

    // 1-3. Information > Select..., Add..., the twenty fields, OK, then OK.
    const ArticleProfile typed = typedProfile();
    whenOpened<ArticleManagerDialog>([&](ArticleManagerDialog *manager) {
        auto *list = child<QListWidget>(manager, u"List1"_s);
        QCOMPARE(list->count(), 0);
        // The first start says how to make the first profile.
        QCOMPARE(child<QLabel>(manager, u"Label1"_s)->text(),
                 u"No profile yet: Add... makes your first one."_s);
        whenOpened<ArticleEditorDialog>([&](ArticleEditorDialog *editor) {
            for (int field = 1; field <= ProfileFieldCount; ++field)
                typeInto(child(editor, u"Text%1"_s.arg(field)), typed.field(field));
            click(editor, u"Command1"_s);
            QVERIFY(!editor->isVisible());
        });
        click(manager, u"Command1"_s);
        QCOMPARE(list->count(), 1);
        QCOMPARE(list->currentItem()->text(), typed.title);
        QVERIFY(list->currentItem()->isSelected());
        click(manager, u"Command4"_s);
        QVERIFY(!manager->isVisible());
    });
    m_program.trigger(u"mnuConDetail"_s);
    QVERIFY(!QTest::currentTestFailed());

    // The profile is on disk under its title, its password not in the clear,
    // and it is the one the pages get, line breaks stored as CR LF.
    ArticleProfile expected = typed;
    for (QString *lines : {&expected.summary, &expected.article, &expected.bioBox})
        lines->replace(u"\n"_s, u"\r\n"_s);
    QCOMPARE(CurrentProfile, expected);
    const QByteArray stored = readBytes(profileFilePath(typed.title));
    QVERIFY(stored.startsWith("\"{\"\r\n\"Growing tomatoes on a balcony\"\r\n"));
    QVERIFY(!stored.contains("s3cret"));

    // 4-6. The site marked at start-up, opened by the first "Next", then
    // "Next" from site to site; every page is filled as it loads, and the
    // status line names it.
    QTest::mouseClick(m_program.next, Qt::LeftButton);
    checkFilled(0, expected);
    // Its form takes a password, over http.
    E2E_TRY_COMPARE(m_program.pageLine(),
                    u"Not secure: "_s +
                        m_sites.at(0).url.toString(),
                    20000);
    for (int row = 1; row <= 4; ++row) {
        QTest::mouseClick(m_program.next, Qt::LeftButton);
        checkFilled(row, expected);
    }

    // Add Links, with a site at index 4: the list is rebuilt with the new
    // link last, the page stays, and "Next" goes on from index 4.
    Site added = serveSite(u"/added-today"_s, 1);
    added.item = added.url.toString();
    whenOpened<AddLinksDialog>([&](AddLinksDialog *dialog) {
        typeInto(child(dialog, u"Text1"_s), added.item);
        click(dialog, u"Command1"_s);
    });
    QTest::mouseClick(m_program.addLinks, Qt::LeftButton);
    QVERIFY(!QTest::currentTestFailed());
    m_sites.append(added);
    QCOMPARE(m_program.list->count(), m_sites.size());
    QCOMPARE(m_program.list->item(m_sites.size() - 1)->text(), added.item);
    QVERIFY(m_program.list->selectedItems().isEmpty());
    QCOMPARE(m_program.window->currentSiteIndex(), 4);
    QCOMPARE(m_program.browser->url(), m_sites.at(4).url);
    QCOMPARE(readBytes(programFile(u"addedlinks.txt"_s)),
             m_sites.at(10).item.toUtf8() + "\r\n" + added.item.toUtf8() + "\r\n");

    for (int row = 5; row < m_sites.size(); ++row) {
        QTest::mouseClick(m_program.next, Qt::LeftButton);
        QCOMPARE(m_program.list->currentRow(), row);
        checkFilled(row, expected);
    }
    QVERIFY(!m_program.next->isEnabled());

    // Every site was asked for once, when its turn came.
    for (const Site &site : std::as_const(m_sites))
        QCOMPARE(m_server.requestCount(site.url.path()), 1);

    // The next day: the profile is in use again, and the next page is
    // filled from it with no choosing.
    m_program.restart();
    QCOMPARE(CurrentProfile, expected);
    m_program.clickItem(2);
    checkFilled(2, expected);
}

QTEST_MAIN(TestTypicalRun)
#include "test_typical_run.moc"
