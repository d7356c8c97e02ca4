#include "sites/catalogue/site_catalogue.h"
#include "platform/program_folder.h"
#include "platform/widgets/shell.h"
#include "platform/twips.h"
#include "app/about_dialog.h"
#include "app/add_links_dialog.h"
#include "app/built_in_settings.h"

#include "common/file_bytes.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWebEngineProfile>

using namespace Scrivolt;
using namespace Qt::StringLiterals;

namespace {

// Types the lines into the box the way a user does: Return between lines.
void typeLines(QWidget *box, const QStringList &lines)
{
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            QTest::keyClick(box, Qt::Key_Return);
        QTest::keyClicks(box, lines.at(i));
    }
}

} // namespace

class TestAboutAndAddLinksDialogs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();

    void addLinksLayout();
    void addLinksAppendsTypedText_data();
    void addLinksAppendsTypedText();
    void addLinksCancelWritesNothing();
    void addLinksFailedWriteKeepsText();

    void aboutLayout();
    void aboutNamesTheEngine();
    void aboutClosesOnEnterAndEsc_data();
    void aboutClosesOnEnterAndEsc();
    void aboutLinkOpensHomePage();

private:
    std::unique_ptr<QTemporaryDir> m_folder;
    QString addedLinksPath() const { return m_folder->filePath(QStringLiteral("addedlinks.txt")); }
};

void TestAboutAndAddLinksDialogs::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    setProgramFolder(m_folder->path());
}

void TestAboutAndAddLinksDialogs::addLinksLayout()
{
    AddLinksDialog dialog(&addTypedLinks);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Add Links"));
    QCOMPARE(dialog.size(), QSize(351, 272));

    const auto *label = dialog.findChild<QLabel *>(QStringLiteral("Label1"));
    QVERIFY(label);
    QCOMPARE(label->text(),
             QStringLiteral("Add links in the field, 1 link/1 line. \"http://\" is needed."));
    QCOMPARE(label->geometry(), Twips::toPixels(Twips::Rect{120, 180, 4695, 255}));

    const auto *text = dialog.findChild<QPlainTextEdit *>(QStringLiteral("Text1"));
    QVERIFY(text);
    QCOMPARE(text->geometry(), Twips::toPixels(Twips::Rect{120, 540, 4995, 2835}));

    const auto *ok = dialog.findChild<QPushButton *>(QStringLiteral("Command1"));
    const auto *cancel = dialog.findChild<QPushButton *>(QStringLiteral("Command2"));
    QVERIFY(ok && cancel);
    QCOMPARE(ok->text(), QStringLiteral("OK"));
    QCOMPARE(cancel->text(), QStringLiteral("Cancel"));
    QCOMPARE(ok->geometry(), Twips::toPixels(Twips::Rect{1140, 3600, 1215, 315}));
    QCOMPARE(cancel->geometry(), Twips::toPixels(Twips::Rect{2940, 3600, 1215, 315}));
    QVERIFY(!ok->isDefault() && !ok->autoDefault());
    QVERIFY(!cancel->isDefault() && !cancel->autoDefault());
}

void TestAboutAndAddLinksDialogs::addLinksAppendsTypedText_data()
{
    QTest::addColumn<QByteArray>("before"); // a null array: no file yet
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QByteArray>("after");

    QTest::newRow("three lines")
        << QByteArray("")
        << QStringList{u"http://a.example/"_s, u"http://b.example/"_s, u"http://c.example/"_s}
        << QByteArray("http://a.example/\r\nhttp://b.example/\r\nhttp://c.example/\r\n");
    // A blank line is no site: none is added.
    QTest::newRow("text ending in a line break adds no empty line")
        << QByteArray("") << QStringList{u"http://a.example/"_s, u""_s}
        << QByteArray("http://a.example/\r\n");
    QTest::newRow("blank lines between links")
        << QByteArray("") << QStringList{u""_s, u"http://a.example/"_s, u"  "_s, u"b.example"_s}
        << QByteArray("http://a.example/\r\nb.example\r\n");
    QTest::newRow("empty box writes nothing")
        << QByteArray("x\r\n") << QStringList{} << QByteArray("x\r\n");
    QTest::newRow("no scheme, spaces and a duplicate go as typed")
        << QByteArray("http://a.example/\r\n")
        << QStringList{u" a.example "_s, u"http://a.example/"_s}
        << QByteArray("http://a.example/\r\n a.example \r\nhttp://a.example/\r\n");
    QTest::newRow("missing file is created") << QByteArray() << QStringList{u"http://a.example/"_s}
                                             << QByteArray("http://a.example/\r\n");
    QTest::newRow("last line without line end is ended first")
        << QByteArray("http://a.example/") << QStringList{u"x"_s, u"y"_s}
        << QByteArray("http://a.example/\r\nx\r\ny\r\n");
}

