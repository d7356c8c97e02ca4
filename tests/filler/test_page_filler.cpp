/*
 * Runs the page filler against a page held in memory and checks what it would write there. A test
 * sets the elements the page reports, calls fill, which waits for the filler's end, and then looks
 * at what the fake document has recorded. The texts come from the global CurrentProfile, which
 * init sets anew before each test, so a test may change it freely. One test asks choicesFor
 * directly for the names of a country, and one adds site rules with a learned log-in. Writes of
 * several fills pile up in one document, so later checks look at the last.
 */
#include "fake_page_document.h"

#include "filler/fillable_fields.h"
#include "filler/page_filler.h"
#include "profiles/article_profile.h"
#include "profiles/fake_key_store.h"
#include "profiles/password_protection.h"
#include "sites/memory/site_memory.h"

#include <QScopeGuard>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace Scrivolt;

namespace {

// The page tells the field each box asks for by its number, 0 for none.
constexpr int Nothing = 0;
// The checks below write some of these as plain numbers: Article is 3, FirstName 5, Email 9,
// Country 17 and Password 20. Renumbering the fields means changing those expectations as well.
constexpr int Title = fieldNumber(ProfileField::Title);
constexpr int Article = fieldNumber(ProfileField::Article);
constexpr int FirstName = fieldNumber(ProfileField::FirstName);
constexpr int Email = fieldNumber(ProfileField::Email);
constexpr int City = fieldNumber(ProfileField::City);
constexpr int State = fieldNumber(ProfileField::State);
constexpr int Country = fieldNumber(ProfileField::Country);
constexpr int Username = fieldNumber(ProfileField::Username);
constexpr int Password = fieldNumber(ProfileField::Password);

PageElement input(int field)
{
    return PageElement{u"INPUT"_s, field, false};
}

// Has the same tag as input; the last member alone marks the box as masking its text, which
// decides whether it may receive the password.
PageElement passwordBox(int field)
{
    return PageElement{u"INPUT"_s, field, true};
}

PageElement list(int field)
{
    return PageElement{u"SELECT"_s, field, false};
}

// Every field holds its own label, so a value shows which field it came from.
ArticleProfile labelledProfile()
{
    ArticleProfile profile;
    for (int number = 1; number <= ProfileFieldCount; ++number)
        profile.field(number) = u"value of field "_s + QString::number(number);
    return profile;
}

// Runs the filler on the fake and hands back how it ended. A large page is
// planned in slices between which the event loop turns.
FillResult fill(const std::shared_ptr<FakePageDocument> &document)
{
    // The callback writes into this local, so fill must not return before it has run. qWaitFor
    // turns the event loop until then; after 20 seconds qFatal ends the whole program, as
    // returning would leave the callback a dead reference.
    std::optional<FillResult> result;
    fillPage(document, [&result](const FillResult &ended) { result = ended; });
    if (!QTest::qWaitFor([&result] { return result.has_value(); }, 20000))
        qFatal("the filler did not report its end");
    return *result;
}

} // namespace

Q_DECLARE_METATYPE(FillResult::Outcome)
Q_DECLARE_METATYPE(AssignResult::Outcome)

class TestPageFiller : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();

    void countriesAreKnownByAllTheirNames_data();
    void countriesAreKnownByAllTheirNames();
    void unreadablePageEndsTheRun();
    void oneWriteWithEachElementsField();
    void passwordLeavesOnlyForPasswordBoxes();
    void pageWithNothingToFillIsNotWritten();
    void fieldsWithoutValueLeaveBoxesAlone_data();
    void fieldsWithoutValueLeaveBoxesAlone();
    void writeOutcomes_data();
    void writeOutcomes();
    void noSixteenBitBound();
    void siteLogInGoesWhereItIsAskedFor();
};

// Qt Test calls this before each row as well as each test, so fields cleared for one row are back
// for the next.
void TestPageFiller::init()
{
    CurrentProfile = labelledProfile();
}

