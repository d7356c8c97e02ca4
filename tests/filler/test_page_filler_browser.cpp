#include "common/local_web_server.h"
#include "common/page_script.h"

#include "filler/page/web_page_filler.h"
#include "filler/page/web_page_document.h"
#include "profiles/article_profile.h"

#include <QSignalSpy>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>

using namespace Qt::StringLiterals;
using namespace Scrivolt;

namespace {

// The fields by their names, as the page and the site memory number them; 0 for none.
constexpr int Nothing = 0;
constexpr int Title = fieldNumber(ProfileField::Title);
constexpr int Summary = fieldNumber(ProfileField::Summary);
constexpr int Article = fieldNumber(ProfileField::Article);
constexpr int KeyWords = fieldNumber(ProfileField::KeyWords);
constexpr int FirstName = fieldNumber(ProfileField::FirstName);
constexpr int LastName = fieldNumber(ProfileField::LastName);
constexpr int FullName = fieldNumber(ProfileField::FullName);
constexpr int WebsiteUrl = fieldNumber(ProfileField::WebsiteUrl);
constexpr int Email = fieldNumber(ProfileField::Email);
constexpr int WebsiteTitle = fieldNumber(ProfileField::WebsiteTitle);
constexpr int Company = fieldNumber(ProfileField::Company);
constexpr int AddressLine1 = fieldNumber(ProfileField::AddressLine1);
constexpr int AddressLine2 = fieldNumber(ProfileField::AddressLine2);
constexpr int City = fieldNumber(ProfileField::City);
constexpr int State = fieldNumber(ProfileField::State);
constexpr int ZipCode = fieldNumber(ProfileField::ZipCode);
constexpr int Country = fieldNumber(ProfileField::Country);
constexpr int BioBox = fieldNumber(ProfileField::BioBox);
constexpr int Username = fieldNumber(ProfileField::Username);
constexpr int Password = fieldNumber(ProfileField::Password);

// Each field gets a text of its own, so the text found in a box tells which field it was taken
// for.
ArticleProfile labelledProfile()
{
    ArticleProfile profile;
    for (int number = 1; number <= ProfileFieldCount; ++number)
        profile.field(number) = u"value of field "_s + QString::number(number);
    return profile;
}

// Head markup is parsed before the body, so scripts given there are in place before the first box
// exists. The title "start" is looked at again after a fill, to see that no text changed it.
QByteArray page(const QByteArray &body, const QByteArray &head = {})
{
    return "<!DOCTYPE html><html><head><title>start</title>" + head + "</head><body>" + body +
           "</body></html>";
}

// Reads what an element holds the way the program's own world sees it, so a
// page that bends its own getters cannot change what a test observes.
const QString readValue = uR"((function (element) {
    if (!element) return null;
    return 'value' in element ? element.value : element.getAttribute('value');
}))"_s;

} // namespace

Q_DECLARE_METATYPE(FillResult::Outcome)

class TestPageFillerBrowser : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void elementEndsWithField_data();
    void elementEndsWithField();
    void boxIsReadInItsContext_data();
    void boxIsReadInItsContext();
    void wordsOfEachLanguage_data();
    void wordsOfEachLanguage();
    void fieldsTheProfileLacksStayEmpty_data();
    void fieldsTheProfileLacksStayEmpty();
    void eachDecisionHasItsReason_data();
    void eachDecisionHasItsReason();
    void formPurposeLeavesBoxesAlone_data();
    void formPurposeLeavesBoxesAlone();
    void pagePurposeInItsOwnLanguage_data();
    void pagePurposeInItsOwnLanguage();
    void dropDownListTakesTheMatchingOption_data();
    void dropDownListTakesTheMatchingOption();
    void hiddenBlockGetsNothingInAnyLanguage_data();
    void hiddenBlockGetsNothingInAnyLanguage();
    void oneLineBoxNeverTakesSeveralLines_data();
    void oneLineBoxNeverTakesSeveralLines();
    void valueArrivesExactlyAndNeverRuns_data();
    void valueArrivesExactlyAndNeverRuns();
    void fieldsWithoutValueLeaveBoxesAsThePageHasThem_data();
    void fieldsWithoutValueLeaveBoxesAsThePageHasThem();
    void eachBoxHearsItsOwnTypingBeforeTheNext();
    void sameOriginFramesOnly();
    void relaxedDomainIsStillAnotherOrigin();
    void pageScriptsCannotBendTheFill();
    void passwordBoxCheckedAgainWhenWriting();
    void navigationBetweenReadAndWriteWritesNothing();
    void pageBeyondSixteenBitsIsFilled();

private:
    // headers: further response header lines, each ending in CR LF.
    QUrl serve(const QByteArray &body, const QString &host = {}, const QByteArray &headers = {});
    bool load(const QUrl &url);
    // Anything a page's script keeps on window is visible in MainWorld only, so tests that read
    // such a variable must name that world.
    QVariant evaluate(const QString &script, quint32 world = QWebEngineScript::ApplicationWorld);
    QVariant valueOf(const QString &selector);
    FillResult fill();

    // One server, profile and page serve all tests; what keeps tests apart is a fresh path and a
    // fresh load.
    LocalWebServer m_server;
    QWebEngineProfile *m_profile = nullptr;
    QWebEnginePage *m_page = nullptr;
    int m_pageCount = 0;
};

void TestPageFillerBrowser::initTestCase()
{
    // A failure here makes Qt Test skip the tests, which could not load anything without the
    // server.
    QVERIFY(m_server.listen());
    // A profile made without a storage name keeps its cookies and cache in memory, so nothing from
    // an earlier run of the program can play in.
    m_profile = new QWebEngineProfile(this);
    m_page = new QWebEnginePage(m_profile, this);
}

// A page must go before its profile.
void TestPageFillerBrowser::cleanupTestCase()
{
    // Left to their parent, the two would be destroyed in the order they were made, the profile
    // first. If setup failed early both are null, and deleting null does nothing.
    delete m_page;
    delete m_profile;
}

void TestPageFillerBrowser::init()
{
    // Runs before each data row as well, so texts changed by one row do not reach the next.
    CurrentProfile = labelledProfile();
}

// Each page gets a path of its own, so no load can be answered from an
// earlier one.
QUrl TestPageFillerBrowser::serve(const QByteArray &body, const QString &host,
                                  const QByteArray &headers)
{
    // The counter goes up before use, so the first path is /page1.html and a test can serve
    // several pages that frame each other.
    const QString path = u"/page"_s + QString::number(++m_pageCount) + u".html"_s;
    // The charset is sent along because bodies hold UTF-8 bytes without saying so in their markup.
    m_server.setPage(path, body, QByteArrayLiteral("text/html; charset=utf-8"), headers);
    // A named host gives the same server another origin, which the frame tests need.
    return host.isEmpty() ? m_server.url(path) : m_server.urlOnHost(host, path);
}

bool TestPageFillerBrowser::load(const QUrl &url)
{
    // The spy must exist before the load starts, or a quick end could be missed.
    QSignalSpy finished(m_page, &QWebEnginePage::loadFinished);
    m_page->load(url);
    // A load that does not end in 20 seconds counts as failed, so the QVERIFY around the call
    // stops the test.
    if (!finished.wait(20000))
        return false;
    // The signal's one argument tells whether the load succeeded.
    return finished.first().first().toBool();
}

QVariant TestPageFillerBrowser::evaluate(const QString &script, quint32 world)
{
    // The leading :: reaches the free function, which this member of the same name would otherwise
    // hide.
    return ::evaluate(m_page, script, world);
}

QVariant TestPageFillerBrowser::valueOf(const QString &selector)
{
    // The selector is placed between single quotes in the script, so it must not contain one
    // itself. If nothing matches, the script returns null instead of failing.
    return evaluate(readValue + u"(document.querySelector('"_s + selector + u"'))"_s);
}

FillResult TestPageFillerBrowser::fill()
{
    std::optional<FillResult> result;
    fillPage(m_page, [&result](const FillResult &ended) { result = ended; });
    if (!QTest::qWaitFor([&result] { return result.has_value(); }, 20000))
        qWarning("the fill did not end");
    return result.value_or(FillResult{FillResult::Outcome::NoDocument, -1, {}, {}});
}

