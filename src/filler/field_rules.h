#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>

namespace Scrivolt {

// One rule of the filler: when an element's upper-cased name holds any of the
// fragments (and none of the exceptions), the element receives the profile
// field with the given number.
struct FieldRule
{
    QList<QStringView> fragments;
    int field = 0;
    QList<QStringView> exceptions;
    // The password is a secret: it goes only into boxes that mask it.
    bool passwordBoxesOnly = false;
};

// The seventeen rules in the order they are tried. Every rule is tested and
// the last one that applies decides, so the order settles overlaps such as
// "first_name" holding both "NAM" and "FIR".
extern const std::array<FieldRule, 17> FieldRuleTable;

// The upper-cased tag names of the elements the filler may change.
const QStringList &fillableTags();

// The profile field number (1 to 20) that an element with this name ends
// with, or 0 when no rule applies. `passwordBox` says whether the element
// masks what it holds.
int fieldForElement(const QString &name, bool passwordBox);

} // namespace Scrivolt
