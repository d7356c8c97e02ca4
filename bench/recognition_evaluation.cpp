// Judges how well the page filler recognises what each box of a real form
// asks for. Every page of the form collection (tests/data/forms/<kind>/) marks
// each box a person types into with data-expect="<field key or none>": the
// profile field an author submitting an article would type there. The pages
// are served over loopback and filled in the real browser by the same fill
// session the main window uses, from a profile whose twenty values are all
// told apart; each box's value is then traced back to the field it came from
// and compared with the mark. Hidden inputs, check boxes, radio and submit
// buttons carry no mark: any change to them is a box written where a person
// writes nothing. Each box scored wrong is listed with what the recognition
// said decided it (its autocomplete token, a label, its name, its place in
// the form, its type, the form's purpose, its being hidden).
//
//   recognition_evaluation [--forms DIR] [--only SUBSTRING] [--check]
//
// The frozen part of the collection (tests/data/forms-frozen/<kind>/), of
// site software the rest does not hold, is judged the same way and reported
// apart under its own heading, with its own goals printed beside its figures
// as met or not; it is never tuned on, so its figures say how the filler does
// on forms it has never seen. Its misses are printed only when asked for.
//
//   recognition_evaluation [--forms DIR] [--frozen DIR] [--only SUBSTRING]
//                          [--check] [--frozen-misses]
//
// --check makes the exit status fail unless the goals are met on the rest of
// the collection; the frozen part's goals never fail it.

#include "common/local_web_server.h"

#include "filler/fillable_fields.h"
#include "filler/page/web_page_filler.h"
#include "profiles/article_profile.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QPointer>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineView>

#include <cstdio>
#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/types.h>
#endif
#include <memory>
#include <optional>

using namespace Qt::StringLiterals;
using namespace Scrivolt;
using namespace std::chrono_literals;

namespace {

// The goals that --check holds the filler to, in per cent of the boxes.
constexpr double RightGoal = 97.0;
constexpr double WrittenWhereNoneGoal = 0.5;
constexpr double WrongGoal = 1.0;

// The goals of the frozen part, overall and in each language; shown, never
// held.
constexpr double FrozenRightGoal = 95.0;
constexpr double FrozenWrittenWhereNoneGoal = 0.5;
constexpr double FrozenWrongGoal = 1.0;

constexpr auto LoadTimeout = 20s;
constexpr auto FillTimeout = 15s;
// Late content is filled by the session's watch; the collection has none,
// but a fill that arrives late should still be seen.
constexpr auto SettleTime = 1500ms;

// The key of each profile field in data-expect, in field order 1 to 20.
const QStringList FieldKeys = {
    u"title"_s,    u"summary"_s,  u"article"_s,    u"keywords"_s, u"firstname"_s,
    u"lastname"_s, u"fullname"_s, u"websiteurl"_s, u"email"_s,    u"websitetitle"_s,
    u"company"_s,  u"address1"_s, u"address2"_s,   u"city"_s,     u"state"_s,
    u"zip"_s,      u"country"_s,  u"bio"_s,        u"username"_s, u"password"_s,
};
const QString NoField = u"none"_s;

// Twenty values none of which is another's prefix, so a value cut short by a
// box's maxlength still tells its field.
ArticleProfile evaluationProfile()
{
    ArticleProfile profile;
    profile.title = u"Growing Tomatoes on a City Balcony"_s;
    profile.summary = u"Six pots, one railing and a summer of fruit.\r\n"
                      "What worked, what failed and what it cost."_s;
    profile.article = u"Last spring I cleared the balcony and bought six deep pots.\r\n\r\n"
                      "Cherry tomatoes did best; the beefsteaks split in the August heat.\r\n"
                      "Water early, feed weekly and tie the stems before the wind does."_s;
    profile.keyWords = u"balcony gardening, cherry tomatoes, container plants"_s;
    profile.firstName = u"Margaret"_s;
    profile.lastName = u"Holloway"_s;
    profile.fullName = u"Maggie R. Holloway"_s;
    profile.websiteUrl = u"http://balcony-harvest.example.com/"_s;
    profile.email = u"maggie.holloway@example.org"_s;
    profile.websiteTitle = u"The Balcony Harvest"_s;
    profile.company = u"Holloway Green Media"_s;
    profile.addressLine1 = u"1420 Sunset Avenue"_s;
    profile.addressLine2 = u"Apartment 5B"_s;
    profile.city = u"Los Angeles"_s;
    profile.state = u"California"_s;
    profile.zipCode = u"90026"_s;
    profile.country = u"United States"_s;
    profile.bioBox = u"Maggie grows food in small spaces.\r\n"
                     "Her balcony notes appear weekly."_s;
    profile.username = u"mholloway26"_s;
    profile.password = u"Tq7-vR2x-pLm9"_s;
    return profile;
}

// Reads every form control of the page in the filler's own world: what it
// holds now and whether that differs from what the page's markup gave it.
// The collection's pages set no values from scripts, so the markup's values
// are the ones the page held before the fill.
const QString ReadBoxesScript = uR"((() => {
    const boxes = [];
    document.querySelectorAll('input, textarea, select').forEach((box, index) => {
        const tag = box.tagName.toLowerCase();
        const entry = { index, tag, type: tag === 'input' ? box.type : tag,
                        expect: box.getAttribute('data-expect'), id: box.id,
                        lang: (box.closest('[lang]') || document.documentElement).lang || '',
                        name: box.getAttribute('name') || '' };
        const decided = box[Symbol.for('scrivolt: what recognition decided')];
        entry.reason = decided ? decided.reason : 'never read';
        if (tag === 'select') {
            const options = [...box.options];
            let initial = -1;
            options.forEach(option => { if (option.defaultSelected) initial = option.index; });
            if (initial < 0 && !box.multiple && box.size <= 1)
                initial = options.findIndex(option => !option.disabled);
            const chosen = box.selectedIndex >= 0 ? options[box.selectedIndex] : null;
            entry.changed = box.selectedIndex !== initial;
            entry.now = chosen ? [chosen.text.trim(), chosen.value] : [];
            entry.options = options.map(option => [option.text.trim(), option.value]);
        } else if (box.type === 'checkbox' || box.type === 'radio') {
            entry.changed = box.checked !== box.defaultChecked ||
                box.value !== (box.getAttribute('value') ?? 'on');
            entry.now = [box.value];
        } else {
            entry.changed = box.value !== box.defaultValue;
            entry.now = [box.value];
        }
        boxes.push(entry);
    });
    return JSON.stringify(boxes);
})())"_s;

