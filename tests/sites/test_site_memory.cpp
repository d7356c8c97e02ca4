/*
 * Tests the site memory, a tab-separated text file of LearnedBox lessons, from end to end: its
 * format and its errors, changes by several processes at once, writes that are killed or run
 * short, the choice of lessons by site and author, and how lessons come out of a sent form. Each
 * test works on sitememory.txt in a temporary folder of its own, and passwords are sealed under a
 * fixed key. The program also serves as its own helper: main() passes a call with --child to
 * runAsChild(), and two tests start such children to write the file from outside.
 */
#include "common/fail_after_device.h"
#include "common/file_bytes.h"
#include "profiles/article_profile.h"
#include "profiles/fake_key_store.h"
#include "profiles/password_protection.h"
#include "sites/memory/site_lessons.h"
#include "sites/memory/site_memory.h"
#include "test_config.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

#include <signal.h>

using namespace Scrivolt;
using namespace Qt::StringLiterals;

namespace {

// The fields by their names, as the site memory numbers them; 0 for none.
constexpr int Nothing = 0;
// The numbers come from fieldNumber() so that the rows below can name a field. Some tests write
// them out: 9 is Email, 19 is Username and 20 is Password.
constexpr int Title = fieldNumber(ProfileField::Title);
constexpr int Summary = fieldNumber(ProfileField::Summary);
constexpr int FirstName = fieldNumber(ProfileField::FirstName);
constexpr int Email = fieldNumber(ProfileField::Email);
constexpr int Username = fieldNumber(ProfileField::Username);
constexpr int Password = fieldNumber(ProfileField::Password);

// Every copy of the test seals under the same key, as copies of Scrivolt
// run by one user do.
void useTestKey()
{
    // The first store answers at once with a key of 32 bytes, so sealing works without the user's
    // real key store. Both stores are handed over and belong to PasswordProtection from here on.
    PasswordProtection::setKeyStores(
        std::make_unique<FakeKeyStore>(KeyStore::Outcome::Found, QByteArray(32, 'k')),
        std::make_unique<FakeKeyStore>());
}

// Makes a complete text lesson for one fixed site, page and form, with the control doubling as the
// label. Tests change single members afterwards to get the other kinds or another site.
LearnedBox textBox(const QString &control, const QString &value,
                   const QString &author = u"me@example.org"_s)
{
    LearnedBox box;
    box.site = u"https://articles.example"_s;
    box.page = u"/join"_s;
    box.form = u"/submit.php"_s;
    box.control = control;
    box.label = control;
    box.takes = LearnedBox::Takes::Text;
    box.author = author;
    box.value = value;
    return box;
}

// A field lesson names a profile field instead of keeping a value, so it holds for every author
// and carries neither author nor value.
LearnedBox fieldBox(const QString &control, int field)
{
    LearnedBox box = textBox(control, {});
    box.takes = LearnedBox::Takes::Field;
    box.author.clear();
    box.field = field;
    return box;
}

// The child processes: `learn` teaches `count` boxes of its own, one file
// change each, as a second copy of Scrivolt would; `churn` rewrites the file
// with one more box each time until it is killed.
int runAsChild(const QString &mode, const QString &path, const QString &who, int count)
{
    // A child is a process of its own and inherits none of the key stores its parent set up.
    useTestKey();
    // Each box makes its line more than 2000 characters long, so the file grows fast and a kill
    // has more writing to fall into.
    const QString padding(2000, u'x');
    // With churn the count is not looked at: the loop ends when the process is killed or when an
    // update fails.
    for (int i = 0; mode == u"churn" || i < count; ++i) {
        // The control carries the copy's name and a rising number, for example name=first-0 and
        // then name=first-1, by which the parent can tell whether a box went missing.
        LearnedBox lesson = textBox(u"name=%1-%2"_s.arg(who).arg(i), padding);
        QString error;
        // The change is passed as a function because update() applies it to the boxes it has just
        // read. A list prepared beforehand would drop what another copy had learned in the
        // meantime.
        if (!SiteMemory::update(
                path, [&](QList<LearnedBox> &boxes) { SiteMemory::learn(boxes, lesson, {}); },
                &error)) {
            // The parent shows this text when the child ends with a code other than 0.
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
    }
    return 0;
}

} // namespace

class TestSiteMemory : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();

    void roundTripOfEveryKind();
    void sitesAreOrigins_data();
    void sitesAreOrigins();
    void firstVersionIsKeptAndHoldsForHttps();
    void fuzzSeedsRead();
    void changeMadeSinceTheLastReadIsRead_data();
    void changeMadeSinceTheLastReadIsRead();
    void damagedOrForeignFileIsKept_data();
    void damagedOrForeignFileIsKept();
    void cutShortWriteKeepsTheFile_data();
    void cutShortWriteKeepsTheFile();
    void twoCopiesLearnAtOnce();
    void killDuringWriteLeavesOldOrNew();
    void lockThatNamesNobodyIsTakenOver();
    void lessonsOfASentForm_data();
    void lessonsOfASentForm();
    void siteLogInOfASentForm_data();
    void siteLogInOfASentForm();
    void eachAuthorKeepsTheirOwnValues();
    void unfinishedSavesAreNamed_data();
    void unfinishedSavesAreNamed();
    void watchAnswerIsReadForItsTarget();

private:
    // The folder starts out empty, so the file is there only after a test has written it, and a
    // first update() has to create it.
    QString memoryPath() const { return m_folder->filePath(u"sitememory.txt"_s); }
    // Replaced by init(), which removes the folder before it together with the files a test left
    // in it.
    std::unique_ptr<QTemporaryDir> m_folder;
};

// The key stores are set through a static call, so once is enough for the tests that run in this
// process.
void TestSiteMemory::initTestCase()
{
    useTestKey();
}

// Runs before each row of a data-driven test as well, so no row sees the file, the lock or the
// leftovers of another.
void TestSiteMemory::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
}

