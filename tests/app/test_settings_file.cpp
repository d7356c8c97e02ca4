/*
 * Checks SettingsFile against real files in a temporary folder: what load takes from the bytes,
 * what save writes back, and that a file which load refuses stays byte for byte as it was. One
 * test goes through a missing and a well-formed file; the other runs once for each row of a table
 * of malformed ones.
 */
#include "app/settings/settings_file.h"
#include "common/file_bytes.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Scrivolt;
using namespace Qt::StringLiterals;

class TestSettingsFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsAndKeepsUnknownLines();
    void fileNotInItsFormIsKept_data();
    void fileNotInItsFormIsKept();
};

void TestSettingsFile::readsAndKeepsUnknownLines()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(u"settings.txt"_s);
    // No file on disk is not an error: load succeeds and names simply have no value.
    SettingsFile missing(path);
    QVERIFY(missing.load(nullptr));
    QCOMPARE(missing.value(u"Profile"), std::nullopt);

    // LF line ends, a blank line and a name of a later version.
    writeBytes(path, "Scrivolt settings 1\nProfile=Dogs = Cats\n\nLater=x\n");
    SettingsFile file(path);
    QVERIFY(file.load(nullptr));
    // Only the first "=" separates name and value, so later ones belong to the value.
    QCOMPARE(file.value(u"Profile"), u"Dogs = Cats"_s);
    file.setValue(u"Profile"_s, u"Two\r\nlines"_s);
    file.setValue(u"ListWidth"_s, u"4000"_s);
    QString error;
    QVERIFY2(file.save(&error), qPrintable(error));
    // The CR and the LF each become a space, since a line end inside a value would start a new
    // line of the file. The blank line goes, and the new name comes last.
    QCOMPARE(readBytes(path),
             "Scrivolt settings 1\r\nProfile=Two  lines\r\nLater=x\r\nListWidth=4000\r\n");
}

void TestSettingsFile::fileNotInItsFormIsKept_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    QTest::newRow("no first line") << QByteArray("Profile=Dogs\r\n") << u"first line"_s;
    QTest::newRow("a later version") << QByteArray("Scrivolt settings 2\r\nProfile=Dogs\r\n")
                                     << u"first line"_s;
    QTest::newRow("empty file") << QByteArray() << u"first line"_s;
    QTest::newRow("line without a value")
        << QByteArray("Scrivolt settings 1\r\nProfile\r\n") << u"line 2"_s;
    QTest::newRow("name that is no name")
        << QByteArray("Scrivolt settings 1\r\nList Width=3\r\n") << u"line 2"_s;
    QTest::newRow("bytes that are no text")
        << QByteArray("Scrivolt settings 1\r\nProfile=\xff\xfe\r\n") << u"no text"_s;
    // The length, 34, is given because the bytes would otherwise end at the zero byte.
    QTest::newRow("a zero byte") << QByteArray("Scrivolt settings 1\r\nProfile=a\0b\r\n", 34)
                                 << u"no text"_s;
}

void TestSettingsFile::fileNotInItsFormIsKept()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);

    QTemporaryDir folder;
    const QString path = folder.filePath(u"settings.txt"_s);
    writeBytes(path, bytes);
    SettingsFile file(path);
    QString error;
    QVERIFY(!file.load(&error));
    QVERIFY2(error.contains(u"settings.txt"_s) && error.contains(reason), qPrintable(error));
    QVERIFY(file.isKeptAsItIs());
    QCOMPARE(file.value(u"Profile"), std::nullopt);
    // A value set after the refused load must not let save replace the file.
    file.setValue(u"Profile"_s, u"Cats"_s);
    QVERIFY(!file.save(&error));
    QCOMPARE(readBytes(path), bytes);
}

QTEST_GUILESS_MAIN(TestSettingsFile)
#include "test_settings_file.moc"