// Types of control a person types text into or chooses from; each needs a mark.
bool takesText(const QString &type)
{
    static const QStringList types = {u"text"_s,     u"email"_s,    u"url"_s,
                                      u"password"_s, u"search"_s,   u"tel"_s,
                                      u"number"_s,   u"textarea"_s, u"select"_s};
    return types.contains(type);
}

QString normalised(QString text)
{
    text.replace(u"\r\n"_s, u"\n"_s);
    text.replace(u'\r', u'\n');
    return text.trimmed();
}

// The field a written value came from, or an empty text when it came from
// none. A one-line box drops the line ends of a multi-line field; a box with
// a maxlength keeps only the start.
QString fieldOfText(const QString &value)
{
    const QString written = normalised(value);
    if (written.isEmpty())
        return {};
    for (int cut = 0; cut < 2; ++cut) {
        for (int number = 1; number <= ProfileFieldCount; ++number) {
            const QString field = normalised(CurrentProfile.field(number));
            QString oneLine = field;
            oneLine.remove(u'\n');
            const bool found = cut == 0 ? (written == field || written == oneLine)
                                        : (written.size() >= 3 && (field.startsWith(written) ||
                                                                   oneLine.startsWith(written)));
            if (found)
                return FieldKeys.at(number - 1);
        }
    }
    return {};
}

// The field a chosen option stands for: its text or value is the field's
// value, or its text is the longer form of it ("United States of America").
QString fieldOfOption(const QString &text, const QString &value)
{
    for (int number = 1; number <= ProfileFieldCount; ++number) {
        const QString field = CurrentProfile.field(number).trimmed();
        if (field.isEmpty())
            continue;
        if (text.startsWith(field + u" of "_s, Qt::CaseInsensitive))
            return FieldKeys.at(number - 1);
        // A country is also chosen by its code ("US") and its other names,
        // as the filler chooses it.
        for (const QString &choice : choicesFor(*profileField(number), field)) {
            if (text.compare(choice, Qt::CaseInsensitive) == 0 ||
                value.compare(choice, Qt::CaseInsensitive) == 0)
                return FieldKeys.at(number - 1);
        }
    }
    return {};
}