// Writes one box of each kind (field, password, choice, empty and text), reads them back as equal,
// and then looks at the bytes, the permissions and the modification time of the file itself.
void TestSiteMemory::roundTripOfEveryKind()
{
    QString error;
    const std::optional<QString> sealed = PasswordProtection::protect(u"hunter2 \u00e9"_s, &error);
    QVERIFY2(sealed, qPrintable(error));
    LearnedBox password = textBox(u"name=pass"_s, *sealed);
    password.takes = LearnedBox::Takes::Password;
    LearnedBox choice = textBox(u"name=cat"_s, u"17"_s);
    choice.takes = LearnedBox::Takes::Choice;
    choice.shown = u"Health & Fitness"_s;
    // Built from a field box because an empty lesson has no author and no value either; its field
    // number is 0.
    LearnedBox empty = fieldBox(u"label=Referral code #2"_s, 0);
    empty.takes = LearnedBox::Takes::Empty;
    // Text that would break a line or a column apart, and text of any script.
    LearnedBox awkward = textBox(u"id=a\tb\\c"_s, u"line\r\nbreak \u4e2d\u6587 \\t"_s);
    // A tab parts the columns, CR LF ends a line and a backslash starts an escape, so each of them
    // has to be escaped. The value also ends in a real backslash followed by t, which must not
    // come back as a tab.
    awkward.label = u"Your \"name\"\n"_s;
    const QList<LearnedBox> boxes{fieldBox(u"name=author_email"_s, 9), password, choice, empty,
                                  awkward};

    // The file does not exist yet. The function replaces the whole list, so the order on disk is
    // the order given here.
    QVERIFY2(SiteMemory::update(
                 memoryPath(), [&](QList<LearnedBox> &kept) { kept = boxes; }, &error),
             qPrintable(error));
    QList<LearnedBox> read;
    QVERIFY2(SiteMemory::read(memoryPath(), &read, &error), qPrintable(error));
    QCOMPARE(read, boxes);

    // Text a person reads: one line per box, the field by its name, and
    // never a password in the clear; readable by its owner alone.
    const QByteArray bytes = readBytes(memoryPath());
    QVERIFY(bytes.startsWith("Scrivolt site memory, version 2\r\n"));
    // A line of version 2 has nine columns: site, page, form, control, label, kind, author, value
    // and the text shown. For a field lesson the author is empty and the value column holds the
    // field's name, not its number.
    QVERIFY(bytes.contains("https://articles.example\t/join\t/submit.php\tname=author_email\t"
                           "name=author_email\tfield\t\tEmail\t\r\n"));
    QVERIFY(bytes.contains("\tempty\t\t\t\r\n"));
    QVERIFY(!bytes.contains("hunter2"));
    QVERIFY(bytes.contains(PasswordProtection::Prefix.data()));
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                            QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                            QFileDevice::WriteOther | QFileDevice::ExeOther;
    // The group and all others get no rights whatever, since the file keeps personal values and
    // sealed passwords.
    QCOMPARE(QFile::permissions(memoryPath()) & others, QFileDevice::Permissions());
    QVERIFY(QFile::permissions(memoryPath()).testFlag(QFileDevice::ReadOwner));
    QCOMPARE(PasswordProtection::unprotect(read.at(1).value), u"hunter2 \u00e9"_s);

    // Nothing changed, nothing written.
    const QDateTime written = QFileInfo(memoryPath()).lastModified();
    // Without this pause a needless rewrite could fall on the same time stamp and pass unseen.
    QTest::qWait(20);
    QVERIFY(SiteMemory::update(
        memoryPath(), [](QList<LearnedBox> &) {}, &error));
    QCOMPARE(QFileInfo(memoryPath()).lastModified(), written);
}

// Each row gives the page a box was learned on, the site expected for it, another page, and
// whether the lesson holds there. A site is made of scheme, host and port; a page without a web
// origin has an empty site.
void TestSiteMemory::sitesAreOrigins_data()
{
    QTest::addColumn<QString>("learnedOn");
    QTest::addColumn<QString>("site");
    QTest::addColumn<QString>("page");
    QTest::addColumn<bool>("holds");

    // The paths differ, /join and /login, and the lesson holds all the same, because only scheme,
    // host and port are compared.
    QTest::newRow("the same page") << u"http://127.0.0.1:9610/join"_s << u"http://127.0.0.1:9610"_s
                                   << u"http://127.0.0.1:9610/login"_s << true;
    QTest::newRow("another port") << u"http://127.0.0.1:9610/join"_s << u"http://127.0.0.1:9610"_s
                                  << u"http://127.0.0.1:9611/join"_s << false;
    QTest::newRow("https, then http") << u"https://a.localhost:9619/"_s
                                      << u"https://a.localhost:9619"_s
                                      << u"http://a.localhost:9613/"_s << false;
    // Port 9619 is the same on both sides, so it is the scheme alone that keeps the lesson from
    // being used.
    QTest::newRow("https, then http on its port")
        << u"https://a.localhost:9619/"_s << u"https://a.localhost:9619"_s
        << u"http://a.localhost:9619/"_s << false;
    QTest::newRow("http, then https") << u"http://a.example/"_s << u"http://a.example"_s
                                      << u"https://a.example/"_s << false;
    QTest::newRow("the default port written out, www. aside")
        << u"https://WWW.A.example:443/join?x=1"_s << u"https://a.example"_s
        << u"https://a.example/login"_s << true;
    QTest::newRow("http's own port") << u"http://a.example:80/"_s << u"http://a.example"_s
                                     << u"http://www.a.example/"_s << true;
    QTest::newRow("another host") << u"https://a.example/"_s << u"https://a.example"_s
                                  << u"https://b.a.example/"_s << false;
    // The brackets belong to the host, so the colons within them are not mistaken for the one
    // before the port.
    QTest::newRow("an address of six parts")
        << u"http://[::1]:8080/"_s << u"http://[::1]:8080"_s << u"http://[::1]:8080/x"_s << true;
    QTest::newRow("a file") << u"file:///home/me/page.html"_s << QString()
                            << u"file:///home/me/page.html"_s << false;
    QTest::newRow("data") << u"data:text/html,<p>x"_s << QString() << u"data:text/html,<p>x"_s
                          << false;
}

// A site is an origin: what was learned on one is used on that one alone.
void TestSiteMemory::sitesAreOrigins()
{
    QFETCH(QString, learnedOn);
    QFETCH(QString, site);
    QFETCH(QString, page);
    QFETCH(bool, holds);

    QCOMPARE(SiteMemory::siteOf(QUrl(learnedOn)), site);
    // Checked before the early return on purpose: for the file and data rows both sites are empty,
    // and two empty sites must not count as the same one.
    QCOMPARE(SiteMemory::holdsOn(site, SiteMemory::siteOf(QUrl(page))), holds);
    if (site.isEmpty())
        return;
    LearnedBox box = textBox(u"name=user"_s, u"jdoe77"_s);
    box.site = site;
    QList<LearnedBox> boxes{box};
    QCOMPARE(SiteMemory::rulesFor(boxes, SiteMemory::siteOf(QUrl(page))).boxes.size(),
             holds ? 1 : 0);
    // The file reads its site back as it was written.
    QList<LearnedBox> read;
    QString error;
    // format() and parse() work on bytes alone, so the site's spelling is tested here without a
    // file.
    QVERIFY2(SiteMemory::parse(SiteMemory::format(boxes), &read, &error), qPrintable(error));
    QCOMPARE(read, boxes);
}