void TestPageFiller::countriesAreKnownByAllTheirNames_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QStringList>("among");
    QTest::addColumn<QStringList>("notAmong");

    QTest::newRow("name") << int(Country) << u"United States"_s
                          << QStringList{u"United States"_s, u"US"_s} << QStringList{};
    // Case and surplus spaces do not hinder the match, yet the test also wants the text exactly as
    // typed, spaces included, as the first choice.
    QTest::newRow("other case and space")
        << int(Country) << u"  united   kingdom "_s
        << QStringList{u"United Kingdom"_s, u"GB"_s, u"UK"_s} << QStringList{};
    QTest::newRow("code") << int(Country) << u"de"_s << QStringList{u"Germany"_s, u"Deutschland"_s}
                          << QStringList{};
    QTest::newRow("own language") << int(Country) << u"Deutschland"_s
                                  << QStringList{u"Germany"_s, u"DE"_s} << QStringList{};
    QTest::newRow("initials with dots") << int(Country) << u"U.K."_s
                                        << QStringList{u"United Kingdom"_s} << QStringList{};
    // "SA" is Saudi Arabia's code, so it never stands for South Africa.
    QTest::newRow("initials that are another code")
        << int(Country) << u"South Africa"_s << QStringList{u"ZA"_s} << QStringList{u"SA"_s};
    // AT begins Atlantis but is Austria's code: an unknown name must not be matched by its first
    // letters.
    QTest::newRow("unknown country") << int(Country) << u"Atlantis"_s << QStringList{u"Atlantis"_s}
                                     << QStringList{u"AT"_s};
    // Georgia is also a country with the code GE. For the State field the country's names must
    // stay out.
    QTest::newRow("a state is itself alone")
        << int(State) << u"Georgia"_s << QStringList{u"Georgia"_s} << QStringList{u"GE"_s};
}

void TestPageFiller::countriesAreKnownByAllTheirNames()
{
    QFETCH(int, field);
    QFETCH(QString, value);
    QFETCH(QStringList, among);
    QFETCH(QStringList, notAmong);

    const QStringList choices = choicesFor(ProfileField(field), value);
    QCOMPARE(choices.first(), value);
    for (const QString &expected : among)
        QVERIFY2(choices.contains(expected), qPrintable(expected + u" in "_s + choices.join(u", ")));
    for (const QString &unexpected : notAmong)
        QVERIFY2(!choices.contains(unexpected), qPrintable(unexpected));
}

void TestPageFiller::unreadablePageEndsTheRun()
{
    auto document = std::make_shared<FakePageDocument>();
    // No list at all stands for a page that could not be read, unlike an empty list, which ends as
    // Filled in pageWithNothingToFillIsNotWritten. A null document ends the same way.
    document->elements = std::nullopt;
    QCOMPARE(fill(document).outcome, FillResult::Outcome::NoDocument);
    QCOMPARE(document->writes.size(), 0);

    QCOMPARE(fill(nullptr).outcome, FillResult::Outcome::NoDocument);
}

void TestPageFiller::oneWriteWithEachElementsField()
{
    // The label text of field 17 names no country, so a real name is needed for Germany to turn up
    // among the choices.
    CurrentProfile.country = u"Deutschland"_s;
    auto document = std::make_shared<FakePageDocument>();
    document->elements = QList<PageElement>{
        input(FirstName),
        PageElement{u"TEXTAREA"_s, Article, false},
        input(Nothing),
        list(Country),
        list(Title), // a drop-down list takes only a country or a state
        input(Email),
        input(99), // no such field
        PageElement{u"DIV"_s, Email, false},
        input(Email),
    };
    const FillResult result = fill(document);
    QCOMPARE(document->tagsAskedFor,
             (QStringList{u"INPUT"_s, u"TEXTAREA"_s, u"PASSWORD"_s, u"SELECT"_s}));
    QCOMPARE(result.outcome, FillResult::Outcome::Filled);
    QCOMPARE(document->writes.size(), 1);

    const PageAssignments &write = document->writes.first();
    // Each pair is an element's position in the list above and its field. Skipped elements keep
    // their positions: 2 asks for nothing, 4 is a title in a drop-down list, 6 has an unknown
    // field and 7 is a DIV, which leaves 0, 1, 3, 5 and 8.
    const QList<std::pair<qsizetype, int>> items = {{0, 5}, {1, 3}, {3, 17}, {5, 9}, {8, 9}};
    QCOMPARE(write.items, items);
    // Only the texts that some element receives leave the program.
    QCOMPARE(write.values.keys(), (QList<int>{3, 5, 9, 17}));
    QCOMPARE(write.values.value(9), u"value of field 9"_s);
    QCOMPARE(write.choices.keys(), QList<int>{Country});
    QVERIFY(write.choices.value(Country).contains(u"Germany"_s));
}

