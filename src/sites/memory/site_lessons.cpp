#include "sites/memory/site_lessons.h"

#include "profiles/article_profile.h"
#include "profiles/profile_field.h"
#include "profiles/password_protection.h"

#include <QCoreApplication>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace Scrivolt {

namespace {

// A value kept for the site is a name, a password or a choice, never a text
// of many words; one longer than this is not kept.
constexpr qsizetype LongestKeptValue = 500;
constexpr int Email = fieldNumber(ProfileField::Email);
constexpr int Username = fieldNumber(ProfileField::Username);
constexpr int Password = fieldNumber(ProfileField::Password);

bool isArticleField(int number)
{
    const std::optional<ProfileField> field = profileField(number);
    return field && isArticleField(*field);
}

QString comparable(const QString &text)
{
    return text.simplified().toCaseFolded();
}

bool sameDestination(const QUrl &a, const QUrl &b)
{
    const auto form = QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment |
                      QUrl::StripTrailingSlash | QUrl::NormalizePathSegments;
    return a.adjusted(form) == b.adjusted(form);
}

// Whether the control holds the profile's value of the field.
bool holdsField(const SentControl &control, const ArticleProfile &profile, ProfileField field)
{
    const QString &value = profile.field(field);
    if (value.trimmed().isEmpty())
        return false;
    // A password is compared as it is; it goes only into boxes that mask it.
    if (isSecretField(field))
        return control.kind == SentControl::Kind::Password && control.value == value;
    if (control.kind == SentControl::Kind::Password)
        return false;
    if (control.kind == SentControl::Kind::List) {
        const QStringList choices =
            isChoiceField(field) ? choicesFor(field, value) : QStringList{value};
        for (const QString &choice : choices) {
            const QString wanted = comparable(choice);
            if (wanted == comparable(control.value) || wanted == comparable(control.shown))
                return true;
        }
        return false;
    }
    return comparable(control.value) == comparable(value);
}

// The field whose value the control holds, the fill's own choice first,
// then the ones a site most often asks for; 0 for none.
int fieldHeld(const SentControl &control, const ArticleProfile &profile)
{
    QList<int> order;
    if (control.filled > 0)
        order.append(control.filled);
    order += {Email, Username, Password};
    for (int field = 1; field <= ProfileFieldCount; ++field)
        order.append(field);
    for (const int field : std::as_const(order)) {
        const std::optional<ProfileField> known = profileField(field);
        if (known && holdsField(control, profile, *known))
            return field;
    }
    return 0;
}

SentControl::Kind kindNamed(const QString &name)
{
    if (name == u"password")
        return SentControl::Kind::Password;
    if (name == u"area")
        return SentControl::Kind::Area;
    if (name == u"list")
        return SentControl::Kind::List;
    return SentControl::Kind::Line;
}

// The log-in field a box of the form asks for: the user name in a one-line
// box, the password in one that masks it; 0 for any other box.
int logInFieldOf(const SentControl &control)
{
    if (control.asked == Username && control.kind == SentControl::Kind::Line)
        return Username;
    if (control.asked == Password && control.kind == SentControl::Kind::Password)
        return Password;
    return 0;
}

} // namespace

QList<SentControl> sentControls(QByteArrayView watchAnswer, const QUrl &target)
{
    QJsonParseError error;
    const QJsonDocument answer = QJsonDocument::fromJson(watchAnswer.toByteArray(), &error);
    if (error.error != QJsonParseError::NoError || !answer.isArray() || !target.isValid())
        return {};
    // The latest form sent there is the one.
    const QJsonArray sent = answer.array();
    for (qsizetype i = sent.size() - 1; i >= 0; --i) {
        const QJsonObject form = sent.at(i).toObject();
        const QUrl address(form.value(u"address"_s).toString(), QUrl::StrictMode);
        if (!address.isValid() || address.isRelative() || !sameDestination(address, target))
            continue;
        QList<SentControl> controls;
        for (const QJsonValue &item : form.value(u"controls"_s).toArray()) {
            const QJsonObject object = item.toObject();
            SentControl control;
            control.form = object.value(u"form"_s).toString();
            control.control = object.value(u"control"_s).toString();
            control.label = object.value(u"label"_s).toString();
            control.kind = kindNamed(object.value(u"kind"_s).toString());
            control.value = object.value(u"value"_s).toString();
            control.shown = object.value(u"shown"_s).toString();
            control.filled = object.value(u"filled"_s).toInt();
            control.asked = object.value(u"asked"_s).toInt();
            if (control.control.isEmpty() || control.filled < -1 ||
                control.filled > ProfileFieldCount)
                continue;
            controls.append(control);
        }
        return controls;
    }
    return {};
}

