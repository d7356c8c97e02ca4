#pragma once

#include <QString>
#include <QStringList>

namespace Scrivolt {

// The upper-cased tag names of the elements the filler may change: the
// boxes a person types into and the drop-down lists a person chooses from.
const QStringList &fillableTags();

} // namespace Scrivolt
