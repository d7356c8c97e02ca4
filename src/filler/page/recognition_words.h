#pragma once

#include <QByteArray>

namespace Scrivolt {

// The words sites use for each field, one table per language
// (src/filler/words/<language>.json): one JSON object that maps each
// language's code to its table, as the field recognition takes it. A table
// that does not read as a JSON object is left out. Made once per run.
const QByteArray &recognitionWordsJson();

} // namespace Scrivolt
