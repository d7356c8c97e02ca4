/*
 * Checks the site memory, a text file of what was learned about the boxes of web forms, and the
 * lessons drawn from a form that was sent. SiteMemory::update() hands the kept boxes to a callback
 * and writes back what it changed, read() loads them, learn() merges one box in, and rulesFor()
 * picks out those of one site. The program also serves as its own child process: main() recognises
 * --child and calls runAsChild(), so tests can run real second writers and kill one. Each process
 * calls useTestKey() before it seals or unseals a password.
 */
#include "common/file_bytes.h"
#include "profiles/article_profile.h"
#include "profiles/fake_key_store.h"
#include "profiles/password_protection.h"
#include "sites/site_lessons.h"
#include "sites/site_memory.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

#include <signal.h>

using namespace Scrivolt;
using namespace Qt::StringLiterals;

namespace {

// Every copy of the test seals under the same key, as copies of Scrivolt
// run by one user do.
void useTestKey()
{
    // The key stores are set for this process alone, which is why runAsChild() repeats the call.
    // The fixed key of 32 equal bytes lets one process unseal what another sealed.
    PasswordProtection::setKeyStores(
        std::make_unique<FakeKeyStore>(KeyStore::Outcome::Found, QByteArray(32, 'k')),
        std::make_unique<FakeKeyStore>());
}

// A box whose value belongs to one author. Site and form are the same for all boxes made here, so
// two of them differ by control and author; tests change the other members afterwards.
LearnedBox textBox(const QString &control, const QString &value,
                   const QString &author = u"me@example.org"_s)
{
    LearnedBox box;
    box.site = u"articles.example"_s;
    box.form = u"/submit.php"_s;
    box.control = control;
    box.label = control;
    box.takes = LearnedBox::Takes::Text;
    box.author = author;
    box.value = value;
    return box;
}

// A box tied to a profile field by its number. Such a rule holds for all authors, so the author
// that textBox() filled in is cleared and no value is kept.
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
    useTestKey();
    // Makes each box about 2000 characters long, so the file grows quickly and a write takes more
    // time, which gives a kill more chance to fall inside one.
    const QString padding(2000, u'x');
    // In churn mode the count is ignored and the loop ends by a kill or a failed update.
    for (int i = 0; mode == u"churn" || i < count; ++i) {
        // The name joins who and the running number, for example "name=first-0", so no box
        // replaces an earlier one and the parent can tell whether one is missing.
        LearnedBox lesson = textBox(u"name=%1-%2"_s.arg(who).arg(i), padding);
        QString error;
        if (!SiteMemory::update(
                path, [&](QList<LearnedBox> &boxes) { SiteMemory::learn(boxes, lesson, {}); },
                &error)) {
            // The parent reads this from the child's standard error and shows it when the exit
            // code is not 0.
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
    }
    return 0;
}

} // namespace

// Has no main of its own from QtTest, because main() below must deal with the child mode first.
class TestSiteMemory : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();

    void roundTripOfEveryKind();
    void damagedOrForeignFileIsKept_data();
    void damagedOrForeignFileIsKept();
    void twoCopiesLearnAtOnce();
    void killDuringWriteLeavesOldOrNew();
    void lockThatNamesNobodyIsTakenOver();
    void lessonsOfASentForm_data();
    void lessonsOfASentForm();
    void eachAuthorKeepsTheirOwnValues();
    void watchAnswerIsReadForItsTarget();

private:
    // The file does not exist at the start of a test, since init() makes a new folder; the first
    // update creates it.
    QString memoryPath() const { return m_folder->filePath(u"sitememory.txt"_s); }
    std::unique_ptr<QTemporaryDir> m_folder;
};

void TestSiteMemory::initTestCase()
{
    useTestKey();
}

void TestSiteMemory::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
}

