/*
 * Checks how profiles kept as text files in a folder named Info are listed, preselected, saved,
 * renamed and replaced, and how leftovers of interrupted saves are recognised. A fresh temporary
 * directory becomes the program folder before every test and every data row, so the functions
 * under test find their files there and no row sees those of another. The tests put files in
 * place, call a function, then compare the outcome with the list held in memory, the bytes on disk
 * or both. Functions ending in _data supply the rows that the function of the same name fetches
 * column by column.
 */
#include "platform/program_folder.h"
#include "profiles/profile_file.h"
#include "profiles/profile_folder.h"
#include "profiles/profile_save.h"

#include "common/file_bytes.h"
#include "common/memory_list_box.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Scrivolt;
using namespace Qt::StringLiterals;

namespace {

// Builds a profile with only these two fields set; the others keep their defaults, so the bytes
// saved for two test profiles differ through title and summary alone.
ArticleProfile profile(const QString &title, const QString &summary = QString())
{
    ArticleProfile result;
    result.title = title;
    result.summary = summary;
    return result;
}

} // namespace

class TestProfileFolder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();

    void listsProfileFilesInCaseInsensitiveOrder();
    void missingFolderListsNothing();
    void preselection_data();
    void preselection();
    void selectionAfterRemoval_data();
    void selectionAfterRemoval();

    void editOntoAnotherNameOfTheSameFileDeletesNothing();
    void replacingAnotherProfile_data();
    void replacingAnotherProfile();
    void refusedSaveChangesNothing_data();
    void refusedSaveChangesNothing();

    void unfinishedSavesAreNamedAndKept_data();
    void unfinishedSavesAreNamedAndKept();

private:
    QString infoPath(const QString &fileName) const
    {
        return m_dir->filePath(QStringLiteral("Info/") + fileName);
    }
    // Leaves an empty file, closed when the QFile goes out of scope. A failed QVERIFY returns from
    // this helper only: the test is marked as failed, but its caller runs on.
    void touch(const QString &fileName) const
    {
        QFile file(infoPath(fileName));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }

    // Owns the program folder of the current row. Its destructor deletes the directory with
    // everything in it.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestProfileFolder::initTestCase()
{
    // Sends QStandardPaths to test locations, so that nothing looked up through it reaches the
    // user's real settings or data.
    QStandardPaths::setTestModeEnabled(true);
}

void TestProfileFolder::init()
{
    // The new directory is created before the assignment deletes the previous one, so the two
    // cannot share a path.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("Info")));
    // Must come after the directory is known to be valid: from here on the profile functions work
    // in its Info folder, the same one infoPath() builds its paths from.
    setProgramFolder(m_dir->path());
}

void TestProfileFolder::listsProfileFilesInCaseInsensitiveOrder()
{
    // The names mix letter case on purpose: a plain comparison of character codes would put
    // "Banana" and "Big Dogs" before "apple". "Upper.TXT" is expected to be left out, so the
    // extension counts in lower case only, and ".txt" is a hidden file on Unix that the listing
    // must still find.
    for (const char *name : {"dogs.txt", "Big Dogs.txt", ".txt", "apple.txt", "Banana.txt",
                             "notes.doc", "Upper.TXT", "a.txt.bak"})
        touch(QString::fromLatin1(name));
    // A listing that went by name alone would show this directory as a profile called "folder".
    QVERIFY(QDir(m_dir->filePath(QStringLiteral("Info"))).mkdir(QStringLiteral("folder.txt")));

    // ".txt" is the profile of the empty title; a folder or another
    // extension is no profile file.
    QCOMPARE(listProfileNames(),
             (QStringList{QString(), QStringLiteral("apple"), QStringLiteral("Banana"),
                          QStringLiteral("Big Dogs"), QStringLiteral("dogs")}));
}