// A file of the first version, which named a site by its host alone, is
// kept: its lines hold for the host over https on the default port, stay in
// the file when it is written anew, and give way to the same box learned
// again there.
void TestSiteMemory::firstVersionIsKeptAndHoldsForHttps()
{
    // A line of version 1 has eight columns. It lacks the page, and its first column is a bare
    // host without a scheme.
    const QByteArray first = "Scrivolt site memory, version 1\r\n"
                             "a.example\t/submit\tname=email\tE-mail\tfield\t\tEmail\t\r\n"
                             "a.example\t/submit\tname=user\tUser\ttext\tme@example.org\tjdoe\t\r\n";
    writeBytes(memoryPath(), first);
    QList<LearnedBox> boxes;
    QString error;
    QVERIFY2(SiteMemory::read(memoryPath(), &boxes, &error), qPrintable(error));
    QCOMPARE(boxes.size(), 2);
    QCOMPARE(boxes.at(0).site, u"a.example"_s);
    QCOMPARE(boxes.at(0).page, QString());
    QCOMPARE(SiteMemory::rulesFor(boxes, u"https://a.example"_s).boxes.size(), 2);
    // The same host over http, the same host on another port, and another host: a bare host stands
    // for none of them.
    for (const QString &elsewhere :
         {u"http://a.example"_s, u"https://a.example:8443"_s, u"https://b.example"_s})
        QVERIFY2(SiteMemory::rulesFor(boxes, elsewhere).isEmpty(), qPrintable(elsewhere));

    // Learned on http, the same box is a line of its own; the old lines stay.
    const auto learn = [&](const QString &site, const QString &value) {
        // The lesson shares the form and the control of the old line. Its page is /join while the
        // old line has none, so the page plays no part when a later lesson replaces that line.
        LearnedBox lesson = textBox(u"name=user"_s, value);
        lesson.site = site;
        lesson.form = u"/submit"_s;
        QVERIFY2(SiteMemory::update(
                     memoryPath(),
                     [&](QList<LearnedBox> &kept) {
                         SiteMemory::learn(kept, lesson, u"me@example.org"_s);
                     },
                     &error),
                 qPrintable(error));
        QVERIFY2(SiteMemory::read(memoryPath(), &boxes, &error), qPrintable(error));
    };
    learn(u"http://a.example"_s, u"plain"_s);
    // One change moves the whole file to version 2, the old lines included. They still read back
    // afterwards with their bare host as the site.
    QVERIFY(readBytes(memoryPath()).startsWith("Scrivolt site memory, version 2\r\n"));
    // The http lesson is added as a third box and leaves the old one at index 1 as it was, because
    // the bare host does not stand for http.
    QCOMPARE(boxes.size(), 3);
    QCOMPARE(boxes.at(1).value, u"jdoe"_s);
    SiteRules rules = SiteMemory::rulesFor(boxes, u"https://a.example"_s);
    QCOMPARE(rules.boxes.size(), 2);
    QCOMPARE(rules.lessonFor(1, u"me@example.org"_s)->value, u"jdoe"_s);
    QCOMPARE(SiteMemory::rulesFor(boxes, u"http://a.example"_s)
                 .lessonFor(0, u"me@example.org"_s)
                 ->value,
             u"plain"_s);

    // Learned again over https, it takes the old line's place.
    learn(u"https://a.example"_s, u"jdoe2"_s);
    // Still three boxes: the https lesson took over index 1 from the bare host's line, while index
    // 0, another control, keeps its old site.
    QCOMPARE(boxes.size(), 3);
    QCOMPARE(boxes.at(0).site, u"a.example"_s);
    QCOMPARE(boxes.at(1).site, u"https://a.example"_s);
    rules = SiteMemory::rulesFor(boxes, u"https://a.example"_s);
    QCOMPARE(rules.lessonFor(1, u"me@example.org"_s)->value, u"jdoe2"_s);
}

// The fuzzer starts from these; each is a file Scrivolt reads.
void TestSiteMemory::fuzzSeedsRead()
{
    const QDir seeds(QStringLiteral(SCRIVOLT_SOURCE_DIR "/tests/fuzz/seeds/fuzz_site_memory"));
    const QStringList names = seeds.entryList(QDir::Files);
    // A folder that was missing or empty would give no names, and the loop below would then pass
    // without having read anything.
    QVERIFY(names.size() >= 2);
    for (const QString &name : names) {
        QList<LearnedBox> boxes;
        QString error;
        QVERIFY2(SiteMemory::read(seeds.filePath(name), &boxes, &error),
                 qPrintable(name + u": "_s + error));
        // A seed with a header and no boxes would be read without an error, so the boxes are asked
        // for as well.
        QVERIFY2(!boxes.isEmpty(), qPrintable(name));
    }
}

// The column picks the branch of the test that changes the file after it has been read. Each way
// differs in what still looks the same from outside.
void TestSiteMemory::changeMadeSinceTheLastReadIsRead_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("written in place, the same size, another time") << u"in place"_s;
    // Size and modification time are both equal here, so a reader that went by those two alone
    // would hand out the old boxes.
    QTest::newRow("replaced whole, the same size and times") << u"replaced"_s;
    QTest::newRow("learned by the program") << u"learned"_s;
    QTest::newRow("damaged in place") << u"damaged"_s;
}

