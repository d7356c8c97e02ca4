#include "platform/web_page_document.h"

#include "filler/recognition_words.h"
#include "filler/rich_text_editors.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QWebEnginePage>
#include <QWebEngineScript>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace Scrivolt {

namespace {

QString resourceText(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// The text before a request's JSON argument. It builds the page function
// once per document, from the filler's page side, the editor support and the
// recognition with its words (a JSON value from the JSON writer alone),
// and keeps it in the program's own world, where the page's elements cannot
// shadow it by their ids; each request then only calls it.
const QString &scriptBeforeArgument()
{
    static const QString text = [] {
        const QString filler = resourceText(u":/filler/page_filler.js"_s);
        const QString &editors = richTextEditorsScript();
        const QString recognition = resourceText(u":/filler/field_recognition.js"_s);
        const QString boxKeys = resourceText(u":/filler/box_key.js"_s);
        if (filler.isEmpty() || editors.isEmpty() || recognition.isEmpty() || boxKeys.isEmpty())
            return QString();
        return u"(function (request) {\n"
               u"'use strict';\n"
               u"const own = Object.getOwnPropertyDescriptor(globalThis, 'scrivoltPageFiller');\n"
               u"let filler = own === undefined ? undefined : own.value;\n"
               u"if (typeof filler !== 'function') {\n"
               u"filler = ("_s +
               filler + u"\n)((\n"_s + editors + u"\n), (\n"_s + recognition + u"\n)(\n"_s +
               QString::fromUtf8(recognitionWordsJson()) + u"\n), (\n"_s + boxKeys +
               u"\n));\n"
               u"Object.defineProperty(globalThis, 'scrivoltPageFiller', { value: filler });\n"
               u"}\n"
               u"return filler(request);\n"
               u"})("_s;
    }();
    return text;
}

// Calls the page function with one JSON argument. The argument is produced
// by the JSON writer alone, so no text of the page or the profile can end
// the argument early and run as code.
void callPageFunction(QWebEnginePage *page, const QJsonObject &request,
                      const std::function<void(const QJsonValue &answer)> &done)
{
    const QString &before = scriptBeforeArgument();
    // The page pointer turns null once the page is destroyed. On this path done runs before the
    // call returns, whereas an answer from the page comes later, so callers must cope with both
    // orders.
    if (!page || before.isEmpty()) {
        done(QJsonValue(QJsonValue::Undefined));
        return;
    }
    const QByteArray argument = QJsonDocument(request).toJson(QJsonDocument::Compact);
    QString script;
    // UTF-8 takes at least one byte for each UTF-16 unit, so the byte count is enough room for the
    // argument; the one added is for the closing bracket.
    script.reserve(before.size() + argument.size() + 1);
    script += before;
    script += QString::fromUtf8(argument);
    script += u')';
    page->runJavaScript(script, QWebEngineScript::ApplicationWorld, [done](const QVariant &result) {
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
    });
}

QString newToken()
{
    const quint64 value = QRandomGenerator::global()->generate64();
    // Sent as text because a JavaScript number would round values above 2^53, and the token must
    // come back unchanged.
    return QString::number(value, 36);
}

} // namespace

WebPageDocument::WebPageDocument(QWebEnginePage *page) : m_page(page) {}

void WebPageDocument::readElements(const QStringList &tags, ReadScope scope, ElementsCallback done)
{
    m_token = newToken();
    QJsonArray learned;
    for (const auto &[form, control] : learnedBoxes)
        learned.append(QJsonArray{form, control});
    const QJsonObject request{
        {u"op"_s, u"read"_s},
        {u"token"_s, m_token},
        {u"tags"_s, QJsonArray::fromStringList(tags)},
        {u"watch"_s, scope == ReadScope::WholePageAndWatch || scope == ReadScope::WholePageAgain},
        {u"again"_s, scope == ReadScope::WholePageAgain},
        {u"changesOnly"_s, scope == ReadScope::ChangesOnly},
        {u"learned"_s, learned},
    };
    callPageFunction(m_page, request, [tags, done = std::move(done)](const QJsonValue &answer) {
        const QJsonObject object = answer.toObject();
        const QJsonValue tagIndexes = object.value(u"tags"_s);
        const QJsonValue fields = object.value(u"fields"_s);
        const QJsonValue passwordBoxes = object.value(u"passwordBoxes"_s);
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
        const QJsonArray learned = object.value(u"learned"_s).toArray();
        for (qsizetype i = 0; i + 1 < learned.size(); i += 2) {
            const qsizetype index = learned.at(i).toInteger(-1);
            if (index >= 0 && index < count)
                content.elements[index].learned = learned.at(i + 1).toInt(-1);
        }
        content.editorsChecking = object.value(u"checking"_s).toInt();
        for (const QJsonValue &editor : object.value(u"notFilled"_s).toArray())
            content.editorsNotFilled.append(editor.toString());
        done(std::move(content));
    });
}

void WebPageDocument::assignValues(const PageAssignments &assignments, AssignCallback done)
{
    // The key of each element's value, by the element's place in the read;
    // 0 for an element that receives nothing.
    QJsonArray fields;
    // Items must come in ascending order of element: 2 with key 5 and 4 with key 7 give [0, 0, 5,
    // 0, 7]. An item for a place already filled is dropped.
    for (const auto &[element, key] : assignments.items) {
        while (fields.size() < element)
            fields.append(0);
        if (fields.size() == element)
            fields.append(key);
    }
    QJsonObject values;
    // JSON object names are text, so the numeric keys of values and choices are written in
    // decimal, while "fields" holds them as numbers.
    for (auto it = assignments.values.cbegin(); it != assignments.values.cend(); ++it)
        values.insert(QString::number(it.key()), it.value());
    QJsonArray secret;
    for (const int key : assignments.passwordBoxesOnly)
        secret.append(key);
    QJsonObject choices;
    for (auto it = assignments.choices.cbegin(); it != assignments.choices.cend(); ++it)
        choices.insert(QString::number(it.key()), QJsonArray::fromStringList(it.value()));

    QJsonArray learned;
    for (const qsizetype element : assignments.learned)
        learned.append(element);
    const QJsonObject request{
        {u"op"_s, u"assign"_s},
        {u"token"_s, m_token},
        {u"fields"_s, fields},
        {u"values"_s, values},
        {u"passwordBoxesOnly"_s, secret},
        {u"choices"_s, choices},
        {u"learned"_s, learned},
    };
    callPageFunction(m_page, request, [done = std::move(done)](const QJsonValue &answer) {
        const QJsonObject object = answer.toObject();
        const QString outcome = object.value(u"outcome"_s).toString();
        AssignResult result;
        result.written = object.value(u"written"_s).toInt();
        result.remembered = object.value(u"remembered"_s).toInt();
        result.editorsChecking = object.value(u"checking"_s).toInt();
        for (const QJsonValue &editor : object.value(u"notFilled"_s).toArray())
            result.editorsNotFilled.append(editor.toString());
        // An unknown outcome or no answer at all counts as a changed page, with the counts left at
        // 0.
        if (outcome == u"completed")
            result.outcome = AssignResult::Outcome::Completed;
        else if (outcome == u"refused")
            result.outcome = AssignResult::Outcome::Refused;
        else
            result.outcome = AssignResult::Outcome::PageChanged;
        done(std::move(result));
    });
}

void WebPageDocument::checkEditors(EditorCheckCallback done)
{
    callPageFunction(m_page, QJsonObject{{u"op"_s, u"check"_s}},
                     [done = std::move(done)](const QJsonValue &answer) {
                         const QJsonObject object = answer.toObject();
                         EditorCheck check;
                         for (const QJsonValue &name : object.value(u"filled"_s).toArray())
                             check.filled.append(name.toString());
                         for (const QJsonValue &name : object.value(u"notFilled"_s).toArray())
                             check.notFilled.append(name.toString());
                         check.pending = object.value(u"pending"_s).toInt();
                         check.boxesTaken = object.value(u"boxesTaken"_s).toInt();
                         done(std::move(check));
                     });
}

void WebPageDocument::stopWatching()
{
    // The answer is dropped, so the caller does not learn whether the request reached the page.
    callPageFunction(m_page, QJsonObject{{u"op"_s, u"stop"_s}}, [](const QJsonValue &) {});
}

void WebPageDocument::undoFill(UndoCallback done)
{
    callPageFunction(m_page, QJsonObject{{u"op"_s, u"undo"_s}},
                     [done = std::move(done)](const QJsonValue &answer) {
                         // Gives 0 both when nothing was restored and when the page did not
                         // answer.
                         done(answer.toObject().value(u"restored"_s).toInt());
                     });
}

} // namespace Scrivolt
