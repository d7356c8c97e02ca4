/*
 * Turns the name of a page element into a profile field number by looking for fragments in it.
 * fieldForElement upper-cases the name, reduces it to ASCII bytes and goes through FieldRuleTable
 * in order, each match replacing the one before. The fragments it searches for come from
 * byteRules, a byte copy of the table that is built at the first call and kept. Table and copy are
 * read with the same index, so both must keep the same order.
 */
#include "filler/field_rules.h"

#include <QVarLengthArray>

#include <string>
#include <string_view>
#include <vector>

using namespace Qt::StringLiterals;

namespace Scrivolt {

namespace {

// The numbers 11, 13 and 15 are absent because no rule below gives them.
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

// Order matters here: "email_address" matches RES (18), then ADD (12), then MAIL (9), and so ends
// as 9.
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

namespace {

// The fragments of the rules as ASCII bytes, which a name is searched for
// much faster than as text. Every fragment is upper-case ASCII.
struct ByteRule
{
    std::vector<std::string> fragments;
    std::vector<std::string> exceptions;
};

std::vector<std::string> asBytes(const QList<QStringView> &texts)
{
    std::vector<std::string> bytes;
    for (const QStringView text : texts)
        bytes.push_back(text.toLatin1().toStdString());
    return bytes;
}

// The first call must come after FieldRuleTable is initialised, since the copy is not refreshed
// later.
const std::vector<ByteRule> &byteRules()
{
    static const std::vector<ByteRule> rules = [] {
        std::vector<ByteRule> built;
        for (const FieldRule &rule : FieldRuleTable)
            built.push_back({asBytes(rule.fragments), asBytes(rule.exceptions)});
        return built;
    }();
    return rules;
}

// An empty list gives false, so a rule without exceptions is not held back. An empty fragment
// would match every text.
bool containsAny(std::string_view text, const std::vector<std::string> &fragments)
{
    for (const std::string &fragment : fragments) {
        if (text.find(fragment) != std::string_view::npos)
            return true;
    }
    return false;
}

} // namespace

int fieldForElement(const QString &name, bool passwordBox)
{
    // A character that upper-cases to something other than ASCII is part of
    // no fragment, so it stands as a byte that no fragment holds.
    const QString upper = name.toUpper();
    // Sized from the upper-cased text, which can be longer than the name: "ß" becomes "SS".
    QVarLengthArray<char, 128> bytes(upper.size());
    for (qsizetype index = 0; index < upper.size(); ++index) {
        const char16_t unit = upper.at(index).unicode();
        // Replacing the character, not dropping it, keeps its neighbours apart; otherwise "MAéIL"
        // would turn into "MAIL".
        bytes[index] = unit < 0x80 && unit != 0 ? char(unit) : '\x01';
    }
    const std::string_view text(bytes.data(), size_t(bytes.size()));

    const std::vector<ByteRule> &rules = byteRules();
    int field = 0;
    for (size_t index = 0; index < rules.size(); ++index) {
        const FieldRule &rule = FieldRuleTable[index];
        if (rule.passwordBoxesOnly && !passwordBox)
            continue;
        // An exception cancels this rule alone and leaves the earlier result: "article_name" gets
        // 3 from ART, then 1 from ARTICLE_NAME, and the NAM rule does not change that to 7.
        if (containsAny(text, rules[index].fragments) &&
            !containsAny(text, rules[index].exceptions))
            field = rule.field;
    }
    return field;
}

} // namespace Scrivolt