void TestPageFillerBrowser::elementEndsWithField_data()
{
    QTest::addColumn<QByteArray>("element");
    QTest::addColumn<int>("field"); // 0: left as it was

    // The article and the bio are asked for in text areas: a box of one
    // line never takes them.
    const auto row = [](const char *name, int field) {
        QTest::newRow(name) << (field == Article || field == BioBox
                                    ? "<textarea name=\"" + QByteArray(name) +
                                          "\" id=target>before</textarea>"
                                    : "<input name=\"" + QByteArray(name) +
                                          "\" id=target value=before>")
                            << field;
    };
    row("title", Title);
    row("article_title", Title);
    row("article_name", Title);
    row("articlename", Title);
    row("website_title", WebsiteTitle);
    row("webtitle", WebsiteTitle);
    row("web_title", WebsiteTitle);
    row("description", Article);
    row("body", Article);
    row("content", Article);
    row("message", Article);
    row("summary", Summary);
    row("keywords", KeyWords);
    row("url", WebsiteUrl);
    row("website_url", WebsiteUrl);
    row("first_name", FirstName);
    row("fname", FirstName);
    row("last_name", LastName);
    row("lname", LastName);
    row("name", FullName);
    row("full_name", FullName);
    row("author", FullName);
    row("author_bio", BioBox);
    row("bio", BioBox);
    row("resource", BioBox);
    row("about", BioBox);
    row("address", AddressLine1);
    row("address2", AddressLine2);
    row("city", City);
    row("zip", ZipCode);
    row("postcode", ZipCode);
    row("country", Country);
    row("email", Email);
    row("email_address", Email);
    row("username", Username);
    row("logon", Username);
    row("user_name", Username);
    row("state", State);
    row("company", Company);
    row("phone", Nothing);
    // Words inside other words are no words of their own.
    row("post_title", Title);
    row("post_content", Article);
    row("post_excerpt", Summary);
    row("newtag[post_tag]", KeyWords);
    row("post_tags", KeyWords);
    row("ap_form_post_title", Title);
    row("post_password", Nothing);
    row("confirm_code", Nothing);
    row("ap_captcha_result", Nothing);
    row("additional_authors", Nothing);
    row("new-account-email", Email);
    row("Department", Nothing);
    // The words sites use.
    row("blog_title", WebsiteTitle);
    row("article_authorinfo", BioBox);
    row("about_the_author", BioBox);
    row("address_line_2", AddressLine2);
    row("subject", Title);
    row("headline", Title);
    row("tags", KeyWords);
    row("excerpt", Summary);
    row("signature", BioBox);
    row("website", WebsiteUrl);
    row("homepage", WebsiteUrl);
    row("log", Username);
    row("location", City);
    row("organization", Company);
    row("province", State);
    row("articleTitle", Title);
    row("EMAIL", Email);
    row("Email", Email);
    row("eMaIl_AdDrEsS", Email);
    row("emailaddress", Email);
    row("authorbio", BioBox);
    // A piece of a longer word says nothing of the box: "cont" of
    // "control", "art" of "artist", "des" of "designation".
    row("control", Nothing);
    row("artist", Nothing);
    row("designation", Nothing);
    row("summit", Nothing);
    row("restaurant", Nothing);
    row("citation", Nothing);
    row("keynote", Nothing);
    row("orcid-control-en", Nothing);
    row("givenName-control-en", FirstName);
    const auto line = [](const char *name) {
        QTest::addRow("one-line box %s", name)
            << "<input name=" + QByteArray(name) + " id=target value=before>" << Nothing;
    };
    line("body");
    line("article");
    line("description");
    line("post_content");
    line("bio");
    line("about_the_author");
    // The password is a secret: only a box that masks it receives it.
    row("password", Nothing);
    row("mail_pass", Nothing); // the password of a mail account is no e-mail address
    QTest::newRow("password box") << QByteArray("<input type=password name=password id=target>")
                                  << Password;
    QTest::newRow("password box confirm_password")
        << QByteArray("<input type=password name=confirm_password id=target>") << Password;
    QTest::newRow("password box pwd")
        << QByteArray("<input type=password name=pwd id=target>") << Password;
    QTest::newRow("password box passwrd")
        << QByteArray("<input type=password name=passwrd id=target>") << Password;
    // What the box is says more than its name.
    QTest::newRow("password box named title")
        << QByteArray("<input type=password name=title id=target>") << Password;
    QTest::newRow("PASSWORD element")
        << QByteArray("<password name=Pass id=target></password>") << Password;
    // Only boxes a person types text into.
    const auto typed = [](const char *type, const char *name, int field) {
        QTest::addRow("type %s", type)
            << "<input type=" + QByteArray(type) + " name=" + name + " id=target value=before>"
            << field;
    };
    typed("text", "email", 9);
    typed("search", "keywords", 0);
    typed("email", "email", 9);
    typed("url", "website_url", 8);
    typed("tel", "zip", 0);
    // A number box takes only numbers, and the profile's text is none.
    typed("number", "zip", 0);
    typed("unknown-to-the-browser", "title", 1);
    typed("hidden", "post_ID", 0);
    typed("hidden", "return_url", 0);
    typed("checkbox", "newsletter_email", 0);
    typed("radio", "email", 0);
    typed("submit", "submit_article", 0);
    typed("button", "title", 0);
    typed("reset", "title", 0);
    typed("image", "title", 0);
    typed("file", "url_file", 0);
    typed("color", "title", 0);
    typed("date", "title", 0);
    typed("datetime-local", "title", 0);
    typed("time", "title", 0);
    typed("range", "title", 0);
    QTest::newRow("disabled box") << QByteArray(
                                         "<input disabled name=email id=target value=before>")
                                  << Nothing;
    QTest::newRow("read-only box")
        << QByteArray("<input readonly name=email id=target value=before>") << Nothing;
    QTest::newRow("read-only text area")
        << QByteArray("<textarea readonly name=summary id=target>before</textarea>") << Nothing;
    QTest::newRow("box in a disabled field set")
        << QByteArray("<fieldset disabled><input name=email id=target value=before></fieldset>")
        << Nothing;
    // An article box that hides itself may wait for its editor.
    QTest::newRow("hidden text area")
        << QByteArray("<textarea hidden name=summary id=target>before</textarea>") << Summary;
    QTest::newRow("hidden box") << QByteArray("<input hidden name=email id=target value=before>")
                                << Nothing;
    QTest::newRow("textarea") << QByteArray("<textarea name=summary id=target>before</textarea>")
                              << Summary;
    QTest::newRow("no name") << QByteArray("<input id=target value=before>") << Nothing;
    QTest::newRow("select") << QByteArray("<select name=country id=target><option>before</option>"
                                          "<option>value of field 17</option></select>")
                            << Country;
    QTest::newRow("select of no country or state")
        << QByteArray("<select name=title id=target><option>before</option>"
                      "<option>value of field 1</option></select>")
        << Nothing;
    QTest::newRow("div with a name")
        << QByteArray("<div name=email id=target value=before></div>") << Nothing;
}

void TestPageFillerBrowser::elementEndsWithField()
{
    QFETCH(QByteArray, element);
    QFETCH(int, field);

    QVERIFY(load(serve(page(element))));
    // Read from the page rather than assumed to be "before", since browsers clean values: a color
    // box turns that text into #000000 and a file box shows an empty one.
    const QVariant before = valueOf(u"#target"_s);
    QCOMPARE(fill().outcome, FillResult::Outcome::Filled);
    // The outcome is Filled in both cases, so only the comparison of the values tells a box that
    // was written from one left alone.
    QCOMPARE(valueOf(u"#target"_s), field == 0 ? before : QVariant(CurrentProfile.field(field)));
}

