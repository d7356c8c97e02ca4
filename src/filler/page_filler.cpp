#include "filler/page_filler.h"

#include "filler/fillable_fields.h"
#include "profiles/article_profile.h"
#include "profiles/profile_field.h"
#include "profiles/password_protection.h"
#include "sites/memory/site_memory.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QSet>
#include <QTimer>

namespace Scrivolt {

namespace {

// How long planning may hold the user interface at a time. A page of many
// thousand boxes is planned in slices, with the event loop turning between.
constexpr qint64 PlanSliceMs = 15;

// One run's plan in the making: every element's field is decided before the
// page is asked once to take the values, never once per element. A field
// without a value is no reason to touch a box.
struct Planning
{
    std::shared_ptr<PageDocument> document;
    FillCallback done;
    PageContent content;
    // The profile as it stood when the page answered, so that a page never
    // receives values of a profile the user has since left, nor a mixture.
    ArticleProfile profile;
    PageAssignments plan;
    qsizetype next = 0;
    // Whose values of their own the site memory gives, and the keys the
    // plan gave them.
    QString author;
    QHash<const LearnedBox *, int> keptKeys;
};

// Values of the author's own take keys above the profile's fields.
constexpr int FirstKeptKey = 100;
constexpr int Username = 19;
constexpr int Password = 20;

// Plans a box as the lesson says; false where there is none for the
// profile in use, and recognition decides.
bool planLesson(Planning &planning, qsizetype index, const PageElement &element,
                const LearnedBox *lesson)
{
    if (!lesson)
        return false;
    PageAssignments &plan = planning.plan;
    const bool list = element.tag == u"SELECT";
    switch (lesson->takes) {
    case LearnedBox::Takes::Empty:
        return true;
    case LearnedBox::Takes::Field: {
        const int field = lesson->field;
        const std::optional<ProfileField> known = profileField(field);
        if (!known || (isSecretField(*known) && !element.passwordBox))
            return true;
        const QString &value = planning.profile.field(field);
        if (value.isEmpty())
            return true;
        plan.items.append({index, field});
        plan.learned.append(index);
        if (!plan.values.contains(field)) {
            plan.values.insert(field, value);
            if (isSecretField(*known))
                plan.passwordBoxesOnly.append(field);
        }
        if (list && !plan.choices.contains(field))
            plan.choices.insert(field, isChoiceField(*known) ? choicesFor(*known, value)
                                                             : QStringList{value});
        return true;
    }
    case LearnedBox::Takes::Text:
    case LearnedBox::Takes::Password:
    case LearnedBox::Takes::Choice:
        break;
    }
    const bool password = lesson->takes == LearnedBox::Takes::Password;
    if (password != element.passwordBox || list != (lesson->takes == LearnedBox::Takes::Choice))
        return true;
    int key = planning.keptKeys.value(lesson);
    if (key == 0) {
        const std::optional<QString> value =
            password ? PasswordProtection::unprotect(lesson->value) : lesson->value;
        if (!value || value->isEmpty())
            return true;
        key = FirstKeptKey + int(planning.keptKeys.size());
        planning.keptKeys.insert(lesson, key);
        plan.values.insert(key, *value);
        plan.ownOriginOnly.append(key);
        if (password)
            plan.passwordBoxesOnly.append(key);
        if (list)
            plan.choices.insert(key, QStringList{lesson->value, lesson->shown});
    }
    plan.items.append({index, key});
    plan.learned.append(index);
    return true;
}

// Plans a box the author taught on an earlier visit.
bool planLearnedBox(Planning &planning, qsizetype index, const PageElement &element)
{
    const SiteRules *rules = planning.document->siteRules.get();
    return rules && planLesson(planning, index, element,
                               rules->lessonFor(element.learned, planning.author));
}

// Plans a box that asks for the site's user name or password, on any form
// of the site, as the site's log-in was taught; false where none fits it.
bool planLogIn(Planning &planning, qsizetype index, const PageElement &element)
{
    const SiteRules *rules = planning.document->siteRules.get();
    const bool password = element.field == Password;
    if (!rules || element.tag == u"SELECT" || (element.field != Username && !password) ||
        password != element.passwordBox)
        return false;
    const LearnedBox *lesson = rules->logInFor(element.field, planning.author);
    if (!lesson || lesson->takes == LearnedBox::Takes::Empty ||
        lesson->takes == LearnedBox::Takes::Choice ||
        (lesson->takes == LearnedBox::Takes::Password) != password)
        return false;
    return planLesson(planning, index, element, lesson);
}

void write(const std::shared_ptr<Planning> &planning);

void planSlice(const std::shared_ptr<Planning> &planning)
{
    QElapsedTimer slice;
    slice.start();
    const QStringList &tags = fillableTags();
    const QList<PageElement> &elements = planning->content.elements;
    PageAssignments &plan = planning->plan;
    while (planning->next < elements.size()) {
        const qsizetype index = planning->next++;
        const PageElement &element = elements.at(index);
        if (tags.contains(element.tag) &&
            ((element.learned >= 0 && planLearnedBox(*planning, index, element)) ||
             planLogIn(*planning, index, element))) {
            if (index % 256 == 255 && slice.elapsed() >= PlanSliceMs) {
                QTimer::singleShot(0, QCoreApplication::instance(),
                                   [planning] { planSlice(planning); });
                return;
            }
            continue;
        }
        const int field = element.field;
        const bool list = element.tag == u"SELECT";
        const std::optional<ProfileField> known = profileField(field);
        const bool fits = known && tags.contains(element.tag) &&
                          (!list || isChoiceField(*known)) &&
                          (!isSecretField(*known) || element.passwordBox);
        const QString &value = fits ? planning->profile.field(field) : QString();
        if (!value.isEmpty()) {
            plan.items.append({index, field});
            if (!plan.values.contains(field)) {
                plan.values.insert(field, value);
                if (isSecretField(*known))
                    plan.passwordBoxesOnly.append(field);
            }
            if (list && !plan.choices.contains(field))
                plan.choices.insert(field, choicesFor(*known, value));
        }
        if (index % 256 == 255 && slice.elapsed() >= PlanSliceMs) {
            QTimer::singleShot(0, QCoreApplication::instance(),
                               [planning] { planSlice(planning); });
            return;
        }
    }
    write(planning);
}

void finish(const FillCallback &done, FillResult::Outcome outcome, int written = 0,
            int editorsChecking = 0, QStringList editorsNotFilled = {}, int remembered = 0,
            QStringList formsLeft = {})
{
    if (done)
        done(FillResult{outcome, written, editorsChecking, std::move(editorsNotFilled),
                        remembered, std::move(formsLeft)});
}

void write(const std::shared_ptr<Planning> &planning)
{
    const FillCallback &done = planning->done;
    if (planning->plan.items.isEmpty()) {
        finish(done, FillResult::Outcome::Filled, 0, planning->content.editorsChecking,
               planning->content.editorsNotFilled);
        return;
    }
    planning->document->assignValues(
        planning->plan, [done, late = planning->content.editorsChecking,
                         lateNotFilled = planning->content.editorsNotFilled](AssignResult result) {
            const int all = late + result.editorsChecking;
            const QStringList notFilled = lateNotFilled + result.editorsNotFilled;
            const int remembered = result.remembered;
            switch (result.outcome) {
            case AssignResult::Outcome::Completed:
                finish(done, FillResult::Outcome::Filled, result.written, all, notFilled,
                       remembered, result.formsLeft);
                break;
            case AssignResult::Outcome::Refused:
                finish(done, FillResult::Outcome::Refused, result.written, all, notFilled,
                       remembered, result.formsLeft);
                break;
            case AssignResult::Outcome::PageChanged:
                finish(done, FillResult::Outcome::PageChanged, result.written, all, notFilled,
                       remembered, result.formsLeft);
                break;
            }
        });
}

} // namespace

void fillPage(std::shared_ptr<PageDocument> document, FillCallback done, ReadScope scope)
{
    if (!document) {
        finish(done, FillResult::Outcome::NoDocument);
        return;
    }
    if (CurrentProfile.isEmpty()) {
        finish(done, FillResult::Outcome::Filled);
        return;
    }
    PageDocument &page = *document;
    page.readElements(fillableTags(), scope, [document, done](std::optional<PageContent> content) {
        if (!content) {
            finish(done, FillResult::Outcome::NoDocument);
            return;
        }
        auto planning = std::make_shared<Planning>();
        planning->document = document;
        planning->done = done;
        planning->content = std::move(*content);
        planning->profile = CurrentProfile;
        planning->author = SiteMemory::authorOf(planning->profile);
        planSlice(planning);
    });
}

} // namespace Scrivolt
