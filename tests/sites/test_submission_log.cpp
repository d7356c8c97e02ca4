#include "common/fail_after_device.h"
#include "common/file_bytes.h"
#include "common/pipe_watch.h"
#include "e2e/limited_disk.h"
#include "platform/locked_append.h"
#include "platform/text_file.h"
#include "sites/submissions/submission_log.h"
#include "sites/submissions/submission_recorder.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <optional>

using namespace Scrivolt;
using namespace Qt::StringLiterals;

namespace {

const QDateTime Noon(QDate(2026, 3, 14), QTime(12, 0, 0));

Submission record(const QString &site, Submission::Action action = Submission::Action::Submitted,
                  const QDateTime &when = Noon, const QString &profile = u"Ten Tips"_s)
{
    return Submission{when,
                      profile,
                      site,
                      u"http://"_s + site + u".example/"_s,
                      u"http://"_s + site + u".example/submit"_s,
                      u"http://"_s + site + u".example/post"_s,
                      action};
}

QByteArray header()
{
    return SubmissionLog::headerLine();
}

// The child process of twoCopiesAppendAtOnce: appends `count` records named
// after `who`, as a second copy of Scrivolt would.
int appendAsChild(const QString &path, const QString &who, int count)
{
    for (int i = 0; i < count; ++i) {
        QString error;
        if (!SubmissionLog::append(path, record(u"%1-%2"_s.arg(who).arg(i)), &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
    }
    return 0;
}

} // namespace

class TestSubmissionLog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();

    void roundTripOfAwkwardText();
    void authorEditedFile_data();
    void authorEditedFile();
    void latestRecordDecidesTheMark();
    void twoCopiesAppendAtOnce();
    void fullDiskLeavesTheFileAsItWas_data();
    void fullDiskLeavesTheFileAsItWas();
    void cutShortRecordLeavesTheFileAsItWas_data();
    void cutShortRecordLeavesTheFileAsItWas();
    void notAPlainFileIsLeftAlone_data();
    void notAPlainFileIsLeftAlone();
    void onlyAFilledPageIsRecorded();
    void recordHoldsNoSecrets_data();
    void recordHoldsNoSecrets();
    void frameSubmissionNeedsThePagesWord_data();
    void frameSubmissionNeedsThePagesWord();

private:
    QString logPath() const { return m_folder->filePath(u"submissions.csv"_s); }
    std::unique_ptr<QTemporaryDir> m_folder;
};

void TestSubmissionLog::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
}

void TestSubmissionLog::roundTripOfAwkwardText()
{
    Submission awkward = record(u"ezine, \"best\""_s);
    awkward.profile = u"=SUM(A1) \u00e9t\u00e9 \u2014 'quoted'"_s;
    awkward.pageAddress = u"-1"_s;
    awkward.formTarget = u"line\r\nbreak"_s;
    Submission cleared = record(u"'apostrophe"_s, Submission::Action::Cleared);
    // A cell that starts with a byte-order mark keeps it.
    cleared.pageAddress = u"\uFEFF"_s;
    QString error;
    QVERIFY2(SubmissionLog::append(logPath(), awkward, &error), qPrintable(error));
    QVERIFY2(SubmissionLog::append(logPath(), cleared, &error), qPrintable(error));

    const QByteArray bytes = readBytes(logPath());
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"
                             "Date,Profile,Site,Site Address,Page Address,Form "
                             "Target,Action\r\n"));
    // A spreadsheet runs no formula from the file.
    QVERIFY(bytes.contains(",'=SUM(A1) "));
    QVERIFY(bytes.contains(",'-1,"));
    QVERIFY(bytes.endsWith(",Cleared\r\n"));

    SubmissionFile contents;
    QVERIFY(SubmissionLog::read(logPath(), &contents, &error));
    QCOMPARE(contents.unreadableLines, 0);
    QCOMPARE(contents.records, (QList<Submission>{awkward, cleared}));

    // No password or field value can be in a record: it has no place for one.
    QVERIFY(!SubmissionLog::recordLine(awkward).contains("Password"));
}

