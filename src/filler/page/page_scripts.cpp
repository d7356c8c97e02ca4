#include "filler/page/page_scripts.h"

#include "filler/page/recognition_words.h"
#include "profiles/profile_field.h"

#include <QFile>
#include <QHash>
#include <QList>
#include <QSet>

#include <array>
#include <iterator>

using namespace Qt::StringLiterals;

namespace Scrivolt {

namespace {

// One part of the page scripts: a factory in a resource that takes the
// values of the parts it needs, in the order given (names apart by
// spaces), and gives its own.
// A part with no factory is a value as it stands: a script that is its own
// value, or data of the program's (the recognition's words, the profile's
// fields) as JSON.
struct Part {
    QStringView name;
    QStringView source;
    QStringView needs;
    bool factory = true;
    QByteArray (*data)() = nullptr;
};

// Every part, each after the parts it needs. Adding a script is one line
// here; the scripts of src/filler are in the resources by their file names.
const Part Parts[] = {
    {u"world", u":/filler/page_world.js", u""},
    {u"words", u"", u"", false, [] { return recognitionWordsJson(); }},
    {u"fields", u"", u"", false, pageFieldsJson},
    {u"recognitionWords", u":/filler/recognition_words.js", u"words fields"},
    {u"boxText", u":/filler/box_text.js", u"world"},
    {u"boxPlace", u":/filler/box_place.js", u"world"},
    {u"formWeighing", u":/filler/form_weighing.js", u"world recognitionWords boxText"},
    {u"recognition", u":/filler/field_recognition.js",
     u"world recognitionWords boxText boxPlace formWeighing"},
    {u"boxKeys", u":/filler/box_key.js", u"world"},
    // The editor support: each of its parts adds what it defines to one
    // shared object, which the fill jobs, last, give as the editors' side.
    {u"editorParts", u"", u"", false, [] { return QByteArray("{}"); }},
    {u"editorElements", u":/filler/editor_elements.js", u"editorParts world"},
    {u"editorKinds", u":/filler/editor_kinds.js", u"editorParts"},
    {u"editorFinding", u":/filler/editor_finding.js", u"editorParts"},
    {u"editorAreas", u":/filler/editor_areas.js", u"editorParts world"},
    {u"editorInput", u":/filler/editor_input.js", u"editorParts"},
    {u"editorReadBack", u":/filler/editor_read_back.js", u"editorParts"},
    {u"richText", u":/filler/editor_jobs.js",
     u"editorParts world editorElements editorKinds editorFinding editorAreas editorInput editorReadBack"},
    {u"filler", u":/filler/page_filler.js", u"world fields richText recognition boxKeys"},
    {u"typingWatch", u":/filler/typing_watch.js", u"world"},
    {u"submissionWatch", u":/browser/submission_watch.js", u"world boxKeys"},
};

QStringView lastPartOf(PageScript script)
{
    switch (script) {
    case PageScript::Filler:
        return u"filler";
    case PageScript::Recognition:
        return u"recognition";
    case PageScript::RichTextEditors:
        return u"richText";
    case PageScript::TypingWatch:
        return u"typingWatch";
    case PageScript::SubmissionWatch:
        return u"submissionWatch";
    }
    return {};
}

QString textOf(const Part &part)
{
    if (part.data != nullptr)
        return QString::fromUtf8(part.data());
    QFile file(part.source.toString());
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// The parts the script needs, each after what it needs: the list's own
// order, kept to the parts wanted.
QList<const Part *> partsOf(PageScript script)
{
    QSet<QStringView> wanted{lastPartOf(script)};
    for (auto part = std::rbegin(Parts); part != std::rend(Parts); ++part) {
        if (wanted.contains(part->name))
            for (QStringView need : part->needs.split(u' ', Qt::SkipEmptyParts))
                wanted.insert(need);
    }
    QList<const Part *> parts;
    for (const Part &part : Parts) {
        if (wanted.contains(part.name))
            parts.append(&part);
    }
    return parts;
}

QString joined(PageScript script)
{
    QString text = u"(function () {\n'use strict';\n"_s;
    for (const Part *part : partsOf(script)) {
        const QString source = textOf(*part);
        if (source.isEmpty())
            return QString();
        text += u"const "_s + part->name.toString() + u" = ("_s + source + u"\n)"_s;
        if (part->factory) {
            QString arguments;
            for (QStringView need : part->needs.split(u' ', Qt::SkipEmptyParts))
                arguments += (arguments.isEmpty() ? u""_s : u", "_s) + need.toString();
            text += u'(' + arguments + u')';
        }
        text += u";\n"_s;
    }
    return text + u"return "_s + lastPartOf(script).toString() + u";\n})()"_s;
}

} // namespace

const QString &pageScript(PageScript script)
{
    static const std::array<QString, 5> scripts{joined(PageScript::Filler), joined(PageScript::Recognition),
                                                joined(PageScript::RichTextEditors),
                                                joined(PageScript::TypingWatch),
                                                joined(PageScript::SubmissionWatch)};
    return scripts.at(static_cast<std::size_t>(script));
}

qsizetype pageScriptBytes(PageScript script)
{
    qsizetype bytes = 0;
    for (const Part *part : partsOf(script))
        bytes += part->data != nullptr ? part->data().size() : QFile(part->source.toString()).size();
    return bytes;
}

} // namespace Scrivolt