void TestSiteMemory::roundTripOfEveryKind()
{
    QString error;
    // The memory file takes a password in sealed form alone, so it has to be sealed before it goes
    // into a box.
    const std::optional<QString> sealed = PasswordProtection::protect(u"hunter2 \u00e9"_s, &error);
    QVERIFY2(sealed, qPrintable(error));
    LearnedBox password = textBox(u"name=pass"_s, *sealed);
    password.takes = LearnedBox::Takes::Password;
    LearnedBox choice = textBox(u"name=cat"_s, u"17"_s);
    choice.takes = LearnedBox::Takes::Choice;
    choice.shown = u"Health & Fitness"_s;
    // Begins as a field box so that it has no author and no value, which are the columns expected
    // to be empty for this kind.
    LearnedBox empty = fieldBox(u"label=Referral code #2"_s, 0);
    empty.takes = LearnedBox::Takes::Empty;
    // Text that would break a line or a column apart, and text of any script.
    LearnedBox awkward = textBox(u"id=a\tb\\c"_s, u"line\r\nbreak \u4e2d\u6587 \\t"_s);
    awkward.label = u"Your \"name\"\n"_s;
    // The password stands at index 1, which the check of the unsealed value further down relies
    // on.
    const QList<LearnedBox> boxes{fieldBox(u"name=author_email"_s, 9), password, choice, empty,
                                  awkward};

    // The callback replaces the whole list, so the file must hold these five boxes in this order
    // and nothing else.
    QVERIFY2(SiteMemory::update(
                 memoryPath(), [&](QList<LearnedBox> &kept) { kept = boxes; }, &error),
             qPrintable(error));
    QList<LearnedBox> read;
    QVERIFY2(SiteMemory::read(memoryPath(), &read, &error), qPrintable(error));
    QCOMPARE(read, boxes);

    // Text a person reads: one line per box, the field by its name, and
    // never a password in the clear; readable by its owner alone.
    const QByteArray bytes = readBytes(memoryPath());
    QVERIFY(bytes.startsWith("Scrivolt site memory, version 1\r\n"));
    // The columns are site, form, control, label, kind, author, value and shown text, parted by
    // tabs. For a field the value column holds the field's name, here "Email" for number 9, and
    // author and shown text are empty.
    QVERIFY(
        bytes.contains("articles.example\t/"
                       "submit.php\tname=author_email\tname=author_email\tfield\t\tEmail\t\r\n"));
    QVERIFY(bytes.contains("\tempty\t\t\t\r\n"));
    QVERIFY(!bytes.contains("hunter2"));
    QVERIFY(bytes.contains(PasswordProtection::Prefix.data()));
    // All the rights that group and others could have; none of them may be set on the file.
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                            QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                            QFileDevice::WriteOther | QFileDevice::ExeOther;
    QCOMPARE(QFile::permissions(memoryPath()) & others, QFileDevice::Permissions());
    QVERIFY(QFile::permissions(memoryPath()).testFlag(QFileDevice::ReadOwner));
    QCOMPARE(PasswordProtection::unprotect(read.at(1).value), u"hunter2 \u00e9"_s);

    // Nothing changed, nothing written.
    const QDateTime written = QFileInfo(memoryPath()).lastModified();
    // Long enough for a rewrite to get a later time than the one noted, so that an unchanged time
    // means the file was not written.
    QTest::qWait(20);
    QVERIFY(SiteMemory::update(
        memoryPath(), [](QList<LearnedBox> &) {}, &error));
    QCOMPARE(QFileInfo(memoryPath()).lastModified(), written);
}

