#include "app/main_window.h"
#include "sites/catalogue/site_catalogue.h"
#include "common/local_web_server.h"
#include "common/page_script.h"
#include "platform/program_folder.h"
#include "profiles/article_profile.h"
#include "sites/catalogue/catalogue_decoder.h"

#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>

using namespace Qt::StringLiterals;
using namespace Scrivolt;

// The filler as the user meets it: the main window opens a site from its
// list, and the site's form is filled from the current profile.
class TestFillOnLoad : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void siteOpenedFromTheListIsFilled();
    void pageWaitingOnAnImageIsFilledOnceParsed();

private:
    QString valueIn(QWebEngineView *browser, const QString &selector);
    // A program folder whose site list names a page of the form for each site.
    void prepareFolder(const QTemporaryDir &folder, LocalWebServer &server,
                       const QByteArray &form);
};

void TestFillOnLoad::prepareFolder(const QTemporaryDir &folder, LocalWebServer &server,
                                   const QByteArray &form)
{
    QByteArray catalogue;
    for (const QLatin1StringView key : BuiltInSiteKeys) {
        const QString path = u"/"_s + key;
        server.setPage(path, form);
        catalogue += encodeCatalogueLine(server.url(path).toEncoded(), CatalogueDepth) + "\r\n";
    }
    setProgramFolder(folder.path());
    for (const auto &[name, bytes] :
         {std::pair{u"art.txt"_s, catalogue},
          std::pair{u"scrivolthelp.html"_s, QByteArray("<html>start</html>")},
          std::pair{u"addedlinks.txt"_s, QByteArray()}}) {
        QFile file(programFile(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
}

QString TestFillOnLoad::valueIn(QWebEngineView *browser, const QString &selector)
{
    // The empty object stands in when nothing matches, so a page without the box gives an empty
    // string and a polling compare tries again. The selector sits inside single quotes and must
    // hold none itself.
    return evaluate(browser->page(),
                    u"(document.querySelector('"_s + selector + u"') || {}).value"_s)
        .toString();
}

void TestFillOnLoad::siteOpenedFromTheListIsFilled()
{
    LocalWebServer server;
    QVERIFY(server.listen());
    const QByteArray form = "<html><body><form><input name=article_title value=old>"
                            "<input name=email value=old><input type=password name=pass>"
                            "</form></body></html>";
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    prepareFolder(folder, server, form);

    CurrentProfile = ArticleProfile();
    CurrentProfile.title = u"Growing tomatoes"_s;
    CurrentProfile.email = u"author@example.org"_s;
    CurrentProfile.password = u"s3cret"_s;

    MainWindow window;
    auto *browser = window.findChild<QWebEngineView *>(u"WebBrowser1"_s);
    auto *list = window.findChild<QListWidget *>(u"List1"_s);
    auto *next = window.findChild<QPushButton *>(u"Command1"_s);
    QVERIFY(browser && list && next);
    QSignalSpy loaded(browser, &QWebEngineView::loadFinished);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_VERIFY_WITH_TIMEOUT(!loaded.isEmpty(), 20000);

    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(1)).center());
    QTRY_COMPARE_WITH_TIMEOUT(browser->url(), server.url(u"/"_s + BuiltInSiteKeys[1]), 20000);
    QTRY_COMPARE_WITH_TIMEOUT(valueIn(browser, u"[name=email]"_s), CurrentProfile.email, 20000);
    QCOMPARE(valueIn(browser, u"[name=article_title]"_s), CurrentProfile.title);
    QCOMPARE(valueIn(browser, u"[name=pass]"_s), CurrentProfile.password);

    // A profile chosen later reaches the next page that loads.
    CurrentProfile.email = u"editor@example.org"_s;
    QTest::mouseClick(next, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(browser->url(), server.url(u"/"_s + BuiltInSiteKeys[2]), 20000);
    QTRY_COMPARE_WITH_TIMEOUT(valueIn(browser, u"[name=email]"_s), u"editor@example.org"_s, 20000);
}

// A page whose image comes late is filled as soon as its document has been
// parsed, not only once the image has come; what its scripts add when the
// load has ended is filled then, and nothing is written twice.
void TestFillOnLoad::pageWaitingOnAnImageIsFilledOnceParsed()
{
    LocalWebServer server;
    QVERIFY(server.listen());
    const QByteArray form = "<html><body><img src=/late.png><form><input name=article_title>"
                   "<input name=email></form><script>"
                   "window.written = 0;"
                   "document.addEventListener('input', () => ++window.written, true);"
                   "window.addEventListener('load', () => {"
                   "  const late = document.createElement('input');"
                   "  late.name = 'keywords';"
                   "  document.forms[0].append(late);"
                   "});"
                   "</script></body></html>";
    server.setPage(u"/late.png"_s, QByteArray(), "image/png");
    server.hold(u"/late.png"_s);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    prepareFolder(folder, server, form);
    CurrentProfile = ArticleProfile();
    CurrentProfile.title = u"Growing tomatoes"_s;
    CurrentProfile.email = u"author@example.org"_s;
    CurrentProfile.keyWords = u"garden, tomatoes"_s;

    MainWindow window;
    auto *browser = window.findChild<QWebEngineView *>(u"WebBrowser1"_s);
    auto *list = window.findChild<QListWidget *>(u"List1"_s);
    QVERIFY(browser && list);
    QSignalSpy loaded(browser, &QWebEngineView::loadFinished);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_VERIFY_WITH_TIMEOUT(!loaded.isEmpty(), 20000);
    loaded.clear();

    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(1)).center());
    QTRY_COMPARE_WITH_TIMEOUT(browser->url(), server.url(u"/"_s + BuiltInSiteKeys[1]), 20000);
    QTRY_COMPARE_WITH_TIMEOUT(valueIn(browser, u"[name=email]"_s), CurrentProfile.email, 20000);
    QCOMPARE(valueIn(browser, u"[name=article_title]"_s), CurrentProfile.title);
    QVERIFY(loaded.isEmpty());
    QCOMPARE(server.requestCount(u"/late.png"_s), 1);

    server.releaseHeld();
    QTRY_VERIFY_WITH_TIMEOUT(!loaded.isEmpty(), 20000);
    QTRY_COMPARE_WITH_TIMEOUT(valueIn(browser, u"[name=keywords]"_s), CurrentProfile.keyWords,
                              20000);
    // Another look a while later finds nothing new to write.
    QTest::qWait(600);
    QCOMPARE(evaluate(browser->page(), u"window.written"_s, QWebEngineScript::MainWorld).toInt(),
             3);
    QCOMPARE(valueIn(browser, u"[name=email]"_s), CurrentProfile.email);
}

QTEST_MAIN(TestFillOnLoad)
#include "test_fill_on_load.moc"
