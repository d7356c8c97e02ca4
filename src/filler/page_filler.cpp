#include "filler/page_filler.h"

#include "filler/fillable_fields.h"
#include "profiles/article_profile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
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
};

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
        const int field = element.field;
        const bool list = element.tag == u"SELECT";
        const bool fits = field >= 1 && field <= ProfileFieldCount && tags.contains(element.tag) &&
                          (!list || isChoiceField(field)) &&
                          (!isSecretField(field) || element.passwordBox);
        const QString &value = fits ? planning->profile.field(field) : QString();
        if (!value.isEmpty()) {
            plan.items.append({index, field});
            if (!plan.values.contains(field)) {
                plan.values.insert(field, value);
                if (isSecretField(field))
                    plan.passwordBoxesOnly.append(field);
            }
            if (list && !plan.choices.contains(field))
                plan.choices.insert(field, choicesFor(field, value));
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
            int editorsChecking = 0, QStringList editorsNotFilled = {})
{
    if (done)
        done(FillResult{outcome, written, editorsChecking, std::move(editorsNotFilled)});
}

void write(const std::shared_ptr<Planning> &planning)
{
    const FillCallback &done = planning->done;
    if (planning->plan.items.isEmpty()) {
        finish(done, FillResult::Outcome::Filled, 0, planning->content.editorsChecking);
        return;
    }
    planning->document->assignValues(
        planning->plan, [done, late = planning->content.editorsChecking](AssignResult result) {
            const int all = late + result.editorsChecking;
            const QStringList &notFilled = result.editorsNotFilled;
            switch (result.outcome) {
            case AssignResult::Outcome::Completed:
                finish(done, FillResult::Outcome::Filled, result.written, all, notFilled);
                break;
            case AssignResult::Outcome::Refused:
                finish(done, FillResult::Outcome::Refused, result.written, all, notFilled);
                break;
            case AssignResult::Outcome::PageChanged:
                finish(done, FillResult::Outcome::PageChanged, result.written, all, notFilled);
                break;
            }
        });
}

} // namespace

void FillPage(std::shared_ptr<PageDocument> document, FillCallback done, ReadScope scope)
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
        planSlice(planning);
    });
}

} // namespace Scrivolt