struct Tally
{
    int boxes = 0;
    int right = 0;
    int wrong = 0;
    int writtenWhereNone = 0; // boxes marked none, and unmarked controls, that changed
    int leftEmpty = 0;
    int others = 0; // unmarked controls judged

    static double percent(int count, int of) { return of == 0 ? 0.0 : 100.0 * count / of; }

    void add(const Tally &other)
    {
        boxes += other.boxes;
        right += other.right;
        wrong += other.wrong;
        writtenWhereNone += other.writtenWhereNone;
        leftEmpty += other.leftEmpty;
        others += other.others;
    }

    bool meets(double rightGoal, double writtenWhereNoneGoal, double wrongGoal) const
    {
        return boxes > 0 && percent(right, boxes) >= rightGoal &&
               percent(writtenWhereNone, boxes) <= writtenWhereNoneGoal &&
               percent(wrong, boxes) <= wrongGoal;
    }
};

struct Miss
{
    QString page;
    QString box;
    QString expected;
    QString got;
    QString reason;
};

// What one part of the collection gave: by kind of page and by language,
// and what went wrong.
struct Part
{
    QMap<QString, Tally> tallies;
    QMap<QString, Tally> languages; // by the language the page gives the box
    QList<Miss> misses;
    QStringList collectionProblems;
    QStringList unanswerable;
    QStringList failures;

    Tally total() const
    {
        Tally sum;
        for (const Tally &tally : tallies)
            sum.add(tally);
        return sum;
    }
};

class Evaluation
{
public:
    explicit Evaluation(LocalWebServer &server) : m_server(server)
    {
        m_view.resize(1024, 768);
        m_view.show();
        freshPage();
    }

    // Loads, fills and judges one page of a part, served under the folder
    // path given; false when it could not be judged.
    bool judge(Part &part, const QString &folder, const QString &relativePath)
    {
        const QString kind = relativePath.section(u'/', 0, 0);
        QString failure;
        if (!loadAndFill(m_server.url(folder + relativePath), &failure)) {
            part.failures.append(relativePath + u"  "_s + failure);
            freshPage();
            return false;
        }
        const std::optional<QJsonArray> boxes = readBoxes();
        if (!boxes) {
            part.failures.append(relativePath + u"  its boxes could not be read"_s);
            freshPage();
            return false;
        }
        Tally &tally = part.tallies[kind];
        for (const QJsonValue &value : *boxes) {
            const QJsonObject box = value.toObject();
            // The language by its main tag: pt-BR and pt are one language.
            QString language = box[u"lang"_s].toString().section(u'-', 0, 0).toLower();
            if (language.isEmpty())
                language = u"(none given)"_s;
            Tally &byLanguage = part.languages[language];
            const Tally before = tally;
            judgeBox(part, relativePath, box, tally);
            byLanguage.boxes += tally.boxes - before.boxes;
            byLanguage.right += tally.right - before.right;
            byLanguage.wrong += tally.wrong - before.wrong;
            byLanguage.writtenWhereNone += tally.writtenWhereNone - before.writtenWhereNone;
            byLanguage.leftEmpty += tally.leftEmpty - before.leftEmpty;
            byLanguage.others += tally.others - before.others;
        }
        return true;
    }

    // The rest of the collection as before, then the frozen part under its
    // own heading; only the rest's goals decide the exit status.
    static int report(const Part &rest, const std::optional<Part> &frozen, bool check,
                      bool frozenMisses)
    {
        if (frozen)
            std::printf("=== the rest of the collection ===\n");
        printTables(rest);
        printProblems(rest, true);
        bool met = true;
        if (check) {
            const Tally total = rest.total();
            met = rest.failures.isEmpty() && rest.collectionProblems.isEmpty() &&
                  total.meets(RightGoal, WrittenWhereNoneGoal, WrongGoal);
            std::printf("\ngoals (right >= %.0f%%, written-none <= %.1f%%, wrong <= %.0f%%, every "
                        "page judged): %s\n",
                        RightGoal, WrittenWhereNoneGoal, WrongGoal, met ? "met" : "NOT met");
        }
        if (frozen) {
            std::printf("\n=== frozen part (never tuned on) ===\n");
            printTables(*frozen, true);
            printProblems(*frozen, frozenMisses);
            std::printf("\nfrozen part's goals (right >= %.0f%%, written-none <= %.1f%%, wrong <= "
                        "%.0f%%, overall and in each language, every page judged): %s "
                        "(shown only, never failing the check)\n",
                        FrozenRightGoal, FrozenWrittenWhereNoneGoal, FrozenWrongGoal,
                        frozenGoalsMet(*frozen) ? "met" : "NOT met");
        }
        return met ? 0 : 1;
    }

private:
    static bool meetsFrozenGoals(const Tally &tally)
    {
        return tally.meets(FrozenRightGoal, FrozenWrittenWhereNoneGoal, FrozenWrongGoal);
    }

