// Start-up benchmark: the time from starting a process until its start page
// has finished loading, for Scrivolt and for a minimal browser program that
// loads the same page. Both are started alternately, several times, and the
// medians are compared. Scrivolt also starts on a program folder whose
// submissions.csv holds 100,000 records (50 MB, years of a busy author's
// submissions): its window must come as soon as without the record, and
// its thread must never be held long while the record is read.
//
//     startup_benchmark [rounds]        (default 9)
//
// Run it headless with QT_QPA_PLATFORM=offscreen, or under an X server.

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <unistd.h>
#include <vector>

namespace {

struct StartUp
{
    double loaded = 0;       // ms from start until the start page has loaded
    double recordRead = 0;   // ms from start until the record has been read
    double longestPause = 0; // ms the window's thread was held at most, until then or 4 s
    double memory = 0;       // MB of PSS of the program's processes, 4 s after its start
};

// How the program started, or nothing when it failed.
std::optional<StartUp> timeStartUp(const QString &program, const QStringList &arguments = {})
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The browser's sandbox refuses to run as root; only then it runs without.
    if (geteuid() == 0)
        environment.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.setStandardErrorFile(QProcess::nullDevice());

    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    if (!process.waitForStarted(10000))
        return std::nullopt;
    QByteArray output;
    while (!output.contains('\n')) {
        if (!process.waitForReadyRead(60000))
            break;
        output += process.readAllStandardOutput();
    }
    StartUp startUp;
    startUp.loaded = timer.nsecsElapsed() / 1e6;
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
    }
    output += process.readAllStandardOutput();
    if (!output.startsWith("loaded 1"))
        return std::nullopt;
    // "memory <kB>", then "record <ms> pause <ms> at <ms>" from Scrivolt alone.
    const QList<QByteArray> words = output.mid(output.indexOf('\n') + 1).simplified().split(' ');
    for (qsizetype i = 0; i + 1 < words.size(); ++i) {
        if (words[i] == "memory")
            startUp.memory = words[i + 1].toDouble() / 1024;
        if (words[i] == "record" && i + 3 < words.size()) {
            startUp.recordRead = words[i + 1].toDouble();
            startUp.longestPause = words[i + 3].toDouble();
        }
    }
    return startUp;
}

