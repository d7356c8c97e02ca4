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
    QString title;        // 1, also the profile's name
    QString summary;      // 2, several lines
    QString article;      // 3, several lines
    QString keyWords;     // 4
    QString firstName;    // 5
    QString lastName;     // 6
    QString fullName;     // 7
    QString websiteUrl;   // 8
    QString email;        // 9
    QString websiteTitle; // 10
    QString company;      // 11
    QString addressLine1; // 12
    QString addressLine2; // 13
    QString city;         // 14
    QString state;        // 15
    QString zipCode;      // 16
    QString country;      // 17
    QString bioBox;       // 18, several lines
    QString username;     // 19
    QString password;     // 20, stored protected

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