void TestPageFiller::passwordLeavesOnlyForPasswordBoxes()
{
    auto document = std::make_shared<FakePageDocument>();
    // A box asking for the password without masking it gets nothing, and the password is missing
    // from the values too, not just from the items.
    document->elements = QList<PageElement>{input(Password), input(Email)};
    fill(document);
    QCOMPARE(document->writes.size(), 1);
    QCOMPARE(document->writes.first().values.keys(), QList<int>{9});
    QCOMPARE(document->writes.first().passwordBoxesOnly, QList<int>{});

    document->elements =
        QList<PageElement>{passwordBox(Password), PageElement{u"PASSWORD"_s, Password, true}};
    fill(document);
    QCOMPARE(document->writes.size(), 2);
    const PageAssignments &write = document->writes.last();
    QCOMPARE(write.items, (QList<std::pair<qsizetype, int>>{{0, 20}, {1, 20}}));
    QCOMPARE(write.values.value(20), u"value of field 20"_s);
    // The page checks once more before writing: a box may stop masking.
    QCOMPARE(write.passwordBoxesOnly, QList<int>{20});
}

void TestPageFiller::pageWithNothingToFillIsNotWritten()
{
    auto document = std::make_shared<FakePageDocument>();
    document->elements = QList<PageElement>{};
    QCOMPARE(fill(document).outcome, FillResult::Outcome::Filled);

    // Three reasons to skip a box: no field asked for, a city in a drop-down list, a password in a
    // box that shows it. The write count at the end covers both fills.
    document->elements = QList<PageElement>{input(Nothing), list(City), input(Password)};
    const FillResult result = fill(document);
    QCOMPARE(result.outcome, FillResult::Outcome::Filled);
    QCOMPARE(result.written, 0);
    QCOMPARE(document->writes.size(), 0);
}

void TestPageFiller::fieldsWithoutValueLeaveBoxesAlone_data()
{
    QTest::addColumn<QList<int>>("emptyFields");
    QTest::addColumn<int>("reads");
    QTest::addColumn<QList<int>>("written"); // the fields written, in the boxes' order

    QTest::newRow("every field has a value")
        << QList<int>{} << 1 << QList<int>{Title, Email, Password};
    QTest::newRow("title empty") << QList<int>{Title} << 1 << QList<int>{Email, Password};
    QTest::newRow("only the password has a value") << [] {
        QList<int> all;
        // Stops one short of ProfileFieldCount, so the last field keeps its value. The row relies
        // on that field being Password.
        for (int number = 1; number < ProfileFieldCount; ++number)
            all.append(number);
        return all;
    }() << 1 << QList<int>{Password};
    // No profile chosen: the page is not even read.
    QTest::newRow("no profile") << [] {
        QList<int> all;
        for (int number = 1; number <= ProfileFieldCount; ++number)
            all.append(number);
        return all;
    }() << 0 << QList<int>{};
}

void TestPageFiller::fieldsWithoutValueLeaveBoxesAlone()
{
    QFETCH(QList<int>, emptyFields);
    QFETCH(int, reads);
    QFETCH(QList<int>, written);

    for (const int field : emptyFields)
        CurrentProfile.field(field).clear();
    auto document = std::make_shared<FakePageDocument>();
    document->elements =
        QList<PageElement>{input(Title), input(Email), passwordBox(Password)};
    const FillResult result = fill(document);
    QCOMPARE(result.outcome, FillResult::Outcome::Filled);
    QCOMPARE(document->reads, reads);
    // Gathers the fields of all writes in order; without a write the list stays empty, as the last
    // row expects.
    QList<int> fields;
    for (const PageAssignments &write : std::as_const(document->writes)) {
        for (const auto &item : write.items)
            fields.append(item.second);
        for (const QString &value : write.values)
            QVERIFY(!value.isEmpty());
    }
    QCOMPARE(fields, written);
    QCOMPARE(result.written, written.size());
}

void TestPageFiller::writeOutcomes_data()
{
    QTest::addColumn<AssignResult::Outcome>("answer");
    QTest::addColumn<int>("written");
    QTest::addColumn<FillResult::Outcome>("outcome");

    QTest::newRow("all written") << AssignResult::Outcome::Completed << 3
                                 << FillResult::Outcome::Filled;
    // The count is the page's own: of three boxes one was written before the refusal, and the
    // filler passes that 1 on.
    QTest::newRow("refused part-way")
        << AssignResult::Outcome::Refused << 1 << FillResult::Outcome::Refused;
    QTest::newRow("page went away")
        << AssignResult::Outcome::PageChanged << 0 << FillResult::Outcome::PageChanged;
}

void TestPageFiller::writeOutcomes()
{
    QFETCH(AssignResult::Outcome, answer);
    QFETCH(int, written);
    QFETCH(FillResult::Outcome, outcome);

    auto document = std::make_shared<FakePageDocument>();
    document->elements = QList<PageElement>{input(Title), input(Email), input(City)};
    document->answer = AssignResult{answer, written, {}, {}};
    const FillResult result = fill(document);
    QCOMPARE(result.outcome, outcome);
    QCOMPARE(result.written, written);
    // A refused write or a changed page is not tried again.
    QCOMPARE(document->writes.size(), 1);
}

