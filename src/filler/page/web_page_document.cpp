#include "filler/page/web_page_document.h"

#include "filler/page/page_protocol.h"
#include "filler/page/page_scripts.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

#include <algorithm>

using namespace Qt::StringLiterals;
using namespace Scrivolt::PageProtocol;

namespace Scrivolt {

namespace {

// The name the page function is kept under in the program's own world,
// where the page's elements cannot shadow it by their ids.
#define SCRIVOLT_PAGE_FUNCTION "scrivoltPageFiller"

// The script that builds the page function from the parts the filler's page
// script is joined from, and keeps it, once per document.
const QString &pageFunctionSource()
{
    static const QString text = [] {
        const QString &filler = pageScript(PageScript::Filler);
        if (filler.isEmpty())
            return QString();
        return u"(function () {\n"
               u"'use strict';\n"
               u"if (Object.getOwnPropertyDescriptor(globalThis, '" SCRIVOLT_PAGE_FUNCTION "'))\n"
               u"return;\n"
               u"const filler = "_s +
               filler +
               u";\n"
               u"Object.defineProperty(globalThis, '" SCRIVOLT_PAGE_FUNCTION "', { value: filler });\n"
               u"})();\n"_s;
    }();
    return text;
}

QString newToken()
{
    const quint64 value = QRandomGenerator::global()->generate64();
    return QString::number(value, 36);
}

// A request: the text before its JSON argument. It calls the page function
// the document holds; in a document that holds none (one created before the
// page was prepared) it answers false, and the request is sent again after
// the function has been built. A page that is going away answers nothing.
const QString CallBeforeArgument =
    u"(function (request) {\n"
    u"'use strict';\n"
    u"const own = Object.getOwnPropertyDescriptor(globalThis, '" SCRIVOLT_PAGE_FUNCTION "');\n"
    u"return own !== undefined && typeof own.value === 'function' ? own.value(request) : false;\n"
    u"})("_s;

void runRequest(QWebEnginePage *page, const QString &script,
                const std::function<void(const QVariant &result)> &done)
{
    page->runJavaScript(script, QWebEngineScript::ApplicationWorld, done);
}

void takeAnswer(const QVariant &result, const std::function<void(const QJsonValue &answer)> &done)
{
    // A page that is going away answers with no value; so does a page
    // whose document could not run the function.
    if (result.typeId() != QMetaType::QString) {
        done(QJsonValue(QJsonValue::Undefined));
        return;
    }
    QJsonParseError error;
    const QJsonDocument answer = QJsonDocument::fromJson(result.toString().toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !answer.isObject()) {
        done(QJsonValue(QJsonValue::Undefined));
        return;
    }
    done(answer.object());
}

} // namespace

// Calls the page function with one JSON argument. The argument is produced
// by the JSON writer alone, so no text of the page or the profile can end
// the argument early and run as code.
void callPageFunction(QWebEnginePage *page, const QJsonObject &request,
                      const std::function<void(const QJsonValue &answer)> &done)
{
    const QString &source = pageFunctionSource();
    if (!page || source.isEmpty()) {
        done(QJsonValue(QJsonValue::Undefined));
        return;
    }
    const QString call = CallBeforeArgument +
                         QString::fromUtf8(QJsonDocument(request).toJson(QJsonDocument::Compact)) +
                         u')';
    runRequest(page, call,
               [page = QPointer<QWebEnginePage>(page), call, done](const QVariant &result) {
                   if (result.typeId() != QMetaType::Bool || !page) {
                       takeAnswer(result, done);
                       return;
                   }
                   // The document holds no page function yet: it is built,
                   // then the same request runs, in one script.
                   runRequest(page, pageFunctionSource() + call,
                              [done](const QVariant &again) { takeAnswer(again, done); });
               });
}

WebPageDocument::WebPageDocument(QWebEnginePage *page) : m_page(page) {}

void WebPageDocument::preparePage(QWebEnginePage *page)
{
    const QString name = u"scrivolt-page-function"_s;
    if (!page || !page->scripts().find(name).isEmpty() || pageFunctionSource().isEmpty())
        return;
    // Built as each document of the page's top frame is created, before the
    // page's own scripts run and while its bytes are still arriving, so that
    // no fill waits for it. The frames a fill reads are reached from there.
    QWebEngineScript function;
    function.setName(name);
    function.setInjectionPoint(QWebEngineScript::DocumentCreation);
    function.setWorldId(QWebEngineScript::ApplicationWorld);
    function.setRunsOnSubFrames(false);
    function.setSourceCode(pageFunctionSource());
    page->scripts().insert(function);
}

void WebPageDocument::readElements(const QStringList &tags, ReadScope scope, ElementsCallback done)
{
    m_token = newToken();
    QJsonArray learned;
    for (const auto &[form, control] : learnedBoxes)
        learned.append(QJsonArray{form, control});
    const QJsonObject request{
        {Key::Op, Op::Read},
        {Key::Token, m_token},
        {Key::Tags, QJsonArray::fromStringList(tags)},
        {Key::Watch, scope == ReadScope::WholePageAndWatch || scope == ReadScope::WholePageAgain},
        {Key::Again, scope == ReadScope::WholePageAgain},
        {Key::ChangesOnly, scope == ReadScope::ChangesOnly},
        {Key::Learned, learned},
    };
    callPageFunction(m_page, request, [tags, done = std::move(done)](const QJsonValue &answer) {
        const QJsonObject object = answer.toObject();
        const QJsonValue tagIndexes = object.value(Key::Tags);
        const QJsonValue fields = object.value(Key::Fields);
        const QJsonValue passwordBoxes = object.value(Key::PasswordBoxes);
        if (!tagIndexes.isArray() || !fields.isArray() || !passwordBoxes.isArray()) {
            done(std::nullopt);
            return;
        }
        const QJsonArray tagArray = tagIndexes.toArray();
        const QJsonArray fieldArray = fields.toArray();
        const qsizetype count = std::min(tagArray.size(), fieldArray.size());
        PageContent content;
        content.elements.reserve(count);
        for (qsizetype index = 0; index < count; ++index) {
            // An index outside the list gives an empty tag, and a field out
            // of range none: neither is filled.
            content.elements.append(PageElement{tags.value(tagArray.at(index).toInt(-1)),
                                                fieldArray.at(index).toInt(0), false});
        }
        for (const QJsonValue &box : passwordBoxes.toArray()) {
            const qsizetype index = box.toInteger(-1);
            if (index >= 0 && index < count)
                content.elements[index].passwordBox = true;
        }
        // Pairs of an element's place and the place of its learned box.
        const QJsonArray learned = object.value(Key::Learned).toArray();
        for (qsizetype i = 0; i + 1 < learned.size(); i += 2) {
            const qsizetype index = learned.at(i).toInteger(-1);
            if (index >= 0 && index < count)
                content.elements[index].learned = learned.at(i + 1).toInt(-1);
        }
        content.editorsChecking = object.value(Key::Checking).toInt();
        for (const QJsonValue &editor : object.value(Key::NotFilled).toArray())
            content.editorsNotFilled.append(editor.toString());
        done(std::move(content));
    });
}

void WebPageDocument::assignValues(const PageAssignments &assignments, AssignCallback done)
{
    // The key of each element's value, by the element's place in the read;
    // 0 for an element that receives nothing.
    QJsonArray fields;
    for (const auto &[element, key] : assignments.items) {
        while (fields.size() < element)
            fields.append(0);
        if (fields.size() == element)
            fields.append(key);
    }
    QJsonObject values;
    for (auto it = assignments.values.cbegin(); it != assignments.values.cend(); ++it)
        values.insert(QString::number(it.key()), it.value());
    QJsonArray secret;
    for (const int key : assignments.passwordBoxesOnly)
        secret.append(key);
    QJsonObject choices;
    for (auto it = assignments.choices.cbegin(); it != assignments.choices.cend(); ++it)
        choices.insert(QString::number(it.key()), QJsonArray::fromStringList(it.value()));

    QJsonArray ownOriginOnly;
    for (const int key : assignments.ownOriginOnly)
        ownOriginOnly.append(key);
    QJsonArray learned;
    for (const qsizetype element : assignments.learned)
        learned.append(element);
    const QJsonObject request{
        {Key::Op, Op::Assign},
        {Key::Token, m_token},
        {Key::Fields, fields},
        {Key::Values, values},
        {Key::PasswordBoxesOnly, secret},
        {Key::OwnOriginOnly, ownOriginOnly},
        {Key::Choices, choices},
        {Key::Learned, learned},
    };
    callPageFunction(m_page, request, [done = std::move(done)](const QJsonValue &answer) {
        const QJsonObject object = answer.toObject();
        const QString outcome = object.value(Key::Outcome).toString();
        AssignResult result;
        result.written = object.value(Key::Written).toInt();
        result.remembered = object.value(Key::Remembered).toInt();
        result.editorsChecking = object.value(Key::Checking).toInt();
        for (const QJsonValue &editor : object.value(Key::NotFilled).toArray())
            result.editorsNotFilled.append(editor.toString());
        for (const QJsonValue &destination : object.value(Key::LeftFor).toArray())
            result.formsLeft.append(destination.toString());
        if (outcome == Outcome::Completed)
            result.outcome = AssignResult::Outcome::Completed;
        else if (outcome == Outcome::Refused)
            result.outcome = AssignResult::Outcome::Refused;
        else
            result.outcome = AssignResult::Outcome::PageChanged;
        done(std::move(result));
    });
}

void WebPageDocument::checkEditors(EditorCheckCallback done)
{
    callPageFunction(m_page, QJsonObject{{Key::Op, Op::Check}},
                     [done = std::move(done)](const QJsonValue &answer) {
                         const QJsonObject object = answer.toObject();
                         EditorCheck check;
                         for (const QJsonValue &name : object.value(Key::Filled).toArray())
                             check.filled.append(name.toString());
                         for (const QJsonValue &name : object.value(Key::NotFilled).toArray())
                             check.notFilled.append(name.toString());
                         check.pending = object.value(Key::Pending).toInt();
                         check.boxesTaken = object.value(Key::BoxesTaken).toInt();
                         done(std::move(check));
                     });
}

void WebPageDocument::stopWatching()
{
    callPageFunction(m_page, QJsonObject{{Key::Op, Op::Stop}}, [](const QJsonValue &) {});
}

void WebPageDocument::undoFill(UndoCallback done)
{
    callPageFunction(m_page, QJsonObject{{Key::Op, Op::Undo}},
                     [done = std::move(done)](const QJsonValue &answer) {
                         done(answer.toObject().value(Key::Restored).toInt());
                     });
}

} // namespace Scrivolt
