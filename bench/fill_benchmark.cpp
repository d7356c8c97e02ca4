// Measures the page form filler on a large page against the fastest fill
// there can be: a loop inside the page doing the same reads and writes with
// every element's value known in advance. Both run in one process on the same
// page, from the completed load until the last value is written.

#include "filler/field_rules.h"
#include "filler/web_page_filler.h"
#include "profiles/article_profile.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>

#include <algorithm>
#include <cstdio>

using namespace Qt::StringLiterals;
using namespace Scrivolt;

namespace {

constexpr int Groups = 10000;       // one fillable element in each
constexpr int ElementsPerGroup = 5; // so 50,000 elements in all
constexpr int Repetitions = 9;

const QStringList Names = {
    u"title"_s,      u"summary"_s,   u"keywords"_s, u"website_url"_s,
    u"first_name"_s, u"last_name"_s, u"author"_s,   u"email_address"_s,
    u"webtitle"_s,   u"address"_s,   u"city"_s,     u"zip"_s,
    u"country"_s,    u"bio"_s,       u"username"_s, u"description"_s,
};

QByteArray largePage()
{
    QByteArray html = "<!DOCTYPE html><html><head><title>large form</title></head><body><form>";
    for (int group = 0; group < Groups; ++group) {
        const QByteArray name =
            Names.at(group % Names.size()).toUtf8() + '_' + QByteArray::number(group);
        html += "<div><span>Field " + QByteArray::number(group) + "</span><label>" + name +
                "</label><b>*</b>";
        if (group % 10 == 9)
            html += "<textarea name=\"" + name + "\"></textarea>";
        else
            html += "<input name=\"" + name + "\">";
        html += "</div>";
    }
    html += "</form></body></html>";
    return html;
}

class PageScheme final : public QWebEngineUrlSchemeHandler
{
public:
    explicit PageScheme(QByteArray page) : m_page(std::move(page)) {}

    void requestStarted(QWebEngineUrlRequestJob *job) override
    {
        auto *buffer = new QBuffer(job);
        buffer->setData(m_page);
        job->reply("text/html", buffer);
    }

private:
    QByteArray m_page;
};

// The loop inside the page that nothing can beat: it walks the same
// elements, reads the same tag names, names and types, and writes the same
// values with the same events, but is handed every element's value
// ready-made (a field number per fillable element, in document order, and
// the texts of the fields), so it spends nothing on deciding.
const QString referenceLoop = uR"((function (plan) {
    const written = [];
    const all = document.getElementsByTagName('*');
    const count = all.length;
    const wanted = new Set(['INPUT', 'TEXTAREA', 'PASSWORD']);
    let fillable = 0;
    for (let k = 0; k < count; ++k) {
        const element = all[k];
        const tag = String(element.tagName).toUpperCase();
        if (!wanted.has(tag))
            continue;
        const name = element.getAttribute('name');
        const password = (tag === 'INPUT' && element.type === 'password') || tag === 'PASSWORD';
        const field = plan.fields[fillable++];
        if (name === null || field === 0 || (field === 20 && !password))
            continue;
        element.value = plan.values[field];
        written.push(element);
    }
    for (const element of written) {
        element.dispatchEvent(new Event('input', { bubbles: true }));
        element.dispatchEvent(new Event('change', { bubbles: true }));
    }
    return written.length;
}))"_s;

QString referenceArgument()
{
    QJsonArray fields;
    QJsonObject values;
    for (int group = 0; group < Groups; ++group) {
        const QString name = Names.at(group % Names.size()) + u'_' + QString::number(group);
        const int field = fieldForElement(name, false);
        fields.append(field);
        values.insert(QString::number(field), CurrentProfile.field(field));
    }
    const QJsonObject plan{{u"fields"_s, fields}, {u"values"_s, values}};
    return QString::fromUtf8(QJsonDocument(plan).toJson(QJsonDocument::Compact));
}

// Records the longest time the user-interface thread went without turning
// its event loop, as seen by a timer that asks to fire every millisecond.
class StallWatch
{
public:
    StallWatch()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] { tick(); });
    }

    void start()
    {
        m_clock.start();
        m_last = 0;
        m_timer.start();
    }

    void stop()
    {
        tick();
        m_timer.stop();
    }

    qint64 longestNs() const { return m_longest; }

