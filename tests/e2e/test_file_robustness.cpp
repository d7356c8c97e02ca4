#include "limited_disk.h"

#include "sites/catalogue/site_catalogue.h"
#include "platform/key_file_store.h"
#include "platform/program_folder.h"
#include "profiles/article_profile.h"
#include "profiles/password_protection.h"
#include "profiles/profile_file.h"

#include "common/file_bytes.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Scrivolt;
using namespace Qt::StringLiterals;

// Outside files at their worst, below the windows: a profile file of any
// shape is read in time and memory that grow with its size alone, and a
// write that the disk cuts short is reported while the file it would have
// replaced or extended stays byte for byte as it was.
namespace {

QByteArray entry(const QByteArray &value)
{
    return "\"{\"\r\n" + value + "\r\n\"}\"\r\n";
}

enum class Disk
{
    Small,
    SizeLimit
};
enum class Write
{
    Profile,
    AddedLinks,
    KeyFile
};

} // namespace

Q_DECLARE_METATYPE(Disk)
Q_DECLARE_METATYPE(Write)

class TestFileRobustness : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();

    void oddProfileFiles_data();
    void oddProfileFiles();
    void cutShortWriteKeepsTheFile_data();
    void cutShortWriteKeepsTheFile();
    void killedWhileAddingLinks();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_disk;    // where a small disk is mounted
    QString m_program; // the program folder, on that disk
};

void TestFileRobustness::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

void TestFileRobustness::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_disk = m_dir->filePath(u"disk"_s);
    m_program = m_disk + u"/program"_s;
    QVERIFY(QDir().mkpath(m_program));
    setProgramFolder(m_program);
}

void TestFileRobustness::oddProfileFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("valuesRead");
    QTest::addColumn<int>("longestValue");

    QByteArray twenty;
    for (int field = 1; field <= 20; ++field)
        twenty += entry(field == 3 ? "\"" + QByteArray(100'000, 'a') + "\"" : "\"v\"");
    QTest::newRow("a 100,000-character line") << twenty << 20 << 100'000;

    QByteArray unended = twenty;
    unended.replace("\r\n", "");
    QTest::newRow("no line ends at all") << unended << 0 << 0;
    QByteArray lineFeeds = twenty;
    lineFeeds.replace("\r\n", "\n");
    QTest::newRow("line feeds alone") << lineFeeds << 0 << 0;
    QTest::newRow("a megabyte without a brace") << QByteArray(1 << 20, 'x') << 0 << 0;

    // Each closing line repeats the record so far, one line longer; only the
    // first twenty records can become fields, so the rest must cost nothing.
    QByteArray closings;
    for (int line = 0; line < 200'000; ++line)
        closings += "\"}\"\r\nx\r\n";
    QTest::newRow("closing lines without opening lines") << closings << 18 << 19 + 18 * 2 - 2;
}

void TestFileRobustness::oddProfileFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, valuesRead);
    QFETCH(int, longestValue);

    QVERIFY(QDir(m_program).mkdir(u"Info"_s));
    const QString path = profileFilePath(u"Odd"_s);
    writeBytes(path, bytes);

    const ProfileFields fields = readProfileFile(u"Odd"_s);
    int read = 0;
    qsizetype longest = 0;
    for (const std::optional<QString> &value : fields) {
        if (value) {
            ++read;
            longest = std::max(longest, value->size());
        }
    }
    QCOMPARE(read, valuesRead);
    QCOMPARE(longest, qsizetype(longestValue));
    QCOMPARE(readBytes(path), bytes);
}

void TestFileRobustness::cutShortWriteKeepsTheFile_data()
{
    QTest::addColumn<Disk>("disk");
    QTest::addColumn<Write>("write");
    QTest::addColumn<int>("size");

    // Qt keeps up to 16 KiB of a file's writes in a buffer of its own; a
    // smaller write only meets the disk when the file is flushed or closed,
    // a larger one goes to the disk at once. Both ways must fail cleanly.
    for (const auto &[disk, diskName] :
         {std::pair{Disk::Small, "small disk"}, std::pair{Disk::SizeLimit, "file size limit"}}) {
        for (const auto &[size, sizeName] :
             {std::pair{10'000, "buffered"}, std::pair{100'000, "direct"}}) {
            QTest::addRow("%s, profile, %s", diskName, sizeName) << disk << Write::Profile << size;
            QTest::addRow("%s, added links, %s", diskName, sizeName)
                << disk << Write::AddedLinks << size;
        }
        QTest::addRow("%s, key file", diskName) << disk << Write::KeyFile << 0;
    }
}

