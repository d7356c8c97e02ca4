#include "platform/web_page_document.h"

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

const QString &pageFunction()
{
    static const QString source = [] {
        QFile file(u":/filler/page_filler.js"_s);
        if (!file.open(QIODevice::ReadOnly))
            return QString();
        return QString::fromUtf8(file.readAll());
    }();
    return source;
}

// Calls the page function with one JSON argument. The argument is produced
// by the JSON writer alone, so no text of the page or the profile can end
// the argument early and run as code.
void callPageFunction(QWebEnginePage *page, const QJsonObject &request,
                      const std::function<void(const QJsonValue &answer)> &done)
{
    const QString &function = pageFunction();
    if (!page || function.isEmpty()) {
        done(QJsonValue(QJsonValue::Undefined));
        return;
    }
    const QString argument =
        QString::fromUtf8(QJsonDocument(request).toJson(QJsonDocument::Compact));
    const QString script = u'(' + function + u"\n)("_s + argument + u')';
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
    return QString::number(value, 36);
}

} // namespace

WebPageDocument::WebPageDocument(QWebEnginePage *page) : m_page(page) {}

void WebPageDocument::readElements(const QStringList &tags, ElementsCallback done)
{
    m_token = newToken();
    const QJsonObject request{
        {u"op"_s, u"read"_s},
        {u"token"_s, m_token},
        {u"tags"_s, QJsonArray::fromStringList(tags)},
    };
    callPageFunction(m_page, request, [tags, done = std::move(done)](const QJsonValue &answer) {
        const QJsonObject object = answer.toObject();
        const QJsonValue tagIndexes = object.value(u"tags"_s);
        const QJsonValue names = object.value(u"names"_s);
        const QJsonValue passwordBoxes = object.value(u"passwordBoxes"_s);
        if (!tagIndexes.isArray() || !names.isArray() || !passwordBoxes.isArray()) {
            done(std::nullopt);
            return;
        }
        const QJsonArray tagArray = tagIndexes.toArray();
        const QJsonArray nameArray = names.toArray();
        const qsizetype count = std::min(tagArray.size(), nameArray.size());
        QList<PageElement> elements;
        elements.reserve(count);
        for (qsizetype index = 0; index < count; ++index) {
            // An index outside the list gives an empty tag, which nothing fills.
            elements.append(PageElement{tags.value(tagArray.at(index).toInt(-1)),
                                        nameArray.at(index).toString(), false});
        }
        for (const QJsonValue &box : passwordBoxes.toArray()) {
            const qsizetype index = box.toInteger(-1);
            if (index >= 0 && index < count)
                elements[index].passwordBox = true;
        }
        done(std::move(elements));
    });
}

void WebPageDocument::assignValues(const PageAssignments &assignments, AssignCallback done)
{
    // Pairs of element and value key, one after the other.
    QJsonArray items;
    for (const auto &[element, key] : assignments.items) {
        items.append(qint64(element));
        items.append(key);
    }
    QJsonObject values;
    for (auto it = assignments.values.cbegin(); it != assignments.values.cend(); ++it)
        values.insert(QString::number(it.key()), it.value());
    QJsonArray secret;
    for (const int key : assignments.passwordBoxesOnly)
        secret.append(key);

    const QJsonObject request{
        {u"op"_s, u"assign"_s},
        {u"token"_s, m_token},
        {u"items"_s, items},
        {u"values"_s, values},
        {u"passwordBoxesOnly"_s, secret},
    };
    callPageFunction(m_page, request, [done = std::move(done)](const QJsonValue &answer) {
        const QJsonObject object = answer.toObject();
        const QString outcome = object.value(u"outcome"_s).toString();
        const int written = object.value(u"written"_s).toInt();
        if (outcome == u"completed")
            done(AssignResult{AssignResult::Outcome::Completed, written});
        else if (outcome == u"refused")
            done(AssignResult{AssignResult::Outcome::Refused, written});
        else
            done(AssignResult{AssignResult::Outcome::PageChanged, written});
    });
}

} // namespace Scrivolt
