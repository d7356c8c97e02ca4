/*
 * Says which elements can be filled, which fields are secret or can go into a drop-down list, and
 * which option texts stand for a value. For most fields choicesFor returns the value alone. For a
 * country it searches countryNames, a table built once from Qt's locale data, and adds the other
 * names of the country it finds.
 */
#include "filler/fillable_fields.h"

#include "profiles/article_profile.h"

#include <QHash>
#include <QLocale>
#include <QSet>

using namespace Qt::StringLiterals;

namespace Scrivolt {

namespace {

// 17 and 20 are also the Country and Password numbers in field_rules.cpp, so a renumbering has to
// reach both files.
constexpr int StateField = 15;
constexpr int CountryField = 17;
constexpr int PasswordField = 20;

// How option texts are compared in the page: case and surrounding or
// repeated space do not count.
QString comparable(const QString &text)
{
    return text.simplified().toCaseFolded();
}

} // namespace

const QStringList &fillableTags()
{
    static const QStringList tags = {u"INPUT"_s, u"TEXTAREA"_s, u"PASSWORD"_s, u"SELECT"_s};
    return tags;
}

bool isSecretField(int field)
{
    return field == PasswordField;
}

bool isChoiceField(int field)
{
    return field == StateField || field == CountryField;
}

namespace {

// Words that start in lower case are passed over, so "Isle of Man" gives "IM". Fewer than two
// letters give an empty string, as one letter would say too little.
QString initials(const QString &name)
{
    const QStringList words = name.split(u' ', Qt::SkipEmptyParts);
    if (words.size() < 2)
        return QString();
    QString letters;
    for (const QString &word : words) {
        if (word.front().isUpper())
            letters += word.front();
    }
    return letters.size() >= 2 ? letters : QString();
}

// Every name of every country that the toolkit's locale data knows.
const QHash<QLocale::Territory, QStringList> &countryNames()
{
    static const QHash<QLocale::Territory, QStringList> names = [] {
        QHash<QLocale::Territory, QStringList> built;
        // All codes are gathered in a pass of their own, because the check on initials below must
        // also know the codes of territories that come later.
        QSet<QString> codes;
        for (int value = 1; value <= int(QLocale::LastTerritory); ++value)
            codes.insert(QLocale::territoryToCode(QLocale::Territory(value)));
        for (int value = 1; value <= int(QLocale::LastTerritory); ++value) {
            const auto territory = QLocale::Territory(value);
            const QString english = QLocale::territoryToString(territory);
            const QString code = QLocale::territoryToCode(territory);
            // Regions such as "Latin America" have a numeric code and no
            // place in a list of countries.
            if (english.isEmpty() || code.size() != 2)
                continue;
            QStringList &list = built[territory];
            list << english << code;
            if (english.contains(u'&'))
                list << QString(english).replace(u"&"_s, u"and"_s);
            // Initials that are another country's code ("SA" for South
            // Africa) would choose that country.
            const QString letters = initials(english);
            // "UK" is kept for the United Kingdom, whose code is GB, as no other country has it as
            // a code. Initials equal to the country's own code are listed twice, which choicesFor
            // evens out.
            if (!letters.isEmpty() && (letters == code || !codes.contains(letters)))
                list << letters;
        }
        const QList<QLocale> locales =
            QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
        for (const QLocale &locale : locales) {
            // Looking up with find, not operator[], keeps the regions skipped above from entering
            // the table through their locales.
            const auto found = built.find(locale.territory());
            const QString native = locale.nativeTerritoryName();
            if (found != built.end() && !native.isEmpty() && !found->contains(native))
                found->append(native);
        }
        return built;
    }();
    return names;
}

} // namespace

QStringList choicesFor(int field, const QString &value)
{
    QStringList choices{value};
    if (field != CountryField)
        return choices;
    // Without its dots "U.K." compares as "uk" and so meets the initials "UK".
    const QString wanted = comparable(QString(value).remove(u'.'));
    const QHash<QLocale::Territory, QStringList> &all = countryNames();
    for (auto it = all.cbegin(); it != all.cend(); ++it) {
        for (const QString &name : it.value()) {
            if (comparable(name) == wanted) {
                // The value stays first, as the profile holds it: "U.K." gives "U.K.", "United
                // Kingdom", "GB", "UK" and then any native names not yet listed.
                for (const QString &other : it.value()) {
                    if (!choices.contains(other))
                        choices.append(other);
                }
                return choices;
            }
        }
    }
    // A country that matches no known name is still offered as it was written.
    return choices;
}

} // namespace Scrivolt
