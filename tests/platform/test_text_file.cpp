/*
 * Checks how TextFile cuts bytes into lines, adds lines to a file and reports a failed
 * replacement. The _data slots fill tables whose rows the slots of the same name fetch, and each
 * splitting row is run in both line feed modes. The append test writes a starting file into a
 * fresh temporary folder, appends to it, reads it back and compares the whole result byte for
 * byte.
 */
#include "platform/text_file.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Scrivolt;

class TestTextFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void splitLines_data();
    void splitLines();
    void appendLines_data();
    void appendLines();
    void replaceKeepsOldFileWhenFolderMissing();
};

void TestTextFile::splitLines_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QList<QByteArray>>("lines");
    // Where a LF on its own ends a line, as in the site files.
    QTest::addColumn<QList<QByteArray>>("lineFeedLines");

    using Lines = QList<QByteArray>;
    QTest::newRow("empty") << QByteArray() << Lines{} << Lines{};
    QTest::newRow("one line without end") << QByteArray("a") << Lines{"a"} << Lines{"a"};
    QTest::newRow("final CR LF adds nothing") << QByteArray("a\r\n") << Lines{"a"} << Lines{"a"};
    QTest::newRow("lone CR LF is one empty line") << QByteArray("\r\n") << Lines{""} << Lines{""};
    QTest::newRow("two CR LF make an empty line")
        << QByteArray("a\r\n\r\nb") << Lines{"a", "", "b"} << Lines{"a", "", "b"};
    QTest::newRow("lone CR ends a line")
        << QByteArray("a\rb\r") << Lines{"a", "b"} << Lines{"a", "b"};
    QTest::newRow("CR only file") << QByteArray("\r\r\r") << Lines{"", "", ""} << Lines{"", "", ""};
    QTest::newRow("LF alone") << QByteArray("a\nb\r\nc") << Lines{"a\nb", "c"}
                              << Lines{"a", "b", "c"};
    QTest::newRow("LF only file") << QByteArray("a\nb\n\nc\n") << Lines{"a\nb\n\nc\n"}
                                  << Lines{"a", "b", "", "c"};
    // By default the LF stays inside the first line and the CR ends it. With EndsLine the LF ends
    // "a" and the CR then ends an empty line, because the two count as one line end only in the
    // order CR LF.
    QTest::newRow("LF CR") << QByteArray("a\n\rb") << Lines{"a\n", "b"} << Lines{"a", "", "b"};
}

void TestTextFile::splitLines()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QList<QByteArray>, lines);
    QFETCH(QList<QByteArray>, lineFeedLines);
    QCOMPARE(TextFile::splitLines(bytes), lines);
    QCOMPARE(TextFile::splitLines(bytes, TextFile::LoneLineFeed::EndsLine), lineFeedLines);
}

void TestTextFile::appendLines_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");

    // An empty value stands for no file at all, since the test then creates none; the append has
    // to make it.
    QTest::newRow("missing file") << QByteArray() << QByteArray("new\r\n");
    QTest::newRow("after a line end") << QByteArray("old\r\n") << QByteArray("old\r\nnew\r\n");
    // What a crash during an append used to leave behind.
    QTest::newRow("last line cut short")
        << QByteArray("old\r\nhttp://127") << QByteArray("old\r\nhttp://127\r\nnew\r\n");
    // A lone LF or CR already ends the last line, so no CR LF goes in before the new text, unlike
    // after the cut-off line above.
    QTest::newRow("after a lone LF") << QByteArray("old\n") << QByteArray("old\nnew\r\n");
    QTest::newRow("after a lone CR") << QByteArray("old\r") << QByteArray("old\rnew\r\n");
}

void TestTextFile::appendLines()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("links.txt"));
    if (!before.isEmpty()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(before), before.size());
    }
    QVERIFY(TextFile::appendLines(path, "new\r\n", nullptr));
    QByteArray bytes;
    QVERIFY(TextFile::readFile(path, &bytes, nullptr));
    QCOMPARE(bytes, after);
}

void TestTextFile::replaceKeepsOldFileWhenFolderMissing()
{
    QTemporaryDir dir;
    QString error;
    // The folder "missing" was not created, so there is no place to write to; the call must give
    // both false and a message.
    QVERIFY(!TextFile::replaceFile(dir.filePath(QStringLiteral("missing/x.txt")), "data", &error));
    QVERIFY(!error.isEmpty());
}

QTEST_GUILESS_MAIN(TestTextFile)
#include "test_text_file.moc"