QList<LearnedBox> lessonsFrom(const QList<SentControl> &controls, const ArticleProfile &profile,
                              const QString &site, const PasswordSealer &seal)
{
    QList<LearnedBox> lessons;
    const QString author = SiteMemory::authorOf(profile);
    // The user name and password are the site's log-in, for every form of
    // the site, where the boxes of the form that ask for one agree on it (a
    // form that changes the password holds two).
    QHash<int, QSet<QString>> logInValues;
    for (const SentControl &control : controls) {
        if (const int field = logInFieldOf(control))
            logInValues[field].insert(control.value);
    }
    QSet<int> logInLearned;
    for (const SentControl &control : controls) {
        LearnedBox lesson;
        lesson.site = site;
        lesson.form = control.form;
        lesson.control = control.control;
        lesson.label = control.label.simplified().left(80);
        const int logIn = logInFieldOf(control);
        if (logIn && logInValues.value(logIn).size() == 1 && !control.value.trimmed().isEmpty()) {
            if (logInLearned.contains(logIn))
                continue;
            logInLearned.insert(logIn);
            lesson.form.clear();
            lesson.control = SiteMemory::logInControl(logIn);
        }
        if (control.value.trimmed().isEmpty()) {
            // Emptied after the fill: the box stays as the page has it.
            if (control.filled == 0)
                continue;
            lesson.takes = LearnedBox::Takes::Empty;
            lessons.append(lesson);
            continue;
        }
        if (const int field = fieldHeld(control, profile)) {
            if (field == control.filled)
                continue;
            lesson.takes = LearnedBox::Takes::Field;
            lesson.field = field;
            lessons.append(lesson);
            continue;
        }
        // A value the profile does not have. The article's own fields, and
        // any box of several lines, keep no text of it.
        if (control.kind == SentControl::Kind::Area || isArticleField(control.filled) ||
            isArticleField(control.asked) || author.isEmpty() ||
            control.value.size() > LongestKeptValue)
            continue;
        lesson.author = author;
        switch (control.kind) {
        case SentControl::Kind::Password: {
            const std::optional<QString> sealed = seal ? seal(control.value) : std::nullopt;
            if (!sealed || !PasswordProtection::isSealed(*sealed))
                continue;
            lesson.takes = LearnedBox::Takes::Password;
            lesson.value = *sealed;
            break;
        }
        case SentControl::Kind::List:
            lesson.takes = LearnedBox::Takes::Choice;
            lesson.value = control.value;
            lesson.shown = control.shown.simplified();
            break;
        default:
            lesson.takes = LearnedBox::Takes::Text;
            lesson.value = control.value;
            break;
        }
        lessons.append(lesson);
    }
    return lessons;
}

bool learnFromSentForm(const QString &path, const QUrl &page, const QList<SentControl> &controls,
                       const ArticleProfile &profile, QString *error)
{
    const QString site = SiteMemory::siteOf(page);
    if (site.isEmpty() || controls.isEmpty())
        return true;
    QString sealError;
    QList<LearnedBox> lessons =
        lessonsFrom(controls, profile, site, [&sealError](const QString &password) {
            return PasswordProtection::protect(password, &sealError);
        });
    for (LearnedBox &lesson : lessons)
        lesson.page = SiteMemory::pageOf(page);
    if (lessons.isEmpty() && sealError.isEmpty())
        return true;
    const QString author = SiteMemory::authorOf(profile);
    if (!SiteMemory::update(
            path,
            [&](QList<LearnedBox> &boxes) {
                for (const LearnedBox &lesson : lessons)
                    SiteMemory::learn(boxes, lesson, author);
            },
            error))
        return false;
    // A password that could not be sealed is never kept in the clear.
    if (!sealError.isEmpty()) {
        if (error)
            *error = QCoreApplication::translate("SiteMemory",
                                                 "A password you typed on %1 was not kept: %2")
                         .arg(site, sealError);
        return false;
    }
    return true;
}

} // namespace Scrivolt
