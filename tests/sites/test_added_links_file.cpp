/*
 * Checks that replacing, removing or appending lines in a file of links leaves all other bytes
 * alone, mixed line ends included, and that a failed write leaves the old file whole. One test
 * calls the change function on a real file and compares the bytes afterwards. The other wraps the
 * three kinds of write in a single writer, runs it once without a limit to learn the full output,
 * then saves through it with limited room. Both start from the same four lines, in a temporary
 * folder made anew for every row.
 */
#include "common/fail_after_device.h"
#include "common/file_bytes.h"
#include "platform/text_file.h"
#include "sites/catalogue/added_links_file.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

using namespace Scrivolt;
using namespace Qt::StringLiterals;

namespace {

// Lines ending in each of the ways the site list reads, and one address twice.
const QByteArray Links = "http://one.example/\r\n"
                         "http://two.example/\r"
                         "http://one.example/\n"
                         "http://three.example/";

} // namespace

class TestAddedLinksFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();

    void changesOneLineAlone_data();
    void changesOneLineAlone();
    void cutShortWriteKeepsTheFile_data();
    void cutShortWriteKeepsTheFile();

private:
    QString linksPath() const { return m_folder->filePath(u"addedlinks.txt"_s); }
    // Hidden files are included so that a temporary file whose name starts with a dot would show
    // up too. The links file itself is part of the result.
    QStringList filesBeside() const
    {
        return QDir(m_folder->path()).entryList(QDir::Files | QDir::Hidden);
    }
    std::unique_ptr<QTemporaryDir> m_folder;
};

void TestAddedLinksFile::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
}

// The occurrence counts equal lines from 0, and a replacement without a value means that the line
// is removed.
void TestAddedLinksFile::changesOneLineAlone_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("occurrence");
    QTest::addColumn<std::optional<QString>>("replacement");
    // The file afterwards; nothing where it must stay as it was.
    QTest::addColumn<std::optional<QByteArray>>("after");

    // Only the text changes: the line still ends in "\r", and the lines around it keep their
    // "\r\n" and "\n".
    QTest::newRow("replaced, keeping its lone CR")
        << u"http://two.example/"_s << 0 << std::optional<QString>(u"http://2.example/"_s)
        << std::optional<QByteArray>("http://one.example/\r\nhttp://2.example/\r"
                                     "http://one.example/\nhttp://three.example/");
    // Occurrence 1 is the third line of the file. It goes together with its own "\n", while the
    // equal first line stays.
    QTest::newRow("the second of two alike, removed with its LF")
        << u"http://one.example/"_s << 1 << std::optional<QString>()
        << std::optional<QByteArray>("http://one.example/\r\nhttp://two.example/\r"
                                     "http://three.example/");
    // The "\n" before it belongs to the previous line and stays, so the file now ends in a line
    // end.
    QTest::newRow("the last line, without a line end, removed")
        << u"http://three.example/"_s << 0 << std::optional<QString>()
        << std::optional<QByteArray>("http://one.example/\r\nhttp://two.example/\r"
                                     "http://one.example/\n");
    QTest::newRow("a line no longer there")
        << u"http://four.example/"_s << 0 << std::optional<QString>(u"x"_s)
        << std::optional<QByteArray>();
    // Occurrence 2 asks for a third copy where there are two, which must fail rather than fall
    // back to another one.
    QTest::newRow("a third of two alike")
        << u"http://one.example/"_s << 2 << std::optional<QString>() << std::optional<QByteArray>();
}

void TestAddedLinksFile::changesOneLineAlone()
{
    QFETCH(QString, line);
    QFETCH(int, occurrence);
    QFETCH(std::optional<QString>, replacement);
    QFETCH(std::optional<QByteArray>, after);
    writeBytes(linksPath(), Links);

    QString error;
    const bool changed =
        AddedLinksFile::changeLine(linksPath(), line, occurrence, replacement, &error);
    // The optional serves twice: having a value means that success is expected, and the value is
    // the expected content.
    QCOMPARE(changed, after.has_value());
    QCOMPARE(readBytes(linksPath()), after.value_or(Links));
    // A refusal has to name both the file and the line that was not found.
    if (!after)
        QVERIFY2(error.contains(u"addedlinks.txt"_s) && error.contains(line), qPrintable(error));
    QCOMPARE(filesBeside(), QStringList{u"addedlinks.txt"_s});
}

