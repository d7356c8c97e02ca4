/*
 * Checks that a profile's twenty fields survive the way into a text file in the Info folder and
 * back, and what happens with bad names, damaged files and failed writes. Every test function and
 * data row gets its own temporary program folder, so whole file listings can be compared, while
 * the fake key stores are set once for the run. Good data goes out through writeProfileFile and
 * back through readProfileFile and applyFields; damaged files are put there as raw bytes and only
 * read. ArticleProfile::field counts from 1 but ProfileFields from 0, so the password is field 20
 * and index 19.
 */
#include "fake_key_store.h"
#include "platform/program_folder.h"
#include "platform/text_file.h"
#include "profiles/article_profile.h"
#include "profiles/password_protection.h"
#include "profiles/profile_file.h"
#include "profiles/profile_format.h"
#include "test_config.h"

#include "common/fail_after_device.h"
#include "common/file_bytes.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#endif

using namespace Scrivolt;

// Lets addColumn and QFETCH carry whole profiles. The macro specialises a Qt template, so it has
// to stand outside every namespace.
Q_DECLARE_METATYPE(Scrivolt::ArticleProfile)

namespace {

// A profile whose twenty fields all differ, so that a field read into the
// wrong place shows.
ArticleProfile distinctProfile()
{
    ArticleProfile profile;
    // Field 1 is the title, so a profile left as it is here goes to the file "field 1.txt".
    for (int number = 1; number <= ProfileFieldCount; ++number)
        profile.field(number) = QStringLiteral("field %1").arg(number);
    return profile;
}

// Every file below a folder, as relative paths, to see that nothing was
// written where it should not be.
QStringList filesBelow(const QString &folder)
{
    QStringList files;
    // Hidden is needed for more than leftovers: an empty title gives ".txt" and the title "."
    // gives "..txt", both hidden names on Unix.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(QDir(folder).relativeFilePath(it.next()));
    files.sort();
    return files;
}

// The fields read, as comparable data: a null QVariant stands for no value.
QVariantList asList(const ProfileFields &fields)
{
    QVariantList list;
    // An empty field becomes a QVariant holding an empty string, which does not equal the null
    // one, so the tests can tell an empty value from none.
    for (const auto &field : fields)
        list.append(field ? QVariant(*field) : QVariant());
    return list;
}

// The first values as given, the rest without a value.
QVariantList expectFields(const QVariantList &first)
{
    QVariantList list = first;
    while (list.size() < ProfileFieldCount)
        list.append(QVariant());
    return list;
}

// An opening line, one content line as given and a closing line.
QByteArray entry(QByteArrayView content)
{
    // The content goes in without added quotes, so a row can leave them out. entry("x") gives
    // three lines, each ended by CR LF: the opening one, x and the closing one.
    return "\"{\"\r\n" + content.toByteArray() + "\r\n\"}\"\r\n";
}

} // namespace

class TestProfileFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();

    void roundTrip_data();
    void roundTrip();
    void writesTheFileLayout();
    void protectedPasswordIsNotThePassword();
    void readsMalformedFiles_data();
    void readsMalformedFiles();
    void fieldsWithoutValueKeepTheirTarget();
    void cutShortWriteKeepsTheFile_data();
    void cutShortWriteKeepsTheFile();
    void failedWriteKeepsThePreviousFile();
    void writeFailsWithoutInfoFolder();
    void titles_data();
    void titles();
    void refusedNamesStayInsideInfo();
    void linkOutOfInfoIsNotWrittenThrough();
    void bracesAreRefusedNamingTheField_data();
    void bracesAreRefusedNamingTheField();
    void deletesOnlyItsOwnFile();
    void sameProfileFile();

private:
    QString infoFile(const QString &name) const { return m_folder->filePath(QStringLiteral("Info/") + name); }

    std::unique_ptr<QTemporaryDir> m_folder;
};

