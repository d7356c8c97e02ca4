#include "profiles/article_profile.h"

#include <QCoreApplication>

#include <cstddef>

namespace Scrivolt {

ArticleProfile CurrentProfile;

namespace {

// The members in field order, so that a field's number leads to its member
// without a twenty-way switch at every use.
constexpr std::array<QString ArticleProfile::*, ProfileFieldCount> Members = {
    &ArticleProfile::title,        &ArticleProfile::summary,      &ArticleProfile::article,
    &ArticleProfile::keyWords,     &ArticleProfile::firstName,    &ArticleProfile::lastName,
    &ArticleProfile::fullName,     &ArticleProfile::websiteUrl,   &ArticleProfile::email,
    &ArticleProfile::websiteTitle, &ArticleProfile::company,      &ArticleProfile::addressLine1,
    &ArticleProfile::addressLine2, &ArticleProfile::city,         &ArticleProfile::state,
    &ArticleProfile::zipCode,      &ArticleProfile::country,      &ArticleProfile::bioBox,
    &ArticleProfile::username,     &ArticleProfile::password,
};

// Only marked for translation here; fieldLabel() translates at each call, and its context must
// match the one given here or the lookup finds nothing.
constexpr std::array<const char *, ProfileFieldCount> Labels = {
    QT_TRANSLATE_NOOP("ArticleProfile", "Title"),
    QT_TRANSLATE_NOOP("ArticleProfile", "Summary"),
    QT_TRANSLATE_NOOP("ArticleProfile", "Article"),
    QT_TRANSLATE_NOOP("ArticleProfile", "Key Words"),
    QT_TRANSLATE_NOOP("ArticleProfile", "First Name"),
    QT_TRANSLATE_NOOP("ArticleProfile", "Last Name"),
    QT_TRANSLATE_NOOP("ArticleProfile", "Full Name"),
    QT_TRANSLATE_NOOP("ArticleProfile", "Website URL"),
    QT_TRANSLATE_NOOP("ArticleProfile", "Email"),
    QT_TRANSLATE_NOOP("ArticleProfile", "Website Title"),
    QT_TRANSLATE_NOOP("ArticleProfile", "Company"),
    QT_TRANSLATE_NOOP("ArticleProfile", "Address Line1"),
    QT_TRANSLATE_NOOP("ArticleProfile", "Address Line2"),
    QT_TRANSLATE_NOOP("ArticleProfile", "City"),
    QT_TRANSLATE_NOOP("ArticleProfile", "State"),
    QT_TRANSLATE_NOOP("ArticleProfile", "Zip Code"),
    QT_TRANSLATE_NOOP("ArticleProfile", "Country"),
    QT_TRANSLATE_NOOP("ArticleProfile", "Bio Box"),
    QT_TRANSLATE_NOOP("ArticleProfile", "Username"),
    QT_TRANSLATE_NOOP("ArticleProfile", "Password"),
};

// Field 1 gives index 0 and field 20, the password, gives index 19.
std::size_t indexOf(int number)
{
    // Release builds compile this check out, so callers must keep to the range themselves.
    Q_ASSERT_X(number >= 1 && number <= ProfileFieldCount, "ArticleProfile::field",
               "field numbers run from 1 to 20");
    return static_cast<std::size_t>(number - 1);
}

} // namespace

QString &ArticleProfile::field(int number)
{
    // The result refers to the member itself, so assigning to it changes this profile.
    return this->*Members[indexOf(number)];
}

const QString &ArticleProfile::field(int number) const
{
    return this->*Members[indexOf(number)];
}

bool ArticleProfile::isEmpty() const
{
    for (int number = 1; number <= ProfileFieldCount; ++number) {
        if (!field(number).isEmpty())
            return false;
    }
    return true;
}

void applyFields(ArticleProfile &target, const ProfileFields &fields)
{
    for (int number = 1; number <= ProfileFieldCount; ++number) {
        // An empty string is still a value: fields[19] holding one clears Password, while
        // std::nullopt there keeps the old password.
        if (const auto &value = fields[indexOf(number)])
            target.field(number) = *value;
    }
}

QString fieldLabel(int number)
{
    return QCoreApplication::translate("ArticleProfile", Labels[indexOf(number)]);
}

} // namespace Scrivolt