void TestSubmissionLog::authorEditedFile_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<int>("records");
    QTest::addColumn<int>("unreadable");
    // The line the record is written as, where it is not Scrivolt's own order.
    QTest::addColumn<QByteArray>("appended");

    const QByteArray line = "2026-03-10 09:00:00,Ten Tips,goarticles,,,,Submitted";
    QTest::newRow("missing") << QByteArray() << 0 << 0 << QByteArray();
    QTest::newRow("emptied") << QByteArray("") << 0 << 0 << QByteArray();
    QTest::newRow("last line without its line end") << header() + line << 1 << 0 << QByteArray();
    QTest::newRow("line feeds only, from another editor")
        << header().replace("\r\n", "\n") + line + "\n"
        << 1 << 0 << QByteArray();
    QTest::newRow("old Mac line ends")
        << header().replace("\r\n", "\r") + line + "\r" << 1 << 0 << QByteArray();
    QTest::newRow("dates a spreadsheet wrote again")
        << header() + "2026-03-10 9:00,Ten Tips,a,,,,Submitted\r\n"
                      "3/10/2026 9:00,Ten Tips,b,,,,Submitted\r\n"
                      "10.3.2026 09:00:00,Ten Tips,c,,,,Submitted\r\n"
        << 3 << 0 << QByteArray();
    QTest::newRow("header removed") << line + "\r\n" << 1 << 0 << QByteArray();
    QTest::newRow("columns reordered, one added, blank lines")
        << QByteArray("Site,Notes,Action,Date,Profile\r\n\r\n"
                      "goarticles,\"sent, twice\",marked,2026-03-10 09:00:00,Ten Tips\r\n")
        << 1 << 0 << QByteArray("hubpages,,Submitted,2026-03-14 12:00:00,Ten Tips\r\n");
    QTest::newRow("unreadable lines among good ones")
        << header() + line + "\r\n" + "not a date,Ten Tips,x,,,,Submitted\r\n" +
               "2026-03-10 09:00:00,Ten Tips,x,,,,Posted by owl\r\n" +
               "2026-03-10 09:00:00,Ten \"Tips,x,,,,Submitted\r\n" +
               "2026-03-10 09:00:00,Ten Tips\r\n" + line + "\r\n" +
               "\"2026-03-10 09:00:00,an open quote that never closes\r\n"
        << 2 << 5 << QByteArray();
}

void TestSubmissionLog::authorEditedFile()
{
    QFETCH(QByteArray, before);
    QFETCH(int, records);
    QFETCH(int, unreadable);
    QFETCH(QByteArray, appended);

    const bool missing = QByteArray(QTest::currentDataTag()) == "missing";
    if (!missing)
        writeBytes(logPath(), before);
    SubmissionFile contents;
    QString error;
    QVERIFY(SubmissionLog::read(logPath(), &contents, &error));
    QCOMPARE(contents.records.size(), records);
    QCOMPARE(contents.unreadableLines, unreadable);

    const Submission added = record(u"hubpages"_s);
    QVERIFY2(SubmissionLog::append(logPath(), added, &error), qPrintable(error));
    const QByteArray after = readBytes(logPath());
    // Every byte the author left stays; the record starts on a line of its own.
    QByteArray expected = before;
    if (before.isEmpty())
        expected = "\xEF\xBB\xBF" + header();
    else if (!before.endsWith('\n') && !before.endsWith('\r'))
        expected += "\r\n";
    expected += appended.isEmpty() ? SubmissionLog::recordLine(added) : appended;
    QCOMPARE(after, expected);

    QVERIFY(SubmissionLog::read(logPath(), &contents, &error));
    QCOMPARE(contents.records.size(), records + 1);
    const Submission &read = contents.records.last();
    QCOMPARE(read.siteText, added.siteText);
    QCOMPARE(read.profile, added.profile);
    QCOMPARE(read.when, added.when);
    QCOMPARE(read.action, added.action);
    if (appended.isEmpty())
        QCOMPARE(read, added);
    QCOMPARE(contents.unreadableLines, unreadable);
}

void TestSubmissionLog::latestRecordDecidesTheMark()
{
    const QDateTime later = Noon.addSecs(60);
    const QList<Submission> records{
        // Lines the author moved: the later record wins, wherever it stands.
        record(u"hubpages"_s, Submission::Action::Cleared, later),
        record(u"hubpages"_s, Submission::Action::Submitted, Noon),
        record(u"isnare"_s, Submission::Action::Marked, Noon),
        // Equal times: the later line wins.
        record(u"goarticles"_s, Submission::Action::Marked, Noon),
        record(u"goarticles"_s, Submission::Action::Cleared, Noon),
        record(u"selfgrowth"_s, Submission::Action::Submitted, Noon, u"Other Article"_s),
    };
    const SubmissionMarks marks = SubmissionLog::marksFor(records, u"Ten Tips"_s);
    QCOMPARE(marks, (SubmissionMarks{{u"isnare"_s, Noon}}));
    QCOMPARE(SubmissionLog::marksFor(records, u"Other Article"_s).keys(),
             QList<QString>{u"selfgrowth"_s});
}