void TestProfileFile::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    // One key, made here, seals and opens the passwords of all the tests. It must stay the same
    // between a write and its read, because a password sealed under another key reads back as no
    // value. distinctProfile() has a password too, so most saves here depend on it.
    PasswordProtection::setKeyStores(
        std::make_unique<FakeKeyStore>(KeyStore::Outcome::Found, PasswordProtection::newKey()),
        std::make_unique<FakeKeyStore>(KeyStore::Outcome::Missing));
}

// Runs before every test function and every data row. Info is made here because writeProfileFile
// does not make it. Replacing m_folder deletes the previous folder with all that was left in it.
void TestProfileFile::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    QVERIFY(QDir(m_folder->path()).mkdir(QStringLiteral("Info")));
    setProgramFolder(m_folder->path());
}

void TestProfileFile::roundTrip_data()
{
    QTest::addColumn<ArticleProfile>("written");
    QTest::addColumn<ArticleProfile>("expected");

    // Changes one field of a distinct profile and leaves the other nineteen alone, so a value that
    // spills into its neighbours shows too. readBack differs from value only where the format
    // cannot keep the text exactly.
    const auto row = [](const char *name, int number, const QString &value,
                        const QString &readBack) {
        ArticleProfile written = distinctProfile();
        written.field(number) = value;
        ArticleProfile expected = written;
        expected.field(number) = readBack;
        QTest::newRow(name) << written << expected;
    };
    const auto same = [&](const char *name, int number, const QString &value) {
        row(name, number, value, value);
    };

    QTest::newRow("all fields empty, file \".txt\"") << ArticleProfile() << ArticleProfile();
    same("quotes inside", 2, QStringLiteral("\"quoted\" and \"\"\" in between\""));
    same("quotes in the title", 1, QStringLiteral("\"Best\" tips"));
    same("empty lines inside and a final line break", 3,
         QStringLiteral("First\r\n\r\n\r\nFourth\r\n"));
    same("starts with a line break", 18, QStringLiteral("\r\nSecond"));
    same("only line breaks", 18, QStringLiteral("\r\n\r\n"));
    // A lone CR ends a line when the file is read, and the lines of a value are joined with CR LF,
    // so one character comes back as two. An LF by itself ends no line and survives.
    row("lone CR comes back as CR LF", 2, QStringLiteral("one\rtwo"),
        QStringLiteral("one\r\ntwo"));
    same("LF alone stays inside its line", 2, QStringLiteral("one\ntwo"));
    same("non-ASCII text", 1, QStringLiteral("Über Straße: Ελληνικά, 東京 and 𝄞"));
    same("non-ASCII password", 20, QStringLiteral("pässwörd 東京"));
    // Braces mark records in the file, yet a password may hold them, because what is written is
    // its sealed form, which has none.
    same("password with braces, quotes and line breaks", 20,
         QStringLiteral("{p\"a}s\r\ns{"));
    same("empty password", 20, QString());
}

void TestProfileFile::roundTrip()
{
    QFETCH(ArticleProfile, written);
    QFETCH(ArticleProfile, expected);

    QString error;
    QVERIFY2(writeProfileFile(written, &error), qPrintable(error));
    QVERIFY(QFile::exists(infoFile(written.title + QStringLiteral(".txt"))));

    const ProfileFields fields = readProfileFile(written.title);
    // Has to come before applyFields, which skips fields without a value: the target below starts
    // with the same texts that most rows expect, so a missing value would go unnoticed.
    for (const auto &field : fields)
        QVERIFY(field.has_value());
    ArticleProfile read = distinctProfile();
    applyFields(read, fields);
    QCOMPARE(read, expected);
}

