#pragma once

#include "filler/page_document.h"

#include <functional>
#include <memory>

namespace Scrivolt {

// How a run of the filler ended. The program itself ignores the outcome: a
// run that fails leaves what it wrote so far and the next completed load
// starts anew.
struct FillResult
{
    enum class Outcome
    {
        Filled,      // every box that asks for a field received it (none may)
        NoDocument,  // the page could not be read; nothing written
        Refused,     // the page refused a value; the values written before stay
        PageChanged, // the page went away between reading and writing
    };
    Outcome outcome = Outcome::Filled;
    int written = 0;         // boxes written
    int editorsChecking = 0; // rich-text editors being filled: ask the page with checkEditors()
    QStringList editorsNotFilled; // editors left for the user to fill, by name
    int remembered = 0; // of the boxes, those filled as the author taught on an earlier visit
    // Where the forms send that the fill gave no password, nor a value the
    // site memory kept, because they send to another site than the page's.
    QStringList formsLeft = {};
};

using FillCallback = std::function<void(const FillResult &result)>;

// Fills the page's text boxes (INPUT, TEXTAREA and PASSWORD elements a person
// types into, also those of its same-origin frames) from CurrentProfile,
// each with the field its name asks for, one box after the other. A field
// without a value leaves its boxes as the page has them, so with no profile
// chosen the page is not even read. `scope` tells which boxes to consider;
// no box is filled twice in one page load. Returns at once; the page is read
// and written asynchronously and `done`, when given, hears how the run ended.
void fillPage(std::shared_ptr<PageDocument> document, FillCallback done = {},
              ReadScope scope = ReadScope::WholePage);

} // namespace Scrivolt