// A read is kept while the file stays as it was, and never outlives a
// change, the program's own or one made outside it.
void TestSiteMemory::changeMadeSinceTheLastReadIsRead()
{
    QFETCH(QString, how);
    QString error;
    const LearnedBox first = fieldBox(u"name=first"_s, 9);
    const LearnedBox other = fieldBox(u"name=other"_s, 9);
    QVERIFY2(SiteMemory::update(
                 memoryPath(), [&](QList<LearnedBox> &kept) { kept = {first}; }, &error),
             qPrintable(error));
    const QByteArray before = readBytes(memoryPath());
    // Written long ago: what is read of it is kept.
    const QDateTime old = QDateTime::currentDateTimeUtc().addSecs(-3600);
    // A file has to be open for its time to be set. ReadWrite leaves the content alone, where
    // WriteOnly would cut it to nothing.
    const auto setModified = [this](const QDateTime &time) {
        QFile file(memoryPath());
        return file.open(QIODevice::ReadWrite) &&
               file.setFileTime(time, QFileDevice::FileModificationTime);
    };
    QVERIFY(setModified(old));
    QList<LearnedBox> read;
    QVERIFY2(SiteMemory::read(memoryPath(), &read, &error), qPrintable(error));
    QCOMPARE(read, QList<LearnedBox>{first});
    // Nothing happened between the two reads, so the second may be answered from what the first
    // one kept and must give the same boxes.
    QVERIFY2(SiteMemory::read(memoryPath(), &read, &error), qPrintable(error));
    QCOMPARE(read, QList<LearnedBox>{first});

    QByteArray after = before;
    // The words first and other have five letters each, so the size does not give the change away.
    // The label repeats the control, so both columns change.
    after.replace("name=first", "name=other");
    QCOMPARE(after.size(), before.size());
    QList<LearnedBox> expected{other};
    if (how == u"in place" || how == u"damaged") {
        // The word guess is as long as field but names no kind of lesson, which makes the line
        // unreadable at an unchanged size.
        if (how == u"damaged")
            after.replace("field", "guess");
        QFile file(memoryPath());
        QVERIFY(file.open(QIODevice::ReadWrite));
        QCOMPARE(file.write(after), after.size());
        file.close();
        // One second later than before, so the time tells of the change where the size does not.
        QVERIFY(setModified(old.addSecs(1)));
    } else if (how == u"replaced") {
        const QString beside = memoryPath() + u".new"_s;
        writeBytes(beside, after);
        QFile file(beside);
        QVERIFY(file.open(QIODevice::ReadWrite));
        // The new file takes over the old one's time before it is moved into place, which leaves
        // neither size nor time to tell them apart.
        QVERIFY(file.setFileTime(QFileInfo(memoryPath()).lastModified(),
                                 QFileDevice::FileModificationTime));
        file.close();
        // The old file has to go first, because QFile::rename() does not write over an existing
        // one.
        QVERIFY(QFile::remove(memoryPath()));
        QVERIFY(QFile::rename(beside, memoryPath()));
    } else {
        QVERIFY2(SiteMemory::update(
                     memoryPath(), [&](QList<LearnedBox> &kept) { kept.append(other); }, &error),
                 qPrintable(error));
        expected = {first, other};
    }
    if (how == u"damaged") {
        QVERIFY(!SiteMemory::read(memoryPath(), &read, &error));
        // The list still held the first box from the reads above. A failed read has to empty it,
        // so that nobody goes on with old boxes.
        QVERIFY(read.isEmpty());
        return;
    }
    QVERIFY2(SiteMemory::read(memoryPath(), &read, &error), qPrintable(error));
    QCOMPARE(read, expected);
}

void TestSiteMemory::damagedOrForeignFileIsKept_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("said");

    const QByteArray head = "Scrivolt site memory, version 1\r\n";
    const QByteArray good = "a.example\t/\tname=x\tx\tfield\t\tEmail\t\r\n";
    const QByteArray second = "Scrivolt site memory, version 2\r\n";
    QTest::newRow("another program's file")
        << QByteArray("[General]\r\nkey=value\r\n") << u"is not Scrivolt's site memory"_s;
    // The length is given because the bytes begin with a zero, where a plain C string would
    // already end.
    QTest::newRow("binary") << QByteArray("\x00\x01\xff\xfe", 4) << u"is not Scrivolt's"_s;
    QTest::newRow("a later version")
        << QByteArray("Scrivolt site memory, version 3\r\n" + good) << u"is not Scrivolt's"_s;
    // The line has eight columns and a bare host, which only the first version allows.
    QTest::newRow("a line of the first version in the second")
        << second + good << u"Line 2 "_s;
    QTest::newRow("an origin in the first version")
        << head + "https://a.example\t/\tname=x\tx\tfield\t\tEmail\t\r\n" << u"Line 2 "_s;
    QTest::newRow("an origin not as Scrivolt writes it")
        << second + "HTTPS://www.a.example:443\t/\t/\tname=x\tx\tfield\t\tEmail\t\r\n"
        << u"Line 2 "_s;
    QTest::newRow("an origin with a path")
        << second + "https://a.example/join\t/\t/\tname=x\tx\tfield\t\tEmail\t\r\n"
        << u"Line 2 "_s;
    QTest::newRow("an origin of another scheme")
        << second + "ftp://a.example\t/\t/\tname=x\tx\tfield\t\tEmail\t\r\n" << u"Line 2 "_s;
    // This line has seven columns instead of eight. The good line before it does not rescue the
    // file: one bad line refuses the whole.
    QTest::newRow("a column short") << head + good + "a.example\t/\tname=y\ty\tempty\t\t\r\n"
                                    << u"Line 3 "_s;
    QTest::newRow("unknown kind") << head + "a.example\t/\tname=y\ty\tguess\t\t\t\r\n"
                                  << u"Line 2 "_s;
    QTest::newRow("unknown field") << head + "a.example\t/\tname=y\ty\tfield\t\tShoe Size\t\r\n"
                                   << u"Line 2 "_s;
    // The value of a password lesson has to be sealed, so a readable one is treated as damage.
    QTest::newRow("a password in the clear")
        << head + "a.example\t/\tname=p\tp\tpassword\tme\thunter2\t\r\n"
        << u"Line 2 "_s;
    QTest::newRow("a value without its author")
        << head + "a.example\t/\tname=u\tu\ttext\t\tjdoe\t\r\n"
        << u"Line 2 "_s;
    // A backslash followed by q is no escape the format knows.
    QTest::newRow("a broken escape") << head + "a.example\t/\tname=u\\q\tu\tempty\t\t\t\r\n"
                                     << u"Line 2 "_s;
    // The byte 0xe9 opens a longer UTF-8 sequence, and the tab after it cannot continue one.
    QTest::newRow("not UTF-8") << head + "a.example\t/\tname=\xe9\tu\tempty\t\t\t\r\n"
                               << u"Line 2 "_s;
}