void TestProfileFile::writesTheFileLayout()
{
    const QString fixture = QStringLiteral(SCRIVOLT_TEST_DATA_DIR "/profiles/Sample Article.txt");
    const QByteArray expected = readBytes(fixture);

    // The fixture is read and then written again from what was read, so reader and writer are held
    // to the same bytes. This works only with a fixture whose password is empty, since sealing
    // uses a fresh nonce and would give different bytes each time.
    ArticleProfile profile;
    QVERIFY(QFile::copy(fixture, infoFile(QStringLiteral("Sample Article.txt"))));
    applyFields(profile, readProfileFile(QStringLiteral("Sample Article")));
    QCOMPARE(profile.title, QStringLiteral("Sample Article"));
    QCOMPARE(profile.websiteTitle, QStringLiteral("Ann's \"Site\""));
    QCOMPARE(profile.bioBox, QStringLiteral("Writer.\r\n\r\nEditor."));

    QVERIFY(QFile::remove(infoFile(QStringLiteral("Sample Article.txt"))));
    QVERIFY(writeProfileFile(profile));
    QCOMPARE(readBytes(infoFile(QStringLiteral("Sample Article.txt"))), expected);
}

void TestProfileFile::protectedPasswordIsNotThePassword()
{
    ArticleProfile profile;
    profile.title = QStringLiteral("Secret");
    profile.password = QStringLiteral("hunter2-Ü");
    QVERIFY(writeProfileFile(profile));

    const QByteArray bytes = readBytes(infoFile(QStringLiteral("Secret.txt")));
    const QList<QByteArray> lines = TextFile::splitLines(bytes);
    // Twenty records of three lines each, as every field here fits on one line: 20 * 3 = 60. The
    // last record takes indexes 57 to 59, with the sealed password between its opening and closing
    // lines at 58.
    QCOMPARE(lines.size(), 60);
    QVERIFY(bytes.endsWith("\"}\"\r\n"));
    const QByteArray stored = lines[58];
    QVERIFY2(stored.startsWith("\"scrivolt-sealed-v1:") && stored.endsWith('"'), stored.constData());
    QCOMPARE(lines[57], QByteArray("\"{\""));

    const QByteArray utf8 = profile.password.toUtf8();
    const QByteArray utf16(reinterpret_cast<const char *>(profile.password.utf16()),
                           profile.password.size() * 2);
    for (const QByteArray &form : {utf8, utf16, utf8.toBase64(), utf8.toHex(), utf16.toBase64(),
                                   profile.password.toLatin1(), QByteArray("hunter2")})
        QVERIFY2(!bytes.contains(form), form.constData());

    QCOMPARE(readProfileFile(QStringLiteral("Secret"))[19], profile.password);
}

