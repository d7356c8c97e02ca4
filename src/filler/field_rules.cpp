#include "filler/field_rules.h"

using namespace Qt::StringLiterals;

namespace Scrivolt {

namespace {

enum Field {
    Title = 1,
    Summary = 2,
    Article = 3,
    KeyWords = 4,
    FirstName = 5,
    LastName = 6,
    FullName = 7,
    WebsiteUrl = 8,
    Email = 9,
    WebsiteTitle = 10,
    AddressLine1 = 12,
    City = 14,
    ZipCode = 16,
    Country = 17,
    BioBox = 18,
    Username = 19,
    Password = 20,
};

} // namespace

const std::array<FieldRule, 17> FieldRuleTable = {{
    {{"DES"_L1, "BOD"_L1, "ART"_L1, "CONT"_L1, "MESSAGE"_L1}, Article, {}, false},
    {{"TIT"_L1, "ARTICLENAME"_L1, "ARTICLE_NAME"_L1}, Title, {}, false},
    {{"SUM"_L1}, Summary, {}, false},
    {{"KEY"_L1}, KeyWords, {}, false},
    {{"URL"_L1}, WebsiteUrl, {}, false},
    {{"RES"_L1, "BIO"_L1, "ABO"_L1}, BioBox, {}, false},
    // An article's name is its title, which rule 2 has already given it.
    {{"NAM"_L1, "AUTH"_L1}, FullName, {"ARTICLENAME"_L1, "ARTICLE_NAME"_L1}, false},
    {{"FIR"_L1, "FNAME"_L1}, FirstName, {}, false},
    {{"LAS"_L1, "LNAME"_L1}, LastName, {}, false},
    {{"WEBTITLE"_L1, "WEB_TITLE"_L1}, WebsiteTitle, {}, false},
    {{"ZIP"_L1, "POS"_L1}, ZipCode, {}, false},
    {{"ADD"_L1}, AddressLine1, {}, false},
    {{"CIT"_L1}, City, {}, false},
    {{"COUN"_L1}, Country, {}, false},
    {{"MAIL"_L1}, Email, {}, false},
    {{"USERNAME"_L1, "LOGON"_L1}, Username, {}, false},
    {{"PASS"_L1}, Password, {}, true},
}};

const QStringList &fillableTags()
{
    static const QStringList tags = {u"INPUT"_s, u"TEXTAREA"_s, u"PASSWORD"_s};
    return tags;
}

static bool containsAny(const QString &text, const QList<QLatin1StringView> &fragments)
{
    for (const QLatin1StringView fragment : fragments) {
        if (text.contains(fragment))
            return true;
    }
    return false;
}

int fieldForElement(const QString &name, bool passwordBox)
{
    const QString upper = name.toUpper();
    int field = 0;
    for (const FieldRule &rule : FieldRuleTable) {
        if (rule.passwordBoxesOnly && !passwordBox)
            continue;
        if (containsAny(upper, rule.fragments) && !containsAny(upper, rule.exceptions))
            field = rule.field;
    }
    return field;
}

} // namespace Scrivolt
