#pragma once

#include <QByteArray>
#include <QLatin1StringView>
#include <QString>
#include <QStringList>

#include <optional>

namespace Scrivolt {

// The twenty fields of an article profile. A field's number (1 to 20) is its
// place in the profile file, its box in the editor and the editor's tab
// order, and the number the page scripts answer with: numbers that files
// keep, so they never change.
enum class ProfileField : int {
    Title = 1,
    Summary,      // several lines
    Article,      // several lines
    KeyWords,
    FirstName,
    LastName,
    FullName,
    WebsiteUrl,
    Email,
    WebsiteTitle,
    Company,
    AddressLine1,
    AddressLine2,
    City,
    State,        // a choice
    ZipCode,
    Country,      // a choice, known by its names and codes
    BioBox,       // several lines
    Username,
    Password,     // a secret, stored protected
};

inline constexpr int ProfileFieldCount = 20;

// The field with the given number, or none for a number outside 1 to 20
// (0 is the page's "no field").
constexpr std::optional<ProfileField> profileField(int number)
{
    if (number < 1 || number > ProfileFieldCount)
        return std::nullopt;
    return ProfileField(number);
}

constexpr int fieldNumber(ProfileField field)
{
    return int(field);
}

// The profile's password is a secret: it goes only into boxes that mask it.
constexpr bool isSecretField(ProfileField field)
{
    return field == ProfileField::Password;
}

// The fields that a drop-down list may take: the country and the state or
// province.
constexpr bool isChoiceField(ProfileField field)
{
    return field == ProfileField::State || field == ProfileField::Country;
}

// The fields of the article itself, as opposed to its author's.
constexpr bool isArticleField(ProfileField field)
{
    return field >= ProfileField::Title && field <= ProfileField::KeyWords;
}

// The texts of several lines, each in a box of its own size.
constexpr bool isMultiLineField(ProfileField field)
{
    return field == ProfileField::Summary || field == ProfileField::Article ||
           field == ProfileField::BioBox;
}

// The option texts or values that stand for the field's value in a
// drop-down list. A country is known by its name, its names in its own
// languages, its two-letter code and the initials of a name of several
// words ("UK"), whichever of them the profile holds; every other value by
// itself alone.
QStringList choicesFor(ProfileField field, const QString &value);

// The name the page scripts and the recognition's word lists know the field
// by: "title" to "password".
QLatin1StringView pageName(ProfileField field);

// The fields for the page scripts, as one JSON object of names to numbers,
// "none" (0) among them.
QByteArray pageFieldsJson();

} // namespace Scrivolt