// A file that cannot be read in full is neither used in part nor written over. Both read() and
// update() fail with the same reason, and the bytes on disk stay the same.
void TestSiteMemory::damagedOrForeignFileIsKept()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, said);
    writeBytes(memoryPath(), bytes);

    QList<LearnedBox> boxes;
    QString error;
    QVERIFY(!SiteMemory::read(memoryPath(), &boxes, &error));
    // The message has to name the file as well as the reason, so that the user knows which file is
    // meant.
    QVERIFY2(error.contains(said) && error.contains(u"sitememory.txt"_s), qPrintable(error));
    QVERIFY(boxes.isEmpty());

    // Learning leaves it as it is and says why.
    error.clear();
    // The function would add a box. Had the failed read counted as an empty list, the write would
    // have replaced the user's file with that one box.
    QVERIFY(!SiteMemory::update(
        memoryPath(), [](QList<LearnedBox> &kept) { kept.append(fieldBox(u"name=email"_s, 9)); },
        &error));
    QVERIFY(error.contains(said));
    QCOMPARE(readBytes(memoryPath()), bytes);
}

// The rows come from the shared helper, which fills the column named taken.
void TestSiteMemory::cutShortWriteKeepsTheFile_data()
{
    addCutShortRows();
}

// The memory cut short anywhere on its way to the disk is told of in words,
// and the file stays as it was, with nothing left beside it.
void TestSiteMemory::cutShortWriteKeepsTheFile()
{
    QFETCH(qint64, taken);
    QString error;
    QVERIFY2(SiteMemory::update(
                 memoryPath(),
                 [](QList<LearnedBox> &boxes) { boxes.append(fieldBox(u"name=email"_s, 9)); },
                 &error),
             qPrintable(error));
    // The bytes and the names in the folder are noted before the attempt, to compare with
    // afterwards.
    const QByteArray before = readBytes(memoryPath());
    const QStringList filesBefore = QDir(m_folder->path()).entryList(QDir::Files | QDir::Hidden);

    const QList<LearnedBox> learned{fieldBox(u"name=email"_s, 9),
                                    textBox(u"name=nick"_s, u"Ann"_s)};
    const QByteArray whole = SiteMemory::format(learned);
    // Turns the row's entry into the number of bytes the device accepts, measured against the size
    // of the whole file.
    const qint64 capacity = capacityFor(taken, whole.size());
    const bool written = saveCutShort(
        memoryPath(), capacity,
        [&learned](QIODevice *device, QString *why) {
            return SiteMemory::write(device, learned, why);
        },
        &error);

    // Where the device has room for everything, the save must succeed and the new file be
    // complete. This shows that the failures below come from the missing room and not from the
    // helper.
    if (capacity >= whole.size()) {
        QVERIFY2(written, qPrintable(error));
        QCOMPARE(readBytes(memoryPath()), whole);
        return;
    }
    QVERIFY(!written);
    // Qt reports "Unknown error" where a device has set no reason of its own, and that would tell
    // the user nothing.
    QVERIFY2(!error.isEmpty() && !error.contains(u"Unknown error"_s), qPrintable(error));
    QCOMPARE(readBytes(memoryPath()), before);
    // Hidden files are listed too, so a temporary file under a dotted name would be noticed.
    QCOMPARE(QDir(m_folder->path()).entryList(QDir::Files | QDir::Hidden), filesBefore);
}

// Two processes each teach 60 boxes to the same file, one change at a time. If one wrote back a
// list read before the other's change, a box would be lost and the total would fall short of 120.
void TestSiteMemory::twoCopiesLearnAtOnce()
{
    constexpr int PerCopy = 60;
    QList<QProcess *> copies;
    for (const QString &who : {u"first"_s, u"second"_s}) {
        auto *copy = new QProcess(this);
        // Both copies are started before either is waited for, so that their changes overlap.
        copy->start(QCoreApplication::applicationFilePath(),
                    {u"--child"_s, u"learn"_s, memoryPath(), who, QString::number(PerCopy)});
        copies.append(copy);
    }
    for (QProcess *copy : copies) {
        QVERIFY(copy->waitForFinished(120000));
        QCOMPARE(copy->exitStatus(), QProcess::NormalExit);
        QVERIFY2(copy->exitCode() == 0, copy->readAllStandardError().constData());
    }
    QList<LearnedBox> boxes;
    QString error;
    QVERIFY2(SiteMemory::read(memoryPath(), &boxes, &error), qPrintable(error));
    // The count would also be right with one box missing and another doubled, so the names are
    // gone through below as well.
    QCOMPARE(boxes.size(), 2 * PerCopy);
    QSet<QString> controls;
    for (const LearnedBox &box : std::as_const(boxes))
        controls.insert(box.control);
    for (int i = 0; i < PerCopy; ++i) {
        QVERIFY(controls.contains(u"name=first-%1"_s.arg(i)));
        QVERIFY(controls.contains(u"name=second-%1"_s.arg(i)));
    }
}

void TestSiteMemory::killDuringWriteLeavesOldOrNew()
{
    // A copy killed at a random moment of its writing leaves a file that
    // reads whole, with every box it had finished learning.
    int longest = 0;
    // The file stays from round to round, so later rounds have more to write. A kill may also
    // leave the lock file behind, and the next round's copy must still get to write.
    for (int round = 0; round < 6; ++round) {
        QProcess copy;
        copy.start(QCoreApplication::applicationFilePath(),
                   {u"--child"_s, u"churn"_s, memoryPath(), u"r%1"_s.arg(round), u"0"_s});
        QVERIFY(copy.waitForStarted());
        // Once it has written at least once, at a moment of its churn that
        // differs from round to round.
        const QDateTime before = QFileInfo(memoryPath()).lastModified();
        // In the first round there is no file yet and its time is invalid, so the wait ends with
        // the first finished write. In later rounds it ends when the time differs from the one
        // noted.
        QVERIFY(QTest::qWaitFor(
            [&] {
                const QFileInfo now(memoryPath());
                return now.exists() && now.lastModified() != before;
            },
            30000));
        // Waits 0, 7, 14 and so on up to 35 milliseconds, so that the kills fall on different
        // points of a write.
        QTest::qWait(7 * round);
        ::kill(pid_t(copy.processId()), SIGKILL);
        QVERIFY(copy.waitForFinished(10000));
        // Tells a copy that was killed from one that had already ended by itself because an update
        // failed.
        QCOMPARE(copy.exitStatus(), QProcess::CrashExit);

        QList<LearnedBox> boxes;
        QString error;
        QVERIFY2(SiteMemory::read(memoryPath(), &boxes, &error), qPrintable(error));
        // Boxes learned in earlier rounds must all have outlived this kill.
        QVERIFY(boxes.size() >= longest);
        // Each round's boxes are there from its first on, none missing.
        QHash<QString, int> perRound;
        for (const LearnedBox &box : std::as_const(boxes)) {
            // Dropping the five letters of "name=" leaves for example r2-13, which splits into the
            // round r2 and the number 13.
            const QStringList parts = box.control.mid(5).split(u'-');
            QCOMPARE(parts.size(), 2);
            // A round not yet seen counts as 0, so its first box must carry number 0, the next
            // number 1 and so on. A gap or a changed order fails here.
            QCOMPARE(parts.at(1).toInt(), perRound.value(parts.at(0)));
            perRound[parts.at(0)] += 1;
        }
        longest = int(boxes.size());
    }
    // Without this the test would pass even if not one box had been written in any round.
    QVERIFY(longest > 0);
}

