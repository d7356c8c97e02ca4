#include "fake_page_document.h"

#include "filler/page_fill_session.h"
#include "profiles/article_profile.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace Scrivolt;
using namespace std::chrono_literals;

namespace {

PageElement input(int field)
{
    return PageElement{u"INPUT"_s, field, false};
}

} // namespace

// The filler's life with one page: the fill of each load, the watch for late
// content, the report and undo, against a page held in memory. The same
// behaviour in the real browser is proven in the browser suite.
class TestPageFillSession : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();

    void reportAddsLateContentUntilTheWatchEnds();
    void pageWithNothingToFillReportsZero();
    void navigationDropsWhatBelongsToTheLeftPage();
    void undoRestoresOnceAndEndsTheWatch();
    void secondCompletionIsTheSameLoad();

private:
    // A session whose page loads all show `document`.
    std::unique_ptr<PageFillSession> session();

    std::shared_ptr<FakePageDocument> m_document;
    int m_documentsMade = 0;
};

void TestPageFillSession::init()
{
    CurrentProfile = ArticleProfile();
    CurrentProfile.title = u"A title"_s;
    CurrentProfile.email = u"me@example.org"_s;
    m_document = std::make_shared<FakePageDocument>();
    m_document->elements = QList<PageElement>{input(1), input(0)};
    m_documentsMade = 0;
}

std::unique_ptr<PageFillSession> TestPageFillSession::session()
{
    auto made = std::make_unique<PageFillSession>([this] {
        ++m_documentsMade;
        return m_document;
    });
    made->setWatchTimes(300ms, 10ms);
    return made;
}

void TestPageFillSession::reportAddsLateContentUntilTheWatchEnds()
{
    const auto fills = session();
    QSignalSpy reports(fills.get(), &PageFillSession::fillReported);
    QSignalSpy undoable(fills.get(), &PageFillSession::undoAvailableChanged);

    // The first fill finds an editor it cannot fill yet.
    m_document->answer = AssignResult{AssignResult::Outcome::Completed, 1, {}, {u"Quill"_s}};
    fills->pageLoaded(true);
    QCOMPARE(m_document->scopes.value(0), ReadScope::WholePageAndWatch);
    QCOMPARE(reports.size(), 1);
    QCOMPARE(reports.last().first().value<FillReport>(), (FillReport{1, {}, {u"Quill"_s}}));
    m_document->answer.reset();
    QCOMPARE(undoable.size(), 1);
    QVERIFY(fills->canUndo());

    // A form appears after the load, and the editor takes the text at last:
    // it is no longer one to fill by hand, and the box it took over counts
    // as the editor alone.
    m_document->lateElements = {input(9), input(14)};
    m_document->lateEditors = 1;
    m_document->editorChecks = {EditorCheck{{}, {}, 1}, EditorCheck{{u"Quill"_s}, {}, 0, 1}};
    QTRY_COMPARE(fills->report(), (FillReport{1, {u"Quill"_s}, {}}));
    QCOMPARE(reports.size(), 3);
    QCOMPARE(m_document->writes.last().items, (QList<std::pair<qsizetype, int>>{{0, 9}}));

    // Checks that find nothing report nothing; then the watch ends for good.
    QTRY_COMPARE_WITH_TIMEOUT(m_document->stops, 1, 5000);
    QVERIFY(m_document->scopes.size() > 2);
    QVERIFY(m_document->scopes.mid(1).count(ReadScope::ChangesOnly) ==
            m_document->scopes.size() - 1);
    const int reads = m_document->reads;
    m_document->lateElements = {input(2)};
    QTest::qWait(100);
    QCOMPARE(m_document->reads, reads);
    QCOMPARE(reports.size(), 3);
}

void TestPageFillSession::pageWithNothingToFillReportsZero()
{
    m_document->elements = QList<PageElement>{input(0), input(2)};
    const auto fills = session();
    QSignalSpy reports(fills.get(), &PageFillSession::fillReported);
    QSignalSpy undoable(fills.get(), &PageFillSession::undoAvailableChanged);
    fills->pageLoaded(true);
    QCOMPARE(reports.size(), 1);
    QCOMPARE(reports.first().first().value<FillReport>(), FillReport());
    QVERIFY(!fills->canUndo());
    QCOMPARE(undoable.size(), 0);
    QCOMPARE(m_document->writes.size(), 0);
}

void TestPageFillSession::navigationDropsWhatBelongsToTheLeftPage()
{
    const auto fills = session();
    QSignalSpy reports(fills.get(), &PageFillSession::fillReported);
    QSignalSpy undoable(fills.get(), &PageFillSession::undoAvailableChanged);
    fills->pageLoaded(true);
    QCOMPARE(fills->report().boxes, 1);

    // A check is under way when the user leaves the page.
    m_document->holdAnswers = true;
    m_document->lateElements = {input(9)};
    QTRY_VERIFY(m_document->scopes.size() > 1);
    fills->pageLoading();
    QCOMPARE(fills->report(), FillReport());
    QCOMPARE(reports.last().first().value<FillReport>(), FillReport());
    QVERIFY(!fills->canUndo());
    QCOMPARE(undoable.last().first().toBool(), false);

    // Its answer arrives late and changes nothing; no check follows.
    const int reported = int(reports.size());
    m_document->release();
    m_document->release();
    QTest::qWait(50);
    QCOMPARE(reports.size(), reported);
    QCOMPARE(fills->report(), FillReport());
    const int reads = m_document->reads;
    QTest::qWait(50);
    QCOMPARE(m_document->reads, reads);

    // The next load is a page of its own.
    m_document->holdAnswers = false;
    fills->pageLoaded(true);
    QCOMPARE(m_documentsMade, 2);
    QCOMPARE(fills->report(), (FillReport{1, {}, {}}));
}

void TestPageFillSession::undoRestoresOnceAndEndsTheWatch()
{
    const auto fills = session();
    QSignalSpy undoable(fills.get(), &PageFillSession::undoAvailableChanged);
    fills->undoFill(); // nothing filled yet: nothing to undo
    QCOMPARE(m_document->undos, 0);

    fills->pageLoaded(true);
    QVERIFY(fills->canUndo());
    fills->undoFill();
    QCOMPARE(m_document->undos, 1);
    QCOMPARE(m_document->stops, 1);
    QVERIFY(!fills->canUndo());
    QCOMPARE(undoable.size(), 2);
    QCOMPARE(fills->report(), FillReport());

    // Late content no longer arrives, and a second undo does nothing.
    const int reads = m_document->reads;
    m_document->lateElements = {input(9)};
    QTest::qWait(60);
    QCOMPARE(m_document->reads, reads);
    fills->undoFill();
    QCOMPARE(m_document->undos, 1);
}

void TestPageFillSession::secondCompletionIsTheSameLoad()
{
    const auto fills = session();
    fills->pageLoaded(true);
    // The page reports each box once per load, so the second read finds
    // only what appeared since; the report goes on.
    m_document->elements = QList<PageElement>{input(9)};
    fills->pageLoaded(false);
    QCOMPARE(m_documentsMade, 1);
    QCOMPARE(fills->report().boxes, 2);
    QVERIFY(fills->canUndo());
}

QTEST_GUILESS_MAIN(TestPageFillSession)
#include "test_page_fill_session.moc"
