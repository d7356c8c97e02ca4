#include "filler/rich_text_editors.h"

#include <QFile>

#include <array>

using namespace Qt::StringLiterals;

namespace Scrivolt {

namespace {

// The parts, each a function that takes the names of those before it from
// one shared object and adds its own there: the page's elements, the
// editors' records, finding an editor, the editing areas a fill leaves,
// input, read-back, and the fill jobs, which add the object the page side
// calls.
constexpr std::array editorScriptParts{
    u":/filler/editor_elements.js", u":/filler/editor_kinds.js", u":/filler/editor_finding.js",
    u":/filler/editor_areas.js",    u":/filler/editor_input.js", u":/filler/editor_read_back.js",
    u":/filler/editor_jobs.js",
};

} // namespace

const QString &richTextEditorsScript()
{
    static const QString text = [] {
        QString joined = u"(function () {\n'use strict';\nconst parts = {};\n"_s;
        for (const char16_t *path : editorScriptParts) {
            QFile file(QString::fromUtf16(path));
            if (!file.open(QIODevice::ReadOnly))
                return QString();
            joined += u"(\n"_s + QString::fromUtf8(file.readAll()) + u"\n)(parts);\n"_s;
        }
        return joined + u"return parts.editors;\n})()"_s;
    }();
    return text;
}

} // namespace Scrivolt
