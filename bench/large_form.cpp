/*
 * Builds the markup of a large form and, from the same table of name stems, what a script needs to
 * fill it by name alone. A group's number picks its stem, which decides both the name of its box
 * and the field the box asks for. The stems and the field numbers are two parallel lists joined
 * only by position, so an entry added, moved or removed in one needs the same change in the other.
 */
#include "large_form.h"

using namespace Qt::StringLiterals;

namespace Scrivolt::LargeForm {

namespace {

// The profile field each of the name stems asks for, in their order.
const QList<int> NameFields = {1, 2, 4, 8, 5, 6, 7, 9, 10, 12, 14, 16, 17, 18, 19, 3};

// The stems of the fields that take long texts (Summary, Bio, Description).
bool longTextStem(int group)
{
    // The stems repeat every 16 groups: group 17 gives index 1, the stem "summary" and field 2, so
    // it gets an area.
    const int field = NameFields.at(group % NameFields.size());
    return field == 2 || field == 18 || field == 3;
}

} // namespace

const QStringList &names()
{
    static const QStringList names = {
        u"title"_s,      u"summary"_s,   u"keywords"_s, u"website_url"_s,
        u"first_name"_s, u"last_name"_s, u"author"_s,   u"email_address"_s,
        u"webtitle"_s,   u"address"_s,   u"city"_s,     u"zip"_s,
        u"country"_s,    u"bio"_s,       u"username"_s, u"description"_s,
    };
    return names;
}

// The number keeps names unique when stems repeat: group 3 is "website_url_3" and group 19
// "website_url_19". It must stay last, after an underscore, because the plain loop strips exactly
// that ending.
QString boxName(int group)
{
    const QStringList &stems = names();
    return stems.at(group % stems.size()) + u'_' + QString::number(group);
}

QByteArray groups(int count)
{
    QByteArray html;
    for (int group = 0; group < count; ++group) {
        const QByteArray name = boxName(group).toUtf8();
        // Each group comes to five elements, counting the box and the div around it; the
        // benchmark's element count rests on that.
        html += "<div><span>Field " + QByteArray::number(group) + "</span><label>" + name +
                "</label><b>*</b>";
        // The fields of long texts ask for an area, as on real forms; and
        // an area now and then for a field of one line.
        if (group % 10 == 9 || longTextStem(group))
            html += "<textarea name=\"" + name + "\"></textarea>";
        else
            html += "<input name=\"" + name + "\">";
        html += "</div>";
    }
    return html;
}

// Returns a bare function expression, which the caller puts in parentheses and calls with the
// plan. The benchmark calls this while initialising a global, before main, so it must not rely on
// globals of this file such as NameFields.
QByteArray plainLoop()
{
    return R"(function (plan) {
    const inputValue = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value');
    const areaValue = Object.getOwnPropertyDescriptor(HTMLTextAreaElement.prototype, 'value');
    const textTypes = new Set(['text', 'search', 'email', 'url', 'tel', 'password', 'number']);
    const wanted = new Set(['INPUT', 'TEXTAREA', 'PASSWORD']);
    const boxes = [];
    const all = document.getElementsByTagName('*');
    const count = all.length;
    for (let k = 0; k < count; ++k) {
        const element = all[k];
        const tag = String(element.tagName).toUpperCase();
        if (!wanted.has(tag))
            continue;
        if (tag === 'INPUT' ? !textTypes.has(element.type) || element.readOnly ||
                                  element.matches(':disabled')
                            : element.readOnly || element.matches(':disabled'))
            continue;
        const name = String(element.getAttribute('name') || '').replace(/_\d+$/, '');
        const field = plan.fields[name] || 0;
        const text = plan.values[field];
        if (field === 0 || !text)
            continue;
        boxes.push([element, tag, text]);
    }
    let written = 0;
    for (const [element, tag, text] of boxes) {
        const view = element.ownerDocument.defaultView;
        const focus = { composed: true, view: view };
        const bubbling = { bubbles: true, composed: true, view: view };
        const key = { bubbles: true, cancelable: true, composed: true, view: view,
                      key: 'Unidentified' };
        element.dispatchEvent(new FocusEvent('focus', focus));
        element.dispatchEvent(new FocusEvent('focusin', bubbling));
        element.dispatchEvent(new KeyboardEvent('keydown', key));
        (tag === 'INPUT' ? inputValue : areaValue).set.call(element, text);
        element.dispatchEvent(new InputEvent('input', { bubbles: true, composed: true, view: view,
                                                        inputType: 'insertReplacementText' }));
        element.dispatchEvent(new KeyboardEvent('keyup', key));
        element.dispatchEvent(new Event('change', { bubbles: true }));
        element.dispatchEvent(new FocusEvent('blur', focus));
        element.dispatchEvent(new FocusEvent('focusout', bubbling));
        ++written;
    }
    return written;
})";
}

QJsonObject plainLoopFields()
{
    QJsonObject fields;
    const QStringList &stems = names();
    // A stem left out here would look up as field 0 and its boxes would be skipped.
    for (qsizetype at = 0; at < stems.size(); ++at)
        fields.insert(stems.at(at), NameFields.at(at));
    return fields;
}

} // namespace Scrivolt::LargeForm