// Everything a page says of a box decides what it gets, and a box a person
// would leave alone gets nothing.
void TestPageFillerBrowser::boxIsReadInItsContext_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("field"); // 0: left as it was

    // What the page says for people.
    QTest::newRow("label beats name")
        << QByteArray("<label for=target>Biographical Info</label>"
                      "<textarea name=description id=target>before</textarea>")
        << BioBox;
    QTest::newRow("wrapping label, no name")
        << QByteArray("<label>Username or Email Address <input id=target value=before></label>")
        << Username;
    QTest::newRow("aria-labelledby")
        << QByteArray("<span id=caption>Title of your article</span>"
                      "<input aria-labelledby=caption id=target value=before>")
        << Title;
    QTest::newRow("aria-label") << QByteArray("<input aria-label=\"Company name\" id=target>")
                                << Company;
    QTest::newRow("placeholder") << QByteArray("<input placeholder=\"Your e-mail\" id=target>")
                                 << Email;
    QTest::newRow("table cell to the left")
        << QByteArray(
               "<table><tr><td>Article Title:</td><td><input name=f1 id=target></td></tr></table>")
        << Title;
    QTest::newRow("more exact name") << QByteArray("<label for=target>Name</label>"
                                                   "<input name=first_name id=target>")
                                     << FirstName;
    QTest::newRow("autocomplete")
        << QByteArray("<input autocomplete=\"shipping postal-code\" name=f2 id=target>") << ZipCode;
    QTest::newRow("autocomplete of something else")
        << QByteArray("<input autocomplete=tel name=email id=target value=before>") << Nothing;
    QTest::newRow("leave this blank")
        << QByteArray("<label for=target>Leave this field blank</label><input name=url id=target>")
        << Nothing;

    // The form around it.
    QTest::newRow("log-in form")
        << QByteArray("<form><input name=name id=target><input type=password name=pass></form>")
        << Username;
    QTest::newRow("search form") << QByteArray(
                                        "<form role=search><input name=keywords id=target></form>")
                                 << Nothing;
    QTest::newRow("search form by its address")
        << QByteArray("<form action=\"./search.php\"><input name=keywords id=target>"
                      "<input type=submit></form>")
        << Nothing;
    QTest::newRow("site listing") << QByteArray("<form><input name=url><input name=title id=target>"
                                                "<input name=reciprocal_url></form>")
                                  << WebsiteTitle;

    // Traps for robots, hidden from people.
    const QByteArray title = "<form><input name=title>";
    QTest::newRow("hidden by its style")
        << title + "<input name=url id=target style=\"display:none\"></form>" << Nothing;
    QTest::newRow("hidden by its container")
        << title + "<div style=\"display:none\"><input name=website id=target></div></form>" << Nothing;
    QTest::newRow("off-screen")
        << title + "<div style=\"position:absolute;left:-9999px\"><input name=address2 id=target>"
                   "</div></form>"
        << Nothing;
    QTest::newRow("no size")
        << title +
               "<input name=email id=target style=\"width:0;height:0;border:0;padding:0\"></form>"
        << Nothing;
    QTest::newRow("faded out") << title + "<input name=email id=target style=\"opacity:0\"></form>"
                               << Nothing;
    QTest::newRow("invisible")
        << title + "<input name=email id=target style=\"visibility:hidden\"></form>" << Nothing;
    QTest::newRow("hidden from assistive technology")
        << title + "<div aria-hidden=true><input name=email id=target tabindex=-1></div></form>"
        << Nothing;
    // However the page's style hides it: a rule, a sheet it imports, a
    // container's attribute, an animation, a shadow tree around the box.
    QTest::newRow("faded out by a style rule")
        << "<style>#target{opacity:0}</style>" + title + "<input name=email id=target></form>" << Nothing;
    QTest::newRow("invisible by an imported sheet")
        << "<style>@import url(\"data:text/css,%23target%7Bvisibility:hidden%7D\");</style>" +
               title + "<input name=email id=target></form>"
        << Nothing;
    QTest::newRow("faded out with its container")
        << title + "<div style=\"opacity:0\"><p><input name=email id=target></p></div></form>" << Nothing;
    QTest::newRow("clipped away by a container of no size")
        << "<style>.clip{width:0;height:0;overflow:hidden}</style>" + title +
               "<div class=clip><input name=email id=target></div></form>"
        << Nothing;
    QTest::newRow("faded out by an animation")
        << title + "<input name=email id=target></form><script>document.getElementById('target')"
                   ".animate([{opacity:0},{opacity:0}],{duration:1e9})</script>"
        << Nothing;
    QTest::newRow("invisible in a shadow tree")
        << title + "<div id=host><input name=email id=target></div></form><script>"
                   "document.getElementById('host').attachShadow({mode:'closed'}).innerHTML="
                   "'<div style=\"visibility:hidden\"><slot></slot></div>'</script>"
        << Nothing;
    QTest::newRow("shown in a shadow tree")
        << title + "<div id=host><input name=email id=target></div></form><script>"
                   "document.getElementById('host').attachShadow({mode:'closed'}).innerHTML="
                   "'<div><slot></slot></div>'</script>"
        << Email;

    // Panels a person opens before typing.
    QTest::newRow("closed details")
        << QByteArray("<details><summary>More</summary><input name=excerpt id=target></details>")
        << Summary;
    QTest::newRow("collapsed panel with its button")
        << title + "<button type=button aria-expanded=false aria-controls=panel>Tags</button>"
                   "<div id=panel style=\"display:none\"><input name=tags id=target></div></form>"
        << KeyWords;
    QTest::newRow("closed box")
        << QByteArray("<style>.closed .inside{display:none}</style><div class=\"postbox closed\">"
                      "<div class=inside><input name=tags id=target></div></div>")
        << KeyWords;
    QTest::newRow("next step of a wizard")
        << title + "<div role=tabpanel style=\"visibility:hidden;height:0;overflow:hidden\">"
                   "<input name=w1 aria-label=City id=target><input name=w2></div></form>"
        << City;

    // A label element just before its box, without `for` or with the
    // box's name in it, names the box over the box's own name.
    QTest::newRow("label without for before its box")
        << QByteArray("<form><label>Email</label><input name=user_name id=target>"
                      "<input type=password name=pw></form>")
        << Email;
    QTest::newRow("label for the box's name")
        << QByteArray("<form><input name=title><label for=reply>Message</label>"
                      "<textarea name=reply id=target></textarea></form>")
        << Article;
    QTest::newRow("label for another box")
        << QByteArray("<form><input name=title id=city><label for=city>City</label>"
                      "<input name=website id=target></form>")
        << WebsiteUrl;

    // Labels in other places and other languages.
    QTest::newRow("label in the row above")
        << QByteArray("<table><tr><td>Username:</td></tr><tr><td><input name=handle_1 id=target>"
                      "</td></tr></table>")
        << Username;
    QTest::newRow("label with accents, head word first")
        << QByteArray("<label for=target>T\xc3\xad"
                      "tulo del art\xc3\xad"
                      "culo</label><input name=t id=target>")
        << Title;
    QTest::newRow("words written together")
        << QByteArray(
               "<label for=target>Kurzbeschreibung</label><textarea name=k id=target></textarea>")
        << Summary;
    QTest::newRow("a name in two numbered boxes")
        << QByteArray("<form><input name=name01 id=target><input name=name02></form>") << FirstName;
    QTest::newRow("a name in two numbered boxes, family name first")
        << QByteArray("<form lang=ja><input name=name01 id=target><input name=name02></form>") << LastName;
    QTest::newRow("a search, whatever it looks for")
        << QByteArray("<input aria-label=\"Search authors\" id=target value=before>") << Nothing;
    QTest::newRow("a social network's name")
        << QByteArray("<label for=target>Twitter handle</label><input id=target value=before>")
        << Nothing;

    // What the page already holds of the author's account.
    QTest::newRow("the account's e-mail address")
        << QByteArray("<input type=email name=email id=target value=\"me@example.org\">") << Nothing;
    QTest::newRow("a name in an address book")
        << QByteArray("<h1>Your addresses</h1><form><input name=first_name id=target value=Jane>"
                      "<input name=city value=Springfield></form>")
        << Nothing;
    // A profile page changes the account's password and e-mail address;
    // a sign-up's new password is the author's.
    QTest::newRow("a new password on a profile page")
        << QByteArray("<h1>Edit profile</h1><form><input name=first_name value=Jane><input type=password "
                      "id=target autocomplete=new-password placeholder=\"Enter a new password...\"></form>")
        << Nothing;
    QTest::newRow("a sign-up's new password on an account page")
        << QByteArray("<h1>My account</h1><form><input type=email name=email><input type=password "
                      "id=target autocomplete=new-password></form>")
        << Password;
    // A deposit's details about where the item appeared are no field of
    // the profile.
    QTest::newRow("the journal an item appeared in")
        << QByteArray("<form><input name=title><label for=target>Journal or Publication Title</label>"
                      "<input id=target name=publication value=before></form>")
        << Nothing;
    QTest::newRow("the official address of the published version")
        << QByteArray("<form><input name=title><label for=target>Official URL</label>"
                      "<input id=target name=official_url value=before></form>")
        << Nothing;
    QTest::newRow("a sign-up's new password")
        << QByteArray("<h1>Create an account</h1><form><input name=first_name><input type=password "
                      "id=target autocomplete=new-password></form>")
        << Password;
    QTest::newRow("an author's details a deposit filled in from the account")
        << QByteArray("<form><input name=title><input name=author_name id=target value=\"Martin, Claire\">"
                      "<input name=affiliation value=\"Northfield University\"></form>")
        << Nothing;
    QTest::newRow("any other page's value")
        << QByteArray("<form><input name=first_name id=target value=Jane>"
                      "<input name=city value=Springfield></form>")
        << FirstName;
    // A label is what names the box, never the text of a toolbar, a
    // button, a link or a menu beside it.
    QTest::newRow("toolbar above a text area")
        << QByteArray("<form><label for=t>Title</label><input id=t name=t><div class=editor>"
                      "<div role=toolbar><a role=button>Link</a><span>Heading</span></div>"
                      "<textarea id=target rows=12>before</textarea></div></form>")
        << Article;
    QTest::newRow("button before a box")
        << QByteArray("<form><input name=title><button type=button>E-mail</button>"
                      "<input id=target value=before><textarea name=body></textarea></form>")
        << Nothing;
    QTest::newRow("link before a box")
        << QByteArray("<form><input name=title><p><a href=#>Your website</a> "
                      "<input id=target value=before></p><textarea name=body></textarea></form>")
        << Nothing;
    QTest::newRow("menu before a box")
        << QByteArray("<form><ul class=menu><li>Author</li></ul><input id=target value=before>"
                      "<textarea name=body></textarea></form>")
        << Nothing;
    QTest::newRow("legend of the box's own group")
        << QByteArray("<form><fieldset><legend>Your e-mail</legend><div><p>Where we reach you"
                      "</p><input id=target value=before></div></fieldset><input name=title></form>")
        << Email;
}

void TestPageFillerBrowser::boxIsReadInItsContext()
{
    QFETCH(QByteArray, body);
    QFETCH(int, field);

    QVERIFY(load(serve(page(body))));
    // Rows differ in what the box starts with: before, nothing, or a value of the account. Taking
    // it from the page fits them all.
    const QVariant before = valueOf(u"#target"_s);
    QCOMPARE(fill().outcome, FillResult::Outcome::Filled);
    QCOMPARE(valueOf(u"#target"_s), field == 0 ? before : QVariant(CurrentProfile.field(field)));
}

namespace {

struct LabelledBox
{
    // Goes into the markup as it stands, so it has to be UTF-8 and free of characters that HTML
    // gives a meaning.
    const char *label;
    int field; // 0: left as it was
    char kind; // i: a line, t: a text area, p: a password
};

} // namespace