void TestAboutAndAddLinksDialogs::addLinksAppendsTypedText()
{
    QFETCH(QByteArray, before);
    QFETCH(QStringList, typed);
    QFETCH(QByteArray, after);

    if (!before.isNull())
        writeBytes(addedLinksPath(), before);

    AddLinksDialog dialog(&addTypedLinks);
    dialog.show();
    typeLines(dialog.findChild<QPlainTextEdit *>(QStringLiteral("Text1")), typed);
    QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("Command1")), Qt::LeftButton);

    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(!dialog.isVisible());
    QCOMPARE(readBytes(addedLinksPath()), after);
}

void TestAboutAndAddLinksDialogs::addLinksCancelWritesNothing()
{
    const QByteArray before("http://a.example/");
    writeBytes(addedLinksPath(), before);

    AddLinksDialog dialog(&addTypedLinks);
    dialog.show();
    auto *text = dialog.findChild<QPlainTextEdit *>(QStringLiteral("Text1"));
    typeLines(text, {u"http://b.example/"_s});

    // Esc is no cancel button here: the typed text stays.
    QTest::keyClick(text, Qt::Key_Escape);
    QVERIFY(dialog.isVisible());
    QCOMPARE(text->toPlainText(), QStringLiteral("http://b.example/"));

    QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("Command2")), Qt::LeftButton);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));

    AddLinksDialog closedByCloseBox(&addTypedLinks);
    closedByCloseBox.show();
    typeLines(closedByCloseBox.findChild<QPlainTextEdit *>(QStringLiteral("Text1")),
              {u"http://c.example/"_s});
    closedByCloseBox.close();

    QCOMPARE(readBytes(addedLinksPath()), before);
}

void TestAboutAndAddLinksDialogs::addLinksFailedWriteKeepsText()
{
    // A folder where the file should be: opening it for appending fails.
    QVERIFY(QDir(m_folder->path()).mkdir(QStringLiteral("addedlinks.txt")));

    AddLinksDialog dialog(&addTypedLinks);
    dialog.show();
    auto *text = dialog.findChild<QPlainTextEdit *>(QStringLiteral("Text1"));
    typeLines(text, {u"http://a.example/"_s, u"http://b.example/"_s});

    QString shownMessage;
    QTimer::singleShot(0, this, [&shownMessage] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        shownMessage = box->text();
        box->accept();
    });
    QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("Command1")), Qt::LeftButton);

    QVERIFY2(shownMessage.contains(QStringLiteral("addedlinks.txt")), qPrintable(shownMessage));
    QVERIFY(dialog.isVisible());
    QCOMPARE(text->toPlainText(), QStringLiteral("http://a.example/\nhttp://b.example/"));
}