void TestSubmissionLog::twoCopiesAppendAtOnce()
{
    // A file the author left without a last line end, so the first append of
    // either copy has to add one, under the lock.
    writeBytes(logPath(), header() + "2026-03-10 09:00:00,Ten Tips,goarticles,,,,Submitted");
    constexpr int PerCopy = 300;
    QList<QProcess *> copies;
    for (const QString &who : {u"first"_s, u"second"_s}) {
        auto *copy = new QProcess(this);
        copy->start(QCoreApplication::applicationFilePath(),
                    {u"--append"_s, logPath(), who, QString::number(PerCopy)});
        copies.append(copy);
    }
    for (QProcess *copy : copies) {
        QVERIFY(copy->waitForFinished(60000));
        QCOMPARE(copy->exitStatus(), QProcess::NormalExit);
        QVERIFY2(copy->exitCode() == 0, copy->readAllStandardError().constData());
    }

    SubmissionFile contents;
    QString error;
    QVERIFY(SubmissionLog::read(logPath(), &contents, &error));
    QCOMPARE(contents.unreadableLines, 0);
    QCOMPARE(contents.records.size(), 1 + 2 * PerCopy);
    QSet<QString> sites;
    for (const Submission &submission : std::as_const(contents.records))
        sites.insert(submission.siteText);
    for (int i = 0; i < PerCopy; ++i) {
        QVERIFY(sites.contains(u"first-%1"_s.arg(i)));
        QVERIFY(sites.contains(u"second-%1"_s.arg(i)));
    }
    QCOMPARE(readBytes(logPath()).count("\r\n"), 2 + 2 * PerCopy);
}

void TestSubmissionLog::fullDiskLeavesTheFileAsItWas_data()
{
    // What the file held before; nothing for no file at all.
    QTest::addColumn<std::optional<QByteArray>>("before");
    QTest::newRow("a file of records") << std::optional<QByteArray>(
        header() + "2026-03-10 09:00:00,Ten Tips,goarticles,,,,Submitted");
    QTest::newRow("no file yet: the first submission") << std::optional<QByteArray>();
}

void TestSubmissionLog::fullDiskLeavesTheFileAsItWas()
{
    QFETCH(std::optional<QByteArray>, before);
    if (before)
        writeBytes(logPath(), *before);
    QString error;
    {
        // Room for a few bytes, not the record.
        FileSizeLimit limit(before.value_or(QByteArray()).size() + 10);
        if (!limit.isActive())
            QSKIP("no file size limit can be set here");
        QVERIFY(!SubmissionLog::append(logPath(), record(u"hubpages"_s), &error));
    }
    if (before)
        QCOMPARE(readBytes(logPath()), *before);
    else
        QVERIFY2(!QFileInfo::exists(logPath()), readBytes(logPath()).constData());
    QVERIFY2(error.contains(u"submissions.csv"_s) && error.contains(u"disk is full"_s),
             qPrintable(error));
}

void TestSubmissionLog::cutShortRecordLeavesTheFileAsItWas_data()
{
    // What the file held before; nothing for no file at all.
    QTest::addColumn<std::optional<QByteArray>>("before");
    QTest::addColumn<qint64>("taken");
    const std::optional<QByteArray> files[] = {
        header() + "2026-03-10 09:00:00,Ten Tips,goarticles,,,,Submitted", std::nullopt};
    for (const std::optional<QByteArray> &before : files) {
        const char *file = before ? "a file of records" : "no file yet";
        for (const CutShort &cut : cutShortPoints())
            QTest::addRow("%s, %s", file, cut.name) << before << cut.taken;
    }
}

// The record's lines cut short anywhere on their way to the file are told of
// in words, and the file is as it was: one this append made is gone again.
void TestSubmissionLog::cutShortRecordLeavesTheFileAsItWas()
{
    QFETCH(std::optional<QByteArray>, before);
    QFETCH(qint64, taken);
    if (before)
        writeBytes(logPath(), *before);
    const Submission submission = record(u"hubpages"_s);

    // What a whole append adds to the file.
    LockedAppend::Existing existing;
    if (before) {
        existing.size = before->size();
        existing.start = *before;
        existing.last = before->back();
    }
    QBuffer addition;
    addition.open(QIODevice::WriteOnly);
    QVERIFY(SubmissionLog::writeAddition(&addition, existing, submission, nullptr));
    const qint64 capacity = capacityFor(taken, addition.data().size());

    QString error;
    const bool appended = LockedAppend::append(
        logPath(), SubmissionLog::HeaderReadLimit,
        [&](const LockedAppend::Existing &file, QIODevice *into, QString *why) {
            FailAfterDevice device(capacity, into);
            device.open(QIODevice::WriteOnly);
            return SubmissionLog::writeAddition(&device, file, submission, why);
        },
        &error);

    if (capacity >= addition.data().size()) {
        QVERIFY2(appended, qPrintable(error));
        QCOMPARE(readBytes(logPath()), before.value_or(QByteArray()) + addition.data());
        return;
    }
    QVERIFY(!appended);
    QVERIFY2(!error.isEmpty() && !error.contains(u"Unknown error"_s), qPrintable(error));
    if (before)
        QCOMPARE(readBytes(logPath()), *before);
    else
        QVERIFY2(!QFileInfo::exists(logPath()), readBytes(logPath()).constData());
}