void TestFileRobustness::cutShortWriteKeepsTheFile()
{
#ifndef Q_OS_UNIX
    QSKIP("needs a Unix file size limit");
#else
    QFETCH(Disk, disk);
    QFETCH(Write, write);
    QFETCH(int, size);

    std::unique_ptr<SmallDisk> smallDisk;
    if (disk == Disk::Small) {
        smallDisk = std::make_unique<SmallDisk>(m_disk);
        if (!smallDisk->isMounted())
            QSKIP(qPrintable(u"no small disk can be mounted here: "_s + smallDisk->whyNot()));
        QVERIFY(QDir().mkpath(m_program));
    }

    // What a user has on disk before the write: a profile, some links and
    // the key that protects the passwords.
    QVERIFY(QDir(m_program).mkdir(u"Info"_s));
    ArticleProfile kept;
    kept.title = u"Kept"_s;
    kept.summary = u"The profile as it was"_s;
    QVERIFY(writeProfileFile(kept));
    QByteArray links;
    for (int line = 0; line < 30; ++line)
        links += "http://site" + QByteArray::number(line) + ".example/submit\r\n";
    writeBytes(programFile(u"addedlinks.txt"_s), links);
    // The key never lies in the program folder.
    const QString keyPath = m_disk + u"/keys/key"_s;
    QVERIFY(KeyFileStore(keyPath).save(PasswordProtection::newKey(), nullptr));
    const QMap<QString, QByteArray> before = contentsBelow(m_disk);

    ArticleProfile longer = kept;
    longer.article = QString(size, u'a');
    QString longLinks;
    while (longLinks.size() < size)
        longLinks += u"http://another.example/submit\n"_s;

    bool written = true;
    QString error;
    {
        std::unique_ptr<FileSizeLimit> limit;
        if (smallDisk) {
            QVERIFY(smallDisk->fill());
        } else {
            // The files above are below the limit and may not grow past it;
            // a new key file is cut short after a few bytes.
            limit = std::make_unique<FileSizeLimit>(write == Write::KeyFile ? 16 : 4096);
            QVERIFY(limit->isActive());
        }
        switch (write) {
        case Write::Profile:
            written = writeProfileFile(longer, &error);
            break;
        case Write::AddedLinks:
            written = writeAddedLinks(longLinks, &error);
            break;
        case Write::KeyFile:
            written = KeyFileStore(keyPath).save(PasswordProtection::newKey(), &error);
            break;
        }
    }

    QVERIFY(!written);
    // The user is told why in words, not with a bare "Unknown error".
    QVERIFY2(!error.isEmpty() && !error.contains(u"Unknown error"_s), qPrintable(error));
    QCOMPARE(contentsBelow(m_disk), before);
#endif
}

// A process that Add Links kills part-way, as a crash would: no file may
// grow beyond the limit, and a write past it ends the process at once.
int addLinksUntilKilled(int argc, char *argv[])
{
#ifdef Q_OS_UNIX
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    setProgramFolder(arguments.value(2));
    QString links;
    while (links.size() < 100'000)
        links += u"http://127.0.0.1:8080/a-long-pasted-link\n"_s;
    std::signal(SIGXFSZ, SIG_DFL);
    rlimit limit{};
    if (getrlimit(RLIMIT_FSIZE, &limit) != 0)
        return 2;
    limit.rlim_cur = arguments.value(3).toULong();
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
        return 2;
    writeAddedLinks(links, nullptr);
#else
    Q_UNUSED(argc);
    Q_UNUSED(argv);
#endif
    return 0;
}

// A crash while a long paste is added leaves addedlinks.txt as it was, and
// the next Add Links starts its lines on lines of their own.
void TestFileRobustness::killedWhileAddingLinks()
{
#ifndef Q_OS_UNIX
    QSKIP("needs a Unix file size limit");
#else
    const QString path = programFile(u"addedlinks.txt"_s);
    const QByteArray before = "http://kept.example/\r\nhttp://also-kept.example/\r\n";
    writeBytes(path, before);

    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {u"--add-links-until-killed"_s, m_program, u"4096"_s});
    QVERIFY(child.waitForFinished(60000));
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);
    QCOMPARE(readBytes(path), before);

    // A file that such a crash cut short: its last line is ended first.
    writeBytes(path, before + "http://127");
    QVERIFY(writeAddedLinks(u"http://next.example/"_s, nullptr));
    QCOMPARE(readBytes(path), before + "http://127\r\nhttp://next.example/\r\n");
#endif
}

int main(int argc, char *argv[])
{
    if (argc == 4 && qstrcmp(argv[1], "--add-links-until-killed") == 0)
        return addLinksUntilKilled(argc, argv);
    QCoreApplication app(argc, argv);
    TestFileRobustness test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "test_file_robustness.moc"