// A copy killed between making the lock file and writing who holds it
// leaves an empty one; it must not stop every later copy from learning.
void TestSiteMemory::lockThatNamesNobodyIsTakenOver()
{
    QFile lock(memoryPath() + u".lock"_s);
    QVERIFY(lock.open(QIODevice::WriteOnly));
    // Made a minute old, so that it cannot pass for the lock of a copy which is just about to
    // write its name into it.
    QVERIFY(lock.setFileTime(QDateTime::currentDateTime().addSecs(-60),
                             QFileDevice::FileModificationTime));
    lock.close();

    QString error;
    QVERIFY2(SiteMemory::update(
                 memoryPath(),
                 [](QList<LearnedBox> &boxes) {
                     SiteMemory::learn(boxes, fieldBox(u"name=mail"_s, 9), {});
                 },
                 &error),
             qPrintable(error));
    QList<LearnedBox> boxes;
    QVERIFY2(SiteMemory::read(memoryPath(), &boxes, &error), qPrintable(error));
    QCOMPARE(boxes.size(), 1);
}

// Each row describes one control of a sent form and the lesson expected from it. The profile it is
// compared with is set up in lessonsOfASentForm(). The column filled is the field the fill wrote,
// 0 for none and -1 for a value kept from an earlier visit; asked is the field the box was taken
// to ask for.
void TestSiteMemory::lessonsOfASentForm_data()
{
    using Kind = SentControl::Kind;
    using Takes = LearnedBox::Takes;
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("filled");
    QTest::addColumn<int>("asked");
    // Whether it is the site's log-in, for every form of the site.
    QTest::addColumn<bool>("logIn");
    QTest::addColumn<bool>("learns");
    QTest::addColumn<int>("takes");
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("kept");

    // Streams the first five columns and returns the row, so that each call only has to add the
    // four columns of the expected lesson.
    const auto row = [](const char *name, Kind kind, const QString &value, int filled, int asked,
                        bool logIn = false) -> QTestData & {
        return QTest::newRow(name) << int(kind) << value << filled << asked << logIn;
    };
    // The value matches the profile's address once the space and the letter case are set aside, so
    // a rule for the field is learned and not the text itself.
    row("the e-mail typed into a box the fill missed", Kind::Line, u" ME@example.org"_s, Nothing, Nothing)
        << true << int(Takes::Field) << Email << QString();
    row("the user name typed over the e-mail", Kind::Line, u"penname"_s, Email, Email)
        << true << int(Takes::Field) << Username << QString();
    // The value is in no field of the profile, so it is kept as text for this author, and as the
    // site's log-in it holds for all of the site's forms.
    row("the site's own user name over the profile's", Kind::Line, u"jdoe77"_s, Username, Username, true)
        << true << int(Takes::Text) << 0 << u"jdoe77"_s;
    // The kept column stays empty for passwords, since the lesson holds a sealed form that the
    // test opens and compares separately.
    row("a site password", Kind::Password, u"s1te-only"_s, Password, Password, true)
        << true << int(Takes::Password) << 0 << QString();
    row("the profile's password into a box the fill missed", Kind::Password, u"pr0file"_s, Nothing, Nothing)
        << true << int(Takes::Field) << Password << QString();
    row("a category chosen", Kind::List, u"17"_s, Nothing, Nothing)
        << true << int(Takes::Choice) << 0 << u"17"_s;
    // Spaces alone count as empty. The fill had written here, so emptying the box says it should
    // stay empty.
    row("a box the fill wrote, emptied", Kind::Line, u"  "_s, FirstName, FirstName)
        << true << int(Takes::Empty) << 0 << QString();
    // Here the fill had written nothing, so an empty box says nothing new and no lesson comes of
    // it.
    row("a box the fill left alone, typed and emptied", Kind::Line, QString(), Nothing, Nothing)
        << false << 0 << 0 << QString();
    // The typed title is that of one article, not a rule for the box, so nothing is learned. The
    // summary typed into the same box, two rows on, does match a field and gives a rule.
    row("the title fixed by hand", Kind::Line, u"Twelve Tips"_s, Title, Title)
        << false << 0 << 0 << QString();
    row("the title box left empty by the fill, typed", Kind::Line, u"Twelve Tips"_s, Nothing, Title)
        << false << 0 << 0 << QString();
    row("the summary pasted into the title box", Kind::Line, u"Short."_s, Title, Title)
        << true << int(Takes::Field) << Summary << QString();
    row("free text in a box of several lines", Kind::Area, u"About me"_s, Nothing, Nothing)
        << false << 0 << 0 << QString();
    // Equal to what the fill wrote, so there is nothing to correct.
    row("retyped as the fill had it", Kind::Line, u"me@example.org"_s, Email, Email)
        << false << 0 << 0 << QString();
    row("a value kept from the last visit, changed", Kind::Line, u"jdoe78"_s, -1, Username, true)
        << true << int(Takes::Text) << 0 << u"jdoe78"_s;
    // The value matches another field of the profile, so a field rule is learned although the box
    // belongs to the log-in.
    row("the e-mail typed into the user name box", Kind::Line, u"me@example.org"_s, Username, Username, true)
        << true << int(Takes::Field) << Email << QString();
    // An emptied user name box speaks for this form only, so unlike a changed user name it is not
    // stored as the site's log-in.
    row("the user name box emptied", Kind::Line, QString(), Username, Username)
        << true << int(Takes::Empty) << 0 << QString();
    // The box was not taken to ask for the profile's password, so the value is sealed but stays
    // with this form and control.
    row("a password typed into a box that asks for no password", Kind::Password, u"pin"_s, Nothing, Nothing)
        << true << int(Takes::Password) << 0 << QString();
}