private:
    void tick()
    {
        const qint64 now = m_clock.nsecsElapsed();
        m_longest = std::max(m_longest, now - m_last);
        m_last = now;
    }

    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longest = 0;
};

struct Run
{
    qint64 ns = 0;
    int written = 0;
};

double median(QList<qint64> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2) / 1e6;
}

double best(const QList<qint64> &values)
{
    return *std::min_element(values.begin(), values.end()) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    QWebEngineUrlScheme scheme("bench");
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::LocalAccessAllowed);
    QWebEngineUrlScheme::registerScheme(scheme);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);

    for (int number = 1; number <= ProfileFieldCount; ++number)
        CurrentProfile.field(number) = fieldLabel(number) + u" of the benchmark profile"_s;
    CurrentProfile.Summary = u"A summary\r\nover two lines"_s;

    const QByteArray html = largePage();
    PageScheme handler(html);
    QWebEngineProfile profile;
    profile.installUrlSchemeHandler("bench", &handler);
    auto *page = new QWebEnginePage(&profile);
    const QUrl url(u"bench:large.html"_s);
    const QString reference = u'(' + referenceLoop + u")("_s + referenceArgument() + u')';

    StallWatch fillStalls;
    StallWatch referenceStalls;

    // Loads the page afresh and runs `work` from the moment the load has
    // completed; `work` calls back with how many values it wrote.
    const auto measure = [&](StallWatch &stalls,
                             const std::function<void(std::function<void(int)>)> &work) {
        QEventLoop loop;
        QElapsedTimer clock;
        Run run;
        const auto connection =
            QObject::connect(page, &QWebEnginePage::loadFinished, &loop, [&](bool ok) {
                if (!ok) {
                    std::fprintf(stderr, "the page did not load\n");
                    loop.exit(1);
                    return;
                }
                clock.start();
                stalls.start();
                work([&](int written) {
                    run.ns = clock.nsecsElapsed();
                    run.written = written;
                    stalls.stop();
                    loop.quit();
                });
            });
        page->load(url);
        const int failed = loop.exec();
        QObject::disconnect(connection);
        if (failed)
            std::exit(1);
        return run;
    };

    const auto runFill = [&] {
        return measure(fillStalls, [&](std::function<void(int)> done) {
            FillPage(page, [done](const FillResult &result) { done(result.written); });
        });
    };
    const auto runReference = [&] {
        return measure(referenceStalls, [&](std::function<void(int)> done) {
            page->runJavaScript(reference, QWebEngineScript::ApplicationWorld,
                                [done](const QVariant &written) { done(written.toInt()); });
        });
    };

    // One of each first, so neither pays for warming the browser up.
    runReference();
    runFill();

    QList<qint64> fillTimes;
    QList<qint64> referenceTimes;
    int fillWritten = 0;
    int referenceWritten = 0;
    for (int repetition = 0; repetition < Repetitions; ++repetition) {
        const Run limit = runReference();
        referenceTimes.append(limit.ns);
        referenceWritten = limit.written;
        const Run filled = runFill();
        fillTimes.append(filled.ns);
        fillWritten = filled.written;
    }

    QEventLoop countLoop;
    int elements = 0;
    page->runJavaScript(u"document.getElementsByTagName('*').length"_s,
                        QWebEngineScript::ApplicationWorld, [&](const QVariant &count) {
                            elements = count.toInt();
                            countLoop.quit();
                        });
    countLoop.exec();

    const double fillMs = median(fillTimes);
    const double referenceMs = median(referenceTimes);
    std::printf("page: %d elements, %d written by the fill, %d by the in-page loop\n", elements,
                fillWritten, referenceWritten);
    std::printf("in-page loop (limit): median %.1f ms, best %.1f ms over %d runs\n", referenceMs,
                best(referenceTimes), Repetitions);
    std::printf("FillPage:             median %.1f ms, best %.1f ms over %d runs\n", fillMs,
                best(fillTimes), Repetitions);
    std::printf("ratio FillPage / in-page loop: %.2f (goal: at most 1.50); best runs: %.2f\n",
                fillMs / referenceMs, best(fillTimes) / best(referenceTimes));
    std::printf("longest user-interface stall during FillPage: %.1f ms (in-page loop: %.1f ms)\n",
                fillStalls.longestNs() / 1e6, referenceStalls.longestNs() / 1e6);

    delete page;
    return fillWritten == referenceWritten ? 0 : 1;
}
