#include "fake_page_document.h"

#include "filler/field_rules.h"
#include "filler/page_filler.h"
#include "profiles/article_profile.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace Scrivolt;

namespace {

PageElement input(const QString &name)
{
    return PageElement{u"INPUT"_s, name, false};
}

PageElement passwordBox(const QString &name)
{
    return PageElement{u"INPUT"_s, name, true};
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
    std::optional<FillResult> result;
    FillPage(document, [&result](const FillResult &ended) { result = ended; });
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

    void namesMatchAsUpperCase_data();
    void namesMatchAsUpperCase();
    void unreadablePageEndsTheRun();
    void oneWriteWithEachElementsFinalField();
    void passwordLeavesOnlyForPasswordBoxes();
    void pageWithNothingToFillIsNotWritten();
    void fieldsWithoutValueLeaveBoxesAlone_data();
    void fieldsWithoutValueLeaveBoxesAlone();
    void writeOutcomes_data();
    void writeOutcomes();
    void noSixteenBitBound();
};

void TestPageFiller::init()
{
    CurrentProfile = labelledProfile();
}

void TestPageFiller::namesMatchAsUpperCase_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("field");

    QTest::newRow("empty") << QString() << 0;
    QTest::newRow("lower case") << u"email"_s << 9;
    QTest::newRow("last rule decides") << u"first_name"_s << 5;
    QTest::newRow("exception") << u"Article_Name"_s << 1;
    // Upper-casing turns a dotless i into I, and a long s into S.
    QTest::newRow("dotless i") << u"t\u0131tle"_s << 1;
    QTest::newRow("long s") << u"\u017Fum"_s << 2;
    QTest::newRow("accented letter inside a fragment") << u"ma\u00E9il"_s << 0;
    QTest::newRow("accented letters around") << u"\u00E9mail\u00E9"_s << 9;
    QTest::newRow("outside the basic plane") << u"\U0001F600zip"_s << 16;
    QTest::newRow("nul character") << u"ma\u0000il"_s << 0;
}

void TestPageFiller::namesMatchAsUpperCase()
{
    QFETCH(QString, name);
    QFETCH(int, field);
    QCOMPARE(fieldForElement(name, false), field);
}

void TestPageFiller::unreadablePageEndsTheRun()
{
    auto document = std::make_shared<FakePageDocument>();
    document->elements = std::nullopt;
    QCOMPARE(fill(document).outcome, FillResult::Outcome::NoDocument);
    QCOMPARE(document->writes.size(), 0);

    QCOMPARE(fill(nullptr).outcome, FillResult::Outcome::NoDocument);
}

void TestPageFiller::oneWriteWithEachElementsFinalField()
{
    auto document = std::make_shared<FakePageDocument>();
    document->elements = QList<PageElement>{
        input(u"first_name"_s), // FullName, then FirstName
        PageElement{u"TEXTAREA"_s, u"Body"_s, false},
        input(u"phone"_s),                             // no rule
        PageElement{u"SELECT"_s, u"country"_s, false}, // never a fillable tag
        input(u"email_address"_s),                     // AddressLine1, then Email
        input(u"contact_email"_s),                     // Article, then Email
    };
    const FillResult result = fill(document);
    QCOMPARE(document->tagsAskedFor, (QStringList{u"INPUT"_s, u"TEXTAREA"_s, u"PASSWORD"_s}));
    QCOMPARE(result.outcome, FillResult::Outcome::Filled);
    QCOMPARE(document->writes.size(), 1);

    const PageAssignments &write = document->writes.first();
    const QList<std::pair<qsizetype, int>> items = {{0, 5}, {1, 3}, {4, 9}, {5, 9}};
    QCOMPARE(write.items, items);
    // Only the texts that some element receives leave the program.
    QCOMPARE(write.values.keys(), (QList<int>{3, 5, 9}));
    QCOMPARE(write.values.value(9), u"value of field 9"_s);
}

void TestPageFiller::passwordLeavesOnlyForPasswordBoxes()
{
    auto document = std::make_shared<FakePageDocument>();
    document->elements = QList<PageElement>{input(u"password"_s), input(u"mail_pass"_s)};
    fill(document);
    QCOMPARE(document->writes.size(), 1);
    QCOMPARE(document->writes.first().values.keys(), QList<int>{9});
    QCOMPARE(document->writes.first().passwordBoxesOnly, QList<int>{});

    document->elements =
        QList<PageElement>{passwordBox(u"password"_s), PageElement{u"PASSWORD"_s, u"Pass"_s, true}};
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

    document->elements =
        QList<PageElement>{input(QString()), input(u"phone"_s), input(u"password"_s)};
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

    QTest::newRow("every field has a value") << QList<int>{} << 1 << QList<int>{1, 9, 20};
    QTest::newRow("title empty") << QList<int>{1} << 1 << QList<int>{9, 20};
    QTest::newRow("only the password has a value") << [] {
        QList<int> all;
        for (int number = 1; number < ProfileFieldCount; ++number)
            all.append(number);
        return all;
    }() << 1 << QList<int>{20};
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
        QList<PageElement>{input(u"title"_s), input(u"email"_s), passwordBox(u"password"_s)};
    const FillResult result = fill(document);
    QCOMPARE(result.outcome, FillResult::Outcome::Filled);
    QCOMPARE(document->reads, reads);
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
    document->elements = QList<PageElement>{input(u"title"_s), input(u"email"_s), input(u"city"_s)};
    document->answer = AssignResult{answer, written, {}, {}};
    const FillResult result = fill(document);
    QCOMPARE(result.outcome, outcome);
    QCOMPARE(result.written, written);
    QCOMPARE(document->writes.size(), 1);
}

void TestPageFiller::noSixteenBitBound()
{
    const int count = 40000;
    auto document = std::make_shared<FakePageDocument>();
    document->elements = QList<PageElement>(count, input(u"email"_s));
    fill(document);
    QCOMPARE(document->writes.size(), 1);
    const PageAssignments &write = document->writes.first();
    QCOMPARE(write.items.size(), count);
    QCOMPARE(write.items.last(), (std::pair<qsizetype, int>{count - 1, 9}));
}

QTEST_GUILESS_MAIN(TestPageFiller)
#include "test_page_filler.moc"