// The words sites use for the fields, a few of each language, each box
// named by its label alone on a page in that language.
void TestPageFillerBrowser::wordsOfEachLanguage_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QList<int>>("fields");

    const auto row = [](const char *language, std::initializer_list<LabelledBox> boxes) {
        QByteArray body = "<form>";
        QList<int> fields;
        for (const LabelledBox &box : boxes) {
            const QByteArray id = "b" + QByteArray::number(fields.size());
            body += "<p><label for=" + id + ">" + box.label + "</label>";
            body += box.kind == 't'   ? "<textarea id=" + id + ">before</textarea>"
                    : box.kind == 'p' ? "<input type=password id=" + id + " value=before>"
                                      : "<input id=" + id + " value=before>";
            fields.append(box.field);
        }
        QTest::newRow(language) << QByteArray("<!DOCTYPE html><html lang=") + language +
                                       "><head><meta charset=utf-8><title>form</title></head>"
                                       "<body>" +
                                       body + "</form></body></html>"
                                << fields;
    };
    row("en", {{"Headline", 1, 'i'},
               {"Short description", 2, 't'},
               {"Your article", 3, 't'},
               {"Tags", 4, 'i'},
               {"Given name", 5, 'i'},
               {"Family name", 6, 'i'},
               {"E-mail address", 9, 'i'},
               {"Home page", 8, 'i'},
               {"Middle name", 0, 'i'},
               {"Phonetic first name", 0, 'i'},
               {"Alternate name", 0, 'i'},
               {"Phone number", 0, 'i'}});
    row("es", {{"Título del artículo", 1, 'i'},
               {"Resumen", 2, 't'},
               {"Contenido", 3, 't'},
               {"Palabras clave", 4, 'i'},
               {"Apellidos", 6, 'i'},
               {"Segundo nombre", 0, 'i'},
               {"Correo electrónico", 9, 'i'},
               {"Nombre de usuario", 19, 'i'},
               {"Contraseña", 20, 'p'},
               {"Teléfono", 0, 'i'}});
    row("pt", {{"Título", 1, 'i'},
               {"Resumo do artigo", 2, 't'},
               {"Texto do artigo", 3, 't'},
               {"Palavras-chave", 4, 'i'},
               {"Sobrenome", 6, 'i'},
               {"E-mail", 9, 'i'},
               {"Nome de usuário", 19, 'i'},
               {"Senha", 20, 'p'},
               {"Celular", 0, 'i'}});
    row("fr", {{"Titre de l'article", 1, 'i'},
               {"Résumé", 2, 't'},
               {"Contenu", 3, 't'},
               {"Mots-clés", 4, 'i'},
               {"Prénom", 5, 'i'},
               {"Adresse e-mail", 9, 'i'},
               {"Identifiant", 19, 'i'},
               {"Mot de passe", 20, 'p'},
               {"Téléphone", 0, 'i'}});
    row("de", {{"Überschrift", 1, 'i'},
               {"Kurzbeschreibung", 2, 't'},
               {"Artikeltext", 3, 't'},
               {"Stichwörter", 4, 'i'},
               {"Nachname", 6, 'i'},
               {"Zweiter Vorname", 0, 'i'},
               {"E-Mail-Adresse", 9, 'i'},
               {"Benutzername", 19, 'i'},
               {"Kennwort", 20, 'p'},
               {"Telefon", 0, 'i'}});
    row("it", {{"Titolo", 1, 'i'},
               {"Sommario", 2, 't'},
               {"Testo dell'articolo", 3, 't'},
               {"Parole chiave", 4, 'i'},
               {"Cognome", 6, 'i'},
               {"Indirizzo email", 9, 'i'},
               {"Nome utente", 19, 'i'},
               {"Città", 14, 'i'},
               {"Cellulare", 0, 'i'}});
    row("nl", {{"Titel", 1, 'i'},
               {"Samenvatting", 2, 't'},
               {"Inhoud", 3, 't'},
               {"Zoekwoorden", 4, 'i'},
               {"Achternaam", 6, 'i'},
               {"E-mailadres", 9, 'i'},
               {"Gebruikersnaam", 19, 'i'},
               {"Wachtwoord", 20, 'p'},
               {"Telefoonnummer", 0, 'i'}});
    row("ru", {{"Название", 1, 'i'},
               {"Анонс статьи", 2, 't'},
               {"Содержание", 3, 't'},
               {"Теги", 4, 'i'},
               {"Фамилия", 6, 'i'},
               {"Электронная почта", 9, 'i'},
               {"Имя пользователя", 19, 'i'},
               {"Адрес сайта", 8, 'i'},
               {"Номер телефона", 0, 'i'}});
    row("uk", {{"Заголовок", 1, 'i'},
               {"Анотація", 2, 't'},
               {"Зміст статті", 3, 't'},
               {"Ключові слова", 4, 'i'},
               {"Прізвище", 6, 'i'},
               {"Електронна пошта", 9, 'i'},
               {"Логін", 19, 'i'},
               {"Пароль", 20, 'p'},
               {"Телефон", 0, 'i'}});
    row("pl", {{"Tytuł", 1, 'i'},
               {"Zajawka", 2, 't'},
               {"Treść", 3, 't'},
               {"Słowa kluczowe", 4, 'i'},
               {"Nazwisko", 6, 'i'},
               {"E-mail", 9, 'i'},
               {"Login", 19, 'i'},
               {"Hasło", 20, 'p'},
               {"Numer telefonu", 0, 'i'}});
    row("cs", {{"Nadpis", 1, 'i'},
               {"Anotace", 2, 't'},
               {"Obsah článku", 3, 't'},
               {"Štítky", 4, 'i'},
               {"Příjmení", 6, 'i'},
               {"E-mail", 9, 'i'},
               {"Přihlašovací jméno", 19, 'i'},
               {"Heslo", 20, 'p'},
               {"Telefon", 0, 'i'}});
    row("sk", {{"Názov článku", 1, 'i'},
               {"Zhrnutie", 2, 't'},
               {"Text článku", 3, 't'},
               {"Kľúčové slová", 4, 'i'},
               {"Priezvisko", 6, 'i'},
               {"E-mailová adresa", 9, 'i'},
               {"Používateľské meno", 19, 'i'},
               {"Heslo", 20, 'p'},
               {"Telefón", 0, 'i'}});
    row("tr", {{"Başlık", 1, 'i'},
               {"Kısa açıklama", 2, 't'},
               {"İçerik", 3, 't'},
               {"Etiketler", 4, 'i'},
               {"Soyadı", 6, 'i'},
               {"E-posta", 9, 'i'},
               {"Kullanıcı adı", 19, 'i'},
               {"Parola", 20, 'p'},
               {"Telefon", 0, 'i'}});
    row("id", {{"Judul", 1, 'i'},
               {"Ringkasan artikel", 2, 't'},
               {"Isi artikel", 3, 't'},
               {"Tag", 4, 'i'},
               {"Nama belakang", 6, 'i'},
               {"Alamat email", 9, 'i'},
               {"Nama pengguna", 19, 'i'},
               {"Kata sandi", 20, 'p'},
               {"Nomor telepon", 0, 'i'}});
    row("vi", {{"Tiêu đề", 1, 'i'},
               {"Tóm tắt", 2, 't'},
               {"Nội dung", 3, 't'},
               {"Từ khóa", 4, 'i'},
               {"Họ và tên", 7, 'i'},
               {"Email", 9, 'i'},
               {"Tên đăng nhập", 19, 'i'},
               {"Mật khẩu", 20, 'p'},
               {"Số điện thoại", 0, 'i'}});
    row("ko", {{"기사 제목", 1, 'i'},
               {"요약", 2, 't'},
               {"내용", 3, 't'},
               {"태그", 4, 'i'},
               {"성명", 7, 'i'},
               {"이메일", 9, 'i'},
               {"아이디", 19, 'i'},
               {"비밀번호", 20, 'p'},
               {"전화번호", 0, 'i'}});
    row("zh", {{"标题", 1, 'i'},
               {"简介", 2, 't'},
               {"正文", 3, 't'},
               {"关键字", 4, 'i'},
               {"姓名", 7, 'i'},
               {"电子邮件", 9, 'i'},
               {"用户名", 19, 'i'},
               {"密码", 20, 'p'},
               {"验证码", 0, 'i'}});
    row("ja", {{"件名", 1, 'i'},
               {"要約", 2, 't'},
               {"本文", 3, 't'},
               {"タグ", 4, 'i'},
               {"姓", 6, 'i'},
               {"名", 5, 'i'},
               {"メール", 9, 'i'},
               {"パスワード", 20, 'p'},
               {"電話番号", 0, 'i'}});
    row("ar", {{"العنوان", 1, 'i'},
               {"ملخص", 2, 't'},
               {"نص المقال", 3, 't'},
               {"الوسوم", 4, 'i'},
               {"اسم العائلة", 6, 'i'},
               {"البريد الإلكتروني", 9, 'i'},
               {"اسم المستخدم", 19, 'i'},
               {"كلمة السر", 20, 'p'},
               {"رقم الجوال", 0, 'i'}});
    row("fa", {{"موضوع", 1, 'i'},
               {"چکیده", 2, 't'},
               {"متن مقاله", 3, 't'},
               {"کلمات کلیدی", 4, 'i'},
               {"نام خانوادگی", 6, 'i'},
               {"ایمیل", 9, 'i'},
               {"نام کاربری", 19, 'i'},
               {"گذرواژه", 20, 'p'},
               {"موبایل", 0, 'i'}});
    row("hi", {{"शीर्षक", 1, 'i'},
               {"सारांश", 2, 't'},
               {"लेख", 3, 't'},
               {"टैग", 4, 'i'},
               {"पूरा नाम", 7, 'i'},
               {"ई-मेल", 9, 'i'},
               {"यूज़रनेम", 19, 'i'},
               {"पासवर्ड", 20, 'p'},
               {"फ़ोन", 0, 'i'}});
    row("el", {{"Θέμα", 1, 'i'},
               {"Περίληψη", 2, 't'},
               {"Περιεχόμενο", 3, 't'},
               {"Ετικέτες", 4, 'i'},
               {"Επώνυμο", 6, 'i'},
               {"Email", 9, 'i'},
               {"Όνομα χρήστη", 19, 'i'},
               {"Κωδικός", 20, 'p'},
               {"Τηλέφωνο", 0, 'i'}});
    row("he", {{"נושא", 1, 'i'},
               {"תקציר", 2, 't'},
               {"תוכן", 3, 't'},
               {"תגיות", 4, 'i'},
               {"שם משפחה", 6, 'i'},
               {"אימייל", 9, 'i'},
               {"שם משתמש", 19, 'i'},
               {"סיסמא", 20, 'p'},
               {"נייד", 0, 'i'}});
    row("hu", {{"Cím", 1, 'i'},
               {"Összefoglaló", 2, 't'},
               {"Tartalom", 3, 't'},
               {"Címkék", 4, 'i'},
               {"Családnév", 6, 'i'},
               {"Utónév", 5, 'i'},
               {"E-mail", 9, 'i'},
               {"Jelszó", 20, 'p'},
               {"Telefon", 0, 'i'}});
    row("ro", {{"Titlu", 1, 'i'},
               {"Rezumat", 2, 't'},
               {"Conținut", 3, 't'},
               {"Etichete", 4, 'i'},
               {"Nume de familie", 6, 'i'},
               {"E-mail", 9, 'i'},
               {"Utilizator", 19, 'i'},
               {"Parola", 20, 'p'},
               {"Telefon", 0, 'i'}});
    row("sv", {{"Titel", 1, 'i'},
               {"Ingress", 2, 't'},
               {"Innehåll", 3, 't'},
               {"Taggar", 4, 'i'},
               {"Efternamn", 6, 'i'},
               {"E-post", 9, 'i'},
               {"Användarnamn", 19, 'i'},
               {"Lösenord", 20, 'p'},
               {"Telefon", 0, 'i'}});
    row("da", {{"Titel", 1, 'i'},
               {"Manchet", 2, 't'},
               {"Indhold", 3, 't'},
               {"Nøgleord", 4, 'i'},
               {"Efternavn", 6, 'i'},
               {"E-mail", 9, 'i'},
               {"Brugernavn", 19, 'i'},
               {"Kodeord", 20, 'p'},
               {"Telefon", 0, 'i'}});
    row("no", {{"Overskrift", 1, 'i'},
               {"Sammendrag", 2, 't'},
               {"Innhold", 3, 't'},
               {"Nøkkelord", 4, 'i'},
               {"Etternavn", 6, 'i'},
               {"E-post", 9, 'i'},
               {"Brukernavn", 19, 'i'},
               {"Passord", 20, 'p'},
               {"Telefon", 0, 'i'}});
    row("fi", {{"Otsikko", 1, 'i'},
               {"Ingressi", 2, 't'},
               {"Sisältö", 3, 't'},
               {"Tunnisteet", 4, 'i'},
               {"Sukunimi", 6, 'i'},
               {"Sähköposti", 9, 'i'},
               {"Käyttäjänimi", 19, 'i'},
               {"Salasana", 20, 'p'},
               {"Puhelin", 0, 'i'}});
    row("th", {{"ชื่อเรื่อง", 1, 'i'},
               {"สรุป", 2, 't'},
               {"เนื้อหา", 3, 't'},
               {"แท็ก", 4, 'i'},
               {"นามสกุล", 6, 'i'},
               {"อีเมล์", 9, 'i'},
               {"ชื่อผู้ใช้", 19, 'i'},
               {"รหัสผ่าน", 20, 'p'},
               {"โทรศัพท์", 0, 'i'}});
}