void TestProfileFile::readsMalformedFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QVariantList>("fields");

    const QVariant none;
    const auto text = [](const char *value) { return QVariant(QString::fromUtf8(value)); };

    QTest::newRow("empty file") << QByteArray() << expectFields({});
    QTest::newRow("fewer than twenty records")
        << entry("\"a\"") + entry("\"b\"") << expectFields({text("a"), text("b")});
    // The reader takes off the first and last character, whatever they are, so two are the least
    // that give a value: "xy" leaves an empty one, "x" leaves none.
    QTest::newRow("one-character record gives no value")
        << entry("x") + entry("\"b\"") << expectFields({none, text("b")});
    QTest::newRow("two-character record gives an empty value")
        << entry("xy") << expectFields({text("")});
    QTest::newRow("record without content gives no value")
        << QByteArray("\"{\"\r\n\"}\"\r\n") + entry("\"b\"") << expectFields({none, text("b")});
    // Characters count as code points, not UTF-16 units. The clef takes two units, so counting
    // units would give an empty value for the first record and leave half a clef at each end of
    // the second.
    QTest::newRow("one character beyond the BMP gives no value")
        << entry("𝄞") + entry("𝄞ab𝄞") << expectFields({none, text("ab")});
    QTest::newRow("content before the first opening line is dropped")
        << "stray\r\nlines\r\n" + entry("\"a\"") << expectFields({text("a")});
    QTest::newRow("content after the last closing line is dropped")
        << entry("\"a\"") + "\"tail\"\r\n" << expectFields({text("a")});
    // A closing line stores the content gathered so far but does not clear it. The second one
    // therefore stores both lines, and only the outermost quotes are taken off, so the inner two
    // stay in the value.
    QTest::newRow("closing line twice repeats the record, extended")
        << entry("\"a\"") + "\"b\"\r\n\"}\"\r\n" << expectFields({text("a"), text("a\"\r\n\"b")});
    // The opening brace wins: what was gathered is dropped and a new record starts, so "lost" does
    // not even take up a field.
    QTest::newRow("line holding both braces opens a record")
        << QByteArray("\"{\"\r\n\"lost\"\r\n\"}{\"\r\n\"kept\"\r\n\"}\"\r\n")
        << expectFields({text("kept")});
    QTest::newRow("brace anywhere in a line counts")
        << QByteArray("x{x\r\n\"a\"\r\n  }  \r\n") << expectFields({text("a")});
    QTest::newRow("CR only file") << QByteArray("\r\r\r\r") << expectFields({});
    QTest::newRow("lone CR line ends") << QByteArray("\"{\"\r\"a\"\r\"}\"\r\"{\"\r\"b\r\nc\"\r\"}\"")
                                       << expectFields({text("a"), text("b\r\nc")});
    // The part after the first record has no CR, so it is one single line. It holds both braces
    // and so opens a record that no later line closes, and "c" is never stored.
    QTest::newRow("LF inside a line is part of the value")
        << entry("\"a\nb\"") + "\"{\"\n\"c\"\n\"}\"\n" << expectFields({text("a\nb")});
    QTest::newRow("last line without line end") << QByteArray("\"{\"\r\n\"a\"\r\n\"}\"")
                                                << expectFields({text("a")});

    QByteArray many;
    QVariantList twenty;
    for (int n = 1; n <= 22; ++n) {
        many += entry("\"" + QByteArray::number(n) + "\"");
        if (n <= 20)
            twenty.append(QString::number(n));
    }
    QTest::newRow("records after the twentieth are ignored") << many << twenty;
}

