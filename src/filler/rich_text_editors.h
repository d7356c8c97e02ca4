#pragma once

#include <QString>

namespace Scrivolt {

// The rich-text editor support of the filler's page side: one JavaScript
// expression, built once per run from its parts (src/filler/editor_*.js)
// in the order each needs the ones before it, that evaluates to the object
// the page side calls. Empty when a part is missing from the resources.
const QString &richTextEditorsScript();

} // namespace Scrivolt
