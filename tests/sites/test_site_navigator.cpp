#include "sites/catalogue/site_navigator.h"

#include <QList>
#include <QTest>

using namespace Scrivolt;

class TestSiteNavigator : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void nextAndNextNotSubmitted_data();
    void nextAndNextNotSubmitted();
    void currentSiteStaysInTheList();
};

void TestSiteNavigator::nextAndNextNotSubmitted_data()
{
    QTest::addColumn<int>("opened"); // -1: no site opened yet
    QTest::addColumn<int>("selected");
    QTest::addColumn<QList<int>>("marked");
    QTest::addColumn<int>("next"); // -1: none
    QTest::addColumn<int>("nextNotSubmitted");

    const int count = 5;
    QTest::newRow("first start: the site marked") << -1 << 0 << QList<int>{} << 0 << 0;
    QTest::newRow("first start, that site submitted") << -1 << 0 << QList<int>{0, 1} << 0 << 2;
    QTest::newRow("first start, nothing selected: the current one")
        << -1 << -1 << QList<int>{} << 0 << 0;
    QTest::newRow("after a site: the one after it") << 1 << 1 << QList<int>{} << 2 << 2;
    QTest::newRow("after a site, nothing selected") << 1 << -1 << QList<int>{2} << 2 << 3;
    QTest::newRow("on the last row") << count - 1 << count - 1 << QList<int>{} << -1 << -1;
    QTest::newRow("everything below submitted") << 2 << 2 << QList<int>{3, 4} << 3 << -1;
}

void TestSiteNavigator::nextAndNextNotSubmitted()
{
    QFETCH(int, opened);
    QFETCH(int, selected);
    QFETCH(QList<int>, marked);
    QFETCH(int, next);
    QFETCH(int, nextNotSubmitted);

    const int count = 5;
    SiteNavigator navigator;
    if (opened >= 0)
        navigator.opened(opened);
    QCOMPARE(navigator.siteOpened(), opened >= 0);
    QCOMPARE(navigator.next(selected, count).value_or(-1), next);
    QCOMPARE(navigator
                 .nextNotSubmitted(selected, count,
                                   [&marked](int row) { return marked.contains(row); })
                 .value_or(-1),
             nextNotSubmitted);
}

void TestSiteNavigator::currentSiteStaysInTheList()
{
    SiteNavigator navigator;
    navigator.opened(7);
    navigator.rowRemoved(9);
    QCOMPARE(navigator.current(), 7);
    navigator.rowRemoved(3);
    QCOMPARE(navigator.current(), 6);
    navigator.listRebuilt(4);
    QCOMPARE(navigator.current(), 3);
    QCOMPARE(navigator.next(-1, 4), std::nullopt);
}

QTEST_GUILESS_MAIN(TestSiteNavigator)
#include "test_site_navigator.moc"