void TestProfileFolder::missingFolderListsNothing()
{
    QVERIFY(QDir(m_dir->filePath(QStringLiteral("Info"))).removeRecursively());
    QCOMPARE(listProfileNames(), QStringList());
}

// The rows set out the rule: the first item containing the title wins, with letter case counting;
// if none does, index 0 is taken, and -1 is left for an empty list. "Dogs" therefore gives 1,
// because "Big Dogs" contains it and comes before the exact match at 2.
void TestProfileFolder::preselection_data()
{
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("selected");

    const QStringList pets{QStringLiteral("Cats"), QStringLiteral("Big Dogs"),
                           QStringLiteral("Dogs")};
    QTest::newRow("empty list") << QStringList() << QStringLiteral("Dogs") << -1;
    QTest::newRow("no title yet") << pets << QString() << 0;
    QTest::newRow("first item holding the title") << pets << QStringLiteral("Dogs") << 1;
    QTest::newRow("title inside a later item") << pets << QStringLiteral("Big") << 1;
    QTest::newRow("case counts") << pets << QStringLiteral("dogs") << 0;
    QTest::newRow("no item holds it") << pets << QStringLiteral("Birds") << 0;
    // An empty title is contained in "Cats" but is expected not to match an empty item, hence 1
    // here. In the next row nothing matches, and the fallback gives 0.
    QTest::newRow("empty item holds no empty title")
        << QStringList{QString(), QStringLiteral("Cats")} << QString() << 1;
    QTest::newRow("only an empty item") << QStringList{QString()} << QString() << 0;
}

void TestProfileFolder::preselection()
{
    QFETCH(QStringList, items);
    QFETCH(QString, title);
    QFETCH(int, selected);
    QCOMPARE(preselectedProfileIndex(items, title), selected);
}

// The rows agree with the smaller of removed and remaining - 1: the entry that moves up into the
// gap is selected, or the new last one. Removing index 2 of three leaves two, so min(2, 1) = 1;
// removing the only item gives min(0, -1) = -1, no selection.
void TestProfileFolder::selectionAfterRemoval_data()
{
    QTest::addColumn<int>("removed");
    QTest::addColumn<int>("remaining");
    QTest::addColumn<int>("selected");

    QTest::newRow("first of three") << 0 << 2 << 0;
    QTest::newRow("middle of three") << 1 << 2 << 1;
    QTest::newRow("last of three") << 2 << 2 << 1;
    QTest::newRow("only item") << 0 << 0 << -1;
}

void TestProfileFolder::selectionAfterRemoval()
{
    QFETCH(int, removed);
    QFETCH(int, remaining);
    QFETCH(int, selected);
    // The namespace is needed: inside this class the bare name finds the test function itself,
    // which takes no arguments.
    QCOMPARE(Scrivolt::selectionAfterRemoval(removed, remaining), selected);
}

// Two names of one file stand here for a change of letter case on a file
// system that ignores case: deleting the old name would delete the profile
// just written.
void TestProfileFolder::editOntoAnotherNameOfTheSameFileDeletesNothing()
{
    QVERIFY(writeProfileFile(profile(QStringLiteral("Dogs"), QStringLiteral("old"))));
    // The link target is relative and so resolves inside Info, next to the link. Creating it needs
    // a file system where the two spellings are different names.
    QVERIFY(QFile::link(QStringLiteral("Dogs.txt"), infoPath(QStringLiteral("dogs.txt"))));

    // The selected entry, index 0, is the profile being edited; its text gives the old name that
    // the save compares with the new title.
    MemoryListBox list({QStringLiteral("Dogs")}, 0);
    QString error;
    QVERIFY(saveEditedProfile(ArticleEditorMode::Edit,
                              profile(QStringLiteral("dogs"), QStringLiteral("new")), list,
                              &error));

    // Reading by the old name checks two things at once: Dogs.txt was not deleted, and the new
    // text went into that file rather than into a separate one in place of the link. Element 1 is
    // the summary.
    QCOMPARE(readProfileFile(QStringLiteral("Dogs"))[1], QStringLiteral("new"));
    QCOMPARE(list.items, QStringList{QStringLiteral("dogs")});
    QCOMPARE(list.selectedIndex(), 0);
}

