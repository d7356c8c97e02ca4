// Start-up benchmark: the time from starting a process until its start page
// has finished loading, for Scrivolt and for a minimal browser program that
// loads the same page. Both are started alternately, several times, and the
// medians are compared.
//
//     startup_benchmark [rounds]        (default 9)
//
// Run it headless with QT_QPA_PLATFORM=offscreen, or under an X server.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <unistd.h>
#include <vector>

namespace {

// Milliseconds from start until the program reports its page loaded, or
// nothing when it failed.
std::optional<double> timeStartUp(const QString &program)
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
    process.start(program, {});
    if (!process.waitForStarted(10000))
        return std::nullopt;
    QByteArray output;
    while (!output.contains('\n')) {
        if (!process.waitForReadyRead(60000))
            break;
        output += process.readAllStandardOutput();
    }
    const double elapsed = timer.nsecsElapsed() / 1e6;
    if (!process.waitForFinished(20000)) {
        process.kill();
        process.waitForFinished();
    }
    if (!output.startsWith("loaded 1"))
        return std::nullopt;
    return elapsed;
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

    // One unmeasured start each, so both find the same warm file caches.
    timeStartUp(scrivolt);
    timeStartUp(reference);

    std::vector<double> scrivoltTimes;
    std::vector<double> referenceTimes;
    for (int round = 0; round < rounds; ++round) {
        // Alternate the order so neither always runs right after the other.
        const bool scrivoltFirst = round % 2 == 0;
        const auto first = timeStartUp(scrivoltFirst ? scrivolt : reference);
        const auto second = timeStartUp(scrivoltFirst ? reference : scrivolt);
        const auto scrivoltTime = scrivoltFirst ? first : second;
        const auto referenceTime = scrivoltFirst ? second : first;
        if (!scrivoltTime || !referenceTime) {
            std::fprintf(stderr, "startup_benchmark: a program did not load its start page\n");
            return 1;
        }
        scrivoltTimes.push_back(*scrivoltTime);
        referenceTimes.push_back(*referenceTime);
        std::printf("round %d: Scrivolt %.0f ms, minimal browser %.0f ms\n", round + 1,
                    *scrivoltTime, *referenceTime);
    }

    const double scrivoltMedian = median(scrivoltTimes);
    const double referenceMedian = median(referenceTimes);
    const double ratio = scrivoltMedian / referenceMedian;
    std::printf("start-up until the start page has loaded, median of %d:\n", rounds);
    std::printf("  Scrivolt         %.0f ms\n", scrivoltMedian);
    std::printf("  minimal browser  %.0f ms\n", referenceMedian);
    std::printf("  ratio            %.3f (goal: at most 1.15) %s\n", ratio,
                ratio <= 1.15 ? "met" : "NOT met");
    return 0;
}