void TestSubmissionLog::notAPlainFileIsLeftAlone_data()
{
    QTest::addColumn<bool>("pipe");
    QTest::newRow("a named pipe") << true;
    QTest::newRow("a folder") << false;
}

// Neither reading nor recording waits on a pipe, or takes a folder for the
// file; both say why, and the thing stays what it was.
void TestSubmissionLog::notAPlainFileIsLeftAlone()
{
    QFETCH(bool, pipe);
    std::unique_ptr<PipeWatch> watch;
    if (pipe) {
        watch = std::make_unique<PipeWatch>(logPath());
        QVERIFY(watch->made());
    } else {
        QVERIFY(QDir().mkdir(logPath()));
    }

    SubmissionFile contents;
    QString error;
    QVERIFY(!SubmissionLog::read(logPath(), &contents, &error));
    QCOMPARE(error, TextFile::notPlainFile());
    error.clear();
    QVERIFY(!SubmissionLog::append(logPath(), record(u"hubpages"_s), &error));
    QVERIFY2(error.contains(u"submissions.csv"_s) && error.contains(TextFile::notPlainFile()),
             qPrintable(error));

    const QFileInfo file(logPath());
    QVERIFY(!file.isFile());
    QCOMPARE(file.isDir(), !pipe);
    if (watch)
        QVERIFY(!watch->heldSomeone());
}

void TestSubmissionLog::onlyAFilledPageIsRecorded()
{
    SubmissionRecorder recorder(logPath());
    const SiteItem site{u"hubpages"_s, u"http://hubpages.example/"_s};
    const QUrl page(u"http://me:secret@hubpages.example/submit?session=1#top"_s);
    const QUrl target(u"http://hubpages.example/post?title=Ten+Tips&password=hunter2"_s);
    QString error;

    recorder.pageLoadStarted();
    QCOMPARE(recorder.recordSubmission(u"Ten Tips"_s, site, page, target, &error, Noon),
             SubmissionRecorder::Outcome::PageNotFilled);
    QVERIFY(!QFile::exists(logPath()));

    recorder.pageFilled();
    QCOMPARE(recorder.recordSubmission(u"Ten Tips"_s, site, page, target, &error, Noon),
             SubmissionRecorder::Outcome::Recorded);
    // The next page is not filled until the fill says so.
    recorder.pageLoadStarted();
    QCOMPARE(recorder.recordSubmission(u"Ten Tips"_s, site, page, target, &error, Noon),
             SubmissionRecorder::Outcome::PageNotFilled);

    SubmissionFile contents;
    QVERIFY(SubmissionLog::read(logPath(), &contents, &error));
    QCOMPARE(contents.records.size(), 1);
    const Submission &written = contents.records.first();
    QCOMPARE(written.pageAddress, u"http://hubpages.example/submit"_s);
    QCOMPARE(written.formTarget, u"http://hubpages.example"_s);
    QVERIFY(!readBytes(logPath()).contains("secret"));
    QVERIFY(!readBytes(logPath()).contains("hunter2"));
}