// Crosses the three kinds of write, numbered 0 to 2, with every cut point, one row for each pair.
void TestAddedLinksFile::cutShortWriteKeepsTheFile_data()
{
    QTest::addColumn<int>("write");
    QTest::addColumn<qint64>("taken");
    for (const auto &[write, name] :
         {std::pair{0, "a line replaced"}, std::pair{1, "a line removed"},
          std::pair{2, "links added"}}) {
        for (const CutShort &cut : cutShortPoints())
            QTest::addRow("%s, %s", name, cut.name) << write << cut.taken;
    }
}

// Each way the file is written, cut short anywhere on its way to the disk,
// is told of in words, and the file stays as it was, with nothing left
// beside it.
void TestAddedLinksFile::cutShortWriteKeepsTheFile()
{
    QFETCH(int, write);
    QFETCH(qint64, taken);
    writeBytes(linksPath(), Links);

    const std::optional<AddedLinksFile::LinePlace> line =
        AddedLinksFile::findLine(Links, u"http://two.example/"_s, 0);
    // The writer below dereferences this place, so the test must stop here if the line was not
    // found.
    QVERIFY(line);
    const std::optional<QString> replacement =
        write == 0 ? std::optional<QString>(u"http://2.example/"_s) : std::nullopt;
    const QByteArray added = "http://four.example/\r\n";
    // Runs twice, for the measurement and for the save, and must give the same bytes both times
    // for the comparison of lengths to hold.
    const TextFile::ContentWriter writer = [&](QIODevice *device, QString *why) {
        if (write == 2)
            return TextFile::writeAppended(device, Links, added, why);
        return AddedLinksFile::writeChanged(device, Links, *line, replacement, why);
    };
    QByteArray whole;
    {
        // With the largest possible limit the device never runs full, so it collects the complete
        // output.
        FailAfterDevice all(std::numeric_limits<qint64>::max());
        all.open(QIODevice::WriteOnly);
        QVERIFY(writer(&all, nullptr));
        whole = all.taken();
    }
    const qint64 capacity = capacityFor(taken, whole.size());

    QString error;
    const bool written = saveCutShort(linksPath(), capacity, writer, &error);
    // A cut point at or past the end cuts nothing, so the save must succeed. The replaced version
    // is 80 bytes long: room for 80 is enough, room for 79 has to fail.
    if (capacity >= whole.size()) {
        QVERIFY2(written, qPrintable(error));
        QCOMPARE(readBytes(linksPath()), whole);
        // The original has no line end after its last address, so appending must put "\r\n" first,
        // or two addresses would run together on one line.
        QCOMPARE(whole, write == 2   ? Links + "\r\n" + added
                        : write == 0 ? QByteArray("http://one.example/\r\nhttp://2.example/\r"
                                                  "http://one.example/\nhttp://three.example/")
                                     : QByteArray("http://one.example/\r\n"
                                                  "http://one.example/\nhttp://three.example/"));
        return;
    }
    QVERIFY(!written);
    // "Unknown error" is Qt's text for a device on which no error was set, so it would tell the
    // user nothing about the cause.
    QVERIFY2(!error.isEmpty() && !error.contains(u"Unknown error"_s), qPrintable(error));
    QCOMPARE(readBytes(linksPath()), Links);
    // The partly written temporary file must be gone as well.
    QCOMPARE(filesBeside(), QStringList{u"addedlinks.txt"_s});
}

QTEST_GUILESS_MAIN(TestAddedLinksFile)
#include "test_added_links_file.moc"