void TestProfileFolder::replacingAnotherProfile_data()
{
    QTest::addColumn<bool>("edit");
    QTest::addColumn<QString>("title");
    // Whether saving would replace another profile than the edited one.
    QTest::addColumn<bool>("replaces");
    QTest::addColumn<QStringList>("listedAfter");

    const QString cats = QStringLiteral("Cats");
    const QString dogs = QStringLiteral("Dogs");
    const QString eels = QStringLiteral("Eels");
    QTest::newRow("add, new title") << false << eels << false << QStringList{cats, dogs, eels};
    // Adding puts the new entry at the end, so the replaced "Cats" goes from the front and comes
    // back after "Dogs".
    QTest::newRow("add, listed title") << false << cats << true << QStringList{dogs, cats};
    // A folder is not a profile, so there is nothing to ask about, yet the file cannot be written
    // over it. The save fails and the list stays as it was.
    QTest::newRow("add, a folder of that name")
        << false << QStringLiteral("Folder") << false << QStringList{cats, dogs};
    QTest::newRow("edit, same title") << true << dogs << false << QStringList{cats, dogs};
    QTest::newRow("edit, another name of the same file")
        << true << QStringLiteral("dogs") << false << QStringList{cats, QStringLiteral("dogs")};
    // The edited "Dogs" entry becomes "Cats" and the earlier "Cats" entry goes, which leaves one.
    QTest::newRow("edit, onto another profile") << true << cats << true << QStringList{cats};
    QTest::newRow("edit, new title") << true << eels << false << QStringList{cats, eels};
}

// A replaced profile is asked about first, and once replaced it leaves the
// list: no profile is listed twice.
void TestProfileFolder::replacingAnotherProfile()
{
    QFETCH(bool, edit);
    QFETCH(QString, title);
    QFETCH(bool, replaces);
    QFETCH(QStringList, listedAfter);

    QVERIFY(writeProfileFile(profile(QStringLiteral("Cats"), QStringLiteral("cats"))));
    QVERIFY(writeProfileFile(profile(QStringLiteral("Dogs"), QStringLiteral("dogs"))));
    // Another name of the file of "Dogs", as on a file system that ignores case.
    QVERIFY(QFile::link(QStringLiteral("Dogs.txt"), infoPath(QStringLiteral("dogs.txt"))));
    QVERIFY(QDir(m_dir->filePath(QStringLiteral("Info"))).mkdir(QStringLiteral("Folder.txt")));
    const ArticleEditorMode mode = edit ? ArticleEditorMode::Edit : ArticleEditorMode::Add;

    // Index 1 makes "Dogs" the edited profile in the rows that edit.
    MemoryListBox list({QStringLiteral("Cats"), QStringLiteral("Dogs")}, 1);
    // Asked before the save, since saving changes both the files and the list that the answer
    // depends on.
    QCOMPARE(replacesAnotherProfile(mode, title, list), replaces);
    // The result is not checked here because the row with the folder is meant to fail; the list
    // shows the outcome in either case.
    saveEditedProfile(mode, profile(title, QStringLiteral("new")), list);
    QCOMPARE(list.items, listedAfter);
}

void TestProfileFolder::refusedSaveChangesNothing_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("summary");
    QTest::addColumn<QString>("reasonHolds");

    QTest::newRow("title that is no file name")
        << QStringLiteral("a/b") << QString() << QStringLiteral("title");
    // The brace stands on the second line of the summary, so checking the first line alone would
    // let it through. The message has to name the field concerned.
    QTest::newRow("brace on a line of a value")
        << QStringLiteral("Cats") << QStringLiteral("fine\r\nnot {fine}")
        << QStringLiteral("Summary");
    // A folder where the new file would go: writing fails even for root.
    QTest::newRow("write error") << QStringLiteral("Blocked") << QString()
                                 << QStringLiteral("Blocked.txt");
}