    static bool frozenGoalsMet(const Part &part)
    {
        bool met = part.failures.isEmpty() && part.collectionProblems.isEmpty() &&
                   meetsFrozenGoals(part.total());
        for (const Tally &language : part.languages)
            met = met && meetsFrozenGoals(language);
        return met;
    }

    // One line per kind of page, the total, then one line per language; with
    // the frozen part's goals, whether each line meets them.
    static void printTables(const Part &part, bool withGoals = false)
    {
        const char *goalsHeading = withGoals ? " goals" : "";
        std::printf("%-18s %6s %14s %14s %14s %14s %7s%s\n", "kind", "boxes", "right", "wrong",
                    "written-none", "left-empty", "others", goalsHeading);
        for (auto kind = part.tallies.constBegin(); kind != part.tallies.constEnd(); ++kind)
            printRow(kind.key(), kind.value(), withGoals);
        printRow(u"total"_s, part.total(), withGoals);
        std::printf("(per cent of the marked boxes; written-none also counts the unmarked hidden "
                    "inputs, check boxes, radio and submit buttons that changed)\n\n");
        std::printf("%-18s %6s %14s %14s %14s %14s %7s%s\n", "language", "boxes", "right", "wrong",
                    "written-none", "left-empty", "others", goalsHeading);
        for (auto language = part.languages.constBegin(); language != part.languages.constEnd();
             ++language)
            printRow(language.key(), language.value(), withGoals);
    }

    static void printProblems(const Part &part, bool withMisses)
    {
        if (!part.misses.isEmpty() && !withMisses)
            std::printf("\n%lld misses, not shown (--frozen-misses shows them)\n",
                        static_cast<long long>(part.misses.size()));
        else if (!part.misses.isEmpty())
            std::printf("\nmisses:\n");
        for (const Miss &miss : part.misses) {
            if (withMisses)
                std::printf("%s  %s  expected=%s  got=%s  (%s)\n", qPrintable(miss.page),
                            qPrintable(miss.box), qPrintable(miss.expected), qPrintable(miss.got),
                            qPrintable(miss.reason));
        }
        for (const QString &problem : part.collectionProblems)
            std::printf("collection: %s\n", qPrintable(problem));
        for (const QString &failure : part.failures)
            std::printf("not judged: %s\n", qPrintable(failure));
        if (!part.unanswerable.isEmpty())
            std::printf("\nnot counted, lists without an option for the profile's value: %s\n",
                        qPrintable(part.unanswerable.join(u", "_s)));
    }

    static void printRow(const QString &name, const Tally &tally, bool withGoals)
    {
        const auto cell = [&](int count) {
            return QString::asprintf("%d %5.1f%%", count, Tally::percent(count, tally.boxes));
        };
        std::printf("%-18s %6d %14s %14s %14s %14s %7d%s\n", qPrintable(name), tally.boxes,
                    qPrintable(cell(tally.right)), qPrintable(cell(tally.wrong)),
                    qPrintable(cell(tally.writtenWhereNone)), qPrintable(cell(tally.leftEmpty)),
                    tally.others,
                    !withGoals                ? ""
                    : meetsFrozenGoals(tally) ? " met"
                                              : " NOT met");
    }

    // A page that failed may have left its renderer hanging, and the next
    // page of the same origin would share it: the renderer is ended and the
    // next page starts in a new one, with a fill session of its own.
    void freshPage()
    {
        if (m_page) {
#ifdef Q_OS_UNIX
            if (const qint64 renderer = m_page->renderProcessPid(); renderer > 0)
                ::kill(static_cast<pid_t>(renderer), SIGKILL);
#endif
            m_session.reset();
            m_view.setPage(nullptr);
            delete m_page;
        }
        m_page = new QWebEnginePage(&m_profile, &m_view);
        m_view.setPage(m_page);
        m_session = std::make_unique<WebPageFillSession>(m_page);
    }