void TestProfileFile::readsMalformedFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QVariantList, fields);

    QFile file(infoFile(QStringLiteral("Malformed.txt")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
    file.close();
    QCOMPARE(asList(readProfileFile(QStringLiteral("Malformed"))), fields);
}

void TestProfileFile::fieldsWithoutValueKeepTheirTarget()
{
    ArticleProfile target = distinctProfile();
    applyFields(target, readProfileFile(QStringLiteral("Not there")));
    QCOMPARE(target, distinctProfile());

    QFile file(infoFile(QStringLiteral("Short.txt")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Three records for three outcomes: a value replaces the title, "x" is too short to give one
    // and leaves field 2 as it was, and the pair of quotes is a real but empty value that clears
    // field 3, the article. Fields 4 to 20 have no record and keep their text.
    file.write(entry("\"New title\"") + entry("x") + entry("\"\""));
    file.close();
    applyFields(target, readProfileFile(QStringLiteral("Short")));

    ArticleProfile expected = distinctProfile();
    expected.title = QStringLiteral("New title");
    expected.article.clear();
    QCOMPARE(target, expected);
}

void TestProfileFile::cutShortWriteKeepsTheFile_data()
{
    addCutShortRows();
}

// The profile's content cut short anywhere on its way to the disk is told of
// in words, and the file stays as it was, with nothing left beside it.
void TestProfileFile::cutShortWriteKeepsTheFile()
{
    QFETCH(qint64, taken);
    ArticleProfile profile = distinctProfile();
    profile.title = QStringLiteral("Kept");
    QVERIFY(writeProfileFile(profile));
    const QString path = infoFile(QStringLiteral("Kept.txt"));
    const QByteArray before = readBytes(path);
    const QStringList filesBefore = filesBelow(m_folder->path());

    ArticleProfile changed = profile;
    changed.article = QStringLiteral("A new article\r\nof two lines");
    const QByteArray whole = ProfileFormat::encode(changed);
    const qint64 capacity = capacityFor(taken, whole.size());
    QString error;
    const bool written = saveCutShort(
        path, capacity,
        [&changed](QIODevice *device, QString *why) {
            return ProfileFormat::write(device, changed, why);
        },
        &error);

    // With room for everything the save has to succeed and leave exactly the encoded bytes; only a
    // smaller capacity counts as cut short.
    if (capacity >= whole.size()) {
        QVERIFY2(written, qPrintable(error));
        QCOMPARE(readBytes(path), whole);
        return;
    }
    QVERIFY(!written);
    // "Unknown error" is what a QIODevice reports when no text was set, so finding it would mean
    // that the cause got lost on the way.
    QVERIFY2(!error.isEmpty() && !error.contains(QStringLiteral("Unknown error")), qPrintable(error));
    QCOMPARE(readBytes(path), before);
    QCOMPARE(filesBelow(m_folder->path()), filesBefore);
}

void TestProfileFile::failedWriteKeepsThePreviousFile()
{
    ArticleProfile profile = distinctProfile();
    profile.title = QStringLiteral("Kept");
    profile.password = QStringLiteral("secret-password");

#ifdef Q_OS_UNIX
    QString error;
    QVERIFY(writeProfileFile(profile));
    const QByteArray before = readBytes(infoFile(QStringLiteral("Kept.txt")));
    const QStringList filesBefore = filesBelow(m_folder->path());

    // A file size limit makes the disk refuse the new, longer file half way,
    // as a full disk would.
    profile.article = QString(200'000, QLatin1Char('A'));
    rlimit previous{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &previous), 0);
    // Passing the limit raises SIGXFSZ, which by default ends the process. With the signal
    // ignored, the write fails with an error instead.
    const auto previousSignal = std::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit is lowered. The hard limit stays as copied, so an ordinary process may
    // raise the soft one again. The article's 200,000 characters go well past 8192 bytes.
    rlimit small = previous;
    small.rlim_cur = 8192;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool written = writeProfileFile(profile, &error);
    // Limit and signal handling belong to the whole process. They are restored before any check,
    // because a failing QVERIFY returns at once and would leave them in force for the following
    // tests.
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousSignal);

    QVERIFY(!written);
    QVERIFY(error.contains(QStringLiteral("Kept.txt")));
    QVERIFY(!error.contains(profile.password));
    QCOMPARE(readBytes(infoFile(QStringLiteral("Kept.txt"))), before);
    QCOMPARE(filesBelow(m_folder->path()), filesBefore);
#endif
}

void TestProfileFile::writeFailsWithoutInfoFolder()
{
    QVERIFY(QDir(m_folder->filePath(QStringLiteral("Info"))).removeRecursively());
    QString error;
    // The missing folder has to be reported, not made on the way.
    QVERIFY(!writeProfileFile(distinctProfile(), &error));
    QVERIFY2(error.contains(QStringLiteral("Info")), qPrintable(error));
    QVERIFY(!QFileInfo::exists(m_folder->filePath(QStringLiteral("Info"))));
    QCOMPARE(filesBelow(m_folder->path()), QStringList());
}

void TestProfileFile::titles_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("empty title") << QString() << true;
    QTest::newRow("spaces kept") << QStringLiteral("  Two  spaces ") << true;
    QTest::newRow("case kept") << QStringLiteral("MiXeD case") << true;
    QTest::newRow("dots kept") << QStringLiteral("v1.2. ...") << true;
    // With the ending these become the ordinary file names "..txt" and "...txt", which do not mean
    // the current or the parent folder.
    QTest::newRow("one dot") << QStringLiteral(".") << true;
    QTest::newRow("two dots") << QStringLiteral("..") << true;
    // 251 characters and the four of ".txt" make 255, the longest name that common file systems
    // take. The row "too long" has one more and makes 256.
    QTest::newRow("longest name") << QString(251, QLatin1Char('x')) << true;

    QTest::newRow("slash") << QStringLiteral("../Escaped") << false;
    QTest::newRow("slash inside") << QStringLiteral("a/b") << false;
    QTest::newRow("backslash") << QStringLiteral("..\\Escaped") << false;
    // System calls that take C strings would stop at the NUL and see only "Cut".
    QTest::newRow("NUL") << QStringLiteral("Cut") + QChar(u'\0') + QStringLiteral("off") << false;
    QTest::newRow("line break") << QStringLiteral("Two\r\nlines") << false;
    QTest::newRow("too long") << QString(252, QLatin1Char('x')) << false;
    // 128 two-byte characters make 256 bytes of file name.
    QTest::newRow("too long in bytes") << QString(128, QChar(u'é')) << false;
}

void TestProfileFile::titles()
{
    QFETCH(QString, title);
    QFETCH(bool, accepted);

    ArticleProfile profile = distinctProfile();
    profile.title = title;
    QString error;
    QCOMPARE(writeProfileFile(profile, &error), accepted);
    // The check made ahead of a save has to give the same verdict as the save itself and, for a
    // refused title, the same words.
    QCOMPARE(checkProfileForSave(profile).has_value(), !accepted);
    if (accepted) {
        QCOMPARE(filesBelow(m_folder->path()), QStringList{QStringLiteral("Info/") + title
                                                           + QStringLiteral(".txt")});
        QCOMPARE(readProfileFile(title)[0], title);
    } else {
        QVERIFY(!error.isEmpty());
        QCOMPARE(error, *checkProfileForSave(profile));
        QCOMPARE(filesBelow(m_folder->path()), QStringList());
    }
}

void TestProfileFile::refusedNamesStayInsideInfo()
{
    // A profile file beside Info, which a name with a path in it would reach.
    const QString outside = m_folder->filePath(QStringLiteral("Escaped.txt"));
    QFile file(outside);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // A well-formed record, so that a read that got out of Info would return "outside" in the
    // first field instead of no value.
    file.write(entry("\"outside\""));
    file.close();

    for (const QString &name : {QStringLiteral("../Escaped"), QStringLiteral("..\\Escaped")}) {
        QCOMPARE(asList(readProfileFile(name)), expectFields({}));
        QString error;
        QVERIFY(!deleteProfileFile(name, &error));
        QVERIFY(!error.isEmpty());
    }
    QVERIFY(QFile::exists(outside));
}

void TestProfileFile::linkOutOfInfoIsNotWrittenThrough()
{
    const QString outside = m_folder->filePath(QStringLiteral("elsewhere.txt"));
    QFile file(outside);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("untouched");
    file.close();
    if (!QFile::link(outside, infoFile(QStringLiteral("Linked.txt"))))
        QSKIP("This file system has no links");

    ArticleProfile profile = distinctProfile();
    profile.title = QStringLiteral("Linked");
    QString error;
    // The title itself is acceptable, so the refusal has to come from where the link leads.
    QVERIFY(!writeProfileFile(profile, &error));
    QVERIFY2(error.contains(QStringLiteral("outside")), qPrintable(error));
    QCOMPARE(readBytes(outside), QByteArray("untouched"));

    // Deleting it removes the link inside Info, not the file it points to.
    QVERIFY(deleteProfileFile(QStringLiteral("Linked")));
    QVERIFY(!QFileInfo(infoFile(QStringLiteral("Linked.txt"))).isSymLink());
    QCOMPARE(readBytes(outside), QByteArray("untouched"));
}

// The reader takes a brace anywhere in a line as a record mark, so a field stored as plain text
// must not hold one. The summary's third line, "not }", would otherwise be taken for the closing
// line.
void TestProfileFile::bracesAreRefusedNamingTheField_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("label"); // empty when the value is accepted

    QTest::newRow("opening brace in the title") << 1 << QStringLiteral("A {draft}") << QStringLiteral("Title");
    QTest::newRow("closing brace on a later line") << 2 << QStringLiteral("fine\r\n\r\nnot }")
                                                   << QStringLiteral("Summary");
    QTest::newRow("key words") << 4 << QStringLiteral("one{two") << QStringLiteral("Key Words");
    QTest::newRow("bio box") << 18 << QStringLiteral("a\r\n}") << QStringLiteral("Bio Box");
    QTest::newRow("password is stored protected") << 20 << QStringLiteral("{}") << QString();
    QTest::newRow("other brackets") << 3 << QStringLiteral("[x] (y) <z>") << QString();
}