void TestPageFiller::noSixteenBitBound()
{
    // A signed 16-bit index ends at 32767, so the last position, 39999, would wrap to -25537.
    const int count = 40000;
    auto document = std::make_shared<FakePageDocument>();
    document->elements = QList<PageElement>(count, input(Email));
    fill(document);
    QCOMPARE(document->writes.size(), 1);
    const PageAssignments &write = document->writes.first();
    QCOMPARE(write.items.size(), count);
    QCOMPARE(write.items.last(), (std::pair<qsizetype, int>{count - 1, 9}));
}

// The site's log-in goes into the boxes of any form that ask for the user
// name or the password, the password only into boxes that mask it, and only
// for the author it was learned from.
void TestPageFiller::siteLogInGoesWhereItIsAskedFor()
{
    PasswordProtection::setKeyStores(
        std::make_unique<FakeKeyStore>(KeyStore::Outcome::Found, QByteArray(32, 'k')),
        std::make_unique<FakeKeyStore>());
    // A failed check returns from the test at once, so a guard, not a last line, takes the fake
    // key stores away.
    const auto restoreKeys =
        qScopeGuard([] { PasswordProtection::setKeyStores(nullptr, nullptr); });
    QString error;
    const std::optional<QString> sealed = PasswordProtection::protect(u"s1te-pass"_s, &error);
    QVERIFY2(sealed, qPrintable(error));
    const auto logIn = [](int field, LearnedBox::Takes takes, const QString &value) {
        LearnedBox box;
        box.site = u"https://a.example"_s;
        box.control = SiteMemory::logInControl(field);
        box.takes = takes;
        // The author is the label of field 9, the e-mail address labelledProfile sets, so the
        // learned lines belong to the current profile.
        box.author = u"value of field 9"_s;
        box.value = value;
        return box;
    };
    const QList<LearnedBox> lines{logIn(Username, LearnedBox::Takes::Text, u"jdoe77"_s),
                                  logIn(Password, LearnedBox::Takes::Password, *sealed)};

    auto document = std::make_shared<FakePageDocument>();
    document->siteRules = std::make_shared<SiteRules>(
        SiteMemory::rulesFor(lines, u"https://a.example"_s));
    // Positions 0 and 1 take the learned log-in. 2 asks for the password without masking it and 3
    // is a drop-down list, so both are skipped; 4 and 5 are left to the profile. That makes four
    // items.
    document->elements = QList<PageElement>{input(Username), passwordBox(Password),
                                            input(Password), list(Username),
                                            passwordBox(Username), input(Email)};
    fill(document);
    QCOMPARE(document->writes.size(), 1);
    PageAssignments write = document->writes.first();
    QCOMPARE(write.learned, (QList<qsizetype>{0, 1}));
    QCOMPARE(write.items.size(), 4);
    // The text is looked up by the number in the item itself, so the check does not assume that a
    // learned value goes under Username.
    QCOMPARE(write.values.value(write.items.at(0).second), u"jdoe77"_s);
    const int password = write.items.at(1).second;
    QCOMPARE(write.values.value(password), u"s1te-pass"_s);
    QVERIFY(write.passwordBoxesOnly.contains(password));
    // The masked box that asks for the user name, and the e-mail box, are
    // the profile's.
    QCOMPARE(write.items.at(2), (std::pair<qsizetype, int>{4, Username}));
    QCOMPARE(write.items.at(3), (std::pair<qsizetype, int>{5, Email}));

    // Another author, and another origin, get the profile's own.
    for (const bool otherOrigin : {false, true}) {
        // Each round breaks one condition alone: first the e-mail differs while the origin is the
        // same, then the e-mail matches again but the origin is http instead of https.
        CurrentProfile.email = otherOrigin ? u"value of field 9"_s : u"other@example.org"_s;
        document->siteRules = std::make_shared<SiteRules>(SiteMemory::rulesFor(
            lines, otherOrigin ? u"http://a.example"_s : u"https://a.example"_s));
        fill(document);
        write = document->writes.last();
        QVERIFY(write.learned.isEmpty());
        QCOMPARE(write.items.first(), (std::pair<qsizetype, int>{0, Username}));
        QCOMPARE(write.items.at(1), (std::pair<qsizetype, int>{1, Password}));
    }
}

// fill needs an event loop but no window, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(TestPageFiller)
#include "test_page_filler.moc"