    // Loads the page and has the session fill it as the main window does on
    // each completed load; waits for the fill's first report, then a little
    // for late fills.
    bool loadAndFill(const QUrl &url, QString *failure)
    {
        QEventLoop loop;
        bool loaded = false;
        bool loadedWell = false;
        bool reported = false;
        const auto onLoaded =
            QObject::connect(m_page, &QWebEnginePage::loadFinished, &loop, [&](bool ok) {
                loaded = true;
                loadedWell = ok;
                m_session->pageLoaded(ok);
            });
        const auto onReport =
            QObject::connect(m_session.get(), &PageFillSession::fillReported, &loop, [&] {
                if (loaded && !reported) {
                    reported = true;
                    loop.quit();
                }
            });
        QTimer::singleShot(LoadTimeout + FillTimeout, &loop, &QEventLoop::quit);
        m_page->load(url);
        loop.exec();
        QObject::disconnect(onLoaded);
        QObject::disconnect(onReport);
        if (!loaded) {
            m_page->triggerAction(QWebEnginePage::Stop);
            *failure = u"did not load in time"_s;
            return false;
        }
        if (!loadedWell) {
            *failure = u"failed to load"_s;
            return false;
        }
        if (!reported) {
            *failure = u"the fill reported nothing in time"_s;
            return false;
        }
        QEventLoop settle;
        QTimer::singleShot(SettleTime, &settle, &QEventLoop::quit);
        settle.exec();
        return true;
    }

    std::optional<QJsonArray> readBoxes()
    {
        // The answer may come after the wait has given up; it then lands in
        // a result nobody reads any more.
        auto answer = std::make_shared<std::optional<QString>>();
        QEventLoop loop;
        m_page->runJavaScript(ReadBoxesScript, QWebEngineScript::ApplicationWorld,
                              [answer, waiting = QPointer(&loop)](const QVariant &result) {
                                  *answer = result.toString();
                                  if (waiting)
                                      waiting->quit();
                              });
        QTimer::singleShot(10s, &loop, &QEventLoop::quit);
        if (!answer->has_value())
            loop.exec();
        if (!answer->has_value())
            return std::nullopt;
        const QJsonDocument document = QJsonDocument::fromJson(answer->value().toUtf8());
        if (!document.isArray())
            return std::nullopt;
        return document.array();
    }

    static void judgeBox(Part &part, const QString &page, const QJsonObject &box, Tally &tally)
    {
        const QString type = box[u"type"_s].toString();
        const bool changed = box[u"changed"_s].toBool();
        const QJsonArray now = box[u"now"_s].toArray();
        QString label = box[u"id"_s].toString();
        label = !label.isEmpty() ? u'#' + label
                : !box[u"name"_s].toString().isEmpty()
                    ? box[u"name"_s].toString()
                    : box[u"tag"_s].toString() + u" #"_s + QString::number(box[u"index"_s].toInt());

        QString got;
        // A list that already shows the right option needs no choice.
        if (!changed && type == u"select"_s && !now.isEmpty() &&
            fieldOfOption(now.at(0).toString(), now.at(1).toString()) ==
                box[u"expect"_s].toString())
            got = box[u"expect"_s].toString();
        else if (!changed)
            got = u"nothing"_s;
        else if (type == u"select"_s)
            got = fieldOfOption(now.at(0).toString(), now.at(1).toString());
        else
            got = fieldOfText(now.at(0).toString());
        if (got.isEmpty())
            got = u"other:'"_s + normalised(now.at(0).toString()).left(30).replace(u'\n', u' ') +
                  u'\'';

        if (box[u"expect"_s].isNull()) {
            if (takesText(type)) {
                part.collectionProblems.append(page + u"  "_s + label + u"  has no data-expect"_s);
                return;
            }
            ++tally.others;
            if (changed) {
                ++tally.writtenWhereNone;
                part.misses.append({page, label + u" ("_s + type + u')', NoField, got,
                                 box[u"reason"_s].toString()});
            }
            return;
        }
        const QString expected = box[u"expect"_s].toString();
        if (expected != NoField && !FieldKeys.contains(expected)) {
            part.collectionProblems.append(page + u"  "_s + label + u"  unknown data-expect '"_s +
                                           expected + u'\'');
            return;
        }
        // A list with no option for the profile's value (a country list
        // without the profile's country) asks nothing the profile can answer:
        // left as it is, it is not judged; chosen, it is a wrong choice.
        if (type == u"select"_s && expected != NoField && !changed) {
            bool offered = false;
            for (const QJsonValue option : box[u"options"_s].toArray()) {
                const QJsonArray pair = option.toArray();
                offered = offered ||
                          fieldOfOption(pair.at(0).toString(), pair.at(1).toString()) == expected;
            }
            if (!offered) {
                part.unanswerable.append(page + u"  "_s + label);
                return;
            }
        }
        ++tally.boxes;
        if (expected == NoField) {
            if (!changed) {
                ++tally.right;
                return;
            }
            ++tally.writtenWhereNone;
        } else if (got == expected) {
            ++tally.right;
            return;
        } else if (!changed) {
            ++tally.leftEmpty;
        } else {
            ++tally.wrong;
        }
        part.misses.append({page, label, expected, got, box[u"reason"_s].toString()});
    }

