#pragma once

#include <QString>
#include <QStringList>

namespace Scrivolt {

// The upper-cased tag names of the elements the filler may change: the
// boxes a person types into and the drop-down lists a person chooses from.
const QStringList &fillableTags();

// The profile's password is a secret: it goes only into boxes that mask it.
bool isSecretField(int field);

// The fields that a drop-down list may take: the country and the state or
// province.
bool isChoiceField(int field);

// The option texts or values that stand for the field's value in a
// drop-down list. A country is known by its name, its names in its own
// languages, its two-letter code and the initials of a name of several
// words ("UK"), whichever of them the profile holds; every other value by
// itself alone.
QStringList choicesFor(int field, const QString &value);

} // namespace Scrivolt
