#include "limited_disk.h"
#include "program_driver.h"

#include "common/pipe_watch.h"

#include "sites/catalogue/site_catalogue.h"
#include "common/local_web_server.h"
#include "profiles/widgets/article_editor_dialog.h"
#include "profiles/widgets/article_manager_dialog.h"
#include "profiles/article_profile.h"
#include "profiles/profile_file.h"
#include "platform/text_file.h"
#include "app/add_links_dialog.h"
#include "sites/catalogue/catalogue_decoder.h"

#include <QDirIterator>
#include <QLabel>
#include <QMessageBox>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>

using namespace Scrivolt;
using namespace E2e;
using namespace Qt::StringLiterals;

// The program's own files at their worst, met through its windows: a
// catalogue of binary bytes, ten thousand added links, profile files with
// very long lines or none, an Info folder that is missing or is a file, and
// a disk that refuses to take more. The program goes on running, tells the
// user whenever something they did could not be done, and never loses or
// cuts short a file.
namespace {

QByteArray profileBytes(const QList<QByteArray> &values)
{
    QByteArray bytes;
    for (const QByteArray &value : values)
        bytes += "\"{\"\r\n\"" + value + "\"\r\n\"}\"\r\n";
    return bytes;
}

// Accepts the message box that the next call shows, first running
// beforehand (which may lift a limit on the disk), and keeps its text.
void acceptMessage(QString *text, std::function<void()> beforehand = {})
{
    whenOpened<QMessageBox>([text, beforehand](QMessageBox *box) {
        if (beforehand)
            beforehand();
        *text = box->text();
        box->accept();
    });
}

// A text that says why in words, not with a bare "Unknown error".
bool tellsWhy(const QString &message, const QString &subject)
{
    return message.contains(subject) && !message.contains(u"Unknown error"_s) &&
           (message.contains(u"space"_s) || message.contains(u"too large"_s) ||
            message.contains(u"full"_s));
}

enum class Disk
{
    Small,
    SizeLimit
};

} // namespace

Q_DECLARE_METATYPE(Disk)

class TestBadFiles : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void binaryCatalogue();
    void tenThousandAddedLinks();
    void linksOfOtherSchemesAreRefused();
    void profileWithAHundredThousandCharacterLine();
    void unreadableProfileIsToldAndKept_data();
    void unreadableProfileIsToldAndKept();
    void notAPlainFileIsToldAndLeftAlone_data();
    void notAPlainFileIsToldAndLeftAlone();
    void infoFolderMissingOrAFile_data();
    void infoFolderMissingOrAFile();
    void deleteOnAReadOnlyDisk();
    void fullDisk_data();
    void fullDisk();

private:
    // Lays out a program folder: the start page, a catalogue whose keys
    // open pages on the local server, and one added link.
    void layOut(const QString &folder);
    // Opens the article manager from the menu and runs f in it; the manager
    // is closed afterwards if f left it open.
    void inManager(std::function<void(ArticleManagerDialog *)> f);
    QString notices() const
    {
        return child<QLabel>(m_program.window.get(), u"noticeLabel"_s)->text();
    }

    LocalWebServer m_server;
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_folder;
    ProgramWindow m_program;
};

void TestBadFiles::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_server.listen());
    const QByteArray form = "<html><body><form><input name=title value=old>"
                            "<textarea name=body>old</textarea></form></body></html>";
    m_server.setPage(u"/site"_s, form);
    m_server.setPage(u"/form"_s, form);
}

void TestBadFiles::init()
{
    CurrentProfile = ArticleProfile();
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_folder = m_dir->filePath(u"program"_s);
    QVERIFY(QDir().mkpath(m_folder));
    setProgramFolder(m_folder);
    layOut(m_folder);
}

void TestBadFiles::cleanup()
{
    m_program = ProgramWindow();
}

void TestBadFiles::layOut(const QString &folder)
{
    QByteArray catalogue;
    for (const QLatin1StringView key : BuiltInSiteKeys)
        catalogue += encodeCatalogueLine(m_server.url(u"/site"_s).toEncoded() + "?" +
                                             QByteArray(key.data(), key.size()),
                                         CatalogueDepth) +
                     "\r\n";
    writeBytes(folder + u"/art.txt"_s, catalogue);
    writeBytes(folder + u"/addedlinks.txt"_s, m_server.url(u"/form"_s).toEncoded() + "\r\n");
    writeBytes(folder + u"/scrivolthelp.html"_s, "<html><body>start</body></html>");
    QVERIFY(QDir(folder).mkpath(u"Info"_s));
}