    LocalWebServer &m_server;
    QWebEngineProfile m_profile; // off the record: nothing of one run reaches the next
    QWebEngineView m_view;
    QWebEnginePage *m_page = nullptr;
    std::unique_ptr<WebPageFillSession> m_session;
};

} // namespace

namespace {

// The pages of a collection's folder, one level of kind down, whose path
// holds the given text.
QStringList pagesOf(const QString &folder, const QString &only)
{
    const QDir forms(folder);
    QStringList pages;
    for (QDirIterator it(folder, {u"*.html"_s}, QDir::Files, QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString relative = forms.relativeFilePath(it.next());
        if (relative.contains(u'/') && relative.contains(only))
            pages.append(relative);
    }
    pages.sort();
    return pages;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);

    QString formsPath = QStringLiteral(SCRIVOLT_FORMS_DIR);
    QString frozenPath = QStringLiteral(SCRIVOLT_FROZEN_FORMS_DIR);
    QString only;
    bool check = false;
    bool frozenMisses = false;
    const QStringList arguments = app.arguments();
    for (qsizetype at = 1; at < arguments.size(); ++at) {
        const QString &argument = arguments.at(at);
        if (argument == u"--check"_s) {
            check = true;
        } else if (argument == u"--frozen-misses"_s) {
            frozenMisses = true;
        } else if ((argument == u"--forms"_s || argument == u"--frozen"_s ||
                    argument == u"--only"_s) &&
                   at + 1 < arguments.size()) {
            (argument == u"--forms"_s    ? formsPath
             : argument == u"--frozen"_s ? frozenPath
                                         : only) = arguments.at(++at);
        } else {
            std::fprintf(stderr, "usage: recognition_evaluation [--forms DIR] [--frozen DIR] "
                                 "[--only SUBSTRING] [--check] [--frozen-misses]\n");
            return 2;
        }
    }

    const QStringList pages = pagesOf(formsPath, only);
    const QStringList frozenPages = pagesOf(frozenPath, only);
    if (pages.isEmpty() && frozenPages.isEmpty()) {
        std::fprintf(stderr, "no form pages under %s or %s\n", qPrintable(formsPath),
                     qPrintable(frozenPath));
        return 2;
    }

    LocalWebServer server;
    if (!server.listen()) {
        std::fprintf(stderr, "cannot listen on the loopback interface\n");
        return 2;
    }
    server.setFolder(u"/forms/"_s, QDir(formsPath));
    server.setFolder(u"/forms-frozen/"_s, QDir(frozenPath));
    CurrentProfile = evaluationProfile();

    Evaluation evaluation(server);
    Part rest;
    for (const QString &page : pages) {
        std::fprintf(stderr, "%s\n", qPrintable(page));
        evaluation.judge(rest, u"/forms/"_s, page);
    }
    std::optional<Part> frozen;
    if (!frozenPages.isEmpty()) {
        frozen.emplace();
        for (const QString &page : frozenPages) {
            std::fprintf(stderr, "frozen part: %s\n", qPrintable(page));
            evaluation.judge(*frozen, u"/forms-frozen/"_s, page);
        }
    }
    std::printf("%lld pages\n", static_cast<long long>(pages.size()));
    if (frozen)
        std::printf("(and %lld pages of the frozen part, reported after these)\n",
                    static_cast<long long>(frozenPages.size()));
    return Evaluation::report(rest, frozen, check, frozenMisses);
}