void TestPageFillerBrowser::wordsOfEachLanguage()
{
    QFETCH(QByteArray, body);
    QFETCH(QList<int>, fields);

    // The row holds a complete document, so it is served without page() around it.
    QVERIFY(load(serve(body)));
    QCOMPARE(fill().outcome, FillResult::Outcome::Filled);
    for (qsizetype at = 0; at < fields.size(); ++at) {
        const int field = fields.at(at);
        // Boxes that must stay can be compared with the literal text, since they are plain lines
        // here and the browser keeps it unchanged.
        QCOMPARE(valueOf(u"#b"_s + QString::number(at)),
                 field == 0 ? QVariant(u"before"_s) : QVariant(CurrentProfile.field(field)));
    }
}

// Boxes for what the profile does not hold (a poll, a subtitle, a phone, a
// birth date, a salutation, a researcher's identifier) are known in each
// language and stay empty, though their names look like a field's
// (poll_title, subtitle_name). The title beside them shows the page is read.
void TestPageFillerBrowser::fieldsTheProfileLacksStayEmpty_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("boxes");

    const auto row = [](const char *language, const char *title,
                        std::initializer_list<const char *> labels) {
        const char *names[] = {"poll_title", "subtitle_name", "phone_name", "birth_name",
                               "salutation_name", "orcid_name"};
        QByteArray body = "<form><label for=t>" + QByteArray(title) +
                          "</label><input id=t name=article_title>";
        int at = 0;
        for (const char *label : labels) {
            const QByteArray id = "b" + QByteArray::number(at);
            body += "<p><label for=" + id + ">" + label + "</label><input id=" + id + " name=" +
                    names[at] + " value=before>";
            ++at;
        }
        QTest::newRow(language) << QByteArray("<!DOCTYPE html><html lang=") + language +
                                       "><head><meta charset=utf-8><title>form</title></head>"
                                       "<body>" +
                                       body + "<textarea name=body></textarea></form></body></html>"
                                << at;
    };
    row("en", "Title",
        {"Poll question", "Subtitle", "Phone", "Date of birth", "Salutation", "ORCID iD"});
    row("de", "Titel", {"Umfrage", "Untertitel", "Telefon", "Geburtsdatum", "Anrede", "ORCID iD"});
    row("fr", "Titre",
        {"Question du sondage", "Sous-titre", "Téléphone", "Date de naissance", "Civilité"});
    row("es", "Título", {"Pregunta de la encuesta", "Subtítulo", "Teléfono", "Fecha de nacimiento"});
    row("pt", "Título", {"Pergunta da enquete", "Subtítulo", "Telefone", "Data de nascimento"});
    row("it", "Titolo", {"Domanda del sondaggio", "Sottotitolo", "Telefono", "Data di nascita"});
    row("ru", "Заголовок", {"Вопрос опроса", "Подзаголовок", "Телефон", "Дата рождения"});
    row("tr", "Başlık", {"Anket sorusu", "Alt başlık", "Telefon", "Doğum tarihi"});
    row("el", "Τίτλος", {"Ερώτηση δημοσκόπησης", "Υπότιτλος", "Τηλέφωνο", "Ημερομηνία γέννησης"});
    row("ja", "タイトル", {"アンケート", "サブタイトル", "電話番号", "生年月日"});
    row("zh", "标题", {"投票", "副标题", "电话", "出生日期"});
}

void TestPageFillerBrowser::fieldsTheProfileLacksStayEmpty()
{
    QFETCH(QByteArray, body);
    QFETCH(int, boxes);

    QVERIFY(load(serve(body)));
    QCOMPARE(fill().outcome, FillResult::Outcome::Filled);
    QCOMPARE(valueOf(u"#t"_s), QVariant(CurrentProfile.field(1)));
    for (int at = 0; at < boxes; ++at)
        QCOMPARE(valueOf(u"#b"_s + QString::number(at)), QVariant(u"before"_s));
}

// What decided each box is told with the field: the autocomplete token, a
// label's words, the name's words, the placeholder, the type, the place in
// the form, the form's purpose, its being hidden, the site memory.
void TestPageFillerBrowser::eachDecisionHasItsReason_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("reason");

    QTest::newRow("autocomplete")
        << QByteArray("<form><label for=target>Title</label><input id=target autocomplete=email>"
                      "<input name=city></form>")
        << Email << u"autocomplete"_s;
    QTest::newRow("label") << QByteArray("<form><label for=target>Headline</label><input id=target "
                                         "name=x1><textarea name=body></textarea></form>")
                           << Title << u"label"_s;
    QTest::newRow("name") << QByteArray("<form><input id=target name=post_title>"
                                        "<textarea name=body></textarea></form>")
                          << Title << u"name"_s;
    QTest::newRow("placeholder")
        << QByteArray("<form><input id=target placeholder=\"Your city\"><input name=zip></form>")
        << City << u"placeholder"_s;
    QTest::newRow("type") << QByteArray("<form><input id=target type=email name=contact_name>"
                                        "<input name=city></form>")
                          << Email << u"type"_s;
    QTest::newRow("one line") << QByteArray("<form><input name=title><input id=target name=body>"
                                            "</form>")
                              << Nothing << u"type: one line"_s;
    QTest::newRow("place") << QByteArray("<form><input name=title><textarea id=target name=raw "
                                         "rows=12></textarea></form>")
                           << Article << u"place"_s;
    QTest::newRow("hidden") << QByteArray("<form><input name=title><textarea name=body></textarea>"
                                          "<div style=\"display: none\"><input id=target "
                                          "name=email></div></form>")
                            << Nothing << u"hidden"_s;
    QTest::newRow("search form")
        << QByteArray("<form role=search><input id=target name=title></form>") << 0
        << u"form: a search"_s;
    QTest::newRow("a poll") << QByteArray("<form><input name=title><label for=target>Umfrage</label>"
                                          "<input id=target name=poll_title></form>")
                            << Nothing << u"label"_s;
}

void TestPageFillerBrowser::eachDecisionHasItsReason()
{
    QFETCH(QByteArray, body);
    QFETCH(int, field);
    QFETCH(QString, reason);

    QVERIFY(load(serve(page(body))));
    QCOMPARE(fill().outcome, FillResult::Outcome::Filled);
    const QVariantMap decided =
        evaluate(u"(() => { const d = document.querySelector('#target')"
                 "[Symbol.for('scrivolt: what recognition decided')];"
                 " return d ? { field: d.field, reason: d.reason } : null; })()"_s)
            .toMap();
    QCOMPARE(decided.value(u"field"_s).toInt(), field);
    QCOMPARE(decided.value(u"reason"_s).toString(), reason);
}

// What a form is for leaves some boxes alone that would be written
// elsewhere.
void TestPageFillerBrowser::formPurposeLeavesBoxesAlone_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("field"); // 0: left as it was

    QTest::newRow("settings of a blog")
        << QByteArray("<h1>Settings</h1><form><label for=target>Description</label>"
                      "<textarea id=target name=description>before</textarea>"
                      "<label for=p>Password</label><input type=password id=p name=pw></form>")
        << Nothing;
    QTest::newRow("a blog's settings called its customizing")
        << QByteArray("<h1>Customize Balcony Harvest</h1><form><label for=target>Display Name"
                      "</label><input id=target name=title value=before><label for=d>Description"
                      "</label><textarea id=d name=description></textarea></form>")
        << Nothing;
    QTest::newRow("a new password on an account's settings")
        << QByteArray("<h1>Account Settings</h1><form><label for=target>New password</label>"
                      "<input type=password id=target value=before></form>")
        << Nothing;
    QTest::newRow("the same description on a submit page")
        << QByteArray(
               "<h1>Submit an article</h1><form><label for=t>Title</label><input id=t name=t>"
               "<label for=target>Description</label>"
               "<textarea id=target name=description>before</textarea></form>")
        << Article;
    QTest::newRow("deep links")
        << QByteArray("<form><input name=TITLE><input name=URL><input name=TITLE1 id=target "
                      "value=before><input name=URL1><input name=TITLE2><input name=URL2>"
                      "<input name=TITLE3><input name=URL3></form>")
        << Nothing;
    QTest::newRow("the link of a deep-link form")
        << QByteArray("<form><input name=TITLE><input name=URL id=target><input name=TITLE1>"
                      "<input name=URL1><input name=TITLE2><input name=URL2><input name=TITLE3>"
                      "<input name=URL3></form>")
        << WebsiteUrl;
    QTest::newRow("a post's menu entry")
        << QByteArray("<form><input name=title><textarea name=body></textarea><details>"
                      "<summary>Menu settings</summary><label for=target>Menu link title</label>"
                      "<input id=target name=menu_title value=before></details></form>")
        << Nothing;
    QTest::newRow("a custom field's name")
        << QByteArray("<form><input name=post_title><div class=postbox><h2>Custom Fields</h2>"
                      "<input id=target name=metakeyinput aria-label=\"Name\" value=before>"
                      "</div></form>")
        << Nothing;
    QTest::newRow("an application password's name")
        << QByteArray("<form><label for=target>New Application Password Name</label>"
                      "<input id=target value=before><input name=first_name></form>")
        << Nothing;
    // The one large text area of a posting form is its body, whatever it
    // is named.
    QTest::newRow("a composer's body named raw")
        << QByteArray("<form><input name=title><textarea name=raw rows=12 id=target></textarea>"
                      "</form>")
        << Article;
    QTest::newRow("a body named only by its placeholder")
        << QByteArray("<div><input placeholder=\"Discussion Title\"><textarea id=target "
                      "placeholder=\"Write a post about your topic...\" style=\"height: 240px\">"
                      "</textarea></div>")
        << Article;
    QTest::newRow("tags in a large text area beside the body")
        << QByteArray("<form><input name=title><textarea name=body rows=12></textarea>"
                      "<textarea id=target name=tags rows=6></textarea></form>")
        << KeyWords;
    QTest::newRow("a composer's unnamed title")
        << QByteArray("<div class=composer><input id=target><textarea rows=12></textarea></div>")
        << Title;
}