void TestBadFiles::inManager(std::function<void(ArticleManagerDialog *)> f)
{
    whenOpened<ArticleManagerDialog>([f](ArticleManagerDialog *manager) {
        f(manager);
        if (manager->isVisible())
            click(manager, u"Command5"_s);
    });
    m_program.trigger(u"mnuConDetail"_s);
}

void TestBadFiles::binaryCatalogue()
{
    // Every byte value, runs of NUL, lone CR and LF, a line of 100,000
    // bytes, and for each key a line of noise that decodes to an "address"
    // holding the key, so that choosing the key hands the noise to the browser.
    QByteArray noise;
    QRandomGenerator random(20240611);
    for (int i = 0; i < 4096; ++i)
        noise += char(random.bounded(256));
    for (int code = 0; code < 256; ++code)
        noise += char(code);
    noise += QByteArray(64, '\0') + "\r\r\n\n" + QByteArray(100'000, '\xff') + "\r\n";
    for (const QLatin1StringView key : BuiltInSiteKeys)
        noise += encodeCatalogueLine("\x01\x7f" + QByteArray(key.data(), key.size()) +
                                         QByteArray("\xfe\0 \x1b://%%", 9),
                                     CatalogueDepth) +
                 "\r\n";
    writeBytes(programFile(u"art.txt"_s), noise);

    m_program.open();
    QCOMPARE(m_program.list->count(), int(BuiltInSiteKeys.size()) + 1);
    for (int row = 0; row < int(BuiltInSiteKeys.size()); ++row)
        m_program.clickItem(row);
    // Still working: the added link opens and is filled.
    CurrentProfile.title = u"Opened after the noise"_s;
    m_program.clickItem(int(BuiltInSiteKeys.size()));
    QVERIFY(m_program.showsLoaded(m_server.url(u"/form"_s)));
    E2E_TRY_COMPARE(valueIn(m_program.page(), u"[name=title]"_s).toString(), CurrentProfile.title,
                    20000);
    QCOMPARE(readBytes(programFile(u"art.txt"_s)), noise);
}

void TestBadFiles::tenThousandAddedLinks()
{
    QByteArray links;
    for (int line = 1; line <= 10'000; ++line)
        links += m_server.url(u"/link/"_s + QString::number(line)).toEncoded() + "\r\n";
    writeBytes(programFile(u"addedlinks.txt"_s), links);
    const int catalogueLines = int(BuiltInSiteKeys.size());

    // The table holds 2000 addresses: the list ends where it is full, and
    // the status line says how many lines found no room.
    m_program.open();
    // The ten keys, and as many links as fit beside the ten catalogue lines.
    QCOMPARE(m_program.list->count(),
             int(BuiltInSiteKeys.size()) + SiteUrlCapacity - catalogueLines);
    QVERIFY2(notices().contains(u"2000"_s) && notices().contains(u"8010"_s), qPrintable(notices()));
    const QString lastListed =
        m_server.url(u"/link/%1"_s.arg(SiteUrlCapacity - catalogueLines)).toString();
    QCOMPARE(m_program.list->item(m_program.list->count() - 1)->text(), lastListed);
    m_server.setPage(QUrl(lastListed).path(),
                     "<html><body><input name=title value=old></body></html>");
    m_program.clickItem(m_program.list->count() - 1);
    QVERIFY(m_program.showsLoaded(QUrl(lastListed)));

    // A link added now goes to the end of the file, which keeps every line
    // it had; the user is told it found no room in the list.
    whenOpened<AddLinksDialog>([](AddLinksDialog *dialog) {
        typeInto(child(dialog, u"Text1"_s), u"http://one-more.example/"_s);
        click(dialog, u"Command1"_s);
    });
    QTest::mouseClick(m_program.addLinks, Qt::LeftButton);
    QCOMPARE(readBytes(programFile(u"addedlinks.txt"_s)), links + "http://one-more.example/\r\n");
    QCOMPARE(m_program.list->count(), SiteUrlCapacity);
    QVERIFY2(notices().contains(u"8011"_s), qPrintable(notices()));
    QCOMPARE(m_program.window->currentSiteIndex(), SiteUrlCapacity - 1);
}

// Lines of addedlinks.txt that are no web address: a javascript: line would
// run in the page on show and read its cookies, a file: line show local
// files, a data: line make a page that the filler fills from the profile.
// They are listed, but choosing one leaves the page as it is and says why;
// Add Links takes no more of them.
void TestBadFiles::linksOfOtherSchemesAreRefused()
{
    const QUrl form = m_server.url(u"/form"_s);
    const QByteArray links = form.toEncoded() +
                             "\r\njavascript:document.title='ran:'+document.cookie\r\n"
                             "file:///etc/hostname\r\n"
                             "data:text/html,<input name=title>\r\n";
    writeBytes(programFile(u"addedlinks.txt"_s), links);
    CurrentProfile.title = u"Not for a page of the profile's own"_s;

    m_program.open();
    const int first = int(BuiltInSiteKeys.size());
    QCOMPARE(m_program.list->count(), first + 4);
    m_program.clickItem(first);
    QVERIFY(m_program.showsLoaded(form));
    QVERIFY(evaluate(m_program.page(), u"document.cookie = 'session=secret'; document.title"_s)
                .isValid());
    const QString title = evaluate(m_program.page(), u"document.title"_s).toString();

    for (int row = first + 1; row < first + 4; ++row) {
        const QString item = m_program.list->item(row)->text();
        m_program.clickItem(row);
        // Whatever the browser would do with it, it would have done by now.
        (void)waitUntil(
            [&] {
                return m_program.browser->url() != form ||
                       evaluate(m_program.page(), u"document.title"_s).toString() != title;
            },
            1000);
        QCOMPARE(m_program.browser->url(), form);
        QCOMPARE(evaluate(m_program.page(), u"document.title"_s).toString(), title);
        QVERIFY2(notices().contains(item.left(20)) && notices().contains(u"http://"_s),
                 qPrintable(notices()));
    }

    QString message;
    whenOpened<AddLinksDialog>([&](AddLinksDialog *dialog) {
        typeInto(child(dialog, u"Text1"_s),
                 u"http://ok.example/\njavascript:alert(1)\nfile:///etc/passwd"_s);
        acceptMessage(&message);
        click(dialog, u"Command1"_s);
    });
    QTest::mouseClick(m_program.addLinks, Qt::LeftButton);
    QVERIFY2(message.contains(u"javascript:alert(1)"_s) &&
                 message.contains(u"file:///etc/passwd"_s) &&
                 !message.contains(u"ok.example"_s),
             qPrintable(message));
    QCOMPARE(readBytes(programFile(u"addedlinks.txt"_s)), links + "http://ok.example/\r\n");
}

void TestBadFiles::profileWithAHundredThousandCharacterLine()
{
    QByteArray article;
    while (article.size() < 100'000)
        article += "All on one line, ";
    article.truncate(100'000);
    QList<QByteArray> values(20, "x");
    values[0] = "Long";
    values[2] = article;
    const QByteArray bytes = profileBytes(values);
    writeBytes(profileFilePath(u"Long"_s), bytes);

    m_program.open();
    inManager([&](ArticleManagerDialog *manager) {
        whenOpened<ArticleEditorDialog>([&](ArticleEditorDialog *editor) {
            QCOMPARE(child<QPlainTextEdit>(editor, u"Text3"_s)->toPlainText().size(), 100'000);
            click(editor, u"Command2"_s);
        });
        click(manager, u"Command2"_s);
        click(manager, u"Command4"_s);
    });
    QCOMPARE(CurrentProfile.article, QString::fromLatin1(article));

    // All of it reaches the page.
    m_program.clickItem(int(BuiltInSiteKeys.size()));
    QVERIFY(m_program.showsLoaded(m_server.url(u"/form"_s)));
    E2E_TRY_COMPARE(valueIn(m_program.page(), u"[name=body]"_s).toString(), CurrentProfile.article,
                    20000);
    QCOMPARE(readBytes(profileFilePath(u"Long"_s)), bytes);
}

void TestBadFiles::unreadableProfileIsToldAndKept_data()
{
    QTest::addColumn<QByteArray>("bytes");

    QList<QByteArray> values(20, "value");
    values[0] = "Broken";
    const QByteArray layout = profileBytes(values);
    QTest::newRow("no line ends at all") << QByteArray(layout).replace("\r\n", "");
    QTest::newRow("line feeds alone") << QByteArray(layout).replace("\r\n", "\n");
    QByteArray binary;
    QRandomGenerator random(7);
    for (int i = 0; i < 20'000; ++i)
        binary += char(random.bounded(256));
    // Without braces: a binary file that happens to hold some reads as a
    // profile of odd values, as the format has it.
    QTest::newRow("binary") << binary.replace('{', 'x').replace('}', 'x');
}

void TestBadFiles::unreadableProfileIsToldAndKept()
{
    QFETCH(QByteArray, bytes);

    ArticleProfile good;
    good.title = u"Good"_s;
    good.email = u"good@example.org"_s;
    QVERIFY(writeProfileFile(good));
    CurrentProfile = good;
    writeBytes(profileFilePath(u"Broken"_s), bytes);

    m_program.open();
    QString onEdit;
    QString onOk;
    inManager([&](ArticleManagerDialog *manager) {
        auto *list = child<QListWidget>(manager, u"List1"_s);
        QCOMPARE(list->count(), 2);
        QCOMPARE(list->item(0)->text(), u"Broken"_s);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(0)).center());

        // Edit... says why, and opens no editor that could replace the file.
        acceptMessage(&onEdit);
        click(manager, u"Command2"_s);
        QCOMPARE(QApplication::activeModalWidget(), static_cast<QWidget *>(manager));
        QCOMPARE(list->count(), 2);

        // OK says that the profile in use stays.
        acceptMessage(&onOk);
        click(manager, u"Command4"_s);
    });
    QVERIFY2(onEdit.contains(u"Broken.txt"_s), qPrintable(onEdit));
    QVERIFY2(onOk.contains(u"Broken.txt"_s) && onOk.contains(u"stays"_s), qPrintable(onOk));
    QCOMPARE(CurrentProfile, good);
    QCOMPARE(readBytes(profileFilePath(u"Broken"_s)), bytes);
}

void TestBadFiles::notAPlainFileIsToldAndLeftAlone_data()
{
    QTest::addColumn<QString>("fileName");
    // "pipe", "folder", or "device" (a link to /dev/null).
    QTest::addColumn<QString>("kind");
    // What the status line names.
    QTest::addColumn<QString>("told");

    QTest::newRow("submissions.csv a named pipe")
        << u"submissions.csv"_s << u"pipe"_s << u"submissions.csv"_s;
    QTest::newRow("submissions.csv a folder")
        << u"submissions.csv"_s << u"folder"_s << u"submissions.csv"_s;
    QTest::newRow("addedlinks.txt a named pipe")
        << u"addedlinks.txt"_s << u"pipe"_s << u"addedlinks.txt"_s;
    QTest::newRow("art.txt a named pipe") << u"art.txt"_s << u"pipe"_s << u"art.txt"_s;
    // Never listed and never opened, but told about by the manager.
    QTest::newRow("a profile a named pipe")
        << u"Info/Piped.txt"_s << u"pipe"_s << u"Info/Piped.txt"_s;
    QTest::newRow("a profile a folder") << u"Info/Folder.txt"_s << u"folder"_s
                                        << u"Info/Folder.txt"_s;
    QTest::newRow("a profile a device") << u"Info/Device.txt"_s << u"device"_s
                                        << u"Info/Device.txt"_s;
}

// A pipe, a device or a folder where a file of the program belongs: the
// window appears and a profile is chosen as ever, the status line says which
// file could not be read, and the pipe or folder stays as it is.
void TestBadFiles::notAPlainFileIsToldAndLeftAlone()
{
    QFETCH(QString, fileName);
    QFETCH(QString, kind);
    QFETCH(QString, told);

    ArticleProfile good;
    good.title = u"Good"_s;
    QVERIFY(writeProfileFile(good));
    const QString path = programFile(fileName);
    QFile::remove(path);
    std::unique_ptr<PipeWatch> watch;
    if (kind == u"pipe") {
        watch = std::make_unique<PipeWatch>(path);
        QVERIFY(watch->made());
    } else if (kind == u"folder") {
        QVERIFY(QDir().mkdir(path));
    } else {
        QVERIFY(QFile::link(u"/dev/null"_s, path));
    }

    m_program.open();
    inManager([&](ArticleManagerDialog *manager) {
        auto *list = child<QListWidget>(manager, u"List1"_s);
        QCOMPARE(list->count(), 1);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(0)).center());
        click(manager, u"Command4"_s);
    });
    QCOMPARE(CurrentProfile.title, u"Good"_s);
    E2E_TRY_COMPARE(notices().contains(told), true, 10000);
    if (fileName.startsWith(u"Info/"_s))
        QVERIFY2(notices().contains(TextFile::notPlainFile()), qPrintable(notices()));
    QTest::qWait(200);
    if (watch)
        QVERIFY2(!watch->heldSomeone(), "the program waited on the pipe");
    const QFileInfo after(path);
    QVERIFY(!after.isFile());
    QCOMPARE(after.isDir(), kind == u"folder");
    QVERIFY(after.exists());
}

void TestBadFiles::infoFolderMissingOrAFile_data()
{
    QTest::addColumn<bool>("isFile");
    QTest::newRow("missing") << false;
    QTest::newRow("a file") << true;
}

void TestBadFiles::infoFolderMissingOrAFile()
{
    QFETCH(bool, isFile);

    QVERIFY(QDir(programFile(u"Info"_s)).removeRecursively());
    if (isFile)
        writeBytes(programFile(u"Info"_s), "not a folder\r\n");
    const QMap<QString, QByteArray> before = contentsBelow(m_folder);

    m_program.open();
    QString message;
    inManager([&](ArticleManagerDialog *manager) {
        QCOMPARE(child<QListWidget>(manager, u"List1"_s)->count(), 0);
        whenOpened<ArticleEditorDialog>([&](ArticleEditorDialog *editor) {
            typeInto(child(editor, u"Text1"_s), u"Dogs"_s);
            typeInto(child(editor, u"Text2"_s), u"About dogs"_s);
            acceptMessage(&message);
            click(editor, u"Command1"_s);
            // Nothing typed is lost: the editor stays open with the input.
            QVERIFY(editor->isVisible());
            QCOMPARE(child<QLineEdit>(editor, u"Text1"_s)->text(), u"Dogs"_s);
            click(editor, u"Command2"_s);
        });
        click(manager, u"Command1"_s);
        QCOMPARE(child<QListWidget>(manager, u"List1"_s)->count(), 0);
        click(manager, u"Command4"_s);
    });
    QVERIFY2(message.contains(QDir::toNativeSeparators(programFile(u"Info"_s))),
             qPrintable(message));
    QVERIFY2(message.contains(isFile ? u"is a file"_s : u"missing"_s), qPrintable(message));
    QCOMPARE(CurrentProfile, ArticleProfile());
    QCOMPARE(contentsBelow(m_folder), before);
}

// Info/ on a disk mounted read-only, where even the superuser can remove
// nothing: Delete says why the trash did not take the profile, and when it
// is to go for good but cannot, says that too and keeps it listed.
void TestBadFiles::deleteOnAReadOnlyDisk()
{
    SmallDisk disk(programFile(u"Info"_s));
    if (!disk.isMounted())
        QSKIP(qPrintable(u"no small disk can be mounted here: "_s + disk.whyNot()));
    ArticleProfile kept;
    kept.title = u"Kept"_s;
    QVERIFY(writeProfileFile(kept));
    const QByteArray bytes = readBytes(profileFilePath(u"Kept"_s));
    QVERIFY(disk.makeReadOnly());

    m_program.open();
    QString question;
    QString told;
    inManager([&](ArticleManagerDialog *manager) {
        auto *list = child<QListWidget>(manager, u"List1"_s);
        QCOMPARE(list->count(), 1);
        whenOpened<QMessageBox>([&](QMessageBox *box) {
            question = box->text();
            box->button(QMessageBox::Yes)->click();
            // The next message, if any, opens once this one has gone.
            auto *poll = new QTimer(manager);
            poll->setInterval(10);
            QObject::connect(poll, &QTimer::timeout, manager, [&told, &question, poll] {
                auto *next = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
                if (!next || next->text() == question)
                    return;
                told = next->text();
                next->accept();
                poll->stop();
            });
            poll->start();
        });
        click(manager, u"Command3"_s);
        QCOMPARE(list->count(), 1);
        QCOMPARE(list->item(0)->text(), u"Kept"_s);
    });
    QVERIFY2(question.contains(u"read-only"_s) && !question.contains(u"cross-device"_s),
             qPrintable(question));
    QVERIFY2(told.contains(u"Kept.txt"_s) && told.contains(u"Read-only"_s) &&
                 told.contains(u"kept"_s),
             qPrintable(told));
    QCOMPARE(readBytes(profileFilePath(u"Kept"_s)), bytes);
}

void TestBadFiles::fullDisk_data()
{
    QTest::addColumn<Disk>("disk");
    QTest::newRow("small disk") << Disk::Small;
    QTest::newRow("file size limit") << Disk::SizeLimit;
}

void TestBadFiles::fullDisk()
{
#ifndef Q_OS_UNIX
    QSKIP("needs a Unix file size limit");
#else
    QFETCH(Disk, disk);

    std::unique_ptr<SmallDisk> smallDisk;
    if (disk == Disk::Small) {
        smallDisk = std::make_unique<SmallDisk>(m_folder);
        if (!smallDisk->isMounted())
            QSKIP(qPrintable(u"no small disk can be mounted here: "_s + smallDisk->whyNot()));
        layOut(m_folder);
    }
    ArticleProfile kept;
    kept.title = u"Kept"_s;
    kept.summary = u"The profile as it was"_s;
    QVERIFY(writeProfileFile(kept));

    m_program.open();
    const QMap<QString, QByteArray> before = contentsBelow(m_folder);
    // From here on the disk takes no more: the small disk is full, or no
    // file may grow beyond 4 KiB while a button does its work.
    std::unique_ptr<FileSizeLimit> limit;
    const auto refuse = [&] {
        if (!smallDisk)
            limit = std::make_unique<FileSizeLimit>(4096);
    };
    const auto lift = [&] { limit.reset(); };
    if (smallDisk)
        QVERIFY(smallDisk->fill());
    // More than the disk takes, less than Qt keeps in its write buffer.
    const QString longText = QString(10'000, u'a');

    // Add Links: told why, the typed links kept in the box.
    QString message;
    whenOpened<AddLinksDialog>([&](AddLinksDialog *dialog) {
        pasteInto(child(dialog, u"Text1"_s), u"http://new.example/\n"_s + longText);
        acceptMessage(&message, lift);
        refuse();
        click(dialog, u"Command1"_s);
        QVERIFY(dialog->isVisible());
        QVERIFY(child<QPlainTextEdit>(dialog, u"Text1"_s)
                    ->toPlainText()
                    .startsWith(u"http://new.example/"_s));
        click(dialog, u"Command2"_s);
    });
    QTest::mouseClick(m_program.addLinks, Qt::LeftButton);
    QVERIFY2(tellsWhy(message, u"addedlinks.txt"_s), qPrintable(message));
    QCOMPARE(contentsBelow(m_folder), before);

    // A new profile, then the kept one renamed: told why, the input kept,
    // and the kept profile neither replaced nor deleted.
    for (const QString &button : {u"Command1"_s, u"Command2"_s}) {
        message.clear();
        inManager([&](ArticleManagerDialog *manager) {
            whenOpened<ArticleEditorDialog>([&](ArticleEditorDialog *editor) {
                typeInto(child(editor, u"Text1"_s), u"Renamed"_s);
                pasteInto(child(editor, u"Text3"_s), longText);
                acceptMessage(&message, lift);
                refuse();
                click(editor, u"Command1"_s);
                QVERIFY(editor->isVisible());
                QCOMPARE(child<QPlainTextEdit>(editor, u"Text3"_s)->toPlainText(), longText);
                click(editor, u"Command2"_s);
            });
            click(manager, button);
            auto *list = child<QListWidget>(manager, u"List1"_s);
            QCOMPARE(list->count(), 1);
            QCOMPARE(list->item(0)->text(), u"Kept"_s);
        });
        QVERIFY2(tellsWhy(message, u"Renamed.txt"_s), qPrintable(message));
        QCOMPARE(contentsBelow(m_folder), before);
    }
#endif
}

QTEST_MAIN(TestBadFiles)
#include "test_bad_files.moc"