void TestSiteMemory::lessonsOfASentForm()
{
    QFETCH(int, kind);
    QFETCH(QString, value);
    QFETCH(int, filled);
    QFETCH(int, asked);
    QFETCH(bool, logIn);
    QFETCH(bool, learns);
    QFETCH(int, takes);
    QFETCH(int, field);
    QFETCH(QString, kept);

    ArticleProfile profile;
    profile.title = u"Ten Tips"_s;
    profile.summary = u"Short."_s;
    profile.firstName = u"Jo"_s;
    profile.email = u"me@example.org"_s;
    profile.username = u"penname"_s;
    profile.password = u"pr0file"_s;
    // In order: form, control, label, kind, value, the text shown, the field filled and the field
    // asked for.
    SentControl control{u"/submit"_s, u"name=box"_s, u"Box"_s, SentControl::Kind(kind),
                        value,        u"Health"_s,   filled,   asked};
    QString sealedFrom;
    // The sealing is passed in as a function, which lets the test note the password that was
    // handed over for it.
    const QList<LearnedBox> lessons =
        lessonsFrom({control}, profile, u"https://articles.example"_s, [&](const QString &password) {
            sealedFrom = password;
            QString error;
            return PasswordProtection::protect(password, &error);
        });
    QCOMPARE(lessons.size(), learns ? 1 : 0);
    if (!learns)
        return;
    const LearnedBox &lesson = lessons.first();
    QCOMPARE(int(lesson.takes), takes);
    QCOMPARE(lesson.field, field);
    QCOMPARE(lesson.site, u"https://articles.example"_s);
    // A log-in lesson has no form, so it holds throughout the site, and logInField() must give
    // back the field the box asked for.
    if (logIn) {
        QCOMPARE(lesson.form, QString());
        QCOMPARE(SiteMemory::logInField(lesson), asked);
    } else {
        QCOMPARE(lesson.form, u"/submit"_s);
        QCOMPARE(lesson.control, u"name=box"_s);
    }
    // Only a kept value has an owner; a field rule or an empty box holds for every profile.
    QCOMPARE(lesson.author, lesson.isKeptValue() ? u"me@example.org"_s : QString());
    if (lesson.takes == LearnedBox::Takes::Password) {
        QCOMPARE(sealedFrom, value);
        QVERIFY(PasswordProtection::isSealed(lesson.value));
        QCOMPARE(PasswordProtection::unprotect(lesson.value), value);
    } else {
        QCOMPARE(lesson.value, kept);
    }

    // A profile with neither an e-mail address nor a user name has no
    // author to keep a value for.
    profile.email.clear();
    profile.username.clear();
    // No sealing function is given: without an author no password may be kept, so none should be
    // needed.
    const QList<LearnedBox> anonymous =
        lessonsFrom({control}, profile, u"https://articles.example"_s, {});
    for (const LearnedBox &other : anonymous)
        QVERIFY(!other.isKeptValue());
}

// Lets two authors teach the same control. A rule for everyone and each author's own value stand
// side by side, and lessonFor() prefers the author's own before it falls back on the rule.
void TestSiteMemory::eachAuthorKeepsTheirOwnValues()
{
    const QString me = u"me@example.org"_s;
    const QString other = u"other@example.org"_s;
    QList<LearnedBox> boxes;
    SiteMemory::learn(boxes, fieldBox(u"name=user"_s, 19), me);
    SiteMemory::learn(boxes, textBox(u"name=user"_s, u"jdoe77"_s, me), me);
    SiteMemory::learn(boxes, textBox(u"name=user"_s, u"zed"_s, other), other);
    LearnedBox elsewhere = textBox(u"name=user"_s, u"nope"_s, me);
    elsewhere.site = u"https://another.example"_s;
    SiteMemory::learn(boxes, elsewhere, me);
    // The field rule, one value for each of the two authors, and the box of the other site.
    QCOMPARE(boxes.size(), 4);

    SiteRules rules = SiteMemory::rulesFor(boxes, u"https://articles.example"_s);
    // The three lessons of this site share one form and control, so they come out as one box with
    // three lessons.
    QCOMPARE(rules.boxes.size(), 1);
    QCOMPARE(rules.lessonFor(0, me)->value, u"jdoe77"_s);
    QCOMPARE(rules.lessonFor(0, other)->value, u"zed"_s);
    // A third author gets what holds for every profile.
    QCOMPARE(rules.lessonFor(0, u"third@example.org"_s)->field, Username);
    QCOMPARE(rules.lessonFor(0, QString())->field, Username);

    // A correction to a field replaces the rule and the corrector's own
    // value, never another author's.
    SiteMemory::learn(boxes, fieldBox(u"name=user"_s, 9), me);
    rules = SiteMemory::rulesFor(boxes, u"https://articles.example"_s);
    QCOMPARE(rules.lessonFor(0, me)->field, Email);
    QCOMPARE(rules.lessonFor(0, other)->value, u"zed"_s);
    // The new rule took the place of the old one and the corrector's own value is gone, so 4 boxes
    // become 3: the rule, the other author's value and the box of the other site.
    QCOMPARE(boxes.size(), 3);
}

void TestSiteMemory::siteLogInOfASentForm_data()
{
    QTest::addColumn<QStringList>("passwords");
    // The lessons: "login" for the site's log-in password, else the box.
    QTest::addColumn<QStringList>("learned");

    // Both boxes hold the same password, so it is learned once as the site's log-in.
    QTest::newRow("a password and its confirmation")
        << QStringList{u"s1te"_s, u"s1te"_s} << QStringList{u"login=Password"_s};
    // The three values do not agree, so none is taken for the site's password and each is kept
    // under its own control.
    QTest::newRow("a password changed: the old one and the new one twice")
        << QStringList{u"old-s1te"_s, u"new-s1te"_s, u"new-s1te"_s}
        << QStringList{u"name=p0"_s, u"name=p1"_s, u"name=p2"_s};
}