// The first three rows fail on the first line and are refused as a foreign file. In the others the
// heading is right, and the message must give the number of the bad line.
void TestSiteMemory::damagedOrForeignFileIsKept_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("said");

    const QByteArray head = "Scrivolt site memory, version 1\r\n";
    const QByteArray good = "a.example\t/\tname=x\tx\tfield\t\tEmail\t\r\n";
    QTest::newRow("another program's file")
        << QByteArray("[General]\r\nkey=value\r\n") << u"is not Scrivolt's site memory"_s;
    // The length is given because the bytes begin with a zero, at which a plain C string would
    // end.
    QTest::newRow("binary") << QByteArray("\x00\x01\xff\xfe", 4) << u"is not Scrivolt's"_s;
    QTest::newRow("a later version")
        << QByteArray("Scrivolt site memory, version 2\r\n" + good) << u"is not Scrivolt's"_s;
    // Ends after seven columns where a full line has eight.
    QTest::newRow("a column short") << head + good + "a.example\t/\tname=y\ty\tempty\t\t\r\n"
                                    << u"Line 3 "_s;
    QTest::newRow("unknown kind") << head + "a.example\t/\tname=y\ty\tguess\t\t\t\r\n"
                                  << u"Line 2 "_s;
    QTest::newRow("unknown field") << head + "a.example\t/\tname=y\ty\tfield\t\tShoe Size\t\r\n"
                                   << u"Line 2 "_s;
    QTest::newRow("a password in the clear")
        << head + "a.example\t/\tname=p\tp\tpassword\tme\thunter2\t\r\n"
        << u"Line 2 "_s;
    QTest::newRow("a value without its author")
        << head + "a.example\t/\tname=u\tu\ttext\t\tjdoe\t\r\n"
        << u"Line 2 "_s;
    QTest::newRow("a broken escape") << head + "a.example\t/\tname=u\\q\tu\tempty\t\t\t\r\n"
                                     << u"Line 2 "_s;
    // The byte E9 opens a sequence of three bytes in UTF-8, but a tab follows it, so the line
    // cannot be decoded.
    QTest::newRow("not UTF-8") << head + "a.example\t/\tname=\xe9\tu\tempty\t\t\t\r\n"
                               << u"Line 2 "_s;
}

void TestSiteMemory::damagedOrForeignFileIsKept()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, said);
    writeBytes(memoryPath(), bytes);

    QList<LearnedBox> boxes;
    QString error;
    QVERIFY(!SiteMemory::read(memoryPath(), &boxes, &error));
    QVERIFY2(error.contains(said) && error.contains(u"sitememory.txt"_s), qPrintable(error));
    // Not even the good line before a bad one may be handed out: the result is the whole file or
    // nothing.
    QVERIFY(boxes.isEmpty());

    // Learning leaves it as it is and says why.
    error.clear();
    // The update has to fail instead of starting afresh with the one new box, which would wipe out
    // what the file holds.
    QVERIFY(!SiteMemory::update(
        memoryPath(), [](QList<LearnedBox> &kept) { kept.append(fieldBox(u"name=email"_s, 9)); },
        &error));
    QVERIFY(error.contains(said));
    QCOMPARE(readBytes(memoryPath()), bytes);
}

