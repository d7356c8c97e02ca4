#include "profiles/profile_field.h"

#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QSet>

#include <array>

using namespace Qt::StringLiterals;

namespace Scrivolt {

namespace {

constexpr std::array<QLatin1StringView, ProfileFieldCount> PageNames = {
    "title"_L1,     "summary"_L1,      "article"_L1,  "keywords"_L1, "firstName"_L1,
    "lastName"_L1,  "fullName"_L1,     "websiteUrl"_L1, "email"_L1,  "websiteTitle"_L1,
    "company"_L1,   "address1"_L1,     "address2"_L1, "city"_L1,     "state"_L1,
    "zip"_L1,       "country"_L1,      "bio"_L1,      "username"_L1, "password"_L1,
};

// How option texts are compared in the page: case and surrounding or
// repeated space do not count.
QString comparable(const QString &text)
{
    return text.simplified().toCaseFolded();
}

} // namespace

QLatin1StringView pageName(ProfileField field)
{
    return PageNames[std::size_t(fieldNumber(field) - 1)];
}

QByteArray pageFieldsJson()
{
    QJsonObject fields{{u"none"_s, 0}};
    for (int number = 1; number <= ProfileFieldCount; ++number)
        fields.insert(pageName(ProfileField(number)), number);
    return QJsonDocument(fields).toJson(QJsonDocument::Compact);
}

namespace {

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
            if (!letters.isEmpty() && (letters == code || !codes.contains(letters)))
                list << letters;
        }
        const QList<QLocale> locales =
            QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
        for (const QLocale &locale : locales) {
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

QStringList choicesFor(ProfileField field, const QString &value)
{
    QStringList choices{value};
    if (field != ProfileField::Country)
        return choices;
    const QString wanted = comparable(QString(value).remove(u'.'));
    const QHash<QLocale::Territory, QStringList> &all = countryNames();
    for (auto it = all.cbegin(); it != all.cend(); ++it) {
        for (const QString &name : it.value()) {
            if (comparable(name) == wanted) {
                for (const QString &other : it.value()) {
                    if (!choices.contains(other))
                        choices.append(other);
                }
                return choices;
            }
        }
    }
    return choices;
}

} // namespace Scrivolt
