/*
 * Compares the declared keys of each protocol message with what the page script really uses, in
 * two ways. One test reads the script's source text and collects the request keys it mentions. The
 * other loads a small form into a web page, sends each operation through one blocking helper and
 * compares the keys of the answers. The operations share that page and build on each other: the
 * read supplies the token and field numbers that the assignment sends back.
 */
#include "filler/page/page_protocol.h"
#include "filler/page/web_page_document.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QWebEnginePage>

using namespace Qt::StringLiterals;
using namespace Scrivolt;
namespace Protocol = Scrivolt::PageProtocol;

namespace {

// Sets make the comparisons ignore the order of keys and count a repeated key once.
QSet<QString> keySet(const QList<QLatin1StringView> &keys)
{
    QSet<QString> set;
    for (const QLatin1StringView key : keys)
        set.insert(QString(key));
    return set;
}

const Protocol::Message &message(QLatin1StringView op)
{
    // The returned reference points into this list, so it has to be static: a plain local would be
    // gone when the function returns.
    static const QList<Protocol::Message> all = Protocol::messages();
    for (const Protocol::Message &each : all) {
        if (each.op == op)
            return each;
    }
    qFatal("no such operation");
}

} // namespace

// The program's definition of the page protocol against the page function
// itself, in the real browser: what it is asked and what it answers.
class TestPageProtocol : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void requestKeysAreThoseThePageReads();
    void answersHoldTheDefinedKeys();

private:
    QJsonObject call(QWebEnginePage &page, const QJsonObject &request);
};

// Turns the callback into a return value by running the event loop until the answer arrives. After
// 20 seconds without one, or when the answer is no JSON object, the result is an empty object.
QJsonObject TestPageProtocol::call(QWebEnginePage &page, const QJsonObject &request)
{
    QJsonValue answer;
    bool answered = false;
    callPageFunction(&page, request, [&](const QJsonValue &value) {
        answer = value;
        answered = true;
    });
    if (!QTest::qWaitFor([&answered] { return answered; }, 20000))
        return {};
    return answer.toObject();
}

// Every key the program may send is one the page script reads, and the
// script reads no key the program never sends.
void TestPageProtocol::requestKeysAreThoseThePageReads()
{
    QFile script(u":/filler/page_filler.js"_s);
    QVERIFY(script.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(script.readAll());
    QSet<QString> read;
    // Captures the name after the dot, so request.token yields "token". Only this dotted form is
    // found; a key read as request['token'] would be missing from the set.
    static const QRegularExpression access(u"\\brequest\\.(\\w+)"_s);
    for (auto it = access.globalMatch(text); it.hasNext();)
        read.insert(it.next().captured(1));

    QSet<QString> sent;
    for (const Protocol::Message &each : Protocol::messages())
        sent += keySet(each.request);
    QCOMPARE(read, sent);
}

// Each operation, run on a real page, answers with exactly the keys its
// definition names.
void TestPageProtocol::answersHoldTheDefinedKeys()
{
    QWebEnginePage page;
    // The spy exists before the load begins, so the signal cannot be missed.
    QSignalSpy loaded(&page, &QWebEnginePage::loadFinished);
    page.setHtml(u"<!DOCTYPE html><html><body><form><label>Title <input name=title></label>"
                 u"<label>E-mail <input name=email type=email></label></form></body></html>"_s,
                 QUrl(u"http://localhost/"_s));
    QVERIFY(loaded.wait(20000));

    const QJsonObject read = call(page, {{Protocol::Key::Op, Protocol::Op::Read},
                                         {Protocol::Key::Token, u"t"_s},
                                         {Protocol::Key::Tags, QJsonArray{u"INPUT"_s}},
                                         {Protocol::Key::Watch, true},
                                         {Protocol::Key::Again, false},
                                         {Protocol::Key::ChangesOnly, false},
                                         {Protocol::Key::Learned, QJsonArray{}}});
    const QStringList readKeys = read.keys();
    QCOMPARE(keySet(message(Protocol::Op::Read).answer),
             QSet<QString>(readKeys.cbegin(), readKeys.cend()));
    const QJsonArray fields = read.value(Protocol::Key::Fields).toArray();
    // One for each input of the form. A mismatch ends the test here, before fields.at(1) below
    // could go out of range.
    QCOMPARE(fields.size(), 2);

    // JSON object keys are strings, so each field number becomes text in the values: field 3 would
    // be sent under "3".
    const QJsonObject assign =
        call(page, {{Protocol::Key::Op, Protocol::Op::Assign},
                    {Protocol::Key::Token, read.value(Protocol::Key::Token)},
                    {Protocol::Key::Fields, fields},
                    {Protocol::Key::Values,
                     QJsonObject{{QString::number(fields.at(0).toInt()), u"A title"_s},
                                 {QString::number(fields.at(1).toInt()), u"a@example.org"_s}}},
                    {Protocol::Key::PasswordBoxesOnly, QJsonArray{}},
                    {Protocol::Key::Choices, QJsonObject{}},
                    {Protocol::Key::Learned, QJsonArray{}}});
    QCOMPARE(assign.value(Protocol::Key::Outcome).toString(), QString(Protocol::Outcome::Completed));
    // Both values must be counted as written, one for each field.
    QCOMPARE(assign.value(Protocol::Key::Written).toInt(), 2);
    const QStringList assignKeys = assign.keys();
    QCOMPARE(keySet(message(Protocol::Op::Assign).answer),
             QSet<QString>(assignKeys.cbegin(), assignKeys.cend()));

    // These requests carry nothing but the operation and run on the page that has just been
    // filled, with the stop last.
    for (const QLatin1StringView op : {Protocol::Op::Check, Protocol::Op::Undo, Protocol::Op::Stop}) {
        const QJsonObject answer = call(page, {{Protocol::Key::Op, op}});
        const QStringList keys = answer.keys();
        QCOMPARE(keySet(message(op).answer), QSet<QString>(keys.cbegin(), keys.cend()));
    }
}

QTEST_MAIN(TestPageProtocol)
#include "test_page_protocol.moc"
