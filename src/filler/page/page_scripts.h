#pragma once

#include <QString>

namespace Scrivolt {

// The scripts the program runs in a page's own script world, each joined
// from the parts it needs (page_scripts.cpp lists the parts and their
// needs once).
enum class PageScript {
    // The filler's page function: answers each request of the filler.
    Filler,
    // The field recognition alone: its value makes a recognizer for one
    // read of a page.
    Recognition,
    // The editor support alone: the object the filler's page side calls to
    // find, fill, check and undo rich-text and code editors.
    RichTextEditors,
    // Follows the user's typing from the moment a document is created.
    TypingWatch,
    // Notes the forms the author sends and what the author changed in them.
    SubmissionWatch,
};

// An expression whose value is what the script's last part gives; empty
// where a part is missing from the program's resources. Made once per run.
const QString &pageScript(PageScript script);

// The size of the parts the script is joined from, in bytes.
qsizetype pageScriptBytes(PageScript script);

} // namespace Scrivolt