// Every refusal and failure comes before anything is deleted or listed.
void TestProfileFolder::refusedSaveChangesNothing()
{
    QFETCH(QString, title);
    QFETCH(QString, summary);
    QFETCH(QString, reasonHolds);

    QVERIFY(writeProfileFile(profile(QStringLiteral("Dogs"), QStringLiteral("kept"))));
    QVERIFY(QDir(m_dir->filePath(QStringLiteral("Info"))).mkdir(QStringLiteral("Blocked.txt")));
    const QByteArray before = readBytes(infoPath(QStringLiteral("Dogs.txt")));

    // Both modes run on the same folder, so the first refusal must leave it fit for the second.
    // Editing is the riskier one: a rename deletes the old file, here Dogs.txt, and that may
    // happen only after the new file is written.
    for (const ArticleEditorMode mode : {ArticleEditorMode::Add, ArticleEditorMode::Edit}) {
        MemoryListBox list({QStringLiteral("Birds"), QStringLiteral("Dogs")}, 1);
        QString error;
        QVERIFY(!saveEditedProfile(mode, profile(title, summary), list, &error));
        QVERIFY2(error.contains(reasonHolds, Qt::CaseInsensitive), qPrintable(error));
        // The extra parentheses keep the macro from taking the comma between the two strings as
        // the start of another argument.
        QCOMPARE(list.items, (QStringList{QStringLiteral("Birds"), QStringLiteral("Dogs")}));
        QCOMPARE(list.selectedIndex(), 1);
        QCOMPARE(readBytes(infoPath(QStringLiteral("Dogs.txt"))), before);
    }
    // Neither "Cats" nor a part of "a/b" was left behind, and the folder Blocked.txt does not
    // count as a profile.
    QCOMPARE(listProfileNames(), QStringList{QStringLiteral("Dogs")});
}

// To be named, a file must pass every test: a profile's file name, a dot and exactly six letters;
// a whole save whose title fits that name; and, where the profile already has a file, different
// content and a later time. Most rows that expect false break just one of these.
void TestProfileFolder::unfinishedSavesAreNamedAndKept_data()
{
    QTest::addColumn<QString>("fileName");
    // What the file holds: a save of "Dogs" as Dogs.txt holds it ("same"), a
    // newer one ("newer"), a save of "Eels" or "Cats", a save cut short,
    // notes, or a link to a newer save.
    QTest::addColumn<QString>("holds");
    // Whether the file is older than Dogs.txt.
    QTest::addColumn<bool>("older");
    QTest::addColumn<bool>("named");

    QTest::newRow("a save cut short") << u"Dogs.txt.NKrxlu"_s << u"newer"_s << false << true;
    QTest::newRow("a save cut short, letters of one case")
        << u"Dogs.txt.nkrxlu"_s << u"newer"_s << false << true;
    // There is no Eels.txt to compare with, so a whole save of that title is enough.
    QTest::newRow("a new profile's save cut short")
        << u"Eels.txt.zTIAgR"_s << u"eels"_s << false << true;
    QTest::newRow("the author's copy") << u"Dogs.txt.Backup"_s << u"same"_s << false << false;
    QTest::newRow("an older version kept by hand")
        << u"Dogs.txt.OLDold"_s << u"newer"_s << true << false;
    // The name says "Dogs" but the content is a save of "Cats", so the title inside has to agree
    // with the file name.
    QTest::newRow("another profile's save") << u"Dogs.txt.AbCdEf"_s << u"cats"_s << false << false;
    QTest::newRow("not whole") << u"Dogs.txt.XyZabc"_s << u"cut"_s << false << false;
    QTest::newRow("notes") << u"Dogs.txt.QwErTy"_s << u"notes"_s << false << false;
    QTest::newRow("five letters") << u"Dogs.txt.AbCdE"_s << u"newer"_s << false << false;
    QTest::newRow("a digit") << u"Dogs.txt.AbCd3f"_s << u"newer"_s << false << false;
    QTest::newRow("not a profile's name") << u"Dogs.doc.AbCdEf"_s << u"newer"_s << false << false;
    QTest::newRow("a link") << u"Dogs.txt.LiNkEd"_s << u"link"_s << false << false;
}

