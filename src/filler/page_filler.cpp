#include "filler/page_filler.h"

#include "filler/field_rules.h"
#include "profiles/article_profile.h"

#include <QSet>

namespace Scrivolt {

namespace {

// Decides every element's field in one go: the page is asked once for its
// elements and once to take the values, never once per element.
PageAssignments planAssignments(const QList<PageElement> &elements, const ArticleProfile &profile)
{
    QSet<int> secretFields;
    for (const FieldRule &rule : FieldRuleTable) {
        if (rule.passwordBoxesOnly)
            secretFields.insert(rule.field);
    }

    PageAssignments plan;
    const QStringList &tags = fillableTags();
    for (qsizetype index = 0; index < elements.size(); ++index) {
        const PageElement &element = elements.at(index);
        if (!tags.contains(element.tag))
            continue;
        const int field = fieldForElement(element.name, element.passwordBox);
        if (field == 0)
            continue;
        plan.items.append({index, field});
        if (!plan.values.contains(field)) {
            plan.values.insert(field, profile.field(field));
            if (secretFields.contains(field))
                plan.passwordBoxesOnly.append(field);
        }
    }
    return plan;
}

void finish(const FillCallback &done, FillResult::Outcome outcome, int written = 0)
{
    if (done)
        done(FillResult{outcome, written});
}

} // namespace

void FillPage(std::shared_ptr<PageDocument> document, FillCallback done)
{
    if (!document) {
        finish(done, FillResult::Outcome::NoDocument);
        return;
    }
    PageDocument &page = *document;
    page.readElements(fillableTags(), [document, done](std::optional<QList<PageElement>> elements) {
        if (!elements) {
            finish(done, FillResult::Outcome::NoDocument);
            return;
        }
        // The profile is read now rather than when the run started, so a page
        // never receives values of a profile the user has since left.
        const PageAssignments plan = planAssignments(*elements, CurrentProfile);
        if (plan.items.isEmpty()) {
            finish(done, FillResult::Outcome::Filled);
            return;
        }
        document->assignValues(plan, [document, done](AssignResult result) {
            switch (result.outcome) {
            case AssignResult::Outcome::Completed:
                finish(done, FillResult::Outcome::Filled, result.written);
                break;
            case AssignResult::Outcome::Refused:
                finish(done, FillResult::Outcome::Refused, result.written);
                break;
            case AssignResult::Outcome::PageChanged:
                finish(done, FillResult::Outcome::PageChanged, result.written);
                break;
            }
        });
    });
}

} // namespace Scrivolt