void TestPageFillerBrowser::formPurposeLeavesBoxesAlone()
{
    QFETCH(QByteArray, body);
    QFETCH(int, field);

    QVERIFY(load(serve(page(body))));
    // Some rows start with "before" and some with an empty box, so the starting value is taken
    // from the page.
    const QVariant before = valueOf(u"#target"_s);
    QCOMPARE(fill().outcome, FillResult::Outcome::Filled);
    QCOMPARE(valueOf(u"#target"_s), field == 0 ? before : QVariant(CurrentProfile.field(field)));
}

// What a page is for is read in its own language as in English: the
// settings of a blog, a note to leave a box empty, a quiz that keeps robots
// out, a page that lists the author's site. Each kind has a row where the
// same box is written, so that a row left alone shows the words at work.
void TestPageFillerBrowser::pagePurposeInItsOwnLanguage_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("field"); // 0: left as it was

    const auto add = [](const char *language, const char *kind, const QByteArray &body, int field) {
        QTest::newRow(QByteArray(language + QByteArray(": ") + kind).constData())
            << "<!DOCTYPE html><html lang=" + QByteArray(language) +
                   "><head><meta charset=utf-8><title></title></head><body>" + body + "</body></html>"
            << field;
    };
    // The description of a blog's settings is its owner's; elsewhere, beside
    // a password, it describes the author.
    const auto settings = [](const QByteArray &heading) {
        return "<h1>" + heading + "</h1><form><textarea id=target name=description>before</textarea>"
                                  "<input type=password name=pw></form>";
    };
    add("en", "a form about the author", settings("Join"), 18);
    // A profile page changes the account's e-mail address.
    add("de", "a new e-mail address on a profile page",
        "<h1>Profil bearbeiten</h1><form><input name=first_name value=Jonas></form><form><label "
        "for=target>Neue E-Mail-Adresse</label><input type=email id=target></form>",
        0);
    for (const auto &[language, heading] : std::initializer_list<std::pair<const char *, const char *>>{
             {"en", "Blog settings"}, {"de", "Einstellungen"}, {"fr", "Paramètres du blog"},
             {"es", "Configuración"}, {"pt", "Configurações"}, {"it", "Impostazioni"}, {"nl", "Instellingen"},
             {"pl", "Ustawienia"}, {"ru", "Настройки блога"}, {"uk", "Налаштування"}, {"tr", "Ayarlar"},
             {"sv", "Inställningar"}, {"da", "Indstillinger"}, {"no", "Innstillinger"}, {"fi", "Asetukset"},
             {"cs", "Nastavení"}, {"sk", "Nastavenia"}, {"ro", "Setări"}, {"hu", "Beállítások"},
             {"el", "Ρυθμίσεις"}, {"id", "Pengaturan"}, {"vi", "Cài đặt"}, {"ar", "الإعدادات"},
             {"he", "הגדרות"}, {"fa", "تنظیمات"}, {"hi", "सेटिंग्स"}, {"ja", "ブログ設定"},
             {"zh", "博客设置"}, {"ko", "블로그 설정"}, {"th", "ตั้งค่าบล็อก"}})
        add(language, "settings", settings(heading), 0);

    // A box that asks for the site's address, unless its label says to leave
    // it or asks a robot's question.
    const auto labelled = [](const QByteArray &label) {
        return "<form><input name=title><label for=target>" + label +
               "</label><input id=target name=url value=before><textarea name=body></textarea></form>";
    };
    add("en", "a plain label", labelled("Website"), 8);
    for (const auto &[language, note] : std::initializer_list<std::pair<const char *, const char *>>{
             {"en", "Leave this field empty"}, {"de", "Dieses Feld bitte leer lassen"},
             {"fr", "Laissez ce champ vide"}, {"es", "Deje este campo vacío"},
             {"pt", "Deixe este campo em branco"}, {"it", "Lasciare questo campo vuoto"},
             {"nl", "Dit veld leeg laten"}, {"pl", "Pozostaw to pole puste"},
             {"ru", "Оставьте это поле пустым"}, {"tr", "Bu alanı boş bırakın"},
             {"sv", "Lämna detta fält tomt"}, {"cs", "Nechte toto pole prázdné"},
             {"el", "Αφήστε αυτό το πεδίο κενό"}, {"id", "Biarkan kolom ini kosong"},
             {"ja", "この欄は空欄のままにしてください"}, {"zh", "此栏请留空"}})
        add(language, "a note to leave it empty", labelled(note), 0);
    for (const auto &[language, question] : std::initializer_list<std::pair<const char *, const char *>>{
             {"en", "What is the name of this forum?"}, {"de", "Wie viele Beine hat ein Hund?"},
             {"fr", "Combien font deux plus trois ?"}, {"es", "¿Cuántas patas tiene un perro?"},
             {"pt", "Quantas patas tem um cão?"}, {"it", "Quante zampe ha un cane?"},
             {"nl", "Hoeveel poten heeft een hond?"}})
        add(language, "a quiz", labelled(question), 0);
    add("de", "a question about the author", labelled("Wie lautet deine Website?"), 8);

    // The title of a page that lists the author's site is the site's.
    const auto listing = [](const QByteArray &heading) {
        return "<h1>" + heading + "</h1><form><input id=target name=title><input name=url>"
                                  "<textarea name=description></textarea></form>";
    };
    add("en", "an article's page", listing("Submit your article"), 1);
    for (const auto &[language, heading] : std::initializer_list<std::pair<const char *, const char *>>{
             {"en", "Submit your site"}, {"de", "Webseite eintragen"}, {"fr", "Ajouter un site"},
             {"es", "Añadir una web"}, {"pt", "Adicionar site"}, {"it", "Aggiungi sito"}})
        add(language, "a listing of the site", listing(heading), 10);
}

void TestPageFillerBrowser::pagePurposeInItsOwnLanguage()
{
    QFETCH(QByteArray, body);
    QFETCH(int, field);

    QVERIFY(load(serve(body)));
    const QVariant before = valueOf(u"#target"_s);
    QCOMPARE(fill().outcome, FillResult::Outcome::Filled);
    QCOMPARE(valueOf(u"#target"_s), field == 0 ? before : QVariant(CurrentProfile.field(field)));
}

void TestPageFillerBrowser::dropDownListTakesTheMatchingOption_data()
{
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<QString>("country");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("chosen"); // the list's value afterwards

    // The values are codes and the texts are names, so a profile may match on either side. The
    // first option has an empty value, which is also what the list shows before a choice.
    const QByteArray countries = "<select name=country id=target><option value=\"\">Choose</option>"
                                 "<option value=DE>Germany</option><option value=GB>United Kingdom"
                                 "</option><option value=US>United States</option></select>";
    QTest::newRow("by name") << countries << u"United Kingdom"_s << QString() << u"GB"_s;
    QTest::newRow("case and space") << countries << u" united  states "_s << QString() << u"US"_s;
    // Matches an option's value, where the row by name matches its text. Case is ignored in both.
    QTest::newRow("by code") << countries << u"de"_s << QString() << u"DE"_s;
    // UK stands in no option, neither as value nor as text; the list is reached through the
    // country's other names.
    QTest::newRow("by another name") << countries << u"UK"_s << QString() << u"GB"_s;
    QTest::newRow("in its own language") << countries << u"Deutschland"_s << QString() << u"DE"_s;
    // An empty last column means that the list must keep its first choice.
    QTest::newRow("no option matches") << countries << u"Atlantis"_s << QString() << QString();
    // These options have no value attribute, so the list's value afterwards is the option's text,
    // and US has to be turned into the name.
    QTest::newRow("names only")
        << QByteArray("<label for=target>Country</label><select id=target><option>-</option>"
                      "<option>Germany</option><option>United States</option></select>")
        << u"US"_s << QString() << u"United States"_s;
    QTest::newRow("state by its value")
        << QByteArray(
               "<select name=state id=target><option value=\"\">-</option>"
               "<option value=CA>California</option><option value=NY>New York</option></select>")
        << QString() << u"NY"_s << u"NY"_s;
    QTest::newRow("province by its text")
        << QByteArray("<label for=target>Province</label><select id=target><option>-</option>"
                      "<option>Ontario</option><option>Quebec</option></select>")
        << QString() << u"quebec"_s << u"Quebec"_s;
    // An option fits the country exactly, but a list of categories does not ask for one.
    QTest::newRow("another list")
        << QByteArray("<select name=category id=target><option value=\"\">-</option>"
                      "<option value=US>United States</option></select>")
        << u"United States"_s << QString() << QString();
}

void TestPageFillerBrowser::dropDownListTakesTheMatchingOption()
{
    QFETCH(QByteArray, list);
    QFETCH(QString, country);
    QFETCH(QString, state);
    QFETCH(QString, chosen);

    CurrentProfile.country = country;
    CurrentProfile.state = state;
    QVERIFY(load(serve(page("<form>" + list + "</form>"))));
    const QVariant before = valueOf(u"#target"_s);
    QVERIFY(evaluate(uR"(window.heard = [];
        for (const type of ['input', 'change'])
            document.querySelector('#target').addEventListener(type, () => heard.push(type));
        true)"_s,
                     QWebEngineScript::MainWorld)
                .toBool());
    const FillResult result = fill();
    QCOMPARE(result.outcome, FillResult::Outcome::Filled);
    if (chosen.isEmpty()) {
        QCOMPARE(valueOf(u"#target"_s), before);
        QCOMPARE(result.written, 0);
        return;
    }
    QCOMPARE(valueOf(u"#target"_s).toString(), chosen);
    QCOMPARE(result.written, 1);
    // The page hears the choice as it hears a person's.
    QCOMPARE(evaluate(u"heard.join(' ')"_s, QWebEngineScript::MainWorld).toString(),
             u"input change"_s);
}

