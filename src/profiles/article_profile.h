#pragma once

#include "profiles/profile_field.h"

#include <QString>

#include <array>
#include <optional>

namespace Scrivolt {

// The twenty texts of one article profile. A field's number (1 to 20) is its
// place in the profile file, its box in the editor and the editor's tab order.
struct ArticleProfile
{
    QString Title;        // 1, also the profile's name
    QString Summary;      // 2, several lines
    QString Article;      // 3, several lines
    QString KeyWords;     // 4
    QString FirstName;    // 5
    QString LastName;     // 6
    QString FullName;     // 7
    QString WebsiteUrl;   // 8
    QString Email;        // 9
    QString WebsiteTitle; // 10
    QString Company;      // 11
    QString AddressLine1; // 12
    QString AddressLine2; // 13
    QString City;         // 14
    QString State;        // 15
    QString ZipCode;      // 16
    QString Country;      // 17
    QString BioBox;       // 18, several lines
    QString Username;     // 19
    QString Password;     // 20, stored protected

    // The field with the given number, 1 to 20.
    QString &field(int number);
    const QString &field(int number) const;
    QString &field(ProfileField field) { return this->field(fieldNumber(field)); }
    const QString &field(ProfileField field) const { return this->field(fieldNumber(field)); }

    // Whether every field is empty: no profile has been chosen yet, or the
    // one chosen gives nothing to fill a page with.
    bool isEmpty() const;

    friend bool operator==(const ArticleProfile &, const ArticleProfile &) = default;
};

// What a profile file supplies: for each field (index 0 holds field 1) either
// a value or no value.
using ProfileFields = std::array<std::optional<QString>, ProfileFieldCount>;

// Applies read values field by field: a field with a value is replaced, a
// field without one keeps what it held.
void applyFields(ArticleProfile &target, const ProfileFields &fields);

// The editor's label of a field, "Title" to "Password".
QString fieldLabel(int number);

// The profile that the page filler uses. Empty until the user confirms a
// profile in the article manager.
extern ArticleProfile CurrentProfile;

} // namespace Scrivolt