void TestProfileFile::bracesAreRefusedNamingTheField()
{
    QFETCH(int, number);
    QFETCH(QString, value);
    QFETCH(QString, label);

    ArticleProfile profile = distinctProfile();
    profile.field(number) = value;
    const std::optional<QString> reason = checkProfileForSave(profile);
    QString error;
    const bool written = writeProfileFile(profile, &error);
    if (label.isEmpty()) {
        QCOMPARE(reason, std::nullopt);
        QVERIFY(written);
        return;
    }
    QVERIFY(reason);
    QVERIFY2(reason->contains(label), qPrintable(*reason));
    QVERIFY(!reason->contains(value));
    QVERIFY(!written);
    QCOMPARE(error, *reason);
}

void TestProfileFile::deletesOnlyItsOwnFile()
{
    ArticleProfile profile = distinctProfile();
    profile.title = QStringLiteral("Gone");
    QVERIFY(writeProfileFile(profile));
    // Begins with the first title, so a delete that matched only the start of a name would take
    // this file too.
    profile.title = QStringLiteral("Gone too");
    QVERIFY(writeProfileFile(profile));

    QVERIFY(deleteProfileFile(QStringLiteral("Gone")));
    QCOMPARE(filesBelow(m_folder->path()), QStringList{QStringLiteral("Info/Gone too.txt")});
    QString error;
    QVERIFY(!deleteProfileFile(QStringLiteral("Never was"), &error));
    QVERIFY2(error.contains(QStringLiteral("Never was.txt")), qPrintable(error));
}