// A crash at the very end of a save leaves the whole new file under its
// temporary name, a name the author may as well give a file: nothing in Info
// is ever removed, and only what looks like a newer save is named.
void TestProfileFolder::unfinishedSavesAreNamedAndKept()
{
    QFETCH(QString, fileName);
    QFETCH(QString, holds);
    QFETCH(bool, older);
    QFETCH(bool, named);

    // The bytes a save writes for each profile.
    QMap<QString, QByteArray> saves;
    // Real saves supply the bytes, so the test follows the file format if it changes.
    const QList<std::pair<QString, ArticleProfile>> written{
        {u"newer"_s, profile(u"Dogs"_s, u"newer"_s)},
        {u"eels"_s, profile(u"Eels"_s)},
        {u"cats"_s, profile(u"Cats"_s)},
    };
    for (const auto &[key, saved] : written) {
        QVERIFY(writeProfileFile(saved));
        saves[key] = readBytes(infoPath(saved.title + u".txt"_s));
        // Removed again so that Info holds no Eels.txt or Cats.txt, and so that Dogs.txt can be
        // written anew below with another summary.
        QVERIFY(QFile::remove(infoPath(saved.title + u".txt"_s)));
    }
    QVERIFY(writeProfileFile(profile(u"Dogs"_s, u"about dogs\r\non two lines"_s)));
    const QByteArray dogs = readBytes(infoPath(u"Dogs.txt"_s));
    saves[u"same"_s] = dogs;
    // Without its last five bytes the save no longer reads as complete.
    saves[u"cut"_s] = saves[u"newer"_s].chopped(5);
    saves[u"notes"_s] = "my notes\r\n";

    const QString path = infoPath(fileName);
    const QString elsewhere = m_dir->filePath(u"elsewhere"_s);
    // The target is a whole, newer save kept outside Info, so being a link is the one thing that
    // can rule it out.
    if (holds == u"link"_s) {
        writeBytes(elsewhere, saves[u"newer"_s]);
        QVERIFY(QFile::link(elsewhere, path));
    } else {
        writeBytes(path, saves.value(holds));
    }
    const QDateTime dogsTime = QFileInfo(infoPath(u"Dogs.txt"_s)).lastModified();
    QFile file(holds == u"link"_s ? elsewhere : path);
    // ReadWrite keeps the content, while WriteOnly alone would empty the file. It has to be open
    // for setFileTime() to work.
    QVERIFY(file.open(QIODevice::ReadWrite));
    // Times are set by hand because files written in quick succession may carry the same one: an
    // hour before Dogs.txt for an older file, one second after it for a newer one.
    QVERIFY(file.setFileTime(older ? dogsTime.addSecs(-3600) : dogsTime.addSecs(1),
                             QFileDevice::FileModificationTime));
    file.close();
    const QByteArray before = readBytes(path);

    QCOMPARE(unfinishedProfileSaves(), named ? QStringList{fileName} : QStringList());
    QCOMPARE(readBytes(path), before);
    QCOMPARE(readBytes(infoPath(u"Dogs.txt"_s)), dogs);
}

// No GUI application is needed, since MemoryListBox takes the place of a list box on screen. The
// include that follows is required because a class with Q_OBJECT is defined in this .cpp file.
QTEST_GUILESS_MAIN(TestProfileFolder)
#include "test_profile_folder.moc"