// Two processes each change the file 60 times. If one wrote back a list read before the other's
// change, that box would be lost and the total would fall short of 120.
void TestSiteMemory::twoCopiesLearnAtOnce()
{
    constexpr int PerCopy = 60;
    QList<QProcess *> copies;
    for (const QString &who : {u"first"_s, u"second"_s}) {
        auto *copy = new QProcess(this);
        // Starts this same program again; main() sees the arguments and teaches boxes instead of
        // running tests. Both copies are started before either is waited for, so that their work
        // overlaps.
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
    QCOMPARE(boxes.size(), 2 * PerCopy);
    // A set, because the order in which the boxes of the two copies end up in the file depends on
    // timing.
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
    // All rounds use one file, so each killed copy leaves its boxes for the next to build on.
    for (int round = 0; round < 6; ++round) {
        QProcess copy;
        // The last argument is not used by churn but has to be there: main() enters the child mode
        // with exactly six arguments, the program name included.
        copy.start(QCoreApplication::applicationFilePath(),
                   {u"--child"_s, u"churn"_s, memoryPath(), u"r%1"_s.arg(round), u"0"_s});
        QVERIFY(copy.waitForStarted());
        // Once it has written at least once, at a moment of its churn that
        // differs from round to round.
        const QDateTime before = QFileInfo(memoryPath()).lastModified();
        // Waits for a time that differs from the one noted, as the file is already there from the
        // second round on. In the first round it does not exist yet and the noted time is invalid.
        QVERIFY(QTest::qWaitFor(
            [&] {
                const QFileInfo now(memoryPath());
                return now.exists() && now.lastModified() != before;
            },
            30000));
        // The wait grows from 0 to 35 milliseconds over the six rounds.
        QTest::qWait(7 * round);
        ::kill(pid_t(copy.processId()), SIGKILL);
        QVERIFY(copy.waitForFinished(10000));
        // Confirms that the copy was ended by the signal and had not already stopped with an error
        // of its own.
        QCOMPARE(copy.exitStatus(), QProcess::CrashExit);

        QList<LearnedBox> boxes;
        QString error;
        QVERIFY2(SiteMemory::read(memoryPath(), &boxes, &error), qPrintable(error));
        QVERIFY(boxes.size() >= longest);
        // Each round's boxes are there from its first on, none missing.
        QHash<QString, int> perRound;
        for (const LearnedBox &box : std::as_const(boxes)) {
            // Cuts off "name=" and splits the rest: "name=r3-12" gives the round "r3" and the box
            // number 12.
            const QStringList parts = box.control.mid(5).split(u'-');
            QCOMPARE(parts.size(), 2);
            // The number of a box must equal how many boxes of its round came before it, so the
            // numbers run 0, 1, 2 without a gap and in order.
            QCOMPARE(parts.at(1).toInt(), perRound.value(parts.at(0)));
            perRound[parts.at(0)] += 1;
        }
        longest = int(boxes.size());
    }
    // Without this the test would pass on files that read well but hold nothing.
    QVERIFY(longest > 0);
}

// A copy killed between making the lock file and writing who holds it
// leaves an empty one; it must not stop every later copy from learning.
void TestSiteMemory::lockThatNamesNobodyIsTakenOver()
{
    QFile lock(memoryPath() + u".lock"_s);
    QVERIFY(lock.open(QIODevice::WriteOnly));
    // Dated a minute back, so the lock looks left behind and not just made by a copy that is about
    // to write its name in it.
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
    // The box learned is in the file, so the update did its work and did not merely return true.
    QCOMPARE(boxes.size(), 1);
}

// The columns filled and asked hold field numbers: what the fill wrote into the box, and what it
// took the box to ask for. A filled of 0 means that it wrote nothing, and -1 stands for a value
// kept from an earlier visit. The last four columns say whether a lesson is learned and what it
// holds.
void TestSiteMemory::lessonsOfASentForm_data()
{
    using Kind = SentControl::Kind;
    using Takes = LearnedBox::Takes;
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("filled");
    QTest::addColumn<int>("asked");
    QTest::addColumn<bool>("learns");
    QTest::addColumn<int>("takes");
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("kept");

    // Fills the first four columns and returns the row, so that each call can stream the expected
    // results behind it. Enum values are passed as int.
    const auto row = [](const char *name, Kind kind, const QString &value, int filled,
                        int asked) -> QTestData & {
        return QTest::newRow(name) << int(kind) << value << filled << asked;
    };
    // Matches the profile's address although it has a leading space and capitals, so the box is
    // tied to field 9 and no text is kept.
    row("the e-mail typed into a box the fill missed", Kind::Line, u" ME@example.org"_s, 0, 0)
        << true << int(Takes::Field) << 9 << QString();
    row("the user name typed over the e-mail", Kind::Line, u"penname"_s, 9, 9)
        << true << int(Takes::Field) << 19 << QString();
    // The value is in no field of the profile, so it is kept as text for this author.
    row("the site's own user name over the profile's", Kind::Line, u"jdoe77"_s, 19, 19)
        << true << int(Takes::Text) << 0 << u"jdoe77"_s;
    // The kept column is empty because a sealed password is not compared as text; the test unseals
    // it instead.
    row("a site password", Kind::Password, u"s1te-only"_s, 20, 20)
        << true << int(Takes::Password) << 0 << QString();
    // Equal to the profile's own password, so the box is tied to field 20 and no password has to
    // be stored.
    row("the profile's password into a box the fill missed", Kind::Password, u"pr0file"_s, 0, 0)
        << true << int(Takes::Field) << 20 << QString();
    row("a category chosen", Kind::List, u"17"_s, 0, 0)
        << true << int(Takes::Choice) << 0 << u"17"_s;
    // Spaces alone count as empty. The fill had written something here, so the lesson is to leave
    // the box empty from now on.
    row("a box the fill wrote, emptied", Kind::Line, u"  "_s, 5, 5)
        << true << int(Takes::Empty) << 0 << QString();
    row("a box the fill left alone, typed and emptied", Kind::Line, QString(), 0, 0)
        << false << 0 << 0 << QString();
    // A changed title belongs to one article and would be wrong for the next, so nothing is
    // learned from it.
    row("the title fixed by hand", Kind::Line, u"Twelve Tips"_s, 1, 1)
        << false << 0 << 0 << QString();
    row("the title box left empty by the fill, typed", Kind::Line, u"Twelve Tips"_s, 0, 1)
        << false << 0 << 0 << QString();
    // The title box received exactly the profile's summary, which points to a wrong field rather
    // than a changed title, so the lesson names field 2.
    row("the summary pasted into the title box", Kind::Line, u"Short."_s, 1, 1)
        << true << int(Takes::Field) << 2 << QString();
    row("free text in a box of several lines", Kind::Area, u"About me"_s, 0, 0)
        << false << 0 << 0 << QString();
    row("retyped as the fill had it", Kind::Line, u"me@example.org"_s, 9, 9)
        << false << 0 << 0 << QString();
    row("a value kept from the last visit, changed", Kind::Line, u"jdoe78"_s, -1, 19)
        << true << int(Takes::Text) << 0 << u"jdoe78"_s;
}

void TestSiteMemory::lessonsOfASentForm()
{
    QFETCH(int, kind);
    QFETCH(QString, value);
    QFETCH(int, filled);
    QFETCH(int, asked);
    QFETCH(bool, learns);
    QFETCH(int, takes);
    QFETCH(int, field);
    QFETCH(QString, kept);

    ArticleProfile profile;
    profile.Title = u"Ten Tips"_s;
    profile.Summary = u"Short."_s;
    profile.FirstName = u"Jo"_s;
    profile.Email = u"me@example.org"_s;
    profile.Username = u"penname"_s;
    profile.Password = u"pr0file"_s;
    SentControl control{u"/submit"_s, u"name=box"_s, u"Box"_s, SentControl::Kind(kind),
                        value,        u"Health"_s,   filled,   asked};
    // Remembers what was handed to the sealing function, to show that it was the typed password
    // itself.
    QString sealedFrom;
    const QList<LearnedBox> lessons =
        lessonsFrom({control}, profile, u"articles.example"_s, [&](const QString &password) {
            sealedFrom = password;
            QString error;
            return PasswordProtection::protect(password, &error);
        });
    QCOMPARE(lessons.size(), learns ? 1 : 0);
    // The part about a profile without an author therefore runs for the rows that teach something.
    if (!learns)
        return;
    const LearnedBox &lesson = lessons.first();
    QCOMPARE(int(lesson.takes), takes);
    QCOMPARE(lesson.field, field);
    QCOMPARE(lesson.site, u"articles.example"_s);
    QCOMPARE(lesson.control, u"name=box"_s);
    // A kept value carries its author, and the e-mail address is used although the profile has a
    // user name too. A lesson about a field or an empty box carries none.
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
    profile.Email.clear();
    profile.Username.clear();
    const QList<LearnedBox> anonymous = lessonsFrom({control}, profile, u"articles.example"_s, {});
    // Lessons that hold for all profiles may still be there; what must not appear is a value kept
    // for nobody.
    for (const LearnedBox &other : anonymous)
        QVERIFY(!other.isKeptValue());
}

void TestSiteMemory::eachAuthorKeepsTheirOwnValues()
{
    const QString me = u"me@example.org"_s;
    const QString other = u"other@example.org"_s;
    QList<LearnedBox> boxes;
    // Four lessons for a control of one name: a rule for all, a value for each of two authors, and
    // a value on another site. None replaces another, since they differ in author or site.
    SiteMemory::learn(boxes, fieldBox(u"name=user"_s, 19), me);
    SiteMemory::learn(boxes, textBox(u"name=user"_s, u"jdoe77"_s, me), me);
    SiteMemory::learn(boxes, textBox(u"name=user"_s, u"zed"_s, other), other);
    LearnedBox elsewhere = textBox(u"name=user"_s, u"nope"_s, me);
    elsewhere.site = u"another.example"_s;
    SiteMemory::learn(boxes, elsewhere, me);
    QCOMPARE(boxes.size(), 4);

    SiteRules rules = SiteMemory::rulesFor(boxes, u"articles.example"_s);
    // The three lessons of this site share form and control, so they come back as one box, and
    // lessonFor() picks among them by author.
    QCOMPARE(rules.boxes.size(), 1);
    QCOMPARE(rules.lessonFor(0, me)->value, u"jdoe77"_s);
    QCOMPARE(rules.lessonFor(0, other)->value, u"zed"_s);
    // A third author gets what holds for every profile.
    QCOMPARE(rules.lessonFor(0, u"third@example.org"_s)->field, 19);
    QCOMPARE(rules.lessonFor(0, QString())->field, 19);

    // A correction to a field replaces the rule and the corrector's own
    // value, never another author's.
    SiteMemory::learn(boxes, fieldBox(u"name=user"_s, 9), me);
    // Asked for again so that the rules reflect the changed list.
    rules = SiteMemory::rulesFor(boxes, u"articles.example"_s);
    QCOMPARE(rules.lessonFor(0, me)->field, 9);
    QCOMPARE(rules.lessonFor(0, other)->value, u"zed"_s);
    // Of the four boxes the rule was replaced and the corrector's value removed. The new rule, the
    // other author's value and the box on the other site remain.
    QCOMPARE(boxes.size(), 3);
}

void TestSiteMemory::watchAnswerIsReadForItsTarget()
{
    // Two of the three entries are for the page asked about, one of them with a query behind its
    // address. The later one also holds a control without a name and one with 99 as its filled
    // field.
    const QByteArray answer =
        R"([{"address":"http://a.example/post","controls":[{"form":"/post","control":"name=a",)"
        R"("kind":"line","value":"old","filled":0,"asked":0}]},)"
        R"({"address":"http://a.example/other","controls":[]},)"
        R"({"address":"http://a.example/post?x=1","controls":[{"form":"/post","control":"name=a",)"
        R"("label":"A","kind":"list","value":"17","shown":"Health","filled":0,"asked":0},)"
        R"({"form":"/post","kind":"line","value":"no control"},)"
        R"({"form":"/post","control":"name=b","kind":"line","value":"x","filled":99}]}])";
    const QList<SentControl> controls = sentControls(answer, QUrl(u"http://a.example/post"_s));
    // Of all the entries a single control is left. Its value is "17" and not "old", so the later
    // entry for the page counts, and its two incomplete or out of range controls are dropped.
    QCOMPARE(controls.size(), 1);
    QCOMPARE(controls.first().value, u"17"_s);
    QCOMPARE(controls.first().shown, u"Health"_s);
    QCOMPARE(controls.first().kind, SentControl::Kind::List);
    QVERIFY(sentControls(answer, QUrl(u"http://b.example/post"_s)).isEmpty());
    // An answer that cannot be parsed gives an empty list, the same as one with nothing for the
    // page.
    QVERIFY(sentControls("not json", QUrl(u"http://a.example/post"_s)).isEmpty());
}

int main(int argc, char *argv[])
{
    // Must exist before the tests run: applicationFilePath(), the child processes and the timed
    // waits depend on it.
    QCoreApplication app(argc, argv);
    // Has to come before qExec(), which would take these arguments for its own options. A child
    // returns here and runs no tests, so it cannot start further children.
    if (argc == 6 && QByteArray(argv[1]) == "--child")
        return runAsChild(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                          QString::fromLocal8Bit(argv[4]), QByteArray(argv[5]).toInt());
    TestSiteMemory test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_site_memory.moc"