void TestAboutAndAddLinksDialogs::aboutLayout()
{
    AboutDialog dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("About Scrivolt"));
    QCOMPARE(dialog.size(), QSize(298, 122));

    struct Expected
    {
        const char *name;
        QString text;
        Twips::Rect rect;
    };
    const Expected labels[] = {
        {"lblTitle", QStringLiteral("Scrivolt"), {300, 180, 3285, 360}},
        {"Label2", QStringLiteral("Version 2.5"), {2760, 600, 1095, 255}},
        {"Label1", QString(BuiltInSettings::HomePageDisplay), {180, 1200, 2175, 195}},
        {"lblDisclaimer", QString(BuiltInSettings::NoticeText), {180, 1440, 2535, 195}},
    };
    for (const Expected &expected : labels) {
        const auto *label = dialog.findChild<QLabel *>(QLatin1StringView(expected.name));
        QVERIFY2(label, expected.name);
        QCOMPARE(label->text(), expected.text);
        QCOMPARE(label->geometry(), Twips::toPixels(expected.rect));
    }
    const auto *title = dialog.findChild<QLabel *>(QStringLiteral("lblTitle"));
    QVERIFY(title->font().bold());
    QCOMPARE(title->font().pointSizeF(), 15.75);
    QVERIFY(dialog.findChild<QLabel *>(QStringLiteral("Label1"))->font().underline());

    const auto *ok = dialog.findChild<QPushButton *>(QStringLiteral("cmdOK"));
    QVERIFY(ok);
    QCOMPARE(ok->text(), QStringLiteral("O K"));
    QCOMPARE(ok->geometry(), Twips::toPixels(Twips::Rect{3060, 1320, 1260, 345}));
    QVERIFY(ok->isDefault());

    QWidget *line = dialog.findChild<QWidget *>(QStringLiteral("Line1"));
    QVERIFY(line);
    QCOMPARE(line->geometry().left(), Twips::toPixels(90));
    QCOMPARE(line->geometry().right() + 1, Twips::toPixels(4380));
    QCOMPARE(line->geometry().top(), Twips::toPixels(1080));

    // The etched look: grey on top, white under it.
    const QImage image = line->grab().toImage();
    QCOMPARE(image.pixelColor(10, 0), QColor(128, 128, 128));
    QCOMPARE(image.pixelColor(10, 1), QColor(Qt::white));
}

void TestAboutAndAddLinksDialogs::aboutNamesTheEngine()
{
    AboutDialog dialog;
    const auto *label = dialog.findChild<QLabel *>(QStringLiteral("lblEngine"));
    QVERIFY(label);
    QCOMPARE(label->geometry(), Twips::toPixels(Twips::Rect{300, 870, 4080, 195}));
    QVERIFY(label->geometry().right() < dialog.width());
    QVERIFY(label->geometry().bottom() < Twips::toPixels(1080));
    QVERIFY(label->sizeHint().width() <= label->width());

    // The running Qt, and the Chromium whose name the browser sends to sites.
    const QRegularExpression shown(
        u"^Qt ([0-9.]+), Chromium (([0-9]+)\\.[0-9]+\\.[0-9]+\\.[0-9]+)$"_s);
    const QRegularExpressionMatch match = shown.match(label->text());
    QVERIFY2(match.hasMatch(), qPrintable(label->text()));
    QCOMPARE(match.captured(1), QString::fromLatin1(qVersion()));
    const QString agent = QWebEngineProfile::defaultProfile()->httpUserAgent();
    QVERIFY2(agent.contains(u"Chrome/"_s + match.captured(3) + u'.'), qPrintable(agent));
}

void TestAboutAndAddLinksDialogs::aboutClosesOnEnterAndEsc_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("Esc") << int(Qt::Key_Escape);
}

void TestAboutAndAddLinksDialogs::aboutClosesOnEnterAndEsc()
{
    QFETCH(int, key);

    AboutDialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTest::keyClick(&dialog, Qt::Key(key));
    QVERIFY(!dialog.isVisible());
}

void TestAboutAndAddLinksDialogs::aboutLinkOpensHomePage()
{
    QList<QUrl> opened;
    Shell::setOpener([&opened](QWidget *, const QUrl &address) {
        opened.append(address);
        return true;
    });

    AboutDialog dialog;
    dialog.show();
    auto *link = dialog.findChild<QLabel *>(QStringLiteral("Label1"));
    QTest::mouseClick(link, Qt::LeftButton);
    QTest::mouseClick(link, Qt::LeftButton);
    Shell::setOpener({});

    const QUrl home(BuiltInSettings::HomePageAddress);
    QCOMPARE(opened, (QList<QUrl>{home, home}));
    QVERIFY(dialog.isVisible());
}

QTEST_MAIN(TestAboutAndAddLinksDialogs)
#include "test_about_and_add_links_dialogs.moc"