void TestProfileFile::sameProfileFile()
{
    ArticleProfile profile = distinctProfile();
    profile.title = QStringLiteral("Name");
    QVERIFY(writeProfileFile(profile));

    QVERIFY(isSameProfileFile(QStringLiteral("Name"), QStringLiteral("Name")));
    QVERIFY(isSameProfileFile(QStringLiteral("Not there"), QStringLiteral("Not there")));
    QVERIFY(!isSameProfileFile(QStringLiteral("Name"), QStringLiteral("Other")));
    // This path leads to the very same file, but a name with a path in it still does not count as
    // the same.
    QVERIFY(!isSameProfileFile(QStringLiteral("Name"), QStringLiteral("../Info/Name")));

    // A name differing in case only is the same file exactly where the file
    // system ignores case.
    const bool ignoresCase = QFileInfo::exists(infoFile(QStringLiteral("NAME.txt")));
    QCOMPARE(isSameProfileFile(QStringLiteral("Name"), QStringLiteral("NAME")), ignoresCase);

    // Two different names can reach one file through a link. Where no link can be made, this check
    // is left out.
    if (QFile::link(infoFile(QStringLiteral("Name.txt")), infoFile(QStringLiteral("Alias.txt"))))
        QVERIFY(isSameProfileFile(QStringLiteral("Name"), QStringLiteral("Alias")));
}

QTEST_GUILESS_MAIN(TestProfileFile)
#include "test_profile_file.moc"