// A program folder like the built one, whose submissions.csv holds `lines`
// records of 20 articles on 2,000 sites, about 500 bytes each (none with
// no lines): a copy, so that what the program writes stays out of the build.
bool layOutLongRecord(const QString &from, const QString &to, int lines)
{
    for (const char *name : {"scrivolthelp.html", "art.txt", "addedlinks.txt"}) {
        if (!QFile::copy(from + QLatin1Char('/') + QLatin1StringView(name),
                         to + QLatin1Char('/') + QLatin1StringView(name)))
            return false;
    }
    if (!QDir(to).mkdir(QStringLiteral("Info")))
        return false;
    if (lines == 0)
        return true;
    QFile record(to + QStringLiteral("/submissions.csv"));
    if (!record.open(QIODevice::WriteOnly))
        return false;
    QByteArray bytes = "\xEF\xBB\xBF"
                       "Date,Profile,Site,Site Address,Page Address,Form Target,Action\r\n";
    const QByteArray path = "/members/submit-your-article/new-article-form/step-1/";
    for (int line = 0; line < lines; ++line) {
        const QByteArray site = "https://www.article-directory-number-" +
                                QByteArray::number(line % 2000) + ".example.com";
        const QByteArray day = QByteArray::number(1 + line % 28).rightJustified(2, '0');
        bytes += "2025-03-" + day + " 10:" + QByteArray::number(10 + line % 50) + ":00," +
                 "How to Write Articles That People Read, Part " + QByteArray::number(line % 20) +
                 "," + site + path + "," + site + path + "," + site + path + "index.php," + site +
                 path + "post.php," + (line % 7 == 0 ? "Marked" : "Submitted") + "\r\n";
        if (bytes.size() > (1 << 20)) {
            if (record.write(bytes) != bytes.size())
                return false;
            bytes.clear();
        }
    }
    return record.write(bytes) == bytes.size() && record.flush();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 9;
    const QString folder = QCoreApplication::applicationDirPath();
    const QString scrivolt = folder + QStringLiteral("/startup_scrivolt");
    const QString reference = folder + QStringLiteral("/startup_reference");
    QTemporaryDir longRecord;
    if (!longRecord.isValid() ||
        !layOutLongRecord(QStringLiteral(SCRIVOLT_PROGRAM_DIR), longRecord.path(), 100'000)) {
        std::fprintf(stderr, "startup_benchmark: the long record could not be laid out\n");
        return 1;
    }
    const QStringList withLongRecord{longRecord.path()};
    QTemporaryDir copy;
    if (!copy.isValid() || !layOutLongRecord(QStringLiteral(SCRIVOLT_PROGRAM_DIR), copy.path(), 0)) {
        std::fprintf(stderr, "startup_benchmark: the program folder could not be copied\n");
        return 1;
    }
    const QStringList withoutRecord{copy.path()};

    // One unmeasured start each, so all find the same warm file caches.
    timeStartUp(scrivolt, withoutRecord);
    timeStartUp(reference);
    timeStartUp(scrivolt, withLongRecord);

    std::vector<double> scrivoltTimes;
    std::vector<double> referenceTimes;
    std::vector<double> longRecordTimes;
    std::vector<double> recordReadTimes;
    std::vector<double> pausesWithout;
    std::vector<double> pausesWith;
    std::vector<double> scrivoltMemory;
    std::vector<double> referenceMemory;
    for (int round = 0; round < rounds; ++round) {
        // Rotate the order so none always runs right after another.
        std::optional<StartUp> plain;
        std::optional<StartUp> minimal;
        std::optional<StartUp> withRecord;
        for (int step = 0; step < 3; ++step) {
            switch ((round + step) % 3) {
            case 0:
                plain = timeStartUp(scrivolt, withoutRecord);
                break;
            case 1:
                minimal = timeStartUp(reference);
                break;
            default:
                withRecord = timeStartUp(scrivolt, withLongRecord);
                break;
            }
        }
        if (!plain || !minimal || !withRecord) {
            std::fprintf(stderr, "startup_benchmark: a program did not load its start page\n");
            return 1;
        }
        scrivoltTimes.push_back(plain->loaded);
        referenceTimes.push_back(minimal->loaded);
        longRecordTimes.push_back(withRecord->loaded);
        recordReadTimes.push_back(withRecord->recordRead);
        pausesWithout.push_back(plain->longestPause);
        pausesWith.push_back(withRecord->longestPause);
        scrivoltMemory.push_back(plain->memory);
        referenceMemory.push_back(minimal->memory);
        std::printf("round %d: Scrivolt %.0f ms, minimal browser %.0f ms, Scrivolt with a "
                    "100,000-line record %.0f ms (read after %.0f ms, longest pause %.0f ms "
                    "against %.0f ms in as long without); memory %.1f MB against %.1f MB\n",
                    round + 1, plain->loaded, minimal->loaded, withRecord->loaded,
                    withRecord->recordRead, withRecord->longestPause, plain->longestPause,
                    plain->memory, minimal->memory);
    }

    const double scrivoltMedian = median(scrivoltTimes);
    const double referenceMedian = median(referenceTimes);
    const double longRecordMedian = median(longRecordTimes);
    const double ratio = scrivoltMedian / referenceMedian;
    const double recordRatio = longRecordMedian / scrivoltMedian;
    const double longestWithout = *std::max_element(pausesWithout.begin(), pausesWithout.end());
    const double longestWith = *std::max_element(pausesWith.begin(), pausesWith.end());
    std::printf("start-up until the start page has loaded, median of %d:\n", rounds);
    std::printf("  Scrivolt         %.0f ms\n", scrivoltMedian);
    std::printf("  minimal browser  %.0f ms\n", referenceMedian);
    std::printf("  ratio            %.3f (goal: at most 1.10) %s\n", ratio,
                ratio <= 1.10 ? "met" : "NOT met");
    const double memoryRatio = median(scrivoltMemory) / median(referenceMemory);
    std::printf("memory 4 s after the start (PSS of all the program's processes), median:\n");
    std::printf("  Scrivolt         %.1f MB\n", median(scrivoltMemory));
    std::printf("  minimal browser  %.1f MB\n", median(referenceMemory));
    std::printf("  ratio            %.3f (goal: at most 1.05) %s\n", memoryRatio,
                memoryRatio <= 1.05 ? "met" : "NOT met");
    std::printf("with a 100,000-line submissions.csv:\n");
    std::printf("  Scrivolt         %.0f ms (record read after %.0f ms)\n", longRecordMedian,
                median(recordReadTimes));
    std::printf("  ratio            %.3f to Scrivolt without (goal: at most 1.2) %s\n", recordRatio,
                recordRatio <= 1.2 ? "met" : "NOT met");
    std::printf("  longest pause    %.0f ms of the window's thread until the record was read "
                "(%.0f ms in as long without a record; goal: at most 50) %s\n",
                longestWith, longestWithout, longestWith <= 50 ? "met" : "NOT met");
    // A busy machine holds any program's thread now and then: the longest
    // pause of each start, as a median, says more than the longest of all.
    std::printf("  median of each start's longest pause: %.0f ms (%.0f ms without a record)\n",
                median(pausesWith), median(pausesWithout));
    return 0;
}