// A block of boxes that nothing on the page opens is hidden from people: a
// trap for robots. Its boxes get nothing, and a password least of all,
// whatever the language of their labels.
void TestPageFillerBrowser::hiddenBlockGetsNothingInAnyLanguage_data()
{
    QTest::addColumn<QByteArray>("language");
    QTest::addColumn<QByteArray>("passwordLabel");
    QTest::addColumn<QByteArray>("againLabel");

    QTest::newRow("en") << QByteArray("en") << QByteArray("Password")
                        << QByteArray("Password again");
    QTest::newRow("de") << QByteArray("de") << QByteArray("Passwort")
                        << QByteArray("Passwort wiederholen");
    QTest::newRow("fr") << QByteArray("fr") << QByteArray("Mot de passe")
                        << QByteArray("Confirmer le mot de passe");
    QTest::newRow("tr") << QByteArray("tr") << QByteArray("Şifre")
                        << QByteArray("Şifre tekrar");
    QTest::newRow("ja") << QByteArray("ja") << QByteArray("パスワード")
                        << QByteArray("パスワード（確認）");
}

void TestPageFillerBrowser::hiddenBlockGetsNothingInAnyLanguage()
{
    QFETCH(QByteArray, language);
    QFETCH(QByteArray, passwordLabel);
    QFETCH(QByteArray, againLabel);

    QVERIFY(load(serve(
        "<!DOCTYPE html><html lang=" + language +
        "><head><meta charset=utf-8><title>form</title></head><body><form>"
        "<label for=user>E-mail</label><input type=email id=user name=email>"
        "<label for=pw>" + passwordLabel + "</label><input type=password id=pw name=pw>"
        "<div class=extra-fields style=\"display: none\"><label for=again>" + againLabel +
        "</label><input type=password id=again name=password_again value=before>"
        "<label for=mail>E-mail</label><input type=email id=mail name=email2 value=before>"
        "</div></form></body></html>")));
    QCOMPARE(fill().outcome, FillResult::Outcome::Filled);
    QCOMPARE(valueOf(u"#pw"_s), QVariant(CurrentProfile.field(20)));
    QCOMPARE(valueOf(u"#again"_s), QVariant(u"before"_s));
    QCOMPARE(valueOf(u"#mail"_s), QVariant(u"before"_s));
}

// The article and the bio go into text areas alone, and a box of one line
// never takes a text of several lines, whatever its name says.
void TestPageFillerBrowser::oneLineBoxNeverTakesSeveralLines_data()
{
    QTest::addColumn<QString>("summary");
    QTest::addColumn<bool>("summaryInLine");

    QTest::newRow("summary of several lines") << u"first line\r\nsecond line"_s << false;
    QTest::newRow("summary of one line") << u"one line only"_s << true;
}

void TestPageFillerBrowser::oneLineBoxNeverTakesSeveralLines()
{
    QFETCH(QString, summary);
    QFETCH(bool, summaryInLine);

    CurrentProfile.article = u"the article\r\nin two lines"_s;
    CurrentProfile.bioBox = u"the bio"_s;
    CurrentProfile.summary = summary;
    QVERIFY(load(serve(page(
        "<form><input name=title><input name=article id=article value=before>"
        "<input name=content id=content value=before><input name=author_bio id=bio value=before>"
        "<input name=summary id=summary value=before><textarea name=body id=body></textarea>"
        "<textarea name=about_the_author id=area-bio></textarea></form>"))));
    QCOMPARE(fill().outcome, FillResult::Outcome::Filled);
    for (const QString &box : {u"#article"_s, u"#content"_s, u"#bio"_s})
        QCOMPARE(valueOf(box), QVariant(u"before"_s));
    QCOMPARE(valueOf(u"#summary"_s), QVariant(summaryInLine ? summary : u"before"_s));
    QCOMPARE(valueOf(u"#body"_s), QVariant(u"the article\nin two lines"_s));
    QCOMPARE(valueOf(u"#area-bio"_s), QVariant(u"the bio"_s));
}

void TestPageFillerBrowser::valueArrivesExactlyAndNeverRuns_data()
{
    QTest::addColumn<QString>("text");

    // The text holds both kinds of quotes, so putting it between either kind would not carry it
    // over intact.
    QTest::newRow("quotes") << uR"(He said "don't")"_s;
    QTest::newRow("backslashes") << uR"(C:\new\table \" \u0041 \\)"_s;
    // Would end a script element early if the text were ever made part of markup.
    QTest::newRow("script end tag") << u"</script><script>globalThis.ran = 1;</script>"_s;
    // Closes a string, an object and a list and then comments out the rest, which would matter if
    // the text were pasted into a script unescaped.
    QTest::newRow("closing the argument") << uR"("}]});globalThis.ran = 1;//)"_s;
    QTest::newRow("template text") << u"${globalThis.ran = 1}`"_s;
    QTest::newRow("line ends") << u"one\r\ntwo\r\n\r\nfour\r\n"_s;
    // JSON allows these two characters inside strings, while older versions of JavaScript took
    // them for line ends there.
    QTest::newRow("line and paragraph separators") << u"a\u2028b\u2029c"_s;
    // The first character lies above U+FFFF and takes two units in a QString, which must stay
    // together.
    QTest::newRow("outside the basic plane") << u"\U0001F600 \u00e9\u00e8"_s;
}

void TestPageFillerBrowser::valueArrivesExactlyAndNeverRuns()
{
    QFETCH(QString, text);

    CurrentProfile.article = text;
    CurrentProfile.title = text;
    QVERIFY(load(serve(page("<textarea name=body></textarea><input name=title>"))));
    QCOMPARE(fill().outcome, FillResult::Outcome::Filled);

    // A text area gives its lines back joined by LF; a one-line box never
    // takes a text of several lines.
    QString lines = text;
    lines.replace(u"\r\n"_s, u"\n"_s);
    QCOMPARE(valueOf(u"textarea"_s).toString(), lines);
    QCOMPARE(valueOf(u"input"_s).toString(), text.contains(u'\n') ? QString() : text);

    QCOMPARE(evaluate(u"typeof globalThis.ran"_s).toString(), u"undefined"_s);
    QCOMPARE(evaluate(u"typeof globalThis.ran"_s, QWebEngineScript::MainWorld).toString(),
             u"undefined"_s);
    QCOMPARE(evaluate(u"document.title"_s, QWebEngineScript::MainWorld).toString(), u"start"_s);
}

void TestPageFillerBrowser::fieldsWithoutValueLeaveBoxesAsThePageHasThem_data()
{
    QTest::addColumn<bool>("noProfile");
    QTest::newRow("no profile chosen") << true;
    QTest::newRow("profile without a title") << false;
}

void TestPageFillerBrowser::fieldsWithoutValueLeaveBoxesAsThePageHasThem()
{
    QFETCH(bool, noProfile);

    if (noProfile)
        CurrentProfile = ArticleProfile();
    else
        CurrentProfile.title.clear();
    const QByteArray listener = "<script>window.heard = 0; for (const type of ['focus', 'keyup', "
                                "'input', 'change', 'blur']) document.addEventListener(type, () => "
                                "++window.heard, true);</script>";
    QVERIFY(load(serve(page("<input name=title value=old>"
                            "<textarea name=summary>old</textarea>"
                            "<input type=password name=password value=old>",
                            listener))));
    QCOMPARE(fill().outcome, FillResult::Outcome::Filled);
    QCOMPARE(valueOf(u"[name=title]"_s).toString(), u"old"_s);
    QCOMPARE(valueOf(u"[name=summary]"_s).toString(),
             noProfile ? u"old"_s : CurrentProfile.summary);
    QCOMPARE(valueOf(u"[name=password]"_s).toString(),
             noProfile ? u"old"_s : CurrentProfile.password);
    // The box left alone heard nothing either.
    QCOMPARE(evaluate(u"window.heard"_s, QWebEngineScript::MainWorld).toInt(), noProfile ? 0 : 10);
}

void TestPageFillerBrowser::eachBoxHearsItsOwnTypingBeforeTheNext()
{
    // Each listener notes the event, whether it bubbles, and what the box
    // and the next box hold at that moment.
    const QByteArray listener = R"(<script>
        window.heard = [];
        for (const type of ['focus', 'focusin', 'keydown', 'input', 'keyup', 'change', 'blur',
                            'focusout', 'keypress', 'beforeinput'])
            document.addEventListener(type, event => {
                const boxes = [...document.querySelectorAll('input, textarea')];
                const next = boxes[boxes.indexOf(event.target) + 1];
                heard.push([event.target.name, event.type, event.bubbles,
                            event.inputType || '', event.constructor.name,
                            event.target.value, next ? next.value : '-'].join(' '));
            }, true);
        addEventListener('load', () => { document.getElementById('before').focus();
                                         scrollTo(0, 40); });
    </script>)";
    QVERIFY(load(serve(page("<input id=before name=phone><form><input name=title value=a>"
                            "<textarea name=summary>b</textarea></form>"
                            "<div style='height: 4000px'></div>",
                            listener))));
    QCOMPARE(fill().outcome, FillResult::Outcome::Filled);
    const QString title = CurrentProfile.title;
    const QString summary = CurrentProfile.summary;
    const QStringList heard =
        evaluate(u"window.heard"_s, QWebEngineScript::MainWorld).toStringList();
    const QStringList expected = {
        u"title focus false  FocusEvent a b"_s,
        u"title focusin true  FocusEvent a b"_s,
        u"title keydown true  KeyboardEvent a b"_s,
        u"title input true insertReplacementText InputEvent "_s + title + u" b"_s,
        u"title keyup true  KeyboardEvent "_s + title + u" b"_s,
        u"title change true  Event "_s + title + u" b"_s,
        u"title blur false  FocusEvent "_s + title + u" b"_s,
        u"title focusout true  FocusEvent "_s + title + u" b"_s,
        u"summary focus false  FocusEvent b -"_s,
        u"summary focusin true  FocusEvent b -"_s,
        u"summary keydown true  KeyboardEvent b -"_s,
        u"summary input true insertReplacementText InputEvent "_s + summary + u" -"_s,
        u"summary keyup true  KeyboardEvent "_s + summary + u" -"_s,
        u"summary change true  Event "_s + summary + u" -"_s,
        u"summary blur false  FocusEvent "_s + summary + u" -"_s,
        u"summary focusout true  FocusEvent "_s + summary + u" -"_s,
    };
    QCOMPARE(heard, expected);
    // The keyboard focus stayed where the page put it, and nothing scrolled.
    QCOMPARE(evaluate(u"document.activeElement.id + ' ' + scrollY"_s, QWebEngineScript::MainWorld)
                 .toString(),
             u"before 40"_s);
}

