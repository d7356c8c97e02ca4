#include "filler/field_rules.h"

using namespace Qt::StringLiterals;

namespace Scrivolt {

namespace {

enum Field
{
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
    {{u"DES", u"BOD", u"ART", u"CONT", u"MESSAGE"}, Article, {}, false},
    {{u"TIT", u"ARTICLENAME", u"ARTICLE_NAME"}, Title, {}, false},
    {{u"SUM"}, Summary, {}, false},
    {{u"KEY"}, KeyWords, {}, false},
    {{u"URL"}, WebsiteUrl, {}, false},
    {{u"RES", u"BIO", u"ABO"}, BioBox, {}, false},
    // An article's name is its title, which rule 2 has already given it.
    {{u"NAM", u"AUTH"}, FullName, {u"ARTICLENAME", u"ARTICLE_NAME"}, false},
    {{u"FIR", u"FNAME"}, FirstName, {}, false},
    {{u"LAS", u"LNAME"}, LastName, {}, false},
    {{u"WEBTITLE", u"WEB_TITLE"}, WebsiteTitle, {}, false},
    {{u"ZIP", u"POS"}, ZipCode, {}, false},
    {{u"ADD"}, AddressLine1, {}, false},
    {{u"CIT"}, City, {}, false},
    {{u"COUN"}, Country, {}, false},
    {{u"MAIL"}, Email, {}, false},
    {{u"USERNAME", u"LOGON"}, Username, {}, false},
    {{u"PASS"}, Password, {}, true},
}};

const QStringList &fillableTags()
{
    static const QStringList tags = {u"INPUT"_s, u"TEXTAREA"_s, u"PASSWORD"_s};
    return tags;
}

static bool containsAny(QStringView text, const QList<QStringView> &fragments)
{
    for (const QStringView fragment : fragments) {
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