void TestSubmissionLog::recordHoldsNoSecrets_data()
{
    // The site list item's text, which for an added link is its address.
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("recordedItem");
    QTest::addColumn<QString>("recordedPage");
    QTest::addColumn<QString>("recordedTarget");

    QTest::newRow("added link with user name, password, query and fragment")
        << u"http://user:secret@host.example:8080/form?token=t0k3n#private"_s
        << u"http://user:secret@host.example:8080/form?token=t0k3n#private"_s
        << u"http://host.example:8080/form?title=Ten+Tips"_s << u"http://host.example:8080/form"_s
        << u"http://host.example:8080/form"_s << u"http://host.example:8080/form"_s;
    QTest::newRow("typed without its scheme")
        << u"user:secret@host.example/form?token=t0k3n"_s << u"http://host.example/form"_s
        << u"http://host.example/form"_s << u"host.example/form"_s << u"http://host.example/form"_s
        << u"http://host.example/form"_s;
    QTest::newRow("a user name alone, a backslash for a slash")
        << u"https://secret@host.example\\form"_s << u"https://host.example/form"_s
        << u"https://host.example/form"_s << u"https://host.example\\form"_s
        << u"https://host.example/form"_s << u"https://host.example/form"_s;
    QTest::newRow("an @ in the path stays")
        << u"http://host.example/@author/new"_s << u"http://host.example/@author/new"_s
        << u"http://host.example/@author/new"_s << u"http://host.example/@author/new"_s
        << u"http://host.example/@author/new"_s << u"http://host.example/@author/new"_s;
    QTest::newRow("a built-in key")
        << u"hubpages"_s << u"http://hubpages.example/submit"_s
        << u"http://hubpages.example/submit"_s << u"hubpages"_s
        << u"http://hubpages.example/submit"_s << u"http://hubpages.example/submit"_s;
    QTest::newRow("typed title in the target's path")
        << u"hubpages"_s << u"http://hubpages.example/submit"_s
        << u"http://hubpages.example/post/Ten-Tips-for-Dogs"_s << u"hubpages"_s
        << u"http://hubpages.example/submit"_s << u"http://hubpages.example"_s;
    QTest::newRow("target on another host")
        << u"hubpages"_s << u"http://hubpages.example/submit"_s
        << u"https://u:p@forms.example:444/in/Ten-Tips?x=1"_s << u"hubpages"_s
        << u"http://hubpages.example/submit"_s << u"https://forms.example:444"_s;
}

// An added link may carry a login and a token; a form's address may carry
// what was typed. None of it reaches the file, in any column, and the
// record still marks the item it was made for.
void TestSubmissionLog::recordHoldsNoSecrets()
{
    QFETCH(QString, item);
    QFETCH(QString, page);
    QFETCH(QString, target);
    QFETCH(QString, recordedItem);
    QFETCH(QString, recordedPage);
    QFETCH(QString, recordedTarget);

    SubmissionRecorder recorder(logPath());
    recorder.pageFilled();
    const SiteItem site{item, item};
    QString error;
    QCOMPARE(recorder.recordSubmission(u"Ten Tips"_s, site, QUrl(page), QUrl(target), &error, Noon),
             SubmissionRecorder::Outcome::Recorded);
    QVERIFY(recorder.recordMark(u"Ten Tips"_s, site, Submission::Action::Marked, &error, Noon));

    SubmissionFile contents;
    QVERIFY(SubmissionLog::read(logPath(), &contents, &error));
    QCOMPARE(contents.records.size(), 2);
    for (const Submission &written : std::as_const(contents.records)) {
        QCOMPARE(written.siteText, recordedItem);
        QCOMPARE(written.siteAddress, recordedItem);
    }
    QCOMPARE(contents.records[0].pageAddress, recordedPage);
    QCOMPARE(contents.records[0].formTarget, recordedTarget);
    const QByteArray bytes = readBytes(logPath());
    for (const char *secret : {"secret", "t0k3n", "private", "Ten-Tips", "title="})
        QVERIFY2(!bytes.contains(secret), secret);
    QCOMPARE(SubmissionLog::marksFor(contents.records, u"Ten Tips"_s).keys(),
             QList<QString>{recordedSiteText(item)});
}

void TestSubmissionLog::frameSubmissionNeedsThePagesWord_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<bool>("seen");

    QTest::newRow("sent there") << QByteArray(R"(["http://a.example/post"])") << true;
    QTest::newRow("sent there by GET")
        << QByteArray(R"(["http://a.example/other","http://a.example/post?x=1"])") << true;
    QTest::newRow("sent elsewhere") << QByteArray(R"(["http://b.example/post"])") << false;
    QTest::newRow("nothing seen") << QByteArray("[]") << false;
    QTest::newRow("no answer") << QByteArray() << false;
    QTest::newRow("not an array") << QByteArray(R"({"0":"http://a.example/post"})") << false;
    QTest::newRow("not text") << QByteArray(R"([42, null, {}])") << false;
    QTest::newRow("relative") << QByteArray(R"(["/post"])") << false;
}

void TestSubmissionLog::frameSubmissionNeedsThePagesWord()
{
    QFETCH(QByteArray, answer);
    QFETCH(bool, seen);
    QCOMPARE(pageSawFormSentTo(answer, QUrl(u"http://a.example/post?title=x"_s)), seen);
}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc == 5 && QByteArray(argv[1]) == "--append")
        return appendAsChild(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                             QByteArray(argv[4]).toInt());
    TestSubmissionLog test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_submission_log.moc"