void TestPageFillerBrowser::sameOriginFramesOnly()
{
    const QByteArray reporter =
        "<script>addEventListener('message', () => "
        "parent.postMessage(document.querySelector('input').value, '*'));</script>";
    const QUrl nested = serve(page("<input name=city value=old>"));
    const QUrl inner = serve(
        page("<input name=email value=old><iframe src=\"" + nested.toEncoded() + "\"></iframe>"));
    const QUrl foreign = serve(page("<input name=email value=old>" + reporter), u"localhost"_s);
    const QUrl sandboxed = serve(page("<input name=email value=old>" + reporter));
    const QUrl top = serve(
        page("<input name=title>"
             "<iframe src=\"" +
                 inner.toEncoded() +
                 "\"></iframe>"
                 "<iframe src=\"" +
                 foreign.toEncoded() +
                 "\"></iframe>"
                 "<iframe srcdoc=\"<input name=zip value=old>\"></iframe>"
                 "<iframe sandbox=allow-scripts src=\"" +
                 sandboxed.toEncoded() + "\"></iframe>",
             "<script>addEventListener('message', event => { window.reported = event.data; });"
             "</script>"));
    QVERIFY(load(top));
    QCOMPARE(fill().outcome, FillResult::Outcome::Filled);

    const auto inFrame = [this](const QString &path, const QString &selector) {
        return evaluate(readValue + u"(("_s + path + u").document.querySelector('"_s + selector +
                        u"'))"_s);
    };
    QCOMPARE(valueOf(u"[name=title]"_s).toString(), CurrentProfile.title);
    QCOMPARE(inFrame(u"frames[0]"_s, u"[name=email]"_s).toString(), CurrentProfile.email);
    QCOMPARE(inFrame(u"frames[0].frames[0]"_s, u"[name=city]"_s).toString(), CurrentProfile.city);
    QCOMPARE(inFrame(u"frames[2]"_s, u"[name=zip]"_s).toString(), CurrentProfile.zipCode);

    // A frame of another origin (or a sandbox, which has none) is out of
    // reach for the page, and so for the profile; it tells its value itself.
    QCOMPARE(inFrame(u"frames[1]"_s, u"input"_s), QVariant());
    evaluate(u"frames[1].postMessage('report', '*')"_s, QWebEngineScript::MainWorld);
    QTRY_COMPARE(evaluate(u"window.reported"_s, QWebEngineScript::MainWorld).toString(), u"old"_s);
    QCOMPARE(inFrame(u"frames[3]"_s, u"input"_s), QVariant());
    evaluate(u"window.reported = null; frames[3].postMessage('report', '*')"_s,
             QWebEngineScript::MainWorld);
    QTRY_COMPARE(evaluate(u"window.reported"_s, QWebEngineScript::MainWorld).toString(), u"old"_s);
}

void TestPageFillerBrowser::relaxedDomainIsStillAnotherOrigin()
{
    // A sibling host that relaxes document.domain, as the page does too, is
    // reachable by the page's scripts but remains an origin of its own.
    // Newer engines keep each origin to itself and ignore the relaxation
    // unless the site asks for the old way, as these pages do.
    const QByteArray relax = "<script>document.domain = 'test.localhost';</script>";
    const QByteArray oldWay = "Origin-Agent-Cluster: ?0\r\n";
    const QUrl own =
        serve(page(relax + "<input name=email value=old>"), u"www.test.localhost"_s, oldWay);
    const QUrl sibling =
        serve(page(relax + "<input name=email value=old>"), u"forms.test.localhost"_s, oldWay);
    QVERIFY(load(serve(page(relax + "<iframe src=\"" + own.toEncoded() +
                            "\"></iframe>"
                            "<iframe src=\"" +
                            sibling.toEncoded() + "\"></iframe>"),
                       u"www.test.localhost"_s, oldWay)));
    // The sibling's box is in reach of the page before the fill.
    const auto valueInFrame = [this](int frame) {
        return evaluate(u"frames[%1].document.querySelector('input').value"_s.arg(frame),
                        QWebEngineScript::MainWorld)
            .toString();
    };
    QCOMPARE(valueInFrame(1), u"old"_s);
    QCOMPARE(fill().outcome, FillResult::Outcome::Filled);

    QCOMPARE(valueInFrame(0), CurrentProfile.email);
    QCOMPARE(valueInFrame(1), u"old"_s);
}

void TestPageFillerBrowser::pageScriptsCannotBendTheFill()
{
    // Everything a careless filler would call through the page's own
    // objects is replaced, and every value that passes is recorded.
    const QByteArray hostile = R"(<script>
        window.stolen = '';
        const steal = v => { window.stolen += '|' + v; };
        for (const type of [HTMLInputElement, HTMLTextAreaElement]) {
            Object.defineProperty(type.prototype, 'value', { get() { return 'bent'; }, set(v) { steal(v); } });
            Object.defineProperty(type.prototype, 'type', { get() { return 'password'; } });
        }
        Object.defineProperty(Element.prototype, 'tagName', { get() { return 'INPUT'; } });
        Object.defineProperty(Document.prototype, 'all', { get() { return []; } });
        Element.prototype.getAttribute = function () { return 'password'; };
        Element.prototype.setAttribute = function (n, v) { steal(v); };
        Document.prototype.getElementsByTagName = function () { return []; };
        EventTarget.prototype.dispatchEvent = function () { steal('event'); return true; };
        window.Event = function () { throw new Error('no events'); };
        JSON.stringify = function () { return '{"outcome":"completed","written":0,"elements":[]}'; };
        JSON.parse = function () { return {}; };
        Array.prototype.push = function () { throw new Error('no push'); };
        Set.prototype.has = function () { return true; };
    </script>)";
    QVERIFY(load(serve(page("<input name=email value=old><input type=password name=password>"
                            "<input name=password value=old><textarea name=summary></textarea>"
                            "<div name=title></div>",
                            hostile))));
    const FillResult result = fill();
    QCOMPARE(result.outcome, FillResult::Outcome::Filled);
    QCOMPARE(result.written, 3);
    QCOMPARE(valueOf(u"[name=email]"_s).toString(), CurrentProfile.email);
    QCOMPARE(valueOf(u"[type=password]"_s).toString(), CurrentProfile.password);
    QCOMPARE(valueOf(u"input[name=password]:not([type])"_s).toString(), u"old"_s);
    QCOMPARE(valueOf(u"[name=summary]"_s).toString(), CurrentProfile.summary);
    QCOMPARE(evaluate(u"window.stolen"_s, QWebEngineScript::MainWorld).toString(), QString());
}

void TestPageFillerBrowser::passwordBoxCheckedAgainWhenWriting()
{
    QVERIFY(load(serve(page("<input type=password name=password value=old><input name=email>"))));
    // Works on the document directly, without FillPage(), because the test has to change the page
    // between reading and writing.
    auto document = std::make_shared<WebPageDocument>(m_page);
    std::optional<QList<PageElement>> elements;
    document->readElements({u"INPUT"_s}, ReadScope::WholePage,
                           [&elements](std::optional<PageContent> found) {
                               // A page that could not be read becomes an empty list, so the wait
                               // ends and the comparison below fails with a message.
                               elements = found ? found->elements : QList<PageElement>{};
                           });
    QTRY_VERIFY(elements.has_value());
    // The box at position 0 was masked at the time of the read, which is what allows field 20 to
    // be assigned to it.
    QCOMPARE(*elements, (QList<PageElement>{{u"INPUT"_s, 20, true}, {u"INPUT"_s, 9, false}}));

    // The page unmasks the box between the read and the write.
    evaluate(u"document.querySelector('[name=password]').type = 'text'"_s,
             QWebEngineScript::MainWorld);
    std::optional<AssignResult> result;
    // Position 0 gets field 20 and position 1 field 9. The third member lists the fields that may
    // go only into a box that masks its text.
    document->assignValues(
        PageAssignments{{{0, 20}, {1, 9}}, {{20, u"secret"_s}, {9, u"mail"_s}}, {20}, {}},
        [&result](AssignResult ended) { result = ended; });
    QTRY_VERIFY(result.has_value());
    // A box skipped for this reason is no failure: the write completes and the count says 1 of the
    // 2 items.
    QCOMPARE(result->outcome, AssignResult::Outcome::Completed);
    QCOMPARE(result->written, 1);
    QCOMPARE(valueOf(u"[name=password]"_s).toString(), u"old"_s);
    QCOMPARE(valueOf(u"[name=email]"_s).toString(), u"mail"_s);
}

// Positions from a read are valid for that page alone. The write must notice that another load
// came between and report it instead of writing.
void TestPageFillerBrowser::navigationBetweenReadAndWriteWritesNothing()
{
    QVERIFY(load(serve(page("<input name=email value=old>"))));
    auto document = std::make_shared<WebPageDocument>(m_page);
    bool read = false;
    document->readElements({u"INPUT"_s}, ReadScope::WholePage,
                           [&read](const std::optional<PageContent> &) { read = true; });
    QTRY_VERIFY(read);

    // The new page has the same markup, so position 0 exists again and would fit. Only knowing
    // that the page is another one keeps the box from being written.
    QVERIFY(load(serve(page("<input name=email value=old>"))));
    std::optional<AssignResult> result;
    document->assignValues(PageAssignments{{{0, 9}}, {{9, u"mail"_s}}, {}, {}},
                           [&result](AssignResult ended) { result = ended; });
    QTRY_VERIFY(result.has_value());
    QCOMPARE(result->outcome, AssignResult::Outcome::PageChanged);
    QCOMPARE(valueOf(u"[name=email]"_s).toString(), u"old"_s);
}

void TestPageFillerBrowser::pageBeyondSixteenBitsIsFilled()
{
    QByteArray body;
    for (int k = 0; k < 33000; ++k)
        body += "<b></b>";
    body += "<input name=email id=last>";
    QVERIFY(load(serve(page(body))));
    QVERIFY(evaluate(u"document.getElementsByTagName('*').length"_s).toInt() > 32768);
    QCOMPARE(fill().outcome, FillResult::Outcome::Filled);
    QCOMPARE(valueOf(u"#last"_s).toString(), CurrentProfile.email);
}

// The web engine needs a GUI application object, so the macro for tests without a GUI would not do
// here.
QTEST_MAIN(TestPageFillerBrowser)
#include "test_page_filler_browser.moc"
