#include "app/site_steps.h"

#include "platform/list_box.h"
#include "platform/notices.h"
#include "sites/catalogue/widgets/site_list.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace Scrivolt;

// The steps through the real site list and the real Next button, without a
// browser: which row each step opens, what stays selected, when Next can be
// pressed and what Next Not Submitted says where there is nowhere to go.
class TestSiteSteps : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void nextOpensTheMarkedSiteFirstThenTheOneAfter();
    void nextNotSubmittedSkipsTheMarkedOrSaysWhyNot();
    void aRebuildKeepsTheCurrentSiteInTheList();

private:
    // Rows opened since the start of the test.
    QList<int> opened() const;

    std::unique_ptr<SiteList> m_list;
    std::unique_ptr<QPushButton> m_next;
    std::unique_ptr<SiteSteps> m_steps;
    std::unique_ptr<QSignalSpy> m_opened;
    QStringList m_notices;
};

void TestSiteSteps::init()
{
    m_list = std::make_unique<SiteList>();
    m_next = std::make_unique<QPushButton>();
    m_steps = std::make_unique<SiteSteps>(m_list.get(), m_next.get());
    m_opened = std::make_unique<QSignalSpy>(m_steps.get(), &SiteSteps::siteOpened);
    m_notices.clear();
    Notices::setSink([this](const QString &message, const QString &) { m_notices << message; });
    for (const QString &site : {u"alpha"_s, u"beta"_s, u"gamma"_s, u"delta"_s})
        m_list->box().addItem(site);
    // As at start-up: the first site marked, nothing opened.
    m_list->box().setSelectedIndex(0);
    m_steps->listFilled();
}

void TestSiteSteps::cleanup()
{
    Notices::setSink({});
    m_opened.reset();
    m_steps.reset();
    m_next.reset();
    m_list.reset();
}

QList<int> TestSiteSteps::opened() const
{
    QList<int> rows;
    for (const QList<QVariant> &arguments : std::as_const(*m_opened))
        rows.append(arguments.at(0).toInt());
    return rows;
}

void TestSiteSteps::nextOpensTheMarkedSiteFirstThenTheOneAfter()
{
    QVERIFY(m_next->isEnabled());
    m_next->click();
    m_next->click();
    QCOMPARE(opened(), (QList<int>{0, 1}));
    QCOMPARE(m_steps->current(), 1);
    QCOMPARE(m_list->box().selectedIndex(), 1);

    // On the last site there is nowhere to go.
    m_steps->openSiteAt(3);
    QVERIFY(!m_next->isEnabled());
    m_steps->next();
    QCOMPARE(opened(), (QList<int>{0, 1, 3}));
    QCOMPARE(m_steps->current(), 3);
}

void TestSiteSteps::nextNotSubmittedSkipsTheMarkedOrSaysWhyNot()
{
    const QDateTime when(QDate(2026, 3, 1), QTime(9, 30));
    // Before any site was opened, the search starts at the marked site itself.
    m_list->setMarks(
        {{u"alpha"_s, when}, {u"beta"_s, when}, {u"gamma"_s, when}, {u"delta"_s, when}});
    m_steps->nextNotSubmitted(u"Spring"_s);
    QVERIFY(opened().isEmpty());
    QCOMPARE(m_notices, QStringList{u"Every site from 'alpha' on has a submission of 'Spring'."_s});
    m_notices.clear();

    m_list->setMarks({{u"alpha"_s, when}, {u"beta"_s, when}, {u"gamma"_s, when}});

    m_steps->nextNotSubmitted(u"Spring"_s);
    QCOMPARE(opened(), QList<int>{3});
    QVERIFY(m_notices.isEmpty());

    m_list->setMarks({{u"delta"_s, when}});
    m_steps->nextNotSubmitted(u"Spring"_s);
    QCOMPARE(opened(), QList<int>{3});
    QCOMPARE(m_notices, QStringList{u"Every site below 'delta' has a submission of 'Spring'."_s});
}

void TestSiteSteps::aRebuildKeepsTheCurrentSiteInTheList()
{
    m_steps->openSiteAt(3);
    m_list->box().removeItem(3);
    m_list->box().removeItem(2);
    m_steps->listRebuilt();
    QCOMPARE(m_list->box().selectedIndex(), -1);
    QCOMPARE(m_steps->current(), 1);
    QVERIFY(!m_next->isEnabled());

    // A link removed above the current site: Next goes on from the same one.
    m_list->box().addItem(u"gamma"_s);
    m_steps->listRebuilt();
    m_steps->openSiteAt(1);
    m_steps->rowRemoved(0);
    m_list->box().removeItem(0);
    m_steps->listRebuilt();
    QCOMPARE(m_steps->current(), 0);
    m_next->click();
    QCOMPARE(opened().constLast(), 1);
    QCOMPARE(m_list->box().itemText(1), u"gamma"_s);
}

QTEST_MAIN(TestSiteSteps)
#include "test_site_steps.moc"