// The site's log-in is learned once from a form, and only where the form's
// password boxes agree on the password.
void TestSiteMemory::siteLogInOfASentForm()
{
    QFETCH(QStringList, passwords);
    QFETCH(QStringList, learned);

    ArticleProfile profile;
    profile.email = u"me@example.org"_s;
    profile.password = u"pr0file"_s;
    // Field 19 is the user name and 20, below, the password, each both filled and asked for.
    QList<SentControl> controls{{u"/join"_s, u"name=user"_s, u"User"_s, SentControl::Kind::Line,
                                 u"jdoe77"_s, {}, 19, 19}};
    for (qsizetype i = 0; i < passwords.size(); ++i)
        controls.append({u"/join"_s, u"name=p%1"_s.arg(i), u"Password"_s,
                         SentControl::Kind::Password, passwords.at(i), {}, 20, 20});
    int sealed = 0;
    const QList<LearnedBox> lessons =
        lessonsFrom(controls, profile, u"https://a.example"_s, [&](const QString &password) {
            ++sealed;
            QString error;
            return PasswordProtection::protect(password, &error);
        });
    QStringList boxes;
    for (const LearnedBox &lesson : lessons)
        boxes.append(lesson.control);
    // The user name comes first in either row; how the password boxes turned out does not affect
    // it.
    QCOMPARE(boxes, QStringList{u"login=Username"_s} + learned);
    // Sealing runs once for each password lesson: once for the agreeing pair and three times for
    // the changed password.
    QCOMPARE(sealed, int(learned.size()));
    QCOMPARE(lessons.first().value, u"jdoe77"_s);
}

void TestSiteMemory::unfinishedSavesAreNamed_data()
{
    QTest::addColumn<QString>("name");
    // "whole": as a write leaves it, with a box more; "same": the file's own
    // bytes; "cut": a write cut short inside a line; "other": another file.
    QTest::addColumn<QString>("holds");
    QTest::addColumn<bool>("older");
    QTest::addColumn<bool>("named");

    // The name is that of the memory with a dot and six letters added, and the content is a
    // complete memory with one box more than the file has.
    QTest::newRow("a write cut short at the rename")
        << u"sitememory.txt.QwErTy"_s << u"whole"_s << false << true;
    QTest::newRow("older than the file") << u"sitememory.txt.QwErTy"_s << u"whole"_s << true
                                         << false;
    // The name would fit, but the bytes are the file's own, so there is nothing in it that could
    // be lost.
    QTest::newRow("a copy of the file") << u"sitememory.txt.Backup"_s << u"same"_s << false
                                        << false;
    QTest::newRow("cut inside a line") << u"sitememory.txt.QwErTy"_s << u"cut"_s << false << false;
    QTest::newRow("the author's own file") << u"sitememory.txt.Backup"_s << u"other"_s << false
                                           << false;
    // Seven characters follow the last dot instead of six.
    QTest::newRow("not six letters") << u"sitememory.txt.QwErTy1"_s << u"whole"_s << false
                                     << false;
}

// What a kill at the rename may have left is named, never removed.
void TestSiteMemory::unfinishedSavesAreNamed()
{
    QFETCH(QString, name);
    QFETCH(QString, holds);
    QFETCH(bool, older);
    QFETCH(bool, named);

    const QList<LearnedBox> kept{fieldBox(u"name=email"_s, 9)};
    writeBytes(memoryPath(), SiteMemory::format(kept));
    const QByteArray whole = SiteMemory::format(kept + QList{fieldBox(u"name=mail"_s, 9)});
    // The last nine bytes are a tab, Email, a tab and CR LF. Without them the final line ends
    // after its kind and lacks columns, so the file no longer reads.
    const QByteArray bytes = holds == u"whole"_s  ? whole
                             : holds == u"same"_s ? SiteMemory::format(kept)
                             : holds == u"cut"_s  ? whole.chopped(9)
                                                  : QByteArray("my notes\r\n");
    const QString leftover = m_folder->filePath(name);
    // Written after the memory itself, so it counts as the newer of the two unless the row sets it
    // back below.
    writeBytes(leftover, bytes);
    if (older) {
        QFile file(leftover);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-60),
                                 QFileDevice::FileModificationTime));
    }
    // The list gives names without their folder.
    QCOMPARE(SiteMemory::unfinishedSaves(memoryPath()), named ? QStringList{name} : QStringList());
    // Looking for leftovers must not change them, whether they are named or not.
    QCOMPARE(readBytes(leftover), bytes);
}

// The answer is a JSON list of pages with their controls, read for one target address. Broken or
// foreign parts of it are left out without spoiling the rest.
void TestSiteMemory::watchAnswerIsReadForItsTarget()
{
    const QByteArray answer =
        R"([{"address":"http://a.example/post","controls":[{"form":"/post","control":"name=a",)"
        R"("kind":"line","value":"old","filled":0,"asked":0}]},)"
        R"({"address":"http://a.example/other","controls":[]},)"
        R"({"address":"http://a.example/post?x=1","controls":[{"form":"/post","control":"name=a",)"
        R"("label":"A","kind":"list","value":"17","shown":"Health","filled":0,"asked":0},)"
        R"({"form":"/post","kind":"line","value":"no control"},)"
        R"({"form":"/post","control":"name=b","kind":"line","value":"x","filled":99}]}])";
    // Of the two entries for name=a the later one counts, with value 17 and not old, although its
    // page address has a query added. The entry without a control and the one with 99 in filled
    // are dropped, which leaves one.
    const QList<SentControl> controls = sentControls(answer, QUrl(u"http://a.example/post"_s));
    QCOMPARE(controls.size(), 1);
    QCOMPARE(controls.first().value, u"17"_s);
    QCOMPARE(controls.first().shown, u"Health"_s);
    QCOMPARE(controls.first().kind, SentControl::Kind::List);
    QVERIFY(sentControls(answer, QUrl(u"http://b.example/post"_s)).isEmpty());
    QVERIFY(sentControls("not json", QUrl(u"http://a.example/post"_s)).isEmpty());
}

// Written out instead of using a QTest macro, because a child call has to be caught before QTest
// sees arguments it does not know.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // Six arguments are the program, --child, the mode, the path, the copy's name and the count,
    // in the order in which the tests pass them.
    if (argc == 6 && QByteArray(argv[1]) == "--child")
        return runAsChild(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                          QString::fromLocal8Bit(argv[4]), QByteArray(argv[5]).toInt());
    TestSiteMemory test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_site_memory.moc"
